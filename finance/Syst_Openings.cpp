/*
 * Lets the user type the opening balances of customers, suppliers and money accounts, and then fix
 * them. Showing a window first has the openings functions bring its table in line with the master
 * records, then opens the query that the grid edits. Typed amounts pass from cell editor to row to
 * table, and postPending completes that path before openings are set or a window closes. Partners
 * are fixed a whole side at a time, with the state read back from the database, while a money
 * account is fixed by the date in its own row.
 */
#include "finance/Syst_Openings.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/export/GridPrinter.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/UiErrors.h"
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using openings::Side;

namespace {
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Posts an edit the user left in the grid; false when the post was refused.
bool postPending(db::DataSet *ds)
{
    // A missing or closed data set has nothing to post and counts as success, so a window whose
    // query was never opened can still close.
    return !ds || !ds->isActive() || ds->checkBrowseMode();
}

// The amount in the cell's editor and the row being edited reach the table before the window
// closes; a refused post keeps the window open on what was typed.
bool keepTyped(widgets::DataGrid *grid, db::DataSet *ds)
{
    // Starts as false, so a post cut short by an exception counts as refused.
    bool posted = false;
    widgets::guarded([&] {
        // The editor closes first: its text has to be in the row before the row is posted.
        grid->closeEditor();
        posted = postPending(ds);
    });
    return posted;
}
} // namespace

// ---------------------------------------------------------------- partners

TSyst_PartnerOriginallyFrm::TSyst_PartnerOriginallyFrm(Side side, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_side(side)
{
    const bool customer = side == Side::Customer;
    // One class serves both sides; the object name, captions, table and fields are what tell the
    // two windows apart.
    setObjectName(customer ? QStringLiteral("Syst_CusOriginallyFrm") : QStringLiteral("Syst_SupplierOriginallyFrm"));
    setWindowTitle(customer ? QStringLiteral("客户期初") : QStringLiteral("供应商期初"));
    resize(720, 520);

    InitQry = new db::Query(this);
    InitQry->setObjectName(QStringLiteral("InitQry"));
    // The list is a plain select, so the query is told which table its edits go to and which field
    // identifies the row.
    InitQry->setUpdateTable(openings::TableName(side));
    InitQry->setKeyFields({openings::KeyField(side)});
    // Openings decide every later balance of the partner: each row saved or deleted is logged
    // once it is written.
    const QString what = customer ? QStringLiteral("客户期初：") : QStringLiteral("供应商期初：");
    // The lambda holds copies of the caption and side because the constructor's locals are gone by
    // the time a row is posted.
    InitQry->on(db::DataSet::Event::AfterPost, [what, side](db::DataSet &ds) {
        WriteOperationLog(QStringLiteral("保存") + what + ds.value(openings::KeyField(side)).toString().trimmed());
    });
    // The key is remembered before the delete, since afterwards the deleted row can no longer be
    // read for the log.
    InitQry->on(db::DataSet::Event::BeforeDelete, [this, side](db::DataSet &ds) {
        m_deleting = ds.value(openings::KeyField(side)).toString().trimmed();
    });
    InitQry->on(db::DataSet::Event::AfterDelete, [this, what](db::DataSet &) { WriteOperationLog(QStringLiteral("删除") + what + m_deleting); });

    auto *outer = new QVBoxLayout(this);
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setFooterVisible(true);
    // Rows come from openings::Prepare, one per partner, so the grid itself neither adds nor
    // removes any. Deleting goes through the menu and deleteRow, which checks the state first.
    DBGridEh1->setAllowAppend(false);
    DBGridEh1->setAllowInsert(false);
    DBGridEh1->setAllowDelete(false);
    DBGridEh1->setDataSet(InitQry);
    DBGridEh1->addColumn(openings::KeyField(side), customer ? QStringLiteral("客户编号") : QStringLiteral("编号"), 90)->setReadOnly(true);
    DBGridEh1->addColumn(openings::NameField(side), customer ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), 220)
        ->setReadOnly(true);
    // These two amounts are the editable part of the list. showState looks the columns up by the
    // same field names to recolour them, so a renamed field has to change in both places.
    for (const auto &[field, title] : {std::pair{"fdblQmsl", "送货已开票"}, std::pair{"fdblQmykp", "送货未开票"}}) {
        widgets::GridColumn *c = DBGridEh1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 110);
        c->setFooterKind(widgets::FooterKind::Sum);
        c->setDisplayFormat(MoneyFormat);
    }
    outer->addWidget(DBGridEh1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(customer ? QStringLiteral("客户名称") : QStringLiteral("供应商"), this));
    FindEdt = new QLineEdit(this);
    FindEdt->setObjectName(QStringLiteral("FindEdt"));
    bottom->addWidget(FindEdt);
    StateLab = new QLabel(this);
    StateLab->setObjectName(QStringLiteral("StateLab"));
    bottom->addWidget(StateLab, 1);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("设定期初"), this);
    FunBtn = button(QStringLiteral("FunBtn"), QStringLiteral("功能"), this);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(FunBtn);
    outer->addLayout(bottom);

    FunPop = new QMenu(this);
    FunPop->setObjectName(QStringLiteral("FunPop"));
    PrintAct = FunPop->addAction(QStringLiteral("打印"));
    // The object names N1 and N2 are swapped between the sides: N1 deletes in the customer window
    // but prints in the supplier window. Code that looks actions up by name must take the side
    // into account.
    PrintAct->setObjectName(customer ? QStringLiteral("N2") : QStringLiteral("N1"));
    DeleteAct = FunPop->addAction(QStringLiteral("删除"));
    DeleteAct->setObjectName(customer ? QStringLiteral("N1") : QStringLiteral("N2"));

    connect(FindEdt, &QLineEdit::textChanged, this, [this] { applyFind(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { setOpenings(); });
    connect(FunBtn, &QPushButton::clicked, this, [this] {
        // Decided each time the menu opens, because the button's enabled state, kept by showState,
        // tells whether the openings are still open to change.
        DeleteAct->setVisible(BitBtn1->isEnabled());
        widgets::PopupOnScreen(FunPop, FunBtn);
    });
    connect(PrintAct, &QAction::triggered, this, [this] { print(); });
    connect(DeleteAct, &QAction::triggered, this, [this] { deleteRow(); });
    FormCreate();
}

void TSyst_PartnerOriginallyFrm::onFormShow()
{
    db::Connection *con = CommonConnection();
    if (!con)
        return;
    // Has to run before the query opens, so that partners added since the last visit already have
    // a row to type into.
    openings::Prepare(*con, m_side);
    InitQry->close();
    InitQry->setConnection(con);
    InitQry->setSql(openings::ListSql(m_side));
    InitQry->open();
    FindEdt->clear();
    // Called directly because clearing an already empty box emits no textChanged; the call makes
    // sure no filter is left on.
    applyFind();
    showState();
}

void TSyst_PartnerOriginallyFrm::done(int result)
{
    // Returning without calling the base class leaves the window open, so the user can correct the
    // refused row.
    if (!keepTyped(DBGridEh1, InitQry))
        return;
    TVazozodarir_FormatAllBillEdtFrm::done(result);
}

// Takes the state from the database rather than from what this window did, so it also shows a
// setting made at another workstation. It runs after showing, after a successful setting and after
// a failed one.
void TSyst_PartnerOriginallyFrm::showState()
{
    const QDate day = openings::SetDate(*CommonConnection(), m_side);
    m_set = day.isValid();
    // A side marked as set without a date arrives here as 1 January 1900 and is shown with that
    // day, still locked.
    StateLab->setText(m_set ? QStringLiteral("设定日期：") + day.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("请设定期初数"));
    DBGridEh1->setReadOnly(m_set);
    for (const char *field : {"fdblQmsl", "fdblQmykp"})
        DBGridEh1->columnByField(QString::fromLatin1(field))->setColor(m_set ? ReadOnlyColumnColor : QColor(Qt::white));
    // The button doubles as the flag for "not yet set": the menu and deleteRow both test whether
    // it is enabled.
    BitBtn1->setEnabled(!m_set);
}

void TSyst_PartnerOriginallyFrm::applyFind()
{
    // Filtered in the program: the text is matched as typed, quotes and wildcards included.
    const QString text = FindEdt->text().trimmed();
    const QString field = openings::NameField(m_side);
    if (text.isEmpty()) {
        InitQry->setFiltered(false);
        return;
    }
    // Text and field name are captured by value, so the filter keeps working on the text of this
    // call. Matching is by substring without regard to case: "ab" finds "XAB Trading".
    InitQry->setFilterFunction([text, field](const db::DataSet &ds) {
        return ds.value(field).toString().contains(text, Qt::CaseInsensitive);
    });
    InitQry->setFiltered(true);
}

// Fixes the openings of the whole side, not of the selected row. The steps run from question to
// data check to posting to the database call, and each may end the action before anything has been
// set.
void TSyst_PartnerOriginallyFrm::setOpenings()
{
    const bool customer = m_side == Side::Customer;
    if (!AskYesNo(customer ? QStringLiteral("确定所有客户的欠款和欠票都输入正确，确定操作吗？")
                           : QStringLiteral("此操作只能做一次，确定所有供应商的期初应付款和欠票都输入正确，确定操作吗？")))
        return;
    if (!InitQry->isActive() || InitQry->isEmpty()) {
        ShowMsg(QStringLiteral("没有数据"));
        return;
    }
    // The row still being edited is written first, so the database function does not run ahead of
    // the last typed amount.
    if (!postPending(InitQry))
        return;
    try {
        openings::SetOpenings(*CommonConnection(), m_side, LoginDate, CurrentPeriodId);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        // Another workstation may have set them meanwhile: show what the database holds.
        showState();
        return;
    }
    // Reached only when no exception was thrown, so the log holds no entry for a failed setting.
    WriteOperationLog(customer ? QStringLiteral("设定客户期初") : QStringLiteral("设定供应商期初"));
    ShowMsg(QStringLiteral("设定成功"));
    showState();
}

void TSyst_PartnerOriginallyFrm::deleteRow()
{
    // Checks the state again rather than relying on the menu item being hidden. A deleted partner
    // that still exists in the master table gets a new row with zero amounts the next time the
    // window is shown, so deleting amounts to a reset.
    if (!BitBtn1->isEnabled() || !InitQry->isActive() || InitQry->isEmpty())
        return;
    InitQry->deleteRecord();
}

void TSyst_PartnerOriginallyFrm::print()
{
    const bool customer = m_side == Side::Customer;
    gridexport::PrintSetup setup;
    setup.headerLines = {customer ? QStringLiteral("客户期初数") : QStringLiteral("供应商期初数")};
    setup.footerLeft = (customer ? QStringLiteral("version.dll      打  印  日  期：") : QStringLiteral("version.dll     打  印  日  期："))
                       + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    setup.marginMm = 2;
    ListPrintGrid(*DBGridEh1, setup, QStringLiteral("打印") + windowTitle(), true);
}

TSyst_CusOriginallyFrm::TSyst_CusOriginallyFrm(QWidget *parent) : TSyst_PartnerOriginallyFrm(Side::Customer, parent) {}

TSyst_SupplierOriginallyFrm::TSyst_SupplierOriginallyFrm(QWidget *parent) : TSyst_PartnerOriginallyFrm(Side::Supplier, parent)
{
    // Leaving the grid keeps what was typed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && DBGridEh1->isAncestorOf(old) && now && now != DBGridEh1 && !DBGridEh1->isAncestorOf(now))
            postPending(InitQry);
    });
}

// ---------------------------------------------------------------- money accounts

TSyst_PrimeReceiveAndPayOutFrm::TSyst_PrimeReceiveAndPayOutFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Syst_PrimeReceiveAndPayOutFrm"));
    setWindowTitle(QStringLiteral("出纳期初"));
    resize(520, 420);
    CwQry = new db::Query(this);
    CwQry->setObjectName(QStringLiteral("CwQry"));
    // CwName is the key, so edits and deletes find their row by account name, and the log uses the
    // same name.
    CwQry->setUpdateTable(QStringLiteral("CwBalance"));
    CwQry->setKeyFields({QStringLiteral("CwName")});
    CwQry->on(db::DataSet::Event::AfterPost, [](db::DataSet &ds) {
        WriteOperationLog(QStringLiteral("保存出纳期初：") + ds.value(QStringLiteral("CwName")).toString().trimmed());
    });
    // As with the partners, the name is saved while the row still exists.
    CwQry->on(db::DataSet::Event::BeforeDelete, [this](db::DataSet &ds) { m_deleting = ds.value(QStringLiteral("CwName")).toString().trimmed(); });
    CwQry->on(db::DataSet::Event::AfterDelete, [this](db::DataSet &) { WriteOperationLog(QStringLiteral("删除出纳期初：") + m_deleting); });

    auto *outer = new QVBoxLayout(this);
    DBGridEh3 = new widgets::DataGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setFooterVisible(true);
    DBGridEh3->setAllowAppend(false);
    DBGridEh3->setAllowInsert(false);
    DBGridEh3->setAllowDelete(false);
    DBGridEh3->setDataSet(CwQry);
    DBGridEh3->addColumn(QStringLiteral("CwName"), QStringLiteral("名称"), 200)->setReadOnly(true);
    // Fdbl1 is the amount typed by the user; the Fstr1 column beside it shows the setting date and
    // stays read-only. A filled Fstr1 is what marks an account as set.
    widgets::GridColumn *amount = DBGridEh3->addColumn(QStringLiteral("Fdbl1"), QStringLiteral("期初金额"), 110);
    amount->setFooterKind(widgets::FooterKind::Sum);
    amount->setDisplayFormat(MoneyFormat);
    DBGridEh3->addColumn(QStringLiteral("Fstr1"), QStringLiteral("设定日期"), 100)->setReadOnly(true);
    // Without this policy the grid would not emit customContextMenuRequested, and the delete menu
    // would never open.
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(DBGridEh3, 1);
    Label1 = new QLabel(QStringLiteral("系统从设定日期开始计算现金日明细，银行明细，承兑明细"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    outer->addWidget(Label1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("设定期初"), this);
    row->addWidget(SpeedButton1);
    outer->addLayout(row);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("删除"));
    N1->setObjectName(QStringLiteral("N1"));

    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh3->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, [this] { deleteRow(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { setAccounts(); });
    connect(DBGridEh3, &widgets::DataGrid::cellDoubleClicked, this, [this](int r, int) { openBills(r); });
    // Whether the amount may be edited depends on the current row, so it is worked out again when
    // the row changes and when the rows are reloaded.
    connect(CwQry, &db::DataSet::currentChanged, this, [this] { followRow(); });
    connect(CwQry, &db::DataSet::rowsReset, this, [this] { followRow(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && DBGridEh3->isAncestorOf(old) && now && now != DBGridEh3 && !DBGridEh3->isAncestorOf(now))
            postPending(CwQry);
    });
    FormCreate();
}

void TSyst_PrimeReceiveAndPayOutFrm::onFormShow()
{
    if (!CommonConnection())
        return;
    // Adds missing accounts before the list is read, so a new bank appears at once.
    openings::PrepareCash(*CommonConnection());
    reload();
}

void TSyst_PrimeReceiveAndPayOutFrm::done(int result)
{
    if (!keepTyped(DBGridEh3, CwQry))
        return;
    TVazozodarir_FormatAllBillEdtFrm::done(result);
}

void TSyst_PrimeReceiveAndPayOutFrm::reload()
{
    CwQry->close();
    CwQry->setConnection(CommonConnection());
    CwQry->setSql(openings::CashListSql());
    CwQry->open();
    // Sets the column's state for the first row explicitly, without depending on which signals the
    // reopening raised.
    followRow();
}

void TSyst_PrimeReceiveAndPayOutFrm::followRow()
{
    // An account already set keeps its opening: a typed amount would never reach CwMoney.
    const bool set = CwQry->isActive() && !CwQry->isEmpty() && !CwQry->value(QStringLiteral("Fstr1")).toString().trimmed().isEmpty();
    // Locking and colour apply to the entire column, not to one cell: both switch as the user
    // moves between set and unset accounts. With no current row the column is left editable and
    // white.
    DBGridEh3->columnByField(QStringLiteral("Fdbl1"))->setReadOnly(set);
    DBGridEh3->columnByField(QStringLiteral("Fdbl1"))->setColor(set ? ReadOnlyColumnColor : QColor(Qt::white));
}

// Can be used repeatedly: accounts that already carry a date are left alone, so a later run fixes
// just those added since.
void TSyst_PrimeReceiveAndPayOutFrm::setAccounts()
{
    if (!postPending(CwQry))
        return;
    // The name is noted before the reload, because reopening the query loses the position and the
    // new dates can change the sort order. locate then returns to the same account.
    const QString name = CwQry->isActive() && !CwQry->isEmpty() ? CwQry->value(QStringLiteral("CwName")).toString() : QString();
    openings::SetCash(*CommonConnection(), LoginDate);
    WriteOperationLog(QStringLiteral("设定出纳期初"));
    reload();
    if (!name.isEmpty())
        CwQry->locate(QStringLiteral("CwName"), name);
    ShowMsg(QStringLiteral("设定成功"));
}

// Opens the bill list for a double-clicked bill account that has not been set; for other accounts
// the double click does nothing here.
void TSyst_PrimeReceiveAndPayOutFrm::openBills(int row)
{
    if (row < 0 || row >= CwQry->recordCount())
        return;
    // The checks below read the current record, so the clicked row is made current first.
    CwQry->moveTo(row);
    const QString name = CwQry->value(QStringLiteral("CwName")).toString().trimmed();
    if (!openings::IsBillAccount(name) || !CwQry->value(QStringLiteral("Fstr1")).toString().trimmed().isEmpty())
        return;
    if (!postPending(CwQry))
        return;
    QWidget *w = EnsureRegisteredWindow(QStringLiteral("TFinan_BillDetail_ListRepFrm"));
    if (!w)
        return;
    // The window receives its context before it is run modally: the account name as its title and
    // the opening amount, as text, in the BillAmount property.
    w->setWindowTitle(name);
    w->setProperty("BillAmount", CwQry->value(QStringLiteral("Fdbl1")).toString());
    DialogService::current().execModal(w);
}

void TSyst_PrimeReceiveAndPayOutFrm::deleteRow()
{
    if (!CwQry->isActive() || CwQry->isEmpty())
        return;
    // The fixed accounts stay; PrepareCash would add them again at the next showing anyway, with
    // their amounts back at zero.
    if (openings::IsFixedCashAccount(CwQry->value(QStringLiteral("CwName")).toString()))
        return;
    CwQry->deleteRecord();
}

void RegisterOpeningWindows()
{
    // The names are the keys by which windows are looked up, as openBills does for its list, so
    // they must match the callers' strings exactly. The factories create a window on request,
    // without a parent.
    RegisterWindow(QStringLiteral("TSyst_CusOriginallyFrm"), WindowKind::Edit, [] { return new TSyst_CusOriginallyFrm; });
    RegisterWindow(QStringLiteral("TSyst_SupplierOriginallyFrm"), WindowKind::Edit, [] { return new TSyst_SupplierOriginallyFrm; });
    RegisterWindow(QStringLiteral("TSyst_PrimeReceiveAndPayOutFrm"), WindowKind::Edit,
                   [] { return new TSyst_PrimeReceiveAndPayOutFrm; });
}
