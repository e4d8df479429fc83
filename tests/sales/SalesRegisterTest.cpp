// The sales invoice and return registers and their line registers, opened and clicked as a person
// does: the opening lists, the "未审核单据" switch, the tree's period, settled and value roots, the
// bill numbers shown short, the drill from the arrow column into the bill's document and "新增".
// The period bounds and the settled rule are case tables run on the server.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "production/ProduceFilterTree.h"
#include "sales/BillRegisterUnt.h"
#include "sales/SalesRegisters.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;

// Invoices and returns are bills of the full edition: the server only.
#define SERVER_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 25);                                                                                \
    OpenItemTolerance = 1;                                                                                             \
    ReceiptSourceType = QStringLiteral("销售发票")

namespace {
// Text must match the pattern exactly, with two-digit fields and one blank between day and time;
// Qt returns an invalid QDateTime for anything else. The seconds come out as 0, so 23:59 means
// 23:59:00.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
}

// One row of test data for either table pair. The struct holds bare pointers, so the text behind
// them must live until the insert has run.
struct Bill
{
    // The number, time and customer code are read as Latin-1, so they must stay plain ASCII.
    const char *no;
    const char *made;
    bool audited;
    // Negative for a red-letter bill.
    double bill;
    // Used for invoices; salesReturn does not write it.
    double received;
    const char *customer; // C1 甲印务 or C2 乙包装
    // Read as UTF-8, unlike the other texts, because the names are Chinese.
    const char *salesman;
};

// Writes one header and one line. The salesman goes into fstr2 here, while the return table keeps
// him in fstrSalePerson.
void insertInvoice(db::Connection &con, const Bill &b)
{
    // The name follows from the code: C1 gives 甲印务 and any other code gives 乙包装.
    const bool first = QLatin1String(b.customer) == QLatin1String("C1");
    con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fdatMakeDate, fbitIsCheck, fdblBillMoney, fdblSkMoney, "
                               "fstrCustomerID, fstrCustomerName, fstr2, fbitbillzf) values (:no, :d, :a, :m, :r, :c, :n, :s, 0)"),
                {{QStringLiteral("no"), QString::fromLatin1(b.no)},
                 {QStringLiteral("d"), at(QString::fromLatin1(b.made))},
                 {QStringLiteral("a"), b.audited ? 1 : 0},
                 {QStringLiteral("m"), b.bill},
                 {QStringLiteral("r"), b.received},
                 {QStringLiteral("c"), QString::fromLatin1(b.customer)},
                 {QStringLiteral("n"), first ? QStringLiteral("甲印务") : QStringLiteral("乙包装")},
                 {QStringLiteral("s"), QString::fromUtf8(b.salesman)}});
    // The single line carries the whole bill amount. Its quantity 1000 and unit 个 are what
    // invoiceLineRegister later expects to read as "1000.00 个".
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into SaleBillDetail (SSD, fintOrder, fstrProductName, fdblProductQuantity, "
                               "fstrproductUnit, fdblProductMoney) values (:no, 1, '彩盒', 1000, '个', :m)"),
                {{QStringLiteral("no"), QString::fromLatin1(b.no)}, {QStringLiteral("m"), b.bill}});
}

// The counterpart of insertInvoice, keyed by ROW instead of SSD. It also sets fbitPrint, and
// b.received has no column to go to.
void salesReturn(db::Connection &con, const Bill &b)
{
    const bool first = QLatin1String(b.customer) == QLatin1String("C1");
    con.execute(QStringLiteral("insert into ReOWarehouseMaster (ROW, fdatMakeDate, fbitIsCheck, fdblBillMoney, fstrCustomerID, "
                               "fstrCustomerName, fstrSalePerson, fbitbillzf, fbitPrint) values (:no, :d, :a, :m, :c, :n, :s, 0, 0)"),
                {{QStringLiteral("no"), QString::fromLatin1(b.no)},
                 {QStringLiteral("d"), at(QString::fromLatin1(b.made))},
                 {QStringLiteral("a"), b.audited ? 1 : 0},
                 {QStringLiteral("m"), b.bill},
                 {QStringLiteral("c"), QString::fromLatin1(b.customer)},
                 {QStringLiteral("n"), first ? QStringLiteral("甲印务") : QStringLiteral("乙包装")},
                 {QStringLiteral("s"), QString::fromUtf8(b.salesman)}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductName, fdblProductQuantity, "
                               "fstrproductUnit, fdblProductMoney) values (:no, 1, '彩盒', 50, '个', :m)"),
                {{QStringLiteral("no"), QString::fromLatin1(b.no)}, {QStringLiteral("m"), b.bill}});
}

// I1 this month's 1st at midnight, paid in full; I2 (…000123) the last minute of last month, part
// paid; I3 a red-letter invoice of December still open; I4 unaudited; I5 made tomorrow.
const Bill kInvoices[] = {
    {"SSD202603000001", "2026-03-01 00:00", true, 100, 100, "C1", "李明"},
    {"SSD202602000123", "2026-02-28 23:59", true, 100, 40, "C2", "王强"},
    {"SSD202512000001", "2025-12-10 10:00", true, -270, 0, "C1", "李明"},
    {"SSD202603000004", "2026-03-10 10:00", false, 50, 0, "C1", "李明"},
    {"SSD202603000005", "2026-03-16 00:00", true, 80, 0, "C2", "王强"},
};
// The same days for returns; R5 lies inside the period (ends the 25th) but after the login day.
const Bill kReturns[] = {
    {"ROW202603000001", "2026-03-01 00:00", true, 10, 0, "C1", "李明"},
    {"ROW202602000123", "2026-02-28 23:59", true, 20, 0, "C2", "王强"},
    {"ROW202512000001", "2025-12-10 10:00", true, 30, 0, "C1", "李明"},
    {"ROW202603000004", "2026-03-10 10:00", false, 40, 0, "C1", "李明"},
    {"ROW202603000005", "2026-03-16 00:00", true, 50, 0, "C2", "王强"},
};

// The rows go in with March before February, so the tests' expected lists, which put …000123 ahead
// of the March bill, depend on the registers' own sorting and not on the order of insertion.
void seedBills(db::Connection &con)
{
    for (const Bill &b : kInvoices)
        insertInvoice(con, b);
    for (const Bill &b : kReturns)
        salesReturn(con, b);
}

// Reads the full values from the data set in its current row order, so comparing the result checks
// sorting as well as content. Use shown for what the grid makes of a value.
QStringList keys(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

QStringList rootTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Returns nullptr when the root is absent. childTexts turns that into an empty list and clickItem
// into a failed check.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

// A null root gives an empty list, so a missing root shows up as a difference in the caller's
// comparison instead of a crash.
QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// Sends a real mouse click to the viewport, so the window's own handlers run as they would for a
// person. The item is scrolled into view first because its rectangle is measured in viewport
// coordinates.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// The text the grid shows in a row's cell of field.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    // Goes from field to column to model index and asks for the display role, so the result
    // includes the grid's formatting: a stored SSD202602000123 comes back as 123.
    const int col = grid->columnIndex(grid->columnByField(field));
    QAbstractItemModel *m = grid->view()->model();
    return m->index(row, col).data(Qt::DisplayRole).toString();
}

// The main window's actions that the test grants.
struct Rights
{
    // Stands in for the main window and owns the actions as their parent. A right is granted when
    // an action with its object name exists here.
    QWidget main;
    explicit Rights(const QStringList &names)
    {
        for (const QString &n : names)
            (new QAction(n, &main))->setObjectName(n);
        // Set after the actions exist, so a window opened from now on finds the complete set.
        SetMainWindow(&main);
    }
    // Runs before the member main is destroyed, so the global pointer does not outlive the widget.
    ~Rights() { SetMainWindow(nullptr); }
};

// The sales windows must be registered first, which is why each test calls RegisterSalesWindows
// before this. A null window is handed back for the caller's QVERIFY, while one that is not
// exposed in time gives only a warning.
QWidget *openWindow(const QString &className)
{
    QWidget *w = EnsureRegisteredWindow(className);
    if (w) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("%s is not shown", qPrintable(w->objectName()));
    }
    return w;
}
} // namespace

// Each test slot starts from SERVER_ENV, which skips it without a server, declares con and sets
// the global dates, tolerance and receipt source. A test that needs another value must therefore
// set it after the macro.
class SalesRegisterTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row as well as each plain slot. With the option present
    // the registers show their tree; returnRegisters takes it out and finds the return register's
    // tree hidden.
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        // Runs after a failed or skipped test too, so neither the option nor the registered
        // windows leak into the next one. returnRegisters may already have removed the key.
        OptionList.remove(QStringLiteral("YbszCbm14"));
        ClearWindowRegistry();
    }

    void settledRule_data()
    {
        QTest::addColumn<double>("bill");
        QTest::addColumn<double>("received");
        // A share of the bill, not an amount: with 0.95 a bill of 100 counts as settled from 95.00
        // on, and 94.99 leaves it open.
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("settled");
        QTest::newRow("paid in full") << 100.0 << 100.0 << 1.0 << true;
        QTest::newRow("a cent short") << 100.0 << 99.99 << 1.0 << false;
        QTest::newRow("99.995 of 100 rounds to 100") << 100.0 << 99.995 << 1.0 << true;
        QTest::newRow("over-received") << 100.0 << 120.0 << 1.0 << true;
        QTest::newRow("nothing received") << 100.0 << 0.0 << 1.0 << false;
        QTest::newRow("tol 0.95, at the tolerance") << 100.0 << 95.0 << 0.95 << true;
        QTest::newRow("tol 0.95, below it") << 100.0 << 94.99 << 0.95 << false;
        // For a negative bill the comparison has to turn round. A plain "received >= bill" would
        // call this one settled, since 0 is greater than -270; it is cleared only once the
        // received sum is down to -270 or lower.
        QTest::newRow("red-letter, nothing paid back") << -270.0 << 0.0 << 1.0 << false;
        QTest::newRow("red-letter, part paid back") << -270.0 << -100.0 << 1.0 << false;
        QTest::newRow("red-letter, cleared") << -270.0 << -270.0 << 1.0 << true;
        QTest::newRow("red-letter, over-cleared") << -270.0 << -300.0 << 1.0 << true;
        // Nothing is owed and nothing came in, so the bill must land on the settled side and not
        // fall between the rules for positive and negative bills.
        QTest::newRow("zero bill") << 0.0 << 0.0 << 1.0 << true;
    }
    // An invoice is settled or unsettled, never both, by the rule of the settled roots.
    void settledRule()
    {
        QFETCH(double, bill);
        QFETCH(double, received);
        QFETCH(double, tolerance);
        QFETCH(bool, settled);
        SERVER_ENV;
        // The counts below do not filter by number, so this has to be the one invoice in the
        // table.
        insertInvoice(con, {"SSD1", "2026-03-02 10:00", true, bill, received, "C1", "李明"});
        QStringList found;
        // Both sides of the rule are asked about the same invoice. If both matched, found would
        // have two entries, and if neither did, none; either way the comparison at the end fails.
        for (bool s : {true, false}) {
            // A fresh map for each pass, so that values bound for the settled side do not carry
            // over to the open side.
            QVariantMap params;
            auto r = con.exec(QStringLiteral("select count(*) from SaleBillMaster where ")
                                  + billreg::SettledRule(s, tolerance, params),
                              params);
            // A count returns a row even when nothing matches, so the value has to be tested and
            // not merely the presence of a row.
            QVERIFY(r.next());
            if (r.value(0).toInt() > 0)
                found << (s ? QStringLiteral("settled") : QStringLiteral("open"));
        }
        QCOMPARE(found, QStringList{settled ? QStringLiteral("settled") : QStringLiteral("open")});
    }

    void periods_data()
    {
        QTest::addColumn<QString>("made");
        // The order matters: first 发票, then 退货, then the period roots in tree order, because
        // periods collects them that way and compares whole lists.
        QTest::addColumn<QStringList>("expected");
        // Login 2026-03-15, last month from 2026-02-01, the period ends 2026-03-25. The invoice
        // register's opening list ends with the login day, the return register's with the period.
        QTest::newRow("before last month") << "2026-01-31 23:59" << QStringList{"全部单据"};
        // The lower bound is inclusive: midnight on the 1st of February is in, while one minute
        // earlier leaves only 全部单据.
        QTest::newRow("first of last month") << "2026-02-01 00:00"
                                             << QStringList{"发票", "退货", "全部单据", "上月单据"};
        QTest::newRow("last minute of last month") << "2026-02-28 23:59"
                                                   << QStringList{"发票", "退货", "全部单据", "上月单据"};
        QTest::newRow("first of this month") << "2026-03-01 00:00" << QStringList{"发票", "退货", "全部单据", "本月单据"};
        // The login day counts to its end, so an upper bound of midnight on the 15th would lose
        // this bill.
        QTest::newRow("login day, last minute") << "2026-03-15 23:59"
                                                << QStringList{"发票", "退货", "全部单据", "本月单据"};
        // The month is the same, but 本月单据 stops with the login day. Only the return register's
        // opening list, which runs on to the 25th, and 全部单据 still hold the bill.
        QTest::newRow("day after login") << "2026-03-16 00:00" << QStringList{"退货", "全部单据"};
        QTest::newRow("period end, last minute") << "2026-03-25 23:59" << QStringList{"退货", "全部单据"};
        QTest::newRow("after the period") << "2026-03-26 00:00" << QStringList{"全部单据"};
    }
    // Which lists hold an audited bill made at a time: the opening lists and the period roots.
    void periods()
    {
        QFETCH(QString, made);
        QFETCH(QStringList, expected);
        SERVER_ENV;
        // Keeps the bytes alive in a named variable, since both Bill values below point into it.
        const QByteArray m = made.toLatin1();
        insertInvoice(con, {"SSD1", m.constData(), true, 10, 0, "C1", "李明"});
        salesReturn(con, {"ROW1", m.constData(), true, 10, 0, "C1", "李明"});
        // Taken after SERVER_ENV has set the login day, the start of last month and the period
        // end, on which all the expected lists rest.
        const billreg::Context c = billreg::SessionContext();
        // Each table has one bill, so any returned row means that the list holds it.
        auto holds = [&](const QString &sql, const QVariantMap &params) {
            auto r = con.exec(sql, params);
            return r.next();
        };
        QStringList found;
        const billreg::Statement inv = billreg::CreationList(salesreg::InvoiceRegister(), c);
        if (holds(inv.sql, inv.params))
            found << QStringLiteral("发票");
        const billreg::Statement ret = billreg::CreationList(salesreg::ReturnRegister(), c);
        if (holds(ret.sql, ret.params))
            found << QStringLiteral("退货");
        // The period roots holding the bill, in root order; the line registers' agree.
        auto periodRoots = [&](const billreg::Description &d) {
            QStringList out;
            // Matching on the ending 单据 drops the two 过滤 roots. 已结算单据 and 未结算单据 share that ending
            // and are excluded by 结算; otherwise this unpaid bill would add 未结算单据 to the result.
            for (const production::FilterRoot &root : billreg::Roots(d, c))
                if (root.text.endsWith(QStringLiteral("单据")) && !root.text.contains(QStringLiteral("结算"))
                    && holds(root.sql, root.params))
                    out << root.text;
            return out;
        };
        found << periodRoots(salesreg::InvoiceRegister());
        // The pairs are crossed on purpose of comparison: return lines against invoices, and
        // invoice lines against returns. Both bills have the same time, so the same roots must
        // hold them.
        QCOMPARE(periodRoots(salesreg::ReturnLineRegister()), periodRoots(salesreg::InvoiceRegister()));
        QCOMPARE(periodRoots(salesreg::InvoiceLineRegister()), periodRoots(salesreg::ReturnRegister()));
        QCOMPARE(found, expected);
    }

    void invoiceRegister_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("receivables from invoices") << "销售发票";
        QTest::newRow("receivables from delivery notes") << "送货单";
    }
    // The invoice register opens on the audited invoices from the start of last month to the
    // login day; the switch lists the unaudited ones; each period root clears it; the settled
    // roots exist only while receivables come from invoices; a customer child filters the rows.
    void invoiceRegister()
    {
        QFETCH(QString, source);
        SERVER_ENV;
        // Must follow SERVER_ENV, which sets 销售发票, and come before the window opens and builds its
        // tree.
        ReceiptSourceType = source;
        seedBills(con);
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TBillRegisterFrm *>(openWindow(QStringLiteral("TMarket_Invoice_ListFrm")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("销售发票"));
        db::DataSet &rows = *w->AllDbs;
        // I3 is older than last month, I4 is unaudited and I5 falls on the day after login, which
        // leaves I2 and I1.
        QCOMPARE(keys(rows, QStringLiteral("SSD")), (QStringList{"SSD202602000123", "SSD202603000001"}));
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("SSD")), QStringLiteral("123"));
        // The column stores 0 and the grid shows a text for it.
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("fbitbillzf")), QStringLiteral("允许拷贝"));
        QTreeWidget *tree = w->LeftTrew;
        const bool settledRoots = source == QLatin1String("销售发票");
        QStringList expectedRoots{"全部单据", "本月单据", "上月单据"};
        // The settled roots belong between the period roots and the filters; the comparison checks
        // the position too.
        if (settledRoots)
            expectedRoots << "已结算单据" << "未结算单据";
        expectedRoots << "按客户名称过滤" << "按销售人员过滤";
        QCOMPARE(rootTexts(tree), expectedRoots);
        // Children met in customer-name order.
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按客户名称过滤"))), (QStringList{"乙包装", "甲印务"}));
        // 王强 comes first because his invoices belong to 乙包装, which is met before 甲印务.
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按销售人员过滤"))), (QStringList{"王强", "李明"}));

        // Clicks near the left edge, on the box itself. The centre of a wide check box can lie
        // beyond its label, where Qt ignores the click.
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(keys(rows, QStringLiteral("SSD")), QStringList{"SSD202603000004"});
        clickItem(tree, rootNamed(tree, QStringLiteral("本月单据")));
        QVERIFY(!w->CheckBox1->isChecked());
        // Of the March invoices, I4 is unaudited and I5 lies after the login day, so I1 remains.
        QCOMPARE(keys(rows, QStringLiteral("SSD")), QStringList{"SSD202603000001"});
        // Clearing the switch and reloading the list must not move the tree's selection away from
        // the clicked root.
        QCOMPARE(tree->currentItem(), rootNamed(tree, QStringLiteral("本月单据")));
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        QCOMPARE(keys(rows, QStringLiteral("SSD")), QStringList{"SSD202602000123"});
        if (settledRoots) {
            clickItem(tree, rootNamed(tree, QStringLiteral("已结算单据")));
            QCOMPARE(keys(rows, QStringLiteral("SSD")), QStringList{"SSD202603000001"});
            // Every open invoice, whatever its date; the red-letter one is still open.
            clickItem(tree, rootNamed(tree, QStringLiteral("未结算单据")));
            QCOMPARE(keys(rows, QStringLiteral("SSD")),
                     (QStringList{"SSD202512000001", "SSD202602000123", "SSD202603000005"}));
        }
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        // All dates are included, but audited invoices only, so I4 is still missing.
        QCOMPARE(keys(rows, QStringLiteral("SSD")),
                 (QStringList{"SSD202512000001", "SSD202602000123", "SSD202603000001", "SSD202603000005"}));
        QTreeWidgetItem *customers = rootNamed(tree, QStringLiteral("按客户名称过滤"));
        // A child can be clicked only while its root is open.
        customers->setExpanded(true);
        clickItem(tree, customers->child(0)); // 乙包装
        // The list before this click was 全部单据, so I5 is among the customer's rows although it is
        // dated after the login day.
        QCOMPARE(keys(rows, QStringLiteral("SSD")), (QStringList{"SSD202602000123", "SSD202603000005"}));
        w->close();
    }

    // The return register ends its opening list with the period; the return line register shows
    // its tree without the option and lists lines of the login day's window.
    void returnRegisters()
    {
        SERVER_ENV;
        // init has put the option in, so it has to be removed again before the window opens.
        OptionList.remove(QStringLiteral("YbszCbm14"));
        seedBills(con);
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TBillRegisterFrm *>(openWindow(QStringLiteral("TMarket_ReturnGoods_ListFrm")));
        QVERIFY(w);
        // R5 of the 16th is in, because this list runs to the period end on the 25th; R3 is too
        // old and R4 is unaudited.
        QCOMPARE(keys(*w->AllDbs, QStringLiteral("ROW")),
                 (QStringList{"ROW202602000123", "ROW202603000001", "ROW202603000005"}));
        QVERIFY(!w->LeftTrew->isVisible()); // the option is off
        QCOMPARE(w->DBGridEh4->frozenColumns(), 1); // the number column stays while scrolling
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QCOMPARE(keys(*w->AllDbs, QStringLiteral("ROW")), QStringList{"ROW202603000004"});
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        // Switching off brings back the three bills of the opening list.
        QCOMPARE(keys(*w->AllDbs, QStringLiteral("ROW")).size(), 3);
        w->close();

        auto *l = qobject_cast<TBillLineRegisterFrm *>(openWindow(QStringLiteral("TMarket_Bill_ReturnedPurchase_ListDetailFrm")));
        QVERIFY(l);
        QCOMPARE(l->DBGridEh1->frozenColumns(), 0);
        db::DataSet &lines = *l->listQuery();
        // R5 is missing here although the return register lists it: the line list ends with the
        // login day.
        QCOMPARE(keys(lines, QStringLiteral("ROW")), (QStringList{"ROW202602000123", "ROW202603000001"}));
        QCOMPARE(shown(l->DBGridEh1, 0, QStringLiteral("ROW")), QStringLiteral("123"));
        QTreeWidget *tree = l->LeftTrew;
        QVERIFY(tree->isVisible());
        // No settled roots, even though receivables come from invoices in this session.
        QCOMPARE(rootTexts(tree), (QStringList{"全部单据", "本月单据", "上月单据", "按客户名称过滤", "按销售人员过滤"}));
        QTreeWidgetItem *salesmen = rootNamed(tree, QStringLiteral("按销售人员过滤"));
        QCOMPARE(childTexts(salesmen), (QStringList{"王强", "李明"})); // in list order
        salesmen->setExpanded(true);
        clickItem(tree, salesmen->child(1));
        // R3 is also 李明's, yet it does not appear: the child narrows the list already loaded, here
        // the opening one, and does not fetch all his returns.
        QCOMPARE(keys(lines, QStringLiteral("ROW")), QStringList{"ROW202603000001"});
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        // Every return but the unaudited R4, each with one line.
        QCOMPARE(keys(lines, QStringLiteral("ROW")).size(), 4);
        QTest::mouseClick(l->sbtn_print, Qt::LeftButton); // 刷新: back to the opening list
        QCOMPARE(keys(lines, QStringLiteral("ROW")), (QStringList{"ROW202602000123", "ROW202603000001"}));
        l->close();
    }

    // The invoice line register shows the quantity with its unit and the number short.
    void invoiceLineRegister()
    {
        SERVER_ENV;
        seedBills(con);
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *l = qobject_cast<TBillLineRegisterFrm *>(openWindow(QStringLiteral("TMarket_SellBill_ListDetailFrm")));
        QVERIFY(l);
        QCOMPARE(keys(*l->listQuery(), QStringLiteral("SSD")), (QStringList{"SSD202602000123", "SSD202603000001"}));
        QCOMPARE(shown(l->DBGridEh1, 0, QStringLiteral("SSD")), QStringLiteral("123"));
        QCOMPARE(shown(l->DBGridEh1, 0, QStringLiteral("fdblProductQuantity")), QStringLiteral("1000.00 个"));
        // The settled roots belong to the invoice register alone; they are absent here with the
        // same receipt source.
        QCOMPARE(rootTexts(l->LeftTrew), (QStringList{"全部单据", "本月单据", "上月单据", "按客户名称过滤", "按销售人员过滤"}));
        l->close();
    }

    void drill_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        // The object name the opened document must have, which lacks the leading T of the window
        // class names in the first column.
        QTest::addColumn<QString>("document");
        QTest::newRow("invoice register") << "TMarket_Invoice_ListFrm" << "SSD" << "Market_Invoice_DocuFrm";
        QTest::newRow("invoice lines") << "TMarket_SellBill_ListDetailFrm" << "SSD" << "Market_Invoice_DocuFrm";
        QTest::newRow("return register") << "TMarket_ReturnGoods_ListFrm" << "ROW" << "Market_ReturnGoods_DocuFrm";
        QTest::newRow("return lines") << "TMarket_Bill_ReturnedPurchase_ListDetailFrm" << "ROW" << "Market_ReturnGoods_DocuFrm";
    }
    // A click in the arrow column of the second row opens that row's bill in its document; a click
    // in another column opens nothing.
    void drill()
    {
        QFETCH(QString, window);
        QFETCH(QString, key);
        QFETCH(QString, document);
        SERVER_ENV;
        seedBills(con);
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        QWidget *w = openWindow(window);
        QVERIFY(w);
        auto *reg = qobject_cast<TBillRegisterFrm *>(w);
        auto *lines = qobject_cast<TBillLineRegisterFrm *>(w);
        // Each window in the table is one of the two register classes, so when the first cast
        // gives null the second one must have succeeded.
        widgets::DataGrid *grid = reg ? reg->DBGridEh4 : lines->DBGridEh1;
        db::DataSet &rows = reg ? static_cast<db::DataSet &>(*reg->AllDbs) : *lines->listQuery();
        QVERIFY(rows.recordCount() >= 2);
        // Filled by the handler while the document is up. They stay empty if no document opens,
        // which is what the first click is checked for.
        QString opened, bill;
        // Set before either click, so a document wrongly opened from the date column would be
        // caught as well.
        dlg.onModal([&](QWidget *doc) {
            opened = doc->objectName();
            // The bill number is read from the document's own master data, which shows that the
            // right bill was loaded and not merely the right window opened.
            bill = static_cast<TVazozodarir_OperationDocuFrm *>(doc)->master()->value(key).toString().trimmed();
            return 0;
        });
        QVERIFY(testsupport::clickCell(grid, 1, QStringLiteral("fdatMakeDate")));
        QVERIFY(opened.isEmpty());
        QVERIFY(testsupport::clickCell(grid, 1, QStringLiteral("PicArr")));
        QCOMPARE(opened, document);
        QCOMPARE(bill, rows.valueAt(1, rows.fieldIndex(key)).toString().trimmed());
        // In all four lists the second row is the bill of 1 March and the first ends in 000123.
        // This pins the row and also rules out two empty strings passing the comparison above.
        QCOMPARE(bill.right(6), QStringLiteral("000001"));
        w->close();
    }

    void newBill_data()
    {
        QTest::addColumn<QString>("window");
        // The action name that Rights must grant for the button to be enabled.
        QTest::addColumn<QString>("right");
        QTest::newRow("invoice") << "TMarket_Invoice_ListFrm" << "Market_Invoice_DocuFrm_AddAct";
        QTest::newRow("return") << "TMarket_ReturnGoods_ListFrm" << "Market_ReturnGoods_DocuFrm_AddAct";
    }
    // "新增" needs the document's add right and opens the document on a new bill.
    void newBill()
    {
        QFETCH(QString, window);
        QFETCH(QString, right);
        SERVER_ENV;
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        {
            // Lives in its own block so that its destructor, which sets the main window to null,
            // runs before the second Rights installs its own.
            Rights none({});
            // Turns null when the window is deleted, which is what the wait below watches.
            QPointer<TBillRegisterFrm> w = qobject_cast<TBillRegisterFrm *>(openWindow(window));
            QVERIFY(w);
            QVERIFY(!w->AddBtn->isEnabled());
            w->close();
            QTRY_VERIFY(w.isNull()); // freed on close, as every opening makes a new one
        }
        Rights rights({right});
        auto *w = qobject_cast<TBillRegisterFrm *>(openWindow(window));
        QVERIFY(w);
        QVERIFY(w->AddBtn->isEnabled());
        // Starts as a state the test does not accept, so a click that opens no document fails the
        // comparison.
        db::DataSet::State state = db::DataSet::State::Inactive;
        dlg.onModal([&](QWidget *doc) {
            auto *d = static_cast<TVazozodarir_OperationDocuFrm *>(doc);
            state = d->master()->state();
            // Drops the new, unsaved bill before the document closes.
            d->master()->cancel();
            return 0;
        });
        QTest::mouseClick(w->AddBtn, Qt::LeftButton);
        QCOMPARE(state, db::DataSet::State::Insert);
        w->close();
    }
};

// The moc include has to stay below the class, since the generated code needs its full definition.
TAVREL_TEST(SalesRegisterTest);
#include "SalesRegisterTest.moc"
