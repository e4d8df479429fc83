#pragma once
// The sales order content editor's rules that need no window: the part records
// (Sale_YWDControlGx) and process rows (Sale_YWDGx) of one order line read, saved, renamed and
// deleted, each write in one transaction that first checks the order is still open; the summary
// the order line takes back; and whether the order holds quotation content staged but not bound.
#include "sales/Market_QuotationContent_Rules.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace sales {

// The order line whose content is edited: bill YWD, line fstrYWDXh (the line's fintOrder as
// text).
using OrderContentKey = ContentKey;

// The part columns the order's editor writes.
const QStringList &OrderPartColumns();
// The line's part names, in name order.
QStringList OrderPartNames(db::Connection &con, const OrderContentKey &k);
// The part's record (columns by lower-case name); empty when none is stored.
QVariantMap OrderPartRecord(db::Connection &con, const OrderContentKey &k, const QString &part);
// Writes the part record: the given columns of OrderPartColumns, the others left as they were.
// Throws ContentRefused when the order is not open.
void SaveOrderPart(db::Connection &con, const OrderContentKey &k, const QString &part, const QVariantMap &values);
// Renames a part and its rows ("old" and "old-<sides>"); refuses an empty name, one with "-"
// or one already on the line.
void RenameOrderPart(db::Connection &con, const OrderContentKey &k, const QString &oldName, const QString &newName);
// Deletes the part's record and its rows.
void DeleteOrderPart(db::Connection &con, const OrderContentKey &k, const QString &part);
// Throws ContentRefused unless the order is stored and open; call inside the writing transaction.
void RequireOpenOrder(db::Connection &con, const QString &bill);

// The line's process rows (":ywd", ":xh"), in row order.
QString OrderContentRowsSql();
// The highest row number of the line (0 without rows).
int MaxOrderRowOrder(db::Connection &con, const OrderContentKey &k);

// The order line's "材料与工艺" over the part names in list order: per part
// "【part colours】:material processes", colours the part's P count and "P" (empty for 0 or
// none), material the paper's material name, processes "code name," per row of the part whose
// price item has a code.
QString OrderContentSummary(db::Connection &con, const OrderContentKey &k, const QStringList &partNames);

// True when quotation content is staged for this user and session under one of the order's
// lines' sources (quotation number, quotation line), not yet bound by a save of the order.
bool HasStagedQuotationContent(db::Connection &con, const QString &userId, const QList<QPair<QString, QString>> &sources);

} // namespace sales
