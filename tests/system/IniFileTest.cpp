/*
 * Checks IniFile down to the bytes it writes, and the AppSettings values that rest on it. The
 * tests plant a file or let an object save one, then read it with a new object or as raw bytes, so
 * that what is compared comes from the disk and not from the writer's memory. m_dir lasts as long
 * as the test object, so each test that uses it has a file name of its own. The AppSettings tests
 * take a folder of their own instead, because there the class picks the file name.
 */
#include "platform/system/AppSettings.h"
#include "platform/system/IniFile.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using sys::AppSettings;
using sys::IniFile;

class IniFileTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // WriteOnly empties a file that exists, which lets the rows of one test write the same name
    // again. The file is closed when f goes out of scope, so the bytes are on disk before the
    // caller reads them.
    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives an empty array, so a comparison with expected content
    // fails and shows the difference.
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // The values hold a space, a comma and brackets, which must reach the file as they are. A new
    // file gets its sections in the order of the writes, a blank line between them and plain LF
    // line ends.
    void chineseValuesRoundTripAsPlainUtf8()
    {
        const QString file = path("round.ini");
        {
            IniFile ini(file);
            ini.writeString(QStringLiteral("djPrintName"), QStringLiteral("PrintName1"), QStringLiteral("财务部 打印机,2号"));
            ini.writeString(QStringLiteral("Input"), QStringLiteral("Inputname"), QStringLiteral("中文(简体) - 微软拼音"));
            QVERIFY(ini.save());
        }
        IniFile again(file);
        QCOMPARE(again.readString(QStringLiteral("djPrintName"), QStringLiteral("PrintName1")), QStringLiteral("财务部 打印机,2号"));
        QCOMPARE(again.readString(QStringLiteral("Input"), QStringLiteral("Inputname")), QStringLiteral("中文(简体) - 微软拼音"));
        // Other programs (and people) read this file: no escaping, no list syntax.
        QCOMPARE(readBytes(file), QStringLiteral("[djPrintName]\nPrintName1=财务部 打印机,2号\n\n"
                                                 "[Input]\nInputname=中文(简体) - 微软拼音\n").toUtf8());
    }

    void lookupsIgnoreCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as written") << "djPrintName" << "PrintName1" << "HP";
        QTest::newRow("lower case") << "djprintname" << "printname1" << "HP";
        QTest::newRow("upper case") << "DJPRINTNAME" << "PRINTNAME1" << "HP";
        QTest::newRow("quoted value") << "djPrintName" << "PrintName2" << "Epson LQ";
        QTest::newRow("first of two") << "Input" << "Inputname" << "first";
        // PrintName1 exists, but only under djPrintName, so asking for it under Input must give
        // the default.
        QTest::newRow("key of another section") << "Input" << "PrintName1" << "dflt";
        QTest::newRow("commented key") << "Input" << "Old" << "dflt";
    }
    void lookupsIgnoreCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString file = path("case.ini");
        // One file serves all the rows. The spaces around " PrintName1 = HP " and the carriage
        // return after it must go, leaving "HP"; the quotes around Epson LQ go too. Inputname
        // stands twice to show that the first one counts.
        writeBytes(file, "[djPrintName]\r\n PrintName1 = HP \r\nPrintName2=\"Epson LQ\"\r\n"
                         "[Input]\r\n;Old=x\r\nInputname=first\r\nInputname=second\r\n");
        // The default "dflt" occurs nowhere in the file, so getting it proves that the key was not
        // found.
        QCOMPARE(IniFile(file).readString(section, key, QStringLiteral("dflt")), expected);
    }

    void writesKeepTheRestOfTheFile()
    {
        const QString file = path("keep.ini");
        writeBytes(file, "; printers of this workstation\r\n[djPrintName]\r\nPrintName1=A\r\n\r\n"
                         "[Other]\r\nx=1\r\n");
        IniFile ini(file);
        // The name matches in spite of its case, and only the value changes: the line stays
        // spelled PrintName1 and becomes PrintName1=B.
        ini.writeString(QStringLiteral("DJPRINTNAME"), QStringLiteral("printname1"), QStringLiteral("B"));
        // A new key goes to the end of its section's entries, before the blank line that parts it
        // from [Other].
        ini.writeString(QStringLiteral("djPrintName"), QStringLiteral("PrintName2"), QStringLiteral("C"));
        // A section that is not there yet is added at the end of the file after a blank line. The
        // added lines end in CRLF like the rest of this file, while a new file gets LF.
        ini.writeString(QStringLiteral("Input"), QStringLiteral("Inputname"), QStringLiteral("拼音"));
        QVERIFY(ini.save());
        QCOMPARE(readBytes(file), QStringLiteral("; printers of this workstation\r\n[djPrintName]\r\nPrintName1=B\r\n"
                                                 "PrintName2=C\r\n\r\n[Other]\r\nx=1\r\n\r\n[Input]\r\nInputname=拼音\r\n")
                                      .toUtf8());
    }

    void readsLegacyChineseCodePage()
    {
        QStringEncoder gb("GB18030");
        // GB18030 is not among the encodings that every Qt build carries, so a build without it
        // skips the test rather than failing it.
        if (!gb.isValid())
            QSKIP("no GB18030 codec in this Qt build");
        const QString file = path("legacy.ini");
        // These bytes are not valid UTF-8 and the test names no encoding to IniFile, which has to
        // find the right one by itself.
        writeBytes(file, gb.encode(QStringLiteral("[Input]\r\nInputname=微软拼音\r\n")));
        QCOMPARE(IniFile(file).readString(QStringLiteral("Input"), QStringLiteral("Inputname")), QStringLiteral("微软拼音"));
    }

    void settingsWithoutFileGiveDefaults()
    {
        QTemporaryDir empty;
        AppSettings settings(empty.path());
        // An unset printer or input method reads as the text "0", not as an empty text, so a check
        // for emptiness would not notice it.
        QCOMPARE(settings.printerName1(), QStringLiteral("0"));
        QCOMPARE(settings.printerName2(), QStringLiteral("0"));
        QCOMPARE(settings.inputMethodName(), QStringLiteral("0"));
        QCOMPARE(settings.databasePort(), 5432);
        QCOMPARE(settings.databaseName(), QStringLiteral("tavrel"));
        QCOMPARE(settings.databaseUser(), QStringLiteral("tavrel"));
        QCOMPARE(settings.simpleDatabasePassword(), QStringLiteral("mopwelkintry"));
        QVERIFY(!QFile::exists(settings.filePath())); // reading never creates the file
    }

    void inputMethodIsWrittenBesideTheProgram()
    {
        QTemporaryDir folder;
        // The settings file is plain ini text in spite of its ending: the HP planted here is what
        // printerName1() gives below.
        writeBytes(folder.filePath(QStringLiteral("Morvane.dll")), "[djPrintName]\nPrintName1=HP\n");
        // No save() follows, and this AppSettings is gone after the line, so the object made next
        // must find the value in the file.
        QVERIFY(AppSettings(folder.path()).setInputMethodName(QStringLiteral("五笔")));
        AppSettings again(folder.path());
        QCOMPARE(again.inputMethodName(), QStringLiteral("五笔"));
        // Storing the input method must leave the printer entry that was already there.
        QCOMPARE(again.printerName1(), QStringLiteral("HP"));
    }
};

TAVREL_TEST(IniFileTest);
#include "IniFileTest.moc"
