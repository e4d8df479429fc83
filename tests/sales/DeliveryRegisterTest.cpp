// The delivery note registers: the note register and the line register opened as a person opens
// them, their trees (periods, invoicing roots, value roots), the unaudited switch and refresh; the
// line rule of invoicing as a case table; lines closed by hand, which stay closed through audit
// and un-audit and leave the overdue checks and the invoice's delivery-line picker.
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_Bill_DeliverGoods_ListDetailUnt.h"
#include "sales/Market_DeliverGoods_ListRules.h"
#include "sales/Market_DeliverGoods_ListUnt.h"
#include "sales/Market_Invoice_Rules.h"
#include "sales/SalesWindows.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace deliveryfixture;

#define REGISTER_ENV                                                                                                   \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    seed(con);                                                                                                         \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    OpenItemTolerance = 1

namespace {
bool isServer(db::Connection &con)
{
    return con.dialect() == db::Dialect::PostgreSQL;
}

QString flagOn(db::Connection &con)
{
    return isServer(con) ? QStringLiteral("1") : QStringLiteral("-1");
}

// A note of one line made at, audited or not, with a tax rate, quantity and invoiced quantity.
void note(db::Connection &con, const QString &no, const QString &at, bool audited, double taxRate, double quantity,
          double invoiced, const QString &customer = QStringLiteral("C1"), const QString &kind = {})
{
    insertNote(con, no, {{QStringLiteral("CP1"), quantity}}, customer);
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fdatMakeDate = :d, fbitIsCheck = :a, fstrXsfs = :k, "
                               "fstrCustomerName = :n where CKD = :no"),
                {{QStringLiteral("d"), QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd hh:mm"))},
                 {QStringLiteral("a"), audited ? flagOn(con).toInt() : 0},
                 {QStringLiteral("k"), kind},
                 {QStringLiteral("n"), customer == QLatin1String("C1") ? QStringLiteral("甲印务") : QStringLiteral("乙包装")},
                 {QStringLiteral("no"), no}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblsl = :s, fstrobligate1 = :i where CKD = :no"),
                {{QStringLiteral("s"), taxRate}, {QStringLiteral("i"), invoiced}, {QStringLiteral("no"), no}});
}

// CKD1 this month's 1st at 00:00, invoiced in full; CKD2 the last minute of last month, not
// invoiced; CKD3 in December of another customer, untaxed; CKD4 unaudited this month.
void registerNotes(db::Connection &con)
{
    note(con, QStringLiteral("CKD1"), QStringLiteral("2026-03-01 00:00"), true, 13, 100, 100, QStringLiteral("C1"),
         QStringLiteral("内销"));
    note(con, QStringLiteral("CKD2"), QStringLiteral("2026-02-28 23:59"), true, 13, 100, 0);
    note(con, QStringLiteral("CKD3"), QStringLiteral("2025-12-10 10:00"), true, 0, 50, 0, QStringLiteral("C2"),
         QStringLiteral("外销"));
    note(con, QStringLiteral("CKD4"), QStringLiteral("2026-03-10 10:00"), false, 13, 10, 0);
}

QStringList keys(db::DataSet &ds, const QString &field = QStringLiteral("CKD"))
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

// A mouse click on a tree item, as a person chooses a node.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}
} // namespace

class DeliveryRegisterTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
    }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        OptionList.remove(QStringLiteral("YbszCbm12"));
    }

    void noteRegister_data() { testsupport::addEngineRows(); }
    // The note register opens on the audited notes from the start of last month to the login day;
    // the tree's roots choose periods and invoicing state, its children filter the rows; the switch
    // lists the unaudited notes and a period root clears it again; refresh keeps the chosen root's
    // query and drops the child filter.
    void noteRegister()
    {
        REGISTER_ENV;
        registerNotes(con);
        ClearWindowRegistry();
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_DeliverGoods_ListFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_DeliverGoods_ListFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(keys(*w->AllDbs), (QStringList{"CKD1", "CKD2"}));
        QTreeWidget *tree = w->LeftTrew;
        QVERIFY(tree->isVisible());
        const QStringList full{"全部单据", "本月单据", "上月单据", "已开票单据", "未开票单据", "按客户名称过滤", "按销售人员过滤", "按单据类型过滤"};
        const QStringList simple{"全部单据", "本月单据", "上月单据", "按客户名称过滤", "按销售人员过滤", "按单据类型过滤"};
        QStringList roots;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            roots << tree->topLevelItem(i)->text(0);
        QCOMPARE(roots, isServer(con) ? full : simple);
        // Two notes of one customer: listed once; a note without a sales kind adds nothing.
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按客户名称过滤"))), QStringList{"甲印务"});
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按单据类型过滤"))), QStringList{"内销"});

        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(keys(*w->AllDbs), QStringList{"CKD4"});
        clickItem(tree, rootNamed(tree, QStringLiteral("本月单据")));
        QVERIFY(!w->CheckBox1->isChecked());
        QCOMPARE(keys(*w->AllDbs), QStringList{"CKD1"});
        QCOMPARE(tree->currentItem(), rootNamed(tree, QStringLiteral("本月单据")));
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        QCOMPARE(keys(*w->AllDbs), QStringList{"CKD2"});
        if (isServer(con)) {
            clickItem(tree, rootNamed(tree, QStringLiteral("已开票单据")));
            QCOMPARE(keys(*w->AllDbs), QStringList{"CKD1"});
            clickItem(tree, rootNamed(tree, QStringLiteral("未开票单据")));
            QCOMPARE(keys(*w->AllDbs), QStringList{"CKD2"});
            // A line closed by hand no longer waits for its invoice.
            wq::CloseLine(con, QStringLiteral("CKD"), QStringLiteral("CKD2"), 1, LoginUserName);
            clickItem(tree, rootNamed(tree, QStringLiteral("未开票单据")));
            QVERIFY(keys(*w->AllDbs).isEmpty());
        }
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QCOMPARE(keys(*w->AllDbs), (QStringList{"CKD1", "CKD2", "CKD3"}));
        QTreeWidgetItem *customers = rootNamed(tree, QStringLiteral("按客户名称过滤"));
        QCOMPARE(childTexts(customers), (QStringList{"乙包装", "甲印务"}));
        customers->setExpanded(true);
        clickItem(tree, customers->child(0));
        QCOMPARE(keys(*w->AllDbs), QStringList{"CKD3"});
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton); // 刷新
        QCOMPARE(keys(*w->AllDbs), (QStringList{"CKD1", "CKD2", "CKD3"}));
        w->close();
    }

    void lineRegister_data() { testsupport::addEngineRows(); }
    // The line register: the creation list, period roots, refresh back to the creation list (the
    // simple edition: to the chosen root's list), a child filter dropped by refresh.
    void lineRegister()
    {
        REGISTER_ENV;
        registerNotes(con);
        insertNote(con, QStringLiteral("CKD5"), {{QStringLiteral("CP1"), 5}, {QStringLiteral("CP2"), 6}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = :a, fdatMakeDate = :d where CKD = 'CKD5'"),
                    {{QStringLiteral("a"), flagOn(con).toInt()}, {QStringLiteral("d"), QDateTime(QDate(2026, 3, 2), QTime(8, 0))}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fstrProductName = '手提袋' where CKD = 'CKD5' and fintOrder = 2"));
        ClearWindowRegistry();
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_Bill_DeliverGoods_ListDetailFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_Bill_DeliverGoods_ListDetailFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(keys(rows), (QStringList{"CKD1", "CKD2", "CKD5", "CKD5"}));
        QTreeWidget *tree = w->LeftTrew;
        QTreeWidgetItem *items = rootNamed(tree, QStringLiteral("按印件名称过滤"));
        QCOMPARE(childTexts(items), (QStringList{"彩盒", "手提袋"}));
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        QCOMPARE(keys(rows), QStringList{"CKD2"});
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        // The full edition returns to the creation list; the simple edition keeps the root's list.
        QCOMPARE(keys(rows), isServer(con) ? (QStringList{"CKD1", "CKD2", "CKD5", "CKD5"}) : QStringList{"CKD2"});
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        // The customer filter is off: the newest notes first.
        QCOMPARE(keys(rows), (QStringList{"CKD5", "CKD5", "CKD3", "CKD2", "CKD1"}));
        items = rootNamed(tree, QStringLiteral("按印件名称过滤"));
        items->setExpanded(true);
        clickItem(tree, items->child(1));
        QCOMPARE(keys(rows, QStringLiteral("fstrProductName")), QStringList{"手提袋"});
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QVERIFY(rows.recordCount() > 1);
        w->close();
    }

    void amountColumns_data() { testsupport::addEngineRows(); }
    // A note in a currency at rate 2: "金额" sums the lines in the note's currency, "金额(本位币)"
    // in the base currency.
    void amountColumns()
    {
        REGISTER_ENV;
        insertNote(con, QStringLiteral("CKD9"), {{QStringLiteral("CP1"), 10}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = :a, fstrManualID = 'USD', fdblRMBHL = 2 where CKD = 'CKD9'"),
                    {{QStringLiteral("a"), flagOn(con).toInt()}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblProductPrice = 20, fdblProductMoney = 100, Fdbl1 = 200, "
                                   "Fddbl1 = 200 where CKD = 'CKD9'"));
        ClearWindowRegistry();
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_Bill_DeliverGoods_ListDetailFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_Bill_DeliverGoods_ListDetailFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(keys(*w->listQuery()), QStringList{"CKD9"});
        auto footer = [w](const QString &title) {
            for (int i = 0; i < w->DBGridEh1->columnCount(); ++i)
                if (w->DBGridEh1->column(i)->title() == title)
                    return w->DBGridEh1->footerDisplayText(i).remove(u',').toDouble();
            return -1.0;
        };
        QCOMPARE(footer(QStringLiteral("金额")), 100.0);
        QCOMPARE(footer(QStringLiteral("金额(本位币)")), 200.0);
        w->close();
    }

    void ticketColumn_data() { testsupport::addEngineRows(); }
    // "工单号" holds the ticket a line was delivered from, never the order a push from the order
    // named as the line's source.
    void ticketColumn()
    {
        REGISTER_ENV;
        registerNotes(con);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set FstrSrcId = 'Y100', fstrSrcType = 'YWD' where CKD = 'CKD1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set FstrSrcId = 'G200', fstrSrcType = 'GZD' where CKD = 'CKD2'"));
        ClearWindowRegistry();
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_Bill_DeliverGoods_ListDetailFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_Bill_DeliverGoods_ListDetailFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QString field;
        for (int c = 0; c < w->DBGridEh1->columnCount(); ++c)
            if (w->DBGridEh1->column(c)->title() == QStringLiteral("工单号"))
                field = w->DBGridEh1->column(c)->fieldName();
        QVERIFY(!field.isEmpty());
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(keys(rows), (QStringList{"CKD1", "CKD2"}));
        QCOMPARE(keys(rows, field), (QStringList{"", "G200"}));
        w->close();
    }

    void invoicedRule_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QVariant>("invoiced");
        QTest::addColumn<double>("returned");
        QTest::addColumn<QString>("expected"); // "invoiced", "open" or "neither"
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            const auto row = [&](const char *name) {
                return &(QTest::newRow(qPrintable(QLatin1String(engine) + QLatin1Char(' ') + QLatin1String(name))) << int(dialect));
            };
            *row("tol 1, exact") << 1.0 << 13.0 << 100.0 << QVariant(100.0) << 0.0 << "invoiced";
            *row("tol 1, a cent short") << 1.0 << 13.0 << 100.0 << QVariant(99.99) << 0.0 << "open";
            *row("tol 0.95, at the tolerance") << 0.95 << 13.0 << 100.0 << QVariant(95.0) << 0.0 << "invoiced";
            *row("tol 0.95, below it") << 0.95 << 13.0 << 100.0 << QVariant(94.99) << 0.0 << "open";
            *row("99.995 rounds to 100") << 1.0 << 13.0 << 99.995 << QVariant(100.0) << 0.0 << "invoiced";
            *row("nothing invoiced") << 1.0 << 13.0 << 100.0 << QVariant() << 0.0 << "open";
            *row("untaxed") << 1.0 << 0.0 << 100.0 << QVariant(0.0) << 0.0 << "neither";
            // What was returned waits for no invoice, as the invoice's pull counts it.
            *row("returned in full") << 1.0 << 13.0 << 100.0 << QVariant() << 100.0 << "neither";
            *row("invoiced, the rest returned") << 1.0 << 13.0 << 100.0 << QVariant(60.0) << 40.0 << "neither";
            *row("part returned") << 1.0 << 13.0 << 100.0 << QVariant(60.0) << 39.99 << "open";
        }
    }
    // Whether a line counts as invoiced, not invoiced or neither, as the registers' roots read it.
    void invoicedRule()
    {
        QFETCH(double, tolerance);
        QFETCH(double, taxRate);
        QFETCH(double, quantity);
        QFETCH(QVariant, invoiced);
        QFETCH(double, returned);
        QFETCH(QString, expected);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        insertNote(con, QStringLiteral("CKD1"), {{QStringLiteral("CP1"), quantity}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblsl = :s, fstrobligate1 = :i, Fdblwidth = :r where CKD = 'CKD1'"),
                    {{QStringLiteral("s"), taxRate}, {QStringLiteral("i"), invoiced}, {QStringLiteral("r"), returned}});
        QStringList found;
        for (bool inv : {true, false}) {
            QVariantMap params;
            const QString rule = delreg::InvoicedRule(inv, QString(), tolerance, params);
            auto r = con.exec(QStringLiteral("select count(*) from Sale_Ckd_VIEW where ") + rule, params);
            QVERIFY(r.next());
            if (r.value(0).toInt() > 0)
                found << (inv ? QStringLiteral("invoiced") : QStringLiteral("open"));
        }
        QCOMPARE(found.isEmpty() ? QStringLiteral("neither") : found.join(QLatin1Char(',')), expected);
    }

    void closes_data() { testsupport::addEngineRows(); }
    // A close is one row; a second close keeps the first; audit and un-audit of the note keep it;
    // the overdue checks and the invoice's picker skip the closed line; the line's figures stay.
    void closes()
    {
        // Reads on after a refused statement: a database of its own.
        testsupport::ownScratchDbForNextRow();
        REGISTER_ENV;
        LoginDate = QDate::currentDate();
        insertNote(con, QStringLiteral("CKD9"), {{QStringLiteral("CP1"), 30}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblsl = 13, fstrobligate1 = 10 where CKD = 'CKD9'"));
        QCOMPARE(audit(QStringLiteral("CKD9"), true).returnValue, 0);
        con.execute(QStringLiteral("update OWarehouseMaster set fdatMakeDate = :d where CKD = 'CKD9'"),
                    {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-20), QTime(9, 0))}});
        QVERIFY(HasOverdueDeliveries(QStringLiteral("C1"), QStringLiteral("10")));
        wq::CloseLine(con, QStringLiteral("CKD"), QStringLiteral("CKD9"), 1, QStringLiteral("甲"));
        wq::CloseLine(con, QStringLiteral("CKD"), QStringLiteral("CKD9"), 1, QStringLiteral("乙"));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Base_WqClose")).toInt(), 1);
        QCOMPARE(scalar(con, QStringLiteral("select fstrUser from Base_WqClose")).toString(), QStringLiteral("甲"));
        QVERIFY(!HasOverdueDeliveries(QStringLiteral("C1"), QStringLiteral("10")));
        // The invoiced figure stays; audits that recompute the line's figures cannot reopen it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fstrobligate1 = 0 where CKD = 'CKD9'"));
        QCOMPARE(audit(QStringLiteral("CKD9"), false).returnValue, 0);
        QCOMPARE(audit(QStringLiteral("CKD9"), true).returnValue, 0);
        QVERIFY(wq::IsClosed(con, QStringLiteral("CKD"), QStringLiteral("CKD9"), 1));
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductQuantity from OWarehouseDetail where CKD = 'CKD9'")).toDouble(), 30.0);
        QVERIFY(!HasOverdueDeliveries(QStringLiteral("C1"), QStringLiteral("10")));
        if (isServer(con)) {
            auto open = con.exec(invoice::OpenDeliveryNotesSql(), {{QStringLiteral("customer"), QStringLiteral("C1")},
                                                                   {QStringLiteral("tolerance"), 1.0}});
            QVERIFY(!open.next());
            // The server refuses a close without a line number.
            QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(QStringLiteral("select SP_SYSTEM_ALTERWQ('CKD9', 'x', 'CKD')")));
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, wq::CloseLine(con, QStringLiteral("XXX"), QStringLiteral("CKD9"), 1, {}));

        // Ticket lines not delivered: the ticket branch of the overdue orders.
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fdatCheckDate = :d where GZD = 'G1'"),
                    {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-20), QTime(9, 0))}});
        QVERIFY(HasOverdueOrders(QStringLiteral("C1"), QStringLiteral("10")));
        wq::CloseLine(con, QStringLiteral("GZD"), QStringLiteral("G1"), 1, LoginUserName);
        QVERIFY(!HasOverdueOrders(QStringLiteral("C1"), QStringLiteral("10")));
        // The other kinds of the same line do not close it for this list.
        QVERIFY(!wq::IsClosed(con, QStringLiteral("PKD"), QStringLiteral("G1"), 1));
    }
};

TAVREL_TEST(DeliveryRegisterTest);
#include "DeliveryRegisterTest.moc"
