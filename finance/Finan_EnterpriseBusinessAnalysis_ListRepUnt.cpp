/*
 * Shows a dashboard with yearly comparison charts on the left and short lists for today's work and
 * favourites on the right. Each chart page has two queries, index 0 for this year and 1 for last
 * year, and the same order is used for the series and their check boxes. A page is loaded by first
 * running a fill statement, then reading both tables and drawing them. The tab strip is painted by
 * hand and gets its painting and clicks through eventFilter(), with m_tab as the shared record of
 * the chosen page. Double clicks in the lists start actions of the main window.
 */
#include "finance/Finan_EnterpriseBusinessAnalysis_ListRepUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_Enterprise_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>

using dashboard::Pages;

namespace {
constexpr int kTabWidth = 120;
constexpr int kStripHeight = 26;
// The read-only column colour of the lists, which marks their selected cell.
const QColor kSelectedCell(0xEF, 0xEB, 0xDE);

// Common setup of the five lists; the row number comes first and the caller adds the remaining
// columns after it.
widgets::DataGrid *listGrid(QWidget *parent, const char *name, db::Query *q)
{
    auto *g = new widgets::DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setDataSet(q);
    g->setReadOnly(true);
    g->setSelectedCellColor(kSelectedCell);
    g->addColumn(QStringLiteral("rowno"), QStringLiteral("#"), 28);
    return g;
}

// Adding the content to the box's layout makes the box its new parent, so the grids created on the
// host end up inside their groups.
QGroupBox *group(QWidget *parent, const char *name, const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(content);
    return box;
}

db::Query *query(QObject *parent, const QString &name)
{
    auto *q = new db::Query(parent);
    q->setObjectName(name);
    return q;
}
} // namespace

TFinan_EnterpriseBusinessAnalysis_ListRepFrm::TFinan_EnterpriseBusinessAnalysis_ListRepFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Finan_EnterpriseBusinessAnalysis_ListRepFrm"));
    setWindowTitle(QStringLiteral("企业运营分析"));
    // The window deletes itself when closed, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1120, 720);
    auto *outer = new QHBoxLayout(this);
    auto *left = new QWidget(this);
    auto *right = new QWidget(this);
    outer->addWidget(left, 1);
    outer->addWidget(right);
    buildCharts(left);
    buildLists(right);
    FormCreate();
}

void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::buildCharts(QWidget *host)
{
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    CanvasImg = new QWidget(host);
    CanvasImg->setObjectName(QStringLiteral("CanvasImg"));
    CanvasImg->setFixedHeight(kStripHeight);
    // CanvasImg is a plain widget with no paint code of its own; the filter draws the strip for
    // it.
    CanvasImg->installEventFilter(this);
    v->addWidget(CanvasImg);
    for (int k = 0; k < PageCount; ++k) {
        clickImg[k] = new QWidget(CanvasImg);
        clickImg[k]->setObjectName(QStringLiteral("clickImg%1").arg(k + 1));
        // Tab k starts at 4 + k * 120, so the third one, k = 2, covers x from 244 to 363. These
        // widgets draw nothing and only catch clicks; paintStrip() takes the tab outlines from
        // their geometry.
        clickImg[k]->setGeometry(4 + k * kTabWidth, 0, kTabWidth, kStripHeight);
        clickImg[k]->setCursor(Qt::PointingHandCursor);
        clickImg[k]->installEventFilter(this);
    }
    // The pages' own tabs are hidden: the strip above selects them.
    auto *frame = new QFrame(host);
    frame->setFrameShape(QFrame::Box);
    auto *fv = new QVBoxLayout(frame);
    fv->setContentsMargins(5, 5, 5, 5);
    PageControl1 = new QStackedWidget(frame);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    fv->addWidget(PageControl1);
    v->addWidget(frame, 1);
    // One round builds everything belonging to page p, and the arrays of boxes, charts and queries
    // all share that index.
    for (int p = 0; p < PageCount; ++p) {
        const dashboard::Page &page = Pages().at(p);
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(p + 1));
        auto *sv = new QVBoxLayout(sheet);
        auto *boxes = new QHBoxLayout;
        if (p == 1 || p == 2)
            boxes->addWidget(new QLabel(QStringLiteral("显示风格："), sheet));
        ThisYearChk[p] = new QCheckBox(QStringLiteral("本年度"), sheet);
        LastYearChk[p] = new QCheckBox(QStringLiteral("上年度"), sheet);
        DepthChk[p] = new QCheckBox(QStringLiteral("立体图"), sheet);
        DepthChk[p]->setChecked(true);
        ThisYearChk[p]->setObjectName(QStringLiteral("ThisYearChk%1").arg(p + 1));
        LastYearChk[p]->setObjectName(QStringLiteral("LastYearChk%1").arg(p + 1));
        DepthChk[p]->setObjectName(QStringLiteral("DepthChk%1").arg(p + 1));
        for (QCheckBox *b : {ThisYearChk[p], LastYearChk[p], DepthChk[p]})
            boxes->addWidget(b);
        boxes->addStretch();
        sv->addLayout(boxes);
        Chart[p] = new widgets::ChartPanel(sheet);
        Chart[p]->setObjectName(QStringLiteral("DBChart%1").arg(p + 1));
        Chart[p]->setTitle(QString::fromUtf8(page.title));
        Chart[p]->setAxisTitles(QStringLiteral("月份"), QStringLiteral("金额(元)"));
        Chart[p]->setLegendVisible(false);
        Chart[p]->setGridVisible(false);
        // Set directly because the depth box was ticked before its toggled signal is connected
        // further down, so the chart never hears of that first tick.
        Chart[p]->setDepth(true);
        sv->addWidget(Chart[p], 1);
        PageControl1->addWidget(sheet);
        // y = 0 is this year and y = 1 last year; loadPage() and drawPage() rely on this order.
        for (int y = 0; y < 2; ++y)
            ChartTbl[p][y] = query(this, QString::fromUtf8(y ? page.lastYear : page.thisYear) + QStringLiteral("Tbl"));
        // clicked is emitted for user clicks but not for setChecked(), so code that ticks a box
        // must call yearBoxClicked() itself, as onFormShow() does.
        connect(ThisYearChk[p], &QCheckBox::clicked, this, [this, p] { yearBoxClicked(p); });
        connect(LastYearChk[p], &QCheckBox::clicked, this, [this, p] { yearBoxClicked(p); });
        connect(DepthChk[p], &QCheckBox::toggled, Chart[p], &widgets::ChartPanel::setDepth);
    }
}

void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::buildLists(QWidget *host)
{
    host->setFixedWidth(300);
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    ZxQry = query(this, QStringLiteral("ZxQry"));
    ZxQry1 = query(this, QStringLiteral("ZxQry1"));
    ZxQry2 = query(this, QStringLiteral("ZxQry2"));
    ReportQry = query(this, QStringLiteral("ReportQry"));
    ReportQry1 = query(this, QStringLiteral("ReportQry1"));

    ZxGrid = listGrid(host, "DBGridEh1", ZxQry);
    ZxGrid->addColumn(QStringLiteral("sName"), QStringLiteral("单据类型"), 90);
    ZxGrid->addColumn(QStringLiteral("sCount"), QStringLiteral("单据数"), 50)->setDisplayFormat(QStringLiteral("0"));
    ZxGrid->addColumn(QStringLiteral("sMoney"), QStringLiteral("总金额"), 90)->setDisplayFormat(QStringLiteral("0.00"));
    ZxGrid1 = listGrid(host, "DBGridEh2", ZxQry1);
    ZxGrid1->addColumn(QStringLiteral("sName"), QStringLiteral("财务类型"), 90);
    ZxGrid1->addColumn(QStringLiteral("sMoney"), QStringLiteral("总金额"), 120)->setDisplayFormat(QStringLiteral("0.00"));
    CashGrid = listGrid(host, "DBGridEh3", ZxQry2);
    CashGrid->addColumn(QStringLiteral("CwName"), QStringLiteral("名称"), 100);
    widgets::GridColumn *cash = CashGrid->addColumn(QStringLiteral("CwMoney"), QStringLiteral("总金额"), 110);
    cash->setDisplayFormat(QStringLiteral("0.00"));
    cash->setFooterKind(widgets::FooterKind::Sum);
    CashGrid->setFooterVisible(true);
    ReportGrid = listGrid(host, "DBGridEh4", ReportQry);
    ReportGrid->addColumn(QStringLiteral("sName"), QStringLiteral("报表名称"), 220);
    ReportGrid1 = listGrid(host, "DBGridEh5", ReportQry1);
    ReportGrid1->addColumn(QStringLiteral("sName"), QStringLiteral("资料名称"), 220);

    ZxGrp = group(host, "ZxGrp", QStringLiteral("今日执行情况(双击查看明细)"), ZxGrid);
    Zx1Grp = group(host, "Zx1Grp", QStringLiteral("今日财务(双击查看明细)"), ZxGrid1);
    CashGrp = group(host, "CashGrp", QStringLiteral("现金银行"), CashGrid);
    // Stays hidden until onFormShow() has found a connection.
    CashGrp->setVisible(false);
    ReportGrp = group(host, "ReportGrp", QStringLiteral("常用报表(双击查看明细)"), ReportGrid);
    Report1Grp = group(host, "Report1Grp", QStringLiteral("常用资料(双击查看明细)"), ReportGrid1);
    for (QGroupBox *g : {ZxGrp, Zx1Grp, CashGrp, ReportGrp, Report1Grp})
        v->addWidget(g, 1);

    // The cell position is ignored: the handlers read the query's current row.
    connect(ZxGrid, &widgets::DataGrid::cellDoubleClicked, this,
            [this](int, int) { runRowAction(ZxQry, "sName", &dashboard::BillAction); });
    connect(ZxGrid1, &widgets::DataGrid::cellDoubleClicked, this,
            [this](int, int) { runRowAction(ZxQry1, "sName", &dashboard::FinanceAction); });
    connect(ReportGrid, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { runFavourite(ReportQry); });
    connect(ReportGrid1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { runFavourite(ReportQry1); });
}

// Selects the first page even without a connection, then fills the lists and that page's chart.
// The first page is loaded here because tabClicked() does not load it.
void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::onFormShow()
{
    selectTab(0);
    // Each list is opened in its own try block, so one failing statement is reported and the
    // others still load.
    auto open = [](db::Query *q, const dashboard::Statement &s) {
        try {
            q->setConnection(CommonConnection());
            OpenSQL(*q, s.sql, s.params);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    };
    if (!CommonConnection())
        return;
    open(ZxQry, dashboard::TodayBills());
    open(ZxQry1, dashboard::TodayFinance());
    CashGrp->setVisible(true);
    ZxGrp->setFixedHeight(299);
    open(ZxQry2, dashboard::CashAndBank());
    open(ReportQry, dashboard::Favourites(true));
    open(ReportQry1, dashboard::Favourites(false));
    loadPage(0);
    // Ticking the box changes nothing on the chart by itself; the call below applies the state of
    // both boxes, hiding last year's bars while their box is clear.
    ThisYearChk[0]->setChecked(true);
    yearBoxClicked(0);
}

// Serves the strip and its tabs, and hands everything else to the base class. Returning true keeps
// the event from the widget itself.
bool TFinan_EnterpriseBusinessAnalysis_ListRepFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CanvasImg && event->type() == QEvent::Paint) {
        // The strip is painted from here because Qt lets a QPainter work on a widget only during
        // that widget's paint event.
        paintStrip();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        for (int k = 0; k < PageCount; ++k)
            if (watched == clickImg[k]) {
                tabClicked(k);
                return true;
            }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::selectTab(int index)
{
    m_tab = index;
    PageControl1->setCurrentIndex(index);
    // The strip marks the selected tab according to m_tab, so it has to be repainted when that
    // changes.
    CanvasImg->update();
}

void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::tabClicked(int index)
{
    selectTab(index);
    // The profit page keeps the figures of the showing; the others are worked out again.
    if (index > 0)
        loadPage(index);
}

void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::loadPage(int page)
{
    if (!CommonConnection())
        return;
    try {
        // Uses the current period, or the month of the login date as four year digits and two
        // month digits when no period is set.
        const dashboard::Statement fill = dashboard::FillPage(page, CurrentPeriodId.isEmpty()
                                                                        ? LoginDate.toString(QStringLiteral("yyyyMM"))
                                                                        : CurrentPeriodId);
        // Must run before the reads below, which fetch the tables of the page it fills.
        ExecCommand(fill.sql, fill.params);
        for (int y = 0; y < 2; ++y) {
            const dashboard::Statement read = dashboard::ReadPageTable(page, y == 1);
            ChartTbl[page][y]->setConnection(CommonConnection());
            OpenSQL(*ChartTbl[page][y], read.sql, read.params);
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        // Leaves before drawing, so after an error the chart keeps what it showed before.
        return;
    }
    drawPage(page);
}

// Matches the two years by the trimmed ID. This year's rows decide which months appear and in what
// order. With IDs 1 and 2 this year and 2 and 3 last year, the axis shows 1 and 2, last year's bar
// is 0 for 1, and 3 is not drawn.
void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::drawPage(int page)
{
    const QString value = QLatin1String(Pages().at(page).value);
    db::Query *now = ChartTbl[page][0];
    db::Query *before = ChartTbl[page][1];
    QStringList months;
    widgets::ChartSeries thisYear{QStringLiteral("本年度"), {}, QColor(Qt::red)};
    widgets::ChartSeries lastYear{QStringLiteral("上年度"), {}, QColor(Qt::green)};
    QHash<QString, double> earlier;
    for (int r = 0; r < before->recordCount(); ++r)
        earlier.insert(before->valueAt(r, before->fieldIndex(QStringLiteral("ID"))).toString().trimmed(),
                       before->valueAt(r, before->fieldIndex(value)).toDouble());
    for (int r = 0; r < now->recordCount(); ++r) {
        const QString id = now->valueAt(r, now->fieldIndex(QStringLiteral("ID"))).toString().trimmed();
        months << id;
        thisYear.values << now->valueAt(r, now->fieldIndex(value)).toDouble();
        // value() returns 0 for an ID missing from last year, which keeps both series as long as
        // the list of months.
        lastYear.values << earlier.value(id);
    }
    // A series hidden by its box stays hidden when the figures are read again.
    if (!Chart[page]->series().isEmpty()) {
        thisYear.visible = Chart[page]->seriesVisible(0);
        lastYear.visible = Chart[page]->seriesVisible(1);
    }
    // The position in this list is the series index that seriesVisible() and setSeriesVisible()
    // use: 0 for this year, 1 for last year.
    Chart[page]->showBars(months, {thisYear, lastYear});
}

// Applies both boxes whichever was clicked. Before the first drawing there are no series to
// switch, so it returns.
void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::yearBoxClicked(int page)
{
    if (Chart[page]->series().isEmpty())
        return;
    Chart[page]->setSeriesVisible(0, ThisYearChk[page]->isChecked());
    Chart[page]->setSeriesVisible(1, LastYearChk[page]->isChecked());
}

void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::paintStrip()
{
    QPainter p(CanvasImg);
    p.fillRect(CanvasImg->rect(), palette().window());
    const int bottom = CanvasImg->height() - 1;
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    for (int k = 0; k < PageCount; ++k) {
        const QRect r = clickImg[k]->geometry();
        // A trapezoid rising from the strip's bottom line to a top edge 2 pixels below the top.
        QPainterPath tab;
        // For the first tab, with left 4, right 123 and bottom 25, the corners are (4, 25), (12,
        // 2), (115, 2) and (123, 25). The path is left open at the foot, where the line drawn last
        // closes it.
        tab.moveTo(r.left(), bottom);
        tab.lineTo(r.left() + 8, 2);
        tab.lineTo(r.right() - 8, 2);
        tab.lineTo(r.right(), bottom);
        p.setPen(palette().color(QPalette::Dark));
        p.drawPath(tab);
        const bool selected = k == m_tab;
        QFont f = font;
        f.setBold(selected);
        f.setUnderline(selected);
        p.setFont(f);
        p.setPen(selected ? palette().color(QPalette::WindowText) : palette().color(QPalette::Dark));
        // drawText() takes the baseline: a third of the tab's width from its left edge, and half
        // the font's ascent below a third of its height. For the first tab x is 4 + 40 = 44.
        p.drawText(QPoint(r.left() + r.width() / 3, r.top() + r.height() / 3 + p.fontMetrics().ascent() / 2),
                   QString::fromUtf8(Pages().at(k).tab));
    }
    // Drawn once after the loop, across the whole strip, so it also runs under the gaps beside the
    // tabs.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, bottom, CanvasImg->width(), bottom);
}

// Translates the current row's field into an action name through the function passed in, so the
// bill and finance lists share this code. An empty name means the row has no action and nothing
// runs.
void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::runRowAction(db::Query *q, const char *field,
                                                               QString (*action)(const QString &))
{
    // A double click on an empty list runs nothing.
    if (!q->isActive() || q->isEmpty())
        return;
    const QString name = action(q->value(QLatin1String(field)).toString());
    if (!name.isEmpty())
        ExecuteMainAction(name);
}

// Unlike runRowAction(), the row carries the action name itself, in sAction, so no translation is
// needed.
void TFinan_EnterpriseBusinessAnalysis_ListRepFrm::runFavourite(db::Query *q)
{
    if (!q->isActive() || q->isEmpty())
        return;
    // Only an action of the main window that the user may run: an unknown or blank name does nothing.
    ExecuteMainAction(q->value(QStringLiteral("sAction")).toString().trimmed());
}

void RegisterEnterpriseDashboard()
{
    RegisterWindow(QStringLiteral("TFinan_EnterpriseBusinessAnalysis_ListRepFrm"), WindowKind::Edit,
                   [] { return new TFinan_EnterpriseBusinessAnalysis_ListRepFrm; });
}
