#include "sales/Choice_QuotationFrm.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Market_QuoteOrder_Rules.h"
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

TChoice_QuotationFrm::TChoice_QuotationFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_QuotationFrm"));
    setWindowTitle(QStringLiteral("报价单"));
    resize(820, 560);
    Label1->setText(QStringLiteral("客户"));
    NewBtn->hide();

    BgjQry = new db::Query(this);
    BgjQry->setObjectName(QStringLiteral("BgjQry"));
    SelSrc->setDataSet(BgjQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("BGJ"), QStringLiteral("报价单号"), 80)->setTextHook([](int, const QVariant &v) {
        return TChoice_OrderFrm::SerialText(v.toString());
    });
    SelGrd->addColumn(QStringLiteral("fstrCustomerID"), QStringLiteral("客户代码"), 80)->setVisible(false);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户"), 180);
    SelGrd->addColumn(QStringLiteral("fdblBillMoney"), QStringLiteral("金额"), 90)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("Fstrmemo"), QStringLiteral("备注"), 200);
    FindField = QStringLiteral("fstrCustomerName");
    setCustomer(QString());

    DetailQry = new db::Query(this);
    DetailQry->setObjectName(QStringLiteral("DetailQry"));
    detailGrideh = new widgets::DataGrid(this);
    detailGrideh->setObjectName(QStringLiteral("detailGrideh"));
    detailGrideh->setReadOnly(true);
    detailGrideh->setRowSelect(true);
    detailGrideh->setAllowAppend(false);
    detailGrideh->setAllowInsert(false);
    detailGrideh->setAllowDelete(false);
    detailGrideh->setFooterVisible(false);
    detailGrideh->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("印件编号"), 80)->setVisible(false);
    detailGrideh->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 180);
    detailGrideh->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 90);
    detailGrideh->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    detailGrideh->addColumn(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40);
    detailGrideh->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 70)
        ->setFormatMarker(widgets::FormatMarker::Price);
    detailGrideh->addColumn(QStringLiteral("fdblProductMonney"), QStringLiteral("金额"), 90)
        ->setFormatMarker(widgets::FormatMarker::Money);
    detailGrideh->addColumn(QStringLiteral("Fstr2"), QStringLiteral("工序信息"), 200);
    detailGrideh->setDataSet(DetailQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, detailGrideh, 1);
    }
    FormCreate();
    detailGrideh->setColor(SelGrd->color());
    connect(BgjQry, &db::DataSet::currentChanged, this, [this] { QuotationScroll(); });
    connect(BgjQry, &db::DataSet::rowsReset, this, [this] { QuotationScroll(); });
    connect(detailGrideh, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { BtnOk->click(); });
}

void TChoice_QuotationFrm::setCustomer(const QString &customerId)
{
    PickerParams.clear();
    PickerSQL = sales::PullableQuotationsSql();
    // A salesman picks only his customers' quotations (option YbszCbm3).
    const QString visible = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), PickerParams);
    const qsizetype order = PickerSQL.lastIndexOf(QStringLiteral(" order by "));
    PickerSQL.insert(order < 0 ? PickerSQL.size() : order, visible);
    PickerParams.insert(QStringLiteral("customer"), customerId.trimmed());
}

QStringList TChoice_QuotationFrm::TickedQuotations() const
{
    QStringList out;
    for (const QVariant &v : tickedValues(QStringLiteral("BGJ")))
        out << v.toString().trimmed();
    return out;
}

void TChoice_QuotationFrm::QuotationScroll()
{
    const QString no = BgjQry->isActive() && !BgjQry->isEmpty() ? BgjQry->value(QStringLiteral("BGJ")).toString() : QString();
    if (no == m_linesOf && DetailQry->isActive())
        return;
    m_linesOf = no;
    SetDataSetSQL(*DetailQry, sales::QuotationLinesSql(), {{QStringLiteral("BGJ"), no}});
    Reopen(*DetailQry);
}

void TChoice_QuotationFrm::onFormShow()
{
    m_linesOf = QStringLiteral("\x01");
    QuotationScroll();
}
