#pragma once
// The adjustment of one open receivable or payable item, without a window: the server's
// adjustment function sets the item's open amount as of a date.
#include <QString>

namespace db {
class Connection;
}

namespace settle {

struct OpenItemAdjustment
{
    QString sourceType; // the line's source type ("送货单", "期初应收", …)
    QString partyId;
    QString amount;     // the open amount after the adjustment, as typed
    QString billNo;
    QString date;       // yyyy-MM-dd
    QString person;
};

// Receivable: SP_Sale_Opr_AlterWq; payable: SP_Cggl_Opr_AlterWq. A refusal of the server
// arrives as its error.
void AdjustOpenItem(db::Connection &con, bool receivable, const OpenItemAdjustment &a);

} // namespace settle
