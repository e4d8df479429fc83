/*
 * Carries one open item's adjustment to the server as a single select on one of two database
 * functions.
 */
#include "finance/Finan_NotSettleReceivable_Rules.h"
#include "platform/data/Connection.h"
#include <QVariantMap>

namespace settle {

void AdjustOpenItem(db::Connection &con, bool receivable, const OpenItemAdjustment &a)
{
    // Both statements share this map, so a placeholder renamed in one must be renamed in the other
    // and here.
    const QVariantMap params{{QStringLiteral("stype"), a.sourceType}, {QStringLiteral("cid"), a.partyId},
                             {QStringLiteral("je"), a.amount},        {QStringLiteral("djh"), a.billNo},
                             {QStringLiteral("makedate"), a.date},    {QStringLiteral("person"), a.person}};
    if (receivable)
        con.exec(QStringLiteral("select * from SP_Sale_Opr_AlterWq(:stype, :cid, :je, :djh, :makedate, :person)"), params);
    else
        con.exec(QStringLiteral("select * from SP_Cggl_Opr_AlterWq(:stype, :cid, :je, :djh, :makedate, :person)"), params);
}

} // namespace settle
