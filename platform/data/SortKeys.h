#pragma once
// The sorts of a held list's title click, apart from the dataset so that a benchmark's floor runs
// the same algorithm on plain rows: the scratch room a sort takes and gives back, a stable radix
// sort of unsigned keys, the key of a number or date, and the order of a column of texts.
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <vector>

namespace db {

// Room for a sort's keys, taken for one sort and given back after it. A held list of millions of
// bills needs tens of megabytes of keys for a title click: kept for the program's life they would
// add a third to every held bill, and taken from the heap in small pages the kernel faults in and
// clears them 4 KB at a time (on a virtual machine the first touch of each costs more than the
// sort of its keys). Large ones are mapped apart in huge pages instead, which come cleared and in
// a few hundred faults, and return to the system at once; the contents start undefined.
template <class T>
class SortScratch
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static constexpr size_t HugePage = size_t(2) << 20;

public:
    SortScratch() = default;
    explicit SortScratch(size_t n) { reset(n); }
    SortScratch(const SortScratch &) = delete;
    SortScratch &operator=(const SortScratch &) = delete;
    ~SortScratch() { release(); }

    void reset(size_t n)
    {
        release();
        const size_t bytes = std::max<size_t>(n, 1) * sizeof(T);
        if (bytes >= 2 * HugePage) {
            m_mapped = (bytes + HugePage - 1) / HugePage * HugePage;
            void *p = ::mmap(nullptr, m_mapped + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                // Aligned to a huge page, so the kernel can back all of it with them.
                auto *base = static_cast<char *>(p);
                char *aligned = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(base) + HugePage - 1) & ~(HugePage - 1));
                if (aligned > base)
                    ::munmap(base, size_t(aligned - base));
                const size_t tail = size_t(base + m_mapped + HugePage - (aligned + m_mapped));
                if (tail > 0)
                    ::munmap(aligned + m_mapped, tail);
                ::madvise(aligned, m_mapped, MADV_HUGEPAGE);
                m_data = reinterpret_cast<T *>(aligned);
                return;
            }
            m_mapped = 0;
        }
        m_data = static_cast<T *>(std::malloc(bytes));
        if (!m_data)
            throw std::bad_alloc();
    }
    T *data() const { return m_data; }
    T &operator[](size_t i) const { return m_data[i]; }

private:
    void release()
    {
        if (m_data && m_mapped)
            ::munmap(m_data, m_mapped);
        else
            std::free(m_data);
        m_data = nullptr;
        m_mapped = 0;
    }
    T *m_data = nullptr;
    size_t m_mapped = 0;
};

// Orders n keys by their unsigned `key` member, stably, from the lowest digit; spare has room for
// n keys; the result ends in keys. differ has the bits in which some keys differ (all ones when
// not known): only those are sorted by. They are first gathered at the bottom of every key (the
// keys agree on every other bit, so their order is kept; the keys are left so, equal where they
// were equal): digits and dates, which differ in a few bits of each byte, then take two to four
// passes of up to eleven bits (eight for fewer than 65,536 keys) instead of one a byte. The digits are counted in one pass, each
// into four tables taken in turn: keys sharing a digit (most of them, in real lists) would
// otherwise add to one counter one after the other, each add waiting for the one before.
template <class Key>
void radixSort(Key *keys, Key *spare, size_t n, quint64 differ = ~quint64(0))
{
    if (n < 2)
        return;
    if (differ == ~quint64(0)) {
        differ = 0;
        const quint64 first = keys[0].key;
        for (size_t i = 1; i < n; ++i)
            differ |= keys[i].key ^ first;
    }
    if (differ == 0)
        return; // every key the same
    struct Run
    {
        int shift, width, to;
    };
    Run runs[32];
    int count = 0, bits = 0;
    for (int b = 0; b < 64;) {
        if (!((differ >> b) & 1)) {
            ++b;
            continue;
        }
        int e = b;
        while (e < 64 && ((differ >> e) & 1))
            ++e;
        runs[count++] = {b, e - b, bits};
        bits += e - b;
        b = e + 1; // a run ends at a bit that is the same in every key
    }
    if (count > 1 || runs[0].shift != 0) {
        for (size_t i = 0; i < n; ++i) {
            const quint64 k = keys[i].key;
            quint64 c = 0;
            for (int r = 0; r < count; ++r)
                c |= ((k >> runs[r].shift) & ((quint64(1) << runs[r].width) - 1)) << runs[r].to;
            keys[i].key = c;
        }
    }
    // Digits of up to eleven bits for many keys; a short run is not worth tables that large.
    const int widest = n < 65536 ? 8 : 11;
    const int passes = (bits + widest - 1) / widest;
    const int width = (bits + passes - 1) / passes;
    const size_t buckets = size_t(1) << width;
    const quint64 mask = buckets - 1;
    static thread_local std::vector<quint32> tables;
    static thread_local std::vector<size_t> at;
    tables.assign(size_t(passes) * 4 * buckets, 0);
    at.resize(buckets);
    auto table = [&](int pass, size_t part) { return tables.data() + (size_t(pass) * 4 + part) * buckets; };
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int p = 0; p < passes; ++p) {
            const int shift = p * width;
            ++table(p, 0)[(keys[i].key >> shift) & mask];
            ++table(p, 1)[(keys[i + 1].key >> shift) & mask];
            ++table(p, 2)[(keys[i + 2].key >> shift) & mask];
            ++table(p, 3)[(keys[i + 3].key >> shift) & mask];
        }
    for (; i < n; ++i)
        for (int p = 0; p < passes; ++p)
            ++table(p, 0)[(keys[i].key >> (p * width)) & mask];
    Key *from = keys, *to = spare;
    for (int p = 0; p < passes; ++p) {
        const int shift = p * width;
        size_t sum = 0;
        for (size_t v = 0; v < buckets; ++v) {
            at[v] = sum;
            sum += size_t(table(p, 0)[v]) + table(p, 1)[v] + table(p, 2)[v] + table(p, 3)[v];
        }
        for (i = 0; i < n; ++i)
            to[at[(from[i].key >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys)
        std::copy(from, from + n, keys);
}

// The unsigned key of a number (a date as wall-clock milliseconds, which a double holds exactly)
// in its column's order: NULL (null true) lowest, -0 with 0; descending flips every bit.
inline quint64 numberSortKey(double d, bool null, bool desc)
{
    quint64 key = 0;
    if (!null) {
        if (d == 0)
            d = 0; // -0 sorts with 0
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        key = (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
        key = std::max<quint64>(key, 1); // 0 stays NULL's
    }
    return desc ? ~key : key;
}

// The order of k texts (texts[i], lens[i] UTF-16 units; none null), compared by their units as
// QString::compare does, ascending or descending, stably: order receives the indexes 0..k-1 in
// that order.
void orderTexts(const char16_t *const *texts, const quint32 *lens, size_t k, bool desc, int *order);

} // namespace db
