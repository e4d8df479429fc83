#include "purchasing/Choice_InStorage1Frm.h"
#include "core/CommonSql.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_ReturnGoods_Rules.h"
#include <QBoxLayout>
#include <QLabel>

TChoice_InStorage1Frm::TChoice_InStorage1Frm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_InStorage1Frm"));
    setWindowTitle(QStringLiteral("采购入库"));
    resize(780, 540);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("RKD"), QStringLiteral("入库单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstr4"), QStringLiteral("类型"), 70);
    SelGrd->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商"), 140);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("fdblWbMoney"), QStringLiteral("合计"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 160);
    PickerSQL = purchase::ReturnableReceiptsSql();
    FindField = QStringLiteral("RKD");

    LineQry = new db::Query(this);
    LineQry->setObjectName(QStringLiteral("LineQry"));
    LineGrd = new widgets::DataGrid(this);
    LineGrd->setObjectName(QStringLiteral("LineGrd"));
    LineGrd->setReadOnly(true);
    LineGrd->setMultiSelect(true);
    LineGrd->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30);
    LineGrd->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 80);
    LineGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 120);
    LineGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80);
    LineGrd->addColumn(QStringLiteral("fdbl5"), QStringLiteral("辅助数量"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblxs2"), QStringLiteral("已退数量"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 60)->setFormatMarker(widgets::FormatMarker::Price);
    LineGrd->addColumn(QStringLiteral("fstrckName"), QStringLiteral("仓库"), 70);
    LineGrd->setDataSet(LineQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, new QLabel(QStringLiteral("入库明细(勾选要退货的行)"), this));
        box->insertWidget(at + 2, LineGrd, 1);
    }
    FormCreate();
    connect(SelQry, &db::DataSet::currentChanged, this, [this] { ReceiptScroll(); });
    connect(SelQry, &db::DataSet::rowsReset, this, [this] { ReceiptScroll(); });
}

void TChoice_InStorage1Frm::setSupplier(const QString &supplierId)
{
    PickerParams = {{QStringLiteral("supplier"), supplierId}};
}

void TChoice_InStorage1Frm::ReceiptScroll()
{
    LineGrd->clearTicks();
    const QString no = SelQry->isActive() && !SelQry->isEmpty() ? SelQry->value(QStringLiteral("RKD")).toString() : QString();
    SetDataSetSQL(*LineQry, purchase::ReturnableReceiptLinesSql(), {{QStringLiteral("RKD"), no}});
    Reopen(*LineQry);
}

QList<int> TChoice_InStorage1Frm::TickedLines() const
{
    QList<int> out;
    const int idx = LineQry->fieldIndex(QStringLiteral("fintOrder"));
    for (int r = 0; r < LineQry->recordCount(); ++r)
        if (LineGrd->isTicked(r))
            out << LineQry->valueAt(r, idx).toInt();
    return out;
}
