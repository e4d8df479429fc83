#pragma once
// Direct access to SQLite files beside the data layer's connections: a plain handle on a file
// (for checks on a file the program has not opened) and the online backup of an open connection.
#include <QString>

struct sqlite3;

namespace db {
class Connection;

// The sqlite3 handle under an open SQLite connection (both use the one SQLite library of the
// process); null for a closed connection or another engine.
sqlite3 *SqliteHandle(Connection &con);

// One SQLite file opened with sqlite3_open_v2, closed with the object.
class SqliteFile
{
public:
    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // flags as sqlite3_open_v2 takes them (SQLITE_OPEN_*).
    bool open(const QString &path, int flags);
    void close();
    bool exec(const char *sql);
    // The first column of the first row of a query, as text; null when there is no row.
    // False when the statement fails; primaryCode() then tells why.
    bool queryText(const char *sql, QString *out);
    sqlite3 *handle() const { return m_h; }
    QString error() const { return m_error; }
    int primaryCode() const { return m_code; }

private:
    sqlite3 *m_h = nullptr;
    QString m_error;
    int m_code = 0;
};

// Copies the main database of con into a new file at destPath with SQLite's online backup, so
// that what still sits in the write-ahead log is in the copy; the copy is a standalone file
// (rollback journal), passes a quick check and is readable by its owner only. A writer on
// another connection is waited for a while. False with error set when it fails.
bool SqliteBackup(Connection &con, const QString &destPath, QString *error);
// The same from a database handle of its own (a file opened with SqliteFile).
bool SqliteBackup(sqlite3 *src, const QString &destPath, QString *error);

} // namespace db
