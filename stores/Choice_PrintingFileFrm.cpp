#include "stores/Choice_PrintingFileFrm.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "stores/Stora_ProductInStorage_Rules.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TChoice_PrintingFileFrm::TChoice_PrintingFileFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_PrintingFileFrm"));
    setWindowTitle(QStringLiteral("选择印件"));
    resize(820, 520);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    // The list style draws the first column as the row indicator: the number comes second.
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 120);
    SelGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 90);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 160);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 90);

    ItemQry = new db::Query(this);
    ItemQry->setObjectName(QStringLiteral("ItemQry"));
    ItemGrd = new widgets::DataGrid(this);
    ItemGrd->setObjectName(QStringLiteral("ItemGrd"));
    ItemGrd->setDataSet(ItemQry);
    ItemGrd->setReadOnly(true);
    ItemGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 150);
    ItemGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 90);
    ItemGrd->addColumn(QStringLiteral("fdblYwdQty"), QStringLiteral("订单数"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    ItemGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("生产数"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    ItemGrd->addColumn(QStringLiteral("Fdbl1"), QStringLiteral("已入库"), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
    ItemGrd->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
    ItemGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 70)->setFormatMarker(widgets::FormatMarker::Price);
    ItemGrd->addColumn(QStringLiteral("FdblProductMoney"), QStringLiteral("金额"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at < 0 ? box->count() : at + 1, ItemGrd);
    }

    Label1->setText(QStringLiteral("工单号"));
    NewBtn->hide();
    ManualEdt = new QLineEdit(Panel1);
    ManualEdt->setObjectName(QStringLiteral("ManualEdt"));
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        row->addWidget(new QLabel(QStringLiteral("手工单号"), Panel1));
        row->addWidget(ManualEdt);
    }
    connect(Edit1, &QLineEdit::textChanged, this, [this] { applySearch(); });
    connect(ManualEdt, &QLineEdit::textChanged, this, [this] { applySearch(); });
    connect(SelQry, &db::DataSet::currentChanged, this, [this] { LoadItems(); });
    connect(ItemGrd, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) {
        if (!CurrentItem().isEmpty())
            accept();
    });
    PickerSQL = productreceipt::TicketsSql();
    FindField = QStringLiteral("GZD");
    FormCreate();
}

void TChoice_PrintingFileFrm::onFormShow()
{
    ManualEdt->clear();
    ItemQry->close();
    LoadItems();
}

void TChoice_PrintingFileFrm::applySearch()
{
    if (!SelQry->isActive())
        return;
    const QString number = Edit1->text().trimmed();
    const QString manual = ManualEdt->text().trimmed();
    if (number.isEmpty() && manual.isEmpty()) {
        SelQry->setFiltered(false);
    } else {
        SelQry->setFilterFunction([=](const db::DataSet &row) {
            auto has = [&row](const char *f, const QString &text) {
                if (text.isEmpty())
                    return true;
                const db::Field *field = row.findField(QLatin1String(f));
                return field && field->asString().contains(text, Qt::CaseInsensitive);
            };
            return has("GZD", number) && has("fstrManualID", manual);
        });
        SelQry->setFiltered(true);
    }
    LoadItems();
}

void TChoice_PrintingFileFrm::LoadItems()
{
    ItemQry->close();
    if (!SelQry->isActive() || SelQry->isEmpty() || SelQry->currentRow() < 0)
        return;
    ItemQry->setConnection(SelQry->connection());
    ItemQry->setSql(productreceipt::TicketItemsSql());
    ItemQry->setParam(QStringLiteral("gzd"), SelQry->value(QStringLiteral("GZD")).toString().trimmed());
    ItemQry->open();
}

QVariantMap TChoice_PrintingFileFrm::CurrentItem() const
{
    QVariantMap out;
    if (!ItemQry->isActive() || ItemQry->isEmpty() || ItemQry->currentRow() < 0)
        return out;
    for (int i = 0; i < ItemQry->fieldCount(); ++i)
        out.insert(ItemQry->field(i)->name().toLower(), ItemQry->valueAt(ItemQry->currentRow(), i));
    return out;
}
