#pragma once
#include "platform/system/HelpService.h"
#include "platform/widgets/HelpWindow.h"
#include "tests/support/ProgramFolderCopy.h"
#include <QDir>
#include <QTextBrowser>
#include <QUrl>

// The help as a person meets it: the collection the build puts beside the programs, and the page
// the program's help window shows after a key press.
namespace testsupport {

// The files the build puts beside the programs (their help collection among them), as a copy the
// test may write its settings into (from a test folder's build).
inline QString shippedProgramFolder()
{
    return privateCopyOf(builtProgramFolder());
}

// The page the help window shows now (empty when none is up); the window is closed, so a later
// key press must show it again.
inline QUrl takeShownHelpPage()
{
    widgets::HelpWindow *help = widgets::HelpWindow::instance();
    if (!help || !help->isVisible())
        return {};
    // A page the window cannot read shows nothing: that is no help either.
    const QUrl page = help->browser()->toPlainText().trimmed().isEmpty() ? QUrl() : help->currentPage();
    help->close();
    return page;
}

} // namespace testsupport
