#pragma once
// A bill that a later document names stays: deleted, it would leave the follow-up naming a bill
// that is gone (to be audited later over nothing). The document windows ask before their delete
// question; the server's delete guards refuse the same deletes with the same texts to any caller.
#include <QString>

namespace db {
class Connection;
class DbError;
} // namespace db

// Why bill no of billType may not be deleted: the refusal naming the first kind of document that
// names it, audited or not, and that document's number ("已被采购发票调用,不好删除,详情:单号…"), empty when none does or the type keeps
// no such rule. Quotations ("BGJ"), sales orders ("YWD"), customer receipts ("SKD"), purchase
// orders ("SOD"), outsourcing orders ("WXD"), goods receipts ("RKD"), purchase invoices ("CFD"),
// payments ("FKD") and finished-goods receipts ("PKD"); a delivery note's and an invoice's
// follow-ups are refused by the server's guards, whose texts the window shows.
QString FollowUpDeleteRefusal(db::Connection &con, const QString &billType, const QString &no);
// A follow-up refusal's text with the number of the document that names the bill, as the server's
// guards give it.
QString DeleteRefusalNaming(const QString &text, const QString &followUp);

// The text a window shows for a delete a server guard refused ("[RKD_IN_USE] 已被…" gives
// "已被…"); empty for any other error.
QString DeleteGuardRefusal(const db::DbError &e);
