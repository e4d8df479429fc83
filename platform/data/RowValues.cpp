#include "platform/data/RowValues.h"
#include "platform/data/Driver.h"
#include <QStringDecoder>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace db {

namespace {
// Blocks are aligned to their size, so the header of the block a text lies in is found from the
// text's address alone. A block is a little smaller than its alignment, which lets malloc place
// the next one right after it.
constexpr size_t BlockAlign = 32768;
constexpr size_t BlockBytes = BlockAlign - 64;
using Block = QTypedArrayData<char16_t>;
constexpr qsizetype UnitAlign = alignof(Block::AlignmentDummy);

char16_t *blockData(QArrayData *h)
{
    return Block::dataStart(h, UnitAlign);
}

QArrayData *blockOf(const char16_t *text)
{
    return reinterpret_cast<QArrayData *>(quintptr(text) & ~quintptr(BlockAlign - 1));
}
} // namespace

TextArena::~TextArena()
{
    for (void *b : m_blocks) {
        auto *h = static_cast<QArrayData *>(b);
        if (!h->deref())
            Block::deallocate(h);
    }
}

char16_t *TextArena::reserve(size_t n)
{
    if (n + 1 > m_left) {
        // A text too long for a block gets one of its own, the text still in its first BlockAlign bytes.
        constexpr size_t head = (sizeof(QArrayData) + UnitAlign - 1) & ~size_t(UnitAlign - 1);
        const size_t bytes = std::max(BlockBytes, head + (n + 1) * sizeof(char16_t));
        void *mem = nullptr;
        if (posix_memalign(&mem, BlockAlign, bytes) != 0 || !mem)
            throw std::bad_alloc();
        auto *h = static_cast<QArrayData *>(mem);
        h->ref_.storeRelaxed(1);
        h->flags = {};
        h->alloc = qsizetype((bytes - head) / sizeof(char16_t));
        m_blocks.push_back(h);
        m_next = blockData(h);
        Q_ASSERT(reinterpret_cast<char *>(m_next) - static_cast<char *>(mem) == qsizetype(head));
        m_left = size_t(h->alloc);
    }
    return m_next;
}

namespace {
// Well-formed UTF-8 (one to four bytes a character, no surrogates, nothing past U+10FFFF) to
// UTF-16 in one pass; -1 for anything else (a leading byte-order mark included), which Qt's
// decoder then reads with its own handling of faults. The texts of a read are almost all plain
// ASCII and CJK, and this pass writes them in a fraction of the decoder's time.
// Widens N bytes (8 or 4) to UTF-16 when all of them are ASCII; false (nothing written) otherwise.
template <int N>
inline bool asciiRun(const uchar *s, char16_t *o)
{
    using Word = std::conditional_t<N == 8, quint64, quint32>;
    Word w;
    std::memcpy(&w, s, N);
    if (w & Word(0x8080808080808080ULL))
        return false;
#if defined(__SSE2__)
    const __m128i wide = _mm_unpacklo_epi8(N == 8 ? _mm_loadl_epi64(reinterpret_cast<const __m128i *>(s))
                                                  : _mm_cvtsi32_si128(int(w)),
                                           _mm_setzero_si128());
    if constexpr (N == 8)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), wide);
    else
        _mm_storel_epi64(reinterpret_cast<__m128i *>(o), wide);
#else
    for (int k = 0; k < N; ++k)
        o[k] = s[k];
#endif
    return true;
}

qsizetype decodeWellFormedUtf8(const uchar *s, const uchar *e, char16_t *out)
{
    if (e - s >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return -1;
    char16_t *o = out;
    const auto cont = [](uchar b) { return (b & 0xC0) == 0x80; };
    while (s < e) {
        const uchar b = *s;
        if (b < 0x80) {
            // Codes and the digits of names come in runs: eight or four plain bytes at once.
            if (e - s >= 8 && asciiRun<8>(s, o)) {
                s += 8;
                o += 8;
            } else if (e - s >= 4 && asciiRun<4>(s, o)) {
                s += 4;
                o += 4;
            } else {
                *o++ = b;
                ++s;
            }
        } else if (b < 0xE0) {
            if (b < 0xC2 || e - s < 2 || !cont(s[1]))
                return -1;
            *o++ = char16_t(((b & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (b < 0xF0) {
            // Chinese comes in runs of three-byte characters: read the run in one loop.
            for (;;) {
                if (e - s < 3)
                    return -1;
                const unsigned s1 = s[1], s2 = s[2];
                if (((s1 ^ 0x80) | (s2 ^ 0x80)) & 0xC0) // both continuation bytes
                    return -1;
                const unsigned c = ((unsigned(*s) & 0x0F) << 12) | ((s1 & 0x3F) << 6) | (s2 & 0x3F);
                if (c < 0x800 || (c & 0xF800) == 0xD800)
                    return -1;
                *o++ = char16_t(c);
                s += 3;
                if (s == e || (*s & 0xF0) != 0xE0)
                    break;
            }
        } else {
            if (b > 0xF4 || e - s < 4 || !cont(s[1]) || !cont(s[2]) || !cont(s[3]))
                return -1;
            const char32_t c = (char32_t(b & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12)
                               | (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF)
                return -1;
            *o++ = QChar::highSurrogate(c);
            *o++ = QChar::lowSurrogate(c);
            s += 4;
        }
    }
    return o - out;
}
} // namespace

const char16_t *TextArena::addUtf8(const char *p, int n, quint32 *len)
{
    if (n <= 0) {
        *len = 0;
        return u"";
    }
    // Never more UTF-16 units than UTF-8 bytes, and one for the terminator.
    char16_t *out = size_t(n) < m_left ? m_next : reserve(size_t(n));
    const auto *s = reinterpret_cast<const uchar *>(p);
    qsizetype written = decodeWellFormedUtf8(s, s + n, out);
    if (written < 0) {
        QStringDecoder dec(QStringDecoder::Utf8);
        QChar *end = dec.appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(p, n));
        written = end - reinterpret_cast<QChar *>(out);
    }
    // Terminated, as Qt expects of a string with a header (utf16() hands the pointer out as is).
    out[written] = u'\0';
    m_next += written + 1;
    m_left -= size_t(written) + 1;
    *len = quint32(written);
    return out;
}

QString TextArena::string(const char16_t *text, quint32 len)
{
    if (len == 0)
        return QString(reinterpret_cast<const QChar *>(u""), 0); // empty, not null
    QArrayData *h = blockOf(text);
    h->ref();
    return QString(QString::DataPointer(static_cast<Block *>(h), const_cast<char16_t *>(text), qsizetype(len)));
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
    const bool others = m_others;
    clear();
    m_cells = cells;
    m_n = n;
    m_borrowed = false;
    m_others = others;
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
    if (m_others)
        for (int i = 0; i < m_n; ++i)
            if (m_cells[i].type == Other)
                delete m_cells[i].other;
    if (!m_borrowed)
        delete[] m_cells;
    m_cells = nullptr;
    m_n = 0;
    m_borrowed = false;
    m_others = false;
}

void RowValues::assign(const RowValues &o)
{
    // Values held in cells of the store's arena stay there when written again: rows added one at
    // a time then lie side by side as rows read do, and walks over every row (a footer's sum, a
    // sort's keys) wait on memory less.
    if (m_borrowed && m_n == o.m_n && m_n > 0) {
        if (m_others)
            for (int i = 0; i < m_n; ++i)
                release(m_cells[i]);
        std::memcpy(static_cast<void *>(m_cells), o.m_cells, sizeof(Cell) * size_t(m_n));
        m_others = o.m_others;
        if (m_others)
            for (int i = 0; i < m_n; ++i)
                if (m_cells[i].type == Other)
                    m_cells[i].other = new QVariant(*o.m_cells[i].other);
        return;
    }
    clear();
    copyFrom(o);
}

void RowValues::copyFrom(const RowValues &o)
{
    if (o.m_n == 0)
        return;
    m_cells = new Cell[size_t(o.m_n)];
    m_n = o.m_n;
    std::memcpy(static_cast<void *>(m_cells), o.m_cells, sizeof(Cell) * size_t(m_n));
    m_others = o.m_others;
    if (m_others)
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

bool RowValues::steadyStamp(const Cell &c)
{
    return (c.type == Date || c.type == DateTime) && c.i >= 0 && detail::steadyDay(QDate::fromJulianDay(c.i / 86400000LL));
}

bool RowValues::stampText(const Cell &c, QString *out)
{
    if (!steadyStamp(c) || (c.i % 86400000LL) % 1000 != 0)
        return false;
    const QDate d = QDate::fromJulianDay(c.i / 86400000LL);
    const int secs = int((c.i % 86400000LL) / 1000);
    if (d.year() < 1 || d.year() > 9999)
        return false;
    *out = detail::isoDateText(d, secs / 3600, secs / 60 % 60, secs % 60, c.i % 86400000LL != 0);
    return true;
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
        return QVariant(TextArena::string(c.text, c.len));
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
        m_others = true;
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
