#include "platform/data/RowValues.h"
#include "platform/data/Driver.h"
#include <QStringDecoder>
#include <cstring>

namespace db {

char16_t *TextArena::reserve(size_t n)
{
    if (m_used + n > m_cap) {
        // Blocks stay below malloc's mmap threshold, so that freed ones are reused, not unmapped.
        const size_t size = std::max<size_t>(n, 30000);
        m_blocks.push_back(std::make_unique<char16_t[]>(size));
        m_used = 0;
        m_cap = size;
    }
    return m_blocks.back().get() + m_used;
}

const char16_t *TextArena::addUtf8(const char *p, int n, quint32 *len)
{
    if (n <= 0) {
        *len = 0;
        return u"";
    }
    char16_t *out = reserve(size_t(n)); // never more UTF-16 units than UTF-8 bytes
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = uchar(p[i]) < 0x80;
    qsizetype written = n;
    if (ascii) {
        for (int i = 0; i < n; ++i)
            out[i] = char16_t(uchar(p[i]));
    } else {
        QStringDecoder dec(QStringDecoder::Utf8);
        QChar *end = dec.appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(p, n));
        written = end - reinterpret_cast<QChar *>(out);
    }
    m_used += size_t(written);
    *len = quint32(written);
    return out;
}

void RowValues::resize(int n)
{
    if (n == m_n)
        return;
    Cell *cells = n > 0 ? new Cell[size_t(n)] : nullptr;
    const int keep = std::min(n, m_n);
    for (int i = 0; i < keep; ++i) {
        cells[i] = m_cells[i];
        m_cells[i].type = Null; // moved
    }
    clear();
    m_cells = cells;
    m_n = n;
    m_borrowed = false;
}

void RowValues::release(Cell &c)
{
    if (c.type == Other)
        delete c.other;
    c.type = Null;
    c.i = 0;
}

void RowValues::clear()
{
    for (int i = 0; i < m_n; ++i)
        if (m_cells[i].type == Other)
            delete m_cells[i].other;
    if (!m_borrowed)
        delete[] m_cells;
    m_cells = nullptr;
    m_n = 0;
    m_borrowed = false;
}

void RowValues::copyFrom(const RowValues &o)
{
    if (o.m_n == 0)
        return;
    m_cells = new Cell[size_t(o.m_n)];
    m_n = o.m_n;
    std::memcpy(static_cast<void *>(m_cells), o.m_cells, sizeof(Cell) * size_t(m_n));
    for (int i = 0; i < m_n; ++i)
        if (m_cells[i].type == Other)
            m_cells[i].other = new QVariant(*o.m_cells[i].other);
}

bool RowValues::isNull(int i) const
{
    if (i < 0 || i >= m_n)
        return true;
    const Cell &c = m_cells[i];
    return c.type == Null || (c.type == Other && (!c.other->isValid() || c.other->isNull()));
}

QVariant RowValues::toVariant(const Cell &c)
{
    switch (c.type) {
    case Null:
        return {};
    case Int32:
        return QVariant(int(c.i));
    case Int64:
        return QVariant(qlonglong(c.i));
    case Double:
        return QVariant(c.d);
    case Bool:
        return QVariant(c.i != 0);
    case Text:
        return QVariant(QString(reinterpret_cast<const QChar *>(c.text), qsizetype(c.len)));
    case Date:
        return QVariant(QDate::fromJulianDay(c.i / 86400000LL));
    case DateTime: {
        const QDate d = QDate::fromJulianDay(c.i / 86400000LL);
        return QVariant(detail::localDateTime(d, QTime::fromMSecsSinceStartOfDay(int(c.i % 86400000LL))));
    }
    case Other:
        return *c.other;
    }
    return {};
}

void RowValues::set(int i, const QVariant &v)
{
    if (i < 0)
        return;
    if (i >= m_n)
        resize(i + 1);
    Cell &c = m_cells[i];
    release(c);
    if (!v.isValid() || v.isNull())
        return;
    switch (v.typeId()) {
    case QMetaType::Int:
        c.type = Int32;
        c.i = v.toInt();
        return;
    case QMetaType::LongLong:
        c.type = Int64;
        c.i = v.toLongLong();
        return;
    case QMetaType::Double:
        c.type = Double;
        c.d = v.toDouble();
        return;
    case QMetaType::Bool:
        c.type = Bool;
        c.i = v.toBool();
        return;
    case QMetaType::QDate:
        c.type = Date;
        c.i = wallMsecs(v.toDate(), QTime(0, 0));
        return;
    default:
        c.type = Other;
        c.other = new QVariant(v);
        return;
    }
}

namespace {
enum Kind { NullK, NumK, DateK, TextK, OtherK };
Kind kindOf(const RowValues::Cell &c)
{
    switch (c.type) {
    case RowValues::Null:
        return NullK;
    case RowValues::Int32:
    case RowValues::Int64:
    case RowValues::Double:
        return NumK;
    case RowValues::Date:
    case RowValues::DateTime:
        return DateK;
    case RowValues::Text:
        return TextK;
    default:
        return OtherK;
    }
}
double num(const RowValues::Cell &c)
{
    return c.type == RowValues::Double ? c.d : double(c.i);
}
} // namespace

int RowValues::compare(const Cell &a, const Cell &b)
{
    const Kind ka = kindOf(a), kb = kindOf(b);
    if (ka == NullK || kb == NullK)
        return ka == kb ? 0 : (ka == NullK ? -1 : 1);
    if (ka == NumK && kb == NumK) {
        const double x = num(a), y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ka == DateK && kb == DateK)
        return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    if (ka == TextK && kb == TextK) {
        const int c = QStringView(a.text, qsizetype(a.len)).compare(QStringView(b.text, qsizetype(b.len)));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return detail::compareVariants(toVariant(a), toVariant(b));
}

} // namespace db
