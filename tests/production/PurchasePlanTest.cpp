// The material purchase plan: the purchase quantity of a need in the material's unit, the memo
// entry of a ticket, and on PostgreSQL the window as a person works it: the period radios, "删除"
// from the grid's menu, "全选", and the push of ticked needs into a new purchase order that, saved
// and audited, takes the needs off the plan.
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/Manu_Purchase_ListRepUnt.h"
#include "production/Manu_Purchase_Rules.h"
#include "production/ProductionWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg;                                                                                         \
    seed(con)

namespace {
QDateTime at(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Ticket ...123 of this month (in production) needs 2000 sheets 787*1092 of paper P1 (157 g, bought by the tonne
// from S1 at 6000) and glue G1 (个, from S2) in a material row (30) and a post-press row (10);
// ticket ...124 of last month needs 500 sheets of P1. S1 counts in 美元 at 2 and taxes 13 %;
// S2 has no tax rate.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('B1', '美元', 'USD', 2)"));
    con.execute(QStringLiteral(
        "insert into Supply (fstrSupplyID, fstrSupplyName, fstrhb, fstrLxrTel1, fstrSupplyContactName, fstrSupplyAddressName, "
        "fstrCgid, fstrCgName, fstrPayDate, fstrPaymentCondition, fdbl4, fdbl5, fstrCWTaxGroup, fstrCWsl) values "
        "('S1', '纸商', '美元', '0769-1', '郑先生', '麻涌', '005', '陈静', '按日期付款', '月结', 25, 1, 'J1', '13'), "
        "('S2', '辅料商', '', '', '', '', '', '', '', '', 0, 0, 'J0', null)"));
    con.execute(QStringLiteral(
        "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, fstrProductInPrice, "
        "FstrCgSupplyId, FstrCgSupplyName) values ('P1', '157克双铜纸', '吨', '令', 157, 6000, 'S1', '纸商'), "
        "('G1', '胶水', '个', '个', 0, 3, 'S2', '辅料商')"));
    const QDate first(LoginDate.year(), LoginDate.month(), 1);
    for (const auto &[gzd, made] : {std::pair{QStringLiteral("4202501000123"), first},
                                     std::pair{QStringLiteral("4202501000124"), first.addDays(-1)}}) {
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrCustomerName, fstrManualID, fdatMakeDate, "
                                   "fdatFinishDate) values (:g, 0, '美味食品', :m, :d, :d)"),
                    {{QStringLiteral("g"), gzd}, {QStringLiteral("m"), QStringLiteral("MW-") + gzd.right(3)},
                     {QStringLiteral("d"), at(made)}});
        con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerName, fstrProductName, "
                                   "fstrProductStyle, fstrproductUnit, fdblProductQuantity) values (:g, 1, '美味食品', "
                                   "'月饼礼盒', '200*150', '个', 5000)"),
                    {{QStringLiteral("g"), gzd}});
    }
    con.execute(QStringLiteral(
        "insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fstrProductStyle, "
        "fdblProductQuantity, fstrproductUnit) values ('4202501000123', 1, '盒身', 'P1', '157克双铜纸', '787*1092', 2000, '张'), "
        "('4202501000123', 2, '盒身', 'G1', '胶水', '', 30, '个'), "
        "('4202501000124', 1, '盒身', 'P1', '157克双铜纸', '787*1092', 500, '张')"));
    con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrBj, fstrProductId, fstrProductName, "
                               "fstrProductStyle, fstrproductUnit, fdblProductQuantity) values "
                               "('4202501000123', 1, '糊盒', '盒身', 'G1', '胶水', '', '个', 10)"));
}

// The plan's lines as "ticket tail:material:quantity:supplier", in list order.
QStringList lines(const db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstr2"))).toString().right(3),
                        ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstrProductid"))).toString().trimmed())
                   .arg(ds.valueAt(r, ds.fieldIndex(QStringLiteral("fdblQty"))).toDouble())
                   .arg(ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstr1"))).toString());
    return out;
}

int rowOf(const db::DataSet &ds, const QString &material)
{
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstrProductid"))).toString().trimmed() == material)
            return r;
    return -1;
}

// A click in the tick column of a row.
void clickTick(widgets::DataGrid *grid, int row)
{
    widgets::GridView *v = grid->view();
    const QRect r = v->visualRect(v->model()->index(row, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

void chooseMenu(widgets::DataGrid *grid, QMenu *menu, QAction *item)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(grid, &e);
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

QStringList column(const db::DataSet &ds, const char *field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QLatin1String(field))).toString().trimmed();
    return out;
}
} // namespace

class PurchasePlanTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    void conversion_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("style");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("adhesive");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("countUnit"); // "-": not written
        QTest::addColumn<double>("quantity");   // -1: not written
        QTest::addColumn<QString>("kept");
        QTest::newRow("tonnes") << "吨" << "787*1092" << 157.0 << 2000.0 << "cm" << false << "张" << 0.269852856 << "787*1092";
        QTest::newRow("kilograms") << "千克" << "787*1092" << 157.0 << 2000.0 << "cm" << false << "张" << 269.852856
                                   << "787*1092";
        QTest::newRow("full stop") << "吨" << " 787。5*1092 " << 157.0 << 2000.0 << "cm" << false << "张" << 0.2700243
                                   << "787.5*1092";
        // A size that gives no length and width is bought as counted, in the material's unit.
        QTest::newRow("length no number") << "吨" << "L*1092" << 157.0 << 2000.0 << "cm" << false << "吨" << 2000.0 << "L*1092";
        QTest::newRow("nothing after star") << "吨" << "L*" << 157.0 << 2000.0 << "cm" << true << "-" << -1.0 << "L*";
        QTest::newRow("no weight") << "令" << "787*1092" << 0.0 << 12.345 << "cm" << false << "令" << 12.35 << "787*1092";
        QTest::newRow("no size") << "个" << "" << 157.0 << 40.0 << "cm" << false << "个" << 40.0 << "";
        QTest::newRow("mm roll") << "m2" << "100*4000" << 0.0 << 10.0 << "mm" << false << "卷" << 4.0 << "100*4000";
        QTest::newRow("mm sheet") << "m2" << "100*3999" << 0.0 << 10.0 << "mm" << false << "张" << 4.0 << "100*3999";
        QTest::newRow("cm sheet") << "m2" << "100*399" << 0.0 << 10.0 << "cm" << false << "张" << 39.9 << "100*399";
        QTest::newRow("cm roll") << "m2" << "100*400" << 0.0 << 10.0 << "cm" << false << "卷" << 40.0 << "100*400";
        QTest::newRow("m2 nothing after star") << "m2" << "100*" << 0.0 << 10.0 << "cm" << true << "-" << -1.0 << "100*";
        QTest::newRow("m2 no size") << "m2" << "100" << 0.0 << 10.0 << "cm" << false << "m2" << 10.0 << "100";
        QTest::newRow("m2 width no number") << "m2" << "100*W" << 0.0 << 10.0 << "cm" << false << "m2" << 10.0 << "100*W";
    }
    // The purchase quantity in the material's unit: weight of sheets, area of adhesive material
    // (sheet or roll by its width), else (no size that reads) the count.
    void conversion()
    {
        QFETCH(QString, unit);
        QFETCH(QString, style);
        QFETCH(double, weight);
        QFETCH(double, count);
        QFETCH(QString, adhesive);
        QFETCH(double, quantity);
        QFETCH(QString, countUnit);
        const purplan::Conversion c = purplan::ConvertUnits(unit, style, weight, count, adhesive);
        QTEST(c.stop, "stop");
        QCOMPARE(c.unitSet ? c.countUnit : QStringLiteral("-"), countUnit);
        QCOMPARE(c.quantitySet, quantity >= 0);
        if (quantity >= 0)
            QVERIFY2(qAbs(c.quantity - quantity) < 1e-12, qPrintable(QString::number(c.quantity, 'g', 17)));
        QTEST(c.style, "kept");
    }

    void memoEntry_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("entry");
        QTest::newRow("leading zeros") << "4202501000123" << "123";
        QTest::newRow("all zeros") << "4202501000000" << "0";
        QTest::newRow("no number") << "GZD-0001AB" << "0001AB";
        QTest::newRow("short") << "77" << "77";
    }
    void memoEntry()
    {
        QFETCH(QString, ticket);
        QTEST(purplan::TicketMemoEntry(ticket), "entry");
    }

    // The radios load the needs of this month, last month and all; material and post-press rows
    // of a ticket add up; a second opening with "本月单据" keeps its lines without reading again,
    // one after another period chooses this month again.
    void periods()
    {
        PG_ENV;
        TManu_Purchase_ListRepFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.RadioButton1->isChecked());
        db::Query &q = *w.listQuery();
        QCOMPARE(lines(q), (QStringList{"123:G1:40:S2", "123:P1:2000:S1"}));
        QTest::mouseClick(w.RadioButton2, Qt::LeftButton);
        QCOMPARE(lines(q), QStringList{"124:P1:500:S1"});
        QTest::mouseClick(w.RadioButton3, Qt::LeftButton);
        QCOMPARE(lines(q), (QStringList{"123:G1:40:S2", "123:P1:2000:S1", "124:P1:500:S1"}));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        QCOMPARE(q.recordCount(), 2);
        w.hide();
        con.execute(QStringLiteral("update WorkBillDetail set fdblProductQuantity = 1 where GZD = '4202501000123'"));
        w.show();
        QCOMPARE(lines(q), (QStringList{"123:G1:40:S2", "123:P1:2000:S1"}));
        QTest::mouseClick(w.ExitBtn, Qt::LeftButton); // 刷新
        QCOMPARE(lines(q), (QStringList{"123:G1:11:S2", "123:P1:1:S1"}));
        // An opening after another period was chosen goes back to this month's lines.
        QTest::mouseClick(w.RadioButton2, Qt::LeftButton);
        QCOMPARE(lines(q), QStringList{"124:P1:500:S1"});
        w.hide();
        w.show();
        QVERIFY(w.RadioButton1->isChecked());
        QCOMPARE(lines(q), (QStringList{"123:G1:11:S2", "123:P1:1:S1"}));
    }

    // The job number shows the arrow a clerk presses for the ticket's preview, at the left of the
    // cell; the press there opens the preview of the line's ticket.
    void ticketArrow()
    {
        PG_ENV;
        RegisterWindow(QStringLiteral("TManu_WorkBillsViewFrm"), WindowKind::Edit, [] {
            auto *d = new QDialog;
            d->setObjectName(QStringLiteral("Manu_WorkBillsViewFrm"));
            return d;
        });
        TManu_Purchase_ListRepFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.RadioButton3, Qt::LeftButton);
        widgets::DataGrid *g = w.DBGridEh1;
        const int c = g->columnIndex(g->columnByField(QStringLiteral("fstr2")));
        QVERIFY(c >= 0);
        widgets::GridView *v = g->view();
        v->scrollTo(v->model()->index(0, c));
        const QImage shot = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect cell = v->visualRect(v->model()->index(0, c));
        // The arrow's colour inside the 17 pixels a press opens the ticket from.
        int arrow = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.left() + 17; ++x)
                arrow += QColor(shot.pixel(x, y)) == QColor(0x3A, 0x6E, 0xA5) ? 1 : 0;
        QVERIFY(arrow > 0);
        QStringList previewed;
        dlg.onModal([&](QWidget *p) {
            previewed << p->property("JobTicketNo").toString();
            return 0;
        });
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
        QCOMPARE(previewed, QStringList{w.listQuery()->valueAt(0, w.listQuery()->fieldIndex(QStringLiteral("fstr2"))).toString().trimmed()});
    }

    void needsLeft_data()
    {
        // Statements run before the plan opens; the plan's lines then, all periods.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("expected");
        const QString order = QStringLiteral("insert into StockOrderMaster (SOD, fbitIsCheck) values ('SOD1', %1)");
        const QString line = QStringLiteral("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fstrProductStyle, fdbl5, "
                                            "FstrsrcID) values ('SOD1', %1, 'P1', '%2', %3, '4202501000123')");
        const QStringList all{"123:G1:40:S2", "123:P1:2000:S1", "124:P1:500:S1"};
        QTest::newRow("no order") << QStringList{} << all;
        QTest::newRow("an audited order of a part")
            << QStringList{order.arg(1), line.arg(1).arg(QStringLiteral("787*1092")).arg(500)}
            << QStringList{"123:G1:40:S2", "123:P1:1500:S1", "124:P1:500:S1"};
        QTest::newRow("the size with blanks") << QStringList{order.arg(1), line.arg(1).arg(QStringLiteral(" 787*1092 ")).arg(500)}
                                              << QStringList{"123:G1:40:S2", "123:P1:1500:S1", "124:P1:500:S1"};
        QTest::newRow("an open order") << QStringList{order.arg(0), line.arg(1).arg(QStringLiteral("787*1092")).arg(2000)} << all;
        QTest::newRow("another size") << QStringList{order.arg(1), line.arg(1).arg(QStringLiteral("787*1090")).arg(2000)} << all;
        QTest::newRow("audited lines of all of it")
            << QStringList{order.arg(1), line.arg(1).arg(QStringLiteral("787*1092")).arg(1500),
                           line.arg(2).arg(QStringLiteral("787*1092")).arg(500)}
            << QStringList{"123:G1:40:S2", "124:P1:500:S1"};
        QTest::newRow("a finished ticket")
            << QStringList{QStringLiteral("update WorkBillMaster set fbitIsCheck = 1 where GZD = '4202501000123'")}
            << QStringList{"124:P1:500:S1"};
        QTest::newRow("a closed ticket")
            << QStringList{QStringLiteral("update WorkBillMaster set fbitbillzf = 1 where GZD = '4202501000124'")}
            << QStringList{"123:G1:40:S2", "123:P1:2000:S1"};
    }
    // A need is lowered by what audited purchase orders already count of its ticket, material and
    // size, and left out once they count all of it; finished and closed tickets need nothing more.
    void needsLeft()
    {
        QFETCH(QStringList, setup);
        PG_ENV;
        for (const QString &sql : setup)
            testsupport::executeOnAuditRoad(con, sql);
        TManu_Purchase_ListRepFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.RadioButton3, Qt::LeftButton);
        QTEST(lines(*w.listQuery()), "expected");
    }

    // "删除" hides the focused need of its ticket (material and post-press rows), not the ticked
    // ones and not the same material of another ticket; No hides nothing.
    void hideNeed()
    {
        PG_ENV;
        TManu_Purchase_ListRepFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.RadioButton3, Qt::LeftButton);
        db::Query &q = *w.listQuery();
        QTest::mouseClick(w.CheckBox1, Qt::LeftButton); // 全选
        QCOMPARE(w.DBGridEh1->tickedCount(), 3);
        QVERIFY(testsupport::clickCell(w.DBGridEh1, rowOf(q, QStringLiteral("G1")), QStringLiteral("fstrProductName")));
        dlg.answerYesNo(false);
        chooseMenu(w.DBGridEh1, w.PopupMenu1, w.N1);
        QCOMPARE(q.recordCount(), 3);
        dlg.answerYesNo(true);
        chooseMenu(w.DBGridEh1, w.PopupMenu1, w.N1);
        QCOMPARE(dlg.texts(Kind::YesNo), (QStringList{"确定删除吗", "确定删除吗"}));
        QCOMPARE(lines(q), (QStringList{"123:P1:2000:S1", "124:P1:500:S1"}));
        QCOMPARE(docfixture::count(con, QStringLiteral("select count(*) from WorkBillDetail where fbitShow = 1")), 1);
        QCOMPARE(docfixture::count(con, QStringLiteral("select count(*) from WorkbillGx where fbitShow = 1")), 1);
        QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
        QCOMPARE(w.DBGridEh1->tickedCount(), 0);
    }

    // A supplier without a tax rate stops the push before any order is begun.
    void pushRefusedTaxRate()
    {
        PG_ENV;
        RegisterPurchasingWindows();
        TManu_Purchase_ListRepFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        db::Query &q = *w.listQuery();
        clickTick(w.DBGridEh1, rowOf(q, QStringLiteral("P1")));
        QVERIFY(testsupport::clickCell(w.DBGridEh1, rowOf(q, QStringLiteral("G1")), QStringLiteral("fstrProductName")));
        QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{"'税率'不能为空"});
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());
    }

    // Ticked needs of two suppliers go, in ticking order, into one order of the focused line's
    // supplier: its header, currency and rate, each line converted and priced for that supplier,
    // the totals and the memo. The order saved and audited, the plan no longer offers them.
    void push()
    {
        PG_ENV;
        RegisterPurchasingWindows();
        TManu_Purchase_ListRepFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        db::Query &q = *w.listQuery();
        clickTick(w.DBGridEh1, rowOf(q, QStringLiteral("G1")));
        clickTick(w.DBGridEh1, rowOf(q, QStringLiteral("P1")));
        QCOMPARE(w.DBGridEh1->tickedCount(), 2);
        QVERIFY(testsupport::clickCell(w.DBGridEh1, rowOf(q, QStringLiteral("P1")), QStringLiteral("fstrProductName")));
        TVazozodarir_OperationDocuFrm *order = nullptr;
        QStringList titles;
        dlg.onModal([&](QWidget *win) {
            order = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (!order)
                return 0;
            for (const char *f : {"fdblWBMoney", "fdblslMoney"})
                if (widgets::GridColumn *c = order->DBGridEh1->columnByField(QLatin1String(f)))
                    titles << c->title();
            order->master()->setValue(QStringLiteral("fdatJHDate"), at(LoginDate.addDays(7)));
            QTest::mouseClick(order->SpeedButton3, Qt::LeftButton); // 保存
            return 0;
        });
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
        QVERIFY(order);
        QCOMPARE(titles, (QStringList{"含税总计(USD)", "税额(USD)"}));
        db::DataSet &m = *order->master();
        QCOMPARE(m.value(QStringLiteral("fstrSupplyID")).toString(), QStringLiteral("S1"));
        QCOMPARE(m.value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("纸商"));
        QCOMPARE(m.value(QStringLiteral("fstrOfficePhotoNumber")).toString(), QStringLiteral("0769-1"));
        QCOMPARE(m.value(QStringLiteral("fstr9")).toString(), QStringLiteral("郑先生"));
        QCOMPARE(m.value(QStringLiteral("fstrStockPerson")).toString(), QStringLiteral("陈静"));
        QCOMPARE(m.value(QStringLiteral("fdblFkTs")).toDouble(), 25.0);
        QCOMPARE(m.value(QStringLiteral("fstrRMBType")).toString(), QStringLiteral("USD"));
        QCOMPARE(m.value(QStringLiteral("fdblRMBHL")).toDouble(), 2.0);
        QCOMPARE(m.value(QStringLiteral("fdblBaseRMBHL")).toDouble(), 2.0);
        QCOMPARE(m.value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("基于工艺单 ,123,123"));
        db::DataSet &d = *order->detail();
        QCOMPARE(column(d, "fstrProductID"), (QStringList{"G1", "P1"}));
        QCOMPARE(column(d, "fstr5"), (QStringList{"个", "张"}));
        QCOMPARE(column(d, "fdbl5"), (QStringList{"40", "2000"}));
        QCOMPARE(column(d, "fstrjcdw"), (QStringList{"个", "吨"}));
        QCOMPARE(column(d, "fstrProductUnit"), (QStringList{"个", "令"}));
        QCOMPARE(column(d, "FstrsrcID"), (QStringList{"4202501000123", "4202501000123"}));
        QCOMPARE(column(d, "fdblsl"), (QStringList{"13", "13"}));
        QCOMPARE(column(d, "fstrmbb"), (QStringList{"5000个", "5000个"}));
        QCOMPARE(column(d, "fstrmbgjz"), (QStringList{"30", "2000"}));
        // Paper: 0.269852856 t at 6000 = 1619.12, at rate 2 809.56 with 13 % tax 93.14; glue: 40 at 3
        // = 120, 60 and 6.90.
        QCOMPARE(column(d, "fdblWBMoney"), (QStringList{"60", "809.56"}));
        QCOMPARE(column(d, "fdblProductMoney"), (QStringList{"120", "1619.12"}));
        QCOMPARE(column(d, "fdblslMoney"), (QStringList{"6.9", "93.14"}));
        QCOMPARE(m.value(QStringLiteral("fdbl1")).toDouble(), 869.56);
        QCOMPARE(m.value(QStringLiteral("fdbl5")).toDouble(), 100.04);
        QCOMPARE(m.value(QStringLiteral("fdblWbMoney")).toDouble(), 869.56);
        d.first();
        d.next();
        // The weight as the order line keeps it (six decimals).
        QVERIFY(qAbs(d.value(QStringLiteral("fdblProductQuantity")).toDouble() - 0.269853) < 1e-9);
        // Saved and audited: the ticket's needs leave the plan, the other ticket's stay.
        QCOMPARE(m.state(), db::DataSet::State::Browse);
        QVERIFY(m.value(QStringLiteral("fbitIsCheck")).toBool());
        QTest::mouseClick(w.RadioButton3, Qt::LeftButton);
        QCOMPARE(lines(q), QStringList{"124:P1:500:S1"});
    }
};

TAVREL_TEST(PurchasePlanTest);
#include "PurchasePlanTest.moc"
