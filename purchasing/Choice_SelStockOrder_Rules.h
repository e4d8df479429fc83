#pragma once
// Statements of the purchase order's ticket-material picker; values are parameters.
#include <QString>

namespace stockorderpick {

QString TicketNeedsSql();
QString SimpleTicketNeedsSql();

} // namespace stockorderpick
