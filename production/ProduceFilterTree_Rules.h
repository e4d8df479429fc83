#pragma once
// The filter tree of the lists: a tree at the left of a list. A value root names a column of the
// list's rows and a comparison; its children are the distinct values of that column among the
// loaded rows. A click on a child filters the loaded rows in memory by a typed predicate (column,
// comparison, value); no query runs and no expression text is built, so a value with a quote or an
// operator in it is only ever compared. A query root carries a statement with bound values that
// the list runs (the tree is rebuilt from its rows and the root chosen again); a reset root turns
// the filter off; a click on a value root changes nothing.
//
// This file holds the rules (which children a root gets, which rows a predicate keeps, the period
// conditions of the roots' statements), GUI-free; ProduceFilterTree.h is the tree widget over
// them that the lists put on their left.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace db {
class DataSet;
}

namespace production {

enum class FilterCompare {
    Equal,      // the trimmed text of the column equals the value
    OnOrBefore, // the date of the column is on or before the value's date (rows without a date never)
    SameDay,    // the date of the column is the value's day, whatever its time (rows without a date never)
    Contains    // the trimmed text of the column holds the value (a name and the longer names around it)
};

enum class FilterRootKind {
    Values, // children are the column's distinct values
    Query,  // runs its statement on the list
    Reset   // turns the filter off
};

struct FilterRoot
{
    QString text;   // "按工序过滤"
    QString column; // the rows' column
    FilterCompare compare = FilterCompare::Equal;
    bool skipEmpty = false; // no child for an empty value
    FilterRootKind kind = FilterRootKind::Values;
    // A query root's statement and its bound values.
    QString sql = {};
    QVariantMap params = {};
    // A query root's effects on its list besides the rows: the list's switch (a check box) is
    // cleared; the statement becomes the list text, so refresh runs it again.
    bool clearsSwitch = false;
    bool becomesListText = false;
    // A value root's own sort column; empty: the tree's.
    QString sortColumn = {};
    // Children list the values trimmed (the filter always compares trimmed texts); false lists
    // them as they stand, so values differing only in blanks are listed apart.
    bool trimListed = true;
};

// A query root.
FilterRoot QueryRoot(const QString &text, const QString &sql, const QVariantMap &params = {}, bool clearsSwitch = false,
                     bool becomesListText = false);
// A value root.
FilterRoot ValueRoot(const QString &text, const QString &column, bool skipEmpty = false);
// A reset root.
FilterRoot ResetRoot(const QString &text);

// The document periods of the registers, half-open [from, to) in days: "全部单据" (no limit: both
// dates null), "本月单据" [first of the login month, login day + 1), "上月单据" [first of the
// previous month, first of the login month). A note of the 1st at 00:00 is this month's only.
struct DocumentPeriod
{
    QString text;
    QDate from; // inclusive; null: no limit
    QDate to;   // exclusive; null: no limit
    bool unlimited() const { return from.isNull() && to.isNull(); }
};
QList<DocumentPeriod> DocumentPeriods(const QDate &loginDate);
// Whether a date and time lies in the period.
bool InPeriod(const DocumentPeriod &period, const QDateTime &at);
// The period roots: for each period, the statement the builder gives with its bound values (the
// builder adds " and <date> >= :pfrom and <date> < :pto" for a limited period, see PeriodCondition).
FilterRoot PeriodRoot(const DocumentPeriod &period, const QString &sql, const QVariantMap &params, bool clearsSwitch,
                      bool becomesListText);
// " and <column> >= :pfrom and <column> < :pto" with the bounds bound into params; empty for an
// unlimited period. The column is the program's (checked as a plain identifier).
QString PeriodCondition(const DocumentPeriod &period, const QString &column, QVariantMap &params);

// What a click on a child asks: the rows whose column compares so with the value.
struct FilterPredicate
{
    QString column;
    FilterCompare compare = FilterCompare::Equal;
    QVariant value; // text for Equal, QDate for OnOrBefore and SameDay

    bool matches(const QVariant &cell) const;
    // Whether the current row of rows is kept (a column the rows lack keeps nothing).
    bool matches(const db::DataSet &rows) const;
};

// One root's children: the distinct values of its column in the order of their first appearance
// when the rows are walked sorted by sortColumn ascending (stable; empty: as loaded). Texts are
// trimmed; a date column's child is the date in shortDateFormat; empty values are skipped when
// the root says so.
struct FilterChild
{
    QString text;
    QVariant value; // the compared value: the text, or the QDate of a date root
};
QList<QList<FilterChild>> BuildFilterChildren(const QList<FilterRoot> &roots, const db::DataSet &rows,
                                              const QString &sortColumn, const QString &shortDateFormat);

// The roots of the production scheduling list, in their fixed order.
QList<FilterRoot> SchedulingListRoots();
// The roots of the lists of processes not yet dispatched (withMachine) or ordered.
QList<FilterRoot> UndispatchedListRoots(bool withMachine);

} // namespace production
