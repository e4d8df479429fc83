#include "sales/Choice_DeliverGoods1Frm.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_ReturnGoods_Rules.h"
#include <QBoxLayout>
#include <QLabel>

TChoice_DeliverGoods1Frm::TChoice_DeliverGoods1Frm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_DeliverGoods1Frm"));
    setWindowTitle(QStringLiteral("送货单"));
    resize(780, 540);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("CKD"), QStringLiteral("送货单号"), 120);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户"), 160);
    SelGrd->addColumn(QStringLiteral("fdblWbMoney"), QStringLiteral("金额"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fstr4"), QStringLiteral("备注"), 180);
    PickerSQL = salesreturn::ReturnableNotesSql();
    FindField = QStringLiteral("fstrCustomerName");

    LineQry = new db::Query(this);
    LineQry->setObjectName(QStringLiteral("LineQry"));
    LineGrd = new widgets::DataGrid(this);
    LineGrd->setObjectName(QStringLiteral("LineGrd"));
    LineGrd->setReadOnly(true);
    LineGrd->setMultiSelect(true);
    LineGrd->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30);
    LineGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 150);
    LineGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 90);
    LineGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("送货数"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("Fdblwidth"), QStringLiteral("已退数"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
    LineGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 70)->setFormatMarker(widgets::FormatMarker::Price);
    LineGrd->addColumn(QStringLiteral("fstrProductBatch"), QStringLiteral("客户订单号"), 90);
    LineGrd->setDataSet(LineQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, new QLabel(QStringLiteral("送货明细(去掉不退货的行)"), this));
        box->insertWidget(at + 2, LineGrd, 1);
    }
    FormCreate();
    connect(SelQry, &db::DataSet::currentChanged, this, [this] { NoteScroll(); });
    connect(SelQry, &db::DataSet::rowsReset, this, [this] { NoteScroll(); });
}

void TChoice_DeliverGoods1Frm::setCustomer(const QString &customerId)
{
    PickerParams = {{QStringLiteral("customer"), customerId}};
}

QString TChoice_DeliverGoods1Frm::CurrentNote() const
{
    return SelQry->isActive() && !SelQry->isEmpty() ? SelQry->value(QStringLiteral("CKD")).toString().trimmed() : QString();
}

void TChoice_DeliverGoods1Frm::NoteScroll()
{
    LineGrd->clearTicks();
    SetDataSetSQL(*LineQry, salesreturn::NoteLinesSql(), {{QStringLiteral("ckd"), CurrentNote()}});
    Reopen(*LineQry);
    LineGrd->tickAll();
}

QList<int> TChoice_DeliverGoods1Frm::TickedLines() const
{
    QList<int> out;
    const int idx = LineQry->fieldIndex(QStringLiteral("fintOrder"));
    for (int r = 0; r < LineQry->recordCount(); ++r)
        if (LineGrd->isTicked(r))
            out << LineQry->valueAt(r, idx).toInt();
    return out;
}

void TChoice_DeliverGoods1Frm::done(int result)
{
    if (result == QDialog::Accepted && TickedLines().isEmpty())
        ShowMsg(QStringLiteral("请选择送货单"));
    TVazozodarir_FormatSelFrm::done(result);
}
