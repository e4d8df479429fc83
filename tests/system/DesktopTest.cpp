/*
 * Checks which URL a text handed to shellOpen() becomes, and which tone steps SoundService gives
 * for an option text. init() points the program folder at a temporary directory and puts a
 * recorder in place of the real opener, and cleanup() takes both away. QTest runs the pair around
 * each data row, so a row finds in m_opened only what it opened itself.
 */
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/system/SoundService.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace sys;

// Shell opening and message tones, with the desktop replaced by a recorder.
class DesktopTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;
    QList<QUrl> m_opened;

private slots:
    void init()
    {
        m_opened.clear();
        setProgramFolder(m_program.path());
        // The recorder holds this object's pointer, so it must not outlive the test object;
        // cleanup() replaces it after each row.
        setDesktopOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }
    void cleanup()
    {
        setDesktopOpener({});
        setProgramFolder({});
    }

    void shellOpenTellsPathsFromUrls_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web address") << "https://example.com/a?b=1" << QUrl("https://example.com/a?b=1");
        QTest::newRow("mail") << "mailto:sales@example.com" << QUrl("mailto:sales@example.com");
        QTest::newRow("absolute path") << "/srv/files/报价单.xlsx" << QUrl::fromLocalFile("/srv/files/报价单.xlsx");
        // The expected file is resolved against the current directory, not against the program
        // folder that init() sets.
        QTest::newRow("relative path") << "Sql.doc" << QUrl::fromLocalFile(QDir::current().absoluteFilePath("Sql.doc"));
        // Read as a URL this would have the scheme "a", yet a local file is expected.
        QTest::newRow("path with a colon") << "a:b.txt" << QUrl::fromLocalFile(QDir::current().absoluteFilePath("a:b.txt"));
    }
    void shellOpenTellsPathsFromUrls()
    {
        QFETCH(QString, target);
        QFETCH(QUrl, url);
        QVERIFY(shellOpen(target));
        // Comparing the whole list also catches a target that is opened twice.
        QCOMPARE(m_opened, QList<QUrl>{url});
    }

    void messageTones_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::newRow("高音") << "高音" << 3 << 4000 << 100;
        QTest::newRow("低音") << "低音" << 3 << 2000 << 50;
        QTest::newRow("静音") << "静音" << 0 << 0 << 0;
        // An empty option is a case of its own: the 4000 Hz of 高音 with the 50 ms of 低音.
        QTest::newRow("not set") << "" << 3 << 4000 << 50;
    }
    void messageTones()
    {
        QFETCH(QString, option);
        QFETCH(int, beeps);
        QFETCH(int, frequency);
        QFETCH(int, duration);
        int count = 0;
        for (const ToneStep &step : SoundService::steps(SoundService::toneForOption(option))) {
            QCOMPARE(step.pauseMs, 100);
            // A step of 0 Hz is no beep: its pause is checked but it is not counted, so 静音 may
            // yield such steps and still give 0.
            if (step.frequencyHz == 0)
                continue;
            ++count;
            QCOMPARE(step.frequencyHz, frequency);
            QCOMPARE(step.durationMs, duration);
        }
        QCOMPARE(count, beeps);
    }
};

TAVREL_TEST(DesktopTest);
#include "DesktopTest.moc"
