#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace db {

// The texts of the rows a dataset read, kept in large blocks of UTF-16 that go with the rows and
// never move. Each block carries the header of Qt's shared strings, so a text is handed out as a
// QString that shares its block (a reference, no copy): the block lives until the dataset and
// every string read from it are gone, and a string changed later copies itself first.
class TextArena
{
public:
    TextArena() = default;
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;
    ~TextArena();
    // Decodes UTF-8 into the arena; *len receives the length in UTF-16 units.
    const char16_t *addUtf8(const char *p, int n, quint32 *len);
    // The text of a cell (a pointer addUtf8 returned) as a string sharing its block.
    static QString string(const char16_t *text, quint32 len);

private:
    char16_t *reserve(size_t n);
    std::vector<void *> m_blocks; // block headers, one reference each
    char16_t *m_next = nullptr;
    size_t m_left = 0;
};

class CellArena;

// One row's values, 16 bytes a value: numbers and dates in place, texts read from the database
// pointing into the store's arena, anything else (and texts written later) in a QVariant of its own.
class RowValues
{
public:
    enum Type : quint8 { Null, Int32, Int64, Double, Bool, Text, Date, DateTime, Other };
    struct Cell
    {
        Type type = Null;
        quint32 len = 0; // Text: UTF-16 units
        union {
            qint64 i = 0;   // Int32, Int64, Bool; Date and DateTime: wall-clock milliseconds since day 0
            double d;
            const char16_t *text;
            QVariant *other;
        };
    };

    RowValues() = default;
    explicit RowValues(int n) { resize(n); }
    RowValues(const RowValues &o) { copyFrom(o); }
    RowValues &operator=(const RowValues &o)
    {
        if (this != &o)
            assign(o);
        return *this;
    }
    RowValues(RowValues &&o) noexcept : m_cells(o.m_cells), m_n(o.m_n), m_borrowed(o.m_borrowed), m_others(o.m_others)
    {
        o.m_cells = nullptr;
        o.m_n = 0;
        o.m_borrowed = false;
        o.m_others = false;
    }
    RowValues &operator=(RowValues &&o) noexcept
    {
        if (this != &o) {
            clear();
            m_cells = o.m_cells;
            m_n = o.m_n;
            m_borrowed = o.m_borrowed;
            m_others = o.m_others;
            o.m_cells = nullptr;
            o.m_n = 0;
            o.m_borrowed = false;
            o.m_others = false;
        }
        return *this;
    }
    // Rows are moved about by the million as they are read and sorted: one moved from holds
    // nothing and goes without a call, and so does a row as read (its cells the store's, none
    // holding a value of its own).
    ~RowValues()
    {
        if (m_cells && (m_others || !m_borrowed))
            clear();
    }

    int size() const { return m_n; }
    bool isEmpty() const { return m_n == 0; }
    void resize(int n);
    void clear();

    QVariant value(int i) const { return i >= 0 && i < m_n ? toVariant(m_cells[i]) : QVariant(); }
    QVariant at(int i) const { return value(i); }
    bool isNull(int i) const;
    void set(int i, const QVariant &v);
    const Cell &cell(int i) const { return m_cells[i]; }
    // The cell at i, or null past the end.
    const Cell *cellAt(int i) const { return i >= 0 && i < m_n ? m_cells + i : nullptr; }
    // The cells to be written in place: numbers, dates and arena texts only (set() keeps what
    // needs a QVariant).
    Cell *cells() { return m_cells; }
    // Uses n cells of a store's arena, which outlives the row (rows as read).
    void adopt(Cell *cells, int n)
    {
        if (m_cells)
            clear();
        m_cells = cells;
        m_n = n;
        m_borrowed = true;
    }

    static QVariant toVariant(const Cell &c);
    // Orders two values as compareValues does for their QVariants: NULL first, numbers as
    // numbers, dates as dates, texts by their UTF-16 units.
    static int compare(const Cell &a, const Cell &b);
    // "yyyy-MM-dd[ hh:mm:ss]" of a Date or DateTime cell, worked out from its wall-clock value as
    // IsoDateText writes the same moment, without a time-zone look-up. False (and nothing written)
    // for other cells, a day with a clock change or a time with milliseconds: those take the
    // QVariant way, which places them as the time zone has them.
    static bool stampText(const Cell &c, QString *out);
    // Whether a Date or DateTime cell lies on a day without a clock change (its wall-clock value
    // reads back unchanged from a local QDateTime).
    static bool steadyStamp(const Cell &c);
    static qint64 wallMsecs(const QDate &d, const QTime &t)
    {
        return d.toJulianDay() * 86400000LL + t.msecsSinceStartOfDay();
    }

private:
    void assign(const RowValues &o);
    void copyFrom(const RowValues &o);
    static void release(Cell &c);
    Cell *m_cells = nullptr;
    int m_n = 0;
    bool m_borrowed = false; // the cells belong to an arena
    // Some cell may hold a QVariant of its own (Other): without one, the cells go without a look.
    bool m_others = false;
};

// A row's values as they were read, kept only for rows a cached edit changed (most rows
// never need them, so an unchanged row pays one pointer).
class KeptValues
{
public:
    KeptValues() = default;
    KeptValues(const KeptValues &o) : m_p(o.m_p ? std::make_unique<RowValues>(*o.m_p) : nullptr) {}
    KeptValues &operator=(const KeptValues &o)
    {
        if (this != &o)
            m_p = o.m_p ? std::make_unique<RowValues>(*o.m_p) : nullptr;
        return *this;
    }
    KeptValues(KeptValues &&) noexcept = default;
    KeptValues &operator=(KeptValues &&) noexcept = default;
    KeptValues &operator=(const RowValues &v)
    {
        m_p = std::make_unique<RowValues>(v);
        return *this;
    }
    bool isEmpty() const { return !m_p || m_p->isEmpty(); }
    void clear() { m_p.reset(); }
    operator const RowValues &() const
    {
        static const RowValues none;
        return m_p ? *m_p : none;
    }

private:
    std::unique_ptr<RowValues> m_p;
};

// The cells of the rows a dataset read, in large blocks that go with the rows.
class CellArena
{
public:
    // n empty (NULL) cells.
    RowValues::Cell *take(int n)
    {
        RowValues::Cell *c = takeUnset(n);
        std::uninitialized_default_construct_n(c, size_t(n));
        return c;
    }
    // n cells not yet set: the caller writes every one of them whole before anything reads it
    // (rows as read: each cell is written once, where it stays, in one pass over new memory).
    RowValues::Cell *takeUnset(int n)
    {
        if (m_used + size_t(n) > m_cap) {
            // Blocks stay below malloc's mmap threshold, so that freed ones are reused, not unmapped.
            const size_t size = std::max<size_t>(size_t(n), 4000);
            m_blocks.emplace_back(static_cast<RowValues::Cell *>(::operator new(size * sizeof(RowValues::Cell))));
            m_used = 0;
            m_cap = size;
        }
        RowValues::Cell *c = m_blocks.back().get() + m_used;
        m_used += size_t(n);
        return c;
    }

private:
    static_assert(std::is_trivially_destructible_v<RowValues::Cell>);
    struct FreeBlock
    {
        void operator()(RowValues::Cell *p) const { ::operator delete(p); }
    };
    std::vector<std::unique_ptr<RowValues::Cell, FreeBlock>> m_blocks;
    size_t m_used = 0;
    size_t m_cap = 0;
};

} // namespace db
