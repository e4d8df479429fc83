// A bill's audit flag, and while it is audited its checker and check date, change only through
// its audit and un-audit, on both engines: every bill header of the shipped schema (each table
// with an audit flag and a one-column key, found in the catalogue) refuses a plain statement that
// sets or clears the flag or changes the checker or the check date of an audited bill, and its
// audit function (the definitions' SP_CALC_ functions name the header each audits; the simple
// edition's audit takes the same table and state column) still audits and un-audits it.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>

using testsupport::ScratchDb;

namespace {

// A bill kind of the audit functions' definitions: its code, header, key and state column
// (empty for the few whose audit writes the flag alone).
struct Kind
{
    QString code, table, key, state;
};

// SP_CALC_<code>.sql audits the header its audit_bill call or its own update of the flag names.
QList<Kind> auditKinds(QStringList *errors)
{
    QList<Kind> out;
    const QDir dir(qEnvironmentVariable("TAVREL_SOURCE_DIR", QStringLiteral(TAVREL_SOURCE_DIR)) + QStringLiteral("/database/functions"));
    static const QRegularExpression frame(QStringLiteral(R"(audit_bill\('(\w+)',\s*'(\w+)',\s*'(\w+)')"));
    static const QRegularExpression own(QStringLiteral(R"(update\s+(\w+)\s+set\s+fbitIsCheck\s*=)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The frame's calls of every definition by the key, which is the kind's code: a type function
    // may hand its audit to a shared one (receipts and payments: cwgl_settle_audit).
    QMap<QString, Kind> framed;
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            for (auto it = frame.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
                const auto m = it.next();
                framed.insert(m.captured(2).toUpper(), Kind{m.captured(2).toUpper(), m.captured(1), m.captured(2), m.captured(3)});
            }
    }
    for (const QString &name : dir.entryList({QStringLiteral("SP_CALC_*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            *errors << name;
            continue;
        }
        const QString text = QString::fromUtf8(f.readAll());
        const QString code = name.mid(8).chopped(4);
        const auto m = frame.match(text);
        if (m.hasMatch()) {
            out << Kind{code, m.captured(1), m.captured(2), m.captured(3)};
            continue;
        }
        const auto o = own.match(text);
        if (o.hasMatch())
            out << Kind{code, o.captured(1), code, QString()};
        else if (framed.contains(code.toUpper()) && text.contains(QStringLiteral("'%1'").arg(code)))
            out << framed.value(code.toUpper());
        else
            *errors << name + QStringLiteral(": names no header");
    }
    return out;
}

// The refusal key of a statement, empty when it went through (taken back either way).
QString refusal(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    try {
        db::Transaction tx(con);
        con.execute(sql, p);
        return {};
    } catch (const db::DbError &e) {
        return e.key().isEmpty() ? e.message() : e.key();
    }
}

bool audited(db::Connection &con, const QString &table, const QString &key, const QString &no)
{
    auto r = con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :n").arg(table, key),
                      {{QStringLiteral("n"), no}});
    return r.next() && r.value(0).toInt() != 0;
}

} // namespace

class AuditRoadGuardsTest : public QObject
{
    Q_OBJECT
private slots:
    void auditFieldsOnlyOnTheRoad_data() { testsupport::addEngineRows(); }
    void auditFieldsOnlyOnTheRoad()
    {
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const bool sqlite = con.dialect() == db::Dialect::SQLite;
        QStringList errors;
        const QList<Kind> kinds = auditKinds(&errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        // The class: every header of the catalogue, each with the kind whose audit names it.
        QMap<QString, QStringList> keys;
        QSet<QString> flagged;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(con)) {
            if (c.key)
                keys[c.table.toLower()] << c.name;
            if (c.name.compare(QLatin1String("fbitIsCheck"), Qt::CaseInsensitive) == 0)
                flagged.insert(c.table.toLower());
        }
        QStringList headers;
        for (const QString &t : flagged)
            if (keys.value(t).size() == 1)
                headers << t;
        headers.sort();
        QMap<QString, Kind> kindOf;
        for (const Kind &k : kinds) {
            if (!headers.contains(k.table.toLower()))
                errors << QStringLiteral("SP_CALC_%1 audits %2, no header of the catalogue").arg(k.code, k.table);
            kindOf.insert(k.table.toLower(), k);
        }
        // Headers no audit function names, and why.
        const QMap<QString, QString> unaudited{
            {QStringLiteral("scgl_faultreport"), QStringLiteral("the quality report has no audit: its flag stays as written")}};

        const QDate day = QDate::currentDate();
        // What the audits of a few kinds ask of the bill before they audit it (a dispatch note
        // also a line with its content).
        const QMap<QString, QVariantMap> asked{
            {QStringLiteral("cwtran"),
             {{QStringLiteral("CwTranMoney"), 100}, {QStringLiteral("CwName"), QStringLiteral("现金解款")},
              {QStringLiteral("CwInBankName"), QStringLiteral("工商银行")}}},
            {QStringLiteral("ysyfadjust"), {{QStringLiteral("fdblBILLMoney"), 100}, {QStringLiteral("fstrBillType"), QStringLiteral("应收款")}}},
            {QStringLiteral("logistics_dispatchcarmaster"),
             {{QStringLiteral("fstrDriver"), QStringLiteral("周建国")}, {QStringLiteral("fdatStartdate"), QDateTime(day, QTime(8, 0))}}}};
        schema::ensureAccountPeriods(con, day);
        if (sqlite) {
            SetCommonConnection(&con);
            SetEdition(Edition::Simple);
        }
        const QVariantMap on{{QStringLiteral("n"), QStringLiteral("RD1")}};
        int reached = 0, auditedThrough = 0;
        for (const QString &t : headers) {
            const QString key = keys.value(t).first();
            const Kind kind = kindOf.value(t);
            if (kind.code.isEmpty() && !unaudited.contains(t)) {
                errors << t + QStringLiteral(": no audit function names it");
                continue;
            }
            db::Transaction header(con); // taken back when the header is done
            QVariantMap bill = asked.value(t);
            bill.insert(key, QStringLiteral("RD1"));
            bill.insert(QStringLiteral("fbitIsCheck"), 0);
            testsupport::insertRow(con, t, bill);
            if (t == QLatin1String("logistics_dispatchcarmaster"))
                testsupport::insertRow(con, QStringLiteral("Logistics_DispatchCarDetail"),
                                       {{QStringLiteral("LDC"), QStringLiteral("RD1")}, {QStringLiteral("fintorder"), 1},
                                        {QStringLiteral("fstrSrcType"), QStringLiteral("其他")}});
            const auto expectRefused = [&](const QString &what, const QString &sql, const QVariantMap &p) {
                const QString r = refusal(con, sql, p);
                if (r != QLatin1String("AUDIT_ROAD"))
                    errors << QStringLiteral("%1 %2: %3").arg(t, what, r.isEmpty() ? QStringLiteral("went through") : r);
            };
            const QString flag = sqlite ? QStringLiteral("-1") : QStringLiteral("1");
            expectRefused(QStringLiteral("flag set by statement"),
                          QStringLiteral("update %1 set fbitIsCheck = %2 where %3 = :n").arg(t, flag, key), on);
            if (unaudited.contains(t)) {
                qInfo("%s: %s", qPrintable(t), qPrintable(unaudited.value(t)));
                ++reached;
                continue;
            }
            // The audit writes the flag on its road.
            const auto run = [&](const QString &f) -> QString {
                if (!sqlite) {
                    auto r = con.exec(QStringLiteral("select returnstr, return_value from SP_CALC_%1(flag => :f, kjqj => :k, djh => :n, "
                                                     "checkperson => :p, checkdate => :d, returnstr => ''::varchar)")
                                          .arg(kind.code),
                                      {{QStringLiteral("f"), f},
                                       {QStringLiteral("k"), day.toString(QStringLiteral("yyyyMM"))},
                                       {QStringLiteral("n"), QStringLiteral("RD1")},
                                       {QStringLiteral("p"), QStringLiteral("审核员")},
                                       {QStringLiteral("d"), QDateTime(day, QTime(0, 0))}});
                    return r.next() ? r.value(0).toString() + u'/' + r.value(1).toString() : QStringLiteral("no answer");
                }
                BillAuditRequest q;
                q.billType = kind.code;
                q.billNo = QStringLiteral("RD1");
                q.flag = f;
                q.checkPerson = QStringLiteral("审核员");
                q.checkDate = day;
                q.periodId = day.toString(QStringLiteral("yyyyMM"));
                q.masterTable = kind.table;
                q.stateField = kind.state;
                const BillAuditResult r = LocalBillAudit(con, q);
                return r.answer + u'/' + QString::number(r.returnValue);
            };
            // The simple edition audits with the header's state column; the few kinds whose
            // audit writes the flag alone are audited on the server only.
            const bool auditable = !(sqlite && kind.state.isEmpty());
            if (auditable) {
                const QString answer = run(QStringLiteral("1"));
                if (!audited(con, t, key, QStringLiteral("RD1"))) {
                    errors << QStringLiteral("%1 not audited by its audit: %2").arg(t, answer);
                    continue;
                }
            } else {
                qInfo("%s: audited on the server only (no state column)", qPrintable(t));
                // Stands audited for the checks below as a fixture would have it.
                testsupport::executeOnAuditRoad(
                    con, QStringLiteral("update %1 set fbitIsCheck = %2, fstrCheckPerson = '审核员', fdatCheckDate = :d where %3 = :n")
                             .arg(t, flag, key),
                    {{QStringLiteral("d"), QDateTime(day, QTime(0, 0))}, {QStringLiteral("n"), QStringLiteral("RD1")}});
            }
            expectRefused(QStringLiteral("flag cleared by statement"),
                          QStringLiteral("update %1 set fbitIsCheck = 0 where %2 = :n").arg(t, key), on);
            expectRefused(QStringLiteral("checker changed by statement"),
                          QStringLiteral("update %1 set fstrCheckPerson = 'X' where %2 = :n").arg(t, key), on);
            expectRefused(QStringLiteral("checker cleared by statement"),
                          QStringLiteral("update %1 set fstrCheckPerson = null where %2 = :n").arg(t, key), on);
            expectRefused(QStringLiteral("check date changed by statement"),
                          QStringLiteral("update %1 set fdatCheckDate = :d where %2 = :n").arg(t, key),
                          {{QStringLiteral("n"), QStringLiteral("RD1")}, {QStringLiteral("d"), QDateTime(day.addYears(-3), QTime(0, 0))}});
            if (!audited(con, t, key, QStringLiteral("RD1")))
                errors << t + QStringLiteral(": a refused statement cleared the flag");
            if (auditable) {
                // The un-audit clears it on the same road.
                const QString answer = run(QStringLiteral("0"));
                if (audited(con, t, key, QStringLiteral("RD1")))
                    errors << QStringLiteral("%1 not un-audited by its un-audit: %2").arg(t, answer);
                ++auditedThrough;
            }
            ++reached;
        }
        if (sqlite) {
            SetCommonConnection(nullptr);
            SetEdition(Edition::Full);
        }
        qInfo("bill headers guarded: %d of %lld (audited and un-audited through their audit: %d; audit functions defined: %lld)",
              reached, qlonglong(headers.size()), auditedThrough, qlonglong(kinds.size()));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(reached, int(headers.size()));
        // The 23 bill kinds and the quality report.
        QCOMPARE(headers.size(), 24);
        const auto stateless = std::count_if(kinds.begin(), kinds.end(), [](const Kind &k) { return k.state.isEmpty(); });
        QCOMPARE(auditedThrough, int(kinds.size() - (sqlite ? stateless : 0)));
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(AuditRoadGuardsTest);
#include "AuditRoadGuardsTest.moc"
