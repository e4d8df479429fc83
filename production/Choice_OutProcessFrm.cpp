#include "production/Choice_OutProcessFrm.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_OutProcessInStorage_Rules.h"
#include <QBoxLayout>
#include <QLabel>

TChoice_OutProcessFrm::TChoice_OutProcessFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_OutProcessFrm"));
    setWindowTitle(QStringLiteral("发外加工"));
    resize(780, 520);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("WXD"), QStringLiteral("单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("加工单位"), 140);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("fdblWbMoney"), QStringLiteral("合计"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 160);
    PickerSQL = outrec::OpenOrdersOf(QString(), 1).sql;
    FindField = QStringLiteral("fstrSupplyName");

    LineQry = new db::Query(this);
    LineQry->setObjectName(QStringLiteral("LineQry"));
    LineGrd = new widgets::DataGrid(this);
    LineGrd->setObjectName(QStringLiteral("LineGrd"));
    LineGrd->setReadOnly(true);
    LineGrd->setMultiSelect(true);
    LineGrd->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30);
    LineGrd->addColumn(QStringLiteral("fstrProductId"), QStringLiteral("工单号"), 100);
    LineGrd->addColumn(QStringLiteral("fstr5"), QStringLiteral("手工单号"), 80);
    LineGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 120);
    LineGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("工序名称"), 70);
    LineGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60)->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fdbl3"), QStringLiteral("入库数"), 60)->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40);
    LineGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 60)->setFormatMarker(widgets::FormatMarker::Price);
    LineGrd->setDataSet(LineQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, new QLabel(QStringLiteral("发外加工明细(勾选已入库的行)"), this));
        box->insertWidget(at + 2, LineGrd, 1);
    }
    FormCreate();
    connect(SelQry, &db::DataSet::currentChanged, this, [this] { OrderScroll(false); });
    connect(SelQry, &db::DataSet::rowsReset, this, [this] { OrderScroll(true); });
    // A click on an order ticks every line of it; moving by the keyboard only follows it.
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { OrderClick(); });
}

void TChoice_OutProcessFrm::setSupplier(const QString &supplierId)
{
    const outrec::Statement s = outrec::OpenOrdersOf(supplierId, OpenItemTolerance);
    PickerSQL = s.sql;
    PickerParams = s.params;
}

QString TChoice_OutProcessFrm::currentOrder() const
{
    return SelQry->isActive() && !SelQry->isEmpty() ? SelQry->value(QStringLiteral("WXD")).toString().trimmed() : QString();
}

void TChoice_OutProcessFrm::OrderScroll(bool reload)
{
    // Staying on the same order keeps its lines and their ticks.
    if (!reload && currentOrder() == m_linesOf && LineQry->isActive())
        return;
    LineGrd->clearTicks();
    m_linesOf = currentOrder();
    const outrec::Statement s = outrec::LinesOfOrder(m_linesOf);
    SetDataSetSQL(*LineQry, s.sql, s.params);
    Reopen(*LineQry);
}

void TChoice_OutProcessFrm::OrderClick()
{
    OrderScroll(false);
    LineGrd->clearTicks();
    LineGrd->tickAll();
}

QList<int> TChoice_OutProcessFrm::TickedLines() const
{
    QList<int> out;
    const int idx = LineQry->fieldIndex(QStringLiteral("fintOrder"));
    for (int r = 0; r < LineQry->recordCount(); ++r)
        if (LineGrd->isTicked(r))
            out << LineQry->valueAt(r, idx).toInt();
    return out;
}
