#pragma once
#include "platform/system/IniFile.h"
#include <QString>

namespace sys {

// The settings file "Morvane.dll" beside the program (an INI file despite its name). Read when
// the object is made; a missing file or key gives the defaults. The database password of the
// full edition is never kept here: it comes from libpq's password file or PGPASSWORD.
class AppSettings
{
public:
    static constexpr const char *FileName = "Morvane.dll";

    // folder: where the file lies; empty means programFolder().
    explicit AppSettings(const QString &folder = {});

    QString filePath() const { return m_ini.path(); }
    void reload() { m_ini.reload(); }
    bool save() const { return m_ini.save(); }
    IniFile &ini() { return m_ini; }
    const IniFile &ini() const { return m_ini; }

    // [djPrintName] PrintName1, PrintName2 and [Input] Inputname; each "0" when absent.
    QString printerName1() const;
    QString printerName2() const;
    QString inputMethodName() const;
    // Writes [Input] Inputname and saves the file.
    bool setInputMethodName(const QString &name);

    // [Database]: the full edition's server.
    QString databaseServer() const;  // Server, default "localhost"
    int databasePort() const;        // Port, default 5432
    QString databaseName() const;    // Database, default "tavrel"
    QString databaseUser() const;    // User, default "tavrel"

    // [Simple] DatabasePassword: the simple edition's database password, kept as a setting
    // with its built-in default; the SQLite file itself has no password.
    QString simpleDatabasePassword() const;

private:
    IniFile m_ini;
};

} // namespace sys
