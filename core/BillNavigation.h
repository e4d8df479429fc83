#pragma once
// The drill-up and drill-down commands of the document windows: a related bill opened in its own
// window, modally.
#include <QString>

// Opens the bill in the registered document window of that class and shows it modally. Without a
// bill number, or when no such window is registered, `missing` is shown instead; false then.
bool ShowBillModal(const QString &windowClass, const QString &billNo, const QString &missing);

// The right that lets the user see a window: the function action of the rights-tree item that
// holds the window's add right (the rights catalogue records it on the add action as "viewRight").
// Empty when no rights tree names the window.
QString WindowViewRight(const QString &windowClass);
// Whether the user may see the window, on any road into it (a drill, a push, a register's
// double click), as the menu asks: true without a main window or a right naming the window.
// When not, and tell, the user is told so.
bool MayViewWindow(const QString &windowClass, bool tell = true);
