// Dates are shown, sorted, filtered and exported by the thousand; each conversion of a stored date
// to a local date-time must take the day's offset from the data layer's cache, not ask the C
// library (which re-reads the time-zone file on every call). The C library's local-time calls are
// counted here by defining them in the test program: the dynamic linker then resolves Qt's calls to
// these, which count and hand on to the library's own.
#include "platform/data/DataSet.h"
#include "platform/data/Driver.h"
#include "platform/data/Field.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridWriters.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/TestRegistry.h"
#include <QTest>
#include <atomic>
#include <ctime>
#include <dlfcn.h>

namespace {
std::atomic<int> zoneCalls{0};

template <typename F> F nextSymbol(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {
time_t mktime(struct tm *tm)
{
    static const auto real = nextSymbol<time_t (*)(struct tm *)>("mktime");
    ++zoneCalls;
    return real(tm);
}

struct tm *localtime_r(const time_t *t, struct tm *out)
{
    static const auto real = nextSymbol<struct tm *(*)(const time_t *, struct tm *)>("localtime_r");
    ++zoneCalls;
    return real(t, out);
}
}

class DateZoneTest : public QObject
{
    Q_OBJECT
private slots:
    void oneZoneLookupPerDay_data()
    {
        QTest::addColumn<bool>("asText");
        // Dates as the full edition's driver hands them out, and as stored text (the simple
        // edition's file, a typed cell).
        QTest::newRow("dates") << false;
        QTest::newRow("texts") << true;
    }

    void oneZoneLookupPerDay()
    {
        QFETCH(bool, asText);
        constexpr int Rows = 10000, Days = 20;
        // Days of a year no other test uses, so that none is in the cache yet.
        const QDate first(asText ? 2031 : 2033, 3, 1);
        const int lookupsBefore = db::detail::zoneLookups();
        db::DataSet ds;
        ds.addField(QStringLiteral("no"), QMetaType::Int);
        ds.addField(QStringLiteral("made"), asText ? QMetaType::QString : QMetaType::QDate);
        ds.open();
        for (int i = 0; i < Rows; ++i) {
            const QDate d = first.addDays((i * 7) % Days);
            ds.appendRecord({i, asText ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:30:00"))
                                       : QVariant(d)});
        }
        widgets::DataGrid grid;
        grid.setDataSet(&ds);
        grid.addColumn(QStringLiteral("no"), QStringLiteral("号"), 40);
        grid.addColumn(QStringLiteral("made"), QStringLiteral("日期"), 80);

        // The hook is live: a local date-time made directly asks the C library.
        zoneCalls = 0;
        QVERIFY(QDateTime(QDate(2035, 1, 1), QTime(9, 0)).isValid());
        QVERIFY2(zoneCalls.load() > 0, "the C library's local-time calls are not counted");

        zoneCalls = 0;
        // Show every cell, export, sort and read each value as a date.
        QString shown;
        for (int r = 0; r < Rows; ++r)
            shown = grid.model()->displayText(r, 1);
        const QByteArray csv = gridexport::toCsv(gridexport::TakeSnapshot(grid));
        ds.setSort(QStringLiteral("made desc"));
        ds.first();
        QDate newest = ds.fieldByName(QStringLiteral("made"))->asDate();
        int sameDay = 0;
        for (ds.first(); !ds.eof(); ds.next())
            sameDay += ds.fieldByName(QStringLiteral("made"))->asDate() == newest ? 1 : 0;
        const int calls = zoneCalls.load();
        const int lookups = db::detail::zoneLookups() - lookupsBefore;

        QCOMPARE(newest, first.addDays(Days - 1));
        QCOMPARE(sameDay, Rows / Days);
        QVERIFY(csv.contains(first.toString(QStringLiteral("yyyy-MM-dd")).toLatin1()));
        QVERIFY2(!shown.isEmpty(), "the grid shows the date");
        // Each day's offset is looked up once, in the zone read into memory; nothing per value, and
        // at most one call of the C library a day.
        QVERIFY2(lookups >= 1 && lookups <= Days, qPrintable(QStringLiteral("%1 look-ups for %2 days").arg(lookups).arg(Days)));
        QVERIFY2(calls <= Days, qPrintable(QStringLiteral("%1 C library calls for %2 days").arg(calls).arg(Days)));
    }
};

TAVREL_TEST(DateZoneTest);
#include "DateZoneTest.moc"
