/*
 * Builds a list's whole-table statement; the table name goes in unquoted.
 */
#include "core/BaseDataList_Rules.h"

namespace basedatalist {

QString AllRowsSql(const QString &table)
{
    return QStringLiteral("select * from ") + table;
}

} // namespace basedatalist
