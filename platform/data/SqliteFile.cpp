#include "platform/data/SqliteFile.h"
#include "platform/data/Connection.h"
#include "platform/data/SqliteSetup.h"
#include <QFile>
#include <sqlite3.h>

namespace db {

sqlite3 *SqliteHandle(Connection &con)
{
    if (!con.isOpen() || con.dialect() != Dialect::SQLite)
        return nullptr;
    return static_cast<sqlite3 *>(con.nativeHandle());
}

SqliteFile::~SqliteFile()
{
    close();
}

bool SqliteFile::open(const QString &path, int flags)
{
    close();
    detail::setUpSqlite();
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_error = m_h ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QStringLiteral("out of memory");
        close();
        return false;
    }
    sqlite3_extended_result_codes(m_h, 1);
    return true;
}

void SqliteFile::close()
{
    if (m_h)
        sqlite3_close_v2(m_h);
    m_h = nullptr;
}

bool SqliteFile::exec(const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(m_h, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(m_h));
    sqlite3_free(msg);
    return false;
}

bool SqliteFile::queryText(const char *sql, QString *out)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char *t = sqlite3_column_text(st, 0);
            *out = t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            *out = QString();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        m_code = rc & 0xff;
        m_error = QString::fromUtf8(sqlite3_errmsg(m_h));
    }
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

bool SqliteBackup(Connection &con, const QString &destPath, QString *error)
{
    sqlite3 *src = SqliteHandle(con);
    if (!src) {
        if (error)
            *error = QStringLiteral("no open SQLite connection");
        return false;
    }
    return SqliteBackup(src, destPath, error);
}

bool SqliteBackup(sqlite3 *src, const QString &destPath, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    SqliteFile dest;
    if (!dest.open(destPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return fail(dest.error());
    sqlite3_busy_timeout(dest.handle(), 5000);
    sqlite3_backup *b = sqlite3_backup_init(dest.handle(), "main", src, "main");
    if (!b)
        return fail(QString::fromUtf8(sqlite3_errmsg(dest.handle())));
    int rc = SQLITE_OK;
    int waits = 0;
    for (;;) {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_DONE)
            break;
        // Another workstation program writing: wait a little and go on; give up after a while.
        const int primary = rc & 0xff;
        if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && ++waits <= 100) {
            sqlite3_sleep(100);
            continue;
        }
        if (primary != SQLITE_OK)
            break;
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        return fail(QString::fromUtf8(sqlite3_errstr(rc)));
    dest.close();
    // The copy carries the source's write-ahead-log mode in its header; opened again it takes
    // that mode, and switching back to a rollback journal makes it a file that travels alone.
    if (!dest.open(destPath, SQLITE_OPEN_READWRITE) || !dest.exec("pragma journal_mode = delete"))
        return fail(dest.error());
    QString check;
    if (!dest.queryText("pragma quick_check", &check) || check != QLatin1String("ok"))
        return fail(check.isEmpty() ? dest.error() : check);
    dest.close();
    QFile::setPermissions(destPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace db
