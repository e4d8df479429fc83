/*
 * Holds the customer card query; CustomerStatementPrintSetup reads its four columns by position,
 * so their order must stay.
 */
#include "core/ReceivableLists_Rules.h"

namespace receivablelists {

QString CustomerContactSql()
{
    return QStringLiteral("select fstrCustomerContactName, fstOfficePhotoNumber, fstShoujiNumber, "
                          "fstrCustomerAddressName from Customer where fstrCustomerID = :cid");
}

} // namespace receivablelists
