/*
 * Drives the product count window and the scrap window through their own buttons and grid cells
 * against a scratch PostgreSQL database, then checks what reached the movement table and the book
 * stock. A count takes the book into FDBL1, a typed fdblProductQuantity gives the difference in
 * fdbl2, saving stores it, confirming books it as a movement, and un-auditing removes that
 * movement. The windowed tests start with PG_WINDOW_ENV, which sets up the database, the login
 * globals and the scripted dialogs, and most then call seed. Dialog answers have to be queued
 * before the click that raises the question. Results are read back through movements and stockOf
 * rather than from the grid alone.
 */
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "stores/Stora_CheckProduct_DocuUnt.h"
#include "stores/Stora_ProductStock_Rules.h"
#include "stores/Stora_RejectProduct_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// Holds the process-wide state the windows read: shared connection, edition, login and window
// registry. PG_WINDOW_ENV declares it after the scratch database, so it is torn down first and the
// shared connection is cleared while the database object still exists.
struct Session
{
    explicit Session(db::Connection &con)
    {
        // movements and stockOf query through CON() and not through a connection passed in, so the
        // shared connection has to be in place before they are used.
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        // loadTakesOnlyTheCustomersTheClerkSees grants a customer to user '1' in CustomerPower;
        // the two values have to stay equal.
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // Year and month run together, the month with a leading zero. The audit requests built in
        // the tests pass this same value as their periodId.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        // Has to follow the LoginDate assignment, since the periods are prepared for that date.
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterMasterDataPickers();
        RegisterPrintedItemWindows();
        RegisterStoresWindows();
    }
    // QVERIFY, QCOMPARE and QSKIP leave a test by returning, so putting the globals back in a
    // destructor also covers a test that stops halfway, and the next test starts from a known
    // state.
    ~Session()
    {
        ClearWindowRegistry();
        SetBillAuditStep(nullptr);
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// The counts and the scrap are full-edition windows: PostgreSQL only.
#define PG_WINDOW_ENV                                                                                                  \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                  \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg

// Gives an empty string when no message was shown. A comparison with an expected text then fails
// in the ordinary way, where last() on an empty list would be undefined.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Customer C1 with products P1 (12 in stock: 20 opening, 8 delivered yesterday) and P2 (500
// opening, custom item "G7"); customer C2 with P3, whose stock is gone (30 in, 30 out). Products
// are counted over all warehouses: P1's delivery left warehouse 02.
void seed(db::Connection &con)
{
    // Both customers hang under this row: their fstrCustomerParentID is its CustomerSortID, 0001.
    con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH')"));
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName) values "
                               "('C1', '0001', '客户', '美味食品'), ('C2', '0001', '客户', '绿源茶业')"));
    con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit) values "
                               "('P1', '彩盒', 'C1', 'A4', '个'), ('P2', '外箱', 'C1', '400*300', '个'), "
                               "('P3', '标签', 'C2', '90*60', '张')"));
    // The opening quantity is Fdblqcsl, kept per customer and custom item. Only P2 has a custom
    // item, so a P2 movement without G7 belongs to another stock line of the same product.
    con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, "
                               "fstrCustomerid, fstrdefine, Fdblqcsl) values ('P1', '彩盒', 'A4', '个', 'C1', '', 20), "
                               "('P2', '外箱', '400*300', '个', 'C1', 'G7', 500), ('P3', '标签', '90*60', '张', 'C2', '', 30)"));
    // Dated a day before the login date so that the deliveries are already in the book the count
    // loads: P1 stands at 20 - 8 = 12 and P3 at 30 - 30 = 0. LoginDate comes from Session, so seed
    // needs a live Session.
    const QDateTime yesterday(LoginDate.addDays(-1), QTime(0, 0));
    // fdblSl is signed, negative for goods going out. The rows are written straight into the
    // movement table, with no delivery notes behind them, because the tests need just their effect
    // on the stock.
    con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                               "fstrProductStyle, fstrDefine, fstrCustomerID, fstrOhID, fdblSl) values "
                               "('CKD', 'K1', 1, :d, 'P1', 'A4', '', 'C1', '02', -8), ('CKD', 'K2', 1, :d, 'P3', '90*60', '', 'C2', '', -30)"),
                {{QStringLiteral("d"), yesterday}});
}

// Picks the first row of a picker shown through the dialog service, as a person clicks it.
void pickFirstRow(ScriptedDialogService &dlg)
{
    // Only queues the handler; it runs when the next modal window comes up, so the call has to
    // precede the click that opens the picker. A window of another type is answered with Rejected,
    // and the test then fails at its check of the picked value.
    dlg.onModal([](QWidget *w) {
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        if (!p)
            return int(QDialog::Rejected);
        // Shown here because the service hands over the widget instead of running it on screen,
        // and the simulated click needs a laid-out button.
        p->show();
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// Picks the customer's first product in the product catalogue picker.
void pickFirstProduct(ScriptedDialogService &dlg)
{
    // Works like pickFirstRow but selects a cell in row 0 before pressing OK. With the seeded
    // catalogue the first row for C1 is P2, which the callers' checks rely on; a new product for
    // C1 in seed could change that.
    dlg.onModal([](QWidget *w) {
        auto *p = qobject_cast<TChoice_PrintedItemFrm *>(w);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        testsupport::clickCell(p->ItemGrd, 0, QStringLiteral("fstrCpName"));
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// Finds a line by product, since the tests don't rely on the order in which a load writes the
// lines. Ids are compared trimmed, so padding does not matter; the first match wins and -1 means
// that no line names the product.
int rowOf(db::DataSet &d, const QString &product)
{
    const int idx = d.fieldIndex(QStringLiteral("fstrProductID"));
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.valueAt(r, idx).toString().trimmed() == product)
            return r;
    return -1;
}

// Returns the variant and not a number so that callers can tell a null quantity, meaning not
// counted, from a counted 0.
QVariant lineValue(db::DataSet &d, int row, const QString &field)
{
    return d.valueAt(row, d.fieldIndex(field));
}

// The movements a bill booked, "product:quantity" in line order.
QStringList movements(const QString &type, const QString &no)
{
    // The text also carries customer and custom item: C1, P2, G7 and -20 give "C1/P2/G7:-20",
    // while a line without a custom item gives "C1/P1/:-2". An empty list means the bill has
    // nothing booked, which is how the tests recognise an unconfirmed or un-audited bill.
    QStringList out;
    auto r = CON().exec(QStringLiteral("select fstrProductID, fdblSl, fstrCustomerID, fstrDefine from Kcgl_CalcCPKc "
                                       "where fstrBillType = :t and fstrBillNo = :no order by fintOrder"),
                        {{QStringLiteral("t"), type}, {QStringLiteral("no"), no}});
    // The three texts are filled in by one arg call, so a percent sign inside a value is not taken
    // for a place marker. The quantity goes in through its own call as a double, which prints -2.0
    // as "-2".
    while (r.next())
        out << QStringLiteral("%1/%2/%3:%4").arg(r.value(2).toString(), r.value(0).toString(), r.value(3).toString())
                   .arg(r.value(1).toDouble());
    return out;
}

// Adds up the book rows of one product at the login date. There can be several: after a scrap of 5
// without a custom item, P2 has 500 under G7 and -5 under none, together 495. A product with no
// row gives 0, which is what a count of 0 expects.
double stockOf(const QString &product)
{
    double sum = 0;
    // The field names are lower case here, unlike in the grid datasets, because QVariantMap keys
    // are case-sensitive.
    for (const QVariantMap &row : productstock::BookStock(CON(), LoginDate))
        if (row.value(QStringLiteral("fstrproductid")).toString() == product)
            sum += row.value(QStringLiteral("qmsl")).toDouble();
    return sum;
}

// Looks at the window's own master record, so it also checks that the window shows the new state
// after an audit. A null flag converts to 0 and reads as not audited.
bool audited(db::DataSet &m)
{
    return m.value(QStringLiteral("fbitIsCheck")).toInt() != 0;
}

// A new count with the book stock loaded through the load button.
void newLoadedCount(TStora_CheckProduct_DocuFrm &w)
{
    // The load needs a bill open for editing, so the append comes first. The new bill's lines are
    // blank, so no answer is queued for the question that loading over counted lines raises.
    w.master()->append();
    QTest::mouseClick(w.LoadBtn, Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. The windowed tests build their own database and session, so no rows carry over from
// one to another and their order does not matter.
class ProductCountWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void countDifference_data()
    {
        // The columns are variants because null is a case of its own here, different from 0 for
        // both the book and the counted quantity.
        QTest::addColumn<QVariant>("counted");
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QVariant>("difference");
        QTest::newRow("12 -> 10") << QVariant(10.0) << QVariant(12.0) << QVariant(-2.0);
        QTest::newRow("500 / 480") << QVariant(480.0) << QVariant(500.0) << QVariant(-20.0);
        // A counted 0 is a real count: 0 - 500 = -500 writes the whole stock off. Compare the last
        // row, where nothing was entered.
        QTest::newRow("counted 0") << QVariant(0.0) << QVariant(500.0) << QVariant(-500.0);
        // A missing book quantity is taken as 0, so the whole count of 7 becomes the difference.
        QTest::newRow("no book stock") << QVariant(7.0) << QVariant() << QVariant(7.0);
        // With no counted quantity the result has to be null and not -500, or each line left blank
        // would write its stock off on confirmation.
        QTest::newRow("never counted") << QVariant() << QVariant(500.0) << QVariant();
    }
    // The difference a line shows and books; a line never counted has none.
    void countDifference()
    {
        QFETCH(QVariant, counted);
        QFETCH(QVariant, book);
        QFETCH(QVariant, difference);
        const QVariant got = productstock::CountDifference(counted, book);
        QCOMPARE(got.isNull(), difference.isNull());
        if (!difference.isNull())
            QCOMPARE(got.toDouble(), difference.toDouble());
    }

    // The book stock at the login date, over all warehouses, without the products whose stock
    // is gone; the counted quantity starts empty.
    void loadBookStock()
    {
        // Stands first because it declares con and dlg for the body and skips the test when there
        // is no server. Windows are declared after it, so they are destroyed before the session
        // and the database they use.
        PG_WINDOW_ENV;
        seed(con);
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QCOMPARE(w.detail()->recordCount(), 6); // a new bill's blank lines
        QVERIFY(w.LoadBtn->isEnabled());
        QTest::mouseClick(w.LoadBtn, Qt::LeftButton);
        db::DataSet &d = *w.detail();
        // The load replaces the six blank lines instead of adding to them: P1 and P2 remain, and
        // P3 is left out because its stock is 0.
        QCOMPARE(d.recordCount(), 2);
        const int p1 = rowOf(d, QStringLiteral("P1")), p2 = rowOf(d, QStringLiteral("P2"));
        QVERIFY(p1 >= 0 && p2 >= 0);
        // FDBL1 is the book quantity, 20 opening less 8 delivered from warehouse 02. Were the book
        // taken for a single warehouse, the two parts would not meet in one line.
        QCOMPARE(lineValue(d, p1, QStringLiteral("FDBL1")).toDouble(), 12.0);
        QCOMPARE(lineValue(d, p1, QStringLiteral("fstr1")).toString(), QStringLiteral("C1"));
        QCOMPARE(lineValue(d, p1, QStringLiteral("fstr2")).toString(), QStringLiteral("美味食品"));
        QCOMPARE(lineValue(d, p1, QStringLiteral("fstrProductName")).toString(), QStringLiteral("彩盒"));
        QCOMPARE(lineValue(d, p1, QStringLiteral("fstrProductUnit")).toString(), QStringLiteral("个"));
        // Null and not 0: an untouched line must stay uncounted, since a 0 would be booked as a
        // write-off.
        QVERIFY(lineValue(d, p1, QStringLiteral("fdblProductQuantity")).isNull());
        QCOMPARE(lineValue(d, p2, QStringLiteral("FDBL1")).toDouble(), 500.0);
        QCOMPARE(lineValue(d, p2, QStringLiteral("fstr5")).toString(), QStringLiteral("G7"));
    }

    // A clerk who may see only his own customers (option YbszCbm3) loads their book stock alone:
    // another salesman's customer's items are neither shown to him nor counted, as the stock query
    // and the pickers keep them from him; without the narrowing they load.
    void loadTakesOnlyTheCustomersTheClerkSees()
    {
        PG_WINDOW_ENV;
        seed(con);
        // Gives C2 an item that is in stock. Its other product, P3, stands at 0 and does not load
        // in any case, so without P4 the narrowed and the open load would give the same list.
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit) values "
                                   "('P4', '吊牌', 'C2', '50*30', '个')"));
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, "
                                   "fstrCustomerid, fstrdefine, Fdblqcsl) values ('P4', '吊牌', '50*30', '个', 'C2', '', 40)"));
        // User 1 is the login user set by Session; the row lets him see C1 and leaves C2 out.
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values ('1', 'C1')"));
        // The filter is global and outlives this test, so the guard clears it even when a
        // comparison below returns early.
        const auto narrowedOff = qScopeGuard([] {
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        // Opens a fresh window for each run so that the load sees the filter as it stands at that
        // moment. A failure to show is returned as a list that matches no expected value, because
        // QVERIFY expands to a bare return, which a lambda returning a list cannot contain.
        const auto loadedCustomers = [&] {
            TStora_CheckProduct_DocuFrm w;
            if (!testsupport::activate(&w))
                return QStringList{QStringLiteral("the window does not show")};
            newLoadedCount(w);
            db::DataSet &d = *w.detail();
            QStringList out;
            for (int r = 0; r < d.recordCount(); ++r)
                out << lineValue(d, r, QStringLiteral("fstr1")).toString().trimmed()
                           + u':' + lineValue(d, r, QStringLiteral("fstrProductID")).toString().trimmed();
            // Sorted so that the comparison does not depend on the order of the loaded lines.
            out.sort();
            // Drops the unsaved count before the window is destroyed, so the next run starts
            // without an open edit.
            w.master()->cancel();
            return out;
        };
        IsSuperUser = false;
        CustomerFilterOn = false;
        // Called again after the flag changes and before the window opens, so that the customer
        // ids agree with CustomerFilterOn.
        BuildCustomerFilter();
        // With the filter off, all three items in stock load; P3 is missing for its zero stock and
        // not because of its customer.
        QCOMPARE(loadedCustomers(), QStringList({QStringLiteral("C1:P1"), QStringLiteral("C1:P2"), QStringLiteral("C2:P4")}));
        CustomerFilterOn = true;
        BuildCustomerFilter();
        QCOMPARE(loadedCustomers(), QStringList({QStringLiteral("C1:P1"), QStringLiteral("C1:P2")}));
    }

    // An item of the general catalogue, in stock by its receipts alone (no opening names it),
    // loads with the catalogue's name, size and unit: the count prints them.
    void loadsAGeneralCatalogueItem()
    {
        PG_WINDOW_ENV;
        seed(con);
        // Unlike Base_CpName, this insert names no customer. The customer of the loaded line can
        // come only from the movement below.
        con.execute(QStringLiteral("insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpStyle, fstrCpUnit) "
                                   "values ('P9', '说明书', '210x140x60mm', '张')"));
        // A positive fdblSl is a receipt. With no opening row for P9 in CpStockInit, the 40 here
        // are its entire book stock.
        con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                                   "fstrProductStyle, fstrDefine, fstrCustomerID, fstrOhID, fdblSl) "
                                   "values ('PKD', 'K9', 1, :d, 'P9', '210x140x60mm', '', 'C1', '02', 40)"),
                    {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-1), QTime(0, 0))}});
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newLoadedCount(w);
        db::DataSet &d = *w.detail();
        const int p9 = rowOf(d, QStringLiteral("P9"));
        QVERIFY(p9 >= 0);
        QCOMPARE(lineValue(d, p9, QStringLiteral("FDBL1")).toDouble(), 40.0);
        QCOMPARE(lineValue(d, p9, QStringLiteral("fstrProductName")).toString(), QStringLiteral("说明书"));
        QCOMPARE(lineValue(d, p9, QStringLiteral("fstrProductUnit")).toString(), QStringLiteral("张"));
    }

    // No stock at all leaves ten blank lines to type into.
    void loadWithoutStock()
    {
        // No seed here, so the scratch database has no products in stock.
        PG_WINDOW_ENV;
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newLoadedCount(w);
        // Ten, where a new bill starts with six lines: the number shows that the load rebuilt the
        // lines and did not simply leave the old ones in place.
        QCOMPARE(w.detail()->recordCount(), 10);
    }

    // The stock after confirming is the book plus the difference, hence the counted quantity: 12 -
    // 2 = 10, 500 - 20 = 480, 12 + 3 = 15. The last two rows set a typed 0, which takes P2 to 0,
    // against a line left empty, which keeps it at 500.
    void countBooksTheDifference_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("typed"); // "" leaves the line uncounted
        QTest::addColumn<QVariant>("difference");
        QTest::addColumn<QStringList>("booked");
        QTest::addColumn<double>("stockAfter");
        QTest::newRow("12 -> 10") << "P1" << "10" << QVariant(-2.0) << QStringList{"C1/P1/:-2"} << 10.0;
        QTest::newRow("500 / 480") << "P2" << "480" << QVariant(-20.0) << QStringList{"C1/P2/G7:-20"} << 480.0;
        QTest::newRow("more than the book") << "P1" << "15" << QVariant(3.0) << QStringList{"C1/P1/:3"} << 15.0;
        QTest::newRow("typed 0 writes it down") << "P2" << "0" << QVariant(-500.0) << QStringList{"C1/P2/G7:-500"} << 0.0;
        QTest::newRow("never counted moves nothing") << "P2" << "" << QVariant() << QStringList{} << 500.0;
    }
    // Typing the counted quantity shows the difference; saving books nothing; confirming books
    // the difference shown, and a line nobody counted books nothing.
    void countBooksTheDifference()
    {
        QFETCH(QString, product);
        QFETCH(QString, typed);
        QFETCH(QVariant, difference);
        QFETCH(QStringList, booked);
        QFETCH(double, stockAfter);
        PG_WINDOW_ENV;
        seed(con);
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newLoadedCount(w);
        db::DataSet &d = *w.detail();
        const int row = rowOf(d, product);
        QVERIFY(row >= 0);
        // For an empty text the cell is not touched at all, so the quantity stays null as loaded.
        if (!typed.isEmpty())
            QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, row, QStringLiteral("fdblProductQuantity"), typed));
        // Read before saving, so this checks that the typing itself works out the difference.
        const QVariant shown = lineValue(d, row, QStringLiteral("fdbl2"));
        QCOMPARE(shown.isNull(), difference.isNull());
        if (!difference.isNull())
            QCOMPARE(shown.toDouble(), difference.toDouble());

        // Queued ahead of the click because the question is answered while the click is still
        // being handled.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // Browse shows that the save went through; a refused save would leave the master in an
        // editing state and make the checks below misleading.
        QCOMPARE(w.master()->state(), db::DataSet::State::Browse);
        const QString no = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QVERIFY(!audited(*w.master()));
        QCOMPARE(QueryString(QStringLiteral("select fstrstatus as s from Kcgl_CpPDMaster where CCP = :no"), QStringLiteral("s"),
                             {{QStringLiteral("no"), no}}),
                 QStringLiteral("未定"));
        // A saved count is still a draft: its differences are stored in the detail table but must
        // not reach the stock until it is confirmed.
        QCOMPARE(movements(QStringLiteral("CCP"), no), QStringList());
        // The difference was stored with the line.
        const QString stored = QueryString(QStringLiteral("select fdbl2 as v from Kcgl_CpPDDetail where CCP = :no and fstrProductID = :p"),
                                           QStringLiteral("v"), {{QStringLiteral("no"), no}, {QStringLiteral("p"), product}});
        // A null fdbl2 reads back as an empty text, so the stored value has to be missing exactly
        // where no difference was shown.
        QCOMPARE(stored.isEmpty(), difference.isNull());

        QVERIFY(w.ConfirmBtn->isEnabled());
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        // The text is checked as well as the result, so that confirming cannot change the stock
        // without having asked.
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("此操作影响库存数,确定操作吗?"));
        QVERIFY(audited(*w.master()));
        QCOMPARE(movements(QStringLiteral("CCP"), no), booked);
        // Checks the sum as well as the booked rows: a right quantity booked under a wrong product
        // or date would show up here.
        QCOMPARE(stockOf(product), stockAfter);
    }

    // Confirmed, un-audited, counted again and confirmed again: each time the movements follow,
    // and a second confirmation of a confirmed count is refused by the server.
    void auditUnauditAuditAgain()
    {
        PG_WINDOW_ENV;
        seed(con);
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newLoadedCount(w);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "10"));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P2")), QStringLiteral("fdblProductQuantity"), "480"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        // Differences for the two typed quantities: 10 - 12 = -2 for P1, and 480 - 500 = -20 for
        // P2 under its custom item.
        const QStringList booked{"C1/P1/:-2", "C1/P2/G7:-20"};

        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QCOMPARE(movements(QStringLiteral("CCP"), no), booked);
        // Once confirmed, the window offers no second confirmation and takes no typing, which is
        // why the repeat below is sent without going through the window.
        QVERIFY(!w.ConfirmBtn->isEnabled());
        QVERIFY(w.DBGridEh1->isReadOnly());

        // Asks for the same audit directly, as a second client with an outdated screen would. The
        // refusal therefore has to come from the audit step and not from a disabled button.
        BillAuditRequest again;
        again.billType = QStringLiteral("CCP");
        again.billNo = no;
        again.flag = QStringLiteral("1");
        again.periodId = CurrentPeriodId;
        again.checkPerson = LoginUserName;
        again.checkDate = LoginDate;
        const BillAuditResult refused = ServerBillAudit(again);
        // A return value of 0 means done and 1 means refused, with the reason in answer. The
        // movements are compared again afterwards to show that the refusal did not book the
        // differences twice.
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, QStringLiteral("单据已审核"));
        QCOMPARE(movements(QStringLiteral("CCP"), no), booked);

        dlg.answerYesNo(true); // the un-audit asks first
        w.CheckAct->trigger(); // the function menu's un-audit
        QVERIFY(!audited(*w.master()));
        // Un-auditing removes the count's movements instead of booking opposite ones, so the list
        // is empty and P1 is back at its book of 12.
        QCOMPARE(movements(QStringLiteral("CCP"), no), QStringList());
        QCOMPARE(stockOf(QStringLiteral("P1")), 12.0);

        // Un-audited, the count is open for editing: it is counted again and saved before it is
        // confirmed once more.
        QVERIFY(!w.ConfirmBtn->isEnabled());
        // Typing puts the un-audited count back into editing. The confirm button is off until then
        // and until the save, so the order is type, save, confirm.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "9"));
        QCOMPARE(lineValue(*w.detail(), rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdbl2")).toDouble(), -3.0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY(!audited(*w.master()));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QVERIFY(audited(*w.master()));
        // The new difference replaces the old one: 9 - 12 = -3 for P1, with no trace of the
        // earlier -2. P2 was not retyped and books its stored -20 again.
        QCOMPARE(movements(QStringLiteral("CCP"), no), (QStringList{"C1/P1/:-3", "C1/P2/G7:-20"}));
        QCOMPARE(stockOf(QStringLiteral("P1")), 9.0);
        QCOMPARE(stockOf(QStringLiteral("P2")), 480.0);
    }

    // A row gives the bill type, its master table, the column with its state text, and a script
    // that writes bill B1 with one line of P1. The bill type is also the name of the key column in
    // both tables. A new row needs exactly one line, since the test expects one movement.
    void unauditBeforeCountRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("script");
        // Takes the book of P1 from 12 to 17, so the later count of 7 books -10.
        QTest::newRow("finished-goods receipt")
            << "PKD" << "ProductIWMaster" << "fstrWorkRatio"
            << "insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck) values ('B1', '未定', 0);"
               "insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstr2, fstr3, "
               "fstrWarehouseID, fdblProductQuantity, fdblProductPrice, fdblProductMoney) "
               "values ('B1', 1, 'P1', '彩盒', 'A4', 'C1', '美味食品', '01', 5, 10, 50)";
        // Takes the book of P1 from 12 to 9, so the later count of 7 books -2.
        QTest::newRow("delivery note")
            << "CKD" << "OWarehouseMaster" << "fstr5"
            << "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblRMBHL) "
               "values ('B1', '未定', 0, 'C1', '美味食品', 1);"
               "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
               "fdblProductQuantity, fdblProductPrice, fdblProductMoney, Fdbl1) values ('B1', 1, 'P1', '彩盒', 'A4', 3, 10, 30, 30)";
        QTest::newRow("scrap")
            << "BFD" << "Kcgl_CpbfMaster" << "fstrstatus"
            << "insert into Kcgl_CpbfMaster (BFD, fstrstatus, fbitIsCheck) values ('B1', '未定', 0);"
               "insert into Kcgl_CpbfDetail (BFD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstr1, "
               "fdblProductQuantity) values ('B1', 1, 'P1', '彩盒', 'A4', 'C1', 2)";
        QTest::newRow("sales return")
            << "ROW" << "ReOWarehouseMaster" << "fstr4"
            << "insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrCustomerName) "
               "values ('B1', '未定', 0, 'C1', '美味食品');"
               "insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
               "fdblProductQuantity) values ('B1', 1, 'P1', '彩盒', 'A4', 1)";
        // This bill is itself a count: 11 counted against a book of 12 moves P1 by -1. The 12 is
        // written to match the seeded stock of P1 and has to follow if the seed changes.
        QTest::newRow("earlier count")
            << "CCP" << "Kcgl_CpPDMaster" << "fstrstatus"
            << "insert into Kcgl_CpPDMaster (CCP, fstrstatus, fbitIsCheck) values ('B1', '未定', 0);"
               "insert into Kcgl_CpPDDetail (CCP, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstr1, "
               "FDBL1, fdblProductQuantity) values ('B1', 1, 'P1', '彩盒', 'A4', 'C1', 12, 11)";
    }
    // A confirmed count took in the finished-goods bill booked before it: the bill stays audited
    // until the count is un-audited, so the stock keeps standing at what was counted.
    void unauditBeforeCountRefused()
    {
        QFETCH(QString, type);
        QFETCH(QString, master);
        QFETCH(QString, state);
        QFETCH(QString, script);
        PG_WINDOW_ENV;
        seed(con);
        // The rows keep their two statements apart with a bare semicolon; this puts a line end
        // after it and closes the last statement, the same form as the script in
        // confirmRefusedAfterTheBookMoved. The replacement touches semicolons inside values too,
        // so the data must not contain any.
        con.executeScript(script.replace(u';', QStringLiteral(";\n")) + QStringLiteral(";\n"));
        // Audits B1 when on is true and un-audits it when false. Success gives "done"; a refusal
        // gives its text whether it comes back as an answer or is thrown as a database error, so
        // the caller can compare one string in either case.
        auto bill = [&](bool on) {
            BillAuditRequest r;
            r.billType = type;
            r.billNo = QStringLiteral("B1");
            r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
            r.periodId = CurrentPeriodId;
            r.checkPerson = LoginUserName;
            r.checkDate = LoginDate;
            r.masterTable = master;
            r.stateField = state;
            try {
                const BillAuditResult res = RunBillAudit(r);
                return res.returnValue == 0 ? QStringLiteral("done") : res.answer;
            } catch (const db::DbError &e) {
                return e.message();
            }
        };
        QCOMPARE(bill(true), QStringLiteral("done"));
        const QStringList booked = movements(type, QStringLiteral("B1"));
        // Makes sure the bill really moved stock. With nothing booked, the later check that its
        // movements are unchanged would prove nothing.
        QCOMPARE(booked.size(), 1);

        // Counted afterwards in the count window: 7 where the book says otherwise.
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newLoadedCount(w);
        const int row = rowOf(*w.detail(), QStringLiteral("P1"));
        QVERIFY(row >= 0);
        // If the book already stood at 7, the count would have no difference to book and the case
        // would not test what it should.
        QVERIFY(lineValue(*w.detail(), row, QStringLiteral("FDBL1")).toDouble() != 7.0);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, row, QStringLiteral("fdblProductQuantity"), "7"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString count = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QVERIFY(audited(*w.master()));
        QCOMPARE(stockOf(QStringLiteral("P1")), 7.0);

        // The refusal names the count that stands in the way, so the text has to end with the
        // number of the count just confirmed.
        QCOMPARE(bill(false), QStringLiteral("成品已盘点,不能消审,请先消审盘点单：") + count);
        // The refused un-audit must leave no partial effect: the bill's movement and the counted
        // stock of 7 both stay.
        QCOMPARE(movements(type, QStringLiteral("B1")), booked);
        QCOMPARE(stockOf(QStringLiteral("P1")), 7.0);
        // Once the count is un-audited the bill may go.
        dlg.answerYesNo(true); // the un-audit asks first
        w.CheckAct->trigger();
        QVERIFY(!audited(*w.master()));
        // The same call that was refused above now succeeds, which shows that the confirmed count
        // was the sole obstacle.
        QCOMPARE(bill(false), QStringLiteral("done"));
        QCOMPARE(movements(type, QStringLiteral("B1")), QStringList());
    }

    // A count is confirmed against the book it was loaded with: once a bill moved the stock of a
    // counted line since, the confirmation is refused and the book is loaded again, so that the
    // confirmed count leaves the stock at what was counted.
    void confirmRefusedAfterTheBookMoved()
    {
        PG_WINDOW_ENV;
        seed(con);
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newLoadedCount(w);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "7"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        // The refusal names the line by its fintOrder. The number is read from the saved detail
        // because the position of P1 depends on the load, and it is cast to text for use in the
        // message.
        const QString line = QueryString(QStringLiteral("select cast(fintOrder as varchar) as n from Kcgl_CpPDDetail where CCP = :no "
                                                        "and fstrProductID = 'P1'"),
                                         QStringLiteral("n"), {{QStringLiteral("no"), no}});

        // 3 of P1 delivered after the count was loaded: its book of 12 is now 9.
        con.executeScript(QStringLiteral(
            "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblRMBHL) "
            "values ('K9', '未定', 0, 'C1', '美味食品', 1);\n"
            "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblProductQuantity, "
            "fdblProductPrice, fdblProductMoney, Fdbl1) values ('K9', 1, 'P1', '彩盒', 'A4', 3, 10, 30, 30);\n"));
        // Goes through RunBillAudit so that the stock moves the way a real delivery moves it,
        // while the count window stays open with its old book.
        BillAuditRequest note;
        note.billType = QStringLiteral("CKD");
        note.billNo = QStringLiteral("K9");
        note.flag = QStringLiteral("1");
        note.periodId = CurrentPeriodId;
        note.checkPerson = LoginUserName;
        note.checkDate = LoginDate;
        QCOMPARE(RunBillAudit(note).returnValue, 0);
        QCOMPARE(stockOf(QStringLiteral("P1")), 9.0);

        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        // Had this gone through, the stored difference 7 - 12 = -5 would have been booked onto a
        // stock of 9 and left 4, although 7 were counted.
        QCOMPARE(lastMessage(dlg), QStringLiteral("第%1行的账面库存已变动,请重新导入库存").arg(line));
        QVERIFY(!audited(*w.master()));
        QCOMPARE(movements(QStringLiteral("CCP"), no), QStringList());
        QCOMPARE(stockOf(QStringLiteral("P1")), 9.0);

        // Taken up again (typing opens it for editing), loaded again, counted and confirmed: the
        // stock stands at what was counted.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "7"));
        QVERIFY(w.LoadBtn->isEnabled());
        // The count has a counted line, so loading again asks whether to discard it; the yes is
        // for that question.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.LoadBtn, Qt::LeftButton);
        // The load reads the book afresh, so the delivery is now included: 12 - 3 = 9.
        QCOMPARE(lineValue(*w.detail(), rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("FDBL1")).toDouble(), 9.0);
        // The load emptied the counted quantities, so the 7 has to be typed again. The difference
        // is now 7 - 9 = -2, which brings the stock to 7.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "7"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QVERIFY(audited(*w.master()));
        QCOMPARE(stockOf(QStringLiteral("P1")), 7.0);
    }

    // The count's refusals and questions.
    void countRefusals()
    {
        PG_WINDOW_ENV;
        seed(con);
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        // The book is deliberately not loaded, so that the first two refusals meet a bill with
        // blank lines.
        w.master()->append();
        // No product line: nothing to save.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'主体内容'不能为空"));
        // A product needs the line's customer first.
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        // Row 0 is still blank, and the product picker depends on the customer of its line, so the
        // click ends in a message and no picker has to be scripted.
        QCOMPARE(lastMessage(dlg), QStringLiteral("请选择客户"));
        // Loading over a partly counted count asks; No keeps the lines as they are.
        QTest::mouseClick(w.LoadBtn, Qt::LeftButton);
        // The first load went over blank lines. Typing a quantity here is what makes the next load
        // ask.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "11"));
        dlg.answerYesNo(false);
        QTest::mouseClick(w.LoadBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("盘点单有部分已经盘点,是否删除"));
        QCOMPARE(lineValue(*w.detail(), rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity")).toDouble(), 11.0);
        // Yes loads the book stock again, uncounted.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.LoadBtn, Qt::LeftButton);
        // Checked for null because a quantity reset to 0 would count as a write-off of the whole
        // stock.
        QVERIFY(lineValue(*w.detail(), rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity")).isNull());
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, rowOf(*w.detail(), QStringLiteral("P1")), QStringLiteral("fdblProductQuantity"), "11"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        // Declining the confirmation leaves the count open and the stock as it was.
        dlg.answerYesNo(false);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        // Both the flag and the movements are checked, since a declined question must stop the
        // audit before either is touched.
        QVERIFY(!audited(*w.master()));
        QCOMPARE(movements(QStringLiteral("CCP"), no), QStringList());
        // A confirmed count takes no typing.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QVERIFY(audited(*w.master()));
        // The read-only grid and the disabled load button together close the ways in which this
        // test changed the lines before.
        QVERIFY(w.DBGridEh1->isReadOnly());
        QVERIFY(!w.LoadBtn->isEnabled());
    }

    // A line of a count typed from the pickers (a customer, then an item of its catalogue)
    // keeps the item's name, size and unit as saved: the count prints them.
    void aCatalogueItemKeepsItsNameAndUnit()
    {
        PG_WINDOW_ENV;
        seed(con);
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        // The customer comes first, because the product picker refuses a line without one and then
        // shows that customer's catalogue. Each handler is queued just before the click that opens
        // its picker.
        pickFirstRow(dlg);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstr2")));
        pickFirstProduct(dlg);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), "5"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        // Reads the table and not the grid, since the point is what was saved. The condition
        // leaves out lines without a product, so blank lines of the new bill cannot come first.
        auto r = con.exec(QStringLiteral("select fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit from Kcgl_CpPDDetail "
                                         "where CCP = :no and trim(coalesce(fstrProductID, '')) <> ''"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        // P2 is the row that pickFirstProduct selects for C1; the name, size and unit below are
        // those seed gives it.
        QCOMPARE(r.value(0).toString().trimmed(), QStringLiteral("P2"));
        QCOMPARE(r.value(1).toString().trimmed(), QStringLiteral("外箱"));
        QCOMPARE(r.value(2).toString().trimmed(), QStringLiteral("400*300"));
        QCOMPARE(r.value(3).toString().trimmed(), QStringLiteral("个"));
    }

    // A line typed by hand (customer and item picked, then its custom item typed, then counted)
    // takes the book stock of what it names, so a count saved with the current book confirms and
    // leaves the stock at what was counted; once a bill moved that stock after the save the
    // confirmation is refused.
    void aTypedLineCountsFromItsBook_data()
    {
        // Both rows save the same count of 480 against a book of 500; the flag decides whether the
        // stock moves between the save and the confirmation.
        QTest::addColumn<bool>("movedAfterSave");
        QTest::newRow("book unchanged") << false;
        QTest::newRow("book moved after the save") << true;
    }
    void aTypedLineCountsFromItsBook()
    {
        QFETCH(bool, movedAfterSave);
        PG_WINDOW_ENV;
        seed(con);
        // The clerk holds the count's rights: 新增 is on the tool panel.
        QWidget main;
        // The window's rights are represented by actions on the main window, named after the form
        // plus a suffix, such as Stora_CheckProduct_DocuFrm_AddAct. They are children of main and
        // are deleted with it.
        for (const char *suffix : {"_AddAct", "_CheckAct", "_DelAct", "_PrintAct"})
            (new QAction(&main))->setObjectName(QStringLiteral("Stora_CheckProduct_DocuFrm") + QLatin1String(suffix));
        SetMainWindow(&main);
        // Declared after main and before the window, so at the end of the test the window goes
        // first, then the global pointer is cleared, and main is destroyed last. The pointer is
        // never left on a dead widget.
        const auto noMain = qScopeGuard([] { SetMainWindow(nullptr); });
        TStora_CheckProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        // Depends on the actions above, so this also checks that the names built there are the
        // ones the window looks for.
        QVERIFY(w.addBtn->isVisible());
        QTest::mouseClick(w.addBtn, Qt::LeftButton); // 新增
        QVERIFY(w.master()->state() == db::DataSet::State::Insert);
        pickFirstRow(dlg);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstr2")));
        pickFirstProduct(dlg);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QCOMPARE(lineValue(*w.detail(), 0, QStringLiteral("fstrProductID")).toString().trimmed(), QStringLiteral("P2"));
        // The custom item column is shown by the clerk, then typed: P2's 500 are kept under G7.
        w.DBGridEh1->columnByField(QStringLiteral("fstr5"))->setVisible(true);
        // Typed before the quantity. The book of a line belongs to customer, product and custom
        // item together, and P2 has no stock without G7.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstr5"), "G7"));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), "480"));
        // The line was not loaded, so the 500 can only have been fetched for what was typed; the
        // difference follows as 480 - 500 = -20.
        QCOMPARE(lineValue(*w.detail(), 0, QStringLiteral("FDBL1")).toDouble(), 500.0);
        QCOMPARE(lineValue(*w.detail(), 0, QStringLiteral("fdbl2")).toDouble(), -20.0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("CCP")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QVERIFY(!w.master()->isEditing());
        // Matches the typed line in product, size, custom item and customer, since only a movement
        // of that very stock makes its book out of date. It is dated on the login date and so
        // falls within the book.
        if (movedAfterSave)
            con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                                       "fstrProductStyle, fstrDefine, fstrCustomerID, fstrOhID, fdblSl) values "
                                       "('CKD', 'K5', 1, :d, 'P2', '400*300', 'G7', 'C1', '', -50)"),
                        {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
        // Messages shown so far are counted so that the check after a successful confirmation
        // looks only at those the confirmation itself raised.
        const int messages = dlg.texts(Kind::Message).size();
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        if (movedAfterSave) {
            QCOMPARE(lastMessage(dlg), QStringLiteral("第1行的账面库存已变动,请重新导入库存"));
            QVERIFY(!audited(*w.master()));
            QCOMPARE(movements(QStringLiteral("CCP"), no), QStringList());
            // The outside movement stands alone, 500 - 50 = 450; the refused count must not add
            // its -20.
            QCOMPARE(stockOf(QStringLiteral("P2")), 450.0);
        } else {
            QCOMPARE(dlg.texts(Kind::Message).mid(messages), QStringList());
            QVERIFY(audited(*w.master()));
            QCOMPARE(movements(QStringLiteral("CCP"), no), QStringList{QStringLiteral("C1/P2/G7:-20")});
            QCOMPARE(stockOf(QStringLiteral("P2")), 480.0);
        }
    }

    // A scrap line typed from the pickers is saved and audited at once, booked out for the
    // line's customer and the product the picker gave; un-auditing takes it back, auditing
    // again books it again.
    void scrapBooksOut()
    {
        PG_WINDOW_ENV;
        seed(con);
        TStora_RejectProduct_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QCOMPARE(w.detail()->recordCount(), 6);
        pickFirstRow(dlg);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstr2")));
        // Picking the customer in the name column fstr2 also fills the id column fstr1. The id is
        // what the movement is booked under, so it is checked before the product is picked.
        QCOMPARE(w.detail()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("C1"));
        pickFirstProduct(dlg);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("P2"));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductStyle")).toString(), QStringLiteral("400*300"));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductUnit")).toString(), QStringLiteral("个"));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), "5"));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstrMemo"), QStringLiteral("受潮")));
        dlg.answerYesNo(true);
        // Unlike a count, a scrap is audited by the save itself, so no separate confirmation
        // follows and the movement is expected at once.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("BFD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QVERIFY(audited(*w.master()));
        // The quantity is typed as 5 and booked as -5. No custom item was entered, so the part
        // between the last slash and the colon is empty even though the stock of P2 is kept under
        // G7.
        QCOMPARE(movements(QStringLiteral("BFD"), no), QStringList{"C1/P2/:-5"});
        QCOMPARE(QueryString(QStringLiteral("select fstrMemo as r from Kcgl_CpbfDetail where BFD = :no"), QStringLiteral("r"),
                             {{QStringLiteral("no"), no}}),
                 QStringLiteral("受潮"));
        // P2's stock over its custom items is 5 less.
        QCOMPARE(stockOf(QStringLiteral("P2")), 495.0);

        dlg.answerYesNo(true); // the un-audit asks first
        w.CheckAct->trigger();
        QVERIFY(!audited(*w.master()));
        QCOMPARE(movements(QStringLiteral("BFD"), no), QStringList());
        QCOMPARE(stockOf(QStringLiteral("P2")), 500.0);
        // The same action works in both directions: on an un-audited scrap it audits again. The
        // list below must hold a single -5, so the first booking may not have been left behind.
        w.CheckAct->trigger();
        QVERIFY(audited(*w.master()));
        QCOMPARE(movements(QStringLiteral("BFD"), no), QStringList{"C1/P2/:-5"});
    }
};

TAVREL_TEST(ProductCountWindowTest);
#include "ProductCountWindowTest.moc"
