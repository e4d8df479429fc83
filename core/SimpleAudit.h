#pragma once
// The simple edition's audit bookkeeping: it has no server functions, so the audit of each of
// its seven bill types books the bill's effects here, on the local database, inside the audit's
// transaction (LocalBillAudit): blank lines removed, opening stock rows for items that have none,
// job-ticket and purchase-order figures, flags and the stock movements. Un-auditing takes the
// figures, flags and movements back; opening rows stay.
#include "core/BillAudit.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace simpleaudit {

// A line column that must hold a number (or nothing) before the bill is audited.
struct NumberColumn
{
    const char *field;
    const char *caption;
};

struct BillType
{
    const char *code;        // the key column, e.g. "CKD"
    const char *masterTable;
    const char *detailTable;
    const char *stateField;
    const char *lineKey;     // a line without it is blank; a window passes its grid's own
    std::vector<NumberColumn> numbers;
    // The line effects of an audit (true) or un-audit (false), inside the audit's transaction.
    void (*effects)(db::Connection &con, const BillAuditRequest &request, bool audit);
};

// The seven types: CKD, SOD, WXD, GZD, RKD, LLD, PKD.
const std::vector<BillType> &BillTypes();
// Null for a type outside the table.
const BillType *FindBillType(const QString &code);

// The kinds of source (their audit codes) a follow-up's audit waits for until they are audited,
// and the refusal naming source no of such a kind that is not: it names the step by the command
// the source's window shows for it.
QStringList UnauditedSourceKinds();
QString UnauditedSourceText(const QString &kind, const QString &no);

// Why the bill cannot be audited (or un-audited) as it stands: a number column of a line holds
// text that is no number ("第3行的赠送数量不是数字: 五"); a finished ticket named by an audited
// delivery note is not un-finished; a receipt naming a purchase order that is not audited is not
// audited, an order an audited receipt names is not un-audited; as on the server, an order, ticket
// or note over a source not audited is not audited, and a quotation, sales order or outsourcing
// order an audited follow-up names is not un-audited. Empty when nothing stands in the way.
QString NumberRefusal(db::Connection &con, const BillAuditRequest &request);

// Why the bill's audit would take more than there is: a requisition beyond the stock of a key
// while option YbszCbm4 is on ("库存不足,不能审核:" and the material), as the server's audit
// refuses it. Empty otherwise.
QString StockRefusal(db::Connection &con, const BillAuditRequest &request);

// The refusal of stock-moving line number line (its fintOrder), typed as name, that moves nothing
// or less than nothing; the server's audit refuses it in the same words.
inline QString StockLineRefusalText(int line, const QString &name)
{
    return QStringLiteral("第%1行(%2)数量必须大于0,不能审核").arg(line).arg(name.trimmed());
}

// Why the audit of a bill moving stock cannot go: a line with a material or item moving nothing, or
// a material line moving less (a purchase receipt, requisition or material return, finished-goods
// receipt, delivery note). Empty otherwise.
QString LineQuantityRefusal(db::Connection &con, const BillAuditRequest &request);

// Why the audit of a bill cannot go for the money of a stored line (a line written past the
// window: an import, a copy, another program): the first line the money lines' table
// (core/MoneyLineRules) refuses, named by the bill's kind and number and the line's number and name
// in the window's words. Blank lines (the audit removes them) are not judged. Empty otherwise.
QString MoneyLineRefusal(db::Connection &con, const BillAuditRequest &request);

// Books the effects of the audit (request.flag "1") or un-audit ("0") of one bill whose state has
// just been changed in the caller's transaction: deletes its blank lines, then runs its type's
// effects. A type outside the table books nothing.
void ApplyAuditEffects(db::Connection &con, const BillAuditRequest &request);

} // namespace simpleaudit
