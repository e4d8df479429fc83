/*
 * Lists the single lines of quotations or sales orders and opens a line's bill. The constructor
 * chooses the columns, the view and the first statement by kind; onFormShow then gives the tree
 * its roots. A chosen root runs its statement on listQuery, the same rows the tree was given. A
 * press in the picture column goes through OpenCurrentBill to OpenBillOfRow, which other lists can
 * call with their own rows.
 */
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"

using salelists::Bills;
using widgets::FooterKind;

namespace salelists {
// Returns false when there is no current row, no document window or no bill loaded under the
// number. True means that the bill was opened and its window has been closed again; it says
// nothing about what the user did there.
bool OpenBillOfRow(Bills kind, db::DataSet &rows)
{
    if (!rows.isActive() || rows.isEmpty())
        return false;
    const bool quotes = kind == Bills::Quotations;
    TVazozodarir_OperationDocuFrm *doc =
        RegisteredDocumentWindow(quotes ? QStringLiteral("TMarket_Quotation_DocuFrm") : QStringLiteral("TMarket_Order_DocuFrm"));
    if (!doc)
        return false;
    // The bill is loaded before the window is shown, so a number that cannot be opened never
    // brings up an empty window. The key is trimmed because the column may carry padding blanks.
    if (!doc->OpenBill(rows.value(quotes ? QStringLiteral("BGJ") : QStringLiteral("YWD")).toString().trimmed()))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

// Only the display is shortened; the rows keep the full number, which OpenBillOfRow needs. A grid
// without the field is left as it is.
void ShowShortBillNo(widgets::DataGrid *grid, const QString &field)
{
    if (widgets::GridColumn *c = grid->columnByField(field))
        c->setShownTail(6);
}
} // namespace salelists

namespace {
// One row of the column tables below, with the same meaning as in the bill lists.
struct Col
{
    // The field is converted as Latin-1 and the title as UTF-8, so Chinese text may stand in the
    // title but not in the field name.
    const char *field, *title;
    int width;
    bool hidden;
};
} // namespace

// Unlike the bill lists, this window sets its first statement and condition here and not at
// opening, so the session must be logged in before it is constructed.
TMarket_SaleLines_ListDetailFrm::TMarket_SaleLines_ListDetailFrm(Bills kind, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const bool quotes = kind == Bills::Quotations;
    setObjectName(quotes ? QStringLiteral("Market_Quotation_ListDetailFrm") : QStringLiteral("Market_SellOrder_ListDetailFrm"));
    setWindowTitle(quotes ? QStringLiteral("报价单明细") : QStringLiteral("销售订单明细"));
    DBGridEh1->setReadOnly(true);
    OpenOnShow = true;
    FilterSource = quotes ? QStringLiteral("Sale_BJD_View") : QStringLiteral("Sale_YWD_View");
    // Made anew at each opening: the dates and customers are the logged-in session's.
    const salelists::Statement s = salelists::LineCreationList(kind, salelists::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    FilterCondition = salelists::LineFilterCondition(FilterParams);

    // The picture column must stay second in both tables, because the press handler below finds it
    // by its index 1.
    const QList<Col> quoteCols{{"rowno", "#", 30, false},
                               {"PicArr", "", 20, false},
                               {"BGJ", "单号", 80, false},
                               {"fstrywyName", "销售人员", 60, false},
                               {"fdatMakeDate", "制单日期", 85, false},
                               {"fstrMakePerson", "制单人员", 60, true},
                               {"fstrCustomerID", "客户编号", 70, false},
                               {"fstrCustomerName", "客户名称", 140, false},
                               {"fstrProductID", "印件代码", 80, true},
                               {"fstrProductName", "印件名称", 140, false},
                               {"fstrProductStyle", "规格", 80, false},
                               {"fdblProductQuantity", "数量", 70, false},
                               {"fstrProductUnit", "单位", 40, false},
                               {"fdblProductPrice", "价格", 70, false},
                               {"fdblProductMonney", "金额", 80, false},
                               {"fdstr2", "工序信息", 160, false}};
    const QList<Col> orderCols{{"rowno", "#", 30, false},
                               {"PicArr", "", 20, false},
                               {"YWD", "单号", 80, false},
                               {"fstr3", "销售人员", 60, false},
                               {"fstrMakePerson", "制单人", 60, true},
                               {"fdatMakeDate", "制单日期", 85, false},
                               {"fstrCustomerID", "客户代码", 70, false},
                               {"fstrCustomerName", "客户名称", 140, false},
                               {"FstrproductId", "印件代码", 80, true},
                               {"fstrPrintName", "印件名称", 140, false},
                               {"fstrPrintStyle", "规格", 80, false},
                               {"Fdstr2", "材料与工艺", 160, false},
                               {"fDstr1", "款号\\客户订单号", 100, false},
                               {"fstrgz", "客户要求", 100, false},
                               {"fstrdz", "备注", 100, false},
                               {"fstrPrintQuantity", "数量", 70, false},
                               {"fdblsendSl", "送货数量", 70, true},
                               {"fstrPrintUnit", "单位", 40, false},
                               {"fdblPrintPrice", "单价", 70, true},
                               {"fdblMoney", "金额", 80, false},
                               {"fdatJhDate", "交货日期", 85, false}};
    for (const Col &c : quotes ? quoteCols : orderCols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width)->setVisible(!c.hidden);
    // Only the order lines have fdblMoney and get a total; the quotation table spells its amount
    // field differently and has no footer sum.
    if (!quotes)
        DBGridEh1->columnByField(QStringLiteral("fdblMoney"))->setFooterKind(FooterKind::Sum);
    salelists::ShowShortBillNo(DBGridEh1, quotes ? QStringLiteral("BGJ") : QStringLiteral("YWD"));

    LeftTrew = new production::ProduceFilterTree(this);
    // The quotation lines' values are met in customer order; the order lines' as listed.
    if (quotes)
        LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    // There is no audit switch here, so the condition set above holds for every root and need not
    // be rebuilt before the reading.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) { OpenSQL(*listQuery(), root.sql, root.params); });
    // The row and column numbers of the signal are not used; the horizontal position decides.
    // Index 1 is PicArr, as rowno has index 0. The bill opened is that of the current row of the
    // query.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentBill();
    });
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    FormCreate();
}

// The roots are set at each showing, with dates taken from the session at that time.
void TMarket_SaleLines_ListDetailFrm::onFormShow()
{
    LeftTrew->setRoots(salelists::LineRoots(m_kind, salelists::SessionContext()));
    // A hidden tree only receives its roots; building its nodes is left out.
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

// The result is false on an empty list, so it can be called without testing for a row first.
bool TMarket_SaleLines_ListDetailFrm::OpenCurrentBill()
{
    return salelists::OpenBillOfRow(m_kind, *listQuery());
}

TMarket_Quotation_ListDetailFrm::TMarket_Quotation_ListDetailFrm(QWidget *parent)
    : TMarket_SaleLines_ListDetailFrm(Bills::Quotations, parent)
{
}

TMarket_SellOrder_ListDetailFrm::TMarket_SellOrder_ListDetailFrm(QWidget *parent)
    : TMarket_SaleLines_ListDetailFrm(Bills::Orders, parent)
{
}
