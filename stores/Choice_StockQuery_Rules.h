#pragma once
// Statements of the stock report dialogs' drop-downs.
#include <QString>

namespace stockquerypick {

QString GroupsSql();
QString WarehousesSql();
} // namespace stockquerypick
