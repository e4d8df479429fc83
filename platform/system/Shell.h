#pragma once
#include <QString>
#include <functional>

class QUrl;

namespace sys {

// Opens a URL through the desktop (browser, mail program, the file's own application).
bool openUrl(const QUrl &url);
// A path ("Sql.doc", an attachment) or a URL with a scheme ("https://…", "mailto:…").
bool shellOpen(const QString &pathOrUrl);

// Replaces the desktop for tests (nothing is started); an empty function restores it.
using DesktopOpener = std::function<bool(const QUrl &)>;
void setDesktopOpener(DesktopOpener opener);

} // namespace sys
