// The database tool as the run command runs it: a new database gets the schema and the demo
// company in one go.
#include "platform/data/Connection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using testsupport::ScratchDb;

class DbToolTest : public QObject
{
    Q_OBJECT
private slots:
    void migrateLoadsTheDemoCompany_data() { testsupport::addEngineRows(); }
    void migrateLoadsTheDemoCompany()
    {
        QFETCH(int, dialect);
        QTemporaryDir dir;
        QStringList args;
        db::ConnectionSettings s;
        std::unique_ptr<ScratchDb> server;
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL) {
            if (!testsupport::postgresAvailable())
                QSKIP("no PostgreSQL server in this run");
            // An empty database of its own; the tool migrates it.
            server = std::make_unique<ScratchDb>(db::Dialect::PostgreSQL, ScratchDb::Schema::Empty);
            QVERIFY2(server->ok(), qPrintable(server->error()));
            s = server->settings();
            args << QStringLiteral("--engine") << QStringLiteral("pg") << QStringLiteral("--host") << s.host
                 << QStringLiteral("--port") << QString::number(s.port) << QStringLiteral("--database") << s.database
                 << QStringLiteral("--user") << s.user;
        } else {
            // A file that does not exist yet, as the simple edition's first run has it.
            s.database = QDir(dir.path()).filePath(QStringLiteral("Morvane.mdb"));
            args << QStringLiteral("--engine") << QStringLiteral("sqlite") << QStringLiteral("--file") << s.database;
        }
        args << QStringLiteral("migrate") << QStringLiteral("--demo");
        QProcess tool;
        tool.start(QStringLiteral(TAVREL_DB_PROGRAM), args);
        QVERIFY(testsupport::waitForFinished(tool, 600000));
        const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("demo company loaded")), qPrintable(output));

        db::Connection con;
        QVERIFY2(con.open(s), qPrintable(con.lastError()));
        auto r = con.exec(QStringLiteral("select count(*) from Customer"));
        QVERIFY(r.next());
        QVERIFY(r.value(0).toInt() > 0);
    }
};

TAVREL_TEST(DbToolTest);
#include "DbToolTest.moc"
