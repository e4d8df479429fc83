#pragma once
#include <QString>
#include <QUrl>

namespace sys {

// The help is a Qt help collection in the "help" folder beside the program: <name>.qhc and the
// compiled pages <name>.qch, one page per window (the window's name + ".htm") and "WELCOME.htm".
// Each program has its own collection with its own windows' pages; the name is "Tavrel" unless
// the program chooses another (setCollectionName).
// The program's help window shows it; the caller shows brokenHelpMessage() when a page cannot be
// shown, so this layer needs no dialogs.
class HelpService
{
public:
    static QString brokenHelpMessage();
    static QString helpFolder();
    // The collection the program shows: "Tavrel" (the full edition's) or "TavrelSimple".
    static QString collectionName();
    static void setCollectionName(const QString &name);
    // The shipped collection file, help/<name>.qhc.
    static QString collectionFile();
    // The compiled pages the collection names, help/<name>.qch.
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
