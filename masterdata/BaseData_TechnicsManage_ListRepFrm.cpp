/*
 * Keeps processes in a tree and shows, in a grid beside it, the price items of the process
 * clicked. The tree reads sGxSortQry and the grid bomQry; TreeClick links them and stores
 * CurrentProcessId and CurrentProcessName, which a new item later takes over. Two small dialogs
 * gather a process's fields: the add dialog writes through the catalogue's AddProcess while it
 * stays open, the modify dialog hands its entries back for the catalogue to write. Price items
 * open on one reused card, which must be given its process and item name before OpenItem. After a
 * dialog closes, the tree or the item list is read again.
 */
#include "masterdata/BaseData_TechnicsManage.h"
#include "masterdata/BaseData_TechnicsManage_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/GridOutput.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Technics.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/export/GridPrinter.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {
// Set by the constructor and cleared by QPointer when the window is destroyed, so instance() gives
// null rather than a dangling pointer once the catalogue is gone.
QPointer<TBaseData_TechnicsManage_ListRepFrm> g_catalogue;

// ReloadTree compares the query's text with this constant to tell whether the tree's statement is
// already loaded.
const QString TreeSql = technicsmanage::ProcessTreeSql();

QStringList stages()
{
    return {QStringLiteral("印前"), QStringLiteral("印刷"), QStringLiteral("印后")};
}

QToolButton *toolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// The controls both process dialogs share, laid out in one form.
template<class Dlg>
void buildProcessDialog(Dlg *d, const QString &codeCaption, const QString &nameCaption, bool captionHidden)
{
    // Dlg needs no common base with these fields: the template works for a class that has members
    // of these names and is a QWidget. The member names must therefore stay the same in both
    // dialogs.
    d->CodeEdt = new QLineEdit(d);
    d->CodeEdt->setObjectName(QStringLiteral("CodeEdt"));
    // The limits also cut text set by code, so the edit may show less than a longer stored value.
    d->CodeEdt->setMaxLength(4);
    d->NameEdt = new QLineEdit(d);
    d->NameEdt->setObjectName(QStringLiteral("NameEdt"));
    d->NameEdt->setMaxLength(50);
    d->ComboBox1 = new QComboBox(d);
    d->ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    d->ComboBox1->addItems(stages());
    // The text must match an entry of stages() exactly. On a combo box that is not editable, an
    // unknown text leaves the selection as it was, here on the first stage.
    d->ComboBox1->setCurrentText(QStringLiteral("印后"));
    d->ScCbx = new QCheckBox(QStringLiteral("生产工序"), d);
    d->ScCbx->setObjectName(QStringLiteral("ScCbx"));
    d->BjCbx = new QCheckBox(QStringLiteral("报价工序"), d);
    d->BjCbx->setObjectName(QStringLiteral("BjCbx"));
    d->CheckBox1 = new QCheckBox(QStringLiteral("需派工"), d);
    d->CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    d->CheckBox2 = new QCheckBox(captionHidden ? QStringLiteral("隐藏") : QStringLiteral("打印时隐藏标题"), d);
    d->CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // The box is never shown but still takes part: readFields returns its state and the modify
    // dialog loads it, so the stored flag has a place to live between reading and writing.
    d->CheckBox2->setVisible(false);
    auto *form = new QFormLayout;
    form->addRow(codeCaption, d->CodeEdt);
    form->addRow(nameCaption, d->NameEdt);
    form->addRow(QStringLiteral("工序类型"), d->ComboBox1);
    auto *flags = new QHBoxLayout;
    flags->addWidget(d->ScCbx);
    flags->addWidget(d->BjCbx);
    flags->addWidget(d->CheckBox1);
    flags->addWidget(d->CheckBox2);
    form->addRow(flags);
    auto *outer = new QVBoxLayout(d);
    outer->addLayout(form);
    // The button row is empty but for its stretch and must stay the last item of the outer layout,
    // because buttonRow finds it by that position. Each dialog then adds its own buttons, which
    // the stretch pushes to the right.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    outer->addLayout(buttons);
}

// Collects the entries for both dialogs' fields(). Code and name are left out: AddProcess takes
// them as separate arguments, and ModifyProcessExecute gets the code from the tree and the name
// from the edit.
template<class Dlg>
technics::ProcessFields readFields(const Dlg *d)
{
    technics::ProcessFields f;
    f.stage = d->ComboBox1->currentText().trimmed();
    f.production = d->ScCbx->isChecked();
    f.quotation = d->BjCbx->isChecked();
    f.dispatch = d->CheckBox1->isChecked();
    f.hideCaption = d->CheckBox2->isChecked();
    return f;
}

// Call this after buildProcessDialog, which makes the layout it searches. Both constructors skip
// adding their buttons to a row if the result is null.
QHBoxLayout *buttonRow(QWidget *d)
{
    auto *outer = qobject_cast<QVBoxLayout *>(d->layout());
    return outer ? qobject_cast<QHBoxLayout *>(outer->itemAt(outer->count() - 1)->layout()) : nullptr;
}

// The two process dialogs open at a quarter of the screen's width from its left and at a part
// of its height from its top (the add dialog half way down, the modify dialog a third), not
// centred as the small dialogs otherwise are: the catalogue's tree stays in sight above them.
void placeOnScreen(QWidget *w, int heightDivisor)
{
    if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        // Adding left and top keeps the dialog on its own screen when that screen does not start
        // at 0,0. With an available area of 1600 by 900 starting at x 1920, the add dialog goes to
        // x 1920 + 400 = 2320 and y 450, the modify dialog to the same x and y 300.
        const QRect g = s->availableGeometry();
        w->move(g.left() + g.width() / 4, g.top() + g.height() / heightDivisor);
    }
}
} // namespace

// Asked twice on purpose of use: setMaintainEnabled greys the commands when the window is shown,
// and the add, modify, delete and new-item handlers ask again when they run, so a handler called
// directly is held to the same right.
bool MayMaintainTechnics()
{
    // Without a main window (tools, tests) nothing is governed.
    return !MainWindow() || MainActionGranted(TechnicsMaintainRight);
}

// ---- catalogue ----

TBaseData_TechnicsManage_ListRepFrm::TBaseData_TechnicsManage_ListRepFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_TechnicsManage_ListRepFrm"));
    setWindowTitle(QStringLiteral("工序管理"));
    g_catalogue = this;
    const bool simple = IsSimpleEdition();

    // Neither query has a connection yet. This one gets it in ReloadTree, and its table and key
    // name the rows that changes go to; bomQry is for display only.
    sGxSortQry = new db::Query(this);
    sGxSortQry->setObjectName(QStringLiteral("sGxSortQry"));
    sGxSortQry->setUpdateTable(QStringLiteral("gxb"));
    sGxSortQry->setKeyFields({QStringLiteral("fstrGxId")});
    bomQry = new db::Query(this);
    bomQry->setObjectName(QStringLiteral("bomQry"));
    bomQry->setReadOnly(true);

    auto *outer = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("右键增加,修改分类"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ZolmDBTree1 = new widgets::CategoryTree(this);
    ZolmDBTree1->setObjectName(QStringLiteral("ZolmDBTree1"));
    ZolmDBTree1->setDataField(QStringLiteral("fstrGxId"));
    ZolmDBTree1->setFieldCodeName(QStringLiteral("fstrGxName"));
    ZolmDBTree1->setFieldCodeRuls(QStringLiteral("222"));
    ZolmDBTree1->setMaxLevel(3);
    ZolmDBTree1->setDataSet(sGxSortQry);
    ZolmDBTree1->setRootIsDecorated(false);
    ZolmDBTree1->setHeaderHidden(true);
    ZolmDBTree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZolmDBTree1->setFixedWidth(180);
    ZolmDBTree1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree hands over caption first and text second, while showPlainMessage takes the text
    // first, so the two are swapped here.
    ZolmDBTree1->setMessageHandler(
        [](const QString &caption, const QString &text) { DialogService::current().showPlainMessage(text, caption); });
    left->addWidget(Label1);
    left->addWidget(ZolmDBTree1, 1);
    middle->addLayout(left);

    DBGridEh2 = new widgets::DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setFooterVisible(true);
    DBGridEh2->setTitleSort(true);
    DBGridEh2->setDataSet(bomQry);
    // The row number column is there in both editions; the others depend on the edition. TreeClick
    // and RefreshExecute fill the same grid with different statements, so a field added here has
    // to come from both.
    DBGridEh2->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    if (simple) {
        DBGridEh2->addColumn(QStringLiteral("fstrGxName2"), QStringLiteral("名称"), 140);
        DBGridEh2->addColumn(QStringLiteral("fstr4"), QStringLiteral("派工方式"), 80);
        DBGridEh2->addColumn(QStringLiteral("fstrmemo"), QStringLiteral("工序详细要求"), 260);
    } else {
        const QList<std::pair<const char *, const char *>> cols{
            {"fstrGxId", "编号"}, {"fstrGxName", "工序"}, {"fstrGxName2", "名称"}, {"fstrGxId2", "简称"},
            {"fstr4", "派工方式"}, {"fstr3", "上报方式"}, {"fstrUnit", "单位"}, {"fdblPrice", "间接客户"},
            {"fdblPrice1", "直接客户"}, {"fdblPrice2", "VIP"}, {"fstr1", "计价方式"},
            // Each rule's tick and its figure share one upper title.
            {"fbit1", "总价小于按|启用"}, {"fdblGzjg", "总价小于按|金额"}, {"fbit2", "单价小按|启用"},
            {"fdblDjx", "单价小按|单价"}, {"fbit3", "单价大按|启用"}, {"fdblDjd", "单价大按|单价"},
            {"fdbl3", "核算价格"}};
        for (const auto &[field, title] : cols) {
            // The field name's prefix decides the look: fbit1 gets a width of 60 and a check box,
            // fdblGzjg a width of 80 and plain text. A new yes/no column needs the fbit prefix to
            // be drawn as a tick.
            widgets::GridColumn *c = DBGridEh2->addColumn(QString::fromUtf8(field), QString::fromUtf8(title),
                                                          QByteArray(field).startsWith("fbit") ? 60 : 80);
            if (QByteArray(field).startsWith("fbit"))
                c->setCheckBoxes(true);
        }
    }
    middle->addWidget(DBGridEh2, 1);
    outer->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    sbtn_new = toolButton(QStringLiteral("sbtn_new"), QStringLiteral("新增"), this);
    sbtn_refresh = toolButton(QStringLiteral("sbtn_refresh"), QStringLiteral("刷新"), this);
    bottom->addWidget(sbtn_new);
    bottom->addWidget(sbtn_refresh);
    fontPop = new QMenu(this);
    fontPop->setObjectName(QStringLiteral("fontPop"));
    N1 = fontPop->addAction(QStringLiteral("打印"));
    N1->setObjectName(QStringLiteral("N1"));
    N4 = fontPop->addAction(QStringLiteral("导出"));
    N4->setObjectName(QStringLiteral("N4"));
    // The simple edition offers print and export as two buttons, the other one as a menu under
    // SeachBtn. Both ways end in PrintExecute and ExportExecute. Just one branch creates its
    // buttons, so code that touches them must ask for the edition first.
    if (simple) {
        WexBitBtn5 = new QPushButton(QStringLiteral("打印"), this);
        WexBitBtn5->setObjectName(QStringLiteral("WexBitBtn5"));
        WexBitBtn4 = new QPushButton(QStringLiteral("导出Excel"), this);
        WexBitBtn4->setObjectName(QStringLiteral("WexBitBtn4"));
        bottom->addWidget(WexBitBtn5);
        bottom->addWidget(WexBitBtn4);
        connect(WexBitBtn5, &QPushButton::clicked, this, [this] { PrintExecute(); });
        connect(WexBitBtn4, &QPushButton::clicked, this, [this] { ExportExecute(); });
    } else {
        SeachBtn = toolButton(QStringLiteral("SeachBtn"), QStringLiteral("功能"), this);
        SeachBtn->setToolTip(QStringLiteral("功能菜单"));
        bottom->addWidget(SeachBtn);
        connect(SeachBtn, &QToolButton::clicked, this,
                [this] { widgets::PopupOnScreen(fontPop, SeachBtn); });
    }
    bottom->addStretch();
    outer->addLayout(bottom);

    treePop = new QMenu(this);
    treePop->setObjectName(QStringLiteral("treePop"));
    MenuItem1 = treePop->addAction(QStringLiteral("增加分类"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    N2 = treePop->addAction(QStringLiteral("修改分类"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = treePop->addAction(QStringLiteral("删除分类"));
    N3->setObjectName(QStringLiteral("N3"));

    connect(ZolmDBTree1, &QTreeWidget::itemClicked, this, [this] { TreeClick(); });
    // For scroll areas such as a tree, Qt gives this position in the viewport's coordinates, so it
    // is the viewport that maps it to the screen.
    connect(ZolmDBTree1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { treePop->popup(ZolmDBTree1->viewport()->mapToGlobal(pos)); });
    connect(MenuItem1, &QAction::triggered, this, [this] { AddProcessExecute(); });
    connect(N2, &QAction::triggered, this, [this] { ModifyProcessExecute(); });
    connect(N3, &QAction::triggered, this, [this] { DeleteProcessExecute(); });
    connect(N1, &QAction::triggered, this, [this] { PrintExecute(); });
    connect(N4, &QAction::triggered, this, [this] { ExportExecute(); });
    connect(sbtn_new, &QToolButton::clicked, this, [this] { NewItemExecute(); });
    connect(sbtn_refresh, &QToolButton::clicked, this, [this] { RefreshExecute(); });
    connect(DBGridEh2, &widgets::DataGrid::cellDoubleClicked, this, [this] { OpenItemExecute(); });
    // Sorting is skipped until a click on the tree or a refresh has opened the item list.
    connect(DBGridEh2, &widgets::DataGrid::titleClicked, this, [this](int column) {
        if (bomQry->isActive())
            ToggleGridSort(DBGridEh2->column(column), bomQry);
    });
    resize(860, 520);
    // All three constructors here call this last, when their controls exist.
    FormCreate();
}

TBaseData_TechnicsManage_ListRepFrm::~TBaseData_TechnicsManage_ListRepFrm() = default;

TBaseData_TechnicsManage_ListRepFrm *TBaseData_TechnicsManage_ListRepFrm::instance()
{
    return g_catalogue.data();
}

// Covers just the commands that change data; refresh, print and export stay usable without the
// right.
void TBaseData_TechnicsManage_ListRepFrm::setMaintainEnabled()
{
    const bool may = MayMaintainTechnics();
    for (QAction *a : {MenuItem1, N2, N3})
        a->setEnabled(may);
    sbtn_new->setEnabled(may);
}

// Opens the tree but no item list: the grid has no rows to show until a process is clicked or the
// refresh button is pressed.
void TBaseData_TechnicsManage_ListRepFrm::onFormShow()
{
    setMaintainEnabled();
    ReloadTree();
}

// Reads the processes again and rebuilds the tree from them. Node pointers taken before the call
// are invalid afterwards and the selection is lost, so callers keep the code and use selectNode to
// return to it. CurrentProcessId is left alone. Without a connection, or when the query fails, the
// old nodes stay.
void TBaseData_TechnicsManage_ListRepFrm::ReloadTree()
{
    if (!CommonConnection())
        return;
    sGxSortQry->setConnection(CommonConnection());
    try {
        // An open query that already holds this statement is just refreshed; a first call, or one
        // after the query was closed, sets the statement and opens it.
        if (sGxSortQry->isActive() && sGxSortQry->sql() == TreeSql) {
            sGxSortQry->refresh();
        } else {
            sGxSortQry->close();
            sGxSortQry->setSql(TreeSql);
            sGxSortQry->open();
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    ZolmDBTree1->clear();
    ZolmDBTree1->Reload();
}

// Moves to a process by code and loads its items. Returns false and changes nothing if the tree
// has no such node.
bool TBaseData_TechnicsManage_ListRepFrm::selectNode(const QString &code)
{
    QTreeWidgetItem *node = ZolmDBTree1->findNode(code);
    if (!node)
        return false;
    ZolmDBTree1->setCurrentItem(node);
    // itemClicked comes from the mouse, not from setCurrentItem, so the items have to be loaded by
    // an explicit call.
    TreeClick();
    return true;
}

void TBaseData_TechnicsManage_ListRepFrm::TreeClick()
{
    QTreeWidgetItem *node = ZolmDBTree1->currentItem();
    if (!node || !CommonConnection())
        return;
    // These two follow the last process loaded, not the tree's current node, and outlive a rebuild
    // of the tree. NewItemExecute hands them to the card.
    CurrentProcessId = ZolmDBTree1->NodeCode(node);
    CurrentProcessName = ZolmDBTree1->NodeName(node);
    OpenSQL(*bomQry, technicsmanage::PriceItemsOfProcessSql(),
            {{QStringLiteral("code"), CurrentProcessId}});
}

// Lists the items of all processes in place of one. CurrentProcessId keeps its value, so the grid
// may then hold rows of processes other than that one.
void TBaseData_TechnicsManage_ListRepFrm::RefreshExecute()
{
    if (CommonConnection())
        OpenSQL(*bomQry, technicsmanage::AllPriceItemsSql());
}

// Passes no statement, so the list keeps the scope it had, one process or all of them. A list not
// opened yet stays closed.
void TBaseData_TechnicsManage_ListRepFrm::ReopenItems()
{
    if (bomQry->isActive())
        Reopen(*bomQry);
}

// Adds one process and returns true only after the commit. The add dialog clears its entries on
// true and keeps them on false, so each refusal has to return false. The stage is checked first,
// then the name; the code gets no check of its own here before it goes to AddNode.
bool TBaseData_TechnicsManage_ListRepFrm::AddProcess(const QString &code, const QString &name,
                                                     const technics::ProcessFields &fields)
{
    if (fields.stage.isEmpty()) {
        ShowMsg(technics::StageMissingText);
        return false;
    }
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("工序名称")));
        return false;
    }
    // AddNode works on the tree's data set, so that is opened first if need be, for instance when
    // no earlier reload succeeded.
    if (!sGxSortQry->isActive())
        ReloadTree();
    db::Connection &con = CON();
    const bool simple = IsSimpleEdition();
    // Only the simple edition refuses a name that is already in use; elsewhere the name goes on to
    // AddNode unchecked.
    if (simple && SQLHasRows(technicsmanage::ProcessNamedSql(), {{QStringLiteral("n"), n}})) {
        ShowMsg(GetDuplicateMsg(n));
        return false;
    }
    bool added = false;
    try {
        // The node and its further fields belong together: the commit comes after both writes, so
        // an exception from the second one skips it. If AddNode declines, the method leaves
        // without a commit and without rebuilding the tree.
        db::Transaction tx(con);
        if (!ZolmDBTree1->AddNode(c, n))
            return false;
        technics::WriteNewProcessFields(con, c, fields, simple);
        tx.commit();
        added = true;
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // The tree shows processes only: a field item added under one goes out of the tree again,
    // and after a failure the rows are read back as they are.
    ReloadTree();
    // Runs after the rebuild, since earlier nodes are gone by then. For a code that the tree does
    // not list, selectNode finds nothing and the result is still true.
    if (added)
        selectNode(c);
    return added;
}

void TBaseData_TechnicsManage_ListRepFrm::AddProcessExecute()
{
    if (!MayMaintainTechnics())
        return;
    auto *dlg = new TBaseData_TechnicsAddFrm(this, this);
    dlg->setWindowTitle(QStringLiteral("增加工序"));
    // The dialog's result is not needed: each press of its confirm button has already saved a
    // process through AddProcess, and several can be added before it closes.
    DialogService::current().execModal(dlg);
    delete dlg;
    ReloadTree();
}

void TBaseData_TechnicsManage_ListRepFrm::ModifyProcessExecute()
{
    if (!MayMaintainTechnics())
        return;
    QTreeWidgetItem *node = ZolmDBTree1->currentItem();
    if (!node) {
        ShowMsg(QStringLiteral("请选中要修改的工序!"));
        return;
    }
    // Only top-level nodes can be modified. For a node below another one the tree is just read
    // again, with no dialog.
    if (node->parent()) {
        ReloadTree();
        return;
    }
    // The code is copied before the reload below destroys the node. It is also the key used for
    // writing, rather than the text of the locked code edit.
    const QString code = ZolmDBTree1->NodeCode(node);
    TBaseData_TechnicsModify_DocuFrm dlg(this);
    dlg.setWindowTitle(QStringLiteral("修改工序"));
    dlg.load(code, ZolmDBTree1->NodeName(node));
    // The entries are checked after the dialog has closed. A missing stage or name brings a
    // message and nothing is written; the tree is then reloaded and the process selected again in
    // either case.
    if (DialogService::current().execModal(&dlg) == QDialog::Accepted) {
        const technics::ProcessFields f = dlg.fields();
        const QString name = dlg.NameEdt->text().trimmed();
        if (f.stage.isEmpty()) {
            ShowMsg(technics::StageMissingText);
        } else if (name.isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("工序名称")));
        } else {
            try {
                technics::ModifyProcess(CON(), code, name, f, IsSimpleEdition());
            } catch (...) {
                ReportApplicationException(std::current_exception());
            }
        }
    }
    ReloadTree();
    if (selectNode(code))
        return;
}

void TBaseData_TechnicsManage_ListRepFrm::DeleteProcessExecute()
{
    if (!MayMaintainTechnics())
        return;
    QTreeWidgetItem *node = ZolmDBTree1->currentItem();
    if (!node) {
        ShowMsg(QStringLiteral("请选中要删除的工序!"));
        return;
    }
    const QString code = ZolmDBTree1->NodeCode(node);
    const QString name = ZolmDBTree1->NodeName(node);
    try {
        // Asked before the tree is touched. A refusal shows its reason and returns with tree, grid
        // and current process unchanged.
        const auto refusal = technics::ProcessDeleteRefusal(CON(), code, name, IsSimpleEdition());
        if (refusal != technics::DeleteRefusal::None) {
            ShowMsg(technics::DeleteRefusalText(refusal));
            return;
        }
        if (ZolmDBTree1->DeleteNode(code)) {
            ShowMsg(QStringLiteral("分类删除成功！"));
            // The current process no longer exists, so its id is cleared, which makes
            // NewItemExecute ask for a choice again, and the item list is closed. Deleting another
            // process leaves the list open.
            if (code == CurrentProcessId) {
                CurrentProcessId.clear();
                CurrentProcessName.clear();
                bomQry->close();
            }
        } else {
            ShowMsg(QStringLiteral("分类删除失败，请检查！"));
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    ReloadTree();
}

// Returns the existing card if there is one and otherwise makes one without a parent. A reused
// card still has the values of its last use, so callers set all four fields before OpenItem.
TBaseData_TechnicsManage_DocuFrm *TBaseData_TechnicsManage_ListRepFrm::ensureCard()
{
    if (auto *card = TBaseData_TechnicsManage_DocuFrm::instance())
        return card;
    return new TBaseData_TechnicsManage_DocuFrm;
}

void TBaseData_TechnicsManage_ListRepFrm::NewItemExecute()
{
    if (!MayMaintainTechnics())
        return;
    // Both are needed: after a rebuild the id may still be set while no node is selected, and a
    // node can be current without its items having been loaded.
    if (!ZolmDBTree1->currentItem() || CurrentProcessId.isEmpty()) {
        ShowMsg(QStringLiteral("请选择具体工艺"));
        return;
    }
    TBaseData_TechnicsManage_DocuFrm *card = ensureCard();
    card->ProcessId = CurrentProcessId;
    card->ProcessName = CurrentProcessName;
    // Tree nodes supply code and name only, so the stage is looked up by the code.
    card->ProcessStage = QueryString(technicsmanage::ProcessStageSql(), QStringLiteral("fstr1"),
                                     {{QStringLiteral("code"), CurrentProcessId}})
                             .trimmed();
    // This is what sets a new item apart from OpenItemExecute, which fills in the row's name.
    // Without it a reused card would keep the name of the item shown before.
    card->ItemName.clear();
    card->OpenItem();
    DialogService::current().execModal(card);
    ReopenItems();
}

void TBaseData_TechnicsManage_ListRepFrm::OpenItemExecute()
{
    if (!bomQry->isActive() || bomQry->isEmpty())
        return;
    TBaseData_TechnicsManage_DocuFrm *card = ensureCard();
    // The process comes from the row, not from CurrentProcessId, because after a refresh the grid
    // lists items of all processes. Process id and name are trimmed, while the item name is passed
    // on as read.
    card->ProcessId = bomQry->value(QStringLiteral("fstrGxId")).toString().trimmed();
    card->ProcessName = bomQry->value(QStringLiteral("fstrGxName")).toString().trimmed();
    card->ItemName = bomQry->value(QStringLiteral("fstrGxName2")).toString();
    card->ProcessStage = QueryString(technicsmanage::ProcessStageSql(), QStringLiteral("fstr1"),
                                     {{QStringLiteral("code"), card->ProcessId}})
                             .trimmed();
    card->OpenItem();
    DialogService::current().execModal(card);
    ReopenItems();
}

void TBaseData_TechnicsManage_ListRepFrm::PrintExecute()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    gridexport::PrintSetup setup;
    setup.headerLines = {windowTitle()};
    setup.footerLeft = VersionPrintFooter(QDate::currentDate());
    setup.marginMm = 2;
    // The simple edition passes an empty log text. Otherwise it is put together from the action,
    // the window title and the date, for example 打印工序管理 打印日期： followed by today's date.
    const QString log = IsSimpleEdition() ? QString()
                                          : QStringLiteral("打印") + windowTitle() + QStringLiteral(" 打印日期：") + today;
    ListPrintGrid(*DBGridEh2, setup, log, true);
}

void TBaseData_TechnicsManage_ListRepFrm::ExportExecute()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString log = IsSimpleEdition() ? QString()
                                          : QStringLiteral("导出") + windowTitle() + QStringLiteral(" 日期：") + today;
    ListExportGrid(*DBGridEh2, log, true);
}

// ---- add dialog ----

TBaseData_TechnicsAddFrm::TBaseData_TechnicsAddFrm(TBaseData_TechnicsManage_ListRepFrm *catalogue, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("BaseData_TechnicsAddFrm"));
    setWindowTitle(QStringLiteral("增加工序"));
    buildProcessDialog(this, QStringLiteral("工序编号"), QStringLiteral("工序名称"), true);
    // New processes start with the dispatch tick set; the production and quotation ticks start
    // empty.
    CheckBox1->setChecked(true);
    ConfirmBtn = new QPushButton(QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    // Qt makes push buttons in a dialog auto-default, so Enter in an edit would press one.
    // Switched off, Enter in the code or name edit does not save a half-filled process.
    ConfirmBtn->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    if (QHBoxLayout *row = buttonRow(this)) {
        row->addWidget(ConfirmBtn);
        row->addWidget(BitBtn2);
    }
    // Confirming does not accept the dialog: it saves and stays open for more, and the cancel
    // button is the one that closes it.
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TBaseData_TechnicsAddFrm::onFormShow()
{
    placeOnScreen(this, 2);
}

technics::ProcessFields TBaseData_TechnicsAddFrm::fields() const
{
    return readFields(this);
}

bool TBaseData_TechnicsAddFrm::ConfirmBtnClick()
{
    // The window registry can create this dialog while no catalogue exists; there is then nothing
    // to add to.
    if (!m_catalogue)
        return false;
    const bool added = m_catalogue->AddProcess(CodeEdt->text(), NameEdt->text(), fields());
    // Code and name alone are emptied. Stage and ticks stay for the next process, which often
    // shares them only if the user leaves them so; after a refusal all entries remain for
    // correction.
    if (added) {
        // Ready for the next process.
        CodeEdt->clear();
        NameEdt->clear();
        CodeEdt->setFocus();
    }
    return added;
}

// ---- modify dialog ----

TBaseData_TechnicsModify_DocuFrm::TBaseData_TechnicsModify_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_TechnicsModify_DocuFrm"));
    setWindowTitle(QStringLiteral("修改工序"));
    buildProcessDialog(this, QStringLiteral("工序编码："), QStringLiteral("工序名称："), false);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    if (QHBoxLayout *row = buttonRow(this)) {
        row->addWidget(BitBtn1);
        row->addWidget(BitBtn2);
    }
    // Here confirming only closes the dialog as accepted. Checking and writing are left to
    // ModifyProcessExecute, so the dialog changes no data by itself.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TBaseData_TechnicsModify_DocuFrm::onFormShow()
{
    placeOnScreen(this, 3);
}

// Fills the dialog and has to be called before it is run. The code is the key of the process and
// cannot be edited. Without a connection only code and name are filled in.
void TBaseData_TechnicsModify_DocuFrm::load(const QString &code, const QString &name)
{
    CodeEdt->setText(code);
    CodeEdt->setEnabled(false);
    QPalette p = CodeEdt->palette();
    // The edit's background takes the dialog's button colour, so that the locked code looks
    // locked.
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    CodeEdt->setPalette(p);
    NameEdt->setText(name);
    if (!CommonConnection())
        return;
    // The items carry the process name: a process with items keeps its name.
    NameEdt->setEnabled(!technics::ProcessHasItems(CON(), code));
    const technics::ProcessFields f = technics::ReadProcessFields(CON(), code);
    ComboBox1->setCurrentIndex(ComboBox1->findText(f.stage));
    if (ComboBox1->currentIndex() < 0)
        ComboBox1->setEditText(f.stage);
    BjCbx->setChecked(f.quotation);
    CheckBox2->setChecked(f.hideCaption);
    CheckBox1->setChecked(f.dispatch);
    ScCbx->setChecked(f.production);
}

technics::ProcessFields TBaseData_TechnicsModify_DocuFrm::fields() const
{
    return readFields(this);
}

// Registers how each window is created by name. The catalogue and the card hand back their live
// instance if they have one; the two process dialogs are made anew each time.
void RegisterTechnicsWindows()
{
    RegisterWindow(QStringLiteral("TBaseData_TechnicsManage_ListRepFrm"), WindowKind::Edit, [] {
        if (auto *catalogue = TBaseData_TechnicsManage_ListRepFrm::instance())
            return static_cast<QWidget *>(catalogue);
        return static_cast<QWidget *>(new TBaseData_TechnicsManage_ListRepFrm);
    });
    // The catalogue is looked up when the dialog is created, not at registration, so the dialog
    // gets the one open at that moment, or null.
    RegisterWindow(QStringLiteral("TBaseData_TechnicsAddFrm"), WindowKind::Edit,
                   [] { return new TBaseData_TechnicsAddFrm(TBaseData_TechnicsManage_ListRepFrm::instance()); });
    RegisterWindow(QStringLiteral("TBaseData_TechnicsModify_DocuFrm"), WindowKind::Edit,
                   [] { return new TBaseData_TechnicsModify_DocuFrm; });
    RegisterWindow(QStringLiteral("TBaseData_TechnicsManage_DocuFrm"), WindowKind::Edit, [] {
        if (auto *card = TBaseData_TechnicsManage_DocuFrm::instance())
            return static_cast<QWidget *>(card);
        return static_cast<QWidget *>(new TBaseData_TechnicsManage_DocuFrm);
    });
    RegisterTechnicsPickers();
}
