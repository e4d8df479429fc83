#include "platform/system/Shell.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace sys {

namespace {
DesktopOpener &opener()
{
    static DesktopOpener f;
    return f;
}
} // namespace

bool openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool shellOpen(const QString &pathOrUrl)
{
    // Two or more letters before ':' make a scheme; one letter would be a Windows drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(pathOrUrl).hasMatch())
        return openUrl(QUrl(pathOrUrl));
    return openUrl(QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath()));
}

void setDesktopOpener(DesktopOpener f)
{
    opener() = std::move(f);
}

} // namespace sys
