#include "platform/export/CsvRows.h"
#include "platform/data/DataSet.h"
#include "platform/data/Decimal.h"
#include "platform/data/RowValues.h"
#include "platform/data/Field.h"
#include "platform/export/GridWriters.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridStyle.h"
#include <charconv>
#include <cmath>

namespace gridexport {

namespace {

bool needsQuotes(QStringView v)
{
    if (v.isEmpty())
        return false;
    if (v.front().isSpace() || v.back().isSpace())
        return true;
    for (QChar ch : v)
        if (ch == u',' || ch == u'"' || ch == u'\r' || ch == u'\n')
            return true;
    return false;
}

// UTF-16 without surrogates to UTF-8 at p, quotes doubled when asked; returns the end. At most
// three bytes a unit (a doubled quote: two).
char *putUtf8(char *p, QStringView v, bool doubleQuotes)
{
    for (QChar qc : v) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            if (doubleQuotes && c == u'"')
                *p++ = '"';
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return p;
}

bool hasSurrogate(QStringView v)
{
    for (QChar ch : v)
        if (ch.isSurrogate())
            return true;
    return false;
}

// The decimals, grouping and percent sign of a number format, read as Field::formatNumber does.
void readNumberFormat(const QString &format, int *decimals, int *fixed, bool *grouped, bool *percent)
{
    const qsizetype dot = format.indexOf(u'.');
    *decimals = 0;
    *fixed = 0;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < format.size() && (format.at(i) == u'0' || format.at(i) == u'#'); ++i) {
            ++*decimals;
            if (format.at(i) == u'0')
                *fixed = *decimals;
        }
    *grouped = format.contains(u',');
    *percent = format.endsWith(u'%');
}

char *putInt(char *p, qint64 v)
{
    return std::to_chars(p, p + 24, v).ptr;
}

char *putDigits(char *p, int v, int width)
{
    for (int i = width - 1; i >= 0; --i, v /= 10)
        p[i] = char('0' + v % 10);
    return p + width;
}

// Room for a number or a date written in place.
constexpr size_t NumberRoom = db::FormatRoundedMax + db::FormatRoundedMax / 3 + 8;

} // namespace

char *ByteBuffer::grow(size_t n)
{
    const size_t cap = std::max(m_size + n, m_cap * 2);
    auto data = std::make_unique<char[]>(cap);
    if (m_size)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_cap = cap;
    return m_data.get() + m_size;
}

void appendCsvFieldUtf8(ByteBuffer &out, QStringView v)
{
    if (hasSurrogate(v)) {
        // Pairs and strays as Qt's encoder writes them.
        QString field;
        appendCsvField(field, v);
        const QByteArray bytes = field.toUtf8();
        out.append(bytes.constData(), size_t(bytes.size()));
        return;
    }
    char *p = out.room(size_t(v.size()) * 3 + 2);
    if (!needsQuotes(v)) {
        out.end(putUtf8(p, v, false));
        return;
    }
    *p++ = '"';
    p = putUtf8(p, v, true);
    *p++ = '"';
    out.end(p);
}

CsvRows::CsvRows(const widgets::DataGrid &grid, const QList<Column> &columns)
    : m_grid(grid), m_columns(columns), m_ds(grid.dataSet())
{
    const widgets::DataGridModel *model = grid.model();
    m_plans.resize(size_t(columns.size()));
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const Column &col = columns[k];
        Plan &p = m_plans[size_t(k)];
        const widgets::GridColumn *c = grid.column(col.gridColumn);
        if (!c || !col.unitField.isEmpty() || col.plainNumber)
            continue;
        if (c->kind() == widgets::ColumnKind::RecordNumber) {
            p.way = Way::RecordNumber;
            continue;
        }
        // The cases the grid's text writes from the cell as held (formatCell), without what it
        // adds after the value.
        if (c->kind() != widgets::ColumnKind::Data || c->hasTextHook() || !m_ds
            || (c->pickListStoresIndex() && !c->pickList().isEmpty())
            || c->formatMarker() == widgets::FormatMarker::MoneyWithCurrency)
            continue;
        p.field = model->fieldIndexOf(col.gridColumn);
        if (p.field < 0)
            continue;
        const db::Field *field = model->fieldOf(col.gridColumn);
        p.way = Way::Value;
        p.typedField = field && (field->isNumeric() || field->isDate());
        // The formats the column writes numbers and dates with, chosen as formatCell chooses them:
        // the column's own, else the field's (a number format has digits).
        p.format = c->numberFormatFor(field);
        p.numberFormat = !p.format.isEmpty();
        readNumberFormat(p.format, &p.decimals, &p.fixedDecimals, &p.grouped, &p.percent);
        QString dateFormat = c->displayFormat();
        if (dateFormat.isEmpty() && field)
            dateFormat = field->displayFormat();
        if (!dateFormat.isEmpty())
            dateFormat = widgets::toQtDateFormat(dateFormat);
        p.dates = dateFormat.isEmpty() ? Dates::Stamp
                  : dateFormat == QLatin1String("yyyy-MM-dd") ? Dates::Day
                                                              : Dates::Shown;
    }
}

void CsvRows::appendRow(ByteBuffer &out, int r) const
{
    for (qsizetype k = 0; k < m_columns.size(); ++k) {
        if (k)
            out.append(",", 1);
        appendCell(out, int(k), r);
    }
    out.append("\r\n", 2);
}

void CsvRows::appendShown(ByteBuffer &out, int k, int r) const
{
    appendCsvFieldUtf8(out, ExportText(m_grid, m_columns[k], r));
}

char *CsvRows::putNumber(char *p, const Plan &plan, double d, bool integral, qint64 i)
{
    if (!plan.numberFormat) {
        if (integral)
            return putInt(p, i);
        // Shown with 15 significant digits: a whole number below 1e15 is its digits.
        if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::trunc(d) && !(d == 0 && std::signbit(d)))
            return putInt(p, qint64(d));
        return nullptr;
    }
    char digits[db::FormatRoundedMax];
    int n = db::formatRoundedTo(plan.percent ? d * 100.0 : d, plan.decimals, digits);
    if (n < 0)
        return nullptr;
    // The optional decimals ("#") leave out their trailing zeros, as the grid shows them.
    if (plan.fixedDecimals < plan.decimals && std::memchr(digits, '.', size_t(n))) {
        for (int drop = plan.decimals; drop > plan.fixedDecimals && digits[n - 1] == '0'; --drop)
            --n;
        if (digits[n - 1] == '.')
            --n;
    }
    if (!plan.grouped) {
        std::memcpy(p, digits, size_t(n));
        p += n;
    } else {
        // Thousands grouped: the text has a comma, and so is quoted, when the whole part has more
        // than three digits.
        const int sign = digits[0] == '-' ? 1 : 0;
        int dot = sign;
        while (dot < n && digits[dot] != '.')
            ++dot;
        const int whole = dot - sign;
        const bool quote = whole > 3;
        if (quote)
            *p++ = '"';
        if (sign)
            *p++ = '-';
        for (int k = 0; k < whole; ++k) {
            if (k > 0 && (whole - k) % 3 == 0)
                *p++ = ',';
            *p++ = digits[sign + k];
        }
        std::memcpy(p, digits + dot, size_t(n - dot));
        p += n - dot;
        if (plan.percent)
            *p++ = '%';
        if (quote)
            *p++ = '"';
        return p;
    }
    if (plan.percent)
        *p++ = '%';
    return p;
}

const CsvRows::DayText &CsvRows::dayText(qint64 julianDay) const
{
    DayText &t = m_days[size_t(julianDay) % std::size(m_days)];
    if (t.day == julianDay)
        return t;
    t.day = julianDay;
    const QDate d = QDate::fromJulianDay(julianDay);
    db::RowValues::Cell midnight;
    midnight.type = db::RowValues::Date;
    midnight.i = julianDay * 86400000LL;
    t.steady = db::RowValues::steadyStamp(midnight);
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    t.inRange = year >= 1 && year <= 9999;
    if (t.inRange) {
        char *p = putDigits(t.text, year, 4);
        *p++ = '-';
        p = putDigits(p, month, 2);
        *p++ = '-';
        putDigits(p, day, 2);
    }
    return t;
}

void CsvRows::appendCell(ByteBuffer &out, int k, int r) const
{
    using db::RowValues;
    const Plan &p = m_plans[size_t(k)];
    if (p.way == Way::RecordNumber) {
        out.end(putInt(out.room(24), qint64(r) + 1));
        return;
    }
    const RowValues::Cell *cell = p.way == Way::Value ? m_ds->cellAt(r, p.field) : nullptr;
    if (!cell)
        return appendShown(out, k, r);
    switch (cell->type) {
    case RowValues::Null:
        return;
    case RowValues::Text:
        if (p.typedField)
            break;
        return appendCsvFieldUtf8(out, QStringView(cell->text, qsizetype(cell->len)));
    case RowValues::Other:
        if (p.typedField || cell->other->typeId() != QMetaType::QString)
            break;
        return appendCsvFieldUtf8(out, *static_cast<const QString *>(cell->other->constData()));
    case RowValues::Int32:
    case RowValues::Int64:
        if (char *end = putNumber(out.room(NumberRoom), p, double(cell->i), true, cell->i))
            return out.end(end);
        break;
    case RowValues::Double:
        if (char *end = putNumber(out.room(NumberRoom), p, cell->d, false, 0))
            return out.end(end);
        break;
    case RowValues::Date:
    case RowValues::DateTime: {
        // As RowValues::stampText writes the moment: whole seconds on a day without a clock change.
        constexpr qint64 Day = 86400000;
        if (p.dates == Dates::Shown || cell->i < 0 || (cell->i % Day) % 1000 != 0)
            break;
        const DayText &day = dayText(cell->i / Day);
        if (!day.steady || !day.inRange)
            break;
        char *at = out.room(20);
        std::memcpy(at, day.text, 10);
        at += 10;
        const int secs = int((cell->i % Day) / 1000);
        if (p.dates == Dates::Stamp && secs != 0) {
            *at++ = ' ';
            at = putDigits(at, secs / 3600, 2);
            *at++ = ':';
            at = putDigits(at, secs / 60 % 60, 2);
            *at++ = ':';
            at = putDigits(at, secs % 60, 2);
        }
        return out.end(at);
    }
    default:
        break;
    }
    appendShown(out, k, r);
}

} // namespace gridexport
