#include "sales/Choice_OrderFrm.h"
#include "core/CustomerFilter.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString OpenAudited = QStringLiteral("select * from OperationMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitbillzf, 0) = 0 ");

OrderPickRow rowOf(const db::DataSet &ds, int row)
{
    OrderPickRow out;
    const QStringList names = ds.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        out.fields.insert(names.at(i).toLower(), ds.valueAt(row, i));
    return out;
}
} // namespace

TChoice_OrderFrm::TChoice_OrderFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_OrderFrm"));
    setWindowTitle(QStringLiteral("订单"));
    resize(820, 560);
    Label1->setText(QStringLiteral("客户"));
    NewBtn->hide();

    YwdQry = new db::Query(this);
    YwdQry->setObjectName(QStringLiteral("YwdQry"));
    SelSrc->setDataSet(YwdQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("YWD"), QStringLiteral("订单号"), 80)->setTextHook([](int, const QVariant &v) {
        return SerialText(v.toString());
    });
    SelGrd->addColumn(QStringLiteral("fstrCustomerID"), QStringLiteral("客户代码"), 80)->setVisible(false);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户"), 180);
    SelGrd->addColumn(QStringLiteral("fdblBillMoney"), QStringLiteral("金额"), 90)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 200);
    FindField = QStringLiteral("fstrCustomerName");
    setMode(Mode::Invoice);

    DetailQry = new db::Query(this);
    DetailQry->setObjectName(QStringLiteral("DetailQry"));
    detailGrideh = new widgets::DataGrid(this);
    detailGrideh->setObjectName(QStringLiteral("detailGrideh"));
    detailGrideh->setReadOnly(true);
    detailGrideh->setRowSelect(true);
    detailGrideh->setMultiSelect(true);
    detailGrideh->setAllowAppend(false);
    detailGrideh->setAllowInsert(false);
    detailGrideh->setAllowDelete(false);
    detailGrideh->setFooterVisible(false);
    detailGrideh->addColumn(QStringLiteral("FstrproductId"), QStringLiteral("印件编号"), 80)->setVisible(false);
    detailGrideh->addColumn(QStringLiteral("fstrPrintName"), QStringLiteral("印件名称"), 180);
    detailGrideh->addColumn(QStringLiteral("fstrPrintStyle"), QStringLiteral("规格"), 90);
    detailGrideh->addColumn(QStringLiteral("fstrPrintQuantity"), QStringLiteral("订货数"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    detailGrideh->addColumn(QStringLiteral("fdblxs2"), QStringLiteral("已生产数"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    detailGrideh->addColumn(QStringLiteral("fdblsendSl"), QStringLiteral("送货数"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    detailGrideh->addColumn(QStringLiteral("fstrPrintUnit"), QStringLiteral("单位"), 40);
    // The customer's own reference of the line (its order or item number).
    detailGrideh->addColumn(QStringLiteral("fstr1"), QStringLiteral("客户物料号"), 100);
    detailGrideh->setDataSet(DetailQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, detailGrideh, 1);
    }
    FormCreate();
    detailGrideh->setColor(SelGrd->color());
    connect(YwdQry, &db::DataSet::currentChanged, this, [this] { OrderScroll(); });
    connect(YwdQry, &db::DataSet::rowsReset, this, [this] { OrderScroll(); });
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { OrderClick(); });
    // A double click confirms the picker (base); the lines then stay as the click ticked them.
}

QString TChoice_OrderFrm::OrdersSql(Mode mode)
{
    switch (mode) {
    case Mode::JobTicket:
        return OpenAudited + QStringLiteral("and YWD in (select YWD from OperationDetail "
                                            "where coalesce(fdblxs2, 0) < fstrPrintQuantity) order by YWD desc");
    case Mode::DeliveryNote:
        return OpenAudited + QStringLiteral("and fstrCustomerID = :customer and YWD in (select YWD from OperationDetail "
                                            "where round(coalesce(fstrPrintQuantity, 0), 2) * cast(:tolerance as numeric) "
                                            "> round(coalesce(fdblsendSl, 0), 2)) order by YWD desc");
    case Mode::Invoice:
        break;
    }
    return OpenAudited + QStringLiteral("and fstrCustomerID = :customer order by YWD desc");
}

void TChoice_OrderFrm::setMode(Mode mode, const QString &customerId)
{
    m_mode = mode;
    m_customerId = mode == Mode::JobTicket ? QString() : customerId;
    PickerParams.clear();
    // A salesman picks only his customers' orders (option YbszCbm3).
    const QString visible = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), PickerParams);
    PickerSQL = OrdersSql(mode);
    const qsizetype order = PickerSQL.lastIndexOf(QStringLiteral(" order by "));
    PickerSQL.insert(order < 0 ? PickerSQL.size() : order, visible);
    if (mode != Mode::JobTicket)
        PickerParams.insert(QStringLiteral("customer"), m_customerId);
    if (mode == Mode::DeliveryNote)
        PickerParams.insert(QStringLiteral("tolerance"), OpenItemTolerance);
    applyModeColumns();
}

void TChoice_OrderFrm::applyModeColumns()
{
    if (!detailGrideh)
        return;
    const bool ticket = m_mode == Mode::JobTicket;
    for (int i = 0; i < detailGrideh->columnCount(); ++i) {
        widgets::GridColumn *c = detailGrideh->column(i);
        if (c->fieldName().compare(QLatin1String("fdblxs2"), Qt::CaseInsensitive) == 0)
            c->setVisible(ticket);
        else if (c->fieldName().compare(QLatin1String("fdblsendSl"), Qt::CaseInsensitive) == 0)
            c->setVisible(!ticket);
    }
}

QString TChoice_OrderFrm::CurrentYWD() const
{
    if (!YwdQry->isActive() || YwdQry->isEmpty())
        return QString();
    return YwdQry->value(QStringLiteral("YWD")).toString();
}

OrderPickRow TChoice_OrderFrm::CurrentOrder() const
{
    if (!YwdQry->isActive() || YwdQry->isEmpty())
        return {};
    return rowOf(*YwdQry, YwdQry->currentRow());
}

QList<OrderPickRow> TChoice_OrderFrm::TickedLines() const
{
    QList<OrderPickRow> out;
    if (!DetailQry->isActive() || m_linesOf != CurrentYWD())
        return out;
    for (int r = 0; r < DetailQry->recordCount(); ++r)
        if (detailGrideh->isTicked(r))
            out << rowOf(*DetailQry, r);
    return out;
}

void TChoice_OrderFrm::OrderScroll()
{
    const QString no = CurrentYWD();
    if (no == m_linesOf && DetailQry->isActive()) {
        return;
    }
    detailGrideh->clearTicks();
    m_linesOf = no;
    SetDataSetSQL(*DetailQry, QStringLiteral("select * from OperationDetail where YWD = :YWD order by fintOrder"),
                  {{QStringLiteral("YWD"), no}});
    Reopen(*DetailQry);
}

void TChoice_OrderFrm::OrderClick()
{
    OrderScroll();
    detailGrideh->clearTicks();
    detailGrideh->tickAll();
}

QString TChoice_OrderFrm::SerialText(const QString &billNo)
{
    const QString no = billNo.trimmed();
    if (no.isEmpty())
        return no;
    bool ok = false;
    const qlonglong n = no.right(6).toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n) : no;
}

void TChoice_OrderFrm::onFormShow()
{
    // The list was reloaded by the base: the lines follow its current order, none ticked.
    m_linesOf = QStringLiteral("\x01");
    OrderScroll();
}

TChoice_OrderFrm *OrderPickerForm()
{
    return qobject_cast<TChoice_OrderFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_OrderFrm")));
}

OrderPick PickSalesOrder(TChoice_OrderFrm::Mode mode, const QString &customerId)
{
    OrderPick out;
    TChoice_OrderFrm *picker = OrderPickerForm();
    if (!picker)
        return out;
    picker->setMode(mode, customerId);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return out;
    out.order = picker->CurrentOrder();
    if (out.order.isEmpty())
        return out;
    out.ok = true;
    out.lines = picker->TickedLines();
    return out;
}
