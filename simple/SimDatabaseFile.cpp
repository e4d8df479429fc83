#include "simple/SimDatabaseFile.h"
#include "database/Definitions.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Migrator.h"
#include "platform/data/SqliteFile.h"
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QRandomGenerator>
#include <QVariant>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sqlite3.h>

namespace simdb {

namespace {

using db::SqliteFile;

sqlite3 *handleOf(db::Connection &con)
{
    return db::SqliteHandle(con);
}

// A new file name beside path, in the same folder, so that the final rename stays on one disk.
QString siblingName(const QString &path, const char *tag)
{
    const QFileInfo fi(path);
    QString candidate;
    do {
        candidate = QStringLiteral("%1/.%2.%3-%4")
                        .arg(fi.absolutePath(), fi.fileName(), QLatin1String(tag))
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(candidate));
    return candidate;
}

// Removes a working file and whatever SQLite left beside it, unless it has been used.
class WorkFile
{
public:
    explicit WorkFile(QString path) : m_path(std::move(path)) {}
    ~WorkFile()
    {
        if (m_keep)
            return;
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    const QString &path() const { return m_path; }
    void keep() { m_keep = true; }

private:
    QString m_path;
    bool m_keep = false;
};

FileResult failed(const QString &detail, const QString &reason = {})
{
    FileResult r;
    r.detail = detail;
    r.reason = reason;
    return r;
}

// The tables and views of a database with their columns, all in lower case.
using SchemaShape = QMap<QString, QSet<QString>>;

SchemaShape shapeOf(sqlite3 *h)
{
    SchemaShape shape;
    QStringList names;
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, "select name from sqlite_master where type in ('table', 'view') "
                                  "and name not like 'sqlite\\_%' escape '\\'",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    for (const QString &name : names) {
        QSet<QString> &columns = shape[name.toLower()];
        sqlite3_stmt *st = nullptr;
        // The name is bound, never pasted: table_info as a table-valued function.
        if (sqlite3_prepare_v2(h, "select name from pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray utf8 = name.toUtf8();
            sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                columns.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).toLower());
        }
        sqlite3_finalize(st);
    }
    return shape;
}

// What this program's migrations and definitions create, learned once by migrating a scratch
// database in memory.
const SchemaShape &programShape()
{
    static const SchemaShape shape = [] {
        SqliteFile scratch;
        if (!scratch.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            throw db::DbError(scratch.error());
        for (const db::Migration &m : schema::migrations(db::Dialect::SQLite))
            if (!scratch.exec(m.sql.toUtf8().constData()))
                throw db::DbError(QStringLiteral("migration %1: %2").arg(m.version).arg(scratch.error()));
        // The views and triggers come from their definition files after the migrations.
        for (const schema::Definition &d : schema::definitions(db::Dialect::SQLite))
            if (!scratch.exec(d.sql.toUtf8().constData()))
                throw db::DbError(QStringLiteral("%1: %2").arg(d.path, scratch.error()));
        return shapeOf(scratch.handle());
    }();
    return shape;
}

// The tables and "table.column"s of the program's schema that h lacks.
QStringList missingFromSchema(sqlite3 *h)
{
    const SchemaShape have = shapeOf(h);
    QStringList missing;
    const SchemaShape &want = programShape();
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        const auto found = have.constFind(it.key());
        if (found == have.cend()) {
            missing << it.key();
            continue;
        }
        for (const QString &column : it.value())
            if (!found->contains(column))
                missing << it.key() + u'.' + column;
    }
    std::sort(missing.begin(), missing.end());
    return missing;
}

FileResult schemaCheck(sqlite3 *h)
{
    QStringList missing;
    try {
        missing = missingFromSchema(h);
    } catch (const db::DbError &e) {
        return failed(e.message());
    }
    if (missing.isEmpty())
        return FileResult{true, {}, {}};
    const QString shown = QStringList(missing.mid(0, 5)).join(QStringLiteral(", ")) +
                          (missing.size() > 5 ? QStringLiteral(" …") : QString());
    return failed(QStringLiteral("missing from the schema: ") + missing.join(QStringLiteral(", ")),
                  QStringLiteral("所选文件缺少本系统的数据表或字段: ") + shown);
}

std::function<void(db::Connection &)> &reopenHook()
{
    static std::function<void(db::Connection &)> hook;
    return hook;
}

bool replaceFile(const QString &from, const QString &to, QString *reason)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec && reason)
        *reason = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

} // namespace

QString RestoreCheckReason(RestoreCheck check, int version, int newestVersion)
{
    switch (check) {
    case RestoreCheck::Ok:
        return {};
    case RestoreCheck::NotDatabase:
        return QStringLiteral("所选文件不是数据库文件");
    case RestoreCheck::NotOurSchema:
        return QStringLiteral("所选文件不是本系统的数据库");
    case RestoreCheck::TooNew:
        return QStringLiteral("数据库版本(%1)比本程序支持的版本(%2)新，请使用新版程序").arg(version).arg(newestVersion);
    }
    return {};
}

FileResult BackupDatabase(db::Connection &con, const QString &target)
{
    if (!handleOf(con))
        return failed(QStringLiteral("no open SQLite connection"));
    if (target.isEmpty())
        return failed(QStringLiteral("no target file"));
    // The copy takes the target's place by a rename: over the open database file (or its log
    // or shared memory) the program would go on writing into a file no longer under that name,
    // and lose all it writes from then on.
    const QFileInfo live(con.settings().database);
    const QFileInfo chosen(target);
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        const QFileInfo own(live.absoluteFilePath() + QLatin1String(suffix));
        const bool same = own.exists() && chosen.exists() ? own.canonicalFilePath() == chosen.canonicalFilePath()
                                                          : own.absoluteFilePath() == chosen.absoluteFilePath();
        if (same)
            return failed(QStringLiteral("target is the open database's own file"),
                          QStringLiteral("不能备份到正在使用的数据库文件"));
    }
    WorkFile work(siblingName(target, "backup"));
    FileResult r;
    if (!db::SqliteBackup(con, work.path(), &r.detail))
        return r;
    r.ok = true;
    if (!replaceFile(work.path(), target, &r.detail))
        return failed(r.detail);
    work.keep();
    return r;
}

RestoreCheck CheckRestoreFile(const QString &file, int newestVersion, int *version)
{
    if (version)
        *version = 0;
    if (!QFileInfo(file).isFile())
        return RestoreCheck::NotDatabase;
    SqliteFile f;
    if (!f.open(file, SQLITE_OPEN_READONLY))
        return RestoreCheck::NotDatabase;
    QString text;
    if (!f.queryText("select max(version) from schema_version", &text)) {
        // A file SQLite cannot read at all, or one without our version table.
        return f.primaryCode() == SQLITE_ERROR ? RestoreCheck::NotOurSchema : RestoreCheck::NotDatabase;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (version)
        *version = ok ? v : 0;
    if (!ok || v < 1)
        return RestoreCheck::NotOurSchema;
    return v > newestVersion ? RestoreCheck::TooNew : RestoreCheck::Ok;
}

FileResult RestoreDatabase(TDM &dm, const QString &source)
{
    if (!handleOf(dm.CON))
        return failed(QStringLiteral("no open SQLite connection"));
    const db::ConnectionSettings settings = dm.CON.settings();
    const QString current = QFileInfo(settings.database).absoluteFilePath();
    const int newest = schema::newestVersion(dm.CON);
    int version = 0;
    const RestoreCheck check = CheckRestoreFile(source, newest, &version);
    if (check != RestoreCheck::Ok) {
        const QString why = RestoreCheckReason(check, version, newest);
        return failed(why, why);
    }

    // Build the new file beside the current one: a checked, standalone copy on this
    // program's schema. Nothing of the current database has been touched yet.
    WorkFile work(siblingName(current, "restore"));
    {
        SqliteFile src;
        if (!src.open(source, SQLITE_OPEN_READONLY))
            return failed(src.error());
        QString why;
        if (!db::SqliteBackup(src.handle(), work.path(), &why))
            return failed(why);
    }
    if (version < newest) {
        db::Connection upgrade;
        db::ConnectionSettings s = settings;
        s.database = work.path();
        if (!upgrade.open(s))
            return failed(upgrade.lastError());
        try {
            schema::migrate(upgrade);
        } catch (const db::DbError &e) {
            return failed(e.message());
        }
        upgrade.close();
    }

    // The candidate, on this program's schema, must hold every table and column the program
    // uses; a file with only a version row would otherwise replace the data.
    {
        SqliteFile candidate;
        if (!candidate.open(work.path(), SQLITE_OPEN_READONLY))
            return failed(candidate.error());
        const FileResult r = schemaCheck(candidate.handle());
        if (!r.ok)
            return r;
    }

    // The shared datasets hold rows of the old database; their users open them again.
    for (db::DataSet *ds : dm.findChildren<db::DataSet *>()) {
        if (ds->isActive()) {
            try {
                ds->close();
            } catch (...) {
                return failed(QStringLiteral("a dataset could not be closed"));
            }
        }
    }
    dm.CON.close();
    auto reopen = [&dm, &settings](FileResult r) {
        try {
            dm.connectWith(settings);
        } catch (const db::DbError &e) {
            r.ok = false;
            r.detail += QLatin1Char('\n') + e.message();
        }
        return r;
    };
    // Our connection was the last one when SQLite removed its log on closing; a log left
    // behind belongs to another program still working on the file.
    if (QFileInfo::exists(current + QStringLiteral("-wal")))
        return reopen(failed(QStringLiteral("write-ahead log left by another connection"),
                             QStringLiteral("数据库正被其他程序使用")));
    // The old file steps aside and stays until the new one has been opened and checked.
    WorkFile old(siblingName(current, "previous"));
    QString reason;
    if (!replaceFile(current, old.path(), &reason))
        return reopen(failed(reason));
    old.keep();
    auto putBack = [&](FileResult r) {
        dm.CON.close();
        // Whatever SQLite left beside the new file must not be read as the old file's log.
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(current + QLatin1String(suffix));
        QFile::remove(current);
        QString why;
        if (!replaceFile(old.path(), current, &why)) {
            // The old data stays in the side file; say where, so nothing is lost.
            r.detail += QStringLiteral("\nthe previous database is kept in ") + old.path() + QStringLiteral(": ") + why;
            return r;
        }
        return reopen(r);
    };
    if (!replaceFile(work.path(), current, &reason))
        return putBack(failed(reason));
    work.keep();
    try {
        dm.connectWith(settings);
        if (reopenHook())
            reopenHook()(dm.CON);
    } catch (const db::DbError &e) {
        return putBack(failed(e.message()));
    }
    sqlite3 *reopened = handleOf(dm.CON);
    if (!reopened)
        return putBack(failed(QStringLiteral("the restored database did not open")));
    const FileResult checked = schemaCheck(reopened);
    if (!checked.ok)
        return putBack(checked);
    QFile::remove(old.path());
    return FileResult{true, {}, {}};
}

void SetRestoreReopenHook(std::function<void(db::Connection &)> hook)
{
    reopenHook() = std::move(hook);
}

} // namespace simdb
