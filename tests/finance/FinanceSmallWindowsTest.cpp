/*
 * Opens the small finance windows by their registered names against a scratch database and checks
 * what they list, show and write. The bill picker, the money lines view and the advance lists run
 * on rows inserted by each test itself. The adjustment dialogs run on the data of
 * financefixture::seed() and need PostgreSQL. Windows get their input through properties set by
 * name before show(), and dialogs are answered by a ScriptedDialogService that has to exist before
 * the window can ask anything.
 */
#include "core/CommonSql.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_NotSettleReceivable_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace settlefixture;

namespace {

// Reads one field of every row as trimmed text, in the order of the data set, so a comparison
// checks content and order at once. It moves the cursor and leaves it at the end; a caller that
// needs a current row must locate it afterwards.
QStringList column(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(field).toString().trimmed();
    return out;
}

// Finds a grid by object name among the window's children. It returns null when there is no such
// grid, and callers dereference the result directly, so renaming a grid in its window breaks these
// tests.
db::DataSet *gridData(QWidget *w, const char *grid)
{
    auto *g = w->findChild<widgets::DataGrid *>(QString::fromLatin1(grid));
    return g ? g->dataSet() : nullptr;
}

// Inserts a settlement header with just the columns the advance lists depend on: party, audited
// flag, advance flag and the unused rest in fdbl4. The receipt flag picks the table, so one set of
// rows can test both lists.
void addSettled(db::Connection &con, bool receipt, const QString &no, const QString &party, bool checked, bool advance, double left)
{
    // True is stored as -1 in the SQLite rows and as 1 in the PostgreSQL ones; false is 0 in both.
    // Writing 1 for both would test SQLite with another value than the one used here for a set
    // flag.
    const int yes = con.dialect() == db::Dialect::SQLite ? -1 : 1;
    const QVariantMap p{{QStringLiteral("no"), no},
                        {QStringLiteral("party"), party},
                        {QStringLiteral("checked"), checked ? yes : 0},
                        {QStringLiteral("fk"), advance ? yes : 0},
                        {QStringLiteral("left"), left}};
    con.execute(receipt ? QStringLiteral("insert into SaleSettleMaster (SKD, fstrCustomerID, fbitIsCheck, fbitFk, fdbl4, "
                                         "fstrGatheringMode, fstrMakePerson) values (:no, :party, :checked, :fk, :left, '现金', '甲')")
                        : QStringLiteral("insert into StockSettleMaster (FKD, fstrSupplyID, fbitIsCheck, fbitFk, fdbl4, "
                                         "fstrPaymentMode, fstrMakePerson) values (:no, :party, :checked, :fk, :left, '转账', '乙')"),
                p);
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name and the
// suffix _data. Each test builds its own scratch database and session, so no rows carry over from
// one run to the next.
class FinanceSmallWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // Bills receivable not passed on by a payment (F…) or transfer (C…), bills payable not
    // used by a transfer.
    void storageBillPickerListsBillsHeld_data() { testsupport::addEngineRows(); }
    // Seven bills are held, four receivable and three payable, and the money lines written below
    // rule out three: R2 by a payment, R3 and P2 by transfers. R4 and P3 also appear in money
    // lines, but of a kind that doesn't count against them, so P1, P3, R1 and R4 remain.
    void storageBillPickerListsBillsHeld()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        const QList<std::pair<QString, QString>> bills{{QStringLiteral("R1"), QStringLiteral("应收票据")},
                                                       {QStringLiteral("R2"), QStringLiteral("应收票据")},
                                                       {QStringLiteral("R3"), QStringLiteral("应收票据")},
                                                       {QStringLiteral("R4"), QStringLiteral("应收票据")},
                                                       {QStringLiteral("P1"), QStringLiteral("应付票据")},
                                                       {QStringLiteral("P2"), QStringLiteral("应付票据")},
                                                       {QStringLiteral("P3"), QStringLiteral("应付票据")}};
        for (const auto &[no, account] : bills)
            con.execute(QStringLiteral("insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, Fstr1) "
                                       "values (:no, '汇票', :acc, 100, '备注')"),
                        {{QStringLiteral("no"), no}, {QStringLiteral("acc"), account}});
        // X1 lies in a bank account, not in one of the two bill accounts, and must not be listed
        // although it is held.
        con.execute(QStringLiteral("insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney) values ('X1', '支票', '工商银行', 5)"));
        // Only the first letters of the bill number and the account of the bill decide. "SKD0001"
        // on R4 is a receipt, and "FKD0002" on P3 is a payment against a bill payable, so neither
        // removes its bill.
        for (const auto &[bill, no] : {std::pair{"FKD0001", "R2"}, std::pair{"C0001", "R3"}, std::pair{"SKD0001", "R4"},
                                       std::pair{"C0002", "P2"}, std::pair{"FKD0002", "P3"}})
            con.execute(QStringLiteral("insert into WasteBook (BillNo, CwName, CwNo) values (:b, '汇票', :no)"),
                        {{QStringLiteral("b"), QString::fromLatin1(bill)}, {QStringLiteral("no"), QString::fromLatin1(no)}});
        QStringList listed;
        // The handler stands in for the user while the picker is modal, so it has to be installed
        // before PickRegistered(). It reads the list first, since column() leaves the cursor at
        // the end, and then moves to R4 so that accepting returns that row.
        dlg.onModal([&](QWidget *w) {
            auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
            picker->FormShow();
            listed = column(*picker->dataSet(), QStringLiteral("CwNo"));
            picker->dataSet()->locate(QStringLiteral("CwNo"), QStringLiteral("R4"));
            return int(QDialog::Accepted);
        });
        QWidget *w = EnsureRegisteredWindow(QStringLiteral("TChoice_StorageBillFrm"));
        QCOMPARE(w->windowTitle(), QStringLiteral("库存票据"));
        const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_StorageBillFrm"));
        // P1 comes first although the R bills were inserted before it, so the check also covers
        // the picker's ordering.
        QCOMPARE(listed, (QStringList{QStringLiteral("P1"), QStringLiteral("P3"), QStringLiteral("R1"), QStringLiteral("R4")}));
        // PickRegistered() returns a pointer, so it is checked before the row is read. R4 is the
        // last bill listed, which shows that the located row is returned and not simply the first.
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("CwNo")).toString(), QStringLiteral("R4"));
    }

    void moneyLinesViewShowsOneSide_data()
    {
        // Crosses both database engines with both directions, four rows in all. The dialect is
        // stored as an int because QFETCH needs a type that the test column declares.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("in");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s receipt", name) << int(d) << true;
            QTest::addRow("%s payment", name) << int(d) << false;
        }
    }
    // B1 gets two lines, 60 and 40, that add up to the 100 passed as ViewBillMoney. The line of 7
    // belongs to B2 and would appear as a third row if the view didn't keep to its bill number.
    void moneyLinesViewShowsOneSide()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, in);
        ScriptedDialogService dlg;
        addLine(con, QStringLiteral("B1"), QStringLiteral("现金"), 60, in);
        addLine(con, QStringLiteral("B1"), QStringLiteral("转账"), 40, in);
        addLine(con, QStringLiteral("B2"), QStringLiteral("现金"), 7, in);
        QWidget *w = EnsureRegisteredWindow(QStringLiteral("TFinan_PaymentMode_ListDetailFrm"));
        // The three properties are set before show(), so the window has bill, total and side when
        // it appears. ShowInMoney has to match the side addLine() was given.
        w->setProperty("ViewBillNo", QStringLiteral("B1"));
        w->setProperty("ViewBillMoney", 100.0);
        w->setProperty("ShowInMoney", in);
        w->show();
        // The title is the same for receipts and payments; only the visible money column tells the
        // two sides apart.
        QCOMPARE(w->windowTitle(), QStringLiteral("付款明细"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("TotalEdt"))->text(), QStringLiteral("100.00"));
        db::DataSet *rows = gridData(w, "LinesGrd");
        QCOMPARE(column(*rows, QStringLiteral("CwName")), (QStringList{QStringLiteral("现金"), QStringLiteral("转账")}));
        auto *grid = w->findChild<widgets::DataGrid *>(QStringLiteral("LinesGrd"));
        // Exactly one of the two amount columns may be visible: CwInMoney for a receipt,
        // CwOutMoney for a payment. Checking both catches a view that shows the right column but
        // forgets to hide the other.
        QCOMPARE(grid->columnByField(QStringLiteral("CwInMoney"))->isVisible(), in);
        QCOMPARE(grid->columnByField(QStringLiteral("CwOutMoney"))->isVisible(), !in);
        w->close();
    }

    void advanceListsShowOpenAdvances_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s receipts", name) << int(d) << true;
            QTest::addRow("%s payments", name) << int(d) << false;
        }
    }
    // Of six headers, each of A2 to A5 misses one condition and keeps the others, so a dropped
    // condition shows up as one extra row. A1 and A6 meet them all.
    void advanceListsShowOpenAdvances()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, receipt);
        ScriptedDialogService dlg;
        addSettled(con, receipt, QStringLiteral("A1"), QStringLiteral("P01"), true, true, 300);  // listed
        addSettled(con, receipt, QStringLiteral("A2"), QStringLiteral("P01"), false, true, 300); // not audited
        addSettled(con, receipt, QStringLiteral("A3"), QStringLiteral("P01"), true, false, 300); // no advance
        addSettled(con, receipt, QStringLiteral("A4"), QStringLiteral("P01"), true, true, 0);    // used up
        addSettled(con, receipt, QStringLiteral("A5"), QStringLiteral("P02"), true, true, 300);  // other party
        addSettled(con, receipt, QStringLiteral("A6"), QStringLiteral("P01"), true, true, 12.5); // listed
        // Receipts and payments have separate windows, but both use the property PartyId and the
        // grid name AdvanceGrd, so the rest of the test is shared.
        const QString name = receipt ? QStringLiteral("TFinan_AheadGathering_ListRepFrm") : QStringLiteral("TFinan_AdvanceDetail_ListRepFrm");
        QWidget *w = EnsureRegisteredWindow(name);
        QCOMPARE(w->windowTitle(), receipt ? QStringLiteral("预收款明细") : QStringLiteral("预付款明细"));
        w->setProperty("PartyId", QStringLiteral("P01"));
        w->show();
        db::DataSet *rows = gridData(w, "AdvanceGrd");
        QCOMPARE(column(*rows, receipt ? QStringLiteral("SKD") : QStringLiteral("FKD")),
                 (QStringList{QStringLiteral("A1"), QStringLiteral("A6")}));
        // The amounts are compared as the field's own text, where a whole number has no decimals:
        // "300", not "300.00". The partly used advance A6 is listed with its rest of 12.5.
        QCOMPARE(column(*rows, QStringLiteral("fdbl4")), (QStringList{QStringLiteral("300"), QStringLiteral("12.5")}));
        w->close();
        // Shown again for another party, it lists that party's.
        w->setProperty("PartyId", QStringLiteral("P02"));
        // The same window object is shown a second time, so the list has to follow the new PartyId
        // instead of keeping the rows of P01. The data set is fetched from the grid again, and the
        // check doesn't rest on the earlier pointer.
        w->show();
        QCOMPARE(column(*gridData(w, "AdvanceGrd"), receipt ? QStringLiteral("SKD") : QStringLiteral("FKD")),
                 QStringList{QStringLiteral("A5")});
        w->close();
    }

    // With option YbszCbm3 a salesman sees the advances only of his own customers; the
    // suppliers' advance payments are not narrowed.
    void advanceListsFollowTheSalesmanFilter_data()
    {
        // Every row looks for the single advance A1 of P01, so listed is 1 or 0. The payments row
        // has the filter on and an empty customer list and still expects 1, which would fail if
        // the customer filter reached the suppliers' list.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("filterOn");
        QTest::addColumn<QStringList>("customers"); // the salesman's customers
        QTest::addColumn<int>("listed");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s receipts, option off", name) << int(d) << true << false << QStringList{} << 1;
            QTest::addRow("%s receipts, his customer", name) << int(d) << true << true << QStringList{QStringLiteral("P01")} << 1;
            QTest::addRow("%s receipts, another's customer", name)
                << int(d) << true << true << QStringList{QStringLiteral("P02")} << 0;
            QTest::addRow("%s payments to a supplier", name) << int(d) << false << true << QStringList{} << 1;
        }
    }
    void advanceListsFollowTheSalesmanFilter()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, receipt);
        QFETCH(bool, filterOn);
        QFETCH(QStringList, customers);
        ScriptedDialogService dlg;
        // The filter values are set after the session is created and before the window is shown.
        // IsSuperUser is held at false so that the outcome rests on the option and the customer
        // list alone.
        CustomerFilterOn = filterOn;
        IsSuperUser = false;
        CustomerFilterIds = customers;
        addSettled(con, receipt, QStringLiteral("A1"), QStringLiteral("P01"), true, true, 300);
        QWidget *w = EnsureRegisteredWindow(receipt ? QStringLiteral("TFinan_AheadGathering_ListRepFrm")
                                                    : QStringLiteral("TFinan_AdvanceDetail_ListRepFrm"));
        w->setProperty("PartyId", QStringLiteral("P01"));
        w->show();
        // QTEST compares the record count with the column "listed" of the current data row, so the
        // expectation needs no QFETCH.
        QTEST(int(gridData(w, "AdvanceGrd")->recordCount()), "listed");
        w->close();
    }

    // The adjustment dialogs: the question (receivable), the server's adjustment with the typed
    // values, the log and the Adjusted field the caller reads.
    void adjustments_data()
    {
        // The rows cover each way out of the dialog: declined, confirmed, refused for its amount,
        // and refused by the server. "8o" ends in a letter, and the check comes before the
        // question, hence answer -1. CFD9 is not among the seeded documents, which makes the
        // server refuse. A confirmed receivable expects no message, while a successful payable
        // reports '操作成功'.
        QTest::addColumn<bool>("receivable");
        QTest::addColumn<QString>("billNo");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("answer"); // -1 no question expected, 0 no, 1 yes
        QTest::addColumn<bool>("adjusted");
        QTest::addColumn<QStringList>("messages"); // "*": one message of any text
        QTest::newRow("receivable no") << true << "SSD1" << "80" << 0 << false << QStringList{};
        QTest::newRow("receivable yes") << true << "SSD1" << "80" << 1 << true << QStringList{};
        QTest::newRow("receivable not a number") << true << "SSD1" << "8o" << -1 << false << QStringList{QStringLiteral("'金额'不能为空")};
        QTest::newRow("payable") << false << "CFD1" << "80.5" << -1 << true << QStringList{QStringLiteral("操作成功")};
        QTest::newRow("payable empty") << false << "CFD1" << "" << -1 << false << QStringList{QStringLiteral("'金额'不能为空")};
        QTest::newRow("payable refused by the server") << false << "CFD9" << "80" << -1 << false << QStringList{QStringLiteral("*")};
    }
    // Runs one adjustment and then checks it in four places: the dialog's own state, the messages,
    // the stored open amount, and both logs. A refused or declined run must leave the amount as it
    // was and both logs empty.
    void adjustments()
    {
        // The adjustment and the seed call server functions, so this test has no SQLite rows and
        // skips itself when there is no PostgreSQL server.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        financefixture::seed(con); // SSD1 of C1 open 800, CFD1 of S1 open 500
        QFETCH(bool, receivable);
        QFETCH(QString, billNo);
        QFETCH(QString, amount);
        QFETCH(int, answer);
        QFETCH(bool, adjusted);
        QFETCH(QStringList, messages);
        ScriptedDialogService dlg;
        // An answer is scripted only where a question is expected. The checks further down also
        // count the questions, so a missing one and an extra one both fail.
        if (answer >= 0)
            dlg.answerYesNo(answer == 1);
        QStringList log;
        // Collects the operation log in a list. It has to be installed before confirm(), which is
        // where an adjustment is logged.
        SetOperationLogWriter([&](const QString &text) { log << text; });
        const QString name = receivable ? QStringLiteral("TFinan_NotSettleReceivable_DocuFrm")
                                        : QStringLiteral("TFinan_NotPayement_DocuListRepFrm");
        const QString type = receivable ? QStringLiteral("销售发票") : QStringLiteral("采购发票");
        // Open amount of the seeded document, 800 for SSD1 and 500 for CFD1. It is handed to the
        // dialog as the old amount and later expected in both log texts, so it must follow any
        // change in seed().
        const QString before = receivable ? QStringLiteral("800") : QStringLiteral("500");
        auto *w = qobject_cast<TFinan_OpenItemAdjust_DocuFrm *>(EnsureRegisteredWindow(name));
        QCOMPARE(w->windowTitle(), receivable ? QStringLiteral("未清应收") : QStringLiteral("未清应付"));
        w->setProperty("AdjustSourceType", type);
        w->setProperty("AdjustBillNo", billNo);
        w->setProperty("AdjustPartyId", receivable ? QStringLiteral("C1") : QStringLiteral("S1"));
        w->setProperty("AdjustAmount", before);
        w->setProperty("AdjustDate", QStringLiteral("2026-11-30"));
        w->show();
        // Checked before confirming, so that a true value afterwards can only come from the
        // confirmation. The caller learns the outcome from this property.
        QCOMPARE(w->property("Adjusted").toBool(), false);
        // The typed text is the new open amount, not a difference: 80 on SSD1 takes the open
        // figure from 800 to 80.
        w->MoneyEdt->setText(amount);
        w->confirm();
        QCOMPARE(w->property("Adjusted").toBool(), adjusted);
        // "*" stands for a server refusal, whose wording isn't fixed here: there must be exactly
        // one message, and it must not be the one for success. Other rows compare the whole list,
        // so an unexpected message fails them too.
        if (messages == QStringList{QStringLiteral("*")}) {
            QCOMPARE(dlg.texts(Kind::Message).size(), 1);
            QVERIFY(!dlg.texts(Kind::Message).contains(QStringLiteral("操作成功")));
        } else {
            QCOMPARE(dlg.texts(Kind::Message), messages);
        }
        if (answer >= 0)
            QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("此操作不可恢复，确定调整吗？")});
        else
            QVERIFY(dlg.texts(Kind::YesNo).isEmpty());
        // The invoice stores what was received, so its open amount is a difference, while CFD1
        // stores the open amount itself. The cast to float8 drops trailing zeros, so the text can
        // be compared with the typed "80" or "80.5".
        const QString open = scalar(con, receivable ? QStringLiteral("select (fdblBillMoney - fdblSkMoney)::float8 from SaleBillMaster where SSD = 'SSD1'")
                                                    : QStringLiteral("select fdblwqje1::float8 from Cggl_CgglFareMaster where CFD = 'CFD1'"))
                                 .toString();
        // Joins all log rows into one text, so a second entry would break the comparison. Without
        // rows string_agg gives null, which reads as the empty string expected after a refusal.
        // The payable row yields "应付|采购发票|CFD1|500|80.5|2026-11-30|测试员".
        const QString serverLog = scalar(con, QStringLiteral("select string_agg(fstrSide || '|' || fstrSourceType || '|' || fstrBillNo || '|' || "
                                                             "fdblOld::float8 || '|' || fdblNew::float8 || '|' || "
                                                             "to_char(fdatMakeDate, 'YYYY-MM-DD') || '|' || fstrUser, ';') from Cwgl_AlterWqLog"))
                                      .toString();
        // The amount typed is now the open one, and old and new amount stand in that order in both
        // logs. The date in the server log is the one passed as AdjustDate, not the day of the
        // run. A successful adjustment also closes the dialog.
        if (adjusted) {
            QCOMPARE(open, amount);
            QCOMPARE(serverLog, (receivable ? QStringLiteral("应收|") : QStringLiteral("应付|")) + type + QLatin1Char('|') + billNo
                                    + QLatin1Char('|') + before + QLatin1Char('|') + amount + QStringLiteral("|2026-11-30|测试员"));
            QCOMPARE(log, QStringList{(receivable ? QStringLiteral("未清应收款调整：") : QStringLiteral("未清应付款调整："))
                                      + type + QLatin1Char('(') + billNo + QStringLiteral(")调整前未清金额为：") + before
                                      + QStringLiteral("，调整后未清金额为：") + amount});
            QVERIFY(!w->isVisible());
        } else {
            QCOMPARE(open, before);
            QVERIFY(serverLog.isEmpty());
            QVERIFY(log.isEmpty());
            // A refused amount or a server refusal keeps the dialog; "no" closes it.
            QCOMPARE(w->isVisible(), answer != 0);
        }
        w->close();
    }
};

TAVREL_TEST(FinanceSmallWindowsTest);
#include "FinanceSmallWindowsTest.moc"
