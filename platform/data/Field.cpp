#include "platform/data/Field.h"
#include <algorithm>
#include "platform/data/DataSet.h"
#include "platform/data/Decimal.h"
#include "platform/data/Driver.h"
#include <QLocale>
#include <cmath>

namespace db {

Field::Field(DataSet *owner, int index, const QString &name, QMetaType::Type type, Kind kind)
    : m_owner(owner), m_index(index), m_name(name), m_type(type), m_kind(kind)
{
}

bool Field::isNumeric() const
{
    switch (m_type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool Field::isDate() const
{
    return m_type == QMetaType::QDate || m_type == QMetaType::QDateTime;
}

QVariant Field::value() const
{
    return m_owner->readField(m_index);
}

const RowValues::Cell *Field::cell() const
{
    return m_owner->readCell(m_index);
}

void Field::setValue(const QVariant &v)
{
    m_owner->writeField(m_index, v);
}

// The typed reads below take numbers, texts and dates straight from the row's cell, without a
// QVariant (texts share the dataset's block, dates need no time zone); anything else goes the
// QVariant way.

bool Field::isNull() const
{
    if (m_kind == Kind::Data)
        if (const RowValues::Cell *c = m_owner->readCell(m_index); c && c->type != RowValues::Other)
            return c->type == RowValues::Null;
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QDateTime Field::parseDateTime(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return detail::localDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    if (s.size() >= 10) {
        // Fast path for "yyyy-MM-dd[ hh:mm:ss]", the only form the program writes.
        bool ok1, ok2, ok3;
        const int y = s.mid(0, 4).toInt(&ok1), m = s.mid(5, 2).toInt(&ok2), d = s.mid(8, 2).toInt(&ok3);
        if (ok1 && ok2 && ok3) {
            QTime t(0, 0);
            if (s.size() >= 19)
                t = QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt());
            else if (s.size() >= 16)
                t = QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt());
            const QDate date(y, m, d);
            if (date.isValid())
                return detail::localDateTime(date, t.isValid() ? t : QTime(0, 0));
        }
    }
    // A day typed as its digits alone ("20261230"), as a clerk types it on the number keys into
    // a date box or cell.
    if (s.size() == 8 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); })) {
        const QDate date(s.mid(0, 4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
        return date.isValid() ? detail::localDateTime(date, QTime(0, 0)) : QDateTime();
    }
    return QDateTime::fromString(s, Qt::ISODate);
}

QString Field::asString() const
{
    if (const RowValues::Cell *c = m_owner->readCell(m_index)) {
        switch (c->type) {
        case RowValues::Null:
            return {};
        case RowValues::Text:
            return TextArena::string(c->text, c->len);
        case RowValues::Date:
        case RowValues::DateTime:
            // A time that would fall in an hour the clocks skip takes the QVariant way, which
            // shows it as placed.
            if (QString text; RowValues::stampText(*c, &text))
                return text;
            break;
        default:
            break;
        }
    }
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        return IsoDateText(parseDateTime(v));
    }
    if (v.typeId() == QMetaType::Double) {
        // Shortest text that reads back to the same double, without exponent for ordinary amounts.
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

double Field::asFloat() const
{
    if (const RowValues::Cell *c = m_owner->readCell(m_index)) {
        switch (c->type) {
        case RowValues::Null:
            return 0.0;
        case RowValues::Double:
            return c->d;
        case RowValues::Int32:
        case RowValues::Int64:
        case RowValues::Bool:
            return double(c->i);
        default:
            break;
        }
    }
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

int Field::asInteger() const
{
    return int(std::llround(asFloat()));
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true"))
        return true;
    double d = 0;
    return ReadNumber(s, &d) && d != 0.0;
}

QDate Field::asDate() const
{
    if (const RowValues::Cell *c = m_owner->readCell(m_index)) {
        if (c->type == RowValues::Null)
            return {};
        if (RowValues::steadyStamp(*c))
            return QDate::fromJulianDay(c->i / 86400000LL);
    }
    return parseDateTime(value()).date();
}

QDateTime Field::asDateTime() const
{
    return parseDateTime(value());
}

QString Field::formatNumber(double v, const QString &format)
{
    // After the point, "0" is a decimal always shown and "#" one shown only when it is no trailing
    // zero: "0.000###" shows 0.5 as "0.500" and 0.4188 as "0.4188", as printed pages do.
    const int dot = int(format.indexOf(u'.'));
    int decimals = 0;
    int fixed = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < format.size() && (format.at(i) == u'0' || format.at(i) == u'#'); ++i) {
            ++decimals;
            if (format.at(i) == u'0')
                fixed = decimals;
        }
    }
    const bool percent = format.endsWith(u'%');
    if (percent)
        v *= 100.0;
    QString s = formatRounded(v, decimals);
    if (fixed < decimals && s.contains(u'.')) {
        for (int drop = decimals; drop > fixed && s.endsWith(u'0'); --drop)
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (format.contains(u',')) {
        // Group the integer digits by thousands.
        const bool neg = s.startsWith(u'-');
        const qsizetype dotPos = s.indexOf(u'.');
        QString intPart = s.mid(neg ? 1 : 0, (dotPos < 0 ? s.size() : dotPos) - (neg ? 1 : 0));
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
        s = (neg ? QStringLiteral("-") : QString()) + intPart + (dotPos < 0 ? QString() : s.mid(dotPos));
    }
    return percent ? s + u'%' : s;
}

QString Field::displayText() const
{
    if (m_getText)
        return m_getText(*this);
    if (!m_displayFormat.isEmpty() && !isNull()) {
        if (isNumeric())
            return formatNumber(asFloat(), m_displayFormat);
        if (isDate())
            return asDateTime().toString(m_displayFormat);
    }
    return asString();
}

} // namespace db
