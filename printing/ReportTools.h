#pragma once
// The full edition's main-window tools around reports: the template designer on the fixed
// templates and the database backup.
#include <QString>
#include <functional>

namespace db {
struct ConnectionSettings;
}

// Dumps the connected PostgreSQL database with pg_dump in its custom format into file, on this
// workstation. The password goes through the environment (or libpq's password file), never the
// command line. The dump is written beside the file and replaces it only when pg_dump finished,
// so a failed backup leaves an earlier one intact. False with the reason on failure.
bool DumpDatabase(const db::ConnectionSettings &settings, const QString &file, QString *error = nullptr);

// The backup command: question, file dialog, dump, message.
void RunDatabaseBackup();
// Asks for the backup file; returns empty when the user cancels. Tests replace it.
extern std::function<QString(const QString &proposedName)> ChooseBackupFile;

// Opens the designer on a fixed template file (which exists), name being what the menu calls it;
// the designer saves the file.
void DesignTemplateFile(const QString &path, const QString &name = {});
// The operation log's line for a saved layout: the document or layout by its name, then the
// file or row that keeps it ("保存报表模板：送货单(无抬头)(CKD2)").
QString LayoutSavedLogText(const QString &name, const QString &file);

