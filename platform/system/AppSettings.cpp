/*
 * Gives typed access to the program's INI settings, pairing each section and key with the default
 * for a missing entry. Reads go through the one m_ini member, and a change reaches the disk only
 * when that is saved.
 */
#include "platform/system/AppSettings.h"
#include "platform/system/ProgramFolder.h"
#include <QDir>

namespace sys {

namespace {
// Stands for "no choice made"; the report preview likewise takes a printer name of "0" as the
// default printer.
const QString NotSet = QStringLiteral("0");
}

AppSettings::AppSettings(const QString &folder)
    : m_ini(QDir(folder.isEmpty() ? programFolder() : folder).filePath(QLatin1String(FileName)))
{
}

QString AppSettings::printerName1() const
{
    return m_ini.readString(QStringLiteral("djPrintName"), QStringLiteral("PrintName1"), NotSet);
}

QString AppSettings::printerName2() const
{
    return m_ini.readString(QStringLiteral("djPrintName"), QStringLiteral("PrintName2"), NotSet);
}

QString AppSettings::inputMethodName() const
{
    return m_ini.readString(QStringLiteral("Input"), QStringLiteral("Inputname"), NotSet);
}

bool AppSettings::setInputMethodName(const QString &name)
{
    // The value is set before saving, since save writes what m_ini holds. The result tells whether
    // the save succeeded.
    m_ini.writeString(QStringLiteral("Input"), QStringLiteral("Inputname"), name);
    return m_ini.save();
}

QString AppSettings::databaseServer() const
{
    return m_ini.readString(QStringLiteral("Database"), QStringLiteral("Server"), QStringLiteral("localhost"));
}

int AppSettings::databasePort() const
{
    // 5432 is PostgreSQL's standard port.
    return m_ini.readInteger(QStringLiteral("Database"), QStringLiteral("Port"), 5432);
}

QString AppSettings::databaseName() const
{
    return m_ini.readString(QStringLiteral("Database"), QStringLiteral("Database"), QStringLiteral("tavrel"));
}

QString AppSettings::databaseUser() const
{
    return m_ini.readString(QStringLiteral("Database"), QStringLiteral("User"), QStringLiteral("tavrel"));
}

QString AppSettings::simpleDatabasePassword() const
{
    return m_ini.readString(QStringLiteral("Simple"), QStringLiteral("DatabasePassword"),
                            QStringLiteral("mopwelkintry"));
}

} // namespace sys
