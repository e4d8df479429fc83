// Every list, register and report window the programs register, opened on the demo company as
// the menu opens it, with the conditions it opens with: its main grid shows rows. The demo is
// what a plant's office sees first, and an empty window there reads as a broken one. And what the
// grid shows reads right: no footer adds two units, record numbers count the rows, and its export
// (read back cell by cell) writes figures and dates as such with the value shown, titles as
// words and ticks as ticks.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/data/Field.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridWriters.h"
#include "platform/export/GridExport.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "shell/MainUnt.h"
#include "simple/SimMainUnt.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStyleOptionViewItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTest>
#include <functional>
#include <memory>

using namespace road;
using testsupport::ScratchDb;

namespace {

// How a person reaches a window that is not opened on its own: the window opened first (a
// condition dialog, or the report a drill-down starts from) and the steps taken there, each
// on the window the step before left showing: "click:<name>" clicks the child of that name,
// "pick:<name>" clicks the button of that name and takes the first row of the picker it opens,
// "row:<name>" clicks the first row of the grid of that name, "item:<name>" the first item of
// the drop-down list of that name, "type:<name>:<text>" types the text into the edit of that
// name, "choose:<name>:<row>" chooses that row of the combo box of that name, "drop:<name>"
// presses F2 in the edit of that name (its drop-down shows), "query" runs the
// window's query (its query or refresh button, or a condition dialog's OK), "drill"
// double-clicks the first row of its main grid ("drill:<text>" the first row showing that text),
// "open:<name>" clicks the button of that name, which opens the next window.
struct Route
{
    const char *window;
    const char *entry;
    const char *steps;
};
const Route kRoutes[] = {
    // The sales analysis dialog: bill kind and grouping on its customer page, bill kind, grouping
    // and split on its item page.
    {"TMarket_BillAnalyse_ByCusStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db1;query"},
    {"TMarket_BillAnalyse_ByAssortStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db1;click:db5;query"},
    {"TMarket_BillAnalyse_BySalesmanStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db1;click:db6;query"},
    {"TMarket_OrderAnalyse_ByCusStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db2;query"},
    {"TMarket_OrderAnalyse_ByAssortStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db2;click:db5;query"},
    {"TMarket_OrderAnalyse_BySalesmanStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db2;click:db6;query"},
    {"TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;query"},
    {"TPurc_DeliverGoodsMaterial_Analysis_ListRep2Frm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db5;query"},
    {"TMarket_DeliverBillAnalyse_BySalesmanStatistics_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db6;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics4_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton2;click:RadioButton5;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics5_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton2;click:RadioButton5;click:CheckBox1;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics6_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton2;click:RadioButton5;click:CheckBox2;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics7_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:SecondTabImg;click:RadioButton2;query"},
    {"TMarket_BillAnalyse_ByAssortStatistics8_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton2;click:CheckBox1;query"},
    {"TMarket_BillAnalyse_ByAssortStatistics9_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton2;click:CheckBox2;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics1_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton3;click:RadioButton5;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics2_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton3;click:RadioButton5;click:CheckBox1;query"},
    {"TMarket_BillAnalyse_ByPrintingStatistics3_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton3;click:RadioButton5;click:CheckBox2;query"},
    {"TMarket_BillAnalyse_ByAssortStatistics1_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:SecondTabImg;click:RadioButton3;query"},
    {"TMarket_BillAnalyse_ByAssortStatistics2_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton3;click:CheckBox1;query"},
    {"TMarket_BillAnalyse_ByAssortStatistics3_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton3;click:CheckBox2;query"},
    {"TMarket_DeliverBillAnalyse_ByAssortStatistics1_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:SecondTabImg;click:RadioButton5;query"},
    {"TMarket_DeliverBillAnalyse_ByAssortStatistics2_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton5;click:CheckBox1;query"},
    {"TMarket_DeliverBillAnalyse_ByAssortStatistics3_ListRepFrm", "TFinan_MarketAnalysisFrm",
     "click:SecondTabImg;click:RadioButton5;click:CheckBox2;query"},
    {"TPurc_DeliverGoodsMaterial_Analysis_ListRepFrm", "TFinan_MarketAnalysisFrm", "click:SecondTabImg;query"},
    {"TPurc_DeliverGoodsMaterial_Analysis_ListRep3Frm", "TFinan_MarketAnalysisFrm", "click:SecondTabImg;click:CheckBox1;query"},
    {"TPurc_DeliverGoodsMaterial_Analysis_ListRep4Frm", "TFinan_MarketAnalysisFrm", "click:SecondTabImg;click:CheckBox2;query"},
    {"TMarket_SellAnalysis_ListDetailFrm", "TFinan_MarketAnalysisFrm", "click:FirstTabImg;click:db1;query;drill"},
    // The receivables reports drill from a total into its detail and on into the statement.
    {"TFinan_ARByMarketer_ListRepFrm", "TFinan_ARByMarketerStatistics_ListRepFrm", "drill"},
    {"TFinan_ARByCus_ListRepFrm", "TFinan_ARByCusStatistics_ListRepFrm", "drill"},
    {"TFinan_ARByCusProperty_ListRepFrm", "TFinan_ARByCusPropertyStatistics_ListRepFrm", "drill"},
    {"TFinan_ARByMarketerStatistics_Analysis_ListRepFrm", "TFinan_ARByMarketerStatistics_Analysis_ListRep2Frm", "drill"},
    {"TFinan_ARByCusStatistics_Analysis_ListRepFrm", "TFinan_ARByCusStatistics_Analysis_ListRep2Frm", "drill"},
    {"TFinan_ARByCusPropertyStatistics_Analysis_ListRepFrm", "TFinan_ARByCusPropertyStatistics_Analysis_ListRep2Frm", "drill"},
    {"TFinan_ARDetailBySalesMan_ListRep1RepFrm", "TFinan_ARDetailBySalesMan_ListRepFrm", "drill"},
    {"TFinan_ARDetailBySorts_ListRep1Frm", "TFinan_ARDetailBySorts_ListRepFrm", "drill"},
    {"TFinan_ARDetailByPropert_ListRep1Frm", "TFinan_ARDetailByPropert_ListRepFrm", "drill"},
    {"TMarket_Bills_ListDetailFrm", "TFinan_ARByCustomStatistics_Analysis_ListRepFrm", "drill"},
    {"TFinan_CheckCusAccounts_ListRepFrm", "TSyst_CustomerFrm", "pick:SpeedButton2;query"},
    {"TMarket_SaleCheck_ListRepFrm", "TChoice_Customer1Frm", "pick:SpeedButton2;query"},
    // The profit totals drill into their detail.
    {"TFinan_CusProfit_ListRepFrm", "TFinan_CusProfitStatistics_ListRepFrm", "drill"},
    {"TFinan_CusAssortProfit_ListRepFrm", "TFinan_CusAssortProfitStatistics_ListRepFrm", "drill"},
    {"TFinan_CusPropertyProfit_Analysis_ListRepFrm", "TFinan_CusPropertyProfitStatistics_ListRepFrm", "drill"},
    {"TFinan_Marketer_Analysis_ListRepFrm", "TFinan_MarketerProfitStatistics_ListRepFrm", "drill"},
    // A receipt's and a payment's advance pictures list the payer's advances not yet used.
    {"TFinan_AheadGathering_ListRepFrm", "TFinan_Gathering_ListFrm", "drill:中秋礼盒订金;open:Image4"},
    {"TFinan_AdvanceDetail_ListRepFrm", "TFinan_Payment_ListFrm", "drill:灰板纸预付款;open:AdvanceImg"},
    // The payables: the supplier's statement from its total.
    {"TFinan_SupplierContact_ListRepFrm", "TFinan_APStatistics_ListRepFrm", "click:ModeBtn;item:sListBox;drill"},
    // The usage analysis dialog: grouping, and detail or summary.
    {"TManu_UsingAnalysise_ByWorkingBillDate_ListRepFrm", "TManu_UsingAnalysis_ChoiceFrm", "query"},
    {"TManu_UsingAnalysise_ByMachine_ListRepFrm", "TManu_UsingAnalysis_ChoiceFrm", "click:db2;query"},
    {"TManu_UsingAnalysise_ByMaterials1_ListRepFrm", "TManu_UsingAnalysis_ChoiceFrm", "click:db3;query"},
    {"TManu_UsingAnalysise_ByMaterials2_ListRepFrm", "TManu_UsingAnalysis_ChoiceFrm", "click:db4;query"},
    {"TManu_SellOrderAnalysise_ByCustomerStatistics_ListRepFrm", "TManu_UsingAnalysis_ChoiceFrm", "click:CheckBox1;query"},
    // The production progress: a ticket's processes, and a process's output.
    {"TManu_Plan_ListDetailFrm", "TManu_ProduceProgress_ListRepFrm", "drill"},
    {"TManu_output_ListDetailFrm", "TManu_ProduceProgress_ListRepFrm", "drill:MW-2554;drill:印刷"},
    {"TManu_OutputStatistics_ListRepFrm", "TManu_OutputStatistics_DocuFrm", "query"},
    // The payables reports list nothing until their grouping is chosen from their drop-down.
    {"TFinan_APStatistics_ListRepFrm", "TFinan_APStatistics_ListRepFrm", "click:ModeBtn;item:sListBox"},
    {"TFinan_AP_Analysis_ListRepFrm", "TFinan_AP_Analysis_ListRepFrm", "click:ModeBtn;item:sListBox"},
    // The bills held: the notes found, then a note's movements.
    {"TStora_Bill_InOut_ListRepFrm", "TStora_Bill_InOut_ListRepFrm", "click:FindBtn;row:DBGridEh2"},
    // The stock journal and the bank journal from their condition dialogs.
    {"TStora_InOutStorage_ListRepFrm", "TChoice_InOutStorageFrm", "pick:SpeedButton2;drop:DBEditEh2;row:sListGrd;query"},
    // The bills of the bills payable account's opening.
    {"TFinan_BillDetail_ListRepFrm", "TSyst_PrimeReceiveAndPayOutFrm", "drill:应付票据"},
    {"TFinan_BankTally_ListRepFrm", "TChoice_BankFrm", "query"},
    // The purchase analysis dialog: the receipts by supplier; the price trend from their total;
    // the purchase chart from the price query.
    {"TPurc_Analysis_DocuFrm", "TPurc_Analysis_DocuFrm", "click:ReceiptRb1;click:SupplierRb;query"},
    {"TPurc_PriceTrend_ListRepFrm", "TPurc_Analysis_DocuFrm", "click:ReceiptRb1;click:SupplierRb;query;drill"},
    {"TMarket_PurchaseAnalysis_ListDetailFrm", "TPurc_PriceQuery_Analysis_ListRepFrm", "drill:ZZ0005"},
};

const Route *routeOf(const QString &window)
{
    for (const Route &r : kRoutes)
        if (window == QLatin1String(r.window))
            return &r;
    return nullptr;
}

// The window's main grid: the largest data grid it shows.
widgets::DataGrid *mainGrid(QWidget *w)
{
    widgets::DataGrid *best = nullptr;
    int bestArea = 0;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        if (!g->isVisibleTo(w))
            continue;
        const int area = g->width() * g->height();
        if (area > bestArea) {
            best = g;
            bestArea = area;
        }
    }
    return best;
}

// The rows the window's main grid (or, without a data grid, its largest list) shows; -1 when it
// shows none.
int rowsOf(QWidget *w)
{
    if (widgets::DataGrid *g = mainGrid(w))
        return g->dataSet() && g->dataSet()->isActive() ? g->dataSet()->recordCount() : 0;
    QAbstractItemView *best = nullptr;
    int bestArea = 0;
    for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>()) {
        if (!v->isVisibleTo(w))
            continue;
        const int area = v->width() * v->height();
        if (area > bestArea) {
            best = v;
            bestArea = area;
        }
    }
    return best && best->model() ? best->model()->rowCount() : -1;
}

// The button that runs the window's query: its query or refresh button, or the OK of a
// condition dialog.
QAbstractButton *queryButton(QWidget *w)
{
    for (const char *text : {"查询", "刷新", "确定"})
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(w) && b->isEnabled() && b->text() == QString::fromUtf8(text))
                return b;
    return nullptr;
}

// Clicks the first row of the visible grid or list of that name; false when it has none.
bool clickFirstRow(QWidget *w, const QString &name)
{
    for (QWidget *c : w->findChildren<QWidget *>(name)) {
        if (!c->isVisibleTo(w))
            continue;
        if (auto *g = qobject_cast<widgets::DataGrid *>(c)) {
            if (!g->dataSet() || g->dataSet()->isEmpty())
                return false;
            widgets::GridView *v = g->view();
            const QRect r = v->visualRect(v->model()->index(0, g->firstVisibleColumn(g->frozenColumns())));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            return true;
        }
        if (auto *v = qobject_cast<QAbstractItemView *>(c)) {
            if (!v->model() || v->model()->rowCount() == 0)
                return false;
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(v->model()->index(0, 0)).center());
            return true;
        }
    }
    return false;
}

// Double-clicks the first row of the window's main grid that shows the text (any row when the
// text is empty); false when there is none.
bool drillRow(QWidget *w, const QString &text)
{
    widgets::DataGrid *g = mainGrid(w);
    if (!g || rowsOf(w) <= 0)
        return false;
    widgets::GridView *v = g->view();
    const QAbstractItemModel *m = v->model();
    for (int row = 0; row < m->rowCount(); ++row) {
        bool shows = text.isEmpty();
        for (int col = 0; col < m->columnCount() && !shows; ++col)
            shows = m->index(row, col).data().toString().trimmed() == text;
        if (!shows)
            continue;
        // A column right of the frozen ones: the double-click lands in the grid's scrolling part.
        const widgets::GridColumn *c = g->column(g->firstVisibleColumn(g->frozenColumns()));
        return c && testsupport::doubleClickCell(g, row, c->fieldName());
    }
    return false;
}

// Takes a step that stays on the window (every step but "query" and "drill"); empty when it
// was taken, else what went wrong.
QString takeStep(QWidget *w, const QString &step, ScriptedDialogService &dlg)
{
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString name = step.section(QLatin1Char(':'), 1, 1);
    const QString value = step.section(QLatin1Char(':'), 2);
    if (kind == QLatin1String("row") || kind == QLatin1String("item"))
        return clickFirstRow(w, name) ? QString() : QStringLiteral("(no row)");
    if (kind == QLatin1String("type")) {
        QWidget *edit = w->findChild<QWidget *>(name);
        if (!edit)
            return QStringLiteral("(no such edit)");
        typeInto(edit, value);
        return {};
    }
    if (kind == QLatin1String("drop")) {
        QWidget *edit = w->findChild<QWidget *>(name);
        if (!edit)
            return QStringLiteral("(no such edit)");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F2);
        return {};
    }
    if (kind == QLatin1String("choose")) {
        auto *combo = w->findChild<QComboBox *>(name);
        return combo && chooseComboItem(combo, value.toInt()) ? QString() : QStringLiteral("(not chosen)");
    }
    if (kind == QLatin1String("pick")) {
        auto *b = w->findChild<QAbstractButton *>(name);
        if (!b)
            return QStringLiteral("(no such button)");
        dlg.onModal([](QWidget *picker) { return pickFirst(picker, QString()); });
        QTest::mouseClick(b, Qt::LeftButton);
        return {};
    }
    if (kind != QLatin1String("click"))
        return QStringLiteral("(unknown step)");
    QWidget *target = nullptr;
    for (QWidget *c : w->findChildren<QWidget *>(name))
        if (c->isVisibleTo(w))
            target = c;
    if (!target)
        return QStringLiteral("(not shown)");
    // A radio button or check box takes a click on its mark, at its left.
    auto *mark = qobject_cast<QAbstractButton *>(target);
    const bool checkable = mark && mark->isCheckable();
    const QPoint at = checkable ? QPoint(std::min(8, target->width() / 2), target->height() / 2) : target->rect().center();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    return !checkable || mark->isChecked() ? QString() : QStringLiteral("(not ticked)");
}

// A window the demo cannot show rows in, whatever the demo holds.
struct Exception
{
    const char *window;
    const char *reason;
};
const Exception kNoRows[] = {
    {"TChoice_ReportFrm", "the print layout chooser: it lists the layouts of the document that prints"},
    {"TSyst_Filter_ListRepFrm", "the filter dialog of a list: it lists the conditions a person adds"},
    {"TFinan_PaymentMode_ListDetailFrm", "the settlement lines of the receipt or payment being entered"},
    {"TFinan_NotPayement_DocuListRepFrm", "the open-item adjustment of a settlement being entered, for the amount a person types"},
    {"TFinan_CusAdjustMoney_ListRepFrm", "opened from a customer's menu in the customer profit analysis, for that customer"},
    {"TMarket_CustomerPrice_ListRepFrm", "lists the prices of the customer and item a person picks first"},
    {"TMarket_HistoryRecord_ListRepFrm", "opened from the printed-item picker for the item chosen there"},
    {"TMarket_ProcedureContent_ListFrm", "the process contents offered to the job ticket being edited"},
};

// A window that shows no rows on the demo yet, with the demo area that is to give it rows: its
// row is an expected failure until the area brings them. Empty while every window shows rows.
struct Awaiting
{
    const char *edition; // "full", "simple", or "" for both
    const char *window;
    const char *area;
};
const QList<Awaiting> kAwaiting = {};

const char *exceptionOf(const QString &window)
{
    for (const Exception &e : kNoRows)
        if (window == QLatin1String(e.window))
            return e.reason;
    return nullptr;
}

const char *awaitingOf(const QString &edition, const QString &window)
{
    for (const Awaiting &a : kAwaiting)
        if (window == QLatin1String(a.window) && (!*a.edition || edition == QLatin1String(a.edition)))
            return a.area;
    return nullptr;
}

// ---- What a person reads off the main grid: its footer and its export ----

bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (text.contains(QStringView(w)))
            return true;
    return false;
}

// A title that names a count of things (not an amount, price, tax or rate).
bool quantityTitle(const widgets::GridColumn &c)
{
    using widgets::FormatMarker;
    if (c.formatMarker() != FormatMarker::None && c.formatMarker() != FormatMarker::Quantity)
        return false;
    if (containsAny(c.title(), {u"额", u"价", u"款", u"费", u"税", u"金", u"率", u"成本", u"利润", u"%"}))
        return false;
    return c.formatMarker() == FormatMarker::Quantity || containsAny(c.lowerTitle(), {u"数", u"量"});
}

// A column of units of measure ("加工单位" names the outsourcer).
bool unitTitle(const widgets::GridColumn &c)
{
    const QString t = c.lowerTitle().trimmed();
    return t.endsWith(u"单位") && !containsAny(t, {u"加工", u"收款", u"付款", u"编制", u"名称", u"代码", u"上报"});
}

bool auxiliaryTitle(const QString &t)
{
    return containsAny(t, {u"辅助", u"副"});
}

// Sum footers that add rows of different units: the quantity's unit columns are those of its kind
// (auxiliary or not) the grid shows, under its upper title where it has one of its own.
QStringList mixedUnitSums(const widgets::DataGrid &g)
{
    QStringList faults;
    const int rows = g.model()->rowCount();
    // A running balance (a statement or journal by date) has no sum: each row holds the whole.
    bool byDate = false;
    for (int c = 0; c < g.columnCount(); ++c)
        byDate = byDate || (g.column(c)->isVisible() && g.column(c)->lowerTitle().trimmed() == u"日期");
    for (int c = 0; c < g.columnCount() && byDate; ++c)
        if (g.column(c)->isVisible() && g.column(c)->lowerTitle().trimmed() == u"余额"
            && g.column(c)->footerKind() == widgets::FooterKind::Sum && !g.footerDisplayText(c).trimmed().isEmpty())
            faults << QStringLiteral("footer adds the running balance (%1)").arg(g.footerDisplayText(c));
    for (int c = 0; c < g.columnCount(); ++c) {
        const widgets::GridColumn *q = g.column(c);
        if (!q->isVisible() || q->footerKind() != widgets::FooterKind::Sum || !quantityTitle(*q)
            || g.footerDisplayText(c).trimmed().isEmpty())
            continue;
        QList<int> units, sameUpper;
        for (int u = 0; u < g.columnCount(); ++u) {
            const widgets::GridColumn *uc = g.column(u);
            if (!uc->isVisible() || !unitTitle(*uc) || auxiliaryTitle(uc->title()) != auxiliaryTitle(q->title()))
                continue;
            units << u;
            if (!q->upperTitle().isEmpty() && uc->upperTitle() == q->upperTitle())
                sameUpper << u;
        }
        for (int u : sameUpper.isEmpty() ? units : sameUpper) {
            QSet<QString> seen;
            for (int r = 0; r < rows; ++r) {
                const QVariant v = g.model()->valueAt(r, c);
                if (!v.isNull() && v.toDouble() != 0)
                    seen.insert(g.model()->displayText(r, u).trimmed());
            }
            if (seen.size() > 1)
                faults << QStringLiteral("footer of %1 adds %2 (%3)")
                              .arg(q->title(), QStringList(seen.begin(), seen.end()).join(u'/'), g.footerDisplayText(c));
        }
    }
    return faults;
}

// A paint device that keeps what is drawn on it: the texts with where they start, and the
// pictures' places.
class DrawnCell : public QPaintDevice
{
    class Engine : public QPaintEngine
    {
    public:
        QList<QPair<qreal, QString>> texts;
        QList<QRectF> pictures;
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { pictures << r; }
        void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { pictures << r; }
        void drawTextItem(const QPointF &p, const QTextItem &item) override { texts << qMakePair(p.x(), item.text()); }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        Type type() const override { return QPaintEngine::User; }
    };
    mutable Engine m_engine;

public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    const Engine &drawn() const { return m_engine; }
};

// Whether a bill number, code or figure is drawn whole in its cell as the grid paints it, and
// after the pictures drawn at the cell's left (the link arrow): empty, else what is wrong.
QString paintedWrong(const widgets::DataGrid &g, int row, int column)
{
    DrawnCell device;
    {
        QPainter p(&device);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, g.column(column)->width(), g.rowHeight());
        option.font = g.view()->font();
        g.view()->itemDelegate()->paint(&p, option, g.model()->index(row, column));
    }
    for (const auto &[x, text] : device.drawn().texts) {
        if (text.contains(QChar(0x2026)))
            return QStringLiteral("cut to \"%1\"").arg(text);
        const qreal start = x + QFontMetricsF(g.view()->font()).horizontalAdvance(text) - QFontMetricsF(g.view()->font()).horizontalAdvance(text.trimmed());
        for (const QRectF &pic : device.drawn().pictures)
            if (pic.right() > start && pic.left() < start + 2)
                return QStringLiteral("a picture over \"%1\"").arg(text.trimmed());
    }
    return {};
}

QByteArray unzipped(const QString &zip, const QString &member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    return testsupport::waitForFinished(p, 30000) && p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

struct SheetCell
{
    bool text = false;
    QString value; // a text cell's text, a number cell's number as written
};

// The cells of a workbook's first sheet by (row, column), from 0.
QHash<QPair<int, int>, SheetCell> readWorkbook(const QString &path)
{
    QStringList strings;
    QXmlStreamReader sr(unzipped(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!sr.atEnd())
        if (sr.readNext() == QXmlStreamReader::StartElement && sr.name() == QLatin1String("t"))
            strings << sr.readElementText();
    QHash<QPair<int, int>, SheetCell> cells;
    QXmlStreamReader r(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QPair<int, int> at;
    bool text = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("c")) {
            const QString ref = r.attributes().value(QLatin1String("r")).toString();
            int col = 0, i = 0;
            for (; i < ref.size() && ref[i].isLetter(); ++i)
                col = col * 26 + (ref[i].unicode() - 'A' + 1);
            at = {ref.mid(i).toInt() - 1, col - 1};
            text = r.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            cells[at] = SheetCell{text, text ? strings.value(v.toInt()) : v};
        }
    }
    return cells;
}

// A figure as a grid shows it: digits with thousands separators, a sign, decimals, and maybe a
// unit after a blank.
const QRegularExpression kFigure(QStringLiteral("^(-?[0-9,]*\\.?[0-9]+)( \\S{1,4})?$"));
const QRegularExpression kDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
const QRegularExpression kFieldName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));

// Exports the grid as a person does and reads every cell back: figures and dates the grid shows go
// out as figures and dates of the value shown, titles are words, ticks are no "0"/"1"; and what the
// grid shows itself: record numbers count the rows, a date shows no time of day it does not have.
QStringList readingFaults(const widgets::DataGrid &g)
{
    QStringList faults = mixedUnitSums(g);
    const widgets::DataGridModel *m = g.model();
    const int rows = std::min(m->rowCount(), 60);
    for (int c = 0; c < g.columnCount(); ++c) {
        const widgets::GridColumn *gc = g.column(c);
        if (!gc->isVisible())
            continue;
        const QString title = gc->lowerTitle().trimmed();
        if (gc->kind() == widgets::ColumnKind::Data && !gc->checkBoxes())
            for (int r = 0; r < std::min(rows, 20); ++r) {
                const QString text = m->displayText(r, c).trimmed();
                bool identifies = !text.isEmpty();
                for (const QChar ch : text)
                    identifies = identifies && ch.unicode() < 128;
                if (!identifies)
                    continue;
                if (const QString wrong = paintedWrong(g, r, c); !wrong.isEmpty()) {
                    faults << QStringLiteral("%1 row %2: %3").arg(title).arg(r + 1).arg(wrong);
                    break;
                }
            }
        if (gc->kind() == widgets::ColumnKind::Data && (title == u"*" || title == u"#" || title == u"序号"))
            for (int r = 0; r < rows; ++r)
                if (m->displayText(r, c).trimmed() != QString::number(r + 1)) {
                    faults << QStringLiteral("%1 shows %2 at row %3").arg(title, m->displayText(r, c)).arg(r + 1);
                    break;
                }
        int midnight = 0, dates = 0;
        bool raw = false;
        for (int r = 0; r < rows; ++r) {
            const QString shown = m->displayText(r, c).trimmed();
            // A figure without a format of its column shows the digits of the value held.
            if (const auto fig = kFigure.match(shown); !raw && fig.hasMatch() && fig.captured(1).section(u'.', 1).size() > 4
                                                       && gc->numberFormatFor(m->fieldOf(c)).isEmpty()) {
                faults << QStringLiteral("%1 shows the raw figure %2").arg(title, shown);
                raw = true;
            }
            if (kDate.match(shown).hasMatch()) {
                ++dates;
                midnight += shown.endsWith(QLatin1String(" 00:00:00")) || shown.endsWith(QLatin1String(" 00:00"));
            }
        }
        if (dates > 0 && midnight == dates)
            faults << QStringLiteral("%1 shows days with the time 00:00:00").arg(title);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    QString error;
    if (!gridexport::exportGridTo(g, gridexport::Format::Xlsx, path, &error))
        return faults << QStringLiteral("export failed: ") + error;
    const gridexport::GridSnapshot s = gridexport::TakeSnapshot(g, gridexport::RowChoice::All, gridexport::SnapshotRows::LeftOut);
    const auto cells = readWorkbook(path);
    const int titleRows = s.twoLevel() ? 2 : 1;
    const db::DataSet *ds = g.dataSet();
    for (int k = 0; k < s.columns.size(); ++k) {
        const gridexport::Column &col = s.columns[k];
        const QString head = cells.value({titleRows - 1, k}).value;
        if (head != head.trimmed())
            faults << QStringLiteral("title \"%1\" has blanks").arg(head);
        if (kFieldName.match(head).hasMatch() && ds && ds->fieldIndex(head) >= 0)
            faults << QStringLiteral("title %1 is a field name").arg(head);
        if (!col.unitField.isEmpty())
            continue;
        const int c = col.gridColumn;
        const widgets::GridColumn *gc = g.column(c);
        const db::Field *field = m->fieldOf(c);
        for (int r = 0; r < rows; ++r) {
            const QString shown = m->displayText(r, c).trimmed();
            const SheetCell out = cells.value({titleRows + r, k});
            QString fault;
            if (gc->checkBoxes()) {
                if (out.value == u"0" || out.value == u"1")
                    fault = QStringLiteral("tick written as %1").arg(out.value);
            } else if (shown.isEmpty()) {
                continue;
            } else if (kDate.match(shown).hasMatch()) {
                if (out.text)
                    fault = QStringLiteral("date %1 written as text").arg(shown);
            } else if (const auto fig = kFigure.match(shown); fig.hasMatch() && field && field->isNumeric()) {
                const double value = QString(fig.captured(1)).remove(u',').toDouble();
                if (out.text)
                    fault = QStringLiteral("figure %1 written as text \"%2\"").arg(shown, out.value);
                else if (std::abs(out.value.toDouble() - value) > 1e-9 * std::max(1.0, std::abs(value)))
                    fault = QStringLiteral("%1 shown, %2 written").arg(shown, out.value);
            }
            if (!fault.isEmpty()) {
                faults << QStringLiteral("%1: %2").arg(col.lower, fault);
                break;
            }
        }
    }
    return faults;
}

// The lists, registers and reports an edition registers: the list kinds, and the report and list
// windows some folders register as edit dialogs or panels. The registry of the edition stands.
QStringList listWindows()
{
    QStringList out;
    for (const QString &name : RegisteredWindows()) {
        const WindowKind kind = RegisteredWindowKind(name);
        const bool listName = name.contains(QLatin1String("List")) || name.contains(QLatin1String("Rep"))
            || name.contains(QLatin1String("Analysis")) || name.contains(QLatin1String("Statistic"))
            || name.contains(QLatin1String("Query")) || name.contains(QLatin1String("Progress"));
        // An edit dialog named as a document is an entry window (the output entry).
        const bool entry = kind == WindowKind::Edit && name.endsWith(QLatin1String("_DocuFrm"));
        if (kind == WindowKind::List || kind == WindowKind::Report
            || (listName && !entry && kind != WindowKind::Document && kind != WindowKind::Picker))
            out << name;
    }
    return out;
}

// Registers the edition's windows (and only them) for the body; the full edition after it.
template <typename F>
void withEditionRegistry(bool full, F body)
{
    SetEdition(full ? Edition::Full : Edition::Simple);
    if (full)
        RegisterProgramWindows(Edition::Full);
    else
        RegisterSimpleProgramWindows();
    body();
    ClearWindowRegistry();
    SetEdition(Edition::Full);
}

// What the rows of one edition reached: the windows whose grid showed rows and read right, and
// those left with the listed reason (a window no demo shows rows in, or one awaiting its demo area).
struct Reach
{
    QStringList reached;
    QMap<QString, QStringList> left; // reason -> windows
};

} // namespace

class DemoWindowRowsTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{};
    QMap<QString, Reach> m_reach; // by edition: what the rows of the lists reached

    DemoProgram *program(db::Dialect d) { return m_programs.get(d); }

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void everyListShowsRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        QStringList unrouted;
        for (const db::Dialect d : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
            // Some windows are registered by one edition only.
            const bool full = d == db::Dialect::PostgreSQL;
            withEditionRegistry(full, [&] {
                for (const QString &name : listWindows())
                    QTest::addRow("%s/%s", full ? "full" : "simple", qPrintable(name)) << int(d) << name;
                // Every route leads through the full edition's windows: a renamed window fails here
                // rather than leaving its route unused.
                if (full)
                    for (const Route &r : kRoutes)
                        if (!IsWindowRegistered(QLatin1String(r.window)) || !IsWindowRegistered(QLatin1String(r.entry)))
                            unrouted << QLatin1String(r.window);
            });
        }
        QVERIFY2(unrouted.isEmpty(), qPrintable(QStringLiteral("routes through unregistered windows: ") + unrouted.join(u' ')));
    }
    void everyListShowsRows()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Reach &reach = m_reach[db::Dialect(dialect) == db::Dialect::PostgreSQL ? QStringLiteral("full") : QStringLiteral("simple")];
        if (const char *reason = exceptionOf(window)) {
            reach.left[QString::fromUtf8(reason)] << window;
            QSKIP(reason);
        }
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const Route *route = routeOf(window);
        const QString entry = route ? QLatin1String(route->entry) : window;
        QStringList steps;
        if (route)
            steps = QString::fromUtf8(route->steps).split(QLatin1Char(';'), Qt::SkipEmptyParts);

        ScriptedDialogService dlg;
        QStringList path; // the windows and steps taken, for the failure text
        int rows = -1;
        QStringList faults; // what the main grid shows or exports wrongly
        // Runs the steps left on the window shown; a step that opens a window hands the rest on.
        std::function<int(QWidget *)> walk = [&](QWidget *shown) {
            QPointer<QWidget> w = shown;
            // Each window is closed again when its part of the walk ends, however it ends.
            const auto closeIt = qScopeGuard([&w] {
                if (w && w->isVisible())
                    w->close();
            });
            path << QString::fromLatin1(shown->metaObject()->className());
            w->show();
            if (!QTest::qWaitForWindowExposed(w))
                path << QStringLiteral("(not shown)");
            QApplication::processEvents();
            while (w && !steps.isEmpty()) {
                const QString step = steps.takeFirst();
                path << step;
                const bool opens = step.startsWith(QLatin1String("open:"));
                if (!step.startsWith(QLatin1String("drill")) && step != QLatin1String("query") && !opens) {
                    const QString failed = takeStep(w, step, dlg);
                    if (!failed.isEmpty()) {
                        path << failed;
                        return -1;
                    }
                    QApplication::processEvents();
                    continue;
                }
                int nested = -3;
                dlg.onModal([&](QWidget *next) { return nested = walk(next), 0; });
                if (step == QLatin1String("query")) {
                    QAbstractButton *b = queryButton(w);
                    if (!b)
                        return -1;
                    QTest::mouseClick(b, Qt::LeftButton);
                } else if (opens) {
                    QAbstractButton *b = nullptr;
                    for (QAbstractButton *c : w->findChildren<QAbstractButton *>(step.section(QLatin1Char(':'), 1)))
                        if (c->isVisibleTo(w))
                            b = c;
                    if (!b) {
                        path << QStringLiteral("(not shown)");
                        return -1;
                    }
                    QTest::mouseClick(b, Qt::LeftButton);
                } else if (!drillRow(w, step.section(QLatin1Char(':'), 1))) {
                    path << QStringLiteral("(no such row)");
                    return -1;
                }
                QApplication::processEvents();
                if (nested != -3)
                    return nested;
            }
            if (!w)
                return -1;
            int found = rowsOf(w);
            // A window that opens without running its query runs it at its query button.
            if (found <= 0 && !route) {
                if (QAbstractButton *b = queryButton(w)) {
                    int nested = -3;
                    dlg.onModal([&](QWidget *next) { return nested = walk(next), 0; });
                    path << b->text();
                    QTest::mouseClick(b, Qt::LeftButton);
                    QApplication::processEvents();
                    found = nested != -3 ? nested : w ? rowsOf(w) : -1;
                }
            }
            if (found <= 0 && w)
                if (widgets::DataGrid *g = mainGrid(w))
                    path << QStringLiteral("(%1 empty)").arg(g->objectName());
            if (found > 0 && w)
                if (const widgets::DataGrid *g = mainGrid(w))
                    faults = readingFaults(*g);
            return found;
        };
        if (RegisteredWindowKind(entry) == WindowKind::Panel) {
            OpenRegisteredWindow(entry);
            if (QWidget *w = RegisteredWindowInstance(entry))
                rows = walk(w);
        } else {
            dlg.onModal([&](QWidget *w) { return rows = walk(w), 0; });
            OpenRegisteredWindow(entry);
        }
        QApplication::processEvents();
        qsizetype seen = 0;
        const QString said = shownSince(dlg, seen);
        const QString how = path.join(QStringLiteral(" → ")) + (said.isEmpty() ? QString() : QStringLiteral("; shown: ") + said);
        qInfo().noquote() << "ROWS" << rows << how;
        QString awaited;
        if (rows <= 0) {
            const QString edition = db::Dialect(dialect) == db::Dialect::PostgreSQL ? QStringLiteral("full") : QStringLiteral("simple");
            if (const char *area = awaitingOf(edition, window)) {
                awaited = QStringLiteral("its rows are to come with the demo's %1").arg(QLatin1String(area));
                QEXPECT_FAIL("", qPrintable(awaited), Continue);
            }
        }
        QVERIFY2(rows > 0, qPrintable(QStringLiteral("no rows: ") + how));
        if (!faults.isEmpty())
            qInfo().noquote() << "READS" << window << faults.join(QStringLiteral("; "));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
        if (rows > 0)
            reach.reached << window;
        else
            reach.left[awaited] << window;
    }

    // The rows above reached every list, register and report each edition registers: each showed
    // rows that read right, or is left with its listed reason. A window that failed its row, or
    // was never run, is named here too; a listed reason names a window the registry holds.
    void everyListReached()
    {
        if (m_reach.isEmpty())
            QSKIP("no row of the lists ran (a single function or row was chosen)");
        m_programs.reset(); // the registry is the edition's own below
        QStringList faults;
        QSet<QString> registered;
        for (const bool full : {true, false}) {
            const QString edition = full ? QStringLiteral("full") : QStringLiteral("simple");
            withEditionRegistry(full, [&] {
                const QStringList lists = listWindows();
                for (const QString &name : RegisteredWindows())
                    registered.insert(name);
                if (!m_reach.contains(edition)) {
                    qInfo("DemoWindowRowsTest %s: none of %lld registered lists run (no PostgreSQL server in this run, or none of its rows chosen)",
                          qPrintable(edition), qlonglong(lists.size()));
                    return;
                }
                const Reach &r = m_reach[edition];
                int left = 0;
                QStringList why;
                for (auto it = r.left.cbegin(); it != r.left.cend(); ++it) {
                    left += int(it.value().size());
                    why << QStringLiteral("%1 (%2): %3").arg(it.key()).arg(it.value().size()).arg(it.value().join(u' '));
                }
                qInfo("DemoWindowRowsTest %s: %lld of %lld registered lists, registers and reports reached (of %lld registered "
                      "windows); %d left with a listed reason: %s",
                      qPrintable(edition), qlonglong(r.reached.size()), qlonglong(lists.size()), qlonglong(RegisteredWindows().size()),
                      left, qPrintable(why.join(QStringLiteral("; "))));
                QStringList done = r.reached;
                for (const QStringList &w : r.left)
                    done += w;
                for (const QString &name : lists)
                    if (!done.contains(name))
                        faults << QStringLiteral("%1/%2: not reached, no reason listed").arg(edition, name);
                if (r.reached.size() + left != lists.size())
                    faults << QStringLiteral("%1: %2 reached and %3 left, the registry holds %4")
                                  .arg(edition)
                                  .arg(r.reached.size())
                                  .arg(left)
                                  .arg(lists.size());
            });
        }
        for (const Exception &e : kNoRows)
            if (!registered.contains(QLatin1String(e.window)))
                faults << QStringLiteral("%1: listed as showing no rows, registered by neither edition").arg(QLatin1String(e.window));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(DemoWindowRowsTest);
#include "DemoWindowRowsTest.moc"
