#pragma once
// Menus, drop-down lists and pickers that open as popup windows open wholly on the screen they
// open on: one that would run past an edge (a menu that grows after it was placed, a list under
// an edit near the screen's bottom, a window standing partly off the screen) is moved back in,
// above its anchor when it has no room below.
class QMenu;
class QObject;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace widgets {

// The screen area a popup of that geometry belongs on: the available geometry of the screen
// holding its top-left corner, else the screen it overlaps most, else the primary screen.
QRect PopupScreenArea(const QRect &popup);
// Where a popup of size opens under anchor (global), or above it when it has no room below,
// kept wholly within area (a popup larger than the area keeps its top-left corner in it).
QPoint PopupPositionFor(const QRect &anchor, const QSize &size, const QRect &area);
// Keeps every popup window of the application (a QMenu, any widget shown with Qt::Popup) wholly
// on its screen as it shows and as it grows. Installed once by the programs.
void KeepPopupsOnScreen(QObject *application);
// Lays the menu out as it is now and opens it under anchor, on the screen.
void PopupOnScreen(QMenu *menu, QWidget *anchor);

} // namespace widgets
