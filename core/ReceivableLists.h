#pragma once
// What the customer statements and the open-bill lists of the sales and finance folders share: the
// printed statement's page header and footer, the open-item columns and the heading rows.
#include "platform/export/GridPrinter.h"
#include <QString>

class QLabel;
class TVazozodarir_OperationRptListFrm;
namespace widgets {
class DataGrid;
}

// The columns of the open-item lists (row number, arrow, bill number … check date) with their
// money formats; the open amount summed, and the bill amount too when sumBillMoney.
void AddOpenItemColumns(widgets::DataGrid &grid, bool sumBillMoney);

// A heading row above a report list's grid: one label of that name (the open-item lists and the
// statistics), or the statements' period label "Label1" with "客户名称:" and "CustomerLbl".
QLabel *AddReportHeading(TVazozodarir_OperationRptListFrm &list, const QString &labelName);
void AddStatementHeading(TVazozodarir_OperationRptListFrm &list, QLabel *&periodLabel, QLabel *&customerLabel);

// The statement's page: centre lines customer + "对帐表", the period "(start----end)", the
// contact line and the address from the customer card (empty when the code names no card), three
// empty lines at the left;
// footer "编制单位:" + company on the left, "打印日期：" + the computer's date on the right.
gridexport::PrintSetup CustomerStatementPrintSetup(const QString &customerName, const QString &customerId,
                                                   const QString &start, const QString &end);

