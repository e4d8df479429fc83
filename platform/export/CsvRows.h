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

class CsvRows
{
public:
    CsvRows(const widgets::DataGrid &grid, const QList<Column> &columns);
    // Appends the line of the grid's row r (its fields and the line break).
    void appendRow(ByteBuffer &out, int r) const;

private:
    enum class Way : quint8 { Shown, RecordNumber, Value };
    enum class Dates : quint8 { Stamp, Day, Shown };
    struct Plan
    {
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
    void appendCell(ByteBuffer &out, int k, int r) const;
    void appendShown(ByteBuffer &out, int k, int r) const;
    // Writes at p, returns the end; null (nothing meant) when the number takes the grid's way.
    static char *putNumber(char *p, const Plan &plan, double d, bool integral, qint64 i);
    // The text of a day ("yyyy-MM-dd") and whether it has no clock change, from a few days
    // remembered: lists put rows of one day together.
    struct DayText
    {
        qint64 day = -1;
        bool steady = false;
        bool inRange = false;
        char text[10];
    };
    const DayText &dayText(qint64 julianDay) const;

    const widgets::DataGrid &m_grid;
    const QList<Column> &m_columns;
    const db::DataSet *m_ds;
    std::vector<Plan> m_plans;
    mutable DayText m_days[64];
};

} // namespace gridexport
