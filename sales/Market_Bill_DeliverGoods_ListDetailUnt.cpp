/*
 * Sets up the register of delivery lines and opens a line's note from it. The constructor prepares
 * the creation list, the filter condition, the columns and the filter tree, and the tree gets its
 * roots when the form is shown. Choosing a root reruns the list's own query with that root's
 * statement, so the grid, the tree and OpenCurrentNote all work on the same rows. A caller that
 * wants one customer's lines replaces the rows through ShowCustomerLines instead.
 */
#include "sales/Market_Bill_DeliverGoods_ListDetailUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_DeliverGoods_ListRules.h"

using widgets::FooterKind;

TMarket_Bill_DeliverGoods_ListDetailFrm::TMarket_Bill_DeliverGoods_ListDetailFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_Bill_DeliverGoods_ListDetailFrm"));
    setWindowTitle(QStringLiteral("送货单明细"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    const delreg::Context c = delreg::SessionContext();
    OpenOnShow = true;
    FilterSource = QStringLiteral("Sale_Ckd_VIEW");
    // The condition is handed FilterParams, so its text and its bound values are set together.
    FilterCondition = delreg::LineFilterCondition(FilterParams);
    const delreg::Statement s = delreg::LineCreationList(c);
    ListSQL = s.sql;
    ListParams = s.params;

    struct Col
    {
        const char *field, *title;
        int width;
        bool hidden;
    };
    // The simple edition shows the customer's order number and the hand number after the note's
    // number and has no custom item or order number column.
    QList<Col> cols{{"rowno", "#", 30, false}, {"PicArr", "", 20, false}, {"CKD", "单号", 100, false}};
    if (c.simple)
        cols << Col{"fstrProductBatch", "客户订单号", 90, false} << Col{"fstrse", "手工单号", 80, false};
    else
        cols << Col{"fdstr4", "自定义项", 80, false};
    cols << Col{"fstrSalePerson", "销售人员", 60, false} << Col{"fdatMakeDate", "制单日期", 85, false}
         << Col{"fstrMakePerson", "制单人", 60, true} << Col{"fstrCustomerID", "客户编号", 70, false}
         << Col{"fstrCustomerName", "客户名称 ", 140, false} << Col{"fstrCustomerAddressName", "送货到", 140, false}
         << Col{"fstrProductID", "印件编号", 80, true} << Col{"fstrProductName", "印件名称", 140, false}
         << Col{"fstrProductStyle", "规格", 80, false};
    if (!c.simple)
        cols << Col{"fstrProductBatch", "客户订单号", 90, false};
    cols << Col{"fdblProductQuantity", "数量", 70, false} << Col{"fstrobligate2", "赠送数量", 60, false}
         << Col{"fstrproductUnit", "单位", 40, false} << Col{"Fdbllength", "不含税价格", 80, false}
         << Col{"fdblfjfy", "不含税金额", 80, false} << Col{"Fdbljs", "税额", 70, false}
         << Col{"fdblProductPrice", "单价", 70, false} << Col{"fdblProductMoney", "金额", 80, false}
         << Col{"fddbl1", "金额(本位币)", 90, false} << Col{"fstrMemo", "备注", 120, false}
         << Col{"fdatCheckDate", "审核日期", 85, false} << Col{"fstrGzdNo", "工单号", 90, false};
    if (!c.simple)
        cols << Col{"fstrDdId", "订单号", 90, false} << Col{"fstrse", "手工单号", 80, false};
    for (const Col &col : cols)
        DBGridEh1->addColumn(QLatin1String(col.field), QString::fromUtf8(col.title), col.width)->setVisible(!col.hidden);
    // The lookups by field from here on need the columns added above; a field named here must stay
    // in the column list of both editions.
    DBGridEh1->columnByField(QStringLiteral("Fdbllength"))->setDisplayFormat(QStringLiteral("0.0000000"));
    QStringList sums{QStringLiteral("fdblfjfy"), QStringLiteral("Fdbljs"), QStringLiteral("fddbl1"), QStringLiteral("fdblProductMoney")};
    // The quantity gets a footer total only outside the simple edition; the money columns are
    // totalled in both.
    if (!c.simple)
        sums << QStringLiteral("fdblProductQuantity");
    for (const QString &f : sums)
        DBGridEh1->columnByField(f)->setFooterKind(FooterKind::Sum);

    LeftTrew = new production::ProduceFilterTree(this);
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        // Only a root marked this way replaces the list's own statement, so a later refresh
        // returns to it. Other roots are run once and leave ListSQL as it was.
        if (root.becomesListText) {
            ListSQL = root.sql;
            ListParams = root.params;
        }
        OpenSQL(*listQuery(), root.sql, root.params);
    });
    // A press inside the picture column opens the note.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // Index 1 is PicArr, the second column added; putting a column before it would move the
        // press area to another field.
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentNote();
    });
    // Refresh also turns the tree's filter off.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    // Runs last, when the list statement, the columns and the tree are all in place.
    FormCreate();
}

void TMarket_Bill_DeliverGoods_ListDetailFrm::onFormShow()
{
    // The roots are made at show from the session as it is then, not as it was at construction. A
    // hidden tree gets its roots but is not rebuilt.
    LeftTrew->setRoots(delreg::LineRoots(delreg::SessionContext()));
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

bool TMarket_Bill_DeliverGoods_ListDetailFrm::OpenCurrentNote()
{
    db::Query *q = listQuery();
    // Without an open query that has rows there is no current line to take a note number from.
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
    if (!doc)
        return false;
    // The note is loaded before the window is shown, so a note that does not open never brings up
    // an empty window. True therefore means that the note was shown, whatever was done in it.
    if (!doc->OpenBill(q->value(QStringLiteral("CKD")).toString().trimmed()))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

void TMarket_Bill_DeliverGoods_ListDetailFrm::ShowCustomerLines(const QString &customerName)
{
    const delreg::Statement s = delreg::LinesOfCustomerName(customerName);
    OpenSQL(*listQuery(), s.sql, s.params);
    // The show would otherwise open the creation list over these rows, so this method has to be
    // called before the window is shown.
    OpenOnShow = false;
}
