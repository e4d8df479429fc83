/*
 * Opens the settings row for writing back, fills a new row and converts its flags between column
 * values and bool, for callers that hold the dataset.
 */
#include "masterdata/Manu_DisplaySet_Rules.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"

namespace fzset {

void OpenSettings(db::DataSet &ds)
{
    ds.setUpdateTable(QStringLiteral("Base_FzSet"));
    ds.setKeyFields({QStringLiteral("fintID")});
    OpenSQL(ds, QStringLiteral("select * from Base_FzSet order by fintID"));
}

// The dataset must already be in insert state, as in an AfterInsert handler.
void SetNewRowDefaults(db::DataSet &ds, bool simple)
{
    ds.setValue(QStringLiteral("fintID"), kRowKey);
    SetFlag(ds, QStringLiteral("fbitYb"), false);
    if (simple)
        SetFlag(ds, QStringLiteral("fbitYb2"), false);
    else
        SetFlag(ds, QStringLiteral("fbitnYb"), false);
}

bool FlagOn(const db::DataSet &ds, const QString &field)
{
    const db::Field *f = ds.findField(field);
    // A missing column or a null reads as off; 1 and -1 both read as on.
    return f && !f->value().isNull() && f->value().toInt() != 0;
}

void SetFlag(db::DataSet &ds, const QString &field, bool on)
{
    // A dataset without a connection gets 1 for on.
    const bool sqlite = ds.connection() && ds.connection()->dialect() == db::Dialect::SQLite;
    ds.setValue(field, on ? (sqlite ? -1 : 1) : 0);
}

} // namespace fzset
