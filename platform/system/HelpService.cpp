/*
 * Builds the file paths and page addresses of the program's help; nothing here opens a file or
 * checks that one exists. One process-wide collection name feeds both file names, so a program
 * with another collection sets it before asking for them. Page addresses do not depend on that
 * name.
 */
#include "platform/system/HelpService.h"
#include "platform/system/ProgramFolder.h"
#include <QDir>
#include <QStandardPaths>

namespace sys {

namespace {
const QString kNamespace = QStringLiteral("tavrel.help");
const QString kVirtualFolder = QStringLiteral("doc");

QString &theCollectionName()
{
    static QString name = QStringLiteral("Tavrel");
    return name;
}
} // namespace

QString HelpService::collectionName()
{
    return theCollectionName();
}

void HelpService::setCollectionName(const QString &name)
{
    theCollectionName() = name;
}

QString HelpService::brokenHelpMessage()
{
    return QStringLiteral("Pelsor.chm 帮助文件损坏！");
}

QString HelpService::helpFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("help"));
}

QString HelpService::collectionFile()
{
    return QDir(helpFolder()).filePath(collectionName() + QStringLiteral(".qhc"));
}

QString HelpService::compiledPagesFile()
{
    return QDir(helpFolder()).filePath(collectionName() + QStringLiteral(".qch"));
}

QString HelpService::workFolder()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An empty path would make QDir mean the current directory, so the temporary folder stands in.
    if (cache.isEmpty())
        cache = QDir::temp().filePath(QStringLiteral("tavrel"));
    return QDir(cache).filePath(QStringLiteral("help"));
}

QUrl HelpService::pageUrl(const QString &topic)
{
    // A topic names one page of the collection, never a path elsewhere.
    if (topic.isEmpty() || topic.contains(u'/') || topic.contains(u'\\') || topic.startsWith(u'.') || topic.contains(u'?')
        || topic.contains(u'#') || topic.contains(u':'))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(kNamespace);
    // WELCOME.htm becomes /doc/WELCOME.htm; the leading slash is needed because the URL has a
    // host.
    url.setPath(u'/' + kVirtualFolder + u'/' + topic);
    return url;
}

QUrl HelpService::startPageUrl()
{
    return pageUrl(QStringLiteral("WELCOME.htm"));
}

} // namespace sys
