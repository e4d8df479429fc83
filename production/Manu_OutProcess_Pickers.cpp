/*
 * Builds a ready-made selection dialog over audited job-ticket lines: it wires a query to the
 * grid, lays out the columns and takes both the SQL and its parameters from the outsourcing rules.
 */
#include "production/Manu_OutProcess_Pickers.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_OutProcess_Rules.h"
#include <QBoxLayout>
#include <QPushButton>

using namespace outprocess;

std::unique_ptr<TVazozodarir_FormatSelFrm> MakeAuditedTicketPicker(QWidget *parent)
{
    auto own = std::make_unique<TVazozodarir_FormatSelFrm>(parent);
    own->setWindowTitle(QStringLiteral("选择工单"));
    auto *q = new db::Query(own.get());
    own->SelSrc->setDataSet(q);
    own->SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    own->SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 110);
    own->NewBtn->setVisible(false);
    own->SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 150);
    own->SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 150);
    own->SelGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 80);
    own->SelGrd->addColumn(QStringLiteral("fdatJhdate"), QStringLiteral("交货日期"), 80);
    // The statement contains the placeholder :kind, which only the matching parameter map fills,
    // so the two are set as a pair.
    own->PickerSQL = AuditedTicketLinesSql();
    own->PickerParams = AuditedTicketLinesParams();
    own->FindField = QStringLiteral("fstrProductName");
    // Called last, once columns, statement, parameters and search field are all in place on the
    // form.
    own->FormCreate();
    return own;
}
