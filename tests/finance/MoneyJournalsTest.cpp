// The cash, bank and bills-held journals: opened from their condition dialog or action, the
// opening row and running balance ending on the account balance SP_CW_BALANCEall gives, the memo
// filter and refresh, title clicks keeping the server's order, the bank dialog with an empty
// bank (every bank account, one balance) and a typed one, and the bills-held kinds; the money the
// audited bills moved, stored per bill, following every change of the bills and their lines.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/Finan_Tally_Lists.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

#define SERVER_SESSION                                                                                                 \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    settlefixture::Session session(con);                                                                               \
    LoginDate = QDate(2025, 6, 10);                                                                                    \
    PeriodStartDate = QDate(2025, 6, 1);                                                                               \
    PeriodEndDate = QDate(2025, 6, 30);                                                                                \
    schema::ensureAccountPeriods(con, LoginDate);                                                                      \
    seed(con)

namespace {

// Cash 1000, 工商银行 5000, 建设银行 100 at the start; on 2025-06-05 300 of cash paid into 工商银行,
// on 2025-06-10 120 drawn from 工商银行 into cash and 50 from 建设银行 into cash, all audited; two bills
// receivable and one payable held.
void seed(db::Connection &con)
{
    for (const char *sql :
         {"insert into Bank (Banks, BankName) values ('01', '工商银行'), ('02', '建设银行')",
          "insert into CwBalance (CwName, CwMoney) values ('现金', 1000), ('工商银行', 5000), ('建设银行', 100)",
          "insert into CwTran (CTD, CwName, CwInBankName, CwOutBankName, CwTranMoney, FdatMakeDate, fstrMakePerson, fstr1) values "
          "('CTD202506000001', '现金解款', '工商银行', '', 300, '2025-06-05', '测试员', '存入营业款'), "
          "('CTD202506000002', '现金支票', '', '工商银行', 120, '2025-06-10', '测试员', '提取备用金'), "
          "('CTD202506000003', '现金支票', '', '建设银行', 50, '2025-06-10', '测试员', '提取零用')",
          "insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, Fstr1, fdatDq) values "
          "('R1', '银行承兑', '应收票据', 400, '承兑甲', '2030-01-10'), ('R2', '商业承兑', '应收票据', 300, '承兑乙', '2030-02-10'), "
          "('Q1', '银行承兑', '应付票据', 250, '开出丙', '2030-03-10')"})
        con.execute(QString::fromUtf8(sql));
    for (const char *no : {"CTD202506000001", "CTD202506000002", "CTD202506000003"})
        con.exec(QStringLiteral("select * from SP_CALC_CTD('1', '202506', :n, '测试员', cast('2025-06-10' as timestamp))"),
                 {{QStringLiteral("n"), QString::fromLatin1(no)}});
}

QStringList column(db::DataSet *ds, const char *field)
{
    QStringList out;
    if (!ds || !ds->isActive())
        return out;
    for (ds->first(); !ds->eof(); ds->next()) {
        const QVariant v = ds->value(QLatin1String(field));
        bool number = false;
        const double x = v.toDouble(&number);
        if (v.isNull())
            out << QString();
        else if (number && v.metaType().id() != QMetaType::QString)
            out << QString::number(x, 'f', 2);
        else
            out << v.toString().trimmed();
    }
    return out;
}

double balance(db::Connection &con, const QString &account)
{
    auto r = con.exec(QStringLiteral("select CwMoney from SP_CW_BALANCEall('2025-06-10') where CwName = :a"),
                      {{QStringLiteral("a"), account}});
    return r.next() ? r.value(0).toDouble() : -1;
}

// The stored money of the audited bills against its definition (the rows one side has more of),
// and the accounts whose balance at the end of 2025-06-30 is not the opening plus the lines of the
// audited receipts, payments and transfers entered by then.
int storedMoneyDiffers(db::Connection &con)
{
    auto r = con.exec(QStringLiteral(
        "with s as (select BillNo::varchar, CwBankName::varchar, FdatMakeDate, fdblAmount from Cwgl_CashMoved), "
        "d as (select * from cwgl_money_moved()) "
        "select count(*) from ((select * from s except all select * from d) union all (select * from d except all select * from s)) x"));
    return r.next() ? r.value(0).toInt() : -1;
}

int balancesDiffer(db::Connection &con)
{
    auto r = con.exec(QStringLiteral(
        "with w as (select coalesce(nullif(trim(l.CwBankName), ''), '现金') as a, coalesce(l.CwInMoney, 0) - coalesce(l.CwOutMoney, 0) as m "
        "from WasteBook l where l.FdatMakeDate < '2025-07-01' and (l.BillNo in (select SKD from SaleSettleMaster where fbitIsCheck <> 0) "
        "or l.BillNo in (select FKD from StockSettleMaster where fbitIsCheck <> 0) or l.BillNo in (select CTD from CwTran where fbitIscheck <> 0))), "
        "e as (select a, sum(m) as m from (select trim(CwName) as a, CwMoney as m from CwBalance union all select a, m from w) x group by a) "
        "select count(*) from e full join SP_CW_BALANCEall('2025-06-30') b on b.CwName = e.a where b.CwMoney is distinct from round(e.m, 2)"));
    return r.next() ? r.value(0).toInt() : -1;
}

} // namespace

class MoneyJournalsTest : public QObject
{
    Q_OBJECT
private slots:
    // The cash dialog opens the journal on the login day: the opening row, the day's lines and a
    // last balance equal to the cash balance; the memo filter and refresh; a title click.
    void cashJournal()
    {
        SERVER_SESSION;
        RegisterConditionDialogs();
        auto *dlg = qobject_cast<QDialog *>(EnsureRegisteredWindow(QStringLiteral("TChoice_ConditionFiltrateFrm")));
        QVERIFY(dlg);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
        auto *w = qobject_cast<TFinan_CashTally_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TFinan_CashTally_ListRepFrm")));
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(w->Label1->text(), QStringLiteral("日期从 2025-06-10 到 2025-06-10"));
        QCOMPARE(column(w->listQuery(), "fstrMemo"), (QStringList{"期初余额", "提取备用金", "提取零用"}));
        const QStringList balances = column(w->listQuery(), "CwbalanceMoney");
        QCOMPARE(balances, (QStringList{"700.00", "820.00", "870.00"}));
        QCOMPARE(balances.last().toDouble(), balance(con, QStringLiteral("现金")));

        QVERIFY(testsupport::activate(w));
        QTest::mouseClick(w->MemoEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("零用"));
        QCOMPARE(column(w->listQuery(), "fstrMemo"), QStringList{"提取零用"});
        QTest::keyClick(w->MemoEdt, Qt::Key_Backspace);
        QTest::keyClick(w->MemoEdt, Qt::Key_Backspace);
        QCOMPARE(column(w->listQuery(), "fstrMemo").size(), 3);
        testsupport::typeKeys(QStringLiteral("备用"));
        QCOMPARE(column(w->listQuery(), "fstrMemo").size(), 1);
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QVERIFY(w->MemoEdt->text().isEmpty());
        QCOMPARE(column(w->listQuery(), "fstrMemo").size(), 3);

        // A title click keeps the order the balance runs in.
        QHeaderView *header = w->DBGridEh1->view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(column(w->listQuery(), "CwbalanceMoney"), balances);
        w->close();
    }

    void bankJournal_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("memos");
        QTest::addColumn<QStringList>("balances");
        QTest::newRow("empty bank: every bank account, one balance")
            << "" << "日期从 2025-06-01 到 2025-06-30  日记帐" << QStringList{"期初余额", "存入营业款", "提取备用金", "提取零用"}
            << QStringList{"5100.00", "5400.00", "5280.00", "5230.00"};
        QTest::newRow("one bank typed") << "工商银行" << "日期从 2025-06-01 到 2025-06-30 工商银行 日记帐"
                                        << QStringList{"期初余额", "存入营业款", "提取备用金"}
                                        << QStringList{"5000.00", "5300.00", "5180.00"};
    }
    void bankJournal()
    {
        SERVER_SESSION;
        QFETCH(QString, bank);
        QFETCH(QString, heading);
        QFETCH(QStringList, memos);
        QFETCH(QStringList, balances);
        ScriptedDialogService dialogs;
        auto *dlg = qobject_cast<TChoice_BankFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_BankFrm")));
        QVERIFY(dlg);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QCOMPARE(dlg->BankCmb->count(), 2);
        QVERIFY(dlg->BankCmb->currentText().isEmpty());
        if (!bank.isEmpty()) {
            QVERIFY(testsupport::activate(dlg));
            QTest::mouseClick(dlg->BankCmb->lineEdit(), Qt::LeftButton);
            testsupport::typeKeys(bank);
        }
        QString shownHeading;
        QStringList shownMemos, shownBalances;
        dialogs.onModal([&](QWidget *win) {
            auto *j = qobject_cast<TFinan_BankTally_ListRepFrm *>(win);
            if (!j)
                return 0;
            j->show();
            shownHeading = j->Label1->text();
            shownMemos = column(j->listQuery(), "fstrMemo");
            shownBalances = column(j->listQuery(), "CwbalanceMoney");
            j->close();
            return 1;
        });
        QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        QCOMPARE(shownHeading, heading);
        QCOMPARE(shownMemos, memos);
        QCOMPARE(shownBalances, balances);
        const double closing = bank.isEmpty() ? balance(con, QStringLiteral("工商银行")) + balance(con, QStringLiteral("建设银行"))
                                              : balance(con, bank);
        QCOMPARE(shownBalances.last().toDouble(), closing);
        // The dialog stays open for another bank.
        QVERIFY(dlg->isVisible());
        dlg->close();
    }

    // The bills held open on the bills receivable; choosing "应付票据" lists the bills payable, and
    // refresh keeps the kind chosen. A bill paid into the bank by an audited transfer is held no more.
    // The money each audited bill moved stays what its definition gives through each change of a
    // transfer, a receipt, a payment or a money line: audit, un-audit, a changed amount, account
    // or bill, a renumbered or deleted bill, a deleted line; the balances read it.
    void storedMoneyFollowsTheBills()
    {
        SERVER_SESSION;
        QCOMPARE(storedMoneyDiffers(con), 0);
        QCOMPARE(balance(con, QStringLiteral("现金")), 1000.0 - 300 + 120 + 50);
        struct Step
        {
            const char *what, *sql;
        };
        const Step steps[] = {
            {"un-audit a transfer", "select * from SP_CALC_CTD('0', '202506', 'CTD202506000002', '测试员', cast('2025-06-10' as timestamp))"},
            {"audit it again", "select * from SP_CALC_CTD('1', '202506', 'CTD202506000002', '测试员', cast('2025-06-10' as timestamp))"},
            {"a transfer's flag cleared with its lines kept", "update CwTran set fbitIscheck = 0 where CTD = 'CTD202506000003'"},
            {"and set again", "update CwTran set fbitIscheck = 1 where CTD = 'CTD202506000003'"},
            {"a receipt", "insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fbitIsCheck, fdblBillMoney, fdatMakeDate) "
                          "values ('SKD202506000001', '客户', 'C1', 0, 100, '2025-06-08')"},
            {"its money lines", "insert into WasteBook (BillNo, FdatMakeDate, CwName, CwBankName, CwInMoney) values "
                                "('SKD202506000001', '2025-06-08', '现金', '', 80), ('SKD202506000001', '2025-06-08', '转帐', '工商银行', 20)"},
            {"the receipt audited", "update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD202506000001'"},
            {"a line's amount changed", "update WasteBook set CwInMoney = 90 where BillNo = 'SKD202506000001' and CwBankName = ''"},
            {"a line moved to another account", "update WasteBook set CwBankName = '建设银行' where BillNo = 'SKD202506000001' and CwInMoney = 20"},
            {"a payment not audited", "insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fbitIsCheck, fdblBillMoney, fdatMakeDate) "
                                      "values ('FKD202506000001', '供应商', 'S1', 0, 30, '2025-06-09')"},
            {"a line moved to the payment", "update WasteBook set BillNo = 'FKD202506000001', CwInMoney = 0, CwOutMoney = 30 "
                                            "where BillNo = 'SKD202506000001' and CwInMoney = 20"},
            {"the payment audited", "update StockSettleMaster set fbitIsCheck = 1 where FKD = 'FKD202506000001'"},
            // An audited bill keeps its number and goes only un-audited (its guards refuse both).
            {"the receipt un-audited", "update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD202506000001'"},
            {"the receipt renumbered", "update SaleSettleMaster set SKD = 'SKD202506000009' where SKD = 'SKD202506000001'"},
            {"its lines follow", "update WasteBook set BillNo = 'SKD202506000009' where BillNo = 'SKD202506000001'"},
            {"a line deleted", "delete from WasteBook where BillNo = 'FKD202506000001'"},
            {"the receipt deleted", "delete from SaleSettleMaster where SKD = 'SKD202506000009'"},
        };
        for (const Step &st : steps) {
            testsupport::executeOnAuditRoad(con, QString::fromUtf8(st.sql));
            QVERIFY2(storedMoneyDiffers(con) == 0, st.what);
            QVERIFY2(balancesDiffer(con) == 0, st.what);
            if (QByteArray(st.what) == "the receipt audited")
                QCOMPARE(balance(con, QStringLiteral("现金")), 1000.0 - 300 + 120 + 50 + 80);
        }
        // The receipt's line stays, its bill gone: it moves nothing.
        QCOMPARE(balance(con, QStringLiteral("现金")), 1000.0 - 300 + 120 + 50);
    }

    void billsHeld()
    {
        SERVER_SESSION;
        con.execute(QStringLiteral("insert into CwTran (CTD, CwName, CwInBankName, CwOutBankName, CwNo, CwTranMoney, FdatMakeDate, "
                                   "fstrMakePerson) values ('CTD202506000004', '银行入帐', '工商银行', '', 'R2', 300, '2025-06-10', "
                                   "'测试员')"));
        con.exec(QStringLiteral("select * from SP_CALC_CTD('1', '202506', 'CTD202506000004', '测试员', cast('2025-06-10' as timestamp))"));
        auto *w = qobject_cast<TFinan_Cheque_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TFinan_Cheque_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->KindEdt->text(), QStringLiteral("应收票据"));
        QCOMPARE(column(w->listQuery(), "CwNo"), QStringList{"R1"});
        QTest::mouseClick(w->KindBtn, Qt::LeftButton);
        QTRY_VERIFY(w->sListBox->isVisible());
        const QListWidgetItem *payable = w->sListBox->findItems(QStringLiteral("应付票据"), Qt::MatchExactly).value(0);
        QVERIFY(payable);
        QTest::mouseClick(w->sListBox->viewport(), Qt::LeftButton, {}, w->sListBox->visualItemRect(payable).center());
        QVERIFY(!w->sListBox->isVisible());
        QCOMPARE(w->KindEdt->text(), QStringLiteral("应付票据"));
        QCOMPARE(column(w->listQuery(), "CwNo"), QStringList{"Q1"});
        QCOMPARE(column(w->listQuery(), "CwInMoney"), QStringList{"250.00"});
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QCOMPARE(column(w->listQuery(), "CwNo"), QStringList{"Q1"});
        w->close();
    }
};

TAVREL_TEST(MoneyJournalsTest);
#include "MoneyJournalsTest.moc"
