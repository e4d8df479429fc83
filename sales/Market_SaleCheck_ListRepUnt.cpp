/*
 * Shows one customer's statement lines for a period. The customer and the two dates are kept as
 * texts in CondId, CondStart and CondEnd, which whoever opens the window sets before it is shown.
 * Showing it calls load, which turns the three texts into a bound statement and reads it into
 * CustomerDzbQry. FilterClick replaces the texts and the heading and loads again, and
 * PrintStatement prints the grid under the same three values.
 */
#include "sales/Market_SaleCheck_ListRepUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridOutput.h"
#include "core/ListFormSupport.h"
#include "core/ReceivableLists.h"
#include "core/ReportInputs.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProductionListParts.h"
#include "sales/Market_SaleCheck_Rules.h"
#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

// Hands the base dialog its own class name, the class name of the statement window and the date
// format. DateFromText must be able to read this format, since the dates reach the statement as
// text.
TChoice_Customer1Frm::TChoice_Customer1Frm(QWidget *parent)
    : TSyst_CustomerFrm(QStringLiteral("TChoice_Customer1Frm"), QStringLiteral("TMarket_SaleCheck_ListRepFrm"),
                        QStringLiteral("yyyy.MM.dd"), parent)
{
}

// The heading labels and the query have to exist when this returns, because load and FilterClick
// use them without testing for null.
TMarket_SaleCheck_ListRepFrm::TMarket_SaleCheck_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("TMarket_SaleCheck_ListRepFrm"));
    setWindowTitle(QStringLiteral("销售对帐清单"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is the query's parent, so the query is deleted with it.
    CustomerDzbQry = new db::Query(this);
    CustomerDzbQry->setObjectName(QStringLiteral("CustomerDzbQry"));
    CustomerDzbQry->setConnection(CommonConnection());
    DBGridEh1->setDataSet(CustomerDzbQry);
    DBGridEh1->setReadOnly(true);
    // The statement keeps its lines in date order.
    DBGridEh1->setTitleSort(false);

    AddStatementHeading(*this, Label1, CustomerLbl);

    prodlists::AddColumns(DBGridEh1, {{"rowno", "#", 30},
                                      {"fdatMakeDate", "制单日期", 85},
                                      {"BillType", "类型", 60},
                                      {"BillNo", "单据号", 110},
                                      {"fstrProductID", "产品编号", 120},
                                      {"fstrProductName", "产品名称", 140},
                                      {"fstrProductStyle", "规格", 90},
                                      {"fdblProductPrice", "单价", 70},
                                      {"fdblProductMoney", "金额", 90, false, true},
                                      {"fdblProductQuantity", "数量", 80},
                                      {"fstrproductUnit", "单位", 40},
                                      {"FstrMemo", "备注", 120},
                                      {"FstrCustomername", "客户名称", 140}});
    // These lookups are not tested, so a field renamed in the column table must be renamed here
    // too.
    DBGridEh1->columnByField(QStringLiteral("fdblProductPrice"))->setFormatMarker(widgets::FormatMarker::Price);
    DBGridEh1->columnByField(QStringLiteral("fdblProductMoney"))->setFormatMarker(widgets::FormatMarker::Money);
    DBGridEh1->columnByField(QStringLiteral("fdblProductQuantity"))->setFormatMarker(widgets::FormatMarker::Quantity);

    // The function menu's filter asks for another customer and period; print heads the page with
    // the customer's statement lines.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    // The disconnect before this removes only the links from the action to this window; without it
    // one click would also run the base class's handling, if it has any. The same holds for print
    // below.
    connect(actSearch, &QAction::triggered, this, [this] { FilterClick(); });
    disconnect(actPrint, &QAction::triggered, this, nullptr);
    connect(actPrint, &QAction::triggered, this, [this] { PrintStatement(); });
    FormCreate();
}

// The first reading waits until here because the three condition texts are set after construction.
void TMarket_SaleCheck_ListRepFrm::onFormShow()
{
    load();
}

// Reads the statement for the current condition texts. A date text that cannot be read does not
// stop it: that bound is sent as null.
void TMarket_SaleCheck_ListRepFrm::load()
{
    const salecheck::Statement s = salecheck::CheckStatement(CondId, CondStart, CondEnd);
    ListSQL = s.sql;
    ListParams = s.params;
    try {
        // A row filter left on from the previous result could hide lines of the new one, so it is
        // turned off before opening.
        CustomerDzbQry->setFiltered(false);
        OpenSQL(*CustomerDzbQry, ListSQL, ListParams);
        listform::ApplyDateFormats(*DBGridEh1);
    } catch (...) {
        // Every exception ends here, so callers of load cannot tell a failed reading from a good
        // one.
        ReportApplicationException(std::current_exception());
    }
}

// True means that the dialog was accepted, not that the reading succeeded.
bool TMarket_SaleCheck_ListRepFrm::FilterClick()
{
    // The cast gives null both for a missing window and for one of another class, and the method
    // then leaves quietly. Nothing is changed before acceptance, so a cancelled dialog keeps the
    // old condition, heading and lines.
    auto *dlg = qobject_cast<TSyst_ConditionFiltrate1Frm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate1Frm")));
    if (!dlg || DialogService::current().execModal(dlg) != QDialog::Accepted)
        return false;
    CondId = dlg->CustomerId;
    CustomerLbl->setText(dlg->Edit2->text());
    CondStart = reportinputs::DateText(dlg->startDtp->date());
    CondEnd = reportinputs::DateText(dlg->endDtp->date());
    Label1->setText(QStringLiteral("日期从 ") + CondStart + QStringLiteral(" 到 ") + CondEnd);
    load();
    return true;
}

// Prints the lines already in the grid without reading them again. The user's print right is
// passed along as the last argument, and the result is that of ListPrintGrid.
bool TMarket_SaleCheck_ListRepFrm::PrintStatement()
{
    return ListPrintGrid(*DBGridEh1, CustomerStatementPrintSetup(CustomerLbl->text(), CondId, CondStart, CondEnd),
                         QStringLiteral("打印销售对帐清单 ") + CustomerLbl->text(), listform::HasListPrintRight(PrintRight));
}
