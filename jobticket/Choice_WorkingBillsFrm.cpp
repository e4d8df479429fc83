#include "jobticket/Choice_WorkingBillsFrm.h"
#include "core/CommonSql.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace {
QPointer<TChoice_WorkingBillsFrm> g_picker;

const QString kDefaultSql = QStringLiteral(
    "select * from View_Scgl_Gzd where fbitIsCheck <> 0 and fstrbilltype = :kind order by GZD desc, fintOrder");
const QString kKindSql = QStringLiteral("select * from View_Scgl_Gzd where fstrbilltype = :kind order by GZD desc, fintOrder");
} // namespace

TChoice_WorkingBillsFrm *WorkingBillsForm()
{
    if (!g_picker)
        g_picker = new TChoice_WorkingBillsFrm;
    return g_picker;
}

TChoice_WorkingBillsFrm::TChoice_WorkingBillsFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_WorkingBillsFrm"));
    setWindowTitle(QStringLiteral("工单"));
    resize(760, 460);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    // The list's first column is its record-number column (the list style narrows it to the
    // indicator), so the ticket number comes second, wide enough for a whole number.
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 120);
    SelGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 80);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80);
    SelGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("生产数"), 60);
    SelGrd->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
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
    ProductEdt = edit("ProductEdt", QStringLiteral("印件名称"));
    ManualEdt = edit("ManualEdt", QStringLiteral("手工单号"));
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
    int i = 0;
    for (QRadioButton **rb : {&GdRb, &DyRb, &BdRb}) {
        static const char *kinds[] = {"工单", "打样", "补单"};
        const QString kind = QString::fromUtf8(kinds[i++]);
        *rb = new QRadioButton(kind, Panel1);
        if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout()))
            row->addWidget(*rb);
        connect(*rb, &QRadioButton::clicked, this, [this, kind] { ListKind(kind); });
    }
    PickerSQL = kDefaultSql;
    PickerParams = {{QStringLiteral("kind"), QStringLiteral("工单")}};
    FindField = QStringLiteral("GZD");
    FormCreate();
}

void TChoice_WorkingBillsFrm::onFormShow()
{
    CustomerEdt->setText(PresetCustomerName);
    ProductEdt->setText(PresetProductName);
    ManualEdt->clear();
    ApplySearch();
}

void TChoice_WorkingBillsFrm::ListKind(const QString &kind)
{
    SelQry->close();
    SelQry->setSql(kKindSql);
    SelQry->setParam(QStringLiteral("kind"), kind);
    SelQry->open();
    ApplySearch();
}

void TChoice_WorkingBillsFrm::ApplySearch()
{
    if (!SelQry->isActive())
        return;
    const QString customer = CustomerEdt->text().trimmed();
    const QString product = ProductEdt->text().trimmed();
    const QString manual = ManualEdt->text().trimmed();
    const QString number = Edit1->text().trimmed();
    if (customer.isEmpty() && product.isEmpty() && manual.isEmpty() && number.isEmpty()) {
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
        return has("fstrCustomerName", customer) && has("fstrProductName", product) && has("fstrManualID", manual)
               && has("GZD", number);
    });
    SelQry->setFiltered(true);
}
