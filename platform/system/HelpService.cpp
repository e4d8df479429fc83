#include "platform/system/HelpService.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace sys {

QString HelpService::brokenHelpMessage()
{
    return QStringLiteral("Pelsor.chm 帮助文件损坏！");
}

QString HelpService::helpFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("help"));
}

QString HelpService::pagePath(const QString &topic)
{
    // A topic names one page of the folder, never a path elsewhere.
    if (topic.isEmpty() || topic.contains(u'/') || topic.contains(u'\\') || topic.startsWith(u'.'))
        return {};
    return QDir(helpFolder()).filePath(topic);
}

bool HelpService::showHelp(const QString &topic)
{
    const QString path = pagePath(topic);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return openUrl(QUrl::fromLocalFile(path));
}

} // namespace sys
