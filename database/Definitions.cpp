#include "database/Definitions.h"
#include "database/PortableDdl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QResource>
#include <QSet>

namespace schema {

namespace {
// The names of a resource folder's files. Every program start compares the shipped definitions
// with the database's; listing the folders through QDir made a file-info object for each of
// several hundred entries and matched each against a wildcard, a good part of that check.
class ResourceFolder : QResource
{
public:
    explicit ResourceFolder(const QString &path) : QResource(path), m_path(path) {}
    using QResource::isFile;
    QStringList sqlFiles() const
    {
        QStringList names;
        for (const QString &name : children())
            if (name.endsWith(QLatin1String(".sql")) && ResourceFolder(m_path + u'/' + name).isFile())
                names << name;
        names.sort();
        return names;
    }

private:
    QString m_path;
};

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

QString objectKey(const Definition &d)
{
    switch (d.kind) {
    case Definition::Kind::Function:
        return QStringLiteral("function ") + d.name.toLower();
    case Definition::Kind::View:
        return QStringLiteral("view ") + d.name.toLower();
    case Definition::Kind::Trigger:
        break;
    }
    return QStringLiteral("trigger %1 on %2").arg(d.name.toLower(), d.table.toLower());
}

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

QList<Definition> definitions(db::Dialect dialect)
{
    static const QRegularExpression triggerTable(QStringLiteral("\\bon\\s+([A-Za-z_][A-Za-z0-9_.]*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QList<Definition> out;
    const struct
    {
        const char *folder;
        Definition::Kind kind;
    } folders[] = {{"functions", Definition::Kind::Function}, {"views", Definition::Kind::View}, {"triggers", Definition::Kind::Trigger}};
    for (const auto &f : folders) {
        if (f.kind == Definition::Kind::Function && dialect != db::Dialect::PostgreSQL)
            continue;
        const QString dir = QStringLiteral(":/schema/") + QLatin1String(f.folder);
        for (const QString &file : ResourceFolder(dir).sqlFiles()) {
            if (!forEngine(file, dialect))
                continue;
            Definition d;
            d.kind = f.kind;
            d.path = QLatin1String(f.folder) + u'/' + file;
            d.sql = readFile(dir + u'/' + file);
            const bool portable = !file.endsWith(QLatin1String(".pg.sql")) && !file.endsWith(QLatin1String(".sqlite.sql"));
            if (portable && f.kind == Definition::Kind::View)
                d.sql = mapPortableDdl(d.sql, dialect);
            const auto head = objectHead().match(d.sql);
            if (!head.hasMatch())
                throw db::DbError(QStringLiteral("数据库定义文件%1中没有对象").arg(d.path));
            d.name = head.captured(2);
            if (d.kind == Definition::Kind::Trigger) {
                const auto t = triggerTable.match(d.sql, head.capturedEnd(0));
                if (!t.hasMatch())
                    throw db::DbError(QStringLiteral("数据库定义文件%1中的触发器没有表").arg(d.path));
                d.table = t.captured(1);
            }
            d.hash = QString::fromLatin1(QCryptographicHash::hash(d.sql.toUtf8(), QCryptographicHash::Sha256).toHex());
            out << d;
        }
    }
    return out;
}

void dropDefinedViews(db::Connection &con)
{
    const QList<Definition> defs = definitions(con.dialect());
    db::Transaction tx(con);
    dropViews(con, defs, presentObjects(con));
    tx.commit();
}

int applyDefinitions(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    const QList<Definition> defs = definitions(con.dialect());
    db::Transaction tx(con);
    if (pg) // the same lock as the migrations: two workstations starting at once take turns
        con.execute(QStringLiteral("select pg_advisory_xact_lock(73700001)"));
    QHash<QString, QString> stored;
    for (auto r = con.exec(QStringLiteral("select name, hash from schema_definition")); r.next();)
        stored.insert(r.value(0).toString(), r.value(1).toString());
    const QSet<QString> present = presentObjects(con);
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
