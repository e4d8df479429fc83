/*
 * Checks how bill numbers are formed, drawn and previewed, against scratch databases with the
 * migrated schema. A number is a prefix for type and period followed by a zero-padded serial, and
 * the serial comes from a counter stored in the database. DrawBillNumber uses a serial up, while
 * PeekBillNumber just reads the next one, so the order of calls inside a test decides the numbers
 * expected. Options in CodeRuls change the period part and have to be written before the draw they
 * should affect. The last test draws from several threads at once.
 */
#include "core/BillRules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>

using testsupport::ScratchDb;

class BillNumberTest : public QObject
{
    Q_OBJECT
private slots:
    void forms_data()
    {
        // Expected numbers are for 5 December 2026. By month a sales order reads 3 + 202612 +
        // 000001, by day 3 + 20261205 + 000001 and by year 3 + 2026 + 000001.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("first");
        const QString day = QStringLiteral("年+月+日+流水号"), year = QStringLiteral("年+流水号");
        QTest::newRow("sales order") << "YWD" << QString() << "3202612000001";
        // The lower-case type must give the same prefix as YWD.
        QTest::newRow("sales order by day") << "ywd" << day << "320261205000001";
        QTest::newRow("sales order by year") << "YWD" << year << "32026000001";
        QTest::newRow("sales return") << "ROW" << QString() << "5202612000001";
        QTest::newRow("purchase order") << "SOD" << QString() << "2261200001";
        // Purchase orders use shorter parts: 2 + 261205 + 001 by day, against 2 + 2612 + 00001 by
        // month.
        QTest::newRow("purchase order by day") << "SOD" << day << "2261205001";
        QTest::newRow("purchase order by year") << "SOD" << year << "2202600001";
        QTest::newRow("purchase return") << "RIW" << QString() << "6202612000001";
        QTest::newRow("job ticket") << "GZD" << QString() << "4202612000001";
        QTest::newRow("job ticket by day") << "GZD" << day << "420261205000001";
        QTest::newRow("delivery") << "CKD" << QString() << "CKD202612000001";
        // The day form has a two-digit year here: CKD + 261205 + 000001 is exactly the 15
        // characters allowed below, and a four-digit year would make 17.
        QTest::newRow("delivery by day") << "CKD" << day << "CKD261205000001";
        QTest::newRow("quotation by year") << "BGJ" << year << "BGJ202600000001";
        QTest::newRow("receipt ignores options") << "SKD" << day << "SKD202612000001";
    }
    // Both engines give the same first number; the server's form function agrees with ours.
    void forms()
    {
        QFETCH(QString, type);
        QFETCH(QString, option);
        QFETCH(QString, first);
        const QDate day(2026, 12, 5);
        for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
            if (d == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
                continue;
            // A new database for each engine, so both start at the first serial.
            ScratchDb sdb(d, ScratchDb::Schema::Migrated);
            QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
            const QString key = BillNumberOptionKey(type);
            // Any stored option is removed first. Rows with an empty option then test the default
            // form, and the insert below cannot meet an older row for the same key.
            if (!key.isEmpty())
                sdb.con().execute(QStringLiteral("delete from CodeRuls where ProjName = :k"), {{QStringLiteral("k"), key}});
            if (!option.isEmpty() && !key.isEmpty())
                sdb.con().execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:k, :v)"),
                                  {{QStringLiteral("k"), key}, {QStringLiteral("v"), option}});
            const QString no = DrawBillNumber(sdb.con(), type, day);
            QCOMPARE(no, first);
            QVERIFY(no.size() <= 15);
            // Lists read the last six characters as a number.
            bool ok = false;
            // Base 10 is the default, so leading zeros are harmless: 000001 reads as 1.
            no.right(6).toInt(&ok);
            QVERIFY(ok);
            // Rebuilds the first number from the form alone: a serial width of 6 gives five zeros
            // and a 1 after the prefix. A type without an option key gets an empty option, just as
            // none was stored for it above.
            const BillNumberForm f = BillNumberFormFor(type, day, BillPeriodFormOf(BillNumberOptionKey(type).isEmpty() ? QString() : option));
            QCOMPARE(f.prefix + QString(f.serialWidth - 1, u'0') + u'1', first);
        }
    }

    void serialsFollowAndRestart_data() { testsupport::addEngineRows(); }
    void serialsFollowAndRestart()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // Two neighbouring days in different months and years, so the prefix changes from
        // SKD202612 to SKD202701.
        const QDate dec(2026, 12, 31), jan(2027, 1, 1);
        QCOMPARE(DrawBillNumber(con, QStringLiteral("SKD"), dec), QStringLiteral("SKD202612000001"));
        QCOMPARE(DrawBillNumber(con, QStringLiteral("SKD"), dec), QStringLiteral("SKD202612000002"));
        QCOMPARE(DrawBillNumber(con, QStringLiteral("CKD"), dec), QStringLiteral("CKD202612000001")); // per type
        QCOMPARE(DrawBillNumber(con, QStringLiteral("SKD"), jan), QStringLiteral("SKD202701000001")); // new period
        // Back to an earlier prefix (a late clock, another number form): its serial goes on.
        QCOMPARE(DrawBillNumber(con, QStringLiteral("SKD"), dec), QStringLiteral("SKD202612000003"));
        // An unknown type throws instead of getting a number with a made-up prefix.
        QVERIFY_THROWS_EXCEPTION(db::DbError, DrawBillNumber(con, QStringLiteral("ABCD"), dec));
        // A used-up period refuses instead of repeating a number.
        QCOMPARE(DrawBillNumber(con, QStringLiteral("SOD"), jan), QStringLiteral("2270100001"));
        // 99999 is the largest serial that fits the five digits of 2270100001, so the next draw
        // has none left. The draw above comes first, so the counter has been used for this period.
        con.execute(QStringLiteral("update Base_BillCounter set fintSerial = 99999 where fstrBillType = 'SOD'"));
        // Written as try and catch because the error key is compared too; QFAIL ends the test if
        // nothing is thrown.
        try {
            DrawBillNumber(con, QStringLiteral("SOD"), jan);
            QFAIL("expected the serials to be used up");
        } catch (const db::DbError &e) {
            QCOMPARE(e.key(), QStringLiteral("BILL_NUMBERS_USED"));
        }
    }

    // A peek reads the number the next draw gives and uses nothing up, in every number form.
    void peekShowsNextDraw_data() { testsupport::addEngineRows(); }
    void peekShowsNextDraw()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const QDate day(2026, 12, 5);
        // Two peeks in a row must agree, and the draw after them must return that same number.
        // Only then does a peek move on to 000002, also for the lower-case type.
        QCOMPARE(PeekBillNumber(con, QStringLiteral("CKD"), day), QStringLiteral("CKD202612000001"));
        QCOMPARE(PeekBillNumber(con, QStringLiteral("CKD"), day), QStringLiteral("CKD202612000001"));
        QCOMPARE(DrawBillNumber(con, QStringLiteral("CKD"), day), QStringLiteral("CKD202612000001"));
        QCOMPARE(PeekBillNumber(con, QStringLiteral("ckd"), day), QStringLiteral("CKD202612000002"));
        QCOMPARE(PeekBillNumber(con, QStringLiteral("SKD"), day), QStringLiteral("SKD202612000001")); // per type
        // Switches purchase orders to the day form, so that peek and draw are also compared with a
        // three-digit serial.
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm50'"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm50', :v)"),
                    {{QStringLiteral("v"), QStringLiteral("年+月+日+流水号")}});
        QCOMPARE(PeekBillNumber(con, QStringLiteral("SOD"), day), QStringLiteral("2261205001"));
        QCOMPARE(DrawBillNumber(con, QStringLiteral("SOD"), day), QStringLiteral("2261205001"));
        // Without a day both read the same clock (the server's on PostgreSQL).
        const QString peeked = PeekBillNumber(con, QStringLiteral("RKD"));
        QCOMPARE(DrawBillNumber(con, QStringLiteral("RKD")), peeked);
        QVERIFY_THROWS_EXCEPTION(db::DbError, PeekBillNumber(con, QStringLiteral("ABCD"), day));
    }

    // Eight workstations drawing 500 numbers each of one type never receive one number twice.
    void concurrentDrawsAreDistinct()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        constexpr int Workers = 8, Draws = 500;
        // Sized before the threads start and not resized later. Each worker appends to its own
        // slot, so the lists need no lock.
        std::vector<QStringList> drawn(Workers);
        std::atomic<int> failures{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < Workers; ++i) {
            // i is captured by value because the loop goes on changing it; the rest is shared by
            // reference.
            threads.emplace_back(QThread::create([&, i] {
                // Each worker has its own connection, opened and closed inside its thread, like a
                // separate workstation.
                db::Connection con;
                if (!con.open(sdb.settings())) {
                    ++failures;
                    return;
                }
                try {
                    for (int k = 0; k < Draws; ++k)
                        drawn[size_t(i)] << DrawBillNumber(con, QStringLiteral("GZD"), QDate(2026, 12, 5));
                } catch (const db::DbError &) {
                    // Errors are counted here because an exception leaving the thread function
                    // would end the whole program.
                    ++failures;
                }
                con.close();
            }));
            threads.back()->start();
        }
        // The lists may be read only after every worker has finished.
        for (auto &t : threads)
            QVERIFY(t->wait(120000));
        QCOMPARE(failures.load(), 0);
        // A set drops duplicates, so a size of 8 * 500 = 4000 proves that no number was given
        // twice.
        QSet<QString> all;
        for (const QStringList &l : drawn)
            for (const QString &n : l)
                all.insert(n);
        QCOMPARE(all.size(), Workers * Draws);
        // Serial 4000 must be among them: 4 + 202612 + 004000.
        QVERIFY(all.contains(QStringLiteral("4202612004000")));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this source file.
TAVREL_TEST(BillNumberTest);
#include "BillNumberTest.moc"
