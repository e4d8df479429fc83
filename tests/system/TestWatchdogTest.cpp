#include "tests/support/TestRegistry.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

// The watchdog every test of the test command runs under: it stops a program that makes no
// progress for its limit, its clock following the machine's load for the whole run, and names
// it. The load is set through a stand-in for /proc/stat's count of runnable processes.
class TestWatchdogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Whether a process still runs (a zombie left to a parent that does not reap is gone too).
    static bool alive(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const int close = text.lastIndexOf(')');
        return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z';
    }

    QString statFile() const { return dir.filePath(QStringLiteral("stat")); }

    // Runnable processes per processor, written as /proc/stat writes them (the watchdog counts
    // itself among them, and takes one away).
    void setLoad(int perProcessor)
    {
        QFile f(statFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const int runnable = perProcessor * QThread::idealThreadCount() + 1;
        f.write("cpu  1 2 3 4\nprocs_running " + QByteArray::number(runnable) + "\nprocs_blocked 0\n");
    }

    void start(QProcess &p, double limit, const QString &name, const QString &script)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TAVREL_TEST_TIMEOUT_SCALE"));
        env.insert(QStringLiteral("TAVREL_WATCHDOG_STAT"), statFile());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(TAVREL_WATCHDOG_PATH),
            {QStringLiteral("--limit"), QString::number(limit), QStringLiteral("--name"), name, QStringLiteral("--"),
                QStringLiteral("sh"), QStringLiteral("-c"), script});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void limitFollowsTheLoad_data()
    {
        QTest::addColumn<int>("loadBefore");
        QTest::addColumn<int>("loadAfter"); // from 0.4 s on
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("runs");      // seconds the planted program takes; 0: it hangs
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("exitCode");

        // The limits leave the planted program time to start and print on a machine that other
        // work really keeps busy (the load the watchdog reads is the stand-in's).
        // 8 s of work on a quiet machine outlasts a limit of 3 s.
        QTest::newRow("quiet, over its limit") << 0 << 0 << 3.0 << 8 << true << 124;
        // With eight runnable processes per processor it had an eighth of one: 0.5 s of progress.
        QTest::newRow("busy, within its limit") << 8 << 8 << 2.0 << 4 << false << 0;
        // The load that rises after the start counts as much as the load at the start.
        QTest::newRow("load rises during the run") << 0 << 8 << 2.0 << 4 << false << 0;
        // A program that hangs is stopped all the same, later by as much as the machine is busy.
        QTest::newRow("busy, hangs") << 8 << 8 << 1.0 << 0 << true << 124;
        QTest::newRow("quiet, hangs") << 0 << 0 << 3.0 << 0 << true << 124;
        // A program's own result passes through.
        QTest::newRow("fails by itself") << 0 << 0 << 10.0 << 1 << false << 3;
    }

    void limitFollowsTheLoad()
    {
        QFETCH(int, loadBefore);
        QFETCH(int, loadAfter);
        QFETCH(double, limit);
        QFETCH(int, runs);
        QFETCH(bool, stopped);
        QFETCH(int, exitCode);

        setLoad(loadBefore);
        // The planted program prints its process number and a step, then works or hangs.
        const QString script = runs == 0 ? QStringLiteral("echo pid $$; echo planted step one; exec sleep 600")
            : exitCode == 3          ? QStringLiteral("echo pid $$; sleep %1; exit 3").arg(runs)
                                     : QStringLiteral("echo pid $$; echo planted step one; exec sleep %1").arg(runs);
        QProcess p;
        QElapsedTimer wall;
        wall.start();
        start(p, limit, QStringLiteral("planted.Test"), script);
        QTest::qWait(400);
        setLoad(loadAfter);
        QVERIFY2(p.waitForFinished(60000), "the watchdog did not end");
        const qint64 took = wall.elapsed();
        const QString out = QString::fromUtf8(p.readAll());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == exitCode, qPrintable(QStringLiteral("exit %1, output:\n%2").arg(p.exitCode()).arg(out)));
        QVERIFY2(out.contains(QStringLiteral("watchdog: planted.Test made no progress")) == stopped, qPrintable(out));
        if (stopped) {
            // Named with what it printed last, and its process gone.
            QVERIFY2(out.contains(QStringLiteral("watchdog:   planted step one")), qPrintable(out));
            const qint64 pid = out.section(QStringLiteral("pid "), 1, 1).section(QLatin1Char('\n'), 0, 0).toLongLong();
            QVERIFY(pid > 0);
            QVERIFY2(!alive(pid), "the planted program still runs");
            // Stopped no sooner than its limit stretched by the load, and not much later.
            const double stretch = loadBefore == 0 ? 1.0 : double(loadBefore);
            QVERIFY2(took >= qint64(limit * stretch * 1000) - 100, qPrintable(QString::number(took)));
            QVERIFY2(took < qint64(limit * stretch * 1000) + 20000, qPrintable(QString::number(took)));
        } else if (exitCode == 0) {
            QVERIFY2(took >= runs * 1000, qPrintable(QString::number(took)));
        }
    }

    // ctest's own stop (or a person's Ctrl+C) reaches the test and what it started.
    void aStopReachesTheWholeGroup()
    {
        setLoad(0);
        QProcess p;
        start(p, 60, QStringLiteral("planted.Stop"), QStringLiteral("sleep 600 & echo pid $!; wait"));
        QTRY_VERIFY_WITH_TIMEOUT(p.bytesAvailable() > 0 || p.waitForReadyRead(100), 10000);
        const qint64 pid = QString::fromUtf8(p.readAll()).section(QStringLiteral("pid "), 1, 1).trimmed().toLongLong();
        QVERIFY(pid > 0);
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 5000);
    }
};

TAVREL_TEST(TestWatchdogTest);
#include "TestWatchdogTest.moc"
