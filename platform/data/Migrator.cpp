/*
 * Brings a database's schema up to date from numbered SQL scripts. versions() looks at file names
 * only, so a caller can learn the newest number cheaply, and migrate() calls load only when the
 * version recorded in schema_version is lower. Each missing script runs in one transaction with
 * the row that records it, so the table never names a script whose changes were not committed.
 */
#include "platform/data/Migrator.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QDateTime>
#include <QDir>
#include <QResource>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {
const QRegularExpression &migrationFileName()
{
    // Takes digits, an underscore, a name and ".sql": "0012_add_index.sql" gives 12 and
    // "add_index". A file of another shape is passed over by both versions() and load().
    static const QRegularExpression re(QStringLiteral("^(\\d+)_(.+)\\.sql$"));
    return re;
}
} // namespace

namespace {
// QResource keeps children() protected; the second using line makes it callable here.
struct ResourceFolder : QResource
{
    using QResource::QResource;
    using QResource::children;
};

// The .sql files of a folder in name order. The schema's folders are resources, listed at every
// program start: the resource's own list of names costs a fraction of a file-info object per
// entry matched against a wildcard.
QStringList sqlFileNames(const QString &dir)
{
    if (!dir.startsWith(u':'))
        return QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList names = ResourceFolder(dir).children();
    names.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".sql")); });
    names.sort();
    return names;
}
} // namespace

QList<int> Migrator::versions(const QString &dir)
{
    QList<int> out;
    for (const QString &name : sqlFileNames(dir))
        if (const auto m = migrationFileName().match(name); m.hasMatch())
            out << m.captured(1).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

QList<Migration> Migrator::load(const QString &dir)
{
    QList<Migration> out;
    const QRegularExpression &re = migrationFileName();
    const QDir d(dir);
    for (const QString &name : sqlFileNames(dir)) {
        const auto m = re.match(name);
        if (!m.hasMatch())
            continue;
        QFile f(d.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("不能读取数据库升级文件%1").arg(name));
        out << Migration{m.captured(1).toInt(), m.captured(2), QString::fromUtf8(f.readAll())};
    }
    // Name order is not number order where the digits differ in width: "10_b.sql" comes before
    // "9_a.sql" until this sort.
    std::sort(out.begin(), out.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    return out;
}

void Migrator::ensureVersionTable()
{
    m_con.execute(QStringLiteral("create table if not exists schema_version ("
                                 "version integer primary key, name varchar(200) not null, "
                                 "applied_at varchar(19) not null)"));
}

int Migrator::currentVersion()
{
    ensureVersionTable();
    // max() over an empty table is NULL, so a new database counts as version 0 and the first
    // migration must be numbered 1 or higher.
    auto q = m_con.exec(QStringLiteral("select coalesce(max(version), 0) from schema_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

int Migrator::migrate(const QList<Migration> &migrations)
{
    // The last entry is taken as the newest, so the list must come in ascending order, as load()
    // returns it.
    return migrate(migrations.isEmpty() ? 0 : migrations.last().version, [&] { return migrations; });
}

int Migrator::migrate(int newest, const std::function<QList<Migration>()> &load)
{
    const int current = currentVersion();
    if (current > newest)
        throw DbError(QStringLiteral("数据库版本(%1)比本程序支持的版本(%2)新，请使用新版程序").arg(current).arg(newest));
    const bool pg = m_con.dialect() == Dialect::PostgreSQL;
    int applied = 0;
    // With current 3 and newest 5 the scripts are loaded, 1 to 3 skipped, 4 and 5 run; with both
    // at 5 load is not called.
    for (const Migration &m : current < newest ? load() : QList<Migration>()) {
        if (m.version <= current)
            continue;
        Transaction tx(m_con);
        if (pg) {
            // Two workstations starting at once: the second waits and then skips what the first applied.
            m_con.execute(QStringLiteral("select pg_advisory_xact_lock(73700001)"));
            // current was read before the lock was held and may be out of date, so the table is
            // asked again under it.
            auto q = m_con.exec(QStringLiteral("select 1 from schema_version where version = :v"),
                                     {{QStringLiteral("v"), m.version}});
            if (q.next())
                continue;
        }
        m_con.executeScript(m.sql);
        m_con.execute(QStringLiteral("insert into schema_version (version, name, applied_at) values (:v, :n, :t)"),
                      {{QStringLiteral("v"), m.version},
                       {QStringLiteral("n"), m.name},
                       {QStringLiteral("t"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
        tx.commit();
        ++applied;
    }
    m_con.clearSchemaCache();
    return applied;
}

} // namespace db
