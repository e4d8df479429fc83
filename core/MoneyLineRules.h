#pragma once
// The lines of the bills that move money, at their edges: for every document whose lines carry a
// money figure, which of its columns is the line's money, what a clerk types to set it, and
// whether a line of nothing or below nothing is a fault there or means something (a credit, a
// take-back, a line dropped at the save). The save of the document window, the server's audit
// (money_line_guard, reading money_line_rules(), which a test holds to this table row for row) and
// the simple edition's audit (simpleaudit::MoneyLineRefusal) judge the lines by this one table.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class DataSet;
} // namespace db

namespace moneylines {

// What a line's money below nothing means on a bill.
enum class Below {
    Refused,     // a fault: the money of the line is never below nothing
    Kept,        // a credit: the line takes money back
    AgainstSign, // refused only against the sign of the line's `sign` column (a take-back of goods
                 // below nothing is credited below nothing)
};

struct MoneyLine
{
    const char *billType;     // the bill's key column (the document code)
    const char *detail;       // the lines' table
    const char *money;        // the line's money, full edition
    const char *simpleMoney;  // the simple edition's (nullptr: the edition has no such bill)
    const char *typed;        // the column a clerk types to set the money (the money, or its quantity or price)
    const char *sign;         // Below::AgainstSign: the column whose sign the money follows
    const char *signCaption;  // its caption in the refusal
    const char *name;         // the column that names the line in a refusal
    bool nothingRefused;      // a line of nothing is a fault (else it is kept, or dropped)
    Below below;
    const char *reason;       // why the rule is what it is
    QStringList others;       // further money columns a clerk may type that move nothing by themselves
    const char *othersReason;
    const char *kind;         // the bill's name as its window gives it, naming the bill in the audit's refusal
};

// Every bill whose lines move money.
const QList<MoneyLine> &Registry();
// The entry of a bill type, or nullptr.
const MoneyLine *Find(const QString &billType);

// The refusal of line number line (its fintOrder), named name.
QString NothingMessage(int line, const QString &name);
QString BelowMessage(int line, const QString &name);
QString AgainstSignMessage(int line, const QString &name, const QString &signCaption);

// The refusal of a line whose money is `money` (its sign column holding `sign`, 0 where the bill
// has none), numbered line and named name; empty where the bill takes the money as it is.
QString LineRefusal(const MoneyLine &l, double money, double sign, int line, const QString &name);

// The audit's refusal: the bill by its kind and number before the line's refusal
// ("销售发票:XS0001 第2行(彩盒)金额不能为0").
QString AuditRefusal(const MoneyLine &l, const QString &billNo, const QString &lineRefusal);

struct Refusal
{
    int row = -1;
    QString message;
};

// The first line of `lines` (a bill of type billType) whose money the table refuses; row -1 when
// none. hasKey tells a line that is filled in (the others are not stored).
Refusal FirstRefusedLine(const QString &billType, const db::DataSet &lines, bool simpleEdition, const std::function<bool(int)> &hasKey);

// A line's cost a clerk types (a job ticket's film, paper, printing and varnish): what the work
// costs is something or nothing, never below nothing; a cost below nothing would lower the bill's
// cost and its costing behind the clerk's back.
struct CostColumn
{
    const char *billType; // the bill's key column (the document code)
    const char *field;    // the line's cost column
    const char *caption;  // its caption in the refusal
};
const QList<CostColumn> &Costs();
QString CostBelowMessage(int line, const QString &name, const QString &caption);

struct CostRefusal
{
    int row = -1;
    QString field;
    QString message;
};

// The first line of `lines` (a bill of type billType) with a cost below nothing; row -1 when
// none. hasKey tells a line that is filled in (the others are not stored).
CostRefusal FirstCostBelowNothing(const QString &billType, const db::DataSet &lines, const std::function<bool(int)> &hasKey);

} // namespace moneylines
