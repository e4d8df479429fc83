// The exchange with the layout calculators (parameter line, start, result) and our own
// calculator's layouts, down to a start of the real program and the reading of its result.
#include "core/costing/LayoutCalc.h"
#include "core/costing/LayoutSolver.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace layoutcalc;

// Follows one exchange step by step: the parameter line, the launch, the reading of a result and
// the solver, then a run of them together. The steps meet only through two files in the work
// folder, so most tests write or read one of those files directly and need no calculator. Launches
// are caught by SetLauncher except in the last test, which starts the real program.
class LayoutCalcTest : public QObject
{
    Q_OBJECT

    static Settings settingsIn(const QString &folder, const QString &unit = QStringLiteral("cm"))
    {
        Settings s;
        s.folder = folder;
        // The position in this list decides which layout type a command belongs to: box, several
        // shapes, bag. The start test replaces entry 2 for 拎袋开版, and the round trip fills entry 0
        // for 包装盒开版.
        s.commands = {QStringLiteral("boxcalc box"), QStringLiteral("polycalc"), QStringLiteral("bagcalc bag")};
        s.pressUnit = unit;
        return s;
    }

    // The folder must exist already, as opening the file does not create it. The helper has to
    // stay void because QVERIFY leaves it with a plain return.
    static void writeResult(const QString &folder, const QString &text)
    {
        QFile f(QDir(folder).filePath(QLatin1String(ResultFileName)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

private slots:
    // The fields are machine, quantity, material width and length, the web flag, then the product
    // size. Lengths go out in cm.
    void parameterLine_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("line");
        // An empty machine is written as a bar so that the field is not lost between blanks. The
        // sheet goes from mm to cm, 787 to 78.7, and the missing third product figure becomes 0.
        QTest::newRow("offset, no machine") << "" << "3000" << false << "787" << "1092" << " 21*28.5 "
                                            << "\"| 3000 78.7 109.2 0 21 28.5 0\"";
        // For a web the width of 50 is already in cm, while the length of 1.2 is in metres and
        // becomes 120.
        QTest::newRow("web") << "海德堡" << "500" << true << "50" << "1.2" << "30*40*5" << "\"海德堡 500 50 120 1 30 40 5\"";
        // A size that is a name rather than figures adds nothing after the web flag, though the
        // blank before it stays.
        QTest::newRow("no size") << "" << "10" << false << "787" << "1092" << "大16开" << "\"| 10 78.7 109.2 0 \"";
        QTest::newRow("empty material") << "" << "10" << false << "" << "0" << "1*2" << "\"| 10 0 0 0 1 2 0\"";
        QTest::newRow("web without width") << "" << "10" << true << "" << "" << "1*2" << "\"| 10 0 0 1 1 2 0\"";
    }
    void parameterLine()
    {
        QFETCH(QString, machine);
        QFETCH(QString, quantity);
        QFETCH(bool, web);
        QFETCH(QString, width);
        QFETCH(QString, length);
        QFETCH(QString, size);
        QFETCH(QString, line);
        PartFigures f{machine, quantity, web, width, length, size};
        QCOMPARE(ParameterLine(f), line);
        Job job;
        QString error;
        // The written line is read back with the calculator's own parser, so a change to one side
        // alone fails here. The bar comes back as the machine name, not as an empty text.
        QVERIFY(ParseParameterLine(line, &job, &error));
        QCOMPARE(job.web, web);
        QCOMPARE(job.machine, machine.isEmpty() ? QStringLiteral("|") : machine);
    }

    // The start writes the line in the code page, drops the old result and launches the type's
    // command in the work folder; a failed launch is reported.
    // Only our own calculator is told the press unit and the code page; a plant's own program is
    // started with its configured arguments alone.
    void start_data()
    {
        QTest::addColumn<bool>("launches");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const QStringList ours{QStringLiteral("bag"), QStringLiteral("--unit"), QStringLiteral("mm"),
                               QStringLiteral("--codepage"), QStringLiteral("GB18030")};
        QTest::newRow("ours started") << true << "/opt/tavrel/tavrel-layoutcalc bag" << "/opt/tavrel/tavrel-layoutcalc" << ours;
        QTest::newRow("ours, launch fails") << false << "tavrel-layoutcalc bag" << "tavrel-layoutcalc" << ours;
        QTest::newRow("plant's own") << true << "bagcalc bag" << "bagcalc" << QStringList{QStringLiteral("bag")};
    }
    void start()
    {
        QFETCH(bool, launches);
        QFETCH(QString, command);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        // The folder has non-ASCII characters on purpose, so the path handling is tried along with
        // the code page of the file.
        const QString folder = dir.filePath(QStringLiteral("case/用户"));
        Settings s = settingsIn(folder, QStringLiteral("mm"));
        s.commands[2] = command;
        QDir().mkpath(folder);
        // An old result is laid down first. It must be gone after Start even when the launch
        // fails, or a later read would take the earlier job's layout for this one.
        writeResult(folder, QStringLiteral("[BagNestParam]\r\nPBnumber=4\r\n"));
        QString started, runIn;
        QStringList args;
        SetLauncher([&](const QString &p, const QStringList &a, const QString &f) {
            started = p;
            args = a;
            runIn = f;
            return launches;
        });
        const QString error = Start(s, QStringLiteral("拎袋开版"), {QStringLiteral("海德堡"), QStringLiteral("3000"), false,
                                                                  QStringLiteral("787"), QStringLiteral("1092"), QStringLiteral("21*28.5")});
        // The launcher holds references to local variables, so it is taken out before the first
        // check; a failing QCOMPARE returns at once and would otherwise leave it installed.
        SetLauncher({});
        QCOMPARE(error.isEmpty(), launches);
        QCOMPARE(started, program);
        QCOMPARE(args, arguments);
        QCOMPARE(runIn, folder);
        QVERIFY(!QFile::exists(QDir(folder).filePath(QLatin1String(ResultFileName))));
        QFile param(QDir(folder).filePath(QLatin1String(ParameterFileName)));
        QVERIFY(param.open(QIODevice::ReadOnly));
        const QByteArray bytes = param.readAll();
        QStringDecoder gb("GB18030");
        QCOMPARE(QString(gb(bytes)), QStringLiteral("\"海德堡 3000 78.7 109.2 0 21 28.5 0\"\r\n"));
        QVERIFY(!bytes.contains(QStringLiteral("海").toUtf8())); // not UTF-8
        // A layout type that has no command must give an error text.
        QVERIFY(!Start(s, QStringLiteral("其它"), {}).isEmpty());
    }

    // The result goes in only whole; a missing one says so and changes nothing.
    void result_data()
    {
        QTest::addColumn<QString>("text"); // empty: no file
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("figures"); // material w, l, press w, l, cuts, ups, machine
        QTest::newRow("no result") << QString() << "cm" << false << QStringList{QStringLiteral("没有排版结果")};
        // OriginSize and UseSize are in cm in the file. The material always goes back to mm, 78.7
        // to 787, but the press size is multiplied by 10 only when the press unit is mm. The
        // blanks around the machine name are dropped.
        QTest::newRow("press sizes in mm")
            << "[BagNestParam]\r\nOriginSize=78.7 109.2\r\nUseSize=50 70\r\nOpenNumber=2\r\nPBnumber=6\r\nPrintMachine= 海德堡 \r\n"
            << "mm" << true << QStringList{"787", "1092", "500", "700", "2", "6", "海德堡"};
        QTest::newRow("press sizes in cm")
            << "[BagNestParam]\r\nOriginSize=78.7 109.2\r\nUseSize=50 70\r\n" << "cm" << true
            << QStringList{"787", "1092", "50", "70", "", "", ""};
        // Missing keys are not an error: sizes come back as 0, and cuts, ups and machine stay
        // empty.
        QTest::newRow("keys missing") << "[BagNestParam]\r\n" << "mm" << true << QStringList{"0", "0", "0", "0", "", "", ""};
        QTest::newRow("size without a blank") << "[BagNestParam]\r\nOriginSize=78.7\r\n" << "cm" << false
                                              << QStringList{QStringLiteral("排版结果的尺寸不正确")};
        QTest::newRow("cuts not a number") << "[BagNestParam]\r\nOpenNumber=两\r\n" << "cm" << false
                                           << QStringList{QStringLiteral("排版结果的开数或拼版数不正确")};
    }
    void result()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(bool, ok);
        QFETCH(QStringList, figures);
        QTemporaryDir dir;
        if (!text.isEmpty())
            writeResult(dir.path(), text);
        Result r;
        // A marker value: after a failed read the caller's Result must still hold it.
        r.machine = QStringLiteral("before");
        QString error;
        QCOMPARE(ReadResult(settingsIn(dir.path(), unit), &r, &error), ok);
        if (!ok) {
            QCOMPARE(error, figures.first());
            QCOMPARE(r.machine, QStringLiteral("before"));
            return;
        }
        QCOMPARE((QStringList{r.materialWidth, r.materialLength, r.pressWidth, r.pressLength, r.cuts, r.ups, r.machine}), figures);
    }

    void solve_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("maxW");
        QTest::addColumn<double>("maxL");
        QTest::addColumn<QString>("layout"); // "press w*l cuts ups", or the reason
        // 21*28.5 on 78.7*109.2: the whole sheet takes 10 turned (2 by 5), more than any cut.
        QTest::newRow("whole sheet") << "\"| 3000 78.7 109.2 0 21 28.5 0\"" << "box" << "cm" << 0.0 << 0.0 << "78.7*109.2 1 10";
        // The unit applies to the product size alone. The sheet in the line is in cm either way,
        // so 210 x 285 in mm gives the same layout as the row above.
        QTest::newRow("size in mm") << "\"| 3000 78.7 109.2 0 210 285 0\"" << "box" << "mm" << 0.0 << 0.0 << "78.7*109.2 1 10";
        // A 52*72 press: only cuts of 3 by 3 (26.2*36.4, one up) give 9 per sheet.
        QTest::newRow("machine limit") << "\"印机 3000 78.7 109.2 0 21 28.5 0\"" << "bag" << "cm" << 52.0 << 72.0 << "26.2*36.4 9 1";
        // 40*20 at most: 2 across and 1 down tie with 1 across and 2 down; fewer across wins.
        QTest::newRow("fewer across") << "\"印机 100 40 40 0 10 10\"" << "box" << "cm" << 40.0 << 20.0 << "40*20 2 8";
        QTest::newRow("too big") << "\"| 100 40 40 0 50 50 0\"" << "box" << "cm" << 0.0 << 0.0 << "产品尺寸大于材料尺寸";
        QTest::newRow("height") << "\"| 100 78.7 109.2 0 20 10 5\"" << "box" << "cm" << 0.0 << 0.0
                                << "有高度的盒型或拎袋要按刀版展开，不能自动排版";
        // Webs, sizes with a height and several shapes are refused with a reason instead of a
        // guessed layout. The line itself still has to parse, as the test checks that first.
        QTest::newRow("web") << "\"| 100 50 120 1 20 10 0\"" << "box" << "cm" << 0.0 << 0.0 << "轮转(卷筒)印刷不自动排版";
        QTest::newRow("several shapes") << "\"| 100 78.7 109.2 0 20 10 0\"" << "poly" << "cm" << 0.0 << 0.0
                                        << "多形状开版要有多个形状的尺寸，参数只有一个尺寸";
        QTest::newRow("no size") << "\"| 100 78.7 109.2 0 \"" << "box" << "cm" << 0.0 << 0.0 << "没有产品尺寸";
    }
    void solve()
    {
        QFETCH(QString, line);
        QFETCH(QString, kind);
        QFETCH(QString, unit);
        QFETCH(double, maxW);
        QFETCH(double, maxL);
        QFETCH(QString, layout);
        Job job;
        QString error;
        QVERIFY2(ParseParameterLine(line, &job, &error), qPrintable(error));
        const Layout l = Solve(job, kind, unit, maxW, maxL);
        if (!l.ok) {
            QCOMPARE(l.reason, layout);
            return;
        }
        QCOMPARE(QStringLiteral("%1*%2 %3 %4").arg(l.pressWidth).arg(l.pressLength).arg(l.cuts).arg(l.ups), layout);
    }

    // The real calculator started as the window starts it leaves a result the window reads.
    void calculatorRoundTrip()
    {
        QTemporaryDir dir;
        Settings s = settingsIn(dir.path(), QStringLiteral("mm"));
        // Only the box command is filled in, since this test starts no other type. The program
        // path comes from a macro that must be a string literal, because it is joined to the
        // arguments at compile time.
        s.commands = {QStringLiteral(TAVREL_LAYOUTCALC " box --quiet"), QString(), QString()};
        QCOMPARE(Start(s, QStringLiteral("包装盒开版"), {QString(), QStringLiteral("3000"), false, QStringLiteral("787"),
                                                         QStringLiteral("1092"), QStringLiteral("210*285")}),
                 QString());
        Result r;
        QString error;
        QElapsedTimer t;
        t.start();
        bool read = false;
        // Start returns once the program is launched, not when it has finished, so the result is
        // polled for every 50 ms. After 20 seconds the loop gives up and the last read error is
        // reported.
        while (!(read = ReadResult(s, &r, &error)) && t.elapsed() < 20000)
            QThread::msleep(50);
        QVERIFY2(read, qPrintable(error));
        // The same job as the whole-sheet row of the solver test, given in mm: one uncut sheet
        // with 10 up. The press size equals the material size, 787 by 1092, because the press unit
        // is mm as well.
        QCOMPARE((QStringList{r.materialWidth, r.materialLength, r.pressWidth, r.pressLength, r.cuts, r.ups}),
                 (QStringList{"787", "1092", "787", "1092", "1", "10"}));
    }
};

TAVREL_TEST(LayoutCalcTest);
#include "LayoutCalcTest.moc"
