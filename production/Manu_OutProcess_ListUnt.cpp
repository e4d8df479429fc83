/*
 * Builds three grids over outsourcing orders: the order register, the register of order lines and
 * the progress list. The SQL, its parameters and the filter conditions come from the prodlists
 * rule functions, and the forms here place them in the inherited ListSQL, ListParams,
 * FilterCondition and FilterParams. The two line-level lists do this once in their constructors,
 * while the order register does it in onBeforeOpen because its statement depends on the chosen
 * radio button. The line-level lists open an order through ShowOutsourcingOrder, which shows the
 * registered order window modally for the bill number of the current row. The edition decides the
 * columns of the line register and whether it offers a button for new orders.
 */
#include "production/Manu_OutProcess_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/ListFormSupport.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_ProductionLists_Rules.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionListParts.h"
#include <QBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using prodlists::Col;

namespace {
// The key under which the order window is looked up. The register's DocumentFormClass,
// ShowOutsourcingOrder and AddClick share it, so it has to match the name the window is registered
// with.
const QString kOrderWindow = QStringLiteral("TManu_OutProcess_DocuFrm");
// Right checked twice in the line register: once to enable the add button and again when the
// button is clicked.
const QString kAddRight = QStringLiteral("Manu_OutProcess_DocuFrm_AddAct");

// A row of controls at the top of a list's upper panel.
QHBoxLayout *topRow(QFrame *panel)
{
    // The row belongs to the panel's layout once placed, so callers only add widgets to it and
    // must not delete it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    // With a box layout the row goes in at index 0, ahead of what the panel already holds. The
    // other branch is for a panel that has no layout yet, since QWidget::setLayout does not
    // replace an existing one.
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->insertLayout(0, row);
    else
        panel->setLayout(row);
    return row;
}
} // namespace

namespace prodlists {
// Returns true once the order was loaded and its window shown, whatever the user did in it. False
// means that nothing was shown: no registered window, an empty bill number, or a bill that did not
// open.
bool ShowOutsourcingOrder(const QString &wxd)
{
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(kOrderWindow);
    // An empty number stops here, so a list without a current order never reaches OpenBill.
    // Starting a new order therefore needs its own path, which is AddClick.
    if (!doc || wxd.isEmpty())
        return false;
    if (!doc->OpenBill(wxd))
        return false;
    // Modal, so callers go on only after the window is closed and can reload their list right
    // after this returns.
    DialogService::current().execModal(doc);
    return true;
}
} // namespace prodlists

// ---------------------------------------------------------------- order register

TManu_OutProcess_ListFrm::TManu_OutProcess_ListFrm(QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutProcess_ListFrm"));
    setWindowTitle(QStringLiteral("发外加工"));
    // Closing the form destroys it, so a pointer to it must not be used after that. The lambdas
    // below take the form as their context object, which disconnects them when it goes.
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = kOrderWindow;
    DocKeyField = QStringLiteral("WXD");
    FilterSource = QStringLiteral("Scgl_WaixieMaster");
    CurrencyField = QStringLiteral("fstrRMBType");
    prodlists::AddColumns(DBGridEh4, {{"rowno", "#", 30},
                                      {"PicArr", "", 20},
                                      {"WXD", "单据号", 80},
                                      {"fdatMakeDate", "制单日期", 85},
                                      {"fstrSupplyID", "加工单位代码", 80},
                                      {"fstrSupplyName", "加工单位", 150},
                                      {"fstrSupplyAddressName", "地址", 150, true},
                                      {"fstrSupplyContactName", "联系人", 60, true},
                                      {"fstrOfficePhotoNo", "电话", 80, true},
                                      {"fdblBillMoney", "金额(本位币)", 90, false, true},
                                      {"Fbitbillzf", "状态", 40},
                                      {"fdblRMBHL", "汇率", 50, true},
                                      {"fdblWbMoney", "金额(外币)", 90, true},
                                      {"fstrMakePerson", "下单人", 60, true},
                                      {"fbitPrint", "打印", 55},
                                      {"fstr7", "跟单人员", 60},
                                      {"fstr10", "提货方式", 60},
                                      {"fstrCustomerAddressName", "送货到", 140},
                                      {"fstrMemo", "备注", 120},
                                      {"fstrCheckPerson", "审核人", 60},
                                      {"fdatCheckDate", "审核日期", 85}});
    prodlists::ShowBillTail(DBGridEh4, QStringLiteral("WXD"));
    DBGridEh4->columnByField(QStringLiteral("Fbitbillzf"))->setCheckBoxes(true);
    // Shows the flag as words: 1 or any other non-zero number gives "已打印", while 0 gives "未打印". A
    // null value converts to 0 and so also reads as not printed.
    DBGridEh4->columnByField(QStringLiteral("fbitPrint"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("已打印") : QStringLiteral("未打印");
    });

    QHBoxLayout *row = topRow(Panel2);
    // The position of a text is also the value cast to OrderRadio in onBeforeOpen, so the texts
    // must stay in the order of that enumeration.
    const QStringList texts = prodlists::OrderRadioTexts();
    for (int i = 0; i < texts.size(); ++i) {
        // The buttons share Panel2 as parent, which is what makes Qt treat them as one exclusive
        // group.
        auto *r = new QRadioButton(texts.at(i), Panel2);
        // Object names count from 1 while the captured index counts from 0: the second button is
        // RadioButton2 and calls RadioClick(1).
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        row->addWidget(r);
        Radios << r;
        connect(r, &QRadioButton::clicked, this, [this, i] { RadioClick(i); });
    }
    row->addStretch();
    // setChecked does not emit clicked, so marking the first button does not run RadioClick and no
    // query is opened while the form is still being built.
    Radios.first()->setChecked(true);

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrSupplyName"));
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    LeftTrew->setRows(AllDbs);
    LeftTrew->setRoots(prodlists::OrderRoots());
    // Called last, when the columns, the radio row and the filter tree with its rows and roots are
    // in place.
    FormCreate();
}

// Rebuilds both the list statement and the filter condition from m_radio. RadioClick calls it
// directly as well, so it must give the same result however often it runs.
void TManu_OutProcess_ListFrm::onBeforeOpen()
{
    const prodlists::Context c = prodlists::SessionContext();
    const auto radio = static_cast<prodlists::OrderRadio>(m_radio);
    const prodlists::Statement s = prodlists::OrderRadioList(radio, c);
    ListSQL = s.sql;
    ListParams = s.params;
    // OrderRadioCondition is handed this list along with the choice. Emptying it first keeps the
    // values of the previous choice from staying beside the new condition.
    FilterParams.clear();
    FilterCondition = prodlists::OrderRadioCondition(radio, c, FilterParams);
}

// The index has to be stored before onBeforeOpen runs, because the statement is derived from
// m_radio. Only then do ListSQL and ListParams match the button, and AllDbs is loaded with them.
void TManu_OutProcess_ListFrm::RadioClick(int index)
{
    m_radio = index;
    onBeforeOpen();
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

// ---------------------------------------------------------------- line register

TManu_OutProcess_ListDetailFrm::TManu_OutProcess_ListDetailFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutProcess_ListDetailFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    const prodlists::Context c = prodlists::SessionContext();
    setWindowTitle(c.simple ? QStringLiteral("发外加工") : QStringLiteral("发外加工明细"));
    OpenOnShow = true;
    FilterSource = QStringLiteral("Scgl_WXD_VIEW");
    // The condition's values go into FilterParams in the same call, so the text and its parameters
    // have to be replaced together.
    FilterCondition = prodlists::OrderLineCondition(c, FilterParams);
    const prodlists::Statement s = prodlists::OrderLineCreationList(c);
    ListSQL = s.sql;
    ListParams = s.params;

    // The editions differ in field names as well as in columns: the job ticket number "工单号" is
    // fstrSrcId here but fstrProductID in the full edition. Code that reads a column by field name
    // has to allow for this, as the press handler below does.
    if (c.simple) {
        prodlists::AddColumns(DBGridEh1, {{"rowno", "*", 30},
                                          {"PicArr", "", 20},
                                          {"WXD", "单据号", 100},
                                          {"fdatMakeDate", "制单日期", 85},
                                          {"fstrMakePerson", "制单人", 60, true},
                                          {"fbitIsCheck", "是否审核", 55},
                                          {"fstrSupplyID", "加工单位代码", 80, true},
                                          {"fstrSupplyName", "加工单位", 140},
                                          {"fdstr2", "工序名称", 80},
                                          {"fdstrmemo", "具体要求", 120},
                                          {"fstrProductName", "印件名称", 140},
                                          {"fstrSrcId", "工单号", 90},
                                          {"fstr5", "手工单号", 80},
                                          {"fstrSrcType", "客户名称", 120},
                                          {"fstrWaixieType", "联系人", 60},
                                          {"fdblJiaoHuoTime", "交货日期", 85},
                                          {"fstrProductStyle", "加工规格", 80},
                                          {"fdblProductQuantity", "数量", 70, false, true},
                                          {"fstrProductUnit", "单位", 40},
                                          {"fdblProductPrice", "单价", 70, true},
                                          {"fdblProductMoney", "金额", 80, true, true},
                                          {"fdstr4", "自带物料清单", 120},
                                          {"fstr7", "跟单人", 60},
                                          {"fstr10", "提货方式", 60},
                                          {"fstrCustomerAddressName", "送货到", 140}});
        AddBtn = listform::ListButton(BottomPnl, "AddBtn", QStringLiteral("新增"));
        // Moves the button to the front of the bottom row. If the panel has some other kind of
        // layout, the button stays where ListButton put it.
        if (auto *row = qobject_cast<QHBoxLayout *>(BottomPnl->layout()))
            row->insertWidget(0, AddBtn);
        connect(AddBtn, &QToolButton::clicked, this, [this] { AddClick(); });
        // A second way into the order for this edition, beside pressing the PicArr column. The row
        // and column arguments are ignored because OpenCurrentOrder reads the query's current
        // record.
        connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { OpenCurrentOrder(); });
    } else {
        prodlists::AddColumns(DBGridEh1, {{"rowno", "*", 30},
                                          {"PicArr", "", 20},
                                          {"WXD", "单号", 70},
                                          {"fdatMakeDate", "制单日期", 85},
                                          {"fstrMakePerson", "制单人", 60, true},
                                          {"fstrSupplyID", "加工单位代码", 80, true},
                                          {"fstrSupplyName", "加工单位", 140},
                                          {"FDstr2", "工序名称", 80},
                                          {"fstrProductName", "印件名称", 140},
                                          {"fdstr3", "工单参考数据", 120},
                                          {"fstrProductStyle", "实际发外加工|规格", 80},
                                          {"fdblFaliaoQuantity", "实际发外加工|张数", 60, false, true},
                                          {"fdblProductQuantity", "实际发外加工|数量", 80, false, true},
                                          {"FDdbl3", "实际发外加工|到货数量", 70, false, true},
                                          {"fstrProductUnit", "实际发外加工|单位", 40},
                                          {"FDstrMemo", "实际发外加工|具体要求", 120},
                                          {"FDstr4", "实际发外加工|自带物料清单", 120},
                                          {"fdblProductPrice", "单价", 70, true},
                                          {"fdblProductMoney", "金额", 80, true, true},
                                          {"fstrProductID", "工单号", 100},
                                          {"fdblJiaoHuoTime", "交货日期", 85},
                                          {"fstr7", "跟单人", 60},
                                          {"fstr10", "提货方式", 60},
                                          {"fstrCustomerAddressName", "送货到", 140}});
        prodlists::ShowBillTail(DBGridEh1, QStringLiteral("WXD"));
        // The same field is tested in the press handler below, which opens the ticket preview.
        // Moving the arrow to another column means changing both places.
        prodlists::DrawArrowIn(DBGridEh1, {QStringLiteral("fstrProductID")});
        prodlists::ShowQtyWithUnit(DBGridEh1, QStringLiteral("fdblProductQuantity"), QStringLiteral("fstrProductUnit"));
    }

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrSupplyName"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    // Each root the tree runs is loaded into the list's own query. A root with becomesListText
    // also replaces ListSQL and ListParams, always as a pair so that the parameters fit the text;
    // other roots leave the stored statement as it was.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        if (root.becomesListText) {
            ListSQL = root.sql;
            ListParams = root.params;
        }
        OpenSQL(*listQuery(), root.sql, root.params);
    });
    // Refreshing also drops the filter chosen in the tree.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    // Only the horizontal position decides what a press does. The bill or ticket number then comes
    // from the query's current record, so this relies on the pressed row having become the current
    // one.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (IsXInColumn(*DBGridEh1, prodlists::ColumnOf(*DBGridEh1, QStringLiteral("PicArr")), pos.x()))
            OpenCurrentOrder();
        else if (!IsSimpleEdition() && prodlists::InPictureOf(*DBGridEh1, QStringLiteral("fstrProductID"), pos.x()))
            production::OpenTicketPreview(prodlists::CurrentText(listQuery(), QStringLiteral("fstrProductID")));
    });
    FormCreate();
    // The button is created only in the simple edition, hence the test before its enabled state is
    // set from the user's right.
    if (AddBtn)
        AddBtn->setEnabled(MainActionEnabled(kAddRight));
}

// The roots are set when the form is shown, not in the constructor. They are set even for a hidden
// tree, but the rebuild is left out while nobody can see it.
void TManu_OutProcess_ListDetailFrm::onFormShow()
{
    LeftTrew->setRoots(prodlists::OrderLineRoots(prodlists::SessionContext()));
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

bool TManu_OutProcess_ListDetailFrm::OpenCurrentOrder()
{
    const bool shown = prodlists::ShowOutsourcingOrder(prodlists::CurrentText(listQuery(), QStringLiteral("WXD")));
    // The simple edition reloads the list after the order window closes, whether or not anything
    // was changed there. If no order could be shown there is nothing to reload, and in the full
    // edition the rows stay as they were loaded.
    if (shown && IsSimpleEdition())
        Reopen(*listQuery());
    return shown;
}

// Opens the order window on a fresh master record instead of an existing bill. Each early return
// leaves the list as it is; it is reloaded only after the window was shown.
void TManu_OutProcess_ListDetailFrm::AddClick()
{
    // The button's state was set when the form was built, so the right is asked for again at the
    // moment of use.
    if (!MainActionEnabled(kAddRight))
        return;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(kOrderWindow);
    if (!doc)
        return;
    // A master that is not active yet is opened with an empty bill number first, so that the
    // append below has an opened dataset to work on. An active master goes straight to the append.
    if (!doc->master()->isActive())
        doc->OpenBill(QString());
    // When no new record can be started the window is not shown, so the user never lands in an
    // order that was not appended.
    if (!doc->master()->append())
        return;
    DialogService::current().execModal(doc);
    // The new order's lines belong in the list the user returns to.
    Reopen(*listQuery());
}

// ---------------------------------------------------------------- progress

TManu_OutMachiningProgress_ListDetailFrm::TManu_OutMachiningProgress_ListDetailFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutMachiningProgress_ListDetailFrm"));
    setWindowTitle(QStringLiteral("发外加工进度跟踪表"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    const prodlists::Context c = prodlists::SessionContext();
    OpenOnShow = true;
    FilterSource = QStringLiteral("Scgl_WXD_VIEW");
    // As in the line register, the condition and FilterParams are filled by one call and belong
    // together. This form has no filter tree, so the statement set below is not replaced by a tree
    // root.
    FilterCondition = prodlists::ProgressCondition(c, FilterParams);
    const prodlists::Statement s = prodlists::ProgressList(c);
    ListSQL = s.sql;
    ListParams = s.params;
    prodlists::AddColumns(DBGridEh1, {{"rowno", "*", 30},
                                      {"PicArr", "", 20},
                                      {"WXD", "单号", 70},
                                      {"fdatMakeDate", "制单日期", 85},
                                      {"fstrMakePerson", "制单人", 60, true},
                                      {"fstrSupplyID", "供应商编号", 80, true},
                                      {"fstrSupplyName", "供应商名称", 140},
                                      {"fstrSupplyContactName", "联系人", 60},
                                      {"fstrOfficePhotoNo", "联系电话", 90},
                                      {"FDstr2", "工序", 80},
                                      {"fstrProductID", "工单号", 100},
                                      {"fstrProductName", "印件名称", 140},
                                      {"fstrProductStyle", "物料规格", 80},
                                      {"fdblJiaoHuoQuantity", "张数", 60, false, true},
                                      {"fdblProductQuantity", "数量", 80, false, true},
                                      {"FDdbl3", "到货数量", 70, false, true},
                                      {"fstrProductUnit", "单位", 40},
                                      {"fdblProductPrice", "价格", 70, true},
                                      {"fdblProductMoney", "金额", 80, true, true},
                                      {"FDstrMemo", "备注", 120},
                                      {"fdblJiaoHuoTime", "交货日期", 85},
                                      {"fstr7", "跟单人", 60},
                                      {"FDstr4", "自带物料清单", 120},
                                      {"fstr10", "物料运送协定|交货方式", 70},
                                      {"fstrCustomerAddressName", "物料运送协定|送货到", 140}});
    prodlists::ShowBillTail(DBGridEh1, QStringLiteral("WXD"));
    prodlists::DrawArrowIn(DBGridEh1, {QStringLiteral("fstrProductID")});
    prodlists::ShowQtyWithUnit(DBGridEh1, QStringLiteral("fdblProductQuantity"), QStringLiteral("fstrProductUnit"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N4 = PopupMenu1->addAction(QStringLiteral("调整"));
    N4->setObjectName(QStringLiteral("N4"));
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // appear.
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
    // The close runs at once on the current line, then the list is opened again without it.
    connect(N4, &QAction::triggered, this,
            [this] { wq::RunClose(prodlists::ProgressClose(), *listQuery(), [this] { Reopen(*listQuery()); }); });
    // Both editions use the same columns here, so the ticket preview needs no edition test, unlike
    // in the line register.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (prodlists::InPictureOf(*DBGridEh1, QStringLiteral("PicArr"), pos.x()))
            OpenCurrentOrder();
        else if (prodlists::InPictureOf(*DBGridEh1, QStringLiteral("fstrProductID"), pos.x()))
            production::OpenTicketPreview(prodlists::CurrentText(listQuery(), QStringLiteral("fstrProductID")));
    });
    FormCreate();
}

// Decides on showing whether the user gets the "调整" entry, using the same ProgressClose definition
// that the entry later runs. Keep the two on one definition, so that the right checked is the one
// for the close performed.
void TManu_OutMachiningProgress_ListDetailFrm::onFormShow()
{
    N4->setVisible(wq::CloseAllowed(prodlists::ProgressClose()));
}

// Shows the order of the current row and passes on whether it was shown. The list is not reloaded
// here in either edition, so its rows remain those of the last load.
bool TManu_OutMachiningProgress_ListDetailFrm::OpenCurrentOrder()
{
    return prodlists::ShowOutsourcingOrder(prodlists::CurrentText(listQuery(), QStringLiteral("WXD")));
}
