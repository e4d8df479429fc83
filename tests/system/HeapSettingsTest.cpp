#include "platform/system/HeapSettings.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QTest>
#include <cstdint>
#include <cstdlib>

// The programs' heap: blocks up to 32 MB kept in it, its first 32 MB reserved and marked for huge
// pages where the kernel offers them.
class HeapSettingsTest : public QObject
{
    Q_OBJECT

    // The flags of the heap mapping that holds addr, or an empty text when none does.
    static QByteArray heapFlagsAt(std::uintptr_t addr, std::uintptr_t *size)
    {
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        if (!smaps.open(QIODevice::ReadOnly))
            return {};
        bool inside = false;
        for (const QByteArray &line : smaps.readAll().split('\n')) {
            const int dash = line.indexOf('-');
            const int space = line.indexOf(' ');
            if (dash > 0 && space > dash && line.left(dash).toULongLong(nullptr, 16) != 0) {
                const std::uintptr_t from = line.left(dash).toULongLong(nullptr, 16);
                const std::uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
                inside = from <= addr && addr < to && line.endsWith("[heap]");
                if (inside)
                    *size = to - from;
            } else if (inside && line.startsWith("VmFlags:")) {
                return line.mid(8) + ' ';
            }
        }
        return {};
    }

    // A block the compiler cannot leave out (an unused malloc and free may be dropped).
    static void *taken(std::size_t size)
    {
        void *p = std::malloc(size);
        asm volatile("" : : "r"(p) : "memory");
        return p;
    }

private slots:
    void heapIsReservedForHugePages()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator has no glibc heap");
#endif
        sys::useProgramHeapSettings();
        // A block of some MB comes from the heap (glibc maps blocks from 128 KB apart unless told
        // otherwise); one over 32 MB is mapped apart.
        const std::size_t mappedBefore = mallinfo2().hblks;
        void *rows = taken(std::size_t(20) << 20);
        QCOMPARE(mallinfo2().hblks, mappedBefore);
        std::free(rows);
        void *huge = taken(std::size_t(40) << 20);
        QCOMPARE(mallinfo2().hblks, mappedBefore + 1);
        std::free(huge);
        // The heap reaches 32 MB past its start at once (kept: the trim threshold is above it).
        QVERIFY2(mallinfo2().arena >= std::size_t(31) << 20, QByteArray::number(qulonglong(mallinfo2().arena)));
        QFile thp(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        if (!thp.open(QIODevice::ReadOnly) || thp.readAll().contains("[never]"))
            QSKIP("this kernel offers no transparent huge pages");
        std::uintptr_t size = 0;
        const QByteArray flags = heapFlagsAt(reinterpret_cast<std::uintptr_t>(sbrk(0)) - 1, &size);
        QVERIFY2(flags.contains(" hg "), flags.constData());
        QVERIFY2(size >= std::uintptr_t(31) << 20, QByteArray::number(qulonglong(size)));
    }
};

TAVREL_TEST(HeapSettingsTest);
#include "HeapSettingsTest.moc"
