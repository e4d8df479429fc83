#include "core/BillListFrm.h"
#include "core/CommonSql.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"

TBillListFrm::TBillListFrm(const BillListConfig &config, QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    if (!IsPlainIdentifier(config.table) || !IsPlainIdentifier(config.keyField))
        throw db::DbError(QStringLiteral("无效的名称: %1.%2").arg(config.table, config.keyField));
    setObjectName(config.className.mid(1)); // the form's name, as "TMarket_Order_ListFrm" names "Market_Order_ListFrm"
    setWindowTitle(config.caption);
    DocumentFormClass = config.documentClass;
    DocKeyField = config.keyField;
    ListSQL = QStringLiteral("select * from %1 order by %2 desc").arg(config.table, config.keyField);
    FilterSource = config.table;
    DBGridEh4->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 36);
    DBGridEh4->addColumn(config.keyField, QStringLiteral("单号"), 110);
    for (const auto &[field, title] : config.columns)
        DBGridEh4->addColumn(field, title, field.startsWith(QLatin1String("fdat")) ? 90 : field.startsWith(QLatin1String("fdbl")) ? 90 : 140);
    FormCreate();
}

void RegisterBillList(const BillListConfig &config)
{
    RegisterWindow(config.className, WindowKind::List, [config] { return new TBillListFrm(config); });
}
