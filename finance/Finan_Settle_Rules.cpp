/*
 * Computes how a receipt or payment writes off a payer's open items, and keeps the advances and
 * money lines behind it in step on the database. Lines are read by ReadLines into plain values,
 * Allocate and CheckSave work on those without touching any dataset, and WriteWriteOffs puts an
 * allocation back by row position, so the rows must keep their order in between. CheckSave only
 * reports what to change; applying it is left to the caller. The database functions take table and
 * column names from the ledger and bind the payer and bill numbers as parameters. Nothing is
 * remembered between calls.
 */
#include "finance/Finan_Settle_Rules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

namespace settle {

namespace {

// An empty test means the bill has no advance lines; calling an empty std::function would throw
// instead.
bool advanceLine(const AdvanceTest &isAdvance, const SettleLine &l)
{
    return isAdvance && isAdvance(l.kind);
}

QString missing(const QString &caption)
{
    return QStringLiteral("'") + caption + QStringLiteral("'不能为空");
}

} // namespace

bool IsReceiptAdvanceKind(const QString &sourceKind)
{
    const QString k = sourceKind.trimmed();
    return k == QStringLiteral("预收款") || k == QStringLiteral("期初预付");
}

bool IsPaymentAdvanceKind(const QString &sourceKind)
{
    return sourceKind.trimmed() == QStringLiteral("预付款");
}

// Rounds line by line, while AmountFromWriteOffs rounds only the total, so the two can differ
// slightly when write-offs carry more decimals than money does.
double SumOwnWriteOffs(const QList<SettleLine> &lines, const AdvanceTest &isAdvance)
{
    double sum = 0;
    for (const SettleLine &l : lines)
        if (!advanceLine(isAdvance, l))
            sum += RoundMoney(l.writeOff);
    return sum;
}

double AmountFromWriteOffs(const QList<SettleLine> &lines, double advance, const AdvanceTest &isAdvance)
{
    double sum = 0;
    for (const SettleLine &l : lines)
        if (!advanceLine(isAdvance, l))
            sum += l.writeOff;
    return RoundMoney(sum + advance);
}

// An amount of 200 gives 200 at a rate of 0 and 1300 at a rate of 6.5, so a bill whose rate was
// never filled in does not end up with no base money.
double BaseMoney(double amount, double rate)
{
    return RoundMoney(amount * (rate == 0 ? 1.0 : rate));
}

Allocation Allocate(const QList<SettleLine> &lines, double amount, const AdvanceTest &isAdvance)
{
    Allocation a;
    double remaining = amount;
    for (const SettleLine &l : lines) {
        // This start value stands for an advance line, and for any line reached once the amount is
        // used up: a matched line keeps its whole balance, an unmatched one is reset to 0 whatever
        // it wrote off before.
        double w = l.matched.trimmed().isEmpty() ? 0.0 : l.balance;
        if (remaining > 0 && !advanceLine(isAdvance, l)) {
            w = l.balance < remaining ? l.balance : remaining;
            // Subtracts the whole balance even when the line took less, which drives the remainder
            // to 0 or below and stops later lines from taking anything. With 100 over balances 60,
            // 70 and 30 the write-offs are 60, 40 and 0, and the remainder ends at -30. A negative
            // balance is taken as it is and raises the remainder for the lines after it.
            remaining -= RoundMoney(l.balance);
        }
        a.writeOffs << w;
    }
    a.remaining = remaining;
    // Tested as above 0 because the remainder is negative when the last line served was only
    // partly covered; such a bill has no advance.
    a.advance = remaining > 0;
    return a;
}

QString NormaliseTypedNumber(const QString &text)
{
    QString t = text;
    // U+3002 is the ideographic full stop, which a Chinese input method produces for the period
    // key.
    t.replace(QChar(0x3002), QLatin1Char('.'));
    return t.trimmed();
}

std::optional<double> ParseTypedWriteOff(const QString &text, bool waitOnTrailingZero)
{
    const QString t = NormaliseTypedNumber(text);
    if (t.isEmpty() || t.endsWith(QLatin1Char('.')))
        return std::nullopt;
    // "12.50" waits because more digits may follow, while "12.5" gives 12.5 and "10" gives 10, as
    // it holds no point.
    if (waitOnTrailingZero && t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0')))
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return RoundMoney(v);
}

SaveOutcome CheckSave(const SaveInput &in, const SaveRules &rules)
{
    // Each refusal returns at once with the later fields still unset, so the caller has to look at
    // the error before using any figure.
    SaveOutcome out;
    out.advance = in.advance;
    out.amount = in.amount;
    if (in.payerId.trimmed().isEmpty() || in.payerName.trimmed().isEmpty()) {
        out.error = missing(QStringLiteral("名称"));
        return out;
    }
    if (rules.requireFeeType && in.feeType.trimmed().isEmpty()) {
        out.error = missing(QStringLiteral("费用项目"));
        return out;
    }
    if (rules.clearAdvanceUnlessTicked && !in.advanceTicked)
        out.advance = 0;
    QList<SettleLine> kept;
    bool ownLine = false;
    for (int i = 0; i < in.lines.size(); ++i) {
        // The exact comparison matches the one in RemoveZeroLines, so both pick the same lines.
        if (in.lines.at(i).writeOff == 0) {
            out.removedLines << i;
            continue;
        }
        kept << in.lines.at(i);
        if (!advanceLine(rules.isAdvance, in.lines.at(i)))
            ownLine = true;
    }
    const double sum = SumOwnWriteOffs(kept, rules.isAdvance);
    // Only an empty amount is filled in: write-offs of 60 and 40 make it 100, while an amount
    // already entered stays even if it differs from the sum.
    if (out.amount == 0)
        out.amount = sum;
    // Copied after the clearing above, so an unticked advance leaves 0 here too when that rule is
    // on.
    out.advanceLeft = out.advance;
    // Catches write-offs that cancel out, such as 50 and -50. A bill with nothing but advance
    // lines passes with an amount of 0.
    if (ownLine && out.amount == 0) {
        out.error = missing(QStringLiteral("金额"));
        return out;
    }
    // Looks at the kept lines, so a bill whose lines all write off 0 counts as having none.
    if (!rules.strictKind.isEmpty() && !in.advanceTicked && in.payerKind.trimmed() == rules.strictKind && kept.isEmpty()) {
        out.error = QStringLiteral("要严格对应单据付款");
        return out;
    }
    out.billMoney = BaseMoney(out.amount, in.rate);
    return out;
}

QList<SettleLine> ReadLines(db::DataSet &lines, const LineColumns &cols)
{
    QList<SettleLine> out;
    if (!lines.isActive())
        return out;
    // A column the dataset lacks gives a negative index, and its value then reads as empty or 0
    // below.
    const int kind = lines.fieldIndex(cols.kind), bal = lines.fieldIndex(cols.balance),
              w = lines.fieldIndex(cols.writeOff), m = cols.matched.isEmpty() ? -1 : lines.fieldIndex(cols.matched);
    for (int r = 0; r < lines.recordCount(); ++r) {
        SettleLine l;
        l.kind = kind >= 0 ? lines.valueAt(r, kind).toString().trimmed() : QString();
        l.balance = bal >= 0 ? lines.valueAt(r, bal).toDouble() : 0.0;
        l.writeOff = w >= 0 ? lines.valueAt(r, w).toDouble() : 0.0;
        l.matched = m >= 0 ? lines.valueAt(r, m).toString().trimmed() : QString();
        out << l;
    }
    return out;
}

void WriteWriteOffs(db::DataSet &lines, const LineColumns &cols, const QList<double> &writeOffs)
{
    // A pending edit is posted before the cursor moves to other rows. The cursor is not put back
    // afterwards: it stays on the last row written.
    if (lines.isEditing())
        lines.post();
    for (int r = 0; r < writeOffs.size() && r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(cols.writeOff, writeOffs.at(r));
        lines.post();
    }
}

int RemoveZeroLines(db::DataSet &lines, const LineColumns &cols)
{
    if (!lines.isActive())
        return 0;
    if (lines.isEditing())
        lines.post();
    const int w = lines.fieldIndex(cols.writeOff);
    int removed = 0;
    // Runs from the last row up, because deleting a row shifts those after it and a forward loop
    // would skip one.
    for (int r = lines.recordCount() - 1; r >= 0; --r) {
        if (lines.valueAt(r, w).toDouble() != 0)
            continue;
        lines.moveTo(r);
        lines.deleteRecord();
        ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------- on the database

namespace {

// The tables and names of a ledger: fixed, never taken from what a user typed.
struct LedgerNames
{
    const char *table;
    const char *key;
    const char *payer;
    // Chinese text written to the adjustment log, hence read as UTF-8; the other three are plain
    // ASCII and go through QLatin1String.
    const char *side;
};

LedgerNames names(Ledger ledger)
{
    return ledger == Ledger::Receivable ? LedgerNames{"SaleSettleMaster", "SKD", "fstrCustomerID", "应收"}
                                        : LedgerNames{"StockSettleMaster", "FKD", "fstrSupplyID", "应付"};
}

// The first row of a party query as trimmed texts (an empty column reads as "").
std::optional<QVariantMap> firstRow(db::Connection &con, const QString &sql, const QString &id)
{
    auto r = con.exec(sql, {{QStringLiteral("id"), id}});
    if (!r.next())
        return std::nullopt;
    QVariantMap row;
    const QStringList fields = r.fieldNames();
    for (int i = 0; i < fields.size(); ++i)
        row.insert(fields.at(i), r.value(i).toString().trimmed());
    return row;
}

} // namespace

// These texts must stay among those IsReceiptAdvanceKind and IsPaymentAdvanceKind accept, or lines
// made by UnusedAdvances would count as ordinary write-offs.
QString AdvanceKind(Ledger ledger)
{
    return ledger == Ledger::Receivable ? QStringLiteral("预收款") : QStringLiteral("预付款");
}

// The phone column is spelled fstOfficePhotoNumber here but fstrOfficePhotoNumber in Supply. The
// row is keyed by these names, so a lookup must use the spelling of its own table.
std::optional<QVariantMap> ReadCustomer(db::Connection &con, const QString &customerId)
{
    return firstRow(con,
                    QStringLiteral("select fstrCustomerID, fstrCustomerName, fstOfficePhotoNumber, fstrCustomerContactName, "
                                   "fstrBbtype from Customer where fstrCustomerID = :id"),
                    customerId);
}

std::optional<QVariantMap> ReadSupplier(db::Connection &con, const QString &supplierId)
{
    return firstRow(con,
                    QStringLiteral("select fstrSupplyID, fstrSupplyName, fstrOfficePhotoNumber, fstrSupplyContactName, fstrHb "
                                   "from Supply where fstrSupplyID = :id"),
                    supplierId);
}

std::optional<QVariantMap> ReadStaff(db::Connection &con, const QString &clerkId)
{
    return firstRow(con, QStringLiteral("select fstrClerkID, fstrClerkName, fstrHomePhotoNumber from ClerkInfo where fstrClerkID = :id"),
                    clerkId);
}

// The coalesce calls make a null audit flag, advance flag or remainder count as 0, which leaves
// the bill out. Ordering by number within a date keeps the list stable.
QList<OpenItem> UnusedAdvances(db::Connection &con, Ledger ledger, const QString &payerId)
{
    const LedgerNames n = names(ledger);
    // Closed advances (their remainder set to 0) are not offered.
    auto a = con.exec(QStringLiteral("select %1, fdatMakeDate, fdblBillMoney, fdbl4 from %2 where %3 = :id "
                                     "and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 and coalesce(fdbl4, 0) > 0 "
                                     "order by fdatMakeDate, %1")
                          .arg(QLatin1String(n.key), QLatin1String(n.table), QLatin1String(n.payer)),
                      {{QStringLiteral("id"), payerId}});
    QList<OpenItem> items;
    while (a.next()) {
        OpenItem i;
        i.kind = AdvanceKind(ledger);
        i.source = a.value(0).toString().trimmed();
        i.date = a.value(1);
        i.amount = RoundMoney(a.value(2).toDouble());
        i.balance = RoundMoney(a.value(3).toDouble());
        i.due = a.value(1);
        items.append(i);
    }
    return items;
}

// A sum over no rows still returns one row holding null, hence the isNull test. A payer whose
// advances are all closed gets 0, not null.
QVariant AdvanceBalance(db::Connection &con, Ledger ledger, const QString &payerId, bool auditedOnly)
{
    const LedgerNames n = names(ledger);
    auto r = con.exec(QStringLiteral("select sum(fdbl4) from %1 where coalesce(fbitFk, 0) <> 0 and %2 = :id%3")
                          .arg(QLatin1String(n.table), QLatin1String(n.payer),
                               auditedOnly ? QStringLiteral(" and coalesce(fbitIsCheck, 0) <> 0") : QString()),
                      {{QStringLiteral("id"), payerId}});
    return r.next() && !r.isNull(0) ? r.value(0) : QVariant();
}

void CloseAdvance(db::Connection &con, Ledger ledger, const AdvanceClosing &closing)
{
    const LedgerNames n = names(ledger);
    db::Transaction tx(con);
    const QVariantMap no{{QStringLiteral("no"), closing.advanceNo}};
    // The server locks the advance's row until the commit; SQLite knows no row locks (its write
    // transaction holds the whole file) and refuses the clause.
    const QString lock = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(" for update") : QString();
    // The remainder is read before the update wipes it, and under the lock, so that the logged old
    // figure is the one actually replaced.
    auto r = con.exec(QStringLiteral("select fdbl4 from %1 where %2 = :no%3").arg(QLatin1String(n.table), QLatin1String(n.key), lock), no);
    const double before = r.next() ? r.value(0).toDouble() : 0.0;
    con.execute(QStringLiteral("update %1 set fdbl4 = 0 where %2 = :no").arg(QLatin1String(n.table), QLatin1String(n.key)), no);
    con.execute(QStringLiteral("insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, "
                               "fdatMakeDate, fstrUser, fdatLogged) values (:side, :k, :p, :no, :old, 0, :d, :u, :t)"),
                {{QStringLiteral("side"), QString::fromUtf8(n.side)},
                 {QStringLiteral("k"), AdvanceKind(ledger)},
                 {QStringLiteral("p"), closing.payerId},
                 {QStringLiteral("no"), closing.advanceNo},
                 {QStringLiteral("old"), before},
                 {QStringLiteral("d"), closing.makeDate},
                 {QStringLiteral("u"), closing.user},
                 {QStringLiteral("t"), QDateTime::currentDateTime()}});
    tx.commit();
}

// The ledger is not passed in, so the old number is looked for in both master tables.
void MoveMoneyLines(db::Connection &con, const QString &provisionalNo, const QString &finalNo, const QString &userId,
                    const QString &userName)
{
    if (provisionalNo.isEmpty() || provisionalNo == finalNo)
        return;
    // Display names are not unique: a line goes by its maker's id; a line kept from before the
    // id was recorded goes by its name only while exactly one user bears that name. A number
    // shown before the save that another bill has taken meanwhile names that bill's lines: they
    // stay.
    con.execute(QStringLiteral("update WasteBook set BillNo = :new where BillNo = :old and (fstrMakePersonID = :id "
                               "or (fstrMakePersonID is null and trim(fstrMakePerson) = :u and (select count(*) "
                               "from UserTable t where t.RoleOrUser = 'U' and trim(t.UserName) = :u) = 1)) "
                               "and not exists (select 1 from StockSettleMaster s where s.FKD = :old) "
                               "and not exists (select 1 from SaleSettleMaster k where k.SKD = :old)"),
                {{QStringLiteral("new"), finalNo},
                 {QStringLiteral("old"), provisionalNo},
                 {QStringLiteral("id"), userId.trimmed()},
                 {QStringLiteral("u"), userName.trimmed()}});
}

// Unlike the move, this takes the lines of every user under the number.
void DeleteMoneyLines(db::Connection &con, const QString &billNo)
{
    con.execute(QStringLiteral("delete from WasteBook where BillNo = :no"), {{QStringLiteral("no"), billNo}});
}

} // namespace settle
