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

TChoice_Printing1Frm::TChoice_Printing1Frm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_Printing1Frm"));
    setWindowTitle(QStringLiteral("工单发外"));
    resize(760, 480);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    SelGrd->addColumn(QStringLiteral("fstr1"), QStringLiteral("工单号"), 110);
    SelGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("印件名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstr9"), QStringLiteral("规格"), 80);
    SelGrd->addColumn(QStringLiteral("fstr5"), QStringLiteral("数量"), 60);
    SelGrd->addColumn(QStringLiteral("fstrBjName"), QStringLiteral("部件"), 80);
    SelGrd->addColumn(QStringLiteral("fstrgxname"), QStringLiteral("工序"), 80);
    SelGrd->addColumn(QStringLiteral("fstrgxmemo"), QStringLiteral("具体要求"), 120);
    PickerSQL = TicketProcessSql();
    FindField = QStringLiteral("fstrgxname");
    NewBtn->setVisible(false);
    FormCreate();
}

QList<QVariantMap> TChoice_Printing1Frm::tickedRows() const
{
    QList<QVariantMap> out;
    for (int r = 0; r < SelQry->recordCount(); ++r)
        if (SelGrd->isTicked(r))
            out << rowOf(*SelQry, r);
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
