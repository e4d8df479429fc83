#pragma once
// The output report's rules that need no window: exact four-decimal figures, the output row
// number, the checks before a confirm, the confirm and the delete (each one transaction that
// also brings the job ticket's reported quantity up to date), the rate look-up and the lists
// the window's drop-downs and output grid read.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace production {

// A decimal held exactly with four places (value × 10,000).
struct Dec4
{
    qint64 units = 0;
    bool operator==(const Dec4 &o) const { return units == o.units; }
    bool isZero() const { return units == 0; }
    double toDouble() const { return double(units) / 10000.0; }
};

// A typed number: digits with one decimal point (the full-width "。" counts as one) and an
// optional leading minus, blanks around it ignored. More than four decimals are rounded to four,
// a tie going to the even digit. False for an empty text or one that is no number.
bool ParseDec4(const QString &text, Dec4 *out);
// The value with four decimals ("25.0000").
QString FormatDec4(const Dec4 &v);
// Rounds a stored number (a database value) to four decimals the same way.
Dec4 Dec4FromDouble(double v);
// quantity × rate, rounded to four decimals, a tie to the even digit.
Dec4 WageOf(const Dec4 &quantity, const Dec4 &rate);

// The output row number written as ten digits with leading zeros (1 -> "0000000001").
QString FormatWwd(qint64 n);

// A part label up to its first "-" ("盒身-1" -> "盒身").
QString BasePart(const QString &part);

// One of the four operator lines of the window: the line counts once its operator is chosen.
struct OperatorLine
{
    QString workerId, workerName, machine;
    QString quantityText, rateText;
    bool active() const { return !workerId.trimmed().isEmpty(); }
};

struct OutputReport
{
    QString ticket;      // "工艺单号"
    QString manualId;    // "手工单号"
    QString productName; // "印件名称"
    QDate workDate;      // "上报时间"
    QString part;        // "部件名称", stored as shown
    QString process;     // "工序名称"
    QString detail;      // "工序详细"
    qint64 processRow = 0; // the id of the process row picked for the detail (0: none picked)
    QString totalText;   // "总量"
    QString unit;        // the unit beside the total
    QString amountText;  // "金额"
    std::array<OperatorLine, 4> lines;
};

// The first check a report fails: the message to show, which box, and for a line check the line.
struct Refusal
{
    enum Box { Ticket, Process, Total, Quantity, Rate };
    QString message;
    Box box = Process;
    int line = -1; // 0..3 for Quantity and Rate
};
// "'工艺单号'不能为空", "'工序'不能为空", "'总量'不能为空" (empty, zero or no number), then per active line in turn
// "'数量'不能为空", then "'工价'不能为空". A quantity or rate that is typed but no number is
// refused like an empty one. A rate of 0 passes.
std::optional<Refusal> CheckOutputReport(const OutputReport &report);

// One output row as it is written.
struct OutputRow
{
    QString wwd;
    const OperatorLine *line = nullptr;
    Dec4 quantity, rate, wage;
};

// Writes one output row per active line (in line order) and recomputes the ticket's reported
// quantity of that part and process, all in one transaction: on any failure nothing is stored
// and the error propagates. The row numbers are drawn under the counter's lock. Answers the
// numbers written. The report must have passed CheckOutputReport.
QStringList ConfirmOutputReport(db::Connection &con, const OutputReport &report);

// Deletes one output row and recomputes its ticket, part and process in the same transaction.
// False when the row is no longer there (nothing changed).
bool DeleteOutputRow(db::Connection &con, const QString &wwd);

// The piece rate of a process detail from the process price list: by process and detail, by the
// detail alone only when that finds nothing. found is false (rate 0) when neither finds a row.
struct Rate
{
    bool found = false;
    Dec4 rate;
    QString unit; // the price row's reporting unit (fstr5)
};
Rate LookUpRate(db::Connection &con, const QString &process, const QString &detail);

// The output list of a ticket, optionally narrowed to a process (contained, "%" and "_" taken
// literally) and a part (equal): the statement and its values.
QString OutputListSql(bool filtered);
// The ticket's process rows with what has been reported of each (:g the ticket).
QString TicketProcessListSql();
// The ticket's distinct part names (:g the ticket), for the part drop-down.
QString PartChoicesSql();
QVariantMap OutputListParams(const QString &ticket, const QString &process, const QString &part);
// "%", "_" and "\" written literally in a like pattern with escape '\'.
QString EscapeLike(const QString &text);

// The ticket's distinct parts.
QStringList TicketParts(db::Connection &con, const QString &ticket);
// The process drop-down: the in-house prepress processes of the part, "印刷", then the in-house
// post-press processes, each once.
QStringList ProcessChoices(db::Connection &con, const QString &ticket, const QString &part);
// The stage ("印前", "印刷", "印后") of a catalogue process; empty when not in the catalogue.
QString ProcessStage(db::Connection &con, const QString &process);
// The ticket's cost lines of a stage for the detail drop-down (detail, cost quantity, cost unit,
// cost amount, part); empty sql for any other stage.
QString CostLinesSql(const QString &stage);
QVariantMap CostLinesParams(const QString &stage, const QString &ticket, const QString &part, const QString &process);

} // namespace production
