#pragma once
// The list filter as data: the criteria a user typed (field, operator, value from, value to) are
// checked and turned into an SQL condition with every value bound. Field names come only from
// the list's own columns and operators only from the fixed list; numbers and dates are read
// before anything runs, so a value of the wrong type gets a message, never a database error.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

namespace db {
class Field;
}

// The kinds of value a criterion compares. Their words are what the working rows carry
// ("ftfloat", "ftdatetime", "ftboolean", "ftstring"); whole numbers carry "ftstring" but are
// compared as numbers.
enum class FilterType { Float, DateTime, Boolean, String, Integer };

QString FilterTypeWord(FilterType t);
FilterType FilterTypeOfWord(const QString &word); // unknown words read as String
FilterType FilterTypeOfField(const db::Field &field);

// The operators in the order of the dialog's pick list.
const QStringList &FilterOperators();

struct FilterCriterion
{
    QString title;    // the column's title (messages name it)
    QString field;    // the field name
    FilterType type = FilterType::String;
    QString op;       // empty: the row is skipped
    QString from;
    QString to;
    // The column shows only the number the value's last shownTail characters read (a bill
    // number's running tail): "等于" and "不等于" then compare that number. 0: the whole value.
    int shownTail = 0;
};

// A criterion that cannot be used, with the message the user sees.
class FilterError : public std::runtime_error
{
public:
    explicit FilterError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The check of one row before it is kept: "" when fine, else the message ("请输入数字",
// "请输入日期", "请输入0或1，0表是否，1表示是", "请输入值", "日期格式不正确"). A row without
// operator is always fine.
QString ValidateFilterRow(const FilterCriterion &c);

struct FilterSql
{
    QString condition; // "" when no criterion applies, else conditions joined by " and "
    QVariantMap params;
    bool isEmpty() const { return condition.isEmpty(); }
};

// Builds the condition of the rows that have an operator. knownFields are the list's own field
// names (any letter case); a field outside them, an unknown operator or a value that does not
// read as its type throws FilterError. Dates compare by whole days: a range or "at most" ends
// before the day after the last day. Parameters are named paramPrefix + a number.
FilterSql BuildFilterCriteria(const QList<FilterCriterion> &criteria, const QStringList &knownFields,
                              const QString &paramPrefix = QStringLiteral("flt"));

// "select * from " + source + " where " + the condition (or "1=1") + " and " + the window's
// extra condition when it has one. source must be a plain table or view name; columns, when
// given, are read in place of "*" and must be plain names.
QString BuildFilterStatement(const QString &source, const FilterSql &criteria, const QString &extraCondition = {},
                             const QStringList &columns = {});
