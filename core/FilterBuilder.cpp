/*
 * Turns typed filter rows into an SQL condition and its named parameters. Each row goes through
 * Builder::add, which resolves the operator to an Op index and the field to a listed name, checks
 * the values, then hands the row to the date, flag or value branch; the first failure throws
 * FilterError and ends the whole build. The branches return SQL text and store typed values as
 * parameters, except flags, which need none. BuildFilterStatement puts the finished condition into
 * a select but does not carry the parameters, so the caller has to bind FilterSql::params itself.
 */
#include "core/FilterBuilder.h"
#include "platform/data/Field.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

// The word loses the difference between Integer and String: an Integer written out here comes back
// from FilterTypeOfWord as String and would then be compared as text.
QString FilterTypeWord(FilterType t)
{
    switch (t) {
    case FilterType::Float:
        return QStringLiteral("ftfloat");
    case FilterType::DateTime:
        return QStringLiteral("ftdatetime");
    case FilterType::Boolean:
        return QStringLiteral("ftboolean");
    case FilterType::String:
    case FilterType::Integer:
        break;
    }
    return QStringLiteral("ftstring");
}

FilterType FilterTypeOfWord(const QString &word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("ftfloat"))
        return FilterType::Float;
    if (w == QLatin1String("ftdatetime"))
        return FilterType::DateTime;
    if (w == QLatin1String("ftboolean"))
        return FilterType::Boolean;
    return FilterType::String;
}

FilterType FilterTypeOfField(const db::Field &field)
{
    // Types not listed fall to String, so their columns are compared with the typed text.
    switch (int(field.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FilterType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FilterType::DateTime;
    case QMetaType::Bool:
        return FilterType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FilterType::Integer;
    default:
        return FilterType::String;
    }
}

const QStringList &FilterOperators()
{
    // The position in this list is the operator's Op value, so a new or moved entry needs the same
    // change in the enum.
    static const QStringList ops{QStringLiteral("包含"),     QStringLiteral("等于"),       QStringLiteral("大于"),
                                 QStringLiteral("小于"),     QStringLiteral("大于或等于"), QStringLiteral("小于或等于"),
                                 QStringLiteral("不等于"),   QStringLiteral("不包含"),     QStringLiteral("开始于"),
                                 QStringLiteral("结束于"),   QStringLiteral("在范围内"),   QStringLiteral("不在范围内")};
    return ops;
}

namespace {

// Same order as FilterOperators: "大于" is at index 2, which is Greater.
enum Op { Contains, Equal, Greater, Less, GreaterEq, LessEq, NotEqual, NotContains, StartsAt, EndsAt, InRange, OutOfRange };

bool readNumber(const QString &text, double *out)
{
    // Only finite numbers: "nan" or "inf" in a filter box is text, as elsewhere.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    ok = ok && std::isfinite(v);
    // out may be null when only the check is wanted, and it keeps its old value when the text is
    // no number.
    if (ok && out)
        *out = v;
    return ok;
}

// A date, or a date with a time; hasTime tells which.
bool readDate(const QString &text, QDateTime *out, bool *hasTime)
{
    const QString t = text.trimmed();
    // A form has to match the whole text, so a date followed by a time fails all of these and goes
    // on to the forms with a time.
    static const char *const dateForms[] = {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyyMMdd"};
    for (const char *f : dateForms) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            *out = QDateTime(d, QTime(0, 0));
            *hasTime = false;
            return true;
        }
    }
    // With a time, month and day need two digits and dashes: "2024-03-05 10:30" is read, "2024/3/5
    // 10:30" is not.
    static const char *const timeForms[] = {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss"};
    for (const char *f : timeForms) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            *out = dt;
            *hasTime = true;
            return true;
        }
    }
    return false;
}

bool isRange(int op)
{
    return op == InRange || op == OutOfRange;
}

// Integer falls to the general text here; typeMessage asks for a number once something is typed.
QString emptyValueMessage(FilterType t)
{
    switch (t) {
    case FilterType::Float:
        return QStringLiteral("请输入数字");
    case FilterType::DateTime:
        return QStringLiteral("请输入日期");
    case FilterType::Boolean:
        return QStringLiteral("请输入0或1，0表是否，1表示是");
    default:
        return QStringLiteral("请输入值");
    }
}

// The message for a value that does not read as its type ("" when it does).
QString typeMessage(FilterType t, const QString &v)
{
    switch (t) {
    case FilterType::Float:
    // Integer takes any finite number, so 1.5 is accepted for a column of whole numbers.
    case FilterType::Integer:
        return readNumber(v, nullptr) ? QString() : QStringLiteral("请输入数字");
    case FilterType::DateTime: {
        QDateTime dt;
        bool hasTime;
        return readDate(v, &dt, &hasTime) ? QString() : QStringLiteral("日期格式不正确");
    }
    case FilterType::Boolean: {
        const QString s = v.trimmed();
        return s == QLatin1String("0") || s == QLatin1String("1") ? QString()
                                                                  : QStringLiteral("请输入0或1，0表是否，1表示是");
    }
    case FilterType::String:
        break;
    }
    return {};
}

// LIKE text for "contains": % and _ typed by the user match themselves.
QString likePattern(const QString &v)
{
    QString e;
    for (QChar ch : v) {
        // The backslash is the escape character of the LIKE conditions in likeOf, so a typed one
        // has to be doubled too: 5%_a becomes %5\%\_a%.
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            e += u'\\';
        e += ch;
    }
    return u'%' + e + u'%';
}

// Collects one SQL part per used criterion and the parameters of all of them. It serves a single
// build: parameter numbers run on from one criterion to the next.
class Builder
{
public:
    Builder(const QStringList &known, const QString &prefix) : m_known(known), m_prefix(prefix) {}

    void add(const FilterCriterion &c)
    {
        const QString op = c.op.trimmed();
        // Skipped before any check, so a row without an operator may hold an unknown field or an
        // unreadable value.
        if (op.isEmpty())
            return;
        const int o = int(FilterOperators().indexOf(op));
        if (o < 0)
            throw FilterError(QStringLiteral("'%1'的条件'%2'无效").arg(c.title, op));
        const QString field = knownField(c);
        const QString msg = ValidateFilterRow(c);
        if (!msg.isEmpty())
            throw FilterError(QStringLiteral("'%1'：%2").arg(c.title, msg));
        // ValidateFilterRow lets some values through unread: "abc" for an Integer, "2" for a
        // Boolean, or a malformed date with a single-value operator. They are caught here, and the
        // condition methods below rely on it because they ignore the result of reading.
        const QString bad = typeMessage(c.type, c.from);
        if (!bad.isEmpty())
            throw FilterError(QStringLiteral("'%1'：%2").arg(c.title, bad));
        if (isRange(o)) {
            // ValidateFilterRow looks at the upper end for dates only; this covers the other
            // types.
            const QString badTo = c.to.trimmed().isEmpty() ? emptyValueMessage(c.type) : typeMessage(c.type, c.to);
            if (!badTo.isEmpty())
                throw FilterError(QStringLiteral("'%1'：%2").arg(c.title, badTo));
        }
        switch (c.type) {
        case FilterType::DateTime:
            m_parts << dateCondition(field, o, c);
            break;
        case FilterType::Boolean:
            m_parts << flagCondition(field, o, c);
            break;
        case FilterType::Float:
        case FilterType::Integer:
            m_parts << valueCondition(field, o, c, true);
            break;
        case FilterType::String:
            m_parts << valueCondition(field, o, c, false);
            break;
        }
    }

    FilterSql result() const
    {
        FilterSql out;
        // Parts are joined without added parentheses, so a part containing "or" must bring its
        // own, or the "and" would bind tighter and change its meaning.
        out.condition = m_parts.join(QStringLiteral(" and "));
        out.params = m_params;
        return out;
    }

private:
    QString knownField(const FilterCriterion &c) const
    {
        const QString f = c.field.trimmed();
        for (const QString &k : m_known) {
            // The list's own spelling is what goes into the SQL; the criterion's text only selects
            // it.
            if (k.compare(f, Qt::CaseInsensitive) != 0)
                continue;
            if (QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$")).match(k).hasMatch())
                return k;
            // A column of the listed result with another name (a report view's "客户编号"): quoted,
            // its own quotes doubled, so the name stays one identifier.
            if (!k.isEmpty())
                return u'"' + QString(k).replace(u'"', QStringLiteral("\"\"")) + u'"';
        }
        throw FilterError(QStringLiteral("'%1'不能用于筛选").arg(c.title.isEmpty() ? f : c.title));
    }

    QString bind(const QVariant &v)
    {
        // The count of parameters so far gives the next number: flt0, flt1 and so on. Each Builder
        // starts at 0, so two results used in one statement need different prefixes.
        const QString name = m_prefix + QString::number(m_params.size());
        m_params.insert(name, v);
        return u':' + name;
    }

    QString likeOf(const QString &field, bool numeric, bool negate, const QString &value)
    {
        // LIKE works on text, so numbers are cast first: "contains 5" finds 15 and 250.
        const QString lhs = numeric ? QStringLiteral("cast(%1 as text)").arg(field) : field;
        const QString p = bind(likePattern(value.trimmed()));
        // A NULL value contains nothing, so "does not contain" keeps it.
        return negate ? QStringLiteral("(%1 is null or %2 not like %3 escape '\\')").arg(field, lhs, p)
                      : QStringLiteral("%1 like %2 escape '\\'").arg(lhs, p);
    }

    // A column that shows a number's running tail: the typed number is what is shown when the
    // value is that text itself (a tail that is not a number shows the whole value) or ends in it,
    // padded with zeros to the tail's length. Empty when the typed text cannot be such a tail.
    QString shownTailCondition(const QString &f, const FilterCriterion &c)
    {
        const QString v = c.from.trimmed();
        // Only digits get past this test, so the pattern below needs no escaping.
        if (c.shownTail <= 0 || c.type != FilterType::String
            || !QRegularExpression(QStringLiteral("^[0-9]+$")).match(v).hasMatch())
            return {};
        // Leading zeros do not count towards the length. With shownTail 4, "00012" becomes "12"
        // and then the tail "0012", which matches a value ending in 0012; "12345" is too long, and
        // the caller compares the whole value instead.
        QString digits = v;
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        if (digits.size() > c.shownTail)
            return {};
        const QString tail = digits.rightJustified(c.shownTail, u'0');
        return QStringLiteral("(%1 = %2 or %1 like %3)").arg(f, bind(v), bind(u'%' + tail));
    }

    QString valueCondition(const QString &f, int o, const FilterCriterion &c, bool numeric)
    {
        // Number columns get a double and text columns the trimmed text, so the parameter's type
        // follows the column's kind.
        auto val = [&](const QString &text) -> QVariant {
            if (!numeric)
                return text.trimmed();
            double d = 0;
            readNumber(text, &d);
            return d;
        };
        switch (o) {
        case Contains:
            return likeOf(f, numeric, false, c.from);
        case NotContains:
            return likeOf(f, numeric, true, c.from);
        case Equal:
            if (const QString t = shownTailCondition(f, c); !t.isEmpty())
                return t;
            return QStringLiteral("%1 = %2").arg(f, bind(val(c.from)));
        case NotEqual:
            // Negating a comparison with NULL gives NULL, which would drop the row; the null test
            // keeps rows without a value.
            if (const QString t = shownTailCondition(f, c); !t.isEmpty())
                return QStringLiteral("(%1 is null or not %2)").arg(f, t);
            return QStringLiteral("%1 <> %2").arg(f, bind(val(c.from)));
        case Greater:
            return QStringLiteral("%1 > %2").arg(f, bind(val(c.from)));
        case Less:
            return QStringLiteral("%1 < %2").arg(f, bind(val(c.from)));
        case GreaterEq:
        // For values, "开始于" and "结束于" are inclusive bounds like the two operators beside them, not
        // tests of how a text begins or ends.
        case StartsAt:
            return QStringLiteral("%1 >= %2").arg(f, bind(val(c.from)));
        case LessEq:
        case EndsAt:
            return QStringLiteral("%1 <= %2").arg(f, bind(val(c.from)));
        case InRange:
            // Both ends belong to the range, and they are not swapped: from 20 to 10 matches
            // nothing. C++ leaves open which bind runs first, so the numbers may come in either
            // order, but each placeholder still has its own value.
            return QStringLiteral("(%1 >= %2 and %1 <= %3)").arg(f, bind(val(c.from)), bind(val(c.to)));
        case OutOfRange:
            return QStringLiteral("(%1 < %2 or %1 > %3)").arg(f, bind(val(c.from)), bind(val(c.to)));
        }
        return {};
    }

    // A date without time stands for the whole day: "at most" and range ends stop before the
    // next day, "greater" starts with it, "equal" is the day itself.
    QString dateCondition(const QString &f, int o, const FilterCriterion &c)
    {
        QDateTime from, to;
        bool fromTime = false, toTime = false;
        readDate(c.from, &from, &fromTime);
        if (isRange(o))
            readDate(c.to, &to, &toTime);
        // 2024-03-05 gives 2024-03-06 00:00, an end that is itself excluded; a value with a time
        // stays as it is.
        auto dayAfter = [](const QDateTime &d, bool hasTime) { return hasTime ? d : d.addDays(1); };
        const QDateTime fromEnd = dayAfter(from, fromTime);
        auto b = [&](const QDateTime &d) { return bind(d); };
        switch (o) {
        case Equal:
            // Equal to 2024-03-05 thus takes in 23:59:59 of that day, which a plain "=" against
            // midnight would miss.
            return fromTime ? QStringLiteral("%1 = %2").arg(f, b(from))
                            : QStringLiteral("(%1 >= %2 and %1 < %3)").arg(f, b(from), b(fromEnd));
        case NotEqual:
            return fromTime ? QStringLiteral("%1 <> %2").arg(f, b(from))
                            : QStringLiteral("(%1 < %2 or %1 >= %3)").arg(f, b(from), b(fromEnd));
        case Greater:
            return fromTime ? QStringLiteral("%1 > %2").arg(f, b(from)) : QStringLiteral("%1 >= %2").arg(f, b(fromEnd));
        case Less:
            // One form is enough here, since a date without a time already stands at the start of
            // its day.
            return QStringLiteral("%1 < %2").arg(f, b(from));
        case GreaterEq:
        case StartsAt:
            return QStringLiteral("%1 >= %2").arg(f, b(from));
        case LessEq:
        case EndsAt:
            return fromTime ? QStringLiteral("%1 <= %2").arg(f, b(from)) : QStringLiteral("%1 < %2").arg(f, b(fromEnd));
        case InRange:
            // Only the upper end decides the form; the lower end is included with or without a
            // time. A range from 2024-03-01 to 2024-03-05 stops before 2024-03-06 00:00.
            return toTime ? QStringLiteral("(%1 >= %2 and %1 <= %3)").arg(f, b(from), b(to))
                          : QStringLiteral("(%1 >= %2 and %1 < %3)").arg(f, b(from), b(to.addDays(1)));
        case OutOfRange:
            return toTime ? QStringLiteral("(%1 < %2 or %1 > %3)").arg(f, b(from), b(to))
                          : QStringLiteral("(%1 < %2 or %1 >= %3)").arg(f, b(from), b(to.addDays(1)));
        // Dates have no text search, so these two reach the error below.
        case Contains:
        case NotContains:
            break;
        }
        throw FilterError(QStringLiteral("'%1'是日期，不能用'%2'").arg(c.title, c.op.trimmed()));
    }

    // Flags are true when not zero (either edition's true value); a missing flag is false.
    QString flagCondition(const QString &f, int o, const FilterCriterion &c)
    {
        // add has let only 0 and 1 through, so anything but 1 means 0.
        const bool on = c.from.trimmed() == QLatin1String("1");
        // NULL compared with 0 is neither true nor false, so without coalesce a missing flag would
        // match neither question.
        const QString v = QStringLiteral("coalesce(%1, 0)").arg(f);
        switch (o) {
        case Equal:
            return on ? v + QStringLiteral(" <> 0") : v + QStringLiteral(" = 0");
        case NotEqual:
            return on ? v + QStringLiteral(" = 0") : v + QStringLiteral(" <> 0");
        default:
            break;
        }
        throw FilterError(QStringLiteral("'%1'只能用'等于'或'不等于'").arg(c.title));
    }

    QStringList m_known;
    QString m_prefix;
    QStringList m_parts;
    // Its size numbers the next parameter, so entries must not be removed during a build.
    QVariantMap m_params;
};

} // namespace

// A lighter check than the build's: an empty answer does not mean the row will build, since the
// field, the operator's name and some values are looked at only in Builder::add.
QString ValidateFilterRow(const FilterCriterion &c)
{
    const QString op = c.op.trimmed();
    if (op.isEmpty())
        return {};
    if (c.from.trimmed().isEmpty())
        return emptyValueMessage(c.type);
    if (c.type == FilterType::Float && !readNumber(c.from, nullptr))
        return QStringLiteral("请输入数字");
    if (c.type == FilterType::DateTime && isRange(int(FilterOperators().indexOf(op)))) {
        if (c.to.trimmed().isEmpty())
            return QStringLiteral("请输入日期");
        // Both are scratch; only whether the two texts read as dates matters.
        QDateTime d;
        bool t;
        if (!readDate(c.from, &d, &t) || !readDate(c.to, &d, &t))
            return QStringLiteral("日期格式不正确");
    }
    return {};
}

// For example, qty "大于" 5 and name "包含" ab give "qty > :flt0 and name like :flt1 escape '\'", with
// the parameters 5 and %ab%. No criteria, or none with an operator, give an empty condition.
FilterSql BuildFilterCriteria(const QList<FilterCriterion> &criteria, const QStringList &knownFields,
                              const QString &paramPrefix)
{
    Builder b(knownFields, paramPrefix);
    for (const FilterCriterion &c : criteria)
        b.add(c);
    return b.result();
}

// Source and column names are matched against patterns because names cannot be bound as
// parameters; the two conditions go in as SQL text just as they are given.
QString BuildFilterStatement(const QString &source, const FilterSql &criteria, const QString &extraCondition,
                             const QStringList &columns)
{
    // A plain name, or a view of a schema with its name quoted (no quote inside the quotes).
    static const QRegularExpression plain(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*\\.)?(?:[A-Za-z_][A-Za-z0-9_]*|\"[^\"]+\")$"));
    if (!plain.match(source).hasMatch())
        throw FilterError(QStringLiteral("无效的数据来源'%1'").arg(source));
    // Stricter than the source: neither a schema prefix nor a quoted name passes as a column.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &c : columns)
        if (!name.match(c).hasMatch())
            throw FilterError(QStringLiteral("无效的字段'%1'").arg(c));
    const QString read = columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
    // "1=1" keeps the where clause valid without criteria, so the extra condition can be added
    // with "and" either way.
    QString sql = QStringLiteral("select ") + read + QStringLiteral(" from ") + source + QStringLiteral(" where ")
                  + (criteria.isEmpty() ? QStringLiteral("1=1") : criteria.condition);
    const QString extra = extraCondition.trimmed();
    // The parentheses hold an extra condition such as "a = 1 or b = 2" together; without them its
    // second half would let rows past the filter.
    if (!extra.isEmpty())
        sql += QStringLiteral(" and (") + extra + u')';
    return sql;
}
