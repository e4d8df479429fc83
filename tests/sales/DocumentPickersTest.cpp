// The fourteen document pickers as one table of cases: each opened by its class name through the
// window registry, handed over what its caller hands over, and driven by clicks and keys: the
// bills offered, the lines of the bill clicked, the ticks a click and the space bar leave, a
// search typed, a radio clicked, no ticks after reopening, and the warning of OK with nothing
// ticked. The job-ticket arrow of the item picker and the selection brush of the ticket picker
// are checked on the real windows.
#include "core/Choice_DocumentFrm.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "production/Choice_OutProcessFrm.h"
#include "production/ProductionWindows.h"
#include "purchasing/Choice_InStorage1Frm.h"
#include "purchasing/Choice_InStorageFrm.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/Choice_StockOrderFrm.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/Choice_DeliverGoods1Frm.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Choice_QuotationFrm.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "sales/SalesWindows.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

using testsupport::ScratchDb;

namespace {
// Customers C1 (甲印刷厂, a second plant 南厂) and C2, suppliers S1 (纸业一厂, a second site 北)
// and S2; per kind of bill an open audited one or two, one not audited, one of another partner.
const char *const kSeed = R"(
insert into BGJMaster (BGJ, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf) values
  ('BGJ202601000011', 'C1', '甲印刷厂', 1, 0), ('BGJ202601000012', 'C1', '甲印刷厂南厂', 1, 0),
  ('BGJ202601000013', 'C1', '甲印刷厂', 0, 0), ('BGJ202601000014', 'C2', '乙包装厂', 1, 0);
insert into BGJDetail (BGJ, fintOrder, fstrProductName) values
  ('BGJ202601000011', 1, '彩盒'), ('BGJ202601000011', 2, '说明书'), ('BGJ202601000012', 1, '手提袋');
insert into OperationMaster (YWD, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf) values
  ('YWD202601000021', 'C1', '甲印刷厂', 1, 0), ('YWD202601000022', 'C1', '甲印刷厂南厂', 1, 0),
  ('YWD202601000023', 'C1', '甲印刷厂', 0, 0);
insert into OperationDetail (YWD, fintOrder, fstrPrintName, fstrPrintQuantity, fdblxs2, fdblsendSl) values
  ('YWD202601000021', 1, '彩盒', 100, 0, 0), ('YWD202601000021', 2, '说明书', 50, 50, 50),
  ('YWD202601000022', 1, '手提袋', 10, 0, 0), ('YWD202601000023', 1, '卡片', 10, 0, 0);
insert into OWarehouseMaster (CKD, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf, fdatMakeDate) values
  ('CKD202601000031', 'C1', '甲印刷厂', 1, 0, '2026-01-05'), ('CKD202601000032', 'C1', '甲印刷厂南厂', 1, 0, '2026-01-06'),
  ('CKD202601000033', 'C1', '甲印刷厂', 0, 0, '2026-01-06'), ('CKD202601000034', 'C2', '乙包装厂', 1, 0, '2026-01-07');
insert into OWarehouseDetail (CKD, fintOrder, fstrProductName, fdblProductQuantity, fdblsl, fdblwidth) values
  ('CKD202601000031', 1, '彩盒', 100, 13, 0), ('CKD202601000031', 2, '说明书', 10, 13, 10),
  ('CKD202601000032', 1, '手提袋', 5, 13, 0), ('CKD202601000033', 1, '卡片', 5, 13, 0),
  ('CKD202601000034', 1, '纸袋', 8, 13, 0);
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrManualID) values
  ('GZD202601000041', '已审核', '工单', 1, 'M-41'), ('GZD202601000042', '已审核', '工单', 1, 'M-42'),
  ('GZD202601000043', '已审核', '打样', 1, 'M-43'), ('GZD202601000044', '已审核', '工单', 1, 'M-44'),
  ('GZD202601000045', '已审核', '工单', 1, 'N-45');
insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductName, fdblProductQuantity, Fdbl1, Fdbl3) values
  ('GZD202601000041', 1, 'C1', '甲印刷厂', '彩盒', 100, 0, 0), ('GZD202601000042', 1, 'C2', '乙包装厂', '纸袋', 50, 0, 0),
  ('GZD202601000043', 1, 'C1', '甲印刷厂', '样品', 10, 0, 0), ('GZD202601000044', 1, 'C1', '甲印刷厂', '说明书', 20, 20, 20),
  ('GZD202601000045', 1, 'C1', '甲印刷厂', '卡片', 30, 0, 0);
insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblProductQuantity, fbitShow) values
  ('GZD202601000041', 1, 'M1', '铜版纸', '787*1092', 5, 0), ('GZD202601000041', 2, 'M2', '白卡纸', '889*1194', 3, 0);
insert into StockOrderMaster (SOD, fstrSupplyID, fstrSupplyName, fbitIsCheck, fbitbillzf) values
  ('CG2026000051', 'S1', '纸业一厂', 1, 0), ('CG2026000052', 'S1', '纸业一厂北', 1, 0), ('CG2026000053', 'S1', '纸业一厂', 0, 0),
  ('CG2026000054', 'S2', '纸业二厂', 1, 0);
insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fstrProductName, fdbl5, fdblArriveQuantity) values
  ('CG2026000051', 1, 'M1', '铜版纸', 10, 0), ('CG2026000051', 2, 'M2', '白卡纸', 5, 5),
  ('CG2026000052', 1, 'M3', '牛皮纸', 4, 4), ('CG2026000054', 1, 'M1', '铜版纸', 4, 0);
insert into IWarehouseMaster (RKD, fstrSupplyID, fstrSupplyName, fstr4, fbitIsCheck, fbitbillzf) values
  ('RK2026000061', 'S1', '纸业一厂', '采购入库', 1, 0), ('RK2026000062', 'S1', '纸业一厂北', '采购入库', 1, 0);
insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, fdblsl, fdblKpQuantity) values
  ('RK2026000061', 1, 'M1', '铜版纸', 10, 13, 0), ('RK2026000061', 2, 'M2', '白卡纸', 5, 13, 5),
  ('RK2026000062', 1, 'M3', '牛皮纸', 3, 0, 0);
insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fbitIsCheck, fbitbillzf) values
  ('WX2026000071', 'S1', '纸业一厂', 1, 0), ('WX2026000072', 'S1', '纸业一厂北', 1, 0);
insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductName, fdblProductQuantity, fdbl3) values
  ('WX2026000071', 1, '彩盒', 100, 0), ('WX2026000071', 2, '说明书', 50, 50), ('WX2026000072', 1, '纸袋', 10, 0);
)";

// One row of the table that members() drives. The rows in cases() fill it by position, so a field
// added or moved here has to be added or moved in each of them.
struct PickerCase
{
    const char *name;
    const char *className;
    // A row that gives nullptr here leaves the function empty, and members() tests for that before
    // calling it. It runs once, before the first showing, and not again before the second.
    std::function<void(TChoice_DocumentFrm *)> handOver; // what the caller sets before showing
    const char *billKey;
    // Compared as an ordered list, so the sort is checked along with the selection: the orders
    // expect YWD202601000022 before YWD202601000021.
    QStringList bills;      // offered at show
    // Zero-based row in the list as offered, not in the seed. For the orders, 1 is the second row,
    // YWD202601000021, whose lines are 1 and 2.
    int click;              // the bill clicked
    // Also tells members() whether the window may have a line grid at all: nullptr with a LineGrd
    // present fails, and so does a name without one.
    const char *lineKey;    // nullptr: a member without lines
    QStringList lines;      // the clicked bill's lines
    // Read before the space bar is pressed, so it counts the click's effect alone. The orders
    // expect 2, both lines of the clicked bill; the quotations expect 0.
    int lineTicks;          // lines ticked by the click
    // Counted in the bill grid only. 0 means that the click and the space bar together leave no
    // bill ticked, as for the orders, where the ticks sit on the lines.
    int billTicks;          // bills ticked by the space bar after it
    const char *searchEdit; // nullptr: the find edit
    QString search;
    // May be empty on purpose: searching "52" among the purchase orders to receive finds nothing,
    // because CG2026000052 has its 4 of 4 arrived and is not offered in the first place.
    QStringList found;
    const char *radio;      // nullptr: none to click
    // The bills after the radio click with the search emptied again. It stays empty for rows
    // without a radio, since members() fills its own list only when there is one.
    QStringList relisted;
    bool warns;             // OK with nothing ticked says "请选择送货单"
};

// Lets a row set up its picker through the picker's own type while the table stores one common
// signature. T has to be spelled out, as it cannot be deduced from a lambda, and it also settles
// the auto parameter. The row's className has to name a T, because the cast gives null for another
// class.
template<class T>
std::function<void(TChoice_DocumentFrm *)> as(std::function<void(T *)> f)
{
    return [f](TChoice_DocumentFrm *p) { f(qobject_cast<T *>(p)); };
}

// Both members_data() and members() index into this list, so an index handed from one to the other
// means the same row.
const QList<PickerCase> &cases()
{
    static const QList<PickerCase> all{
        {"quotations of the customer", "TChoice_QuotationFrm",
         as<TChoice_QuotationFrm>([](auto *p) { p->setCustomer(QStringLiteral("C1")); }), "BGJ",
         {"BGJ202601000011", "BGJ202601000012"}, 0, "fstrProductName", {"彩盒", "说明书"}, 0, 1, nullptr, "南厂",
         {"BGJ202601000012"}, nullptr, {}, false},
        {"orders of the customer for the invoice", "TChoice_OrderFrm",
         as<TChoice_OrderFrm>([](auto *p) { p->setMode(TChoice_OrderFrm::Mode::Invoice, QStringLiteral("C1")); }), "YWD",
         {"YWD202601000022", "YWD202601000021"}, 1, "fintOrder", {"1", "2"}, 2, 0, nullptr, "南厂", {"YWD202601000022"},
         nullptr, {}, false},
        {"delivery notes still to invoice", "TChoice_DeliverGoodsFrm",
         as<TChoice_DeliverGoodsFrm>([](auto *p) { p->setCustomer(QStringLiteral("C1")); }), "CKD",
         {"CKD202601000032", "CKD202601000031"}, 1, "fintOrder", {"1"}, 0, 1, nullptr, "032", {"CKD202601000032"}, nullptr,
         {}, true},
        {"delivery notes to send back from", "TChoice_DeliverGoods1Frm",
         as<TChoice_DeliverGoods1Frm>([](auto *p) { p->setCustomer(QStringLiteral("C1")); }), "CKD",
         {"CKD202601000032", "CKD202601000031"}, 1, "fintOrder", {"1", "2"}, 2, 0, nullptr, "南厂", {"CKD202601000032"},
         nullptr, {}, true},
        {"delivery notes open for dispatch", "TChoice_DeliverGoods2Frm", nullptr, "CKD",
         {"CKD202601000034", "CKD202601000032", "CKD202601000031"}, 2, "fintOrder", {"1", "2"}, 0, 1, nullptr, "乙",
         {"CKD202601000034"}, nullptr, {}, true},
        {"undelivered tickets of the customer", "TChoice_DocuOfManuFrm",
         [](TChoice_DocumentFrm *p) {
             // The customer goes in twice, as a property and as the statement's parameter. Ticket
             // 42 belongs to C2, so it is missing at first and turns up only in the list after
             // AllRb is clicked.
             p->setProperty("CustomerId", QStringLiteral("C1"));
             p->PickerParams = {{QStringLiteral("customer"), QStringLiteral("C1")}};
         },
         "GZD", {"GZD202601000045", "GZD202601000041"}, 1, nullptr, {}, 0, 1, "ManualEdt", "M-", {"GZD202601000041"}, "AllRb",
         {"GZD202601000045", "GZD202601000042", "GZD202601000041"}, false},
        {"audited work orders, one taken", "TChoice_WorkingBillsFrm", nullptr, "GZD",
         {"GZD202601000045", "GZD202601000044", "GZD202601000042", "GZD202601000041"}, 0, nullptr, {}, 0, 0, "CustomerEdt",
         "乙", {"GZD202601000042"}, "DyRb", {"GZD202601000043"}, false},
        {"tickets with items to receive", "TChoice_PrintingFileFrm", nullptr, "GZD",
         {"GZD202601000045", "GZD202601000043", "GZD202601000042", "GZD202601000041"}, 3, "fstrProductName", {"彩盒"}, 0, 0,
         "ManualEdt", "N-", {"GZD202601000045"}, nullptr, {}, false},
        {"ticket materials to buy", "TChoice_MatOfManuDocuFrm", nullptr, "fstrProductid", {"M1", "M2"}, 0, nullptr, {}, 0, 1,
         nullptr, "白卡", {"M2"}, nullptr, {}, false},
        {"purchase orders to receive", "TChoice_SelStockOrderFrm",
         as<TChoice_SelStockOrderFrm>([](auto *p) { p->setSupplier(QStringLiteral("S1")); }), "SOD", {"CG2026000051"}, 0,
         "fintOrder", {"1", "2"}, 0, 0, nullptr, "52", {}, nullptr, {}, false},
        {"purchase orders to invoice", "TChoice_StockOrderFrm",
         as<TChoice_StockOrderFrm>([](auto *p) { p->setSupplier(QStringLiteral("S1")); }), "SOD",
         {"CG2026000052", "CG2026000051"}, 1, "fintOrder", {"1", "2"}, 0, 1, nullptr, "北", {"CG2026000052"}, nullptr, {},
         false},
        {"receipts to invoice", "TChoice_InStorageFrm",
         as<TChoice_InStorageFrm>([](auto *p) { p->setSupplier(QStringLiteral("S1"), purchase::InvoiceSource::Receipts); }),
         "RKD", {"RK2026000061"}, 0, "fintOrder", {"1", "2"}, 0, 1, nullptr, "一厂", {"RK2026000061"}, nullptr, {}, false},
        {"receipts to return from", "TChoice_InStorage1Frm",
         as<TChoice_InStorage1Frm>([](auto *p) { p->setSupplier(QStringLiteral("S1")); }), "RKD",
         {"RK2026000062", "RK2026000061"}, 1, "fintOrder", {"1", "2"}, 0, 0, nullptr, "62", {"RK2026000062"}, nullptr, {},
         false},
        {"outsourcing orders to receive", "TChoice_OutProcessFrm",
         as<TChoice_OutProcessFrm>([](auto *p) { p->setSupplier(QStringLiteral("S1")); }), "WXD",
         {"WX2026000072", "WX2026000071"}, 1, "fintOrder", {"1", "2"}, 2, 0, nullptr, "北", {"WX2026000072"}, nullptr, {},
         false},
    };
    return all;
}

// Reads the field from each record in the data set's order, trimmed so that padding around a key
// does not matter. A missing or closed data set gives an empty list, which is also what a case
// without lines expects.
QStringList keys(const db::DataSet *ds, const char *field)
{
    QStringList out;
    if (!ds || !ds->isActive())
        return out;
    const int f = ds->fieldIndex(QLatin1String(field));
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->valueAt(r, f).toString().trimmed();
    return out;
}

// Pickers without a line grid count as 0, so the callers can add this to the bill ticks whatever
// the window looks like.
int lineTicks(const TChoice_DocumentFrm *p)
{
    return p->LineGrd ? p->LineGrd->tickedCount() : 0;
}

// Replaces the edit's text as a person does: a click into it, select all, delete, then the keys.
void typeInto(QLineEdit *edit, const QString &text)
{
    // The click has to come first: the key helpers are given no widget, so the keys go wherever
    // the focus is. An empty text simply leaves the edit cleared, which is how members() takes its
    // search back.
    QTest::mouseClick(edit, Qt::LeftButton);
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::pressKey(Qt::Key_Delete);
    testsupport::typeKeys(text);
}

// The seeded company on the scratch database, every window the pickers open registered.
void startSession(ScratchDb &sdb, Edition edition)
{
    // Each test calls this itself rather than init(), because the edition differs between tests.
    // The seed holds Chinese names as UTF-8 bytes, hence the explicit conversion.
    testsupport::executeScriptOnAuditRoad(sdb.con(), QString::fromUtf8(kSeed));
    // Only the address is handed over, so the scratch database has to outlive this setting;
    // cleanup() takes it back before releasing the row.
    SetCommonConnection(&sdb.con());
    SetEdition(edition);
    // The table opens its windows by class name and spans all five areas, so each area has to be
    // registered before the first EnsureRegisteredWindow().
    RegisterSalesWindows();
    RegisterJobTicketWindows();
    RegisterStoresWindows();
    RegisterPurchasingWindows();
    RegisterProductionWindows();
}

// The cell of the row and field in the grid's view (invalid without one).
QRect cellRect(widgets::DataGrid *grid, int row, const char *field)
{
    const int col = grid->columnIndex(grid->columnByField(QLatin1String(field)));
    if (col < 0)
        return {};
    // Scrolling comes before measuring, because visualRect() answers in viewport coordinates for
    // the current scroll position. Without it a cell out of view would give a place where neither
    // a click nor a pixel sample can land.
    grid->view()->scrollTo(grid->view()->model()->index(row, col));
    return grid->view()->visualRect(grid->view()->model()->index(row, col));
}
} // namespace

// Each test seeds the database, fetches a picker by class name, queues a callback and only then
// opens the picker modally. The callback acts as the user while the window is up and stores what
// it sees; the checks follow once the modal run has returned.
class DocumentPickersTest : public QObject
{
    Q_OBJECT
    // Every test's work on the program's database, rolled back when the test ends.
    std::unique_ptr<testsupport::ClassScratchRow> m_row;

private slots:
    // Qt Test runs this before each data row, so each row starts from a fresh scratch state. The
    // server is checked first, so that a run without one skips instead of failing on the
    // connection.
    void init()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        m_row = std::make_unique<testsupport::ClassScratchRow>(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(m_row->ok(), qPrintable(m_row->error()));
    }
    // The order matters: the registry is emptied while the database is still there, and the common
    // connection is set to null before m_row goes, since it points into the object that reset()
    // destroys.
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetCommonConnection(nullptr);
        m_row.reset();
    }

    // With nothing closed, both pickers offer ticket 45, as the rows in cases() show, so its
    // absence here can only come from the close. Each picker is tried with both kinds, and the two
    // kinds swap roles between them: GZD removes the ticket from the undelivered ones and PKD from
    // those to receive.
    void ticketPickersSkipClosedLines_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("noteStatement"); // the delivery note's own ticket list
        QTest::addColumn<QString>("kind");       // the close of ticket 45's line
        QTest::addColumn<QStringList>("bills");
        QTest::newRow("undelivered tickets: closed for delivery")
            << "TChoice_DocuOfManuFrm" << false << "GZD" << QStringList{"GZD202601000041"};
        QTest::newRow("undelivered tickets: closed for receipt")
            << "TChoice_DocuOfManuFrm" << false << "PKD" << QStringList{"GZD202601000045", "GZD202601000041"};
        QTest::newRow("the delivery note's tickets: closed for delivery")
            << "TChoice_DocuOfManuFrm" << true << "GZD" << QStringList{"GZD202601000041"};
        QTest::newRow("tickets to receive: closed for receipt")
            << "TChoice_PrintingFileFrm" << false << "PKD"
            << QStringList{"GZD202601000043", "GZD202601000042", "GZD202601000041"};
        QTest::newRow("tickets to receive: closed for delivery")
            << "TChoice_PrintingFileFrm" << false << "GZD"
            << QStringList{"GZD202601000045", "GZD202601000043", "GZD202601000042", "GZD202601000041"};
    }
    // A ticket line closed by hand ("调整") for what the caller makes leaves the picker as it
    // leaves that open-task list; the other kind's close keeps it.
    void ticketPickersSkipClosedLines()
    {
        QFETCH(QString, picker);
        QFETCH(bool, noteStatement);
        QFETCH(QString, kind);
        startSession(m_row->db(), Edition::Full);
        wq::CloseLine(m_row->db().con(), kind, QStringLiteral("GZD202601000045"), 1, QStringLiteral("测试员"));
        ScriptedDialogService dlg;
        auto *p = qobject_cast<TChoice_DocumentFrm *>(EnsureRegisteredWindow(picker));
        QVERIFY(p);
        if (picker == QLatin1String("TChoice_DocuOfManuFrm")) {
            p->setProperty("CustomerId", QStringLiteral("C1"));
            // The replacement statement has to be in place before the window is shown. It receives
            // the same customer parameter as the picker's own statement.
            if (noteStatement)
                p->PickerSQL = delivery::OpenTicketsStatement();
            p->PickerParams = {{QStringLiteral("customer"), QStringLiteral("C1")}};
        }
        QStringList bills;
        // Queued now, run by execModal() below. If the window cannot be activated, bills stays
        // empty and the final comparison fails, as each row expects at least one ticket.
        dlg.onModal([&](QWidget *) {
            if (!testsupport::activate(p))
                return 0;
            bills = keys(p->BillQry, "GZD");
            QTest::mouseClick(p->CancelBtn, Qt::LeftButton);
            return p->result();
        });
        DialogService::current().execModal(p);
        QTEST(bills, "bills");
    }

    void members_data()
    {
        QTest::addColumn<int>("index");
        // Only the index travels through the data table. The class name serves as the tag, so a
        // failure names the picker.
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).className) << i;
    }
    // Shows the same window twice. The first run goes through clicks, ticks, search and radio and
    // ends with Cancel; the second checks that none of this is left over and ends with OK. What
    // the caller handed over is not set again, so the window itself has to keep it.
    void members()
    {
        QFETCH(int, index);
        const PickerCase &c = cases().at(index);
        startSession(m_row->db(), Edition::Full);
        ScriptedDialogService dlg;
        auto *p = qobject_cast<TChoice_DocumentFrm *>(EnsureRegisteredWindow(QLatin1String(c.className)));
        QVERIFY2(p, c.className);
        QCOMPARE(bool(p->LineGrd), c.lineKey != nullptr);
        if (c.handOver)
            c.handOver(p);

        // Collected in the callback and compared after it, because the Qt Test macros return
        // without a value and so do not fit in a lambda that returns an int.
        QStringList bills, lines, found, relisted;
        // -1 marks a step that was never reached. 0 would not do, as it is a valid expectation for
        // all three counts.
        int ticksAtShow = -1, linesTicked = -1, billsTicked = -1;
        bool clicked = false;
        dlg.onModal([&](QWidget *) {
            if (!testsupport::activate(p))
                return 0;
            bills = keys(p->BillQry, c.billKey);
            ticksAtShow = p->SelGrd->tickedCount() + lineTicks(p);
            clicked = testsupport::clickCell(p->SelGrd, c.click, QLatin1String(c.billKey));
            // Read after the click, so these are the lines of the clicked bill and not those of
            // the row the window opened on.
            if (c.lineKey)
                lines = keys(p->LineQry, c.lineKey);
            linesTicked = lineTicks(p);
            // Reaches the bill grid because the click above left the focus there, so nothing that
            // moves the focus may come between the two.
            testsupport::pressKey(Qt::Key_Space);
            billsTicked = p->SelGrd->tickedCount();
            QLineEdit *edit = c.searchEdit ? p->SearchEdit(QLatin1String(c.searchEdit)) : p->Edit1;
            if (!edit)
                return 0;
            typeInto(edit, c.search);
            found = keys(p->BillQry, c.billKey);
            // The search is emptied before the radio is clicked, or it would narrow the new list
            // as well. "M-" would hide ticket 45, whose manual number is N-45, from the expected
            // 45, 42 and 41.
            typeInto(edit, QString());
            if (c.radio) {
                // If the radio is missing, nothing is clicked and the list read below is still the
                // old one, which differs from the expected list, so the case fails.
                if (QRadioButton *rb = p->Radio(QLatin1String(c.radio)))
                    QTest::mouseClick(rb, Qt::LeftButton);
                relisted = keys(p->BillQry, c.billKey);
            }
            QTest::mouseClick(p->CancelBtn, Qt::LeftButton);
            return p->result();
        });
        DialogService::current().execModal(p);
        QCOMPARE(bills, c.bills);
        QCOMPARE(ticksAtShow, 0);
        QVERIFY(clicked);
        QCOMPARE(lines, c.lines);
        QCOMPARE(linesTicked, c.lineTicks);
        QCOMPARE(billsTicked, c.billTicks);
        QCOMPARE(found, c.found);
        QCOMPARE(relisted, c.relisted);

        // Shown again: the same bills, nothing ticked; OK with nothing ticked still confirms.
        QStringList again;
        dlg.onModal([&](QWidget *) {
            if (!testsupport::activate(p))
                return 0;
            again = keys(p->BillQry, c.billKey);
            ticksAtShow = p->SelGrd->tickedCount() + lineTicks(p);
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            return p->result();
        });
        // Accepted is required of the warning pickers too: the message does not keep OK from
        // closing the window.
        QCOMPARE(DialogService::current().execModal(p), int(QDialog::Accepted));
        QCOMPARE(again, c.bills);
        QCOMPARE(ticksAtShow, 0);
        // Checked both ways: the three delivery note pickers have to show the message, and the
        // others must not.
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message).contains(QStringLiteral("请选择送货单")), c.warns);
    }

    // The item picker's ticket number follows the row arrow; a click on the arrow previews that
    // ticket (the full edition only), a click on the number only moves there.
    void ticketArrow_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::newRow("full edition") << false;
        QTest::newRow("simple edition") << true;
    }
    void ticketArrow()
    {
        QFETCH(bool, simple);
        startSession(m_row->db(), simple ? Edition::Simple : Edition::Full);
        ScriptedDialogService dlg;
        // The preview opens from within the picker's own modal run, so two windows are nested
        // here. The test therefore lets them show for real and has ModalDriver act on each by its
        // class name.
        dlg.allowRealModalShows(true);
        auto *p = qobject_cast<TChoice_DocumentFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_PrintingFileFrm")));
        QVERIFY(p);

        QStringList previewed;
        QString shownText, currentAfterArrow;
        int arrowPixels = 0;
        bool numberClicked = false;
        int previewsAfterNumber = -1;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TChoice_PrintingFileFrm"), [&](QWidget *) {
            if (!testsupport::activate(p))
                return;
            // Row 1 of 45, 43, 42, 41 is ticket 43. The text is expected with three leading
            // spaces, which leave room for the arrow.
            shownText = p->SelGrd->model()->displayText(1, p->SelGrd->columnIndex(p->SelGrd->columnByField(QStringLiteral("GZD"))));
            // The arrow is drawn over the start of the cell, before the text the spaces push right.
            const QRect first = cellRect(p->SelGrd, 0, "GZD");
            // The viewport is grabbed, not the whole grid, so that the cell rectangles can be used
            // as image coordinates unchanged.
            const QImage shot = p->SelGrd->view()->viewport()->grab().toImage();
            const QColor background = shot.pixelColor(first.right() - 4, first.top() + 3);
            // Counts the pixels that differ from the background in a strip eight pixels wide, left
            // + 1 to left + 8, keeping off the cell's borders. In a cell 20 pixels high from top
            // 0, bottom() is 19 and y runs from 1 to 17, so 136 pixels are looked at.
            for (int x = first.left() + 1; x < first.left() + 9; ++x)
                for (int y = first.top() + 1; y < first.bottom() - 1; ++y)
                    arrowPixels += shot.pixelColor(x, y) != background;
            // Goes to row 2, not row 1, so that the arrow click that follows also has to move the
            // current row. That makes ticket 43 a real result in the simple edition too, where no
            // preview opens.
            numberClicked = testsupport::clickCell(p->SelGrd, 2, QStringLiteral("GZD"));
            previewsAfterNumber = int(previewed.size());
            const QRect arrow = cellRect(p->SelGrd, 1, "GZD");
            // Five pixels in from the left edge lies within the strip examined above, so the click
            // lands on the arrow and not on the number.
            QTest::mouseClick(p->SelGrd->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(arrow.left() + 5, arrow.center().y()));
            // Gives anything the click has posted the chance to run before the current ticket is
            // read and the picker is cancelled.
            QApplication::processEvents();
            currentAfterArrow = p->BillQry->value(QStringLiteral("GZD")).toString().trimmed();
            QTest::mouseClick(p->CancelBtn, Qt::LeftButton);
        });
        // Registered only where a preview is expected, since the test later requires the driver to
        // have finished.
        if (!simple)
            driver.whenShown(QStringLiteral("TManu_WorkBillsViewFrm"), [&](QWidget *w) {
                // The ticket number is read before the window is closed. Closing it ends the inner
                // modal run, so the picker's handler can carry on.
                previewed << w->property("JobTicketNo").toString();
                w->close();
            });
        DialogService::current().execModal(p);
        // Checked first, so that a window that never came up is reported as such and not as a
        // wrong text or count below.
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(shownText, QStringLiteral("   GZD202601000043"));
        QVERIFY(arrowPixels > 0);
        QVERIFY(numberClicked);
        QCOMPARE(previewsAfterNumber, 0);
        QCOMPARE(currentAfterArrow, QStringLiteral("GZD202601000043"));
        QCOMPARE(previewed, simple ? QStringList() : QStringList{QStringLiteral("GZD202601000043")});
    }

    // The ticket picker draws its selected cell in the read-only column colour; the item picker
    // keeps the usual selection colour.
    void selectedCellBrush_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("columnColour");
        QTest::newRow("ticket picker") << QStringLiteral("TChoice_WorkingBillsFrm") << true;
        QTest::newRow("item picker") << QStringLiteral("TChoice_PrintingFileFrm") << false;
    }
    void selectedCellBrush()
    {
        QFETCH(QString, picker);
        QFETCH(bool, columnColour);
        startSession(m_row->db(), Edition::Full);
        ScriptedDialogService dlg;
        auto *p = qobject_cast<TChoice_DocumentFrm *>(EnsureRegisteredWindow(picker));
        QVERIFY(p);
        QColor selected;
        dlg.onModal([&](QWidget *) {
            // The click is what selects the cell, so the sampling depends on it. The column has to
            // be shown by both pickers.
            if (!testsupport::activate(p) || !testsupport::clickCell(p->SelGrd, 1, QStringLiteral("fdatMakeDate")))
                return 0;
            // Measured after the click, in case the click has scrolled the grid.
            const QRect cell = cellRect(p->SelGrd, 1, "fdatMakeDate");
            // Near the cell's right edge, clear of its text and grid lines.
            const QImage shot = p->SelGrd->view()->viewport()->grab().toImage();
            selected = shot.pixelColor(cell.right() - 4, cell.top() + 3);
            // Returns without pressing a button, since only the painted cell matters here.
            return 0;
        });
        DialogService::current().execModal(p);
        QCOMPARE(selected.rgb(), (columnColour ? ReadOnlyColumnColor : SelectedCellColor).rgb());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its .moc included in that same file, after the
// class; the include below has to stay there.
TAVREL_TEST(DocumentPickersTest);
#include "DocumentPickersTest.moc"
