/*
 * Shows outsourcing receipts in two register windows, one row per receipt and one row per receipt
 * line, each with a filter tree beside its grid. In both, statement text and parameters come from
 * prodlists and the tree's roots run their own SQL into the data set that the tree also reads. In
 * the receipt register a checkbox picks between two base lists, and ListSQL, ListParams and the
 * filter condition have to change together with it. The line register has one fixed base list and
 * opens a receipt modally from the current row. Each constructor calls FormCreate last, once
 * columns, tree and query runner are in place.
 */
#include "production/Manu_OutProcessInStorage_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_ProductionLists_Rules.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionListParts.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

namespace {
// Shared by both registers, so a receipt opened from either one uses the same registered document
// window.
const QString kReceiptWindow = QStringLiteral("TManu_OutProcessInStorage_DocuFrm");
}

// ---------------------------------------------------------------- receipt register

TManu_OutProcessInStorage_ListFrm::TManu_OutProcessInStorage_ListFrm(QWidget *parent)
    : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutProcessInStorage_ListFrm"));
    setWindowTitle(QStringLiteral("发外入库"));
    // Qt deletes the window once a close is accepted, so it must be created with new, and a
    // pointer kept elsewhere dangles after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = kReceiptWindow;
    DocKeyField = QStringLiteral("RKD");
    FilterSource = QStringLiteral("IWarehouseMaster");
    CurrencyField = QStringLiteral("fstrRMBType");
    prodlists::AddColumns(DBGridEh4, {{"Rowno", "#", 30},
                                      {"picArr", "", 20},
                                      {"RKD", "编号", 80},
                                      {"fdatMakeDate", "制单日期", 85},
                                      {"fstrSupplyID", "加工单位代码", 80},
                                      {"fstrSupplyName", "加工单位", 150},
                                      {"fdblBillMoney", "金额(本位币)", 90, false, true},
                                      {"fbitPrint", "打印", 55},
                                      {"fbitbillzf", "状态", 65},
                                      {"fstrMakePerson", "制单人", 60},
                                      {"fstrcheckperson", "审核人", 60, true},
                                      {"fdatcheckdate", "审核日期", 85, true},
                                      {"FstrStockDepartName", "采购人员", 60},
                                      {"fdatJsdate", "结算日期", 85},
                                      {"fstrMemo", "备注", 120},
                                      {"fdbl4", "折扣", 70, true},
                                      {"fdbl5", "税额", 70, true}});
    prodlists::ShowBillTail(DBGridEh4, QStringLiteral("RKD"));
    // Any non-zero value counts as printed; a null converts to 0 and so reads "未打印".
    DBGridEh4->columnByField(QStringLiteral("fbitPrint"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("已打印") : QStringLiteral("未打印");
    });
    DBGridEh4->columnByField(QStringLiteral("fbitbillzf"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("禁止拷贝") : QStringLiteral("允许拷贝");
    });

    CheckBox1 = new QCheckBox(QStringLiteral("未审核单据"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CheckBox1);
    top->addStretch();
    // An existing box layout takes the checkbox row at index 0, ahead of what it already holds; a
    // panel without a layout gets the row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    // clicked is not emitted by setChecked, so unticking the box in code does not run
    // CheckBox1Click; the query runner below has to call it itself.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrSupplyName"));
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    LeftTrew->setRows(AllDbs);
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        // A root unticks the switch; a ticked switch first opens its own list again.
        if (root.clearsSwitch && CheckBox1->isChecked()) {
            {
                // Keeps listeners to the checkbox's toggled or state signals quiet while the code,
                // not the user, changes it.
                const QSignalBlocker block(CheckBox1);
                CheckBox1->setChecked(false);
            }
            // Puts ListSQL and ListParams back on the creation list and opens it; the root's rows
            // then replace that result. Without this call the box would be clear while the stored
            // list was still the unaudited one.
            CheckBox1Click();
        }
        applyCondition();
        // The root's statement goes straight to the data set and is not stored in ListSQL, which
        // keeps describing the base list.
        OpenSQL(*AllDbs, root.sql, root.params);
    });
    FormCreate();
}

// The condition follows the switch at every change of it, so the filter builder and refresh find
// it set.
void TManu_OutProcessInStorage_ListFrm::applyCondition()
{
    // Emptied before the refill, so no parameter of the former condition stays beside the new
    // condition text.
    FilterParams.clear();
    FilterCondition = prodlists::ReceiptCondition(CheckBox1->isChecked(), FilterParams);
}

// Makes the same choice of list as CheckBox1Click but leaves the opening to the caller. The
// session context is read anew here, so the tree's roots and the creation list rest on the same,
// current values.
void TManu_OutProcessInStorage_ListFrm::onBeforeOpen()
{
    const prodlists::Context c = prodlists::SessionContext();
    LeftTrew->setRoots(prodlists::ReceiptRoots(c));
    const prodlists::Statement s = CheckBox1->isChecked() ? prodlists::ReceiptUnauditedList() : prodlists::ReceiptCreationList(c);
    ListSQL = s.sql;
    ListParams = s.params;
    applyCondition();
}

// Runs after the box has changed, so isChecked() is already the new state: ticked gives the
// unaudited list, which takes no session context, and unticked gives the creation list built from
// a fresh one.
void TManu_OutProcessInStorage_ListFrm::CheckBox1Click()
{
    applyCondition();
    const prodlists::Statement s = CheckBox1->isChecked() ? prodlists::ReceiptUnauditedList()
                                                          : prodlists::ReceiptCreationList(prodlists::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

// ---------------------------------------------------------------- line register

TManu_OutStorage_InStorage_ListDetailFrm::TManu_OutStorage_InStorage_ListDetailFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutStorage_InStorage_ListDetailFrm"));
    setWindowTitle(QStringLiteral("发外入库明细"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    const prodlists::Context c = prodlists::SessionContext();
    OpenOnShow = true;
    FilterSource = QStringLiteral("Cggl_RKD_View");
    // Set once, as this window has no switch that could change the condition; the call also
    // receives FilterParams, which belongs with the returned text.
    FilterCondition = prodlists::ReceiptLineCondition(FilterParams);
    const prodlists::Statement s = prodlists::ReceiptLineCreationList(c);
    ListSQL = s.sql;
    ListParams = s.params;
    prodlists::AddColumns(DBGridEh1, {{"rowno", "#", 30},
                                      {"PicArr", "", 20},
                                      {"RKD", "单号", 70},
                                      {"FstrStockDepartName", "采购人员", 60, true},
                                      {"fstrMakePerson", "制单人员", 60, true},
                                      {"fdatMakeDate", "制单日期", 85},
                                      {"fstrSupplyID", "加工单位代码", 80, true},
                                      {"fstrSupplyName", "加工单位", 140},
                                      {"fstrProductID", "物料代码", 80, true},
                                      {"fstrProductName", "物料名称", 140},
                                      {"fstrProductStyle", "规格", 80},
                                      {"fddbl5", "辅助数量", 80},
                                      {"fdblProductQuantity", "数量", 70},
                                      {"fstrProductUnit", "单位", 40},
                                      {"fdblKpQuantity", "开票数量", 70},
                                      {"fdblProductPrice", "价格", 70},
                                      {"fdblProductMoney", "金额", 80, false, true},
                                      {"fdatJsdate", "结算日期", 85},
                                      {"fstrProductID", "工单号", 90},
                                      {"fstrProductBatch", "手工单号", 80},
                                      {"FstrSrcId", "发外加工单", 100}});
    prodlists::ShowBillTail(DBGridEh1, QStringLiteral("RKD"));
    prodlists::ShowQtyWithUnit(DBGridEh1, QStringLiteral("fddbl5"), QStringLiteral("fdstr5"));

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrSupplyName"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    // No switch to reset here, so the root's statement simply replaces the rows, and ListSQL stays
    // as the constructor set it.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) { OpenSQL(*listQuery(), root.sql, root.params); });
    // Refreshing also clears the tree's filter, so a chosen root does not outlast it.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    // The row and column arguments are ignored: the press position is tested against the PicArr
    // column, looked up by field name at each press, and the receipt comes from the query's
    // current record.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (IsXInColumn(*DBGridEh1, prodlists::ColumnOf(*DBGridEh1, QStringLiteral("PicArr")), pos.x()))
            OpenCurrentReceipt();
    });
    FormCreate();
}

void TManu_OutStorage_InStorage_ListDetailFrm::onFormShow()
{
    LeftTrew->setRoots(prodlists::ReceiptLineRoots(prodlists::SessionContext()));
    // A hidden tree still receives its roots but is not rebuilt; isVisible() is also false while a
    // parent widget is hidden.
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

// Returns false when the document window is not registered, the current row has no receipt number,
// or the bill does not open. True means the window was shown and closed again, whatever the user
// did in it; the list is not reopened here.
bool TManu_OutStorage_InStorage_ListDetailFrm::OpenCurrentReceipt()
{
    const QString rkd = prodlists::CurrentText(listQuery(), QStringLiteral("RKD"));
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(kReceiptWindow);
    if (!doc || rkd.isEmpty())
        return false;
    // The bill is loaded before the dialog runs, so a failed load never brings up the window.
    if (!doc->OpenBill(rkd))
        return false;
    DialogService::current().execModal(doc);
    return true;
}
