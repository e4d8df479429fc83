/*
 * Puts the shared state for finance window tests in place and writes and reads settlement rows
 * over one connection. A Session sets the connection, edition, login and window registry, and its
 * destructor undoes them, so the connection must outlive the Session. Bills are dated from
 * LoginDate, so a Session has to exist before addBill is called. The receipt flag picks customer
 * receipts or supplier payments, while the money lines of both go to WasteBook.
 */
#include "tests/finance/SettleFixture.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/FinanceWindows.h"
#include "finance/SettlementVoucher.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

#include <QDateTime>

namespace settlefixture {

Session::Session(db::Connection &con)
{
    SetCommonConnection(&con);
    // The finance windows belong to the full edition; on SQLite the audit runs in the program.
    SetEdition(Edition::Full);
    // Registration has to happen while the edition is Full; the next line may turn it to Simple,
    // and on SQLite the windows would then be registered under the wrong edition.
    RegisterFinanceWindows();
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // The period id is year and month, so a login on 2024-06-30 gives 202406.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
}

Session::~Session()
{
    // The steps, the log writer and the printer are cleared although the constructor doesn't set
    // them, so a hook installed during one test can't reach the next.
    ClearWindowRegistry();
    SetBillAuditStep(nullptr);
    SetApprovalHandOffStep(nullptr);
    SetOperationLogWriter(nullptr);
    finance::SetVoucherPrinter(nullptr);
    ResetLoginContext();
    SetEdition(Edition::Full);
    SetCommonConnection(nullptr);
}

void addBill(db::Connection &con, bool receipt, const QString &billNo, double money)
{
    // The bill is dated at midnight of the login day and starts neither audited nor printed.
    const QVariantMap p{{QStringLiteral("no"), billNo},
                        {QStringLiteral("money"), money},
                        {QStringLiteral("made"), QDateTime(LoginDate, QTime(0, 0))},
                        {QStringLiteral("person"), QStringLiteral("制单员")}};
    if (receipt)
        con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrCustomerID, fstrCustomerName, fdblBillMoney, fbitIsCheck, "
                                   "fbitPrint, fstr1, fstrMakePerson, fdatMakeDate, fstrMemo) values (:no, 'C001', '华文印务', :money, "
                                   "0, 0, '未定', :person, :made, '五月货款')"),
                    p);
    else
        con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrSupplyID, fstrSupplyName, fdblBillMoney, fbitIsCheck, "
                                   "fbitPrint, fstrManualID, fstrMakePerson, fdatMakeDate, fstrMemo) values (:no, 'S001', '纸业公司', "
                                   ":money, 0, 0, '未定', :person, :made, '纸款')"),
                    p);
}

void addLine(db::Connection &con, const QString &billNo, const QString &kind, double money, bool receipt)
{
    // The amount goes to one side and the other gets 0: 50 on a payment is stored as in 0, out 50.
    con.execute(QStringLiteral("insert into WasteBook (BillNo, CwName, CwBankName, CwInMoney, CwOutMoney, fstrMakePerson) "
                               "values (:no, :kind, '', :in, :out, '测试员')"),
                {{QStringLiteral("no"), billNo},
                 {QStringLiteral("kind"), kind},
                 {QStringLiteral("in"), receipt ? money : 0.0},
                 {QStringLiteral("out"), receipt ? 0.0 : money}});
}

QStringList lines(db::Connection &con, const QString &billNo, bool receipt)
{
    QStringList out;
    // receipt must match the one given to addLine, or the amount reads as 0.
    auto r = con.exec(QStringLiteral("select CwName, CwInMoney, CwOutMoney from WasteBook where BillNo = :no order by WasteID"),
                      {{QStringLiteral("no"), billNo}});
    while (r.next())
        out << r.value(0).toString() + QLatin1Char(':') + QString::number(r.value(receipt ? 1 : 2).toDouble());
    return out;
}

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    // No row gives an invalid QVariant, which toInt turns into 0.
    return r.next() ? r.value(0) : QVariant();
}

bool audited(db::Connection &con, bool receipt, const QString &billNo)
{
    // A missing bill therefore reads as not audited, the same as an open one.
    return scalar(con, receipt ? QStringLiteral("select fbitIsCheck from SaleSettleMaster where SKD = :no")
                               : QStringLiteral("select fbitIsCheck from StockSettleMaster where FKD = :no"),
                  {{QStringLiteral("no"), billNo}})
               .toInt()
           != 0;
}

bool printed(db::Connection &con, bool receipt, const QString &billNo)
{
    return scalar(con, receipt ? QStringLiteral("select fbitPrint from SaleSettleMaster where SKD = :no")
                               : QStringLiteral("select fbitPrint from StockSettleMaster where FKD = :no"),
                  {{QStringLiteral("no"), billNo}})
               .toInt()
           != 0;
}

} // namespace settlefixture
