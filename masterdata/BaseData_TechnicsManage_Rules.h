#pragma once
// Statements of the process list: the process tree, its price items and the process stage.
#include <QString>

namespace technicsmanage {

QString ProcessTreeSql();
QString PriceItemsOfProcessSql();
QString AllPriceItemsSql();
QString ProcessNamedSql();
QString ProcessStageSql();

} // namespace technicsmanage
