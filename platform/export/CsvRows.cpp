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

// A unit that UTF-8 writes in more than one byte, or that makes a CSV field quoted.
bool csvSpecial(char16_t c)
{
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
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

char *putUtf8(char *p, QStringView v)
{
    for (const QChar qc : v) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            return nullptr;
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return p;
}

void appendCsvFieldUtf8(ByteBuffer &out, QStringView v)
{
    // One pass: the units written as they come, quotes doubled (a quote makes the field quoted);
    // the opening quote put in front afterwards when the field turns out to need one.
    char *const start = out.room(size_t(v.size()) * 3 + 2);
    char *p = start;
    bool quote = false;
    for (const QChar qc : v) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            if (csvSpecial(c)) {
                quote = true;
                if (c == u'"')
                    *p++ = '"';
            }
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // Pairs and strays as Qt's encoder writes them.
            QString field;
            appendCsvField(field, v);
            const QByteArray bytes = field.toUtf8();
            out.append(bytes.constData(), size_t(bytes.size()));
            return;
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    if (!quote && !v.isEmpty() && (v.front().isSpace() || v.back().isSpace()))
        quote = true;
    if (quote) {
        std::memmove(start + 1, start, size_t(p - start));
        *start = '"';
        p += 1;
        *p++ = '"';
    }
    out.end(p);
}

std::vector<HeldColumn> HeldColumns(const widgets::DataGrid &grid, const QList<Column> &columns)
{
    const widgets::DataGridModel *model = grid.model();
    const db::DataSet *ds = grid.dataSet();
    std::vector<HeldColumn> plans(size_t(columns.size()));
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const Column &col = columns[k];
        HeldColumn &p = plans[size_t(k)];
        const widgets::GridColumn *c = grid.column(col.gridColumn);
        if (!c || !col.unitField.isEmpty() || col.plainNumber)
            continue;
        if (c->kind() == widgets::ColumnKind::RecordNumber) {
            p.way = HeldColumn::Way::RecordNumber;
            continue;
        }
        // A tick box shows a tick, not the flag it stores.
        if (c->kind() != widgets::ColumnKind::Data || c->hasTextHook() || !ds || c->checkBoxes()
            || (c->pickListStoresIndex() && !c->pickList().isEmpty())
            || c->formatMarker() == widgets::FormatMarker::MoneyWithCurrency)
            continue;
        p.field = model->fieldIndexOf(col.gridColumn);
        if (p.field < 0)
            continue;
        const db::Field *field = model->fieldOf(col.gridColumn);
        p.way = HeldColumn::Way::Value;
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
        p.dates = dateFormat.isEmpty() ? HeldColumn::Dates::Stamp
                  : dateFormat == QLatin1String("yyyy-MM-dd") ? HeldColumn::Dates::Day
                                                              : HeldColumn::Dates::Shown;
    }
    return plans;
}

const DayTexts::Day &DayTexts::of(qint64 julianDay)
{
    Day &t = m_days[size_t(julianDay) % std::size(m_days)];
    if (t.julian == julianDay)
        return t;
    t.julian = julianDay;
    const QDate d = QDate::fromJulianDay(julianDay);
    db::RowValues::Cell midnight;
    midnight.type = db::RowValues::Date;
    midnight.i = julianDay * 86400000LL;
    t.steady = db::RowValues::steadyStamp(midnight);
    d.getDate(&t.year, &t.month, &t.day);
    t.inRange = t.year >= 1 && t.year <= 9999;
    if (t.inRange) {
        char *p = putDigits(t.text, t.year, 4);
        *p++ = '-';
        p = putDigits(p, t.month, 2);
        *p++ = '-';
        putDigits(p, t.day, 2);
    }
    return t;
}

CsvRows::CsvRows(const widgets::DataGrid &grid, const QList<Column> &columns)
    : m_grid(grid), m_columns(columns), m_ds(grid.dataSet()), m_plans(HeldColumns(grid, columns))
{
}

void CsvRows::appendRow(ByteBuffer &out, int r) const
{
    // The row looked up once for all its cells.
    const db::RowValues *values = m_ds ? m_ds->rowAt(r) : nullptr;
    for (qsizetype k = 0; k < m_columns.size(); ++k) {
        if (k)
            out.put(',');
        appendCell(out, int(k), r, values);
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
    // Written where it goes (the room holds FormatRoundedMax bytes), unless grouped.
    char grouping[db::FormatRoundedMax];
    char *const digits = plan.grouped ? grouping : p;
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

void CsvRows::appendCell(ByteBuffer &out, int k, int r, const db::RowValues *values) const
{
    using db::RowValues;
    const Plan &p = m_plans[size_t(k)];
    if (p.way == Way::RecordNumber) {
        out.end(putInt(out.room(24), qint64(r) + 1));
        return;
    }
    const RowValues::Cell *cell = p.way == Way::Value && values ? values->cellAt(p.field) : nullptr;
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
        const DayTexts::Day &day = m_days.of(cell->i / Day);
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
