#pragma once
// Rules shared by the receipt and the payment windows: the open items a bill writes off, the
// allocation of an amount over them, the bill amount recomputed from the write-offs, the typed
// write-off text and the arithmetic of the save checks. No window: the windows read their lines
// into `SettleLine`s (or let the DataSet helpers below do it) and write the results back. The
// receipt and the payment differ only in the write-off column, the matched-document column,
// which lines are advance lines and a few save rules, all passed in. The last part reads and
// writes what both bills share on the database: the payer's row, the unused advances, the
// closing of an advance and the money lines that follow their bill.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace db {
class Connection;
class DataSet;
}

namespace settle {

// Advance lines use money received (or paid) earlier: their write-offs never count in the
// bill's own amount and the allocation passes over them.
using AdvanceTest = std::function<bool(const QString &sourceKind)>;

// The receipt's advance lines: an earlier receipt's advance ("预收款") or the customer's
// opening prepayment ("期初预付").
bool IsReceiptAdvanceKind(const QString &sourceKind);
// The payment's advance lines: an earlier payment's advance ("预付款").
bool IsPaymentAdvanceKind(const QString &sourceKind);

struct SettleLine
{
    QString kind;      // fstr4, the source type
    double balance = 0;   // fdblBalanceMoney
    double writeOff = 0;  // fdblSkMoney / fdblFKMoney
    QString matched;   // the document an advance line is matched to (fstrMemo / fstr1)
};

// Sum of RoundMoney(write-off) over the lines that are not advance lines.
double SumOwnWriteOffs(const QList<SettleLine> &lines, const AdvanceTest &isAdvance);

// The bill's amount after a typed write-off or "复制余额": RoundMoney(sum of the write-offs of the
// lines that are not advance lines + the advance shown in the advance edit).
double AmountFromWriteOffs(const QList<SettleLine> &lines, double advance, const AdvanceTest &isAdvance);

// The amount in base money: RoundMoney(amount × rate), a rate of 0 counting as 1.
double BaseMoney(double amount, double rate);

struct Allocation
{
    QList<double> writeOffs; // one per line, in the lines' order
    double remaining = 0;    // what no item took
    bool advance = false;    // true when something is left: it becomes the bill's advance
};

// Allocation of `amount` over the lines in order: every line starts from its balance when it has
// a matched document, else from 0; then, while something remains, a line that is not an advance
// line takes its balance when that is below what remains, else what remains, and the remainder
// drops by RoundMoney(balance). What remains after the last line is the bill's advance.
Allocation Allocate(const QList<SettleLine> &lines, double amount, const AdvanceTest &isAdvance);

// A write-off typed into the grid. Full-width full stops ("12。5") read as decimal points. A text
// ending in "." (and, with waitOnTrailingZero, one holding "." and ending in "0", as "12.50")
// is still being typed: no value yet. Text that is no number gives no value either. The value
// is rounded as money.
std::optional<double> ParseTypedWriteOff(const QString &text, bool waitOnTrailingZero = false);
// The typed text with full-width full stops turned into decimal points.
QString NormaliseTypedNumber(const QString &text);

// ---- save checks ----

struct SaveRules
{
    AdvanceTest isAdvance;
    // Receipt: with the advance box unticked the advance amount is cleared before anything else.
    bool clearAdvanceUnlessTicked = true;
    // Receipt: a bill of this payer kind without lines and without advance is refused
    // ("要严格对应单据付款"). Empty: no such check (payment).
    QString strictKind = QStringLiteral("客户");
    // Payment: the fee item is required ("'费用项目'不能为空").
    bool requireFeeType = false;
};

struct SaveInput
{
    QString payerId, payerName, payerKind, feeType;
    bool advanceTicked = false; // fbitFk
    double advance = 0;         // fdbl3
    double amount = 0;          // fdbl1
    double rate = 1;            // fdblRMBHL
    QList<SettleLine> lines;
};

struct SaveOutcome
{
    QString error;             // the refusal's message; empty when the bill may be saved
    QList<int> removedLines;   // indexes (into the input) of the lines whose write-off is exactly 0
    double advance = 0;        // fdbl3 after the checks
    double advanceLeft = 0;    // fdbl4: the unused part of the bill's advance, its whole advance at save
    double amount = 0;         // fdbl1
    double billMoney = 0;      // fdblBillMoney (only when no error)
};

// The save checks' arithmetic in their order: payer name and code, (fee item), advance cleared
// when unticked, zero lines removed, an empty amount takes the write-offs' sum, write-offs with
// an amount of 0 refused, the unused advance, (lines required), base money.
SaveOutcome CheckSave(const SaveInput &in, const SaveRules &rules);

// ---- the same on a bill's line dataset ----

struct LineColumns
{
    QString writeOff;                               // fdblSkMoney / fdblFKMoney
    QString matched;                                // fstrMemo / fstr1
    QString kind = QStringLiteral("fstr4");
    QString balance = QStringLiteral("fdblBalanceMoney");
};

// The lines of the dataset, in its order (the current row is kept).
QList<SettleLine> ReadLines(db::DataSet &lines, const LineColumns &cols);
// Writes the allocation's write-offs into the dataset's lines, each line edited and posted.
void WriteWriteOffs(db::DataSet &lines, const LineColumns &cols, const QList<double> &writeOffs);
// Deletes the lines whose write-off is exactly 0 (empty counts as 0); the number deleted.
int RemoveZeroLines(db::DataSet &lines, const LineColumns &cols);

// ---- on the database ----

// The ledger a bill settles: the receipt's receivables (SaleSettleMaster, SKD) or the payment's
// payables (StockSettleMaster, FKD).
enum class Ledger { Receivable, Payable };

// The source type of an earlier bill's advance line: "预收款" / "预付款".
QString AdvanceKind(Ledger ledger);

// One open item offered as a line of the bill (fstr4, fstrSrcId, fdatBillDate, fdblBillMoney,
// fdblBalanceMoney, fDatGathering, fstrDdId).
struct OpenItem
{
    QString kind;
    QString source;
    QVariant date;
    double amount = 0;
    double balance = 0;
    QVariant due;
    QString orderNo;
};

// A payer's row by its code, its texts trimmed, under its own column names; nothing when there
// is no such party. Customer: fstrCustomerID, fstrCustomerName, fstOfficePhotoNumber,
// fstrCustomerContactName, fstrBbtype (the currency's name). Supplier: fstrSupplyID,
// fstrSupplyName, fstrOfficePhotoNumber, fstrSupplyContactName, fstrHb. Staff: fstrClerkID,
// fstrClerkName, fstrHomePhotoNumber.
std::optional<QVariantMap> ReadCustomer(db::Connection &con, const QString &customerId);
std::optional<QVariantMap> ReadSupplier(db::Connection &con, const QString &supplierId);
std::optional<QVariantMap> ReadStaff(db::Connection &con, const QString &clerkId);

// The payer's audited advances not yet used up, oldest first: each an advance line whose due
// date is the advance's own date.
QList<OpenItem> UnusedAdvances(db::Connection &con, Ledger ledger, const QString &payerId);
// The sum of the payer's unused advances (the audited ones only, or every advance); null when
// the payer has none.
QVariant AdvanceBalance(db::Connection &con, Ledger ledger, const QString &payerId, bool auditedOnly = true);

// Closing an unused advance: its remainder goes to 0 and the open-item adjustment log records
// the figure before, in one transaction.
struct AdvanceClosing
{
    QString payerId;
    QString advanceNo;
    QDateTime makeDate; // the login date
    QString user;
};
void CloseAdvance(db::Connection &con, Ledger ledger, const AdvanceClosing &closing);

// Money lines recorded by the user (id `userId`, shown as `userName`) under a new bill's
// provisional number follow it to its final number; nothing happens when the two are the same.
// Lines of another user of the same display name stay where they are.
void MoveMoneyLines(db::Connection &con, const QString &provisionalNo, const QString &finalNo, const QString &userId,
                    const QString &userName);
// The money lines of a bill, deleted with it.
void DeleteMoneyLines(db::Connection &con, const QString &billNo);

} // namespace settle
