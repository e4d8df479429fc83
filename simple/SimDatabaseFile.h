#pragma once
// Backup and restore of the simple edition's database file. Both work while the program holds
// the file open: the backup reads a consistent snapshot through SQLite's online backup (a plain
// file copy would miss what still sits in the write-ahead log), and the restore builds and checks
// the new file beside the old one before it takes the old one's place in one rename.
#include <QString>
#include <functional>

namespace db {
class Connection;
}
class TDM;

namespace simdb {

enum class RestoreCheck {
    Ok,
    NotDatabase,  // not an SQLite file, or unreadable
    NotOurSchema, // SQLite, but without this system's schema version
    TooNew        // written by a newer program
};

struct FileResult
{
    bool ok = false;
    QString reason; // why it failed, in the user's words (empty when there is nothing to tell)
    QString detail; // the technical cause, for the log
};

// Writes a consistent copy of con's open SQLite database into target. The copy is a standalone
// file (no write-ahead log beside it); an existing target is replaced only when the copy is
// complete.
FileResult BackupDatabase(db::Connection &con, const QString &target);

// Whether file is a database of this system that this program can open: it opens as SQLite and
// its schema version lies between 1 and newestVersion. version gets the version found.
RestoreCheck CheckRestoreFile(const QString &file, int newestVersion, int *version = nullptr);

// Replaces the database behind the data module's connection by the one in source: checks it,
// copies and upgrades it beside the current file and checks that the copy holds every table and
// column of this program's schema; then closes the connection, moves the current file aside,
// renames the copy into its place, opens the connection again and checks the opened database
// the same way. Only then is the previous file removed; any failure puts it back and opens it
// again, so the current data is never lost.
FileResult RestoreDatabase(TDM &dm, const QString &source);

// Runs on the connection just after a restored file has been opened, before its check (tests
// inject a fault here). Empty by default.
void SetRestoreReopenHook(std::function<void(db::Connection &)> hook);

// The reason texts of a refused restore file.
QString RestoreCheckReason(RestoreCheck check, int version, int newestVersion);

} // namespace simdb
