/*
 * Declares the command line's connection options and turns the parsed values into connection
 * settings; the options must be added before the parser runs and the settings read after it.
 */
#include "programs/DbCommandLine.h"
#include <QCommandLineParser>

void AddConnectionOptions(QCommandLineParser &p, const QString &defaultEngine)
{
    // The default engine comes from the caller, so each program can choose its own.
    p.addOption({QStringLiteral("engine"), QStringLiteral("pg or sqlite"), QStringLiteral("engine"), defaultEngine});
    p.addOption({QStringLiteral("host"), QStringLiteral("PostgreSQL host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    p.addOption({QStringLiteral("port"), QStringLiteral("PostgreSQL port"), QStringLiteral("port"), QStringLiteral("5432")});
    p.addOption({QStringLiteral("database"), QStringLiteral("PostgreSQL database"), QStringLiteral("name"), QStringLiteral("tavrel")});
    p.addOption({QStringLiteral("user"), QStringLiteral("PostgreSQL login"), QStringLiteral("user"), QStringLiteral("tavrel")});
    p.addOption({QStringLiteral("file"), QStringLiteral("SQLite file"), QStringLiteral("file")});
}

db::ConnectionSettings ConnectionFromOptions(const QCommandLineParser &p)
{
    db::ConnectionSettings s;
    // Only the exact text "sqlite" selects SQLite; any other value, "SQLite" included, goes on to
    // PostgreSQL.
    if (p.value(QStringLiteral("engine")) == QLatin1String("sqlite")) {
        s.dialect = db::Dialect::SQLite;
        s.database = p.value(QStringLiteral("file"));
        // Returns early, so the PostgreSQL options are ignored for SQLite even when given.
        return s;
    }
    s.dialect = db::Dialect::PostgreSQL;
    s.host = p.value(QStringLiteral("host"));
    // Text that is not a number gives port 0.
    s.port = p.value(QStringLiteral("port")).toInt();
    s.database = p.value(QStringLiteral("database"));
    s.user = p.value(QStringLiteral("user"));
    return s;
}
