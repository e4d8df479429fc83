#include "sales/Choice_DeliverGoodsFrm.h"
#include "core/CustomerFilter.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "sales/Market_Invoice_Rules.h"
#include <QFontMetrics>

TChoice_DeliverGoodsFrm::TChoice_DeliverGoodsFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_DeliverGoodsFrm"));
    setWindowTitle(QStringLiteral("选择送货单"));
    resize(720, 460);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->setMultiSelect(true);
    // The list styling makes the first column the row indicator: a record-number column takes
    // that place, so the note number keeps its own. The number is what the user picks by: wide
    // enough for a whole number of the full width of its column (15 characters) in the grid's font.
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    SelGrd->addColumn(QStringLiteral("CKD"), QStringLiteral("送货单号"),
                      SelGrd->fontMetrics().horizontalAdvance(QStringLiteral("CKD202612000001")) + 24);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 150);
    SelGrd->addColumn(QStringLiteral("fdbl3"), QStringLiteral("折扣%"), 50);
    SelGrd->addColumn(QStringLiteral("fstrFkModeid"), QStringLiteral("付款条款"), 90);
    SelGrd->addColumn(QStringLiteral("fdblwbMoney"), QStringLiteral("合计"), 90)->setFormatMarker(widgets::FormatMarker::Money);
    PickerSQL = delivery::NoNotesStatement();
    FindField = QStringLiteral("CKD");
    FormCreate();
}

void TChoice_DeliverGoodsFrm::setCustomer(const QString &customerId)
{
    const bool installed = CommonConnection() && RelationExists(CON(), QStringLiteral("OWarehouseDetail"));
    PickerSQL = installed ? invoice::OpenDeliveryNotesSql() : delivery::NoNotesStatement();
    PickerParams = {{QStringLiteral("customer"), customerId}, {QStringLiteral("tolerance"), OpenItemTolerance}};
    if (installed) {
        // A salesman picks only his customers' notes (option YbszCbm3).
        const QString visible = CustomerFilterCondition(QStringLiteral("m.fstrCustomerID"), PickerParams);
        const qsizetype order = PickerSQL.lastIndexOf(QStringLiteral(" order by "));
        PickerSQL.insert(order < 0 ? PickerSQL.size() : order, visible);
    }
}

void TChoice_DeliverGoodsFrm::onFormShow()
{
    SelQry->first();
}

QStringList TChoice_DeliverGoodsFrm::TickedNotes() const
{
    QStringList out;
    for (const QVariant &v : tickedValues(QStringLiteral("CKD")))
        out << v.toString().trimmed();
    return out;
}
