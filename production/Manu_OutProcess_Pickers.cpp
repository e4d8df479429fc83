#include "production/Manu_OutProcess_Pickers.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_OutProcess_Rules.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

using namespace outprocess;

namespace {
QVariantMap rowOf(const db::DataSet &ds, int row)
{
    QVariantMap out;
    for (int i = 0; i < ds.fieldCount(); ++i)
        out.insert(ds.field(i)->name().toLower(), ds.valueAt(row, i));
    return out;
}
} // namespace

TChoice_OutProcessPendingFrm::TChoice_OutProcessPendingFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_OutProcessPendingFrm"));
    setWindowTitle(QStringLiteral("未发外列表"));
    resize(900, 520);
    PgdQry = new db::Query(this);
    PgdQry->setObjectName(QStringLiteral("PgdQry"));
    SelSrc->setDataSet(PgdQry);
    SelGrd->setMultiSelect(true);
    const QList<QPair<const char *, const char *>> columns{
        {"ROWNO", "#"}, {"GZD", "工单"},          {"fstr3", "手工单号"},       {"fdatFinishDate", "交货时间"},
        {"fstrCustomerName", "客户"}, {"fstrProductNames", "印件信息"}, {"fstrBjName", "部件"},
        {"fstrGxName", "工序"},       {"fdblQty", "数量"},             {"fstrUnit", "单位"},
        {"Fstr1", "工单参考数据"},   {"Fstr2", "工序参考数据"},       {"fdatMakeDate", "下单日期"},
        {"fstrMakePerson", "下单人"}};
    for (const auto &c : columns)
        SelGrd->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    PickerSQL = PendingProcessSql();
    setProcessName(QString());
    NewBtn->setVisible(false);
    FindField = QStringLiteral("fstrGxName");
    CheckBox1 = new QCheckBox(QStringLiteral("全选"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertWidget(0, CheckBox1);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { on ? SelGrd->tickAll() : SelGrd->clearTicks(); });
    FormCreate();
}

void TChoice_OutProcessPendingFrm::setProcessName(const QString &name)
{
    PickerParams = {{QStringLiteral("gxname"), name.trimmed()}, {QStringLiteral("isfw"), QStringLiteral("1")}};
}

QList<QVariantMap> TChoice_OutProcessPendingFrm::tickedRows() const
{
    QList<QVariantMap> out;
    for (int r = 0; r < PgdQry->recordCount(); ++r)
        if (SelGrd->isTicked(r))
            out << rowOf(*PgdQry, r);
    return out;
}

std::unique_ptr<TVazozodarir_FormatSelFrm> MakeAuditedTicketPicker(QWidget *parent)
{
    auto own = std::make_unique<TVazozodarir_FormatSelFrm>(parent);
    own->setWindowTitle(QStringLiteral("选择工单"));
    auto *q = new db::Query(own.get());
    own->SelSrc->setDataSet(q);
    own->SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    own->SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 110);
    own->NewBtn->setVisible(false);
    own->SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 150);
    own->SelGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 150);
    own->SelGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 80);
    own->SelGrd->addColumn(QStringLiteral("fdatJhdate"), QStringLiteral("交货日期"), 80);
    own->PickerSQL = AuditedTicketLinesSql();
    own->PickerParams = AuditedTicketLinesParams();
    own->FindField = QStringLiteral("fstrProductName");
    own->FormCreate();
    return own;
}
