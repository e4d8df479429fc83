#pragma once
// The rights catalogue of the full edition: the rights actions (ActionList2), one per document
// command right and a few special rights, and the rights tree MainMenu1, a menu that is never
// shown and under which the user-control component stores and applies the rights. The objectName
// of every item is the key stored in UserPowerTable, so these names are stored data: never rename.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include "login/RightsActions.h"
#include <functional>

class QAction;
class QMenu;
class QWidget;

struct RightsItemDef
{
    int depth;          // 0 for the ten groups
    QString key;        // the item's component name, the stored key of the right
    QString actionName; // the function or rights action the item carries, or empty
    QString caption;
    bool hidden;
};

// The rights tree in tree order (a group item before its sub-items).
QList<RightsItemDef> RightsTreeDefinition();
// Every rights key (item name), in tree order.
QStringList RightsCatalogueKeys();

struct RightsCatalogue
{
    QMenu *MainMenu1 = nullptr;
    QList<QAction *> ActionList2;
    QHash<QString, QAction *> items; // item name -> item action
};

// Builds the tree and the rights actions as children of owner (the main window, so that its
// action look-up by name finds them). functionAction gives the main window's function action of
// a name; an item whose function action is not there yet still gets its item, carrying the
// action's name, and finds the action by name when the rights are applied. The item's action is
// what windows read; an action carried by two items takes the state of the later one.
RightsCatalogue BuildRightsCatalogue(QWidget *owner, const std::function<QAction *(const QString &actionName)> &functionAction);

// Add actions whose document window is not registered yet are disabled with the tooltip
// "窗口尚未提供"; the others follow the user's rights. Call again after windows register.
void RefreshCatalogueAvailability(const RightsCatalogue &catalogue);

// The window of an add action, found registered, is given this dynamic property (true) before it
// is shown: the document base puts the master dataset into insert state when it sees it.
inline constexpr char OpenInInsertStateProperty[] = "openInInsertState";
QString WindowNotAvailableTip();
