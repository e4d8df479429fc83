#pragma once
// The registers of bills kept as descriptions: one description says what a register lists (its
// table or view, key, visibility, default window, tree roots and columns); the statements it
// runs come from the functions here, every value bound. A register is either a bill register
// (one row per bill, with the "未审核单据" switch) or a line register (one row per line, no
// switch). The windows over these descriptions are in BillRegisterUnt.h.
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace billreg {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// How a column shows its value.
enum class ColumnText {
    Plain,
    BillNumber,       // the number its last six digits form ("000123" shows 123); else as stored
    PrintedFlag,      // "已打印" / "未打印"
    CopyFlag,         // "禁止拷贝" / "允许拷贝"
    QuantityWithUnit, // the quantity in the quantity format, a blank and the row's fstrproductUnit
    // Formats the grid applies by its format markers:
    Money,
    Price,
    Quantity,
    Percent,
    MoneyWithCurrency // money followed by the bill's currency
};

struct Column
{
    QString field;
    QString title;
    int width = 80;
    bool hidden = false;
    bool sum = false;
    ColumnText text = ColumnText::Plain;
};

// Where the default window ends: the day after the login day, or after the period's end.
enum class WindowEnd { LoginDay, PeriodEnd };

struct Description
{
    QString className;     // the registered window name; the object name drops its "T"
    QString caption;
    QString documentClass; // the bill's document window
    QString source;        // table or view listed (a name of the program, checked)
    QString key;           // bill number column
    QString lineOrder;     // line registers: the line-number column after the key; empty: bills
    QString currencyField;
    // The column naming the bill's customer: a user limited to his customers sees only theirs.
    // Empty: no limit.
    QString customerField = {};
    // When set, only bills whose kind column holds customerKind are limited (payments to customers).
    QString customerKindField = {};
    QString customerKind = {};
    WindowEnd windowEnd = WindowEnd::LoginDay;
    // The settled and unsettled roots (the invoice register while receivables come from invoices).
    bool settledRoots = false;
    // The tree's children are met sorted by this column; empty: in list order.
    QString treeSortColumn = {};
    // The tree is shown whatever the option says (the return line register).
    bool treeAlwaysShown = false;
    QList<std::pair<QString, QString>> valueRoots; // root text, column
    QList<Column> columns;
    // Columns that stay in place while the grid scrolls sideways; -1: the base window's own.
    int frozenColumns = -1;
};

// What the statements depend on besides the rows.
struct Context
{
    QDate loginDate;
    QDate lastMonthStart;
    QDate periodEnd;
    double tolerance = 1;
    QString receiptSourceType;
};
// The logged-in session's.
Context SessionContext();

// Whether the description's names are the program's plain identifiers (checked before use).
bool IsValid(const Description &d);

// The list at opening: audited bills (lines) made in [lastMonthStart, end + 1 day), the user's
// customers only, by number (and line).
Statement CreationList(const Description &d, const Context &c);
// The switch: every unaudited bill, no date limit.
Statement UnauditedList(const Description &d);
// The filter builder's condition: audited or not, with the customer limit.
QString FilterCondition(const Description &d, bool unaudited, QVariantMap &params);
// The tree's roots: the periods, the settled roots when the description has them and receivables
// come from invoices, then the value roots. Period and settled roots clear the switch.
QList<production::FilterRoot> Roots(const Description &d, const Context &c);

// An invoice settled: what was received covers the bill, compared by the bill's sign so a
// red-letter bill (negative) is settled once its negative open amount is cleared; amounts rounded
// to cents, the bill times the open-item tolerance. Binds :stol. Columns fdblBillMoney, fdblSkMoney.
QString SettledRule(bool settled, double tolerance, QVariantMap &params);

// The text a column shows for a value (the quantity's unit passed in); Plain, Money and Price
// give the value's own text (the grid formats those).
QString ColumnDisplay(ColumnText kind, const QVariant &value, const QString &unit = {});

} // namespace billreg
