/*
 * Runs the program's start against throwaway program folders and checks what it leaves behind: the
 * settings globals, the data module in DM, the dialogs shown, the splash and the painting thread
 * pool. A test of the start routine prepares a ProgramFolder, installs a ScriptedDialogService and
 * then calls RunStartRoutine with the folder's path, so everything has to be on disk before that
 * call. Tests of StartSequence hand it lambdas as steps and need no folder or database. The login
 * context, the edition and DM are process-wide: init() resets the first two before a test and
 * cleanup() deletes the third after it.
 */
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "login/DataModule.h"
#include "login/SplashPicture.h"
#include "login/StartUp.h"
#include "login/Syst_SplashUnt.h"
#include "platform/data/Connection.h"
#include "platform/system/IniFile.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SkinImages.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <optional>

namespace {
// A program folder with the skin pictures and, unless told otherwise, the date format set.
struct ProgramFolder
{
    // The folder and its files vanish with the test's local variable, which is before cleanup()
    // deletes DM.
    QTemporaryDir dir;
    // Each flag leaves out one ingredient, so a test can take away a single thing:
    // ProgramFolder(true, true, false) has the date format and the pictures but no database file.
    explicit ProgramFolder(bool dateFormatSet = true, bool skins = true, bool database = true)
    {
        if (database)
            testsupport::createSqliteDatabase(TDM::simpleDatabasePath(dir.path()));
        if (skins)
            sys::SkinImages::generateDefaults(dir.filePath(QStringLiteral("ConfigFile")));
        if (dateFormatSet)
            writeSetting(QStringLiteral("Locale"), QStringLiteral("ShortDateFormat"), QStringLiteral("yyyy-MM-dd"));
    }
    // Opens, changes and saves the file on each call, so calls add up: Server and then Port leaves
    // both keys. Writing a key again replaces its value, which fullEditionConnectsToItsServer uses
    // to switch the port to 1 and back.
    void writeSetting(const QString &section, const QString &key, const QString &value)
    {
        sys::IniFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
        ini.writeString(section, key, value);
        // Saved at once, because the start routine gets just the folder's path and reads the file
        // for itself.
        ini.save();
    }
    QString path() const { return dir.path(); }
};

// May run more than once in a test: deleting a null pointer does nothing, and the reset below
// keeps a second call from deleting the same object again.
void dropDataModule()
{
    delete DM;
    DM = nullptr;
}
} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT
private slots:
    // Tests that need a server switch to Edition::Full themselves; this puts the next test or data
    // row back on the simple edition.
    void init()
    {
        ResetLoginContext();
        SetEdition(Edition::Simple);
    }
    // Qt Test also calls this after a check has returned early from the test, so a failed test
    // does not hand its DM to the next one.
    void cleanup() { dropDataModule(); }

    void defaultsWhenKeysAreMissing()
    {
        // The settings file holds only the program's date format: every other key takes its default.
        ProgramFolder folder;
        ScriptedDialogService dialogs;
        QVERIFY(RunStartRoutine(folder.path()));
        QCOMPARE(PrinterName1, QStringLiteral("0"));
        QCOMPARE(PrinterName2, QStringLiteral("0"));
        QCOMPARE(InputMethodName, QStringLiteral("0"));
        // No key written here supplies this name, so the test can ask no more than that it is not
        // empty.
        QVERIFY(!WorkstationName.isEmpty());
        // A start without a logo still succeeds, unlike one without close.qv in missingSkinStops.
        QVERIFY(!sys::SkinImages::shared().HasLogo);
        QVERIFY(dialogs.shown().isEmpty());
        QVERIFY(DM && DM->CON.isOpen());
        // A file without periods gets those of this year; the options window saves them in one batch.
        QVERIFY(DM->KjqjQry->cachedUpdates());
        DM->KjqjQry->open();
        QVERIFY(DM->KjqjQry->recordCount() >= 12);
    }

    void settingsAreRead()
    {
        ProgramFolder folder;
        folder.writeSetting(QStringLiteral("djPrintName"), QStringLiteral("PrintName1"), QStringLiteral("票据打印机"));
        folder.writeSetting(QStringLiteral("Input"), QStringLiteral("Inputname"), QStringLiteral("拼音"));
        ScriptedDialogService dialogs;
        QVERIFY(RunStartRoutine(folder.path()));
        QCOMPARE(PrinterName1, QStringLiteral("票据打印机"));
        // The second printer's key is not written, which shows that an absent key takes its
        // default even beside one that is present.
        QCOMPARE(PrinterName2, QStringLiteral("0"));
        QCOMPARE(InputMethodName, QStringLiteral("拼音"));
    }

    void wrongDateFormatHaltsOnce()
    {
        ProgramFolder folder(false);
        folder.writeSetting(QStringLiteral("Locale"), QStringLiteral("ShortDateFormat"), QStringLiteral("yyyy/M/d"));
        {
            // This service ends with the inner block, so the list checked after the second start
            // cannot contain the first start's message.
            ScriptedDialogService dialogs;
            // With yyyy/M/d the first start returns false and shows one message. The test does not
            // touch the folder afterwards, yet the second start returns true without a dialog, so
            // the correction has to come from the halted start itself.
            QVERIFY(!RunStartRoutine(folder.path()));
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                     QStringList{QStringLiteral("日期格式被重新设定,如仍无法进入系统，请手工修改日期格式")});
        }
        // The second start begins without a data module, as a newly launched program would.
        dropDataModule();
        ScriptedDialogService dialogs;
        QVERIFY(RunStartRoutine(folder.path()));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void missingSkinStops()
    {
        ProgramFolder folder;
        // One picture taken from the generated set is enough to stop the start, and the error has
        // to name that picture.
        QVERIFY(QFile::remove(folder.dir.filePath(QStringLiteral("ConfigFile/close.qv"))));
        ScriptedDialogService dialogs;
        QVERIFY(!RunStartRoutine(folder.path()));
        const QStringList errors = dialogs.texts(ScriptedDialogService::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("close.qv")));
    }

    void missingDatabaseFileIsNotCreated()
    {
        ProgramFolder folder(true, true, false);
        ScriptedDialogService dialogs;
        // A failed connection does not halt the start: it returns true, with one message and a DM
        // whose connection is closed.
        QVERIFY(RunStartRoutine(folder.path()));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 QStringList{QStringLiteral("连接数据库失败！请重新选择登陆服务器")});
        QVERIFY(DM && !DM->CON.isOpen());
        // SQLite normally creates a database file that is not there when it opens it, so the start
        // has to notice its absence before opening.
        QVERIFY(!QFile::exists(TDM::simpleDatabasePath(folder.path())));
    }

    // The program opens its connection on a worker thread from its start (early); the start
    // routine takes it over, or reports its failure as it reports its own.
    void connectionFailureIsReportedAndStartGoesOn_data()
    {
        QTest::addColumn<bool>("early");
        QTest::newRow("connects itself") << false;
        QTest::newRow("takes the early connection") << true;
    }
    void connectionFailureIsReportedAndStartGoesOn()
    {
        QFETCH(bool, early);
        SetEdition(Edition::Full);
        ProgramFolder folder;
        folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        // Port 1 normally has no listener, so the attempt is refused quickly instead of waiting
        // for a timeout.
        folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Port"), QStringLiteral("1"));
        // Optional, because the early connection exists in one row alone. It is constructed after
        // the settings are written, since it gets nothing but the folder's path.
        std::optional<EarlyConnection> earlyConnection;
        if (early)
            earlyConnection.emplace(folder.path());
        ScriptedDialogService dialogs;
        QVERIFY(RunStartRoutine(folder.path()));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 QStringList{QStringLiteral("连接数据库失败！请重新选择登陆服务器")});
        QVERIFY(DM && !DM->CON.isOpen());
    }

    void fullEditionConnectsToItsServer_data()
    {
        QTest::addColumn<bool>("early");
        QTest::addColumn<bool>("settingsChanged");
        QTest::newRow("connects itself") << false << false;
        QTest::newRow("takes the early connection") << true << false;
        QTest::newRow("early connection to other settings left") << true << true;
    }
    void fullEditionConnectsToItsServer()
    {
        QFETCH(bool, early);
        QFETCH(bool, settingsChanged);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        SetEdition(Edition::Full);
        testsupport::ScratchDb sdb(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        const db::ConnectionSettings s = sdb.settings();
        // Closed so that the session count further down sees the program's connection alone; left
        // open, it would make the count 2.
        sdb.con().close();
        ProgramFolder folder;
        folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Server"), s.host);
        folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Port"), QString::number(s.port));
        folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Database"), s.database);
        folder.writeSetting(QStringLiteral("Database"), QStringLiteral("User"), s.user);
        std::optional<EarlyConnection> earlyConnection;
        if (early) {
            // In the last row the early connection starts out with port 1 and the file then gets
            // the real port. Taking that connection over would mean a failed start, so the routine
            // has to notice that the settings differ and connect by itself.
            if (settingsChanged)
                folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Port"), QStringLiteral("1"));
            earlyConnection.emplace(folder.path());
            if (settingsChanged)
                folder.writeSetting(QStringLiteral("Database"), QStringLiteral("Port"), QString::number(s.port));
        }
        ScriptedDialogService dialogs;
        QVERIFY(RunStartRoutine(folder.path()));
        QVERIFY(dialogs.shown().isEmpty());
        // One session on the server: an early connection is taken over, not opened beside.
        auto sessions = DM->CON.exec(
            QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"));
        QVERIFY(sessions.next());
        QCOMPARE(sessions.value(0).toInt(), 1);
        // The early connection's end leaves the one taken over open.
        earlyConnection.reset();
        QVERIFY(DM->CON.isOpen());
        QCOMPARE(DM->CON.dialect(), db::Dialect::PostgreSQL);
        QCOMPARE(DM->CON.settings().port, s.port);
        // A freshly migrated database has no customers; opening the query shows that the data
        // module's queries run on this server.
        DM->CustomerQry->open();
        QCOMPARE(DM->CustomerQry->recordCount(), 0);
        // Done here and not left to cleanup(), which runs after sdb is gone: the data module would
        // still hold a session on the scratch database.
        dropDataModule();
    }

    void testServerRefusesLoginsOverTcp()
    {
        // The throwaway server of the test run is reached through its private socket folder;
        // over TCP nobody gets in without a password (another local user must not).
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        const db::ConnectionSettings socket = testsupport::postgresAdminSettings();
        // A PostgreSQL host that begins with a slash is the folder of a Unix socket, not a machine
        // name.
        QVERIFY2(socket.host.startsWith(u'/'), qPrintable(socket.host));
        // Looks at the group's and the others' bits and wants none of them: mode 0700 passes, 0750
        // fails because the group may read and enter.
        QCOMPARE(QFileInfo(socket.host).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                          QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                          QFileDevice::WriteGroup | QFileDevice::ExeGroup),
                 QFileDevice::Permissions());
        db::Connection overSocket;
        // Has to succeed first; otherwise a refusal over TCP could just mean that the server is
        // down.
        QVERIFY2(overSocket.open(socket), qPrintable(overSocket.lastError()));
        db::ConnectionSettings tcp = socket;
        tcp.host = QStringLiteral("127.0.0.1");
        tcp.password.clear();
        db::Connection overTcp;
        QVERIFY(!overTcp.open(tcp));
    }

    void splashProgressStopsAtThree()
    {
        StartSequence seq(true);
        // Both start values would fail the checks below, so a login step that is not called cannot
        // pass unnoticed.
        int progressAtLogin = -1;
        bool splashAtLogin = true;
        StartSequence::Steps steps;
        steps.start = [] { return true; };
        steps.createLoginWindow = [] {};
        // Sampled inside the login step, because the splash has to be gone when the login begins
        // and not just when run() returns.
        steps.runLogin = [&] {
            progressAtLogin = seq.progress();
            splashAtLogin = seq.splashAlive();
            return true;
        };
        QVERIFY(seq.run(steps));
        QCOMPARE(progressAtLogin, 3);
        QVERIFY(!splashAtLogin);
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("印刷专业软件"));
    }

    // The splash shows the picture the build drew into ConfigFile when it is there and of the
    // splash's size; a missing, unreadable or wrongly sized file leaves the splash drawing it.
    void splashShowsTheBuiltPicture_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("built");
        // A flat colour with one red pixel at (10, 20), which the splash would not draw by itself.
        // The test body builds the same image again, since the rows carry file bytes and no image.
        QImage marked(SplashPictureSize, QImage::Format_RGB32);
        marked.fill(QColor(0x12, 0x34, 0x56));
        marked.setPixel(10, 20, qRgb(0xFF, 0, 0));
        QTemporaryDir dir;
        const auto written = [&](const QImage &picture) {
            const QString file = dir.filePath(QStringLiteral("picture"));
            QFile::remove(file);
            if (!WriteSplashPicture(picture, file))
                return QByteArray();
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray full = written(marked);
        QVERIFY(!full.isEmpty());
        QTest::newRow("built picture") << full << true;
        QTest::newRow("no file") << QByteArray() << false;
        // Four bytes off the end leave the beginning intact, so a look at the start of the file
        // does not reveal the damage.
        QTest::newRow("cut short") << full.left(full.size() - 4) << false;
        // As long as the good file, so the length alone does not give it away.
        QTest::newRow("not a picture") << QByteArray(full.size(), 'x') << false;
        QTest::newRow("another size") << written(marked.scaled(100, 50)) << false;
    }
    void splashShowsTheBuiltPicture()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, built);
        QTemporaryDir folder;
        const QString before = sys::programFolder();
        sys::setProgramFolder(folder.path());
        // The program folder is process-wide; the guard puts it back even when a check returns
        // early.
        const auto restore = qScopeGuard([&] { sys::setProgramFolder(before); });
        if (!file.isEmpty()) {
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("ConfigFile")));
            // The file closes at the end of this block, so its bytes are on disk before the splash
            // is constructed.
            QFile f(SplashPictureFile(folder.path()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        TSyst_SplashFrm splash;
        // Images of different formats do not compare equal, and the format a pixmap gives back
        // depends on the platform.
        const QImage shown = splash.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QImage marked(SplashPictureSize, QImage::Format_RGB32);
        marked.fill(QColor(0x12, 0x34, 0x56));
        marked.setPixel(10, 20, qRgb(0xFF, 0, 0));
        const QImage expected = built ? marked : DrawSplashPicture(SplashPictureSize);
        QCOMPARE(shown.size(), SplashPictureSize);
        QVERIFY2(shown == expected, built ? "the built picture is not shown" : "the drawn picture is not shown");
    }

    // Until the login is done the painting pool keeps one thread; whatever the start's end, the
    // pool gets its own size back for the windows after it.
    void paintingPoolComesBackAfterTheStart_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged in") << true << true;
        QTest::newRow("login refused") << true << false;
        QTest::newRow("start halted") << false << false;
    }
    void paintingPoolComesBackAfterTheStart()
    {
        QFETCH(bool, started);
        QFETCH(bool, loggedIn);
        QThreadPool *pool = QThreadPool::globalInstance();
        const int before = pool->maxThreadCount();
        // The 7 differs from the 1 used during the start, so a restored pool can be told apart
        // even on a machine whose own size is 1. It is set before the sequence exists, so the
        // sequence cannot have noted an older size.
        pool->setMaxThreadCount(7);
        int duringStart = -1;
        int duringLogin = -1;
        StartSequence seq(true);
        StartSequence::Steps steps;
        steps.start = [&] {
            duringStart = pool->maxThreadCount();
            return started;
        };
        steps.createLoginWindow = [] {};
        steps.runLogin = [&] {
            duringLogin = pool->maxThreadCount();
            return loggedIn;
        };
        QCOMPARE(seq.run(steps), started && loggedIn);
        const int after = pool->maxThreadCount();
        // Put back before the three checks below, since a failing one returns at once and would
        // leave the pool at 7.
        pool->setMaxThreadCount(before);
        QCOMPARE(duringStart, 1);
        // The -1 stands for a login step that was not called, as in the row where the start halts.
        QCOMPARE(duringLogin, started ? 1 : -1);
        QCOMPARE(after, 7);
    }

    void haltedStartEndsTheSequence()
    {
        StartSequence seq(true);
        bool loginCalled = false;
        StartSequence::Steps steps;
        steps.start = [] { return false; };
        steps.runLogin = [&] {
            loginCalled = true;
            return true;
        };
        QVERIFY(!seq.run(steps));
        QVERIFY(!loginCalled);
        QVERIFY(!seq.splashAlive());
    }
};

TAVREL_TEST(StartUpTest);
#include "StartUpTest.moc"
