#pragma once
#include <QString>

class QWidget;

namespace widgets {

// Each user's size, position and maximised state of a window, kept in a layout file's section
// for the window (its object name) under the key "Placement.<user>" as
// "<left>,<top>,<width>,<height>,<maximised>" (the bounds are the window's normal ones).
//
// RememberPlacement lays the user's stored placement over the window now, moved and shrunk
// into the screen it falls on, and stores the placement again each time the window is hidden.
// With nothing stored the window keeps the size it was made with. Calling it again for the same
// window only restores (one watcher a window).
void RememberPlacement(QWidget *window, const QString &iniPath, const QString &user);
// The two halves, for windows and tests that take them apart. restorePlacement returns false when
// the user has nothing stored for the window.
bool RestorePlacement(QWidget *window, const QString &iniPath, const QString &user);
void SavePlacement(const QWidget *window, const QString &iniPath, const QString &user);

} // namespace widgets
