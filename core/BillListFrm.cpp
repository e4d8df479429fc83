/*
 * Turns a configuration into a working list window. The constructor checks the names, builds the
 * plain statement and the grid columns, and hands over to the base class through FormCreate.
 * Before the list opens, onBeforeOpen replaces the statement when the configuration asks for one
 * kind of bill or names a customer column. Field and table names go into the SQL as text while the
 * kinds are bound as parameters, and the condition and its values are given to the filter as well
 * as to the list.
 */
#include "core/BillListFrm.h"
#include "core/BillList_Rules.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"

TBillListFrm::TBillListFrm(const BillListConfig &config, QWidget *parent)
    : TVazozodarir_OperationDocuListFrm(parent), m_config(config)
{
    // Names that end up in SQL text are checked before the first statement is built;
    // customerKindField is checked later, in onBeforeOpen, where it is used.
    bool plainColumns = true;
    for (const auto &column : config.columns)
        plainColumns = plainColumns && IsPlainIdentifier(column.first);
    if (!IsPlainIdentifier(config.table) || !IsPlainIdentifier(config.keyField) || !plainColumns
        || (!config.customerField.isEmpty() && !IsPlainIdentifier(config.customerField))
        || (!config.kindField.isEmpty() && !IsPlainIdentifier(config.kindField)))
        throw db::DbError(QStringLiteral("无效的名称: %1.%2").arg(config.table, config.keyField));
    setObjectName(config.className.mid(1)); // the form's name, as "TMarket_Order_ListFrm" names "Market_Order_ListFrm"
    setWindowTitle(config.caption);
    DocumentFormClass = config.documentClass;
    DocKeyField = config.keyField;
    // The list reads the columns it shows and the number it opens a bill by, not the whole bill:
    // a register of millions of bills holds a few cells a bill.
    QStringList shown;
    for (const auto &column : config.columns)
        shown << column.first;
    ListColumns = billlist::SelectColumns(config.keyField, shown);
    // This statement stays in force for a list with neither a kind nor a customer column.
    ListSQL = billlist::AllBillsSql().arg(selectList(), config.table, config.keyField);
    FilterSource = config.table;
    DBGridEh4->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 36);
    DBGridEh4->addColumn(config.keyField, QStringLiteral("单号"), 110);
    // Dates and amounts are told by the field's prefix, in exactly this letter case, and get the
    // narrower column.
    for (const auto &[field, title] : config.columns)
        DBGridEh4->addColumn(field, title, field.startsWith(QLatin1String("fdat")) ? 90 : field.startsWith(QLatin1String("fdbl")) ? 90 : 140);
    // Runs last, when the statement, the key field and the grid columns are set.
    FormCreate();
}

void TBillListFrm::onBeforeOpen()
{
    // A list of one kind returns from this branch, so the customer settings are not consulted for
    // it.
    if (!m_config.kindField.isEmpty()) {
        FilterCondition = billlist::KindCondition(m_config.kindField);
        ListParams = {{QStringLiteral("blkind"), m_config.kind}};
        FilterParams = ListParams;
        ListSQL = billlist::BillsOfKindSql().arg(selectList(), m_config.table, FilterCondition, m_config.keyField);
        return;
    }
    if (m_config.customerField.isEmpty())
        return;
    // Built at every show: the customers visible are the logged-in user's.
    ListParams.clear();
    // The parameters are cleared first so that no value from an earlier show stays bound.
    FilterCondition = CustomerVisibleCondition(m_config.customerField, ListParams);
    // An empty condition means there is no narrowing, so there is nothing to widen for bills of
    // another kind either.
    if (!FilterCondition.isEmpty() && !m_config.customerKindField.isEmpty()) {
        if (!IsPlainIdentifier(m_config.customerKindField))
            throw db::DbError(QStringLiteral("无效的名称: %1").arg(m_config.customerKindField));
        FilterCondition = billlist::CustomerKindCondition(m_config.customerKindField, FilterCondition);
        ListParams.insert(QStringLiteral("cfkind"), m_config.customerKind);
    }
    FilterParams = ListParams;
    // WhereClause brings its own leading blank and keyword, so an empty condition leaves a
    // statement without a where.
    ListSQL = billlist::BillsSql().arg(selectList(), m_config.table, billlist::WhereClause(FilterCondition), m_config.keyField);
}

QString TBillListFrm::selectList() const
{
    return ListColumns.join(QStringLiteral(", "));
}

void RegisterBillList(const BillListConfig &config)
{
    // The configuration is captured by value because the window is made later, when the caller's
    // object may be gone.
    RegisterWindow(config.className, WindowKind::List, [config] { return new TBillListFrm(config); });
}
