#include "database/Schema.h"
#include "database/Definitions.h"
#include "database/PortableDdl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Migrator.h"
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <algorithm>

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

namespace {
// A data move that needs a function or view at its moment names its file on a line
// "-- needs: functions/NAME.sql" (or views/, triggers/); the line is replaced by the file's text
// for the engine, so the definition is written once, in its file.
void expandNeeds(QList<db::Migration> &migrations, db::Dialect dialect)
{
    static const QRegularExpression needs(QStringLiteral("^--\\s*needs:\\s*(\\S+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    QHash<QString, QString> byPath;
    for (db::Migration &m : migrations) {
        if (!m.sql.contains(QLatin1String("-- needs:")))
            continue;
        if (byPath.isEmpty()) {
            static const QRegularExpression engine(QStringLiteral("\\.(pg|sqlite)\\.sql$"));
            for (const Definition &d : definitions(dialect))
                byPath.insert(QString(d.path).replace(engine, QStringLiteral(".sql")), d.sql);
        }
        QString out;
        qsizetype last = 0;
        for (auto it = needs.globalMatch(m.sql); it.hasNext();) {
            const auto hit = it.next();
            const auto def = byPath.constFind(hit.captured(1));
            if (def == byPath.constEnd())
                throw db::DbError(QStringLiteral("数据库升级%1需要的定义文件%2不存在").arg(m.version).arg(hit.captured(1)));
            out += QStringView(m.sql).mid(last, hit.capturedStart(0) - last);
            out += *def;
            if (!out.endsWith(u'\n'))
                out += u'\n';
            last = hit.capturedEnd(0);
        }
        out += QStringView(m.sql).mid(last);
        m.sql = out;
    }
}
} // namespace

QList<db::Migration> migrations(db::Dialect dialect)
{
    QList<db::Migration> out = combineMigrations(db::Migrator::load(QStringLiteral(":/schema/tables")),
                                                 db::Migrator::load(engineFolder(dialect)), dialect);
    expandNeeds(out, dialect);
    return out;
}

QList<db::Migration> migrations(const db::Connection &con)
{
    return migrations(con.dialect());
}

namespace {
// The newest migration's number, from the file names of both folders alone.
int newestVersion(db::Dialect dialect)
{
    int newest = 0;
    for (const QString &dir : {QStringLiteral(":/schema/tables"), engineFolder(dialect)})
        for (int v : db::Migrator::versions(dir))
            newest = std::max(newest, v);
    return newest;
}
} // namespace

int newestVersion(const db::Connection &con)
{
    return newestVersion(con.dialect());
}

int migrate(db::Connection &con)
{
    db::Migrator m(con);
    const db::Dialect dialect = con.dialect();
    const int newest = newestVersion(dialect);
    // The views stand on columns a pending migration may change: they are made again after it.
    const int current = m.currentVersion();
    const bool pending = current < newest;
    if (current > 0 && pending) {
        markDefinitionsPending(con);
        dropDefinedViews(con);
    }
    const int applied = m.migrate(newest, [dialect] { return migrations(dialect); });
    return applied + applyDefinitions(con, pending || applied > 0);
}

namespace {
// A demo area file's name without its engine part: "NN_area.sql", "NN_area.pg.sql" and
// "NN_area.sqlite.sql" all give "NN_area".
QString areaStem(const QString &name)
{
    for (const QLatin1String suffix : {QLatin1String(".pg.sql"), QLatin1String(".sqlite.sql"), QLatin1String(".sql")}) {
        if (name.endsWith(suffix))
            return name.chopped(suffix.size());
    }
    return name;
}

QStringList demoAreaFiles(db::Dialect dialect)
{
    const QString own = dialect == db::Dialect::PostgreSQL ? QStringLiteral(".pg.sql") : QStringLiteral(".sqlite.sql");
    const QString other = dialect == db::Dialect::PostgreSQL ? QStringLiteral(".sqlite.sql") : QStringLiteral(".pg.sql");
    QStringList names = QDir(QStringLiteral(":/schema/seed/area")).entryList({QStringLiteral("*.sql")}, QDir::Files);
    names.removeIf([&](const QString &name) { return name.endsWith(other); });
    // Areas in name order; within an area the shared rows come first, then the engine's own,
    // which may build on them (a line selecting its order's process row).
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const QString sa = areaStem(a), sb = areaStem(b);
        if (sa != sb)
            return sa < sb;
        return !a.endsWith(own) && b.endsWith(own);
    });
    for (QString &name : names)
        name.prepend(QStringLiteral(":/schema/seed/area/"));
    return names;
}
} // namespace

int ensureAccountPeriods(db::Connection &con, const QDate &date)
{
    if (con.dialect() == db::Dialect::PostgreSQL) {
        auto r = con.exec(QStringLiteral("select ensure_account_periods(:d)"), {{QStringLiteral("d"), date}});
        return r.next() ? r.value(0).toInt() : 0;
    }
    const QString sql = readResource(engineFolder(con.dialect()) + QStringLiteral("/ensure_account_periods.sql"));
    db::Transaction tx(con);
    int added = con.execute(sql, {{QStringLiteral("year"), date.year()}});
    if (date.month() == 12)
        added += con.execute(sql, {{QStringLiteral("year"), date.year() + 1}});
    tx.commit();
    return added;
}

CodeRule readCodeRule(db::Connection &con, const QString &name)
{
    CodeRule rule{name, false, {}};
    auto r = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = :n"), {{QStringLiteral("n"), name}});
    rule.present = r.next();
    if (rule.present)
        rule.value = r.value(0);
    return rule;
}

void writeCodeRule(db::Connection &con, const CodeRule &rule)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = :n"), {{QStringLiteral("n"), rule.name}});
    if (rule.present)
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:n, :v)"),
                    {{QStringLiteral("n"), rule.name}, {QStringLiteral("v"), rule.value}});
}

namespace {
// The demo's bills and movements are dated from the day it is made: its openings at the end of
// the month two years before this one, its bills since. Every month from there to the current one
// gets its open period, so each bill lies in a period and its period's rules (closing, the
// un-audit of an earlier month) hold for it.
void addDemoPeriods(db::Connection &con, const QDate &today)
{
    QSet<QString> present;
    for (auto r = con.exec(QStringLiteral("select fstrPeriodID from AccountPeriod")); r.next();)
        present.insert(r.value(0).toString().trimmed());
    for (QDate m = QDate(today.year(), today.month(), 1).addMonths(-24); m <= today; m = m.addMonths(1)) {
        const QString id = m.toString(QStringLiteral("yyyyMM"));
        if (present.contains(id))
            continue;
        con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) values (:id, :s, :e, 0)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("s"), QDateTime(m, QTime(0, 0))},
                     {QStringLiteral("e"), QDateTime(m.addMonths(1).addDays(-1), QTime(0, 0))}});
    }
}

// Within one moment: stock comes in before it goes out, a source is audited before the bills
// that name it, money last. A kind outside the list comes after them.
int kindRank(const QString &kind)
{
    static const QStringList order{
        QStringLiteral("SOD"), QStringLiteral("RKD"), QStringLiteral("RIW"), QStringLiteral("CTD"),
        QStringLiteral("YWD"), QStringLiteral("GZD"), QStringLiteral("LLD"), QStringLiteral("LDC"),
        QStringLiteral("WXD"), QStringLiteral("PKD"), QStringLiteral("PDD"), QStringLiteral("BFD"),
        QStringLiteral("CKD"), QStringLiteral("BGJ"), QStringLiteral("SSD"), QStringLiteral("ROW"),
        QStringLiteral("CFD"), QStringLiteral("CCP"), QStringLiteral("SWK"), QStringLiteral("SKD"),
        QStringLiteral("FKD"), QStringLiteral("XZD"), QStringLiteral("TJD")};
    const int i = int(order.indexOf(kind.trimmed().toUpper()));
    return i < 0 ? int(order.size()) : i;
}
} // namespace

QList<DemoAudit> demoAuditPlan(db::Connection &con)
{
    // The seeds date today's bills from the engine's clock (PostgreSQL's is the load
    // transaction's start); a bill planned for an hour still ahead is audited now, so nothing is
    // audited after the demo is made, whatever the hour.
    QDateTime now;
    if (auto r = con.exec(con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral("select localtimestamp(0)")
                                                                   : QStringLiteral("select datetime('now', 'localtime')"));
        r.next())
        now = db::Field::parseDateTime(r.value(0));
    QList<DemoAudit> plan;
    for (auto r = con.exec(QStringLiteral("select kind, no, flag, who, at, option_name, option_value from demo_audits")); r.next();) {
        DemoAudit a;
        a.kind = r.value(0).toString().trimmed().toUpper();
        a.no = r.value(1).toString().trimmed();
        a.flag = r.value(2).isNull() ? QStringLiteral("1") : r.value(2).toString().trimmed();
        a.who = r.value(3).isNull() ? QStringLiteral("admin") : r.value(3).toString().trimmed();
        a.planned = db::Field::parseDateTime(r.value(4));
        a.at = now.isValid() && a.planned > now ? now : a.planned;
        a.optionName = r.value(5).toString().trimmed();
        a.optionValue = r.value(6).toString().trimmed();
        if (!a.at.isValid())
            throw db::DbError(QStringLiteral("演示账套的审核计划中 %1 %2 没有有效的审核时间").arg(a.kind, a.no));
        plan << a;
    }
    std::stable_sort(plan.begin(), plan.end(), [](const DemoAudit &a, const DemoAudit &b) {
        if (a.at != b.at)
            return a.at < b.at;
        if (a.planned != b.planned)
            return a.planned < b.planned;
        if (kindRank(a.kind) != kindRank(b.kind))
            return kindRank(a.kind) < kindRank(b.kind);
        const bool madeA = a.flag == QLatin1String("M"), madeB = b.flag == QLatin1String("M");
        if (madeA != madeB)
            return madeA;
        return a.no < b.no;
    });
    return plan;
}

void loadDemo(db::Connection &con, const DemoAuditStep &audit, const DemoCounterStep &beforeDraws)
{
    // The seed files are written once for both engines; their engine tokens are mapped here.
    // Its dates are written from the day it is made, one day for the whole load.
    const QDate today = QDate::currentDate();
    auto run = [&](const QString &path) {
        const QString text = readResource(path);
        // A file draws through the server's function, or (the simple edition) raises the counter
        // row itself as the program's draw does.
        if (beforeDraws && (text.contains(QLatin1String("Getmaxdjh("), Qt::CaseInsensitive)
                            || text.contains(QLatin1String("Base_BillCounter"), Qt::CaseInsensitive)))
            beforeDraws(con);
        con.executeScript(mapPortableSeed(text, con.dialect(), today));
    };
    loadPlanned(
        con,
        [&] {
            run(QStringLiteral(":/schema/seed/demo.sql"));
            ensureAccountPeriods(con, today);
            addDemoPeriods(con, today);
            run(QStringLiteral(":/schema/seed/demo_users.sql"));
            for (const QString &path : demoAreaFiles(con.dialect()))
                run(path);
        },
        audit);
}

void loadPlanned(db::Connection &con, const std::function<void()> &fill, const DemoAuditStep &audit)
{
    db::Transaction tx(con);
    // The audit plan the seeds fill (see demoAuditPlan), gone with the load.
    con.execute(QStringLiteral("create temp table demo_audits (kind varchar(10) not null, no varchar(40) not null, "
                               "flag varchar(1), who varchar(20), at timestamp not null, option_name varchar(20), "
                               "option_value varchar(40))"));
    fill();
    // The bills are audited as the office audits them, one by one in time order, after every
    // bill is saved: what an audit books (stock, written-back quantities, open amounts) is then
    // the audit functions' own figure, never a seed's.
    for (const DemoAudit &a : demoAuditPlan(con)) {
        // An option the bill was made under is in force for its audit only, then the company's
        // own value (or none) is back.
        const bool option = !a.optionName.isEmpty();
        const CodeRule kept = option ? readCodeRule(con, a.optionName) : CodeRule{};
        if (option)
            writeCodeRule(con, {a.optionName, true, a.optionValue});
        const QString refused = audit(con, a);
        if (option)
            writeCodeRule(con, kept);
        if (!refused.isEmpty())
            throw db::DbError(QStringLiteral("演示账套的单据 %1 %2 (%3) 未能%4: %5")
                                  .arg(a.kind, a.no, a.at.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                                       a.flag == QLatin1String("0")   ? QStringLiteral("消审")
                                       : a.flag == QLatin1String("M") ? QStringLiteral("制单")
                                       : a.flag == QLatin1String("S") ? QStringLiteral("送审")
                                                                      : QStringLiteral("审核"),
                                       refused));
    }
    con.execute(QStringLiteral("drop table demo_audits"));
    tx.commit();
}

} // namespace schema
