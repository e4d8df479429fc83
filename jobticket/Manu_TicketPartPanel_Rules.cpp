/*
 * Builds the lookup of material ids sharing one name, lowest id first.
 */
#include "jobticket/Manu_TicketPartPanel_Rules.h"

namespace ticketpartpanel {

QString MaterialOfNameSql()
{
    return QStringLiteral("select fstrProductID from Product where fstrProductName = :n order by fstrProductID");
}

} // namespace ticketpartpanel
