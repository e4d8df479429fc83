#include "jobticket/Choice_DocuOfManuFrm.h"
#include "core/Edition.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
QVariantMap rowAt(const db::DataSet &ds, int row)
{
    QVariantMap out;
    for (int i = 0; i < ds.fieldCount(); ++i)
        out.insert(ds.field(i)->name().toLower(), ds.valueAt(row, i));
    return out;
}

QString ticketsSql(bool ownCustomer)
{
    return QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) <> 0 and fstrbilltype <> '打样' "
                          "and fdblProductQuantity > coalesce(Fdbl3, 0)%1 order by GZD desc, fintOrder")
        .arg(ownCustomer ? QStringLiteral(" and fstrCustomerID = :customer") : QString());
}
} // namespace

TChoice_DocuOfManuFrm::TChoice_DocuOfManuFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_DocuOfManuFrm"));
    setWindowTitle(QStringLiteral("工单"));
    resize(860, 480);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 80);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 130);
    SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80);
    SelGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("生产数"), 60);
    SelGrd->addColumn(QStringLiteral("Fdbl1"), QStringLiteral("入库数"), 60);
    SelGrd->addColumn(QStringLiteral("Fdbl3"), QStringLiteral("送货数"), 60);
    SelGrd->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
    SelGrd->addColumn(QStringLiteral("fstrYWD"), QStringLiteral("订单号"), 100);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 90);
    Label1->setText(QStringLiteral("工单号"));
    auto edit = [this](const char *name, const QString &caption) {
        auto *e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(name));
        if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
            row->addWidget(new QLabel(caption, Panel1));
            row->addWidget(e);
        }
        connect(e, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
        return e;
    };
    CustomerEdt = edit("CustomerEdt", QStringLiteral("客户"));
    ManualEdt = edit("ManualEdt", QStringLiteral("手工单号"));
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
    OwnRb = new QRadioButton(QStringLiteral("本客户工单"), Panel1);
    OwnRb->setObjectName(QStringLiteral("OwnRb"));
    AllRb = new QRadioButton(QStringLiteral("所有单据"), Panel1);
    AllRb->setObjectName(QStringLiteral("AllRb"));
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        row->addWidget(OwnRb);
        row->addWidget(AllRb);
    }
    connect(OwnRb, &QRadioButton::clicked, this, [this] { ListTickets(true); });
    connect(AllRb, &QRadioButton::clicked, this, [this] { ListTickets(false); });
    PickerSQL = ticketsSql(true);
    FindField = QStringLiteral("GZD");
    FormCreate();
}

void TChoice_DocuOfManuFrm::onFormShow()
{
    CustomerEdt->clear();
    ManualEdt->clear();
    OwnRb->setChecked(true);
    ApplySearch();
}

void TChoice_DocuOfManuFrm::ListTickets(bool ownCustomer)
{
    SelGrd->clearTicks();
    SelQry->close();
    SelQry->setSql(ticketsSql(ownCustomer));
    if (ownCustomer)
        SelQry->setParam(QStringLiteral("customer"), CustomerId);
    SelQry->open();
    ApplySearch();
}

void TChoice_DocuOfManuFrm::ApplySearch()
{
    if (!SelQry->isActive())
        return;
    const QString customer = CustomerEdt->text().trimmed();
    const QString manual = ManualEdt->text().trimmed();
    const QString number = Edit1->text().trimmed();
    if (customer.isEmpty() && manual.isEmpty() && number.isEmpty()) {
        SelQry->setFiltered(false);
        return;
    }
    SelQry->setFilterFunction([=](const db::DataSet &row) {
        auto has = [&row](const char *f, const QString &text) {
            if (text.isEmpty())
                return true;
            const db::Field *field = row.findField(QLatin1String(f));
            return field && field->asString().contains(text, Qt::CaseInsensitive);
        };
        return has("fstrCustomerName", customer) && has("fstrManualID", manual) && has("GZD", number);
    });
    SelQry->setFiltered(true);
}

QList<QVariantMap> TChoice_DocuOfManuFrm::TickedRows() const
{
    QList<QVariantMap> out;
    if (!SelQry->isActive())
        return out;
    const QList<qint64> ticked = SelGrd->tickedBookmarks();
    for (qint64 b : ticked)
        for (int r = 0; r < SelQry->recordCount(); ++r)
            if (SelQry->bookmarkAt(r) == b) {
                out << rowAt(*SelQry, r);
                break;
            }
    return out;
}

QVariantList TChoice_DocuOfManuFrm::TickedRowList() const
{
    QVariantList out;
    for (const QVariantMap &row : TickedRows())
        out << row;
    return out;
}

QVariantMap TChoice_DocuOfManuFrm::CurrentRow() const
{
    if (!SelQry->isActive() || SelQry->isEmpty())
        return {};
    return rowAt(*SelQry, SelQry->recNo() - 1);
}
