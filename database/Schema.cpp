#include "database/Schema.h"
#include "database/PortableDdl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Migrator.h"
#include <QDir>
#include <QFile>

namespace schema {

namespace {
QString engineFolder(db::Dialect dialect)
{
    return dialect == db::Dialect::PostgreSQL ? QStringLiteral(":/schema/postgres")
                                                    : QStringLiteral(":/schema/sqlite");
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("缺少数据库脚本%1").arg(path));
    return QString::fromUtf8(f.readAll());
}
} // namespace

QList<db::Migration> migrations(db::Dialect dialect)
{
    return combineMigrations(db::Migrator::load(QStringLiteral(":/schema/tables")),
                             db::Migrator::load(engineFolder(dialect)), dialect);
}

QList<db::Migration> migrations(const db::Connection &con)
{
    return migrations(con.dialect());
}

int newestVersion(const db::Connection &con)
{
    const auto ms = migrations(con);
    return ms.isEmpty() ? 0 : ms.last().version;
}

int migrate(db::Connection &con)
{
    db::Migrator m(con);
    return m.migrate(migrations(con));
}

void ensureAccountPeriods(db::Connection &con, const QDate &date)
{
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select ensure_account_periods(:d)"), {{QStringLiteral("d"), date}});
        return;
    }
    const QString sql = readResource(engineFolder(con.dialect()) + QStringLiteral("/ensure_account_periods.sql"));
    db::Transaction tx(con);
    con.execute(sql, {{QStringLiteral("year"), date.year()}});
    if (date.month() == 12)
        con.execute(sql, {{QStringLiteral("year"), date.year() + 1}});
    tx.commit();
}

void loadDemo(db::Connection &con)
{
    const QString file = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(":/schema/seed/demo_postgres.sql")
                                                                  : QStringLiteral(":/schema/seed/demo_sqlite.sql");
    db::Transaction tx(con);
    con.executeScript(readResource(file));
    // Users and the demo role are the same rows on both engines.
    con.executeScript(readResource(QStringLiteral(":/schema/seed/demo_users.sql")));
    // Each business area keeps its demo rows in its own file, loaded in name order after the
    // shared rows: "NN_area.sql" serves both engines, "NN_area.pg.sql" / "NN_area.sqlite.sql" one.
    const QString own = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(".pg.sql")
                                                                 : QStringLiteral(".sqlite.sql");
    const QString other = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(".sqlite.sql")
                                                                   : QStringLiteral(".pg.sql");
    const QDir areas(QStringLiteral(":/schema/seed/area"));
    for (const QString &name : areas.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (name.endsWith(other))
            continue;
        con.executeScript(readResource(areas.filePath(name)));
    }
    tx.commit();
}

} // namespace schema
