#pragma once
// The finished-goods receipt lines come with the receipt's own migration, which is not in this
// tree yet. Until it is, the customer in-use check needs the line table to ask; this adds an
// empty one with the two columns the check reads. Delete this file with that migration.
#include "core/BillRules.h"
#include "platform/data/Connection.h"

namespace testsupport {
inline void addPendingProductReceiptLines(db::Connection &con)
{
    if (!RelationExists(con, QStringLiteral("ProductIWDetail")))
        con.execute(QStringLiteral("create table ProductIWDetail (PKD varchar(20), FSTR2 varchar(30))"));
}
} // namespace testsupport
