/*
 * Holds the statements behind the settlement dialogs: it lists, adds and deletes money lines in
 * WasteBook and reads or marks the settled bill in its master table. Values are bound as
 * parameters; only the table and column names from billNames are put into the text. No function
 * keeps state or catches an error, so failures reach the caller. The dialog asks
 * AuditedMoneyLinesRefusal before it adds or deletes, because those two functions do not check the
 * audit themselves.
 */
#include "finance/Finan_Qathering_Rules.h"
#include "finance/SettlementVoucher.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

namespace settle {

namespace {

// The settled bill's table, key and means-of-payment column: fixed by the side, never typed.
struct BillNames
{
    QLatin1String table, key, mode;
};

BillNames billNames(bool receipt)
{
    return receipt ? BillNames{QLatin1String("SaleSettleMaster"), QLatin1String("SKD"), QLatin1String("fstrGatheringMode")}
                   : BillNames{QLatin1String("StockSettleMaster"), QLatin1String("FKD"), QLatin1String("fstrPaymentMode")};
}

} // namespace

// Ordered by WasteID, so the lines keep a fixed order each time the dialog reads them again.
QString MoneyLinesSql()
{
    return QStringLiteral("select * from WasteBook where BillNo = :no order by WasteID");
}

// PostgreSQL answers through server functions, other databases through the plain tables. The plain
// lists have one column and use neither the date nor the list type.
ListQuery SettleListQuery(bool server, bool kinds, const QString &endDate, const QString &bankListType)
{
    ListQuery q;
    if (server) {
        q.sql = kinds ? QStringLiteral("select * from SP_Cwgl_GetFkfsList(:enddate)")
                      : QStringLiteral("select * from SP_Cwgl_GetBankList(:enddate, :stype)");
        q.params.insert(QStringLiteral("enddate"), endDate);
        // Only the bank list names :stype, so the parameter is added only for it.
        if (!kinds)
            q.params.insert(QStringLiteral("stype"), bankListType);
    } else {
        q.sql = kinds ? QStringLiteral("select SSName from SettleStyle order by SSCode")
                      : QStringLiteral("select BankName from Bank order by Banks");
    }
    return q;
}

// Looks through all bills, not just the current one. One row from either table is enough, so union
// all may return duplicates without harm.
bool BillOfExchangeKnown(db::Connection &con, const QString &account, const QString &number)
{
    auto r = con.exec(QStringLiteral("select 1 from CwBalanceDetail where CwBankName = :acc and CwNo = :no union all "
                                     "select 1 from WasteBook where CwBankName = :acc and CwNo = :no"),
                      {{QStringLiteral("acc"), account}, {QStringLiteral("no"), number}});
    return r.next();
}

// Answers the WasteID of the new row, or an empty QVariant if none came back. The dialog needs it
// to delete the line again when the sum goes beyond the bill.
QVariant AddMoneyLine(db::Connection &con, const MoneyLine &line)
{
    // A blank person id is bound as a null of string type, so the column holds no empty text.
    QVariantMap p{{QStringLiteral("no"), line.billNo},
                  {QStringLiteral("made"), line.made},
                  {QStringLiteral("person"), line.person},
                  {QStringLiteral("personid"), line.personId.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                                  : QVariant(line.personId.trimmed())},
                  {QStringLiteral("kind"), line.kind},
                  {QStringLiteral("account"), line.account},
                  {QStringLiteral("money"), line.money},
                  {QStringLiteral("payer"), line.payer},
                  {QStringLiteral("cwno"), line.number}};
    QString sql;
    // The amount goes into the column of its side and 0 into the other; linesTotal and
    // deleteCurrentLine depend on that.
    if (line.receipt) {
        p.insert(QStringLiteral("endorsed"), line.endorsed ? QStringLiteral("-1") : QStringLiteral("0"));
        p.insert(QStringLiteral("pjname"), line.billMemo);
        // A line without a due date carries an invalid date, which is stored as a typed null.
        p.insert(QStringLiteral("due"), line.due.isValid() ? QVariant(QDateTime(line.due, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime)));
        sql = QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMakePerson, fstrMakePersonID, CwName, CwBankName, "
                             "CwInMoney, CwOutMoney, fstrMemo, CwNo, fstr1, fstrPjName, fdatDq) values (:no, :made, :person, :personid, :kind, "
                             ":account, :money, 0, :payer, :cwno, :endorsed, :pjname, :due) returning WasteID");
    } else {
        sql = QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMakePerson, fstrMakePersonID, CwName, CwBankName, "
                             "CwInMoney, CwOutMoney, fstrMemo, CwNo) values (:no, :made, :person, :personid, :kind, :account, 0, :money, "
                             ":payer, :cwno) returning WasteID");
    }
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0) : QVariant();
}

// The bill number is a second condition: an id that belongs to another bill deletes nothing, and
// no error is raised.
void DeleteMoneyLine(db::Connection &con, const QVariant &wasteId, const QString &billNo)
{
    con.execute(QStringLiteral("delete from WasteBook where WasteID = :id and BillNo = :no"),
                {{QStringLiteral("id"), wasteId}, {QStringLiteral("no"), billNo}});
}

bool SettledBillAudited(db::Connection &con, bool receipt, const QString &billNo)
{
    const BillNames n = billNames(receipt);
    auto r = con.exec(QStringLiteral("select fbitIsCheck from %1 where %2 = :no").arg(n.table, n.key), {{QStringLiteral("no"), billNo}});
    // A missing bill and a null flag both count as not audited. Any non-zero value counts as
    // audited, so 1 and -1 read the same.
    return r.next() && !r.isNull(0) && r.value(0).toDouble() != 0;
}

// An empty text means the lines may be changed. For an audited receipt A1 and add = true it gives
// "收款单:A1已审核,不能增加明细".
QString AuditedMoneyLinesRefusal(db::Connection &con, bool receipt, const QString &billNo, bool add)
{
    if (!SettledBillAudited(con, receipt, billNo))
        return {};
    return QStringLiteral("%1:%2已审核,不能%3明细")
        .arg(receipt ? QStringLiteral("收款单") : QStringLiteral("付款单"), billNo.trimmed(),
             add ? QStringLiteral("增加") : QStringLiteral("删除"));
}

void ReadVoucherBill(db::Connection &con, bool receipt, const QString &billNo, finance::VoucherTexts &texts)
{
    const BillNames n = billNames(receipt);
    auto r = con.exec(QStringLiteral("select fdatMakeDate, fstrMakePerson, fstrMemo, %1, fstrCheckPerson from %2 where %3 = :no")
                          .arg(n.mode, n.table, n.key),
                      {{QStringLiteral("no"), billNo}});
    // If the bill is not found, texts keeps what the caller has already filled in.
    if (!r.next())
        return;
    texts.makeDate = r.value(0).toDateTime();
    texts.makePerson = r.value(1).toString();
    texts.memo = r.value(2).toString();
    texts.mode = r.value(3).toString();
    texts.checkPerson = r.value(4).toString().trimmed();
}

void MarkVoucherPrinted(db::Connection &con, bool receipt, const QString &billNo)
{
    const BillNames n = billNames(receipt);
    // The true value is taken from the dialect because databases differ in how they store a flag.
    con.execute(QStringLiteral("update %1 set fbitPrint = :v where %2 = :no").arg(n.table, n.key),
                {{QStringLiteral("v"), db::dialect::trueFlag(con.dialect())}, {QStringLiteral("no"), billNo}});
}

} // namespace settle
