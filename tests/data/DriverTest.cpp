/*
 * Runs the database layer against scratch databases to show that SQLite and PostgreSQL behave
 * alike for the program above it. Values go in through a connection as bound parameters and come
 * back through a raw result or a dataset, and the tests compare the two paths and the refusals on
 * the way in. Further tests cover sorting, date handling, kept statements, lost sessions and
 * cached changes that are written in one save. Tests that need a database create their own, so
 * they can run in any order.
 */
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Driver.h"
#include "platform/data/Query.h"
#include "platform/data/RuntimeLibrary.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>
#include <QTimeZone>
#include <sqlite3.h>
#include <cmath>
#include <ctime>
#include <limits>
#include <thread>
#include <tuple>

using testsupport::ScratchDb;

namespace {

// The seven columns have the same names and order on both engines, and one test relies on that
// number. SQLite has no money or date storage of its own, so reading such columns back as numbers
// or dates depends on the declared type.
void createTypes(db::Connection &con)
{
    if (con.dialect() == db::Dialect::PostgreSQL)
        con.execute(QStringLiteral("create table ty (id integer primary key, n numeric(18,4), m money, d date, "
                                   "ts timestamp(0), t varchar(100), b bytea)"));
    else
        con.execute(QStringLiteral("create table ty (id integer primary key, n numeric, m money, d date, "
                                   "ts timestamp, t varchar(100), b blob)"));
}

// Reads the first value of the first row as an integer, so it also serves for a process id or a
// maximum. Without a row it gives -1, which cannot be mistaken for a count of 0.
int count(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toInt() : -1;
}

// Returns the settings by value, so a test can change them for a connection of its own while the
// scratch database keeps its settings.
db::ConnectionSettings pgSettings(const ScratchDb &sdb)
{
    return sdb.settings();
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name. Many of these run once
// for each engine.
class DriverTest : public QObject
{
    Q_OBJECT
private slots:
    // The client libraries opened at run time: every function found, else a reason that names
    // what is missing, so the connection or the export can say why it cannot go on.
    void runtimeLibraryFindsItsFunctions_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("missing"); // empty: loads
        // Both functions return constant texts and take no arguments, so they can be called
        // through a plain function pointer and compared with the linked library.
        const QStringList both{QStringLiteral("sqlite3_libversion"), QStringLiteral("sqlite3_sourceid")};
        QTest::newRow("all found") << QStringLiteral("libsqlite3.so.0") << both << QString();
        QTest::newRow("no such library") << QStringLiteral("libtavrel-absent.so.9") << both
                                         << QStringLiteral("libtavrel-absent.so.9");
        QTest::newRow("a function missing")
            << QStringLiteral("libsqlite3.so.0") << QStringList{both[0], QStringLiteral("sqlite3_tavrel_absent")}
            << QStringLiteral("sqlite3_tavrel_absent");
    }
    void runtimeLibraryFindsItsFunctions()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, names);
        QFETCH(QString, missing);
        // The byte arrays own the characters that the pointer list refers to, so they have to stay
        // alive and unchanged until loadFunctions has returned.
        std::vector<QByteArray> latin;
        std::vector<const char *> list;
        for (const QString &n : names)
            latin.push_back(n.toLatin1());
        for (const QByteArray &n : latin)
            list.push_back(n.constData());
        // There is one slot for each name, in the same order: found[0] belongs to the first name
        // asked for.
        std::vector<void *> found(list.size(), nullptr);
        QString reason;
        const bool ok = rt::loadFunctions(file, list, found.data(), &reason);
        QCOMPARE(ok, missing.isEmpty());
        if (!ok) {
            // The reason has to contain the name of the library or function that was not found.
            // The addresses are not used after a failure.
            QVERIFY2(reason.contains(missing), qPrintable(reason));
            return;
        }
        QVERIFY(reason.isEmpty());
        // The addresses are the library's own functions: they answer as the linked ones do.
        const auto version = reinterpret_cast<const char *(*)()>(found[0]);
        const auto source = reinterpret_cast<const char *(*)()>(found[1]);
        QCOMPARE(QByteArray(version()), QByteArray(sqlite3_libversion()));
        QCOMPARE(QByteArray(source()), QByteArray(sqlite3_sourceid()));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("expected");
        // The length is given because the data begins with a NUL byte; without it the array would
        // end there and be empty.
        const QByteArray blob("\x00\x01\xff'\\x", 6);
        // The expected type decides which checks run. A date-time at midnight is expected as a
        // plain date, since its text form shows no time, and an invalid variant stands for NULL.
        const struct
        {
            const char *name;
            const char *column;
            QVariant in, expected;
        } cases[] = {
            {"numeric", "n", 1234.5678, 1234.5678},
            {"numeric from text", "n", QStringLiteral("-0.25"), -0.25},
            {"money", "m", 1234.56, 1234.56},
            {"negative money", "m", -7.5, -7.5},
            {"date", "d", QDate(2026, 2, 28), QDate(2026, 2, 28)},
            {"date-time", "ts", QDateTime(QDate(2026, 3, 9), QTime(8, 30, 5)), QDateTime(QDate(2026, 3, 9), QTime(8, 30, 5))},
            {"date-time at midnight", "ts", QDateTime(QDate(2026, 3, 9), QTime(0, 0)), QDate(2026, 3, 9)},
            {"quotes", "t", QStringLiteral("O'Neil \"x\" ''"), QStringLiteral("O'Neil \"x\" ''")},
            {"percent and underscore", "t", QStringLiteral("100%_a"), QStringLiteral("100%_a")},
            {"backslash", "t", QStringLiteral("a\\b\\\\c\\"), QStringLiteral("a\\b\\\\c\\")},
            {"CJK", "t", QStringLiteral("铜版纸 白卡纸"), QStringLiteral("铜版纸 白卡纸")},
            {"empty text", "t", QString(""), QString("")},
            {"null", "t", QVariant(), QVariant()},
            {"null number", "n", QVariant(), QVariant()},
            {"blob", "b", blob, blob},
        };
        for (const auto dialect : {db::Dialect::SQLite, db::Dialect::PostgreSQL})
            for (const auto &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(dialect == db::Dialect::SQLite ? "sqlite" : "postgres",
                                                                         QString::fromLatin1(c.name))))
                    << int(dialect) << QString::fromLatin1(c.column) << c.in << c.expected;
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, in);
        QFETCH(QVariant, expected);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createTypes(sdb.con());
        // The parameter is passed as ID for the placeholder :id, because names are matched without
        // regard to case. The return value is the number of rows written.
        QCOMPARE(sdb.con().execute(QStringLiteral("insert into ty (id, %1) values (:id, :v)").arg(column),
                                   {{QStringLiteral("ID"), 1}, {QStringLiteral("v"), in}}),
                 1);
        db::Query q(&sdb.con(), QStringLiteral("select * from ty"));
        QVERIFY(q.open());
        QCOMPARE(q.recordCount(), 1);
        db::Field *f = q.fieldByName(column);
        // NULL is checked through the dataset and through a raw result, as the two read the row by
        // different paths. An empty text does not come this way: it has to stay a text.
        if (!expected.isValid()) {
            QVERIFY(f->isNull());
            auto r = sdb.con().exec(QStringLiteral("select %1 from ty").arg(column));
            QVERIFY(r.next());
            QVERIFY(r.isNull(0));
            return;
        }
        switch (expected.typeId()) {
        case QMetaType::Double:
            QVERIFY(f->isNumeric());
            QCOMPARE(f->asFloat(), expected.toDouble());
            break;
        case QMetaType::QDate:
            QVERIFY(f->isDate());
            // A date is also readable as a date-time at midnight, and its text has the date part
            // only.
            QCOMPARE(f->asDateTime(), QDateTime(expected.toDate(), QTime(0, 0)));
            QCOMPARE(f->asString(), expected.toDate().toString(Qt::ISODate));
            break;
        case QMetaType::QDateTime:
            QVERIFY(f->isDate());
            QCOMPARE(f->asDateTime(), expected.toDateTime());
            QCOMPARE(f->asString(), expected.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            break;
        case QMetaType::QByteArray:
            QCOMPARE(f->value().toByteArray(), expected.toByteArray());
            break;
        default: {
            // For the empty text the condition below matters most: had it been stored as NULL,
            // comparing it with = would find no row.
            QCOMPARE(f->asString(), expected.toString());
            // The value also finds its row when bound in a condition.
            auto r = sdb.con().exec(QStringLiteral("select count(*) from ty where %1 = :v").arg(column),
                                    {{QStringLiteral("v"), in}});
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toInt(), 1);
            break;
        }
        }
    }

    void resultCursor_data() { testsupport::addEngineRows(); }
    void resultCursor()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createTypes(sdb.con());
        QCOMPARE(sdb.con().execute(QStringLiteral("insert into ty (id, t) values (1, 'a'), (2, null), (3, 'c')")), 3);
        // Only rows 2 and 3 qualify, so the statement reports 2. The NULL in row 2 is replaced,
        // which the isNull check further down depends on.
        QCOMPARE(sdb.con().execute(QStringLiteral("update ty set t = :t where id >= :from"),
                                   {{QStringLiteral("t"), QStringLiteral("z")}, {QStringLiteral("FROM"), 2}}),
                 2);
        // One value named a serves both :a and :A. With a = 1 the condition is id > 1 and id < 11,
        // which leaves rows 2 and 3.
        auto r = sdb.con().exec(QStringLiteral("select id, t as Label from ty where id > :a and id < :A + 10 order by id"),
                                {{QStringLiteral("a"), 1}});
        QCOMPARE(r.columnCount(), 2);
        // Column names are found without regard to case, whatever case the engine reports for an
        // alias.
        QCOMPARE(r.record().indexOf(QStringLiteral("LABEL")), 1);
        QVERIFY(r.next());
        QCOMPARE(r.value(QStringLiteral("ID")).toInt(), 2);
        QCOMPARE(r.value(QStringLiteral("label")).toString(), QStringLiteral("z"));
        QVERIFY(!r.isNull(1));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 3);
        QVERIFY(!r.next());
        // An unknown column name is an error and not an empty value, so a misspelt name cannot
        // pass for NULL.
        QVERIFY_THROWS_EXCEPTION(db::DbError, r.value(QStringLiteral("nosuch")));

        // A value takes the type its place asks for: a number against a text column, a text as a key.
        sdb.con().execute(QStringLiteral("insert into ty (id, t) values (9, '5')"));
        // PostgreSQL has no comparison between a varchar and an integer, so the number 5 has to be
        // sent in a form that the text column accepts.
        auto byText = sdb.con().exec(QStringLiteral("select id from ty where t = :v"), {{QStringLiteral("v"), 5}});
        QVERIFY(byText.next());
        QCOMPARE(byText.value(0).toInt(), 9);
        auto byKey = sdb.con().exec(QStringLiteral("select t from ty where id = :v"), {{QStringLiteral("v"), QStringLiteral("9")}});
        QVERIFY(byKey.next());
        QCOMPARE(byKey.value(0).toString(), QStringLiteral("5"));
    }

    void sortOrdersRowsAsReadByTheirValues_data() { testsupport::addEngineRows(); }
    void sortOrdersRowsAsReadByTheirValues()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createTypes(sdb.con());
        sdb.con().execute(QStringLiteral(
            "insert into ty (id, n, ts, t) values (1, 2.5, '2026-03-01 08:00:00', 'b'), (2, 10, '2026-01-15 00:00:00', null), "
            "(3, null, null, 'B'), (4, 2.5, '2026-01-15 09:30:00', '纸'), (5, -1, '2026-02-01 00:00:00', 'a'), "
            "(6, 10, '2026-01-15 00:00:00', 'b')"));
        db::Query q(&sdb.con(), QStringLiteral("select id, n, ts, t from ty order by id"));
        q.open();
        // Reads the ids in the dataset's present order by row index, without moving the current
        // row.
        auto ids = [&] {
            QList<int> out;
            for (int r = 0; r < q.recordCount(); ++r)
                out << q.valueAt(r, 0).toInt();
            return out;
        };
        // NULL first, equal keys keep their order (or the next key's); descending turns the
        // ascending order round, equal keys included.
        const QList<std::pair<const char *, QList<int>>> cases = {
            {"n", {3, 5, 1, 4, 2, 6}},
            {"n DESC", {6, 2, 4, 1, 5, 3}},
            {"n DESC, id DESC", {6, 2, 4, 1, 5, 3}},
            {"ts", {3, 2, 6, 4, 5, 1}},
            {"ts DESC, t", {1, 5, 4, 2, 6, 3}},
            {"t", {2, 3, 5, 1, 6, 4}},
            {"t DESC, n", {4, 1, 6, 5, 3, 2}},
        };
        // For n the NULL of row 3 comes first, then -1, then 2.5 (rows 1 and 4) and 10 (rows 2 and
        // 6). Under n DESC the equal pairs are turned round too, so 6 stands before 2. Texts sort
        // by character code: B comes before a, and the Chinese text last.
        for (const auto &[sort, expected] : cases) {
            q.setSort(QString::fromUtf8(sort));
            QCOMPARE(ids(), expected);
        }
        // The current row stays on its record through a new order.
        q.setSort(QStringLiteral("id"));
        q.first();
        // Three steps from the first row reach id 4. Under n DESC the order is 6, 2, 4, 1, 5, 3,
        // so the same record is then number 3, counted from 1.
        q.moveBy(3);
        QCOMPARE(q.field(0)->asInteger(), 4);
        q.setSort(QStringLiteral("n DESC"));
        QCOMPARE(q.field(0)->asInteger(), 4);
        QCOMPARE(q.recNo(), 3);
    }

    // Qt finds the data slot by its name, so its distance from textWithNulIsRefused further down
    // has no effect.
    void textWithNulIsRefused_data() { testsupport::addEngineRows(); }
    // The layer's local date-times (a day's offset from its cache, the zone's own placing on the
    // days the clocks change) are the moments the C library gives for the same wall times, in
    // zones with summer time, half-hour shifts and none.
    void localDateTimesAgreeWithTheCLibrary_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArrayLiteral("Europe/Berlin");
        QTest::newRow("New York") << QByteArrayLiteral("America/New_York");
        QTest::newRow("Lord Howe") << QByteArrayLiteral("Australia/Lord_Howe");
        QTest::newRow("Shanghai") << QByteArrayLiteral("Asia/Shanghai");
    }
    void localDateTimesAgreeWithTheCLibrary()
    {
        QFETCH(QByteArray, zone);
        // The zone belongs to the whole process. Whether TZ was set is kept separately, because an
        // unset variable and an empty one have to be restored differently.
        const QByteArray was = qgetenv("TZ");
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        // The C library keeps the zone it has read, so a new TZ takes effect for it only after
        // tzset.
        tzset();
        QStringList differ;
        int lookups = 0;
        // A thread of its own reads the zone afresh (the zone and the day cache are per thread).
        std::thread([&] {
            const int before = db::detail::zoneLookups();
            // Two full years contain each change of the clocks in both directions, and steps of
            // half an hour also hit the half-hour shift of Lord Howe.
            for (QDate d(2024, 1, 1); d < QDate(2026, 1, 1); d = d.addDays(1))
                for (int m = 0; m < 24 * 60; m += 30) {
                    const QTime t = QTime::fromMSecsSinceStartOfDay(m * 60000);
                    const QDateTime ours = db::detail::localDateTime(d, t), libc(d, t);
                    // The wall time is compared as well as the moment: in the hour skipped in
                    // spring a time that does not exist is moved, and both sides have to move it
                    // alike.
                    if (ours.toMSecsSinceEpoch() != libc.toMSecsSinceEpoch() || ours.date() != libc.date()
                        || ours.time() != libc.time())
                        differ << ours.toString(Qt::ISODate) + QStringLiteral(" / ") + libc.toString(Qt::ISODate);
                }
            // The counter is read inside the thread, after the loop, because the cache it
            // describes belongs to that thread. The join below makes the result available to the
            // main thread.
            lookups = db::detail::zoneLookups() - before;
        }).join();
        // TZ is restored before the checks, since a failing check leaves the function at once and
        // later tests would then run in the wrong zone.
        if (had)
            qputenv("TZ", was);
        else
            qunsetenv("TZ");
        tzset();
        QVERIFY2(differ.isEmpty(), qPrintable(differ.mid(0, 4).join(QStringLiteral(", "))));
        // 366 days in 2024 and 365 in 2025. A higher number would mean that the half-hours of a
        // day look up the zone again.
        QCOMPARE(lookups, 731); // one a day
    }

    // Date texts as the engines send them read as QDate and QTime read their parts: the same
    // days refused (no year 0, no 29 February out of leap years, no 24:00) and the same day and
    // time of day kept.
    void dateTextsReadAsQtReadsTheirParts()
    {
        QStringList differ;
        // The centuries separate the leap year rule: 400, 1600 and 2000 have a 29 February, 100,
        // 200, 1900 and 2100 do not. Months and days run one past each end of their range.
        for (int y : {0, 1, 4, 100, 200, 400, 1582, 1600, 1900, 1970, 2000, 2023, 2024, 2100, 9999})
            for (int m = 0; m <= 13; ++m)
                for (int d = 0; d <= 32; ++d)
                    for (const auto &[h, mi, sec] : {std::tuple{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {12, 30, 0}, {23, 59, 59},
                                                      {24, 0, 0}, {23, 60, 0}, {23, 59, 60}, {99, 0, 0}})
                        for (const char *frac : {"", ".5", ".123", ".9999"}) {
                            QByteArray text = QByteArray::number(y).rightJustified(4, '0') + '-'
                                              + QByteArray::number(m).rightJustified(2, '0') + '-'
                                              + QByteArray::number(d).rightJustified(2, '0');
                            // The fraction is cut to three digits and not rounded: .5 becomes 500
                            // ms, and .9999 becomes 999 ms, so it cannot carry into the next
                            // second.
                            int ms = 0;
                            if (h >= 0) {
                                text += ' ' + QByteArray::number(h).rightJustified(2, '0') + ':'
                                        + QByteArray::number(mi).rightJustified(2, '0') + ':'
                                        + QByteArray::number(sec).rightJustified(2, '0') + frac;
                                ms = QByteArray(frac).isEmpty() ? 0 : QByteArray(frac).mid(1, 3).leftJustified(3, '0').toInt();
                            } else if (*frac) {
                                // A text without a time (h = -1) cannot have a fraction, so it is
                                // tested once and the other fractions are skipped.
                                continue;
                            }
                            const QDate date(y, m, d);
                            // A date alone counts as midnight. Whether a time was written is
                            // reported separately, so 00:00:00 in the text still has to set
                            // hasTime.
                            const QTime time = h >= 0 ? QTime(h, mi, sec, ms) : QTime(0, 0);
                            const bool valid = date.isValid() && time.isValid();
                            qint64 wall = -1;
                            bool hasTime = false;
                            const bool read = db::detail::parseDateWall(text.constData(), int(text.size()), &wall, &hasTime);
                            QDate readDate;
                            QTime readTime;
                            bool readHasTime = false;
                            const bool readText = db::detail::parseDateText(text.constData(), int(text.size()), &readDate,
                                                                            &readTime, &readHasTime);
                            // The wall value counts milliseconds from the start of Julian day 0,
                            // without any zone: the day number x 86,400,000 plus the time of day.
                            const qint64 want = valid ? date.toJulianDay() * 86400000LL + time.msecsSinceStartOfDay() : -1;
                            // For a refused text only the refusal is compared. The output values
                            // count when the text is valid, and both parsers have to agree with
                            // Qt.
                            if (read != valid || readText != valid
                                || (valid && (wall != want || hasTime != (h >= 0) || readDate != date || readTime != time
                                              || readHasTime != (h >= 0))))
                                differ << QString::fromLatin1(text);
                        }
        // The message gives the number of differing texts but lists only the first six, as a
        // broken rule can affect thousands of them.
        QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("%1 differ: ").arg(differ.size()) + differ.mid(0, 6).join(u',')));
    }

    // A dataset's cells hold the numbers the result's own values read from the same rows, NULLs
    // included: numbers as a server writes them most (a few decimals, negatives, zero) and past
    // that (more digits than a double keeps, beyond 2^53, the ends of each integer type, NaN).
    void cellsHoldTheNumbersTheValuesRead_data() { testsupport::addEngineRows(); }
    void cellsHoldTheNumbersTheValuesRead()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        // n and f receive the same text, once as an exact decimal and once as a double, so both
        // column types are read for each number.
        con.execute(QStringLiteral("create table nums (id integer primary key, n numeric, f double precision, "
                                   "s smallint, i integer, b bigint)"));
        // Several values lie where a double runs out of digits: 9007199254740993 is 2^53 + 1, and
        // 4503599627370496.5 falls exactly between two doubles. Both ways of reading have to round
        // them alike.
        const QStringList decimals = {
            QStringLiteral("0"), QStringLiteral("1.2500"), QStringLiteral("-0.0001"), QStringLiteral("62500.0000"),
            QStringLiteral("0.1"), QStringLiteral("2.675"), QStringLiteral("-99999999999999.9999"),
            QStringLiteral("9007199254740993"), QStringLiteral("123456789012345.6789"),
            QStringLiteral("12345678901234567890.123"), QStringLiteral("0.0000000000000000000000123"),
            QStringLiteral("4503599627370496.5"), QStringLiteral("1e-7"), QStringLiteral("null")};
        const QStringList smalls = {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("32767"), QStringLiteral("-32768")};
        const QStringList ints = {QStringLiteral("2147483647"), QStringLiteral("-2147483648"), QStringLiteral("7"), QStringLiteral("null")};
        const QStringList bigs = {QStringLiteral("9223372036854775807"), QStringLiteral("-9223372036854775808"),
                                  QStringLiteral("999999999999999999"), QStringLiteral("-1000000000000000000")};
        // The numbers are written into the statement as text, so the engine reads them itself and
        // no double is involved on the way in. The shorter lists start again when they run out:
        // row 5 takes entry 5 % 4 = 1.
        for (qsizetype k = 0; k < decimals.size(); ++k)
            con.execute(QStringLiteral("insert into nums values (%1, %2, %2, %3, %4, %5)")
                            .arg(k)
                            .arg(decimals[k], smalls[k % smalls.size()], ints[k % ints.size()], bigs[k % bigs.size()]));
        // Only PostgreSQL stores a NaN in a numeric column; SQLite would keep the word as a text.
        // The id of 100 puts this row last.
        if (pg)
            con.execute(QStringLiteral("insert into nums (id, n, f) values (100, 'NaN', 'NaN')"));
        db::Query q(&con, QStringLiteral("select n, f, s, i, b from nums order by id"));
        q.open();
        auto r = con.exec(QStringLiteral("select n, f, s, i, b from nums order by id"));
        QStringList differ;
        for (int row = 0; r.next(); ++row)
            for (int c = 0; c < 5; ++c) {
                const QVariant want = r.value(c);
                // A cell that is not there is turned into a text, so it is listed as a difference
                // and the loop goes on.
                const db::RowValues::Cell *cell = q.cellAt(row, c);
                const QVariant got = cell ? db::RowValues::toVariant(*cell) : QVariant(QStringLiteral("no cell"));
                // Doubles are compared with ==, because QCOMPARE would accept a difference in the
                // last digits. NaN needs its own branch since it is not equal even to itself. The
                // type must match too, so an integer in place of a double is a difference.
                const bool same = want.isNull() ? got.isNull()
                                  : want.typeId() == QMetaType::Double
                                      ? got.typeId() == QMetaType::Double
                                            && (std::isnan(want.toDouble()) ? std::isnan(got.toDouble())
                                                                            : got.toDouble() == want.toDouble())
                                      : got == want;
                if (!same)
                    differ << QStringLiteral("row %1 column %2: %3 for %4")
                                  .arg(row)
                                  .arg(c)
                                  .arg(got.toString(), want.toString());
            }
        // The loop ends with the raw result, so the dataset could hold more rows unnoticed; the
        // count rules that out.
        QCOMPARE(q.recordCount(), int(decimals.size()) + (pg ? 1 : 0));
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
    }

    void textWithNulIsRefused()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createTypes(sdb.con());
        // The NUL stands in the middle: if the text were passed on as a C string it would be
        // stored as ab, without an error.
        const QString bad = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
        try {
            sdb.con().execute(QStringLiteral("insert into ty (id, t) values (1, :t)"), {{QStringLiteral("t"), bad}});
            QFAIL("a text with NUL was sent");
        } catch (const db::DbError &e) {
            QVERIFY2(e.message().contains(QLatin1String("NUL")), qPrintable(e.message()));
        }
        db::Query q(&sdb.con(), QStringLiteral("select * from ty"));
        q.open();
        q.append();
        q.setValue(QStringLiteral("id"), 2);
        q.setValue(QStringLiteral("t"), bad);
        // The dataset goes through a path of its own, so it is tested apart from the plain
        // statement. A refused post leaves the row in insert state.
        QVERIFY_THROWS_EXCEPTION(db::DbError, q.post());
        QCOMPARE(q.state(), db::DataSet::State::Insert); // the typing stays for a correction
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from ty")), 0);
    }

    // A NaN or an infinity bound outside a dataset is refused as the dataset refuses it, with
    // nothing stored: not the text "nan" in a text column, nor a NaN, NULL or infinity in a number.
    void nonFiniteNumbersAreRefused_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QVariant>("value");
        const double inf = std::numeric_limits<double>::infinity();
        // The float NaN has a variant type of its own, so a check made for double alone would let
        // it through.
        for (const auto &[engine, name] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            QTest::addRow("%s nan", name) << int(engine) << QVariant(std::numeric_limits<double>::quiet_NaN());
            QTest::addRow("%s inf", name) << int(engine) << QVariant(inf);
            QTest::addRow("%s -inf", name) << int(engine) << QVariant(-inf);
            QTest::addRow("%s float nan", name) << int(engine) << QVariant(std::numeric_limits<float>::quiet_NaN());
        }
    }
    void nonFiniteNumbersAreRefused()
    {
        QFETCH(QVariant, value);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createTypes(sdb.con());
        // Both column types are tried: a text column would take the word nan, and a PostgreSQL
        // numeric column takes NaN as a number.
        for (const QString &column : {QStringLiteral("n"), QStringLiteral("t")}) {
            try {
                sdb.con().execute(QStringLiteral("insert into ty (id, %1) values (1, :v)").arg(column),
                                  {{QStringLiteral("v"), value}});
                QFAIL(qPrintable(QStringLiteral("%1 was stored in %2").arg(value.toString(), column)));
            } catch (const db::DbError &e) {
                // Only the end of the message is compared, because the part before it names the
                // value, which differs from row to row.
                QVERIFY2(e.message().endsWith(QStringLiteral("'不是有效的数值")), qPrintable(e.message()));
            }
        }
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from ty")), 0);
        // A finite number still goes through.
        sdb.con().execute(QStringLiteral("insert into ty (id, n) values (1, :v)"), {{QStringLiteral("v"), 2.5}});
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from ty where n = 2.5")), 1);
    }

    // A value written straight into a column by a statement of its own (no dataset) meets the
    // column's limits as the dataset's does: a text that is no finite number for a number column,
    // a text longer than its column, a number wider than its precision. The refusal names the
    // column and nothing is stored or changed, on either engine.
    void valuesThatDoNotFitTheirColumnAreRefused_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        // A text this long also shows that the refusal reports the length and does not repeat the
        // value.
        const QString tooLong(100000, u'长');
        for (const auto &[engine, name] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            QTest::addRow("%s NaN text in numeric", name) << int(engine) << "n" << QVariant(QStringLiteral("NaN")) << "'n'的值'NaN'不是有效的数值";
            QTest::addRow("%s Infinity text in numeric", name) << int(engine) << "n" << QVariant(QStringLiteral("Infinity")) << "'n'的值'Infinity'不是有效的数值";
            QTest::addRow("%s nan text in real", name) << int(engine) << "r" << QVariant(QStringLiteral("nan")) << "'r'的值'nan'不是有效的数值";
            QTest::addRow("%s word in integer", name) << int(engine) << "k" << QVariant(QStringLiteral("abc")) << "'k'的值'abc'不是有效的数值";
            // The length is counted in characters: the eleven here take 33 bytes in UTF-8, yet the
            // message has to say 11.
            QTest::addRow("%s 11 characters in varchar(10)", name) << int(engine) << "t" << QVariant(QStringLiteral("一二三四五六七八九十一")) << "'t'太长：最多10个字符，现有11个字符";
            QTest::addRow("%s 100000 characters in varchar(10)", name) << int(engine) << "t" << QVariant(tooLong) << "'t'太长：最多10个字符，现有100000个字符";
            // numeric(18,4) leaves 18 - 4 = 14 digits before the decimal point. SQLite does not
            // enforce such a declaration, so the layer has to do it for both engines.
            QTest::addRow("%s 1e300 in numeric(18,4)", name) << int(engine) << "n" << QVariant(1e300) << "'n'的数值1e+300超出范围：整数部分最多14位";
            QTest::addRow("%s 1e300 text in numeric(18,4)", name) << int(engine) << "n" << QVariant(QStringLiteral("1e300")) << "'n'的数值1e+300超出范围：整数部分最多14位";
        }
    }
    void valuesThatDoNotFitTheirColumnAreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("create table lim (id integer primary key, n numeric(18,4), r real, k integer, "
                                   "t varchar(10))"));
        con.execute(QStringLiteral("insert into lim (id, n, r, k, t) values (1, 1, 1, 1, 'a')"));
        // The column of :v has to be recognised in each of these forms: one row, several rows, an
        // update with another assignment before it, other case and line breaks, and a select with
        // an alias.
        QStringList statements{
            QStringLiteral("insert into lim (id, %1) values (2, :v)").arg(column),
            QStringLiteral("insert into lim (id, %1) values (:id, :v), (:id2, :v)").arg(column),
            QStringLiteral("update lim set id = id, %1 = :v where id = :id").arg(column),
            QStringLiteral("UPDATE lim\n  SET %1=:V\n WHERE id = 1").arg(column),
            QStringLiteral("insert into lim (id, %1) select :id, :v as x").arg(column),
        };
        // A text that is no number handed to a number column through an expression.
        if (refusal.endsWith(QStringLiteral("不是有效的数值")))
            statements += {
                QStringLiteral("update lim set %1 = %1 + :v where id = 1").arg(column),
                QStringLiteral("insert into lim (id, %1) values (2, :v * 2)").arg(column),
                QStringLiteral("insert into lim (id, %1) values (2, (1 - :v))").arg(column),
                QStringLiteral("insert into lim (id, %1) select id + 1, coalesce(:v, %1) from lim where id = 1").arg(column),
                QStringLiteral("update lim set %1 = case when id = :id then 0 else :v end where id = 1").arg(column),
                QStringLiteral("update lim set %1 = cast(:v as numeric) where id = 1").arg(column),
            };
        // Failures are collected, so one run shows each statement that stored the value or gave
        // another message.
        QStringList wrong;
        for (const QString &sql : statements) {
            try {
                // The same map is used for all statements. Some have no :id or :id2, so names that
                // do not occur have to be ignored.
                con.execute(sql, {{QStringLiteral("v"), value}, {QStringLiteral("id"), 3}, {QStringLiteral("id2"), 4}});
                wrong << QStringLiteral("stored by: %1").arg(sql);
            } catch (const db::DbError &e) {
                if (e.message() != refusal)
                    wrong << QStringLiteral("%1: %2").arg(sql, e.message().left(80));
            }
        }
        QCOMPARE(wrong, QStringList());
        QCOMPARE(count(con, QStringLiteral("select count(*) from lim")), 1);
        // The starting row must be unchanged, which shows that the refused updates did not write a
        // part of their values.
        QCOMPARE(count(con, QStringLiteral("select count(*) from lim where n = 1 and r = 1 and k = 1 and t = 'a'")), 1);
        // What fits still goes through, written and compared as any value.
        con.execute(QStringLiteral("update lim set n = :n, r = :r, k = :k, t = :t where t = :v"),
                    {{QStringLiteral("n"), QStringLiteral(" 12.5 ")}, {QStringLiteral("r"), QStringLiteral("-3e2")},
                     {QStringLiteral("k"), QStringLiteral("7")}, {QStringLiteral("t"), QStringLiteral("一二三四五六七八九十")},
                     {QStringLiteral("v"), QStringLiteral("a")}});
        // The blanks around 12.5 are allowed and -3e2 is read as -300. The ten characters for t
        // fill varchar(10) exactly.
        QCOMPARE(count(con, QStringLiteral("select count(*) from lim where n = 12.5 and r = -300 and k = 7")), 1);
        // A text compared, measured or stored as a text is no number: a customer named "Nan".
        const QVariantMap nan{{QStringLiteral("v"), QStringLiteral("Nan")}};
        // Here the value ends up in a text column, so Nan has to pass even though it stands inside
        // an expression.
        con.execute(QStringLiteral("update lim set t = coalesce(:v, t) where id = 1"), nan);
        // The same parameter is compared, measured and used near number columns. Row 1 gets k = 3,
        // the length of Nan, and n = 12.5 + 1 = 13.5.
        con.execute(QStringLiteral("update lim set k = case when t = :v then length(:v) else 0 end, "
                                   "n = n + 1 where t = :v"),
                    nan);
        con.execute(QStringLiteral("insert into lim (id, t) select 2, :v"), nan);
        // Two rows are expected: row 1 with the new k and n, and row 2 from the insert.
        QCOMPARE(count(con, QStringLiteral("select count(*) from lim where t = 'Nan' and (id = 2 or (k = 3 and n = 13.5))")), 2);
    }

    // A server function's number argument bound a text: PostgreSQL would read "NaN" or
    // "Infinity" as such a number and the function store it. Refused, named by the argument,
    // as the program calls the function (a cast or none); a text argument named "Nan" is a name.
    void functionsNumberArgumentRefusesATextThatIsNoNumber_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("value");
        // The call is tried with a cast and without, since the parameter has to be recognised as a
        // number either from the cast or from the function's own argument type.
        for (const char *call : {"select * from SP_Product_AddSubSupply(:p, :s, :n, cast(:m as numeric))",
                                 "select * from SP_Product_AddSubSupply(:p, :s, :n, :m)"})
            for (const char *value : {"NaN", "Infinity", "-inf", "abc"})
                QTest::addRow("%s %s", value, QByteArray(call).contains("cast") ? "cast" : "plain")
                    << int(db::Dialect::PostgreSQL) << QString::fromLatin1(call) << QString::fromLatin1(value);
    }
    void functionsNumberArgumentRefusesATextThatIsNoNumber()
    {
        QFETCH(QString, call);
        QFETCH(QString, value);
        // The function is part of the program's schema, so an empty scratch database would not do.
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        QVariantMap p{{QStringLiteral("p"), QStringLiteral("WL-NAN")},
                      {QStringLiteral("s"), QStringLiteral("GY01")},
                      {QStringLiteral("n"), QStringLiteral("Nan")},
                      {QStringLiteral("m"), value}};
        try {
            con.exec(call, p);
            QFAIL("stored");
        } catch (const db::DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("'m'的值'%1'不是有效的数值").arg(value));
        }
        // The refusal must not leave a transaction open, or the following statements would run
        // inside it.
        QVERIFY(!con.inTransaction());
        QCOMPARE(count(con, QStringLiteral("select count(*) from ProductSupply where fstrproductid = 'WL-NAN'")), 0);
        // insert replaces the value stored under m. The supply name stays Nan, so the success
        // below shows that the text argument was accepted as a name.
        p.insert(QStringLiteral("m"), QStringLiteral("2.5"));
        con.exec(call, p);
        QCOMPARE(count(con, QStringLiteral("select count(*) from ProductSupply where fstrproductid = 'WL-NAN' "
                                           "and fstrSupplyName = 'Nan' and fdblProductPrice = 2.5")),
                 1);
    }

    void errorsCarryTheirKeys_data() { testsupport::addEngineRows(); }
    void errorsCarryTheirKeys()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        createTypes(con);
        // Both triggers raise the same text in the language of their engine. Their bodies contain
        // semicolons, so the script must not be cut at each of them.
        if (pg)
            con.executeScript(QStringLiteral(
                "create function ty_check() returns trigger as $$\n"
                "begin\n"
                "  if new.t = 'x' then raise exception '[NO_STOCK] 库存不足'; end if;\n"
                "  return new;\n"
                "end $$ language plpgsql;\n"
                "create trigger ty_check before insert on ty for each row execute function ty_check();\n"));
        else
            con.executeScript(QStringLiteral("create trigger ty_check before insert on ty when new.t = 'x'\n"
                                             "begin\n"
                                             "  select raise(abort, '[NO_STOCK] 库存不足');\n"
                                             "end;\n"));
        try {
            con.execute(QStringLiteral("insert into ty (id, t) values (1, :t)"), {{QStringLiteral("t"), QStringLiteral("x")}});
            QFAIL("expected the trigger's refusal");
        } catch (const db::DbError &e) {
            // The key is the word in square brackets, and the message keeps the brackets, so a
            // caller can test the key and still show the whole text.
            QCOMPARE(e.key(), QStringLiteral("NO_STOCK"));
            QCOMPARE(e.message(), QStringLiteral("[NO_STOCK] 库存不足"));
        }
        // This succeeds with id 1 only because the refused insert left no row behind.
        con.execute(QStringLiteral("insert into ty (id, t) values (1, 'a')"));
        try {
            con.execute(QStringLiteral("insert into ty (id, t) values (:id, 'b')"), {{QStringLiteral("id"), 1}});
            QFAIL("expected a key violation");
        } catch (const db::DbError &e) {
            // The engine's own code: SQLSTATE on PostgreSQL, the extended result code on SQLite.
            QCOMPARE(e.nativeCode(), pg ? QStringLiteral("23505") : QStringLiteral("1555"));
            QVERIFY(e.key().isEmpty());
        }
        // The connection goes on working after the errors.
        QCOMPARE(count(con, QStringLiteral("select count(*) from ty")), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.execute(QStringLiteral("select from nosuch where")));
    }

    void preparedStatementsAreReusedAndSurviveSchemaChanges_data() { testsupport::addEngineRows(); }
    void preparedStatementsAreReusedAndSurviveSchemaChanges()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        createTypes(con);
        con.execute(QStringLiteral("insert into ty (id, t) values (1, 'a'), (2, 'b')"));
        const QString sql = QStringLiteral("select * from ty where id = :id");
        // Returns the number of columns, which is enough to notice a result that still has the old
        // shape. A row that is not found gives -1.
        auto read = [&](int id) {
            auto r = con.exec(sql, {{QStringLiteral("id"), id}});
            return r.next() ? r.columnCount() : -1;
        };
        QCOMPARE(read(1), 7);
        // The counter is taken after the first run, which had to prepare the statement; from here
        // on it must not rise for the same text.
        const quint64 prepared = con.prepareCount();
        QCOMPARE(read(2), 7);
        QCOMPARE(read(1), 7);
        QCOMPARE(con.prepareCount(), prepared); // the same text runs on its kept statement

        // Another workstation changes the table under the kept statement.
        db::Connection other;
        QVERIFY2(other.open(sdb.settings()), qPrintable(other.lastError()));
        // PostgreSQL refuses a prepared statement whose result columns have changed, so the kept
        // statement has to be prepared again without the caller noticing.
        other.execute(QStringLiteral("alter table ty add column extra integer"));
        other.execute(QStringLiteral("update ty set extra = 5"));
        // The seven columns of ty plus the new one.
        QCOMPARE(read(1), 8);
        auto r = con.exec(sql, {{QStringLiteral("id"), 2}});
        QVERIFY(r.next());
        QCOMPARE(r.value(QStringLiteral("extra")).toInt(), 5);
    }

    void statementTimeout()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        // The timeout goes into the settings before the connection opens, so it applies to this
        // session and not to the one that the scratch database holds.
        db::ConnectionSettings s = pgSettings(sdb);
        s.statementTimeout = 1;
        db::Connection con;
        QVERIFY2(con.open(s), qPrintable(con.lastError()));
        try {
            con.exec(QStringLiteral("select pg_sleep(5)"));
            QFAIL("the statement outlived its timeout");
        } catch (const db::DbError &e) {
            // 57014 is the code for a cancelled query. It shows that the server stopped the
            // statement and that the session was not lost.
            QCOMPARE(e.nativeCode(), QStringLiteral("57014"));
        }
        QCOMPARE(count(con, QStringLiteral("select 1")), 1);
    }

    void lostConnection()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("create table lc (id integer primary key)"));
        // A session of its own is needed to end the other one and to watch it disappear.
        db::Connection admin;
        QVERIFY2(admin.open(testsupport::postgresAdminSettings()), qPrintable(admin.lastError()));
        // Ends the connection's session from the server's side; -1 when that failed.
        auto kill = [&] {
            const int pid = count(con, QStringLiteral("select pg_backend_pid()"));
            if (count(admin, QStringLiteral("select count(*) from pg_terminate_backend(%1) t where t").arg(pid)) != 1)
                return -1;
            // The server needs a moment to end the session.
            for (int i = 0; i < 100 && count(admin, QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid)) > 0; ++i)
                QTest::qWait(20);
            return pid;
        };

        // The session's settings: those the connection asks for, on a new session as on the first.
        auto settings = [&] {
            auto r = con.exec(QStringLiteral("select current_setting('DateStyle'), current_setting('client_min_messages'), "
                                             "current_setting('statement_timeout'), current_setting('TimeZone')"));
            QStringList out;
            if (r.next())
                for (int i = 0; i < 4; ++i)
                    out << r.value(i).toString();
            return out;
        };
        const QStringList first = settings();
        // JIT is off for the program's sessions whatever the server's setting (the test cluster
        // has it off too, so the source is what tells).
        auto jit = [&] {
            // The source column tells where a setting comes from: client means that it was passed
            // when the connection was made, so the server's own default cannot produce the
            // expected text.
            auto r = con.exec(QStringLiteral("select setting || ' ' || source from pg_settings where name = 'jit'"));
            return r.next() ? r.value(0).toString() : QString();
        };
        QCOMPARE(jit(), QStringLiteral("off client"));
        QCOMPARE(first.mid(0, 3), (QStringList{QStringLiteral("ISO, YMD"), QStringLiteral("warning"), QStringLiteral("10min")}));
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        // The zone is compared only when Qt can name the system's zone; otherwise there is nothing
        // to compare it with.
        if (!zone.isEmpty())
            QCOMPARE(first.at(3), QString::fromLatin1(zone));

        // Outside a transaction the statement runs again on a new session.
        const int before = kill();
        QVERIFY(before > 0);
        // The caller sees an ordinary insert of one row. The process id below then differs, which
        // shows that it ran on a new session.
        QCOMPARE(con.execute(QStringLiteral("insert into lc values (:id)"), {{QStringLiteral("id"), 1}}), 1);
        QVERIFY(count(con, QStringLiteral("select pg_backend_pid()")) != before);
        // A new session starts with the server's defaults, so the connection has to apply its
        // settings again, not only reconnect.
        QCOMPARE(settings(), first);
        QCOMPARE(jit(), QStringLiteral("off client"));

        // Inside a transaction the work so far is gone: the statement fails and says so.
        con.begin();
        con.execute(QStringLiteral("insert into lc values (2)"));
        QVERIFY(kill() > 0);
        try {
            // Running this on a new session would store row 3 without row 2, so the statement may
            // not be repeated as it is outside a transaction.
            con.execute(QStringLiteral("insert into lc values (3)"));
            QFAIL("a statement ran on in a transaction the server had lost");
        } catch (const db::DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("连接已断开")), qPrintable(e.message()));
        }
        // The lost transaction counts as ended, so the next statement can use a new session.
        QVERIFY(!con.inTransaction());
        con.rollback(); // the caller's rollback finds nothing left to undo
        QCOMPARE(count(con, QStringLiteral("select count(*) from lc")), 1);
        // The count alone could also be met by row 2 or 3; a maximum of 1 shows that the remaining
        // row is the first.
        QCOMPARE(count(con, QStringLiteral("select max(id) from lc")), 1);
    }

    void cachedUpdatesSettleWithTheOuterTransaction_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("commitOuter");
        QTest::newRow("sqlite rolled back") << int(db::Dialect::SQLite) << false;
        QTest::newRow("sqlite committed") << int(db::Dialect::SQLite) << true;
        QTest::newRow("postgres rolled back") << int(db::Dialect::PostgreSQL) << false;
        QTest::newRow("postgres committed") << int(db::Dialect::PostgreSQL) << true;
    }
    void cachedUpdatesSettleWithTheOuterTransaction()
    {
        QFETCH(bool, commitOuter);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        // The database assigns the key on both engines, so the new row has none until it is
        // written.
        if (con.dialect() == db::Dialect::PostgreSQL)
            con.execute(QStringLiteral("create table cu (id integer generated by default as identity primary key, t varchar(10))"));
        else
            con.execute(QStringLiteral("create table cu (id integer primary key autoincrement, t varchar(10))"));
        con.execute(QStringLiteral("insert into cu (t) values ('old')"));
        db::Query q(&con, QStringLiteral("select * from cu order by id"));
        // With cached updates post only records a change in the dataset; nothing reaches the table
        // before applyUpdates.
        q.setCachedUpdates(true);
        q.open();
        q.edit();
        q.setValue(QStringLiteral("t"), QStringLiteral("changed"));
        q.post();
        q.append();
        q.setValue(QStringLiteral("t"), QStringLiteral("new"));
        q.post();
        {
            // Without a commit the transaction is rolled back when outer leaves this block, so the
            // block's end decides the outcome of the test.
            db::Transaction outer(con);
            q.applyUpdates();
            QCOMPARE(count(con, QStringLiteral("select count(*) from cu")), 2); // visible inside the transaction
            if (commitOuter)
                outer.commit();
        }
        if (commitOuter) {
            // The cache is settled only once the outer transaction has committed, and the new row
            // then has the key that the database assigned.
            QVERIFY(!q.updatesPending());
            QCOMPARE(count(con, QStringLiteral("select count(*) from cu where t in ('changed', 'new')")), 2);
            QVERIFY(!q.fieldByName(QStringLiteral("id"))->isNull());
            return;
        }
        // Nothing was stored: the cache still holds both changes, the new row has no key yet.
        QCOMPARE(count(con, QStringLiteral("select count(*) from cu")), 1);
        QVERIFY(q.updatesPending());
        QVERIFY(q.locate(QStringLiteral("t"), QStringLiteral("new")));
        // The key assigned inside the rolled back transaction is no longer valid. Keeping it would
        // make the row look stored, so it has to be NULL again.
        QVERIFY(q.fieldByName(QStringLiteral("id"))->isNull());
        // The second call has to write both changes again, the edit and the new row.
        q.applyUpdates();
        QVERIFY(!q.updatesPending());
        QCOMPARE(count(con, QStringLiteral("select count(*) from cu where t in ('changed', 'new')")), 2);
    }

    void manyCachedRowsInOneSave_data() { testsupport::addEngineRows(); }
    void manyCachedRowsInOneSave()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("create table mr (id integer primary key, q numeric(18,4))"));
        db::Query q(&con, QStringLiteral("select * from mr"));
        q.setCachedUpdates(true);
        q.open();
        // Halves fit numeric(18,4) and a double exactly, so the conditions with id * 0.5 below can
        // compare for equality.
        for (int i = 1; i <= 300; ++i)
            q.appendRecord({i, i * 0.5});
        q.applyUpdates();
        QCOMPARE(count(con, QStringLiteral("select count(*) from mr")), 300);
        // Each row is changed by 1, so a row can be recognised as old (id * 0.5) or new (id * 0.5
        // + 1).
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.setValue(QStringLiteral("q"), q.fieldByName(QStringLiteral("q"))->asFloat() + 1);
            q.post();
        }
        // A row removed behind the dataset's back fails the whole save, and nothing is written.
        con.execute(QStringLiteral("delete from mr where id = 150"));
        // The update of row 150 finds no row. The rows that could have been written must be undone
        // with it, so all 299 that are left still have their old value.
        QVERIFY_THROWS_EXCEPTION(db::DbError, q.applyUpdates());
        QVERIFY(q.updatesPending());
        QCOMPARE(count(con, QStringLiteral("select count(*) from mr where q = id * 0.5")), 299);
        QVERIFY(q.locate(QStringLiteral("id"), 150));
        // Deleting the row in the dataset drops its update, and it does not matter that the table
        // no longer has it. The other 299 changes are still in the cache and are now written.
        q.deleteRecord();
        q.applyUpdates();
        QCOMPARE(count(con, QStringLiteral("select count(*) from mr where q = id * 0.5 + 1")), 299);
    }
};

TAVREL_TEST(DriverTest);
#include "DriverTest.moc"
