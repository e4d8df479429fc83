#pragma once
// Statements of the ticket's part panel.
#include <QString>

namespace ticketpartpanel {

QString MaterialOfNameSql();

} // namespace ticketpartpanel
