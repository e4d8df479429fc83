#include "database/Definitions.h"
#include "database/DefinitionDigest.h"
#include "database/PortableDdl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace schema {

namespace {
const QRegularExpression &objectHead()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*create\\s+(?:or\\s+replace\\s+)?(?:constraint\\s+)?(function|procedure|view|trigger)\\s+"
                       "([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return re;
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("缺少数据库脚本%1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// A file of the folder belongs to the engine: NAME.sql to both, NAME.pg.sql or NAME.sqlite.sql
// to one. Functions are the server's alone.
bool forEngine(const QString &file, db::Dialect dialect)
{
    const bool pg = dialect == db::Dialect::PostgreSQL;
    if (file.endsWith(QLatin1String(".pg.sql")))
        return pg;
    if (file.endsWith(QLatin1String(".sqlite.sql")))
        return !pg;
    return true;
}

// The create statements of a function file, each from "create" to the semicolon after its
// dollar-quoted body.
QStringList functionStatements(const QString &sql)
{
    static const QRegularExpression tag(QStringLiteral("\\$[A-Za-z_]*\\$"));
    QStringList out;
    for (auto it = objectHead().globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const qsizetype start = m.capturedStart(0);
        const auto open = tag.match(sql, m.capturedEnd(0));
        if (!open.hasMatch())
            continue;
        const qsizetype close = sql.indexOf(open.captured(0), open.capturedEnd(0));
        const qsizetype semi = close < 0 ? -1 : sql.indexOf(u';', close + open.capturedLength(0));
        if (semi < 0)
            throw db::DbError(QStringLiteral("数据库定义文件中的函数%1没有结束").arg(m.captured(2)));
        out << sql.mid(start, semi + 1 - start).trimmed();
    }
    return out;
}

// The statements of a file without the comment above the first: the script splitter knows a
// SQLite trigger (whose body ends lines with semicolons) by the statement's first words.
QString withoutHeading(const QString &sql)
{
    static const QRegularExpression heading(QStringLiteral("^(?:\\s*--[^\\n]*\\n|\\s*\\n)*"));
    return QString(sql).remove(heading);
}

struct Routine
{
    QString identity, arguments, result, kind;
    bool operator==(const Routine &o) const
    {
        return arguments == o.arguments && result == o.result && kind == o.kind;
    }
};

QList<Routine> routines(db::Connection &con, const QString &where, const QVariantMap &params)
{
    QList<Routine> out;
    for (auto r = con.exec(QStringLiteral("select pg_get_function_identity_arguments(p.oid), pg_get_function_arguments(p.oid), "
                                          "coalesce(pg_get_function_result(p.oid), ''), p.prokind::text from pg_proc p where ")
                               + where,
                           params);
         r.next();)
        out << Routine{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
    return out;
}

// The routines the file makes, as the server spells their arguments and results: each statement
// is made once under a temporary name without checking its body.
QList<Routine> routinesOfFile(db::Connection &con, const Definition &d)
{
    static const QRegularExpression name(QStringLiteral("^(\\s*create\\s+(?:or\\s+replace\\s+)?(?:function|procedure)\\s+)"
                                                        "[A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<Routine> out;
    for (QString stmt : functionStatements(d.sql)) {
        stmt.replace(name, QStringLiteral("\\1pg_temp.tavrel_probe"));
        con.execute(QStringLiteral("select set_config('check_function_bodies', 'off', true)"));
        con.executeScript(stmt);
        con.execute(QStringLiteral("select set_config('check_function_bodies', 'on', true)"));
        const QList<Routine> made =
            routines(con, QStringLiteral("p.proname = 'tavrel_probe' and p.pronamespace = pg_my_temp_schema()"), {});
        for (const Routine &r : made) {
            con.execute(QStringLiteral("drop routine pg_temp.tavrel_probe(%1)").arg(r.identity));
            out << r;
        }
    }
    return out;
}

QSet<QString> lowerSet(db::Connection &con, const QString &sql)
{
    QSet<QString> out;
    for (auto r = con.exec(sql); r.next();)
        out.insert(r.value(0).toString().toLower());
    return out;
}

// The objects the database holds: "function name", "view name", "trigger name on table".
QSet<QString> presentObjects(db::Connection &con)
{
    if (con.dialect() == db::Dialect::PostgreSQL)
        return lowerSet(con, QStringLiteral(
            "select 'function ' || case when n.nspname = current_schema() then p.proname else n.nspname || '.' || p.proname end "
            "  from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
            " where n.nspname not in ('pg_catalog', 'information_schema') "
            "union all select 'view ' || case when n.nspname = current_schema() then c.relname else n.nspname || '.' || c.relname end "
            "  from pg_class c join pg_namespace n on n.oid = c.relnamespace "
            " where c.relkind = 'v' and n.nspname not in ('pg_catalog', 'information_schema') "
            "union all select 'trigger ' || t.tgname || ' on ' || c.relname from pg_trigger t join pg_class c on c.oid = t.tgrelid "
            " where not t.tgisinternal"));
    return lowerSet(con, QStringLiteral("select type || ' ' || name || case when type = 'trigger' then ' on ' || tbl_name else '' end "
                                        "  from sqlite_master where type in ('view', 'trigger')"));
}

QString objectKey(Definition::Kind kind, const QString &name, const QString &table)
{
    switch (kind) {
    case Definition::Kind::Function:
        return QStringLiteral("function ") + name.toLower();
    case Definition::Kind::View:
        return QStringLiteral("view ") + name.toLower();
    case Definition::Kind::Trigger:
        break;
    }
    return QStringLiteral("trigger %1 on %2").arg(name.toLower(), table.toLower());
}

QString objectKey(const Definition &d)
{
    return objectKey(d.kind, d.name, d.table);
}

// The shipped files of the engine, as the build read them.
QList<const DefinitionDigest *> shippedDigests(db::Dialect dialect)
{
    QList<const DefinitionDigest *> out;
    for (int i = 0; i < shippedDefinitionDigestCount; ++i) {
        const DefinitionDigest &d = shippedDefinitionDigests[i];
        if (d.kind == Definition::Kind::Function && dialect != db::Dialect::PostgreSQL)
            continue;
        if (forEngine(QLatin1String(d.path), dialect))
            out << &d;
    }
    return out;
}

// Whether the database records every shipped definition as shipped and nothing else: what every
// start finds but the first after an upgrade, decided without reading the files.
bool recordedAsShipped(const QList<const DefinitionDigest *> &shipped, const QHash<QString, QString> &stored)
{
    if (stored.size() != shipped.size())
        return false;
    for (const DefinitionDigest *d : shipped)
        if (stored.value(QLatin1String(d->path)) != QLatin1String(d->hash))
            return false;
    return true;
}

// Recorded while migrations are pending and removed with the other records of no shipped file by
// the definitions that follow them; left behind by a start that ended between the two, it makes
// the next start look for objects a migration dropped.
const QLatin1String pendingMark("(migrations pending)");

void dropViews(db::Connection &con, const QList<Definition> &defs, const QSet<QString> &present)
{
    QStringList names;
    for (const Definition &d : defs)
        if (d.kind == Definition::Kind::View && present.contains(objectKey(d)))
            names << d.name;
    if (names.isEmpty())
        return;
    // The names come from the program's own files. The server drops views that read each other in
    // one statement; SQLite keeps no such links.
    if (con.dialect() == db::Dialect::PostgreSQL)
        con.execute(QStringLiteral("drop view if exists %1").arg(names.join(QStringLiteral(", "))));
    else
        for (const QString &n : names)
            con.execute(QStringLiteral("drop view if exists %1").arg(n));
}
} // namespace

namespace {
// The engine's definitions as the build described them, without their texts.
QList<Definition> described(db::Dialect dialect)
{
    QList<Definition> out;
    for (const DefinitionDigest *digest : shippedDigests(dialect)) {
        Definition d;
        d.kind = digest->kind;
        d.path = QLatin1String(digest->path);
        d.name = QLatin1String(digest->name);
        d.table = QLatin1String(digest->table);
        d.hash = QLatin1String(digest->hash);
        out << d;
    }
    return out;
}
} // namespace

QList<Definition> definitions(db::Dialect dialect)
{
    QList<Definition> out = described(dialect);
    for (Definition &d : out) {
        d.sql = readFile(QStringLiteral(":/schema/") + d.path);
        const bool portable = !d.path.endsWith(QLatin1String(".pg.sql")) && !d.path.endsWith(QLatin1String(".sqlite.sql"));
        if (portable && d.kind == Definition::Kind::View)
            d.sql = mapPortableDdl(d.sql, dialect);
    }
    return out;
}

void markDefinitionsPending(db::Connection &con)
{
    if (con.tableColumns(QStringLiteral("schema_definition")).isEmpty())
        return; // a database from before the records: every definition is made
    con.execute(QStringLiteral("delete from schema_definition where name = :n"), {{QStringLiteral("n"), QString(pendingMark)}});
    con.execute(QStringLiteral("insert into schema_definition (name, hash, applied_at) values (:n, '', :t)"),
                {{QStringLiteral("n"), QString(pendingMark)},
                 {QStringLiteral("t"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
}

void dropDefinedViews(db::Connection &con)
{
    const QList<Definition> defs = described(con.dialect());
    db::Transaction tx(con);
    dropViews(con, defs, presentObjects(con));
    tx.commit();
}

int applyDefinitions(db::Connection &con, bool objectsMayBeMissing)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    db::Transaction tx(con);
    if (pg) // the same lock as the migrations: two workstations starting at once take turns
        con.execute(QStringLiteral("select pg_advisory_xact_lock(73700001)"));
    QHash<QString, QString> stored;
    for (auto r = con.exec(QStringLiteral("select name, hash from schema_definition")); r.next();)
        stored.insert(r.value(0).toString(), r.value(1).toString());
    if (!objectsMayBeMissing && !stored.contains(pendingMark) && recordedAsShipped(shippedDigests(con.dialect()), stored)) {
        tx.commit();
        return 0;
    }
    const QSet<QString> present = presentObjects(con);
    const QList<Definition> defs = definitions(con.dialect());
    QList<const Definition *> todo;
    bool viewsAgain = false;
    for (const Definition &d : defs) {
        if (stored.value(d.path) == d.hash && present.contains(objectKey(d)))
            continue;
        todo << &d;
        viewsAgain |= d.kind == Definition::Kind::View;
    }
    QSet<QString> shipped;
    for (const Definition &d : defs)
        shipped.insert(d.path);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!shipped.contains(it.key()))
            con.execute(QStringLiteral("delete from schema_definition where name = :n"), {{QStringLiteral("n"), it.key()}});
    if (todo.isEmpty()) {
        tx.commit();
        return 0;
    }

    // A routine the file no longer makes as the database holds it (other arguments, names,
    // defaults or result) cannot be replaced: it is dropped, and the views that may call it with it.
    QStringList drops;
    if (pg) {
        for (const Definition *d : std::as_const(todo)) {
            if (d->kind != Definition::Kind::Function)
                continue;
            const QList<Routine> wanted = routinesOfFile(con, *d);
            const qsizetype dot = d->name.indexOf(u'.');
            const QString schemaName = dot < 0 ? QString() : d->name.left(dot).toLower();
            const QString bare = d->name.mid(dot + 1).toLower();
            for (const Routine &held : routines(con, QStringLiteral("p.proname = :n and p.pronamespace = (case when :s = '' then "
                                                                    "current_schema() else :s end)::regnamespace"),
                                                {{QStringLiteral("n"), bare}, {QStringLiteral("s"), schemaName}}))
                if (!wanted.contains(held))
                    drops << QStringLiteral("drop routine %1(%2)").arg(d->name, held.identity);
        }
    }
    if (!drops.isEmpty())
        viewsAgain = true;
    if (viewsAgain) {
        dropViews(con, defs, present);
        for (const Definition &d : defs)
            if (d.kind == Definition::Kind::View && !todo.contains(&d))
                todo << &d;
    }
    for (const QString &drop : std::as_const(drops))
        con.execute(drop);
    for (const Definition *d : std::as_const(todo))
        if (d->kind == Definition::Kind::Trigger)
            con.execute(pg ? QStringLiteral("drop trigger if exists %1 on %2").arg(d->name, d->table)
                           : QStringLiteral("drop trigger if exists %1").arg(d->name));

    // Functions, then views, then triggers; a file that needs one made later is tried again.
    std::stable_sort(todo.begin(), todo.end(), [](const Definition *a, const Definition *b) { return a->kind < b->kind; });
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    int applied = 0;
    while (!todo.isEmpty()) {
        QList<const Definition *> failed;
        QString firstError;
        for (const Definition *d : std::as_const(todo)) {
            try {
                db::Transaction step(con);
                con.executeScript(withoutHeading(d->sql));
                step.commit();
            } catch (const db::DbError &e) {
                if (firstError.isEmpty())
                    firstError = QStringLiteral("%1: %2").arg(d->path, e.message());
                failed << d;
                continue;
            }
            con.execute(QStringLiteral("delete from schema_definition where name = :n"), {{QStringLiteral("n"), d->path}});
            con.execute(QStringLiteral("insert into schema_definition (name, hash, applied_at) values (:n, :h, :t)"),
                        {{QStringLiteral("n"), d->path}, {QStringLiteral("h"), d->hash}, {QStringLiteral("t"), now}});
            ++applied;
        }
        if (failed.size() == todo.size())
            throw db::DbError(QStringLiteral("数据库定义文件未能应用: %1").arg(firstError));
        todo = failed;
    }
    tx.commit();
    con.clearSchemaCache();
    return applied;
}

} // namespace schema
