// The opening balances: customers' and suppliers' openings typed, found and set once for every
// workstation (the server fixes the open parts and marks the period), and the money accounts,
// each set on its own date.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "finance/Syst_Openings.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/GridColumn.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using settlefixture::scalar;
using settlefixture::Session;

namespace {
// Scans the rows by index and gives the first match, or -1 when none matches. The stored text is
// trimmed but the value looked for is not, so pass it without padding. The callers hand the result
// to the grid as its row number, so it holds only until a find or a reload changes the rows.
int rowOf(db::DataSet &ds, const QString &field, const QString &value)
{
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed() == value)
            return r;
    return -1;
}

// Gives one field of the rows in their present order. It reads the data set anew at each call, so
// after a find it lists just the rows left, and an empty set gives an empty list.
QStringList shown(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

// Fills Customer only, not CustomerINIT, so the opening rows the tests expect have to come from
// showing the window. The name of C2 holds a single quote for the find test.
void addCustomers(db::Connection &con)
{
    // The names are bound as parameters, so the quote in the name of C2 reaches the table without
    // escaping.
    for (const auto &[id, name] : {std::pair{"C1", "甲印务"}, std::pair{"C2", "乙'纸品"}, std::pair{"C3", "丙包装"}})
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values (:i, :n)"),
                    {{QStringLiteral("i"), QString::fromUtf8(id)}, {QStringLiteral("n"), QString::fromUtf8(name)}});
}

// Gives nullptr when the registered window is not a W or cannot be activated, so a caller must
// check the result before using it. W alone does not choose the window: the customers' and
// suppliers' openings share one class and differ by the registered name.
template<class W>
W *openWindow(const char *cls)
{
    auto *w = qobject_cast<W *>(EnsureRegisteredWindow(QString::fromLatin1(cls)));
    if (w && !testsupport::activate(w))
        return nullptr;
    return w;
}
} // namespace

// Each test works on a scratch database with the migrated schema, under a Session and with
// scripted answers to the dialogs. It drives the window by clicks and keys, then checks the tables
// by SQL as well as the window, since what the grid shows does not prove what was stored. Qt runs
// the _data slot first and then the test once per row.
class OpeningBalancesTest : public QObject
{
    Q_OBJECT
private slots:
    // Rows of deleted customers and customers' rows without amounts go; every customer is listed.
    void customersTypedFoundAndSet_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void customersTypedFoundAndSet()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        addCustomers(con);
        // GONE has an amount of 5 but no customer, so an amount must not save its row. C3 has a
        // customer but only zeros, and must still be listed exactly once.
        con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp) values "
                                   "('GONE', '已删客户', 5, 0), ('C3', '丙包装', 0, 0)"));
        auto *w = openWindow<TSyst_PartnerOriginallyFrm>("TSyst_CusOriginallyFrm");
        QVERIFY(w);
        // A reference to the window's own data set, so the later checks see the rows as the find
        // and the setting leave them.
        db::DataSet &rows = *w->InitQry;
        QCOMPARE(shown(rows, QStringLiteral("fstrCustomerID")), (QStringList{"C1", "C2", "C3"}));
        QCOMPARE(w->StateLab->text(), QStringLiteral("请设定期初数"));
        QVERIFY(w->BitBtn1->isEnabled());

        // Both amounts are typed into this row before any find, while the index still points at
        // C1.
        const int c1 = rowOf(rows, QStringLiteral("fstrCustomerID"), QStringLiteral("C1"));
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, c1, QStringLiteral("fdblQmsl"), QStringLiteral("100")));
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, c1, QStringLiteral("fdblQmykp"), QStringLiteral("50")));
        // Nobody else has an amount, so the footer equals the 100 typed for C1.
        QCOMPARE(w->DBGridEh1->footerSum(QStringLiteral("fdblQmsl")), 100.0);

        // A quote in the find text is matched as typed.
        w->FindEdt->setFocus();
        // Only 乙'纸品 contains a quote, so C2 alone stays; the Backspace below empties the find text
        // and brings back all three rows.
        QTest::keyClicks(w->FindEdt, QStringLiteral("'"));
        QCOMPARE(shown(rows, QStringLiteral("fstrCustomerID")), QStringList{"C2"});
        QTest::keyClick(w->FindEdt, Qt::Key_Backspace);
        QCOMPARE(rows.recordCount(), 3);

        // The answer has to be ready before the click, because the question comes up while the
        // click is being handled.
        dlg.answerYesNo(true);
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定所有客户的欠款和欠票都输入正确，确定操作吗？"));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("设定成功"));
        QCOMPARE(w->StateLab->text(), QStringLiteral("设定日期：") + LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(!w->BitBtn1->isEnabled());
        QVERIFY(w->DBGridEh1->isReadOnly());
        // The amounts 100 and 50 differ so that the three parts can be told apart: Fdbl1 takes the
        // 100, fdblbalancewai the sum 100 + 50 = 150, and fdblbalancesys the 50.
        auto r = con.exec(QStringLiteral("select Fdbl1, fdblbalancewai, fdblbalancesys from CustomerINIT where fstrCustomerID = 'C1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 100.0);
        QCOMPARE(r.value(1).toDouble(), 150.0);
        QCOMPARE(r.value(2).toDouble(), 50.0);
        // The mark must be on the current period and carry the login day; the cast to date leaves
        // out any time of day.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from AccountPeriod where fbitIsYSK = 1 and fstrPeriodID = :p "
                                            "and fdatYSK::date = :d"),
                        {{QStringLiteral("p"), CurrentPeriodId}, {QStringLiteral("d"), LoginDate}})
                     .toInt(),
                 1);
        // The find still filters the read-only grid.
        w->FindEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("丙"));
        QCOMPARE(shown(rows, QStringLiteral("fstrCustomerID")), QStringList{"C3"});
        w->close();
    }

    // A second workstation that still shows the unset state is refused by the server and then
    // shows the set state; nothing it typed reaches the open parts.
    void secondWorkstationRefused_data()
    {
        QTest::addColumn<int>("dialect");
        // Chooses the window, the table and the server function, so one body checks customers and
        // suppliers alike.
        QTest::addColumn<bool>("customer");
        QTest::newRow("postgres customers") << int(db::Dialect::PostgreSQL) << true;
        QTest::newRow("postgres suppliers") << int(db::Dialect::PostgreSQL) << false;
    }
    void secondWorkstationRefused()
    {
        // Two workstations: a database of its own.
        testsupport::ownScratchDbForNextRow();
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, customer);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        addCustomers(con);
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '纸行')"));
        auto *w = openWindow<TSyst_PartnerOriginallyFrm>(customer ? "TSyst_CusOriginallyFrm" : "TSyst_SupplierOriginallyFrm");
        QVERIFY(w);
        // Fixes the starting point: the window was opened while nothing was set, and what it shows
        // is out of date from the next statements on.
        QVERIFY(w->BitBtn1->isEnabled());
        const QString table = customer ? QStringLiteral("CustomerINIT") : QStringLiteral("SupplyINIT");
        // Another workstation sets the openings meanwhile.
        con.execute(QStringLiteral("update %1 set fdblQmsl = 7").arg(table));
        // Calls the server function directly, as the other workstation's setting would, so this
        // window is told nothing of it.
        con.exec(customer ? QStringLiteral("select SP_CUSTOMER_INIT(:d, :p)") : QStringLiteral("select SP_supply_INIT(:d, :p)"),
                 {{QStringLiteral("d"), LoginDate}, {QStringLiteral("p"), CurrentPeriodId}});
        // The 3 serves as a marker. Setting again would put the open part back to the stored 7 or
        // to the 900 typed below, and either would show up in the last count.
        con.execute(QStringLiteral("update %1 set Fdbl1 = 3").arg(table)); // lowered by a receipt or payment since
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblQmsl"), QStringLiteral("900")));
        // The question is answered with yes, so the refusal cannot be mistaken for a cancelled
        // setting.
        dlg.answerYesNo(true);
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        // Checked before last() is called, which needs a list that is not empty.
        QVERIFY(!dlg.texts(Kind::Message).isEmpty());
        QVERIFY2(dlg.texts(Kind::Message).last().contains(QStringLiteral("期初已经设定")), qPrintable(dlg.texts(Kind::Message).last()));
        // After the refusal the window must take over the set state, so that the user cannot
        // simply try again.
        QVERIFY(!w->BitBtn1->isEnabled());
        QVERIFY(w->StateLab->text().startsWith(QStringLiteral("设定日期：")));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from %1 where Fdbl1 <> 3").arg(table)).toInt(), 0);
        w->close();
    }

    void emptyGridSaysNoData_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    // No customer is added, so the grid has no rows to set.
    void emptyGridSaysNoData()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        auto *w = openWindow<TSyst_PartnerOriginallyFrm>("TSyst_CusOriginallyFrm");
        QVERIFY(w);
        dlg.answerYesNo(true);
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        // Compares the whole list, so a second message, such as one reporting success, would fail
        // the test too.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("没有数据")});
        // The period must stay unmarked and the button enabled, or the openings could not be set
        // once there are customers.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from AccountPeriod where fbitIsYSK = 1")).toInt(), 0);
        QVERIFY(w->BitBtn1->isEnabled());
        w->close();
    }

    // Suppliers' rows without amounts stay; the rows of deleted suppliers go; 删除 only while
    // not set, and the deleted supplier's row comes back, empty, at the next showing.
    void suppliersKeepEmptyRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void suppliersKeepEmptyRows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '纸行'), ('S2', '油墨行')"));
        // OLD has amounts but no supplier, so its row must go. S2 has a supplier but no opening
        // row, so showing the window must add one.
        con.execute(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp) values "
                                   "('S1', '纸行', 0, 0), ('OLD', '旧供应商', 9, 9)"));
        auto *w = openWindow<TSyst_PartnerOriginallyFrm>("TSyst_SupplierOriginallyFrm");
        QVERIFY(w);
        QCOMPARE(shown(*w->InitQry, QStringLiteral("fstrSupplyID")), (QStringList{"S1", "S2"}));
        // Row 1 is S2, by the order checked just above.
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 1, QStringLiteral("fdblQmsl"), QStringLiteral("30")));
        // Leaving the grid keeps what was typed.
        w->FindEdt->setFocus();
        // Lets the events caused by the change of focus run before the table is read.
        QTest::qWait(0);
        // Read while the window is still open, so it is leaving the grid, not closing the window,
        // that has stored the 30.
        QCOMPARE(scalar(con, QStringLiteral("select fdblQmsl from SupplyINIT where fstrSupplyID = 'S2'")).toDouble(), 30.0);
        // Makes S1 the current row, the one the delete action is to remove.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fstrSupplyName")));
        w->DeleteAct->trigger();
        QCOMPARE(shown(*w->InitQry, QStringLiteral("fstrSupplyID")), QStringList{"S2"});
        w->close();
        // Shows the same window object again, so closing must not destroy it, and showing it must
        // load the rows anew.
        QVERIFY(testsupport::activate(w));
        QCOMPARE(shown(*w->InitQry, QStringLiteral("fstrSupplyID")), (QStringList{"S1", "S2"}));
        w->close();
    }

    // Two banks and an empty table give five unset accounts; 设定期初 sets them on the login day;
    // an account set keeps its amount; a bank added later is set on the same day; 现金 stays.
    void cashAccounts_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void cashAccounts()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        con.execute(QStringLiteral("insert into Bank (Banks, BankName) values ('01', '工商银行'), ('02', '建设银行')"));
        auto *w = openWindow<TSyst_PrimeReceiveAndPayOutFrm>("TSyst_PrimeReceiveAndPayOutFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->CwQry;
        QStringList names = shown(rows, QStringLiteral("CwName"));
        // Both lists are sorted because the order of the accounts is not what is tested. The five
        // are the two banks, 现金 and the two kinds of bills.
        names.sort();
        QStringList expected{"工商银行", "建设银行", "现金", "应收票据", "应付票据"};
        expected.sort();
        QCOMPARE(names, expected);
        const int cash = rowOf(rows, QStringLiteral("CwName"), QStringLiteral("现金"));
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh3, cash, QStringLiteral("Fdbl1"), QStringLiteral("1200")));
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("设定成功"));
        const QString day = LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
        // Fstr1 holds the day as text, hence the comparison with a formatted string. All five
        // accounts count, including the four for which nothing was typed.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from CwBalance where Fstr1 = :d"), {{QStringLiteral("d"), day}}).toInt(), 5);
        // The amount was typed into Fdbl1 and is read here from CwMoney, so the setting must have
        // carried it over.
        QCOMPARE(scalar(con, QStringLiteral("select CwMoney from CwBalance where CwName = '现金'")).toDouble(), 1200.0);

        // A set account's amount cannot be typed over.
        const int cash2 = rowOf(rows, QStringLiteral("CwName"), QStringLiteral("现金"));
        // The result of the typing is left unchecked on purpose: the cell may refuse the keys, and
        // what counts is that the stored 1200 stays.
        testsupport::typeIntoCell(w->DBGridEh3, cash2, QStringLiteral("Fdbl1"), QStringLiteral("99"));
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl1 from CwBalance where CwName = '现金'")).toDouble(), 1200.0);

        // 删除 keeps 现金; a bank's row goes and comes back unset at the next showing.
        QVERIFY(testsupport::clickCell(w->DBGridEh3, rowOf(rows, QStringLiteral("CwName"), QStringLiteral("现金")), QStringLiteral("CwName")));
        w->N1->trigger();
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from CwBalance where CwName = '现金'")).toInt(), 1);
        // The row is looked up again, since an index taken before a setting or a deletion may
        // point at another account.
        QVERIFY(testsupport::clickCell(w->DBGridEh3, rowOf(rows, QStringLiteral("CwName"), QStringLiteral("建设银行")), QStringLiteral("CwName")));
        w->N1->trigger();
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from CwBalance where CwName = '建设银行'")).toInt(), 0);
        w->close();
        con.execute(QStringLiteral("insert into Bank (Banks, BankName) values ('03', '农业银行')"));
        // A day other than the login day shows where the date of a later setting comes from. 建设银行
        // and 农业银行 have no rows at this point, so they can get 2020-01-01 only from the accounts
        // already set.
        con.execute(QStringLiteral("update CwBalance set Fstr1 = '2020-01-01'"));
        QVERIFY(testsupport::activate(w));
        // Four accounts were left after the deletion; 建设银行 coming back and the new 农业银行 make six.
        QCOMPARE(rows.recordCount(), 6);
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(scalar(con, QStringLiteral("select Fstr1 from CwBalance where CwName = '农业银行'")).toString(), QStringLiteral("2020-01-01"));
        QCOMPARE(scalar(con, QStringLiteral("select Fstr1 from CwBalance where CwName = '建设银行'")).toString(), QStringLiteral("2020-01-01"));
        w->close();
    }

    // An amount still in the cell's editor when the window is closed by its caption bar is kept.
    void amountTypedThenClosed_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("key");
        // The customers' row uses fdblQmykp and the suppliers' row fdblQmsl, so both amount
        // columns are tried.
        QTest::addColumn<QString>("amountField");
        QTest::addColumn<QString>("stored");
        const int pg = int(db::Dialect::PostgreSQL);
        QTest::newRow("customers") << pg << "TSyst_CusOriginallyFrm" << "fstrCustomerID" << "C2" << "fdblQmykp"
                                   << "select fdblQmykp from CustomerINIT where fstrCustomerID = 'C2'";
        QTest::newRow("suppliers") << pg << "TSyst_SupplierOriginallyFrm" << "fstrSupplyID" << "S1" << "fdblQmsl"
                                   << "select fdblQmsl from SupplyINIT where fstrSupplyID = 'S1'";
        QTest::newRow("cash") << pg << "TSyst_PrimeReceiveAndPayOutFrm" << "CwName" << "现金" << "Fdbl1"
                              << "select Fdbl1 from CwBalance where CwName = '现金'";
    }
    void amountTypedThenClosed()
    {
        QFETCH(QString, window);
        QFETCH(QString, keyField);
        QFETCH(QString, key);
        QFETCH(QString, amountField);
        QFETCH(QString, stored);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        addCustomers(con);
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '丁纸业')"));
        // The common base class lets one body serve all three windows. Their grids have different
        // member names, so the grid is found by its type.
        auto *w = qobject_cast<TVazozodarir_FormatAllBillEdtFrm *>(EnsureRegisteredWindow(window));
        QVERIFY(w && testsupport::activate(w));
        widgets::DataGrid *grid = w->findChild<widgets::DataGrid *>();
        QVERIFY(grid && grid->dataSet());
        const int row = rowOf(*grid->dataSet(), keyField, key);
        // A row of -1 must stop the test here, before it is used as a grid row.
        QVERIFY(row >= 0);
        // The 750 must still be in the open editor when the close button is clicked; if the edit
        // ended earlier, the test would say nothing about closing.
        QVERIFY(testsupport::typeIntoCell(grid, row, amountField, QStringLiteral("750"), Qt::Key_unknown));
        QVERIFY(w->CaptionBarParts.closeButton);
        // Clicks the real button instead of calling close(), to go the way a user does.
        QTest::mouseClick(w->CaptionBarParts.closeButton, Qt::LeftButton);
        // Waits until the window is hidden, so the table is not read before the closing is done.
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(scalar(con, stored).toDouble(), 750.0);
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
TAVREL_TEST(OpeningBalancesTest);
#include "OpeningBalancesTest.moc"
