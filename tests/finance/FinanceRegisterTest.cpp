// The receipt and payment registers opened and clicked as a person does: the opening list to the
// day after the period's end, the "未审核单据" switch, the period roots on a login day of
// 2024-03-15 (last month is [2024-02-01, 2024-03-01)), the name children (AB公司 and B公司 each
// its own), the payments' maker root, the drill from the arrow column and "新增".
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/FinanceWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "production/ProduceFilterTree.h"
#include "sales/BillRegisterUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;

namespace {
// What differs between the two registers, so one test body serves both. kindOf() fills the fields
// by position, so their order here must match its lists.
struct Kind
{
    QString window, table, key, partyId, partyName, document;
};

// The document name is used twice: as the object name of the window that opens, and with "_AddAct"
// added as the name of the right to create a bill.
Kind kindOf(bool receipt)
{
    if (receipt)
        return {QStringLiteral("TFinan_Gathering_ListFrm"), QStringLiteral("SaleSettleMaster"), QStringLiteral("SKD"),
                QStringLiteral("fstrCustomerID"), QStringLiteral("fstrCustomerName"), QStringLiteral("Finan_Gathering_DocuFrm")};
    return {QStringLiteral("TFinan_Payment_ListFrm"), QStringLiteral("StockSettleMaster"), QStringLiteral("FKD"),
            QStringLiteral("fstrSupplyID"), QStringLiteral("fstrSupplyName"), QStringLiteral("Finan_Payment_DocuFrm")};
}

// K1 this month's 1st at midnight, K2 (…000123) the first of last month, K3 the last minute of
// January, K4 unaudited, K5 after the login day but inside the period.
void seedBills(db::Connection &con, const Kind &k)
{
    // The times sit on the edges of the ranges: midnight on the 1st must belong to the month that
    // starts, and 23:59 on January 31 must stay out of February. The texts are plain char data and
    // are converted when bound.
    const struct { const char *tail, *made; bool audited; const char *party, *maker; } bills[] = {
        {"202403000001", "2024-03-01 00:00", true, "AB公司", "张三"},
        {"202402000123", "2024-02-01 00:00", true, "B公司", "李四"},
        {"202401000001", "2024-01-31 23:59", true, "B公司", "张三"},
        {"202403000004", "2024-03-10 10:00", false, "AB公司", "张三"},
        {"202403000005", "2024-03-31 12:00", true, "AB公司", "李四"},
    };
    for (const auto &b : bills) {
        const QString party = QString::fromUtf8(b.party);
        // Table and column names come from the Kind and are put into the text; the values are
        // bound. The number is the key plus the tail, so a receipt reads SKD202403000001.
        con.execute(QStringLiteral("insert into %1 (%2, fstrBillType, %3, %4, fdatMakeDate, fbitIsCheck, fdblBillMoney, "
                                   "fstrMakePerson, fbitPrint) values (:no, :t, :id, :name, :d, :a, 100, :maker, 0)")
                        .arg(k.table, k.key, k.partyId, k.partyName),
                    {{QStringLiteral("no"), k.key + QLatin1String(b.tail)},
                     {QStringLiteral("t"), k.key == QLatin1String("SKD") ? QStringLiteral("客户") : QStringLiteral("供应商")},
                     {QStringLiteral("id"), party == QStringLiteral("B公司") ? QStringLiteral("P2") : QStringLiteral("P1")},
                     {QStringLiteral("name"), party},
                     {QStringLiteral("d"), QDateTime::fromString(QLatin1String(b.made), QStringLiteral("yyyy-MM-dd hh:mm"))},
                     {QStringLiteral("a"), b.audited ? 1 : 0},
                     {QStringLiteral("maker"), QString::fromUtf8(b.maker)}});
    }
}

// Lists the bills in the data set's current order by the last 12 characters of their number. This
// drops the three-letter key, so receipts and payments can share the same expected lists.
QStringList tails(db::DataSet &ds, const QString &key)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(key)).toString().trimmed().right(12);
    return out;
}

// Gives the first top-level item with exactly this text, or null. childTexts() turns a null into
// an empty list and clickItem() reports it as a failure, so a missing root fails the test without
// a crash.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// Clicks with the mouse so that the tree's own handling runs, as it does for a person. A failed
// check in here leaves only this helper; the calling test goes on to its next comparison.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    // visualItemRect() gives a position within the viewport, so the item must be scrolled into
    // view before its centre can be clicked.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Grants rights by giving a stand-alone main window one action per right, with the right's name as
// object name. The actions belong to the widget and go with it.
struct Rights
{
    QWidget main;
    explicit Rights(const QStringList &names)
    {
        for (const QString &n : names)
            (new QAction(n, &main))->setObjectName(n);
        SetMainWindow(&main);
    }
    // Runs before the widget member is destroyed, so the global pointer never refers to a dead
    // window.
    ~Rights() { SetMainWindow(nullptr); }
};
} // namespace

// Drives the register windows through real clicks and compares the rows they then hold. Login
// dates, options and the window registry are global, so each run sets what it needs before opening
// a window, and cleanup() removes the option and the registrations again. One test uses five
// hand-made bills with exact expected lists, the other uses the demo data and asks only that no
// list is empty.
class FinanceRegisterTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        ClearWindowRegistry();
    }

    void registers_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipts") << true;
        QTest::newRow("payments") << false;
    }
    void registers()
    {
        QFETCH(bool, receipt);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // The dates decide the opening range and the month roots, so they are set before the
        // window is opened.
        LoginDate = QDate(2024, 3, 15);
        LastMonthStartDate = QDate(2024, 2, 1);
        PeriodEndDate = QDate(2024, 3, 31);
        const Kind k = kindOf(receipt);
        // The bills must be there before the window opens, because the opening list is compared
        // without a refresh.
        seedBills(con, k);
        RegisterSalesWindows();
        RegisterFinanceWindows();
        ScriptedDialogService dlg;
        Rights rights({k.document + QStringLiteral("_AddAct")});
        // Finds the window by the name registered just above. The cast gives null for a window of
        // another class, which the next check reports.
        auto *w = qobject_cast<TBillRegisterFrm *>(EnsureRegisteredWindow(k.window));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->AllDbs;
        // K3 is one minute too early for the range that starts on 2024-02-01, and K4 is unaudited.
        // K5, made at noon on the period's last day, is in, so the end includes that whole day.
        QCOMPARE(tails(rows, k.key), (QStringList{"202402000123", "202403000001", "202403000005"}));
        const int keyCol = w->DBGridEh4->columnIndex(w->DBGridEh4->columnByField(k.key));
        // The grid shows a shortened number, "123" for …202402000123, while the field keeps the
        // full one that tails() reads.
        QCOMPARE(w->DBGridEh4->view()->model()->index(0, keyCol).data(Qt::DisplayRole).toString(), QStringLiteral("123"));

        QTreeWidget *tree = w->LeftTrew;
        const QString nameRoot = receipt ? QStringLiteral("按客户名称过滤") : QStringLiteral("按供应商名称过滤");
        QStringList roots;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            roots << tree->topLevelItem(i)->text(0);
        QStringList expected{"全部单据", "本月单据", "上月单据", nameRoot};
        if (!receipt)
            expected << "按制单人员过滤";
        QCOMPARE(roots, expected);
        // Five bills give two children, one per name. The order matters, because child(1) is
        // clicked below as B公司.
        QCOMPARE(childTexts(rootNamed(tree, nameRoot)), (QStringList{"AB公司", "B公司"}));
        if (!receipt)
            QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按制单人员过滤"))), (QStringList{"张三", "李四"}));

        // The click lands near the left edge, on the box itself. The middle of a wide check box
        // can lie beyond its label, where a click does not toggle it.
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QCOMPARE(tails(rows, k.key), QStringList{"202403000004"});
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        // Choosing a root also turns the switch off. If the unaudited filter stayed on, the
        // audited K2 could not appear.
        QVERIFY(!w->CheckBox1->isChecked());
        // K2 at midnight on February 1 is in; K1 at midnight on March 1 is already outside the
        // half-open range.
        QCOMPARE(tails(rows, k.key), QStringList{"202402000123"});
        clickItem(tree, rootNamed(tree, QStringLiteral("本月单据")));
        // K5 is also from March but lies after the login day, March 15, and K4 is unaudited, so K1
        // is left alone.
        QCOMPARE(tails(rows, k.key), QStringList{"202403000001"});
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        // This root drops the date limits, which brings in K3 from January, but unaudited bills
        // stay hidden.
        QCOMPARE(tails(rows, k.key), (QStringList{"202401000001", "202402000123", "202403000001", "202403000005"}));
        // "B公司" is part of "AB公司" but filters only its own bills.
        QTreeWidgetItem *names = rootNamed(tree, nameRoot);
        names->setExpanded(true);
        clickItem(tree, names->child(1));
        // A search for part of the name would also list K1 and K5, which belong to AB公司.
        QCOMPARE(tails(rows, k.key), (QStringList{"202401000001", "202402000123"}));

        // The arrow opens the row's bill; "新增" a new one.
        QString opened, bill;
        db::DataSet::State state = db::DataSet::State::Inactive;
        // The handler is set before the click because the document opens as a modal dialog, and
        // its fields are read while it is still open.
        dlg.onModal([&](QWidget *doc) {
            opened = doc->objectName();
            bill = static_cast<TVazozodarir_OperationDocuFrm *>(doc)->master()->value(k.key).toString().trimmed();
            return 0;
        });
        // Rows count from 0, so row 1 of the two B公司 bills is 202402000123.
        QVERIFY(testsupport::clickCell(w->DBGridEh4, 1, QStringLiteral("PicArr")));
        QCOMPARE(opened, k.document);
        QCOMPARE(bill, k.key + QStringLiteral("202402000123"));
        dlg.onModal([&](QWidget *doc) {
            auto *d = static_cast<TVazozodarir_OperationDocuFrm *>(doc);
            state = d->master()->state();
            // The new bill is cancelled after its state is noted, so the document is not left with
            // an unsaved insert.
            d->master()->cancel();
            return 0;
        });
        // A disabled button ignores clicks, so this tells a missing right apart from a document
        // that failed to open.
        QVERIFY(w->AddBtn->isEnabled());
        QTest::mouseClick(w->AddBtn, Qt::LeftButton);
        QCOMPARE(state, db::DataSet::State::Insert);
        w->close();
    }

    void demoRowsInEveryRoot_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"TMarket_Invoice_ListFrm", "TMarket_SellBill_ListDetailFrm", "TMarket_ReturnGoods_ListFrm",
                              "TMarket_Bill_ReturnedPurchase_ListDetailFrm", "TFinan_Gathering_ListFrm", "TFinan_Payment_ListFrm"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    // The demo company, logged in today, shows rows in the opening list, under the switch and in
    // every root of each register's tree (the settled roots while receivables come from invoices).
    void demoRowsInEveryRoot()
    {
        QFETCH(QString, window);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // Going to the 1st before stepping back a month works for any login day: 2024-01-15 gives
        // 2023-12-01.
        LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
        PeriodEndDate = LoginDate;
        ReceiptSourceType = QStringLiteral("销售发票");
        RegisterSalesWindows();
        RegisterFinanceWindows();
        ScriptedDialogService dlg;
        QWidget *w = EnsureRegisteredWindow(window);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The windows are of two classes, one listing bills and one listing bill lines. One of the
        // two casts gives null, and the choices below depend on which.
        auto *reg = qobject_cast<TBillRegisterFrm *>(w);
        auto *lines = qobject_cast<TBillLineRegisterFrm *>(w);
        QVERIFY(reg || lines);
        // A reference to the window's own data set, so each count below reflects the latest click.
        db::DataSet &rows = reg ? static_cast<db::DataSet &>(*reg->AllDbs) : *lines->listQuery();
        QTreeWidget *tree = reg ? reg->LeftTrew : lines->LeftTrew;
        QVERIFY2(rows.recordCount() > 0, "opening list");
        // Only the bill registers are tested with the switch.
        if (reg) {
            QTest::mouseClick(reg->CheckBox1, Qt::LeftButton, {}, QPoint(8, reg->CheckBox1->height() / 2));
            QVERIFY2(rows.recordCount() > 0, "未审核单据");
        }
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *root = tree->topLevelItem(i);
            const QString text = root->text(0);
            // Roots starting with "按" group by name or person. They must have children but are not
            // clicked themselves.
            if (text.startsWith(QStringLiteral("按"))) {
                QVERIFY2(root->childCount() > 0, qPrintable(text));
                continue;
            }
            clickItem(tree, root);
            // The root's text is the failure message, so a failed run names the root whose list
            // was empty.
            QVERIFY2(rows.recordCount() > 0, qPrintable(text));
            root = tree->topLevelItem(i);
        }
        w->close();
    }
};

TAVREL_TEST(FinanceRegisterTest);
#include "FinanceRegisterTest.moc"
