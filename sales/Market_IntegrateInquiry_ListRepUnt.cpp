/*
 * Lists delivery notes with their payments and points, and reads them again for another period on
 * request. The constructor lays out the grid and the filter tree and leaves the opening statement
 * in ListSQL and ListParams for the inherited form to run on show. Tree roots and Search run their
 * own statements on the same list query, so each replaces the rows on display while the opening
 * statement stays available for a refresh. The tree also filters that query, so its filter has to
 * be cleared when the rows are replaced from outside it.
 */
#include "sales/Market_IntegrateInquiry_ListRepUnt.h"
#include "core/BillOpener.h"
#include "core/CommonSql.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_AccountLists_Rules.h"
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include <QAction>
#include <QMenu>

using widgets::FooterKind;
using widgets::FormatMarker;

TMarket_IntegrateInquiry_ListRepFrm::TMarket_IntegrateInquiry_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_IntegrateInquiry_ListRepFrm"));
    setWindowTitle(QStringLiteral("积分查询"));
    // The window deletes itself when closed, so a pointer kept by a caller is dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    DataSource1->setObjectName(QStringLiteral("OWQry"));
    DBGridEh1->setReadOnly(true);
    struct Col
    {
        const char *field, *title;
        int width;
        FormatMarker format;
    };
    const Col cols[] = {{"rowno", "#", 30, FormatMarker::None},
                        {"PicArr", "", 20, FormatMarker::None},
                        {"ckd", "单据号", 80, FormatMarker::None},
                        {"fdatMakeDate", "制单日期", 85, FormatMarker::None},
                        {"fstrMakePerson", "制单人", 60, FormatMarker::None},
                        {"fstrCustomerID", "客户代码", 70, FormatMarker::None},
                        {"fstrCustomerName", "客户名称", 140, FormatMarker::None},
                        {"fdblBillMoney", "单据金额", 85, FormatMarker::Money},
                        {"fdblfkMoney", "已付款(积分)", 85, FormatMarker::Money},
                        {"fdatfkdate", "付款日期", 85, FormatMarker::None},
                        {"fdblIntergal", "积分金额", 85, FormatMarker::Money},
                        {"fstrFkModeID", "付款方式", 90, FormatMarker::None},
                        {"fdatjsDate", "结算日期", 85, FormatMarker::None},
                        {"fstrSalePerson", "销售人员", 60, FormatMarker::None},
                        {"fstr1", "客户类型", 80, FormatMarker::None}};
    for (const Col &c : cols) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        // A money column also gets a footer sum; giving a column a format in the table above
        // therefore adds a total.
        if (c.format != FormatMarker::None) {
            col->setFormatMarker(c.format);
            col->setFooterKind(FooterKind::Sum);
        }
    }
    DBGridEh1->setFooterVisible(true);
    salelists::ShowShortBillNo(DBGridEh1, QStringLiteral("ckd"));

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    // Runs the chosen root's statement on the list query without storing it in ListSQL.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) { OpenSQL(*listQuery(), root.sql, root.params); });
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // Index 1 is the "PicArr" column, right after "rowno". A column inserted before it would
        // move the arrow away from this test.
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentNote();
    });
    // A refresh returns to the whole history with the tree's filter off.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    // Drops the connections of this action to the form, so the inherited search does not run as
    // well. It must precede the connect below, which it would otherwise remove too.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] { Search(); });

    // Today stands in when no valid login date is set; onFormShow uses the same fallback, so list
    // and tree agree on the day.
    const acctlists::Statement s = acctlists::PointsHistory(LoginDate.isValid() ? LoginDate : QDate::currentDate());
    ListSQL = s.sql;
    ListParams = s.params;
    OpenOnShow = true;
    // Called after the statement and OpenOnShow are set, so the inherited setup finds them in
    // place.
    FormCreate();
}

// The roots are set even while the tree is hidden, but its nodes are built only when it can be
// seen.
void TMarket_IntegrateInquiry_ListRepFrm::onFormShow()
{
    LeftTrew->setRoots(acctlists::PointsRoots(LoginDate.isValid() ? LoginDate : QDate::currentDate()));
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

void TMarket_IntegrateInquiry_ListRepFrm::Search()
{
    QDate start, end;
    // Cancelling the dialog leaves rows and filter as they are.
    if (!TChoice_ConditionFiltrateFrm::Ask(start, end))
        return;
    // An old customer or salesman filter would otherwise hide part of the new period.
    LeftTrew->clearFilter();
    // The day after the last one is passed as the upper bound: for 1 to 31 March it is 1 April, so
    // notes made during the 31st are still included.
    const acctlists::Statement s = acctlists::PointsList(start, end.addDays(1));
    OpenSQL(*listQuery(), s.sql, s.params);
}

bool TMarket_IntegrateInquiry_ListRepFrm::OpenCurrentNote()
{
    const db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return false;
    return OpenBillOfKind(QStringLiteral("送货单"), q->value(QStringLiteral("ckd")).toString());
}
