/*
 * Runs the database backup against scratch databases and checks the file it leaves, the dialogs it
 * shows and what survives a failure. RunDatabaseBackup works through globals: the connection given
 * to SetCommonConnection, the ChooseBackupFile hook and the scripted dialogs; DumpDatabase is
 * called directly with settings and a path. Tests that need a PostgreSQL server skip themselves
 * without one, while cancelling and the failure message are checked in any run. The hook refers to
 * a test's own locals, so a test installs its own before it starts the backup.
 */
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "printing/ReportTools.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using testsupport::ScratchDb;

// The full edition's backup: pg_dump of the connected database into a file on this workstation.
class BackupTest : public QObject
{
    Q_OBJECT
private slots:
    void backupIsReadableByPgRestore()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("BrovendaV5.bak"));
        // The target already holds other bytes, so a readable archive at this path later proves
        // that the old content was replaced.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
        old.close();

        ScriptedDialogService dialogs;
        QString proposed;
        ChooseBackupFile = [&](const QString &p) {
            proposed = p;
            return file;
        };
        dialogs.answerYesNo(true);
        RunDatabaseBackup();
        // The proposal carries the day without separators: on 9 March 2026 it is
        // BrovendaV520260309.bak.
        QCOMPARE(proposed, QStringLiteral("BrovendaV5%1.bak").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo),
                 QStringList{QStringLiteral("此向导将帮助您完成当前数据的备份.\r\r继续请按确定(此操作在服务器上进行)")});
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("数据导出成功！")});

        QProcess restore;
        // Listing reads the archive's table of contents and needs no database; pg_restore exits
        // with an error on a file that is no archive.
        restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
        QVERIFY(testsupport::waitForFinished(restore, 60000));
        QCOMPARE(restore.exitCode(), 0);
        const QString list = QString::fromUtf8(restore.readAllStandardOutput());
        QVERIFY(list.contains(QStringLiteral("TABLE public report"), Qt::CaseInsensitive));
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
        // The dump holds the company's data and password hashes: its owner alone may read it.
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                             | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        SetCommonConnection(nullptr);
    }

    void backupIsOwnerOnlyUnderAnOpenUmask()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Empty);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("open.bak"));
        // With a zero umask the file gets exactly the mode its creator asks for. The mask belongs
        // to the whole process, so it is put back before a failing check can leave the test.
        const mode_t saved = ::umask(0);
        QString err;
        const bool ok = DumpDatabase(sdb.settings(), file, &err);
        ::umask(saved);
        QVERIFY2(ok, qPrintable(err));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    void failedBackupKeepsTheOldFile()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Empty);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("keep.bak"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
        old.close();
        db::ConnectionSettings wrong = sdb.settings();
        // Server and login stay right and the database name alone is wrong, so the dump fails
        // after its target was already chosen.
        wrong.database = QStringLiteral("no_such_database_here");
        QString err;
        QVERIFY(!DumpDatabase(wrong, file, &err));
        QVERIFY(!err.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older backup"));
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
        // Here the settings are right and the folder is missing, so the path is what makes it
        // fail.
        QVERIFY(!DumpDatabase(sdb.settings(), dir.filePath(QStringLiteral("no/such/folder/x.bak")), &err));
    }

    void cancelOrRefusalDoesNothing()
    {
        ScriptedDialogService dialogs;
        int asked = 0;
        ChooseBackupFile = [&](const QString &) {
            ++asked;
            return QString();
        };
        // Answering No must end before a file is asked for; answering Yes and then choosing no
        // file must end without a success or failure message.
        dialogs.answerYesNo(false);
        RunDatabaseBackup();
        QCOMPARE(asked, 0);
        dialogs.answerYesNo(true);
        RunDatabaseBackup();
        QCOMPARE(asked, 1);
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).isEmpty());
    }

    void failureIsReported()
    {
        // A SQLite scratch database needs no server, and the backup must refuse it with a message
        // and leave no file.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Empty);
        SetCommonConnection(&sdb.con()); // not a server database
        ScriptedDialogService dialogs;
        QTemporaryDir dir;
        ChooseBackupFile = [&](const QString &) { return dir.filePath(QStringLiteral("x.bak")); };
        dialogs.answerYesNo(true);
        RunDatabaseBackup();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("数据导出失败,请检查指定文件的有效性")});
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.bak"))));
        SetCommonConnection(nullptr);
    }
};

// The class is defined in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT code would not link.
TAVREL_TEST(BackupTest);
#include "BackupTest.moc"
