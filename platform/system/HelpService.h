#pragma once
#include <QString>

namespace sys {

// Help pages are HTML files in the "help" folder beside the program, one per window (the
// window's name + ".htm") and "WELCOME.htm". The caller shows brokenHelpMessage() when
// showHelp() returns false, so this layer needs no dialogs.
class HelpService
{
public:
    static QString brokenHelpMessage();
    static QString helpFolder();
    // The page's path, or an empty text when topic is not a plain file name.
    static QString pagePath(const QString &topic);
    // Opens the page through the desktop; false when it is missing or cannot be opened.
    static bool showHelp(const QString &topic);
};

} // namespace sys
