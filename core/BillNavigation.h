#pragma once
// The drill-up and drill-down commands of the document windows: a related bill opened in its own
// window, modally.
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class TVazozodarir_OperationDocuFrm;

// Opens the bill in the registered document window of that class and shows it modally. Without a
// bill number, or when no such window is registered, `missing` is shown instead; false then.
bool ShowBillModal(const QString &windowClass, const QString &billNo, const QString &missing);

// Opens the stored bill in the document window and shows it modally, unless it is made out to a
// customer the user may not see (客户查看权限): the registers and pickers do not list such a bill,
// so no drill or push shows it either; the user is told so and false is returned.
bool ShowVisibleBill(TVazozodarir_OperationDocuFrm *window, const QString &billNo);
// The customer a stored bill of the window names (its customer code, or the party of a bill made
// out to a customer); empty when it names none.
QString StoredBillCustomer(const TVazozodarir_OperationDocuFrm &window, const QString &billNo);

// The right that lets the user see a window: the function action of the rights-tree item that
// holds the window's add right (the rights catalogue records it on the add action as "viewRight").
// Empty when no rights tree names the window.
QString WindowViewRight(const QString &windowClass);
// Whether the user may see the window, on any road into it (a drill, a push, a register's
// double click), as the menu asks: true without a main window or a right naming the window.
// When not, and tell, the user is told so.
bool MayViewWindow(const QString &windowClass, bool tell = true);

// A drill command ("上查", "下查" or an item of their menus) that opens a bill in the window of
// `windowClass`. The user's right to see that window comes first, before anything is looked up
// or said about the bill: without it the command is off whenever its menu (or its window) shows,
// and a trigger that still comes is told "您没有查看…的权限" and goes no further. The command
// carries its target as the property "drillTarget", so every drill of every window can be found.
void WireDrill(QAction *item, QMenu *shownIn, const QString &windowClass, std::function<void()> go);
void WireDrill(QAbstractButton *button, const QString &windowClass, std::function<void()> go);
// Whether the user may use a drill to that window: true when the window is not part of the
// program (the drill says so itself) or the right to see it is held.
bool MayDrillTo(const QString &windowClass, bool tell);
