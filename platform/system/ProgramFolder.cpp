#include "platform/system/ProgramFolder.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace sys {

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
QString &defaultFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (!defaultFolder().isEmpty())
        return defaultFolder();
    // Before the application object exists (the program opens its database first thing), the
    // folder of the running executable as the application object would give it.
    if (!QCoreApplication::instance())
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    overrideFolder() = folder;
}

void setDefaultProgramFolder(const QString &folder)
{
    defaultFolder() = folder;
}

} // namespace sys
