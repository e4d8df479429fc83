#include "purchasing/Choice_SelStockOrderFrm.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/PurchaseLineRows.h"
#include <QBoxLayout>
#include <QLabel>

TChoice_SelStockOrderFrm::TChoice_SelStockOrderFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_SelStockOrderFrm"));
    setWindowTitle(QStringLiteral("选择采购订单"));
    resize(760, 520);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("SOD"), QStringLiteral("订单号"), 100);
    SelGrd->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商"), 140);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("fdatJHDate"), QStringLiteral("交货日期"), 80);
    SelGrd->addColumn(QStringLiteral("fdblWbMoney"), QStringLiteral("合计"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 160);
    PickerSQL = purchase::OpenOrdersSql(IsSimpleEdition());
    FindField = QStringLiteral("SOD");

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
    LineGrd->addColumn(QStringLiteral("fdblArriveQuantity"), QStringLiteral("已到数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblNotArriveQuantity"), QStringLiteral("未到数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 60)->setFormatMarker(widgets::FormatMarker::Price);
    LineGrd->setDataSet(LineQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, new QLabel(QStringLiteral("订单明细(勾选要入库的行)"), this));
        box->insertWidget(at + 2, LineGrd, 1);
    }
    FormCreate();
    connect(SelQry, &db::DataSet::currentChanged, this, [this] { OrderScroll(); });
    connect(SelQry, &db::DataSet::rowsReset, this, [this] { OrderScroll(); });
}

void TChoice_SelStockOrderFrm::setSupplier(const QString &supplierId)
{
    PickerParams = {{QStringLiteral("supplier"), supplierId}, {QStringLiteral("tolerance"), OpenItemTolerance}};
}

void TChoice_SelStockOrderFrm::OrderScroll()
{
    LineGrd->clearTicks();
    const QString no = SelQry->isActive() && !SelQry->isEmpty() ? SelQry->value(QStringLiteral("SOD")).toString() : QString();
    SetDataSetSQL(*LineQry, purchase::OrderLinesSql(IsSimpleEdition()), {{QStringLiteral("no"), no}});
    Reopen(*LineQry);
}

QList<int> TChoice_SelStockOrderFrm::TickedLines() const
{
    QList<int> out;
    const int idx = LineQry->fieldIndex(QStringLiteral("fintOrder"));
    for (int r = 0; r < LineQry->recordCount(); ++r)
        if (LineGrd->isTicked(r))
            out << LineQry->valueAt(r, idx).toInt();
    return out;
}

namespace purchase {

QString JobTicketNeedsSql(bool simpleEdition)
{
    if (!simpleEdition)
        return QStringLiteral("select * from SP_Scgl_GetGzdOrderMat()");
    return QStringLiteral(
        "select n.pid as fstrProductid, n.pname as fstrProductName, n.style as fstrProductStyle, "
        "n.unit as fstrProductunit, n.qty as fdblQty, coalesce((select sum(v.fdblJs) from Kcgl_StockLedger_View v "
        "where v.fstrProductID = n.pid and v.fstrProductStyle = n.style), 0) as fdblKc, coalesce(p.FstrCgSupplyId, '') as fstr1, "
        "coalesce(p.FstrCgSupplyName, '') as fstrSupplyName, n.gzd as fstr2, n.jhdate as fdatjhdate, 0 as i, "
        "'' as fstrDefine, n.manual as fstrorder from (select trim(d.fstrProductID) as pid, "
        "max(d.fstrProductName) as pname, coalesce(d.fstrProductStyle, '') as style, max(d.fstrproductUnit) as unit, "
        "sum(coalesce(d.fdblProductQuantity, 0)) as qty, max(coalesce(d.Fstr2, '')) as part, w.GZD as gzd, "
        "max(w.fdatFinishDate) as jhdate, max(coalesce(w.fstrManualID, '')) as manual from WorkBillDetail d "
        "join WorkBillMaster w on w.GZD = d.GZD where trim(coalesce(d.fstrProductID, '')) <> '' "
        "and coalesce(d.fbitShow, 0) = 0 and not exists (select 1 from StockOrderDetail o join StockOrderMaster om "
        "on om.SOD = o.SOD where coalesce(om.fbitIsCheck, 0) <> 0 and o.FstrsrcID = d.GZD "
        "and trim(o.fstrProductID) = trim(d.fstrProductID)) group by w.GZD, trim(d.fstrProductID), "
        "coalesce(d.fstrProductStyle, '')) n left join Product p on p.fstrProductID = n.pid "
        "order by n.gzd, n.pid, n.style");
}

} // namespace purchase

TChoice_MatOfManuDocuFrm::TChoice_MatOfManuDocuFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_MatOfManuDocuFrm"));
    setWindowTitle(QStringLiteral("工单材料"));
    resize(820, 480);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("工单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstrorder"), QStringLiteral("手工单号"), 80);
    SelGrd->addColumn(QStringLiteral("fstrProductid"), QStringLiteral("物料代码"), 80);
    SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80);
    SelGrd->addColumn(QStringLiteral("fstrDefine"), QStringLiteral("自定义项"), 70);
    SelGrd->addColumn(QStringLiteral("fdblQty"), QStringLiteral("数量"), 60)->setFormatMarker(widgets::FormatMarker::Quantity);
    SelGrd->addColumn(QStringLiteral("fstrProductunit"), QStringLiteral("单位"), 40);
    PickerSQL = purchase::JobTicketNeedsSql(IsSimpleEdition());
    FindField = QStringLiteral("fstrProductName");
    FormCreate();
}
