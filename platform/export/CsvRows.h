#pragma once
// The rows of a grid as CSV lines in UTF-8, written straight from the values the dataset holds
// with each column's format: no text object per cell. The file gets the bytes the grid's shown
// texts would give (the same numbers, dates and quoting); a cell this way cannot write exactly (a
// text hook, a pick list by index, an amount with its currency, a unit column, a day with a clock
// change, an unusual value) takes the grid's text.
#include "platform/export/GridSnapshot.h"
#include <cstring>
#include <memory>
#include <vector>

namespace db {
class DataSet;
class Field;
class RowValues;
} // namespace db

namespace gridexport {

// The bytes of a file being written a slice at a time: a writer asks for room, writes into it and
// says where it ended. The room is kept between slices.
class ByteBuffer
{
public:
    char *room(size_t n) { return m_size + n <= m_cap ? m_data.get() + m_size : grow(n); }
    void end(char *at) { m_size = size_t(at - m_data.get()); }
    void append(const char *p, size_t n)
    {
        std::memcpy(room(n), p, n);
        m_size += n;
    }
    void put(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    const char *data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    char *grow(size_t n);
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_cap = 0;
};

// appendCsvField in UTF-8.
void appendCsvFieldUtf8(ByteBuffer &out, QStringView v);

// UTF-16 without surrogates to UTF-8 at p, returning the end (at most three bytes a unit); null,
// with nothing meant, when v holds a surrogate (those take Qt's encoder, as a QString would).
char *putUtf8(char *p, QStringView v);

// How the cells of an exported column are taken straight from the values the dataset holds: the
// cases the grid's text writes from the cell as held (formatCell), without what it adds after the
// value. Any other column, and any cell these cannot write exactly (a text hook, a pick list by
// index, an amount with its currency, a unit column, a day with a clock change, an unusual value),
// takes the grid's text.
struct HeldColumn
{
    enum class Way : quint8 { Shown, RecordNumber, Value };
    enum class Dates : quint8 { Stamp, Day, Shown };
    Way way = Way::Shown;
    int field = -1;               // the dataset's field index (Value)
    bool typedField = false;      // a number or date field: its texts take the grid's way
    bool numberFormat = false;    // numbers go through the format below
    int decimals = 0;
    int fixedDecimals = 0;        // of them always written; the rest only when not a trailing zero
    bool grouped = false;
    bool percent = false;
    Dates dates = Dates::Shown;
    QString format;               // the number format as the grid has it
};
std::vector<HeldColumn> HeldColumns(const widgets::DataGrid &grid, const QList<Column> &columns);

// The text of a day ("yyyy-MM-dd") and whether it has no clock change, from a few days
// remembered: lists put rows of one day together.
class DayTexts
{
public:
    struct Day
    {
        qint64 julian = -1;
        bool steady = false;
        bool inRange = false;
        int year = 0, month = 0, day = 0;
        char text[10];
    };
    const Day &of(qint64 julianDay);

private:
    Day m_days[64];
};

class CsvRows
{
public:
    CsvRows(const widgets::DataGrid &grid, const QList<Column> &columns);
    // Appends the line of the grid's row r (its fields and the line break).
    void appendRow(ByteBuffer &out, int r) const;

private:
    using Plan = HeldColumn;
    using Way = HeldColumn::Way;
    using Dates = HeldColumn::Dates;
    void appendCell(ByteBuffer &out, int k, int r, const db::RowValues *values) const;
    void appendShown(ByteBuffer &out, int k, int r) const;
    // Writes at p, returns the end; null (nothing meant) when the number takes the grid's way.
    static char *putNumber(char *p, const Plan &plan, double d, bool integral, qint64 i);

    const widgets::DataGrid &m_grid;
    const QList<Column> &m_columns;
    const db::DataSet *m_ds;
    std::vector<Plan> m_plans;
    mutable DayTexts m_days;
};

} // namespace gridexport
