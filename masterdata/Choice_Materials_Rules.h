#pragma once
// Statements of the ticket-material picker and the material list; values are parameters.
#include <QString>

namespace materialspick {

QString TicketMaterialsSql();
QString SimpleTicketMaterialsSql();
QString MaterialsSql();
QString OpenTicketsSql();
QString NeedsSql();
QString RequisitionOfTicketSql();
QString MaterialFactorSql();

} // namespace materialspick
