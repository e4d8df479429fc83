/*
 * Checks which short date formats LocaleService accepts, what it falls back to, and that system
 * dates do not depend on the default locale. A format travels through the disk: one AppSettings
 * saves it, a second is checked, and a third on the same folder plays the next start. Each row has
 * a new folder, so no format is left over from the row before.
 */
#include "platform/system/AppSettings.h"
#include "platform/system/LocaleService.h"
#include "tests/support/TestRegistry.h"
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using sys::AppSettings;
using sys::LocaleService;

class LocaleServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void shortDateFormatCheck_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("passes");
        QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << true;
        // Letter case does not matter to the check, and a format that passes keeps its spelling:
        // this one comes back as YYYY-MM-DD.
        QTest::newRow("YYYY-MM-DD") << "YYYY-MM-DD" << true;
        QTest::newRow("yyyy-mm-dd") << "yyyy-mm-dd" << true;
        QTest::newRow("other separator") << "yyyy/MM/dd" << false;
        QTest::newRow("other order") << "dd-MM-yyyy" << false;
        // This would write 9 February 2024 as 2024-2-9, without the leading zeros.
        QTest::newRow("one-digit month and day") << "yyyy-M-d" << false;
        QTest::newRow("two-digit year") << "yy-MM-dd" << false;
    }
    void shortDateFormatCheck()
    {
        QFETCH(QString, format);
        QFETCH(bool, passes);
        QTemporaryDir folder;
        {
            AppSettings settings(folder.path());
            settings.ini().writeString(QStringLiteral("Locale"), QStringLiteral("ShortDateFormat"), format);
            QVERIFY(settings.save());
        }
        AppSettings settings(folder.path());
        LocaleService locale(settings);
        QCOMPARE(locale.checkShortDateFormat(), passes);
        QCOMPARE(locale.shortDateFormat(), passes ? format : QStringLiteral("yyyy-MM-dd"));

        // The next start reads the stored format and goes on.
        AppSettings nextStart(folder.path());
        LocaleService nextLocale(nextStart);
        QCOMPARE(nextLocale.shortDateFormat(), passes ? format : QStringLiteral("yyyy-MM-dd"));
        // Must hold in every row: yyyy/MM/dd is refused by the first check, and the next start
        // finds yyyy-MM-dd in its place.
        QVERIFY(nextLocale.checkShortDateFormat());
    }

    void systemDatesIgnoreTheLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ISO date") << "2024-02-09" << QDate(2024, 2, 9);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "2023-02-29" << QDate();
        QTest::newRow("one-digit month") << "2024-2-09" << QDate();
        QTest::newRow("day first") << "09-02-2024" << QDate();
        QTest::newRow("slashes") << "2024/02/09" << QDate();
    }
    void systemDatesIgnoreTheLocale()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // The default locale belongs to the whole process. It is put back before the comparisons,
        // because a failing QCOMPARE returns at once and would leave German set for later tests.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QDate parsed = LocaleService::parseSystemDate(text);
        const QString written = LocaleService::systemDateText(date);
        QLocale::setDefault(previous);
        QCOMPARE(parsed, date);
        // An invalid date is written as an empty text, so the rows with QDate() expect no text
        // back.
        QCOMPARE(written, date.isValid() ? text : QString());
    }
};

TAVREL_TEST(LocaleServiceTest);
#include "LocaleServiceTest.moc"
