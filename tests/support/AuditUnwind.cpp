/*
 * Turns a bill type and number into audit requests and works through the bills that stand in the
 * way. UnauditThrough calls itself on the blocker a refusal names, then retries its own bill, so
 * its list grows deepest blocker first; AuditAgain walks that list backwards. Both go through run,
 * which takes the table and state field from kKinds and the period, person and date from the login
 * globals.
 */
#include "tests/support/AuditUnwind.h"
#include "core/BillAudit.h"
#include "core/LoginContext.h"
#include "platform/data/DbError.h"

namespace testsupport {

namespace {

struct Kind
{
    const char *type, *master, *state;
};
const Kind kKinds[] = {
    {"RKD", "IWarehouseMaster", "fstrFk"},       {"LLD", "DrawMatMaster", "fstrWorkPeriod"},
    {"PDD", "CheckBillMaster", "fstr4"},         {"RIW", "REIWarehouseMaster", "fstr4"},
    {"CFD", "Cggl_CgglFareMaster", "fstr5"},
};

const Kind *kindOf(const QString &type)
{
    for (const Kind &k : kKinds)
        if (type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

// The kind of a bill number: its leading code, "6" a purchase return.
QString typeOfNumber(const QString &no)
{
    if (no.startsWith(u'6'))
        return QStringLiteral("RIW");
    // Upper-cased because kindOf compares case-sensitively.
    return no.left(3).toUpper();
}

BillAuditResult run(const Kind &k, const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = QLatin1String(k.type);
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QLatin1String(k.master);
    r.stateField = QLatin1String(k.state);
    try {
        return RunBillAudit(r);
    } catch (const db::DbError &e) {
        // A database error becomes an ordinary refusal, so its message is searched for a blocker
        // too.
        return {1, e.message()};
    }
}

} // namespace

QList<AuditedBill> UnauditThrough(const QString &type, const QString &no, QString *refused)
{
    QList<AuditedBill> done;
    const Kind *k = kindOf(type);
    if (!k) {
        if (refused)
            *refused = QStringLiteral("unknown kind ") + type;
        return done;
    }
    // Each pass clears at most one blocker, and a bill may have several; the bound ends a run of
    // refusals that never stops.
    for (int tries = 0; tries < 50; ++tries) {
        const BillAuditResult r = run(*k, no, false);
        if (r.returnValue == 0) {
            done << AuditedBill{type, no};
            return done;
        }
        // Cuts at the last full-width colon, so "请先消审：A：RKD1" yields "RKD1".
        const int colon = int(r.answer.lastIndexOf(QChar(0xFF1A)));
        const QString blocker = colon >= 0 && r.answer.contains(QStringLiteral("请先消审")) ? r.answer.mid(colon + 1).trimmed() : QString();
        // A bill naming itself would recurse without end, so it counts as a plain refusal.
        if (blocker.isEmpty() || blocker == no) {
            if (refused)
                *refused = r.answer;
            return done;
        }
        QString inner;
        const QList<AuditedBill> below = UnauditThrough(typeOfNumber(blocker), blocker, &inner);
        done << below;
        // The inner list ends with the blocker only if that bill was itself un-audited. Otherwise
        // a retry would meet the same refusal; what was undone below is already in done, so the
        // caller can restore it.
        if (below.isEmpty() || below.last().no != blocker) {
            if (refused)
                *refused = inner;
            return done;
        }
    }
    if (refused)
        *refused = QStringLiteral("too many bills in the way of ") + no;
    return done;
}

bool AuditAgain(const QList<AuditedBill> &bills)
{
    for (auto it = bills.crbegin(); it != bills.crend(); ++it) {
        const Kind *k = kindOf(it->type);
        if (!k || run(*k, it->no, true).returnValue != 0)
            return false;
    }
    return true;
}

} // namespace testsupport
