#pragma once
// The delivery note's sign-back: the notes whose acknowledgement has not come back, those whose
// acknowledgement came back unsigned, recording an acknowledgement or a reason on the note, and
// the deliverers kept as a code list (BzStyle 'HZD'). Every value is bound.
#include "sales/Market_DeliverGoods_ListRules.h"

namespace db {
class Connection;
}

namespace signback {

using delreg::Statement;

// Audited notes without an acknowledgement (the customers the user may see).
Statement NotReceiptList();
QString NotReceiptCondition(QVariantMap &params);
// Audited notes whose acknowledgement came back unsigned and has no reason yet.
Statement ReplyNoSignList();
QString ReplyNoSignCondition(QVariantMap &params);

// Records the acknowledgement: deliverer, remark, returned; a remark beginning "无签收" also marks
// it unsigned, in the same statement.
void RecordReply(db::Connection &con, const QString &ckd, const QString &deliverer, const QString &remark);
// Records the reason of an unsigned acknowledgement in fstrReplyReason and marks it dealt with.
void RecordReason(db::Connection &con, const QString &ckd, const QString &reason);

// The deliverers' code list.
Statement DelivererList();
// Adds the name unless it is there (a name is kept once); false for an empty name.
bool SaveDeliverer(db::Connection &con, const QString &name);
void DeleteDeliverer(db::Connection &con, const QString &name);

} // namespace signback
