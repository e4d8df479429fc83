// The outsourcing receipt registers (full edition) opened as a person opens them: the default
// windows (the register's to the period end, the line register's to the login day), the switch
// "未审核单据" and a root that unticks it, the invoicing roots over lines invoiced in full, in part,
// not at all and untaxed, the value roots, and the picture that opens a receipt.
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_OutProcessInStorage_ListUnt.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionWindows.h"
#include "tests/production/ListsFixture.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace listsfixture;

namespace {
// The invoiced quantity is a QVariant so that a line can hold a null, which a double could not
// express. A tax rate of 0 makes the line untaxed.
struct ReceiptLine
{
    double quantity;
    QVariant invoiced;
    double taxRate;
};

// The check flag is written directly and no audit runs, so the order WXD9 named by the lines need
// not exist. The buyer goes into FstrStockDepartName, which feeds the tree's buyer root.
void receipt(db::Connection &con, const QString &rkd, const QString &kind, const QDateTime &at, bool audited,
             const QString &buyer, const QList<ReceiptLine> &lines)
{
    con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fdatMakeDate, fstrMakePerson, "
                               "fstrSupplyID, fstrSupplyName, FstrStockDepartName, fdblBillMoney) values (:no, :k, :c, :d, "
                               "'测试员', 'WX1', '甲加工', :b, 10)"),
                {{QStringLiteral("no"), rkd},
                 {QStringLiteral("k"), kind},
                 {QStringLiteral("c"), audited ? 1 : 0},
                 {QStringLiteral("d"), at},
                 {QStringLiteral("b"), buyer}});
    for (int i = 0; i < lines.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductBatch, fdblProductQuantity, fdblKpQuantity, fdblsl, FstrSrcId, FstrSrcOrder) "
                                   "values (:no, :l, 'G1', '手提袋', 'MW-1', :q, :kp, :sl, 'WXD9', '1')"),
                    {{QStringLiteral("no"), rkd},
                     {QStringLiteral("l"), i + 1},
                     {QStringLiteral("q"), lines[i].quantity},
                     {QStringLiteral("kp"), lines[i].invoiced},
                     {QStringLiteral("sl"), lines[i].taxRate}});
}

// The year is fixed to match the login dates set in RECEIPT_LIST_ENV. Without a time it gives
// midnight, so at(3, 1) is the very first moment of March.
QDateTime at(int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(2026, m, d), QTime(h, min));
}

// RKD...001 the 1st of March at 00:00 (one line invoiced in full, one in part); RKD...002 the last
// minute of February (untaxed, nothing invoiced); RKD...003 after the login day (no invoiced
// quantity); RKD...004 unaudited; RKD...005 invoiced in full; a purchase receipt.
void receipts(db::Connection &con)
{
    const QString kind = QStringLiteral("发外入库");
    receipt(con, QStringLiteral("RKD202603000001"), kind, at(3, 1), true, QStringLiteral("陈静"),
            {{100, 100.0, 17}, {50, 20.0, 17}});
    receipt(con, QStringLiteral("RKD202602000002"), kind, at(2, 28, 23, 59), true, QStringLiteral("王五"), {{30, 0.0, 0}});
    // The invoiced quantity is null here, not 0. A plain SQL comparison with null is never true,
    // so this line shows whether a filter handles null.
    receipt(con, QStringLiteral("RKD202603000003"), kind, at(3, 20, 9), true, QStringLiteral("陈静"), {{10, QVariant(), 17}});
    receipt(con, QStringLiteral("RKD202603000004"), kind, at(3, 10, 9), false, QStringLiteral("陈静"), {{5, 0.0, 17}});
    receipt(con, QStringLiteral("RKD202603000005"), kind, at(3, 5, 9), true, QStringLiteral("陈静"), {{40, 40.0, 17}});
    // Audited and inside the date windows, this one differs from the others by its kind alone, so
    // it may appear in none of the expected lists.
    receipt(con, QStringLiteral("RKD202603000009"), QStringLiteral("采购入库"), at(3, 2, 9), true, QStringLiteral("陈静"),
            {{7, 0.0, 17}});
}
} // namespace

// The dates are assigned after the session is built, so they are the ones in force when a window
// opens. Login day 15 March and period end 31 March differ on purpose: the receipt of 20 March
// falls between them and tells the two default windows apart. The macro declares sdb, con, session
// and dlg in the test's own scope, so it can be used once per function and must come before the
// window is created.
#define RECEIPT_LIST_ENV                                                                                               \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    outprocessfixture::Session session(con);                                                                           \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 31);                                                                                \
    OpenItemTolerance = 1;                                                                                             \
    receipts(con);                                                                                                     \
    ClearWindowRegistry();                                                                                             \
    RegisterProductionWindows();                                                                                       \
    ScriptedDialogService dlg

// Both tests open a different window over the same six receipts: the first lists whole receipts,
// the second their lines. Within a test the steps share one window, so each click starts from the
// state the previous one left.
class OutReceiptRegistersTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test run and cleanup after it, even a failed one, so the
    // global option does not leak into other tests.
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup() { OptionList.remove(QStringLiteral("YbszCbm14")); }

    void receiptRegister_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void receiptRegister()
    {
        RECEIPT_LIST_ENV;
        auto *w = qobject_cast<TManu_OutProcessInStorage_ListFrm *>(EnsureRegisteredWindow(QStringLiteral("TManu_OutProcessInStorage_ListFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The reference is taken once and read again after each click, so the test relies on the
        // window refilling this same data set.
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(keys(rows, QStringLiteral("RKD")),
                 (QStringList{"RKD202602000002", "RKD202603000001", "RKD202603000003", "RKD202603000005"}));
        QCOMPARE(shownText(w->DBGridEh4, 1, QStringLiteral("RKD")), QStringLiteral("1"));
        QCOMPARE(rootTexts(w->LeftTrew), (QStringList{"全部单据", "本月单据", "上月单据", "未开票的单据", "已开票的单据",
                                                       "按加工单位过滤", "按采购人员过滤", "按制单人员过滤"}));
        // A buyer with several receipts appears only once under the root.
        QCOMPARE(childTexts(w->LeftTrew, QStringLiteral("按采购人员过滤")), (QStringList{"王五", "陈静"}));

        clickButton(w->CheckBox1);
        QVERIFY(w->CheckBox1->isChecked());
        // The switch swaps the list instead of widening it: only the unaudited receipt remains.
        QCOMPARE(keys(rows, QStringLiteral("RKD")), QStringList{"RKD202603000004"});
        // A root unticks the switch and lists its audited receipts.
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("本月单据")));
        QVERIFY(!w->CheckBox1->isChecked());
        // The receipt of 1 March at 00:00 is in and the one a minute earlier is out. The receipt
        // of 20 March, after the login day, is out as well.
        QCOMPARE(keys(rows, QStringLiteral("RKD")), (QStringList{"RKD202603000001", "RKD202603000005"}));
        QCOMPARE(w->LeftTrew->currentItem(), rootNamed(w->LeftTrew, QStringLiteral("本月单据")));
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("上月单据")));
        // Made at 23:59 on 28 February, this receipt would be lost if the month's end were taken
        // as midnight at the start of that day.
        QCOMPARE(keys(rows, QStringLiteral("RKD")), QStringList{"RKD202602000002"});
        // A taxed line short of its invoice (in part, or with none) keeps its receipt open; an
        // untaxed line does not.
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("未开票的单据")));
        QCOMPARE(keys(rows, QStringLiteral("RKD")), (QStringList{"RKD202603000001", "RKD202603000003"}));
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("已开票的单据")));
        // The untaxed receipt counts as invoiced here, with 0 of 30 invoiced. The two roots thus
        // split the four audited receipts without overlap.
        QCOMPARE(keys(rows, QStringLiteral("RKD")), (QStringList{"RKD202602000002", "RKD202603000005"}));
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("全部单据")));
        QCOMPARE(rows.recordCount(), 4);
        QVERIFY(clickChild(w->LeftTrew, QStringLiteral("按采购人员过滤"), QStringLiteral("王五")));
        QCOMPARE(keys(rows, QStringLiteral("RKD")), QStringList{"RKD202602000002"});
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton); // 刷新: the default window again
        // The list had been narrowed to one receipt, so four rows show that the refresh dropped
        // the filter.
        QCOMPARE(rows.recordCount(), 4);
        w->close();
    }

    void lineRegister_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void lineRegister()
    {
        RECEIPT_LIST_ENV;
        auto *w = qobject_cast<TManu_OutStorage_InStorage_ListDetailFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TManu_OutStorage_InStorage_ListDetailFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->listQuery();
        // Up to the login day: the receipt of the 20th is not listed.
        QCOMPARE(keys(rows, QStringLiteral("RKD"), QStringLiteral("fintOrder")),
                 (QStringList{"RKD202602000002/1", "RKD202603000001/1", "RKD202603000001/2", "RKD202603000005/1"}));
        QCOMPARE(keys(rows, QStringLiteral("fstrProductBatch")).first(), QStringLiteral("MW-1"));
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("未开票的单据")));
        // This register judges each line by itself, and the untaxed line counts as not invoiced,
        // unlike in the receipt register. The receipt of 20 March appears too, so the root is not
        // held to the login day.
        QCOMPARE(keys(rows, QStringLiteral("RKD"), QStringLiteral("fintOrder")),
                 (QStringList{"RKD202602000002/1", "RKD202603000001/2", "RKD202603000003/1"}));
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("已开票的单据")));
        QCOMPARE(keys(rows, QStringLiteral("RKD"), QStringLiteral("fintOrder")),
                 (QStringList{"RKD202603000001/1", "RKD202603000005/1"}));
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新: the creation list again
        QCOMPARE(rows.recordCount(), 4);

        QString opened;
        // The handler must be set before the click, because the document opens as a modal window.
        // It only notes the receipt number; if another kind of window opens, or none, the text
        // stays empty and the comparison below fails.
        dlg.onModal([&](QWidget *win) {
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win))
                opened = doc->master()->value(QStringLiteral("RKD")).toString().trimmed();
            return 0;
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QStringLiteral("PicArr")));
        QCOMPARE(opened, QStringLiteral("RKD202603000001"));
        w->close();
    }
};

TAVREL_TEST(OutReceiptRegistersTest);
#include "OutReceiptRegistersTest.moc"
