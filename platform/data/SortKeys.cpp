#include "platform/data/SortKeys.h"
#include <QStringView>

namespace db {

void orderTexts(const char16_t *const *texts, const quint32 *lens, size_t k, bool desc, int *order)
{
    // The first units of each text packed into an unsigned key (missing units as 0, which no
    // longer text undercuts) order the texts in a radix sort, runs of equal keys by the next units
    // and so on. A key holds four units, or eight where every unit of the run in its place is
    // below 256 (numbers, codes, Latin names): a bill number then takes one round less.
    // 16 bytes a key, moved on every pass of the radix sort; the text it came from is looked up by
    // `at`, the place it was gathered in, when needed.
    struct Key
    {
        quint64 key;
        quint32 at;
        quint32 len;
    };
    SortScratch<Key> keys(k), spare(k);
    for (size_t i = 0; i < k; ++i)
        keys[i] = {0, quint32(i), lens[i]};
    // The keys of a run from unit `offset` on: eight units of a byte each when they all fit one,
    // else four of two bytes. Returns the units a key holds.
    auto keyRun = [&](Key *r, size_t count, quint32 offset) -> quint32 {
        quint64 high = 0;
        // The first unit of 256 or more ends the try (Chinese names: at once).
        for (size_t i = 0; i < count && high < 256; ++i) {
            const char16_t *text = texts[r[i].at];
            const quint32 len = r[i].len;
            quint64 key = 0;
            for (quint32 u = offset; u < offset + 8; ++u) {
                const quint64 unit = u < len ? quint64(text[u]) : 0;
                high |= unit;
                key = key << 8 | (unit & 0xff);
            }
            r[i].key = desc ? ~key : key;
        }
        if (high < 256)
            return 8;
        for (size_t i = 0; i < count; ++i) {
            const char16_t *text = texts[r[i].at];
            const quint32 len = r[i].len;
            quint64 key = 0;
            for (quint32 u = offset; u < offset + 4; ++u)
                key = key << 16 | (u < len ? quint64(text[u]) : 0);
            r[i].key = desc ? ~key : key;
        }
        return 4;
    };
    // Runs of texts sharing the units seen so far are ordered by the next ones, and so on, until
    // the runs are small or their texts end; then they are compared in full.
    auto less = [desc, texts](const Key &a, const Key &b) {
        const int c = QStringView(texts[a.at], qsizetype(a.len)).compare(QStringView(texts[b.at], qsizetype(b.len)));
        return desc ? c > 0 : c < 0;
    };
    auto refine = [&](auto &self, Key *first, size_t count, quint32 offset, int round) -> void {
        const quint32 width = keyRun(first, count, offset);
        // A short run sorts quicker by comparing its keys than by passes over their bytes.
        if (count < 256)
            std::stable_sort(first, first + count, [](const Key &a, const Key &b) { return a.key < b.key; });
        else
            radixSort(first, spare.data(), count);
        const quint32 next = offset + width;
        for (size_t at = 0; at < count;) {
            size_t end = at + 1;
            quint32 longest = first[at].len, shortest = first[at].len;
            for (; end < count && first[end].key == first[at].key; ++end) {
                longest = std::max(longest, first[end].len);
                shortest = std::min(shortest, first[end].len);
            }
            const size_t run = end - at;
            Key *r = first + at;
            at = end;
            // Texts of one length that end within the units compared are the same text (a list's
            // thousand bills of one customer): the radix sort left them in the order shown.
            if (run < 2 || (longest <= next && shortest == longest))
                continue;
            // Small runs, texts ending here and runs deeper than four rounds are compared in full.
            if (run < 32 || longest <= next || round >= 3) {
                std::stable_sort(r, r + run, less);
                continue;
            }
            self(self, r, run, next, round + 1);
        }
    };
    refine(refine, keys.data(), k, 0, 0);
    for (size_t i = 0; i < k; ++i)
        order[i] = int(keys[i].at);
}

} // namespace db
