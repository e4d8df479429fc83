#include "core/BillListFrm.h"
#include "core/CommonSql.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"

TBillListFrm::TBillListFrm(const BillListSpec &spec, QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    if (!IsPlainIdentifier(spec.table) || !IsPlainIdentifier(spec.keyField))
        throw db::DbError(QStringLiteral("无效的名称: %1.%2").arg(spec.table, spec.keyField));
    setObjectName(spec.className.mid(1)); // the form's name, as "TMarket_Order_ListFrm" names "Market_Order_ListFrm"
    setWindowTitle(spec.caption);
    DocumentFormClass = spec.documentClass;
    DocKeyField = spec.keyField;
    ListSQL = QStringLiteral("select * from %1 order by %2 desc").arg(spec.table, spec.keyField);
    FilterSource = spec.table;
    DBGridEh4->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 36);
    DBGridEh4->addColumn(spec.keyField, QStringLiteral("单号"), 110);
    for (const auto &[field, title] : spec.columns)
        DBGridEh4->addColumn(field, title, field.startsWith(QLatin1String("fdat")) ? 90 : field.startsWith(QLatin1String("fdbl")) ? 90 : 140);
    FormCreate();
}

void RegisterBillList(const BillListSpec &spec)
{
    RegisterWindow(spec.className, WindowKind::List, [spec] { return new TBillListFrm(spec); });
}
