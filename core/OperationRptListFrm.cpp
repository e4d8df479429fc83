#include "core/OperationRptListFrm.h"
#include "core/CaptionBarSkin.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/GridOutput.h"
#include "core/ListFormSupport.h"
#include "core/ListStreaming.h"
#include "core/LoginContext.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/Query.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DataGrid.h"
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString LayoutFile = QStringLiteral("ReportSet.ini");

QString todayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

struct TVazozodarir_OperationRptListFrm::Private
{
    CaptionBarParts caption;
    SavedBounds saved;
    bool created = false;
    bool shown = false;
};

TVazozodarir_OperationRptListFrm::TVazozodarir_OperationRptListFrm(QWidget *parent) : QWidget(parent), d(new Private)
{
    setObjectName(QStringLiteral("Vazozodarir_OperationRptListFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildComponents();
}

TVazozodarir_OperationRptListFrm::~TVazozodarir_OperationRptListFrm()
{
    delete d;
}

void TVazozodarir_OperationRptListFrm::buildComponents()
{
    using namespace listform;
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    actSearch = ListAction(this, ActionList1, "actSearch", QStringLiteral("筛选"));
    actCancel = ListAction(this, ActionList1, "actCancel", QStringLiteral("取消"));
    actRefresh = ListAction(this, ActionList1, "actRefresh", QStringLiteral("刷新"));
    actPrint = ListAction(this, ActionList1, "actPrint", QStringLiteral("打印"));
    actOut = ListAction(this, ActionList1, "actOut", QStringLiteral("导出"));
    actExit = ListAction(this, ActionList1, "actExit", QStringLiteral("退出"));
    actSet = ListAction(this, ActionList1, "actSet", QStringLiteral("设置"));

    Panel2 = ListPanel(this, "Panel2", FormColor, TopPanelHeight, &topShp, "topShp");
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setFrozenColumns(1);
    DataSource1 = new db::Query(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGridEh1->setDataSet(DataSource1);

    BottomPnl = ListPanel(this, "BottomPnl", BottomPanelColor, BottomPanelHeight);
    sbtn_print = ListButton(BottomPnl, "sbtn_print", QStringLiteral("刷新"));
    CanCBtn = ListButton(BottomPnl, "CanCBtn", QStringLiteral("退出"));
    SeachBtn = ListButton(BottomPnl, "SeachBtn", QStringLiteral("功能"), QStringLiteral("功能菜单"));
    RefreshBtn = ListButton(BottomPnl, "RefreshBtn", QStringLiteral("刷新"));
    FilterBtn = ListButton(BottomPnl, "FilterBtn", QStringLiteral("筛选"));
    SetBtn = ListButton(BottomPnl, "SetBtn", QStringLiteral("显示设置"));
    OutBtn = ListButton(BottomPnl, "OutBtn", QStringLiteral("导出"));
    PrintBtn = ListButton(BottomPnl, "PrintBtn", QStringLiteral("打印"));
    auto *buttons = new QHBoxLayout(BottomPnl);
    buttons->setContentsMargins(15, 9, 15, 9);
    buttons->setSpacing(10);
    buttons->addWidget(sbtn_print);
    buttons->addWidget(CanCBtn);
    buttons->addStretch();
    for (QToolButton *b : {RefreshBtn, FilterBtn, SetBtn, OutBtn, PrintBtn, SeachBtn})
        buttons->addWidget(b);

    fontPop = new QMenu(this);
    fontPop->setObjectName(QStringLiteral("fontPop"));
    for (QAction *a : {actSearch, actPrint, actOut, actSet})
        fontPop->addAction(a);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Panel2);
    outer->addWidget(DBGridEh1, 1);
    outer->addWidget(BottomPnl);

    connect(actSearch, &QAction::triggered, this, [this] { actSearchExecute(); });
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(actPrint, &QAction::triggered, this, [this] { actPrintExecute(); });
    connect(actOut, &QAction::triggered, this, [this] { actOutExecute(); });
    connect(actSet, &QAction::triggered, this, [this] { actSetExecute(); });
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    const QList<QPair<QToolButton *, QAction *>> bound = {{sbtn_print, actRefresh}, {CanCBtn, actExit},
                                                          {RefreshBtn, actRefresh}, {FilterBtn, actSearch},
                                                          {SetBtn, actSet},         {OutBtn, actOut},
                                                          {PrintBtn, actPrint}};
    for (const auto &[button, act] : bound)
        connect(button, &QToolButton::clicked, act, &QAction::trigger);
    connect(SeachBtn, &QToolButton::clicked, this, [this] { widgets::PopupOnScreen(fontPop, SeachBtn); });
    connect(DBGridEh1, &widgets::DataGrid::titleClicked, this, [this](int column) { TitleClick(column); });
    // F1 is left to the window: the grid passes it on, so a second page would open here.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F1)
            listform::HandleListKey(*this, *e);
    });
}

db::Query *TVazozodarir_OperationRptListFrm::listQuery() const
{
    return qobject_cast<db::Query *>(DBGridEh1->dataSet());
}

void TVazozodarir_OperationRptListFrm::FormCreate()
{
    if (d->created)
        return;
    d->created = true;
    listform::StyleListGrid(*DBGridEh1, IsSimpleEdition(), CurrencyField);
    BuildFormCaptionBar(this, d->caption, d->saved);
    const Qt::WindowFlags border = windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    if (border == Qt::WindowMinimizeButtonHint && d->caption.maxButton)
        d->caption.maxButton->hide();
    // The simple edition has a row of buttons where the full edition has its function menu.
    const bool simple = IsSimpleEdition();
    for (QToolButton *b : {RefreshBtn, FilterBtn, SetBtn, OutBtn, PrintBtn})
        b->setVisible(simple);
    SeachBtn->setVisible(!simple);
    if (simple) {
        // Its exit button closes the row on the right; refresh has its own button there.
        sbtn_print->hide();
        if (auto *row = qobject_cast<QHBoxLayout *>(BottomPnl->layout())) {
            row->removeWidget(CanCBtn);
            row->addWidget(CanCBtn);
        }
    }
    if (simple)
        actSet->setText(QStringLiteral("显示设置"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormColor);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(900, 580);
    onFormCreate();
    // Columns the window added as it was made show their flags as words or ticks too.
    listform::NameFlagColumns(*DBGridEh1);
}

void TVazozodarir_OperationRptListFrm::FormShow()
{
    FormCreate();
    if (IsSimpleEdition()) {
        if (const QScreen *s = screen())
            setGeometry(QRect(QPoint(0, 0), s->size()));
    }
    listform::RestoreListLayout(*DBGridEh1, LayoutFile, objectName(), true);
    if (OpenOnShow && listQuery()) {
        liststream::Follow(*DBGridEh1, *listQuery());
        SetDataSetSQL(*listQuery(), ListSQL, ListParams);
        Reopen(*listQuery());
        listform::ApplyDateFormats(*DBGridEh1);
    }
    listform::SelectFirstDataColumn(*DBGridEh1);
    onFormShow();
}

void TVazozodarir_OperationRptListFrm::actRefreshExecute()
{
    db::Query *q = listQuery();
    if (!q || q->sql().trimmed().isEmpty())
        return;
    q->setFiltered(false);
    OpenSQL(*q, ListSQL, ListParams);
    listform::ApplyDateFormats(*DBGridEh1);
}

void TVazozodarir_OperationRptListFrm::actSearchExecute()
{
    // Confirming without a criterion leaves the full edition's list as it was.
    RunListFilter(*DBGridEh1, FilterSource, FilterCondition, IsSimpleEdition(), FilterParams);
    listform::ApplyDateFormats(*DBGridEh1);
}

bool TVazozodarir_OperationRptListFrm::actPrintExecute()
{
    return ListPrintGrid(*DBGridEh1, listform::ListPrintSetup(windowTitle(), PrintSubtitle),
                         QStringLiteral("打印") + windowTitle() + QStringLiteral(" 打印日期：") + todayText(),
                         listform::HasListPrintRight(PrintRight));
}

bool TVazozodarir_OperationRptListFrm::actOutExecute()
{
    return ListExportGrid(*DBGridEh1, QStringLiteral("导出") + windowTitle() + QStringLiteral("日期：") + todayText(),
                          listform::HasListPrintRight(PrintRight));
}

void TVazozodarir_OperationRptListFrm::actSetExecute()
{
    RunColumnSettings(*DBGridEh1, true);
}

void TVazozodarir_OperationRptListFrm::TitleClick(int column)
{
    listform::TitleClickSort(*DBGridEh1, column);
}

void TVazozodarir_OperationRptListFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!d->shown) {
        d->shown = true;
        listform::FitPanelHeight(Panel2);
        FormShow();
    }
}

void TVazozodarir_OperationRptListFrm::closeEvent(QCloseEvent *event)
{
    if (d->shown)
        listform::SaveListLayout(*DBGridEh1, LayoutFile, objectName(), true);
    QWidget::closeEvent(event);
}

void TVazozodarir_OperationRptListFrm::keyPressEvent(QKeyEvent *event)
{
    if (!listform::HandleListKey(*this, *event))
        QWidget::keyPressEvent(event);
}
