#pragma once
#include <QString>
#include <QUrl>

namespace sys {

// The help is a Qt help collection in the "help" folder beside the program: Tavrel.qhc and the
// compiled pages Tavrel.qch, one page per window (the window's name + ".htm") and "WELCOME.htm".
// The program's help window shows it; the caller shows brokenHelpMessage() when a page cannot be
// shown, so this layer needs no dialogs.
class HelpService
{
public:
    static QString brokenHelpMessage();
    static QString helpFolder();
    // The shipped collection file, help/Tavrel.qhc.
    static QString collectionFile();
    // The compiled pages the collection names, help/Tavrel.qch.
    static QString compiledPagesFile();
    // The folder where the help window keeps its working copy of the collection and the index of
    // its full-text search (the program's folder may be read-only): the user's cache folder.
    static QString workFolder();
    // The page's address inside the collection, or an invalid address when topic is not a
    // plain page name.
    static QUrl pageUrl(const QString &topic);
    // The start page, WELCOME.htm.
    static QUrl startPageUrl();
};

} // namespace sys
