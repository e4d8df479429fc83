#pragma once
// Statements of the simple edition's pickers.
#include <QString>

namespace simplepickers {

QString UnorderedOutsourcedRowsSql();
QString TicketLinesSql();
QString MaterialStockSql();
QString MaterialsOfSupplierSql();
QString MaterialsSql();
QString MaterialSortsSql();

} // namespace simplepickers
