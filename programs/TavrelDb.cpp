// Administration tool: creates or upgrades a database's schema and loads the demo company.
//   tavrel-db --engine pg --host H --port P --database D --user U migrate [--demo]
//   tavrel-db --engine sqlite --file F migrate [--demo]
// The PostgreSQL password comes from libpq's password file or PGPASSWORD, never the command line.
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Creates or upgrades the database schema."));
    p.addHelpOption();
    p.addOption({QStringLiteral("engine"), QStringLiteral("pg or sqlite"), QStringLiteral("engine"), QStringLiteral("pg")});
    p.addOption({QStringLiteral("host"), QStringLiteral("PostgreSQL host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    p.addOption({QStringLiteral("port"), QStringLiteral("PostgreSQL port"), QStringLiteral("port"), QStringLiteral("5432")});
    p.addOption({QStringLiteral("database"), QStringLiteral("PostgreSQL database"), QStringLiteral("name"), QStringLiteral("tavrel")});
    p.addOption({QStringLiteral("user"), QStringLiteral("PostgreSQL login"), QStringLiteral("user"), QStringLiteral("tavrel")});
    p.addOption({QStringLiteral("file"), QStringLiteral("SQLite file"), QStringLiteral("file")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("load the demo company when the database has none")});
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("migrate"));
    p.process(app);
    if (p.positionalArguments() != QStringList{QStringLiteral("migrate")}) {
        std::fprintf(stderr, "usage: tavrel-db [options] migrate [--demo]\n");
        return 2;
    }
    db::ConnectionSettings s;
    if (p.value(QStringLiteral("engine")) == QLatin1String("sqlite")) {
        s.dialect = db::Dialect::SQLite;
        s.database = p.value(QStringLiteral("file"));
        if (s.database.isEmpty()) {
            std::fprintf(stderr, "tavrel-db: --file is required for sqlite\n");
            return 2;
        }
        if (!QFile::exists(s.database)) {
            QFile f(s.database);
            if (!f.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "tavrel-db: cannot create %s\n", qPrintable(s.database));
                return 1;
            }
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    } else {
        s.dialect = db::Dialect::PostgreSQL;
        s.host = p.value(QStringLiteral("host"));
        s.port = p.value(QStringLiteral("port")).toInt();
        s.database = p.value(QStringLiteral("database"));
        s.user = p.value(QStringLiteral("user"));
    }
    db::Connection con;
    if (!con.open(s)) {
        std::fprintf(stderr, "tavrel-db: cannot connect: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    try {
        const int applied = schema::migrate(con);
        auto periods = con.exec(QStringLiteral("select count(*) from AccountPeriod"));
        if (periods.next() && periods.value(0).toInt() == 0)
            schema::ensureAccountPeriods(con, QDate::currentDate());
        std::printf("schema at version %d (%d applied)\n", schema::newestVersion(con), applied);
        if (p.isSet(QStringLiteral("demo"))) {
            auto q = con.exec(QStringLiteral("select count(*) from Customer"));
            if (q.next() && q.value(0).toInt() == 0) {
                schema::loadDemo(con);
                std::printf("demo company loaded\n");
            } else {
                std::printf("database already has customers; demo not loaded\n");
            }
        }
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "tavrel-db: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
