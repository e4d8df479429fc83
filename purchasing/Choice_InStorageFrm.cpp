#include "purchasing/Choice_InStorageFrm.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QLabel>

TChoice_InStorageFrm::TChoice_InStorageFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_InStorageFrm"));
    setWindowTitle(QStringLiteral("入库单"));
    resize(760, 520);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    SelGrd->addColumn(QStringLiteral("RKD"), QStringLiteral("入库单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商"), 140);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("fdblWbMoney"), QStringLiteral("合计"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 160);
    FindField = QStringLiteral("fstrSupplyName");
    // The purchase receipts until the caller names the kind (setSupplier).
    PickerSQL = purchase::OpenReceiptsSql(purchase::InvoiceSource::Receipts);

    LineQry = new db::Query(this);
    LineQry->setObjectName(QStringLiteral("LineQry"));
    LineGrd = new widgets::DataGrid(this);
    LineGrd->setObjectName(QStringLiteral("LineGrd"));
    LineGrd->setReadOnly(true);
    LineGrd->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30);
    LineGrd->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 80);
    LineGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 120);
    LineGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80);
    LineGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblKpQuantity"), QStringLiteral("已开票数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 60)->setFormatMarker(widgets::FormatMarker::Price);
    LineGrd->addColumn(QStringLiteral("fdblWBMoney"), QStringLiteral("金额"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    LineGrd->setDataSet(LineQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, new QLabel(QStringLiteral("入库明细"), this));
        box->insertWidget(at + 2, LineGrd, 1);
    }
    FormCreate();
    connect(SelQry, &db::DataSet::currentChanged, this, [this] { ReceiptScroll(); });
    connect(SelQry, &db::DataSet::rowsReset, this, [this] { ReceiptScroll(); });
}

void TChoice_InStorageFrm::setSupplier(const QString &supplierId, purchase::InvoiceSource source)
{
    PickerSQL = purchase::OpenReceiptsSql(source);
    PickerParams = {{QStringLiteral("supplier"), supplierId}, {QStringLiteral("tolerance"), OpenItemTolerance}};
    SelGrd->clearTicks();
}

void TChoice_InStorageFrm::ReceiptScroll()
{
    const QString no = SelQry->isActive() && !SelQry->isEmpty() ? SelQry->value(QStringLiteral("RKD")).toString() : QString();
    SetDataSetSQL(*LineQry, purchase::ReceiptLinesSql(), {{QStringLiteral("no"), no}});
    Reopen(*LineQry);
}

QList<TChoice_InStorageFrm::Ticked> TChoice_InStorageFrm::TickedReceipts() const
{
    QList<Ticked> out;
    const int no = SelQry->fieldIndex(QStringLiteral("RKD"));
    const int rate = SelQry->fieldIndex(QStringLiteral("fdbl3"));
    for (int r = 0; r < SelQry->recordCount(); ++r)
        if (SelGrd->isTicked(r))
            out.append({SelQry->valueAt(r, no).toString().trimmed(), rate < 0 ? 0.0 : SelQry->valueAt(r, rate).toDouble()});
    return out;
}
