#pragma once
// Rights: the enabled state of the items of the owner window's rights menu and of the actions
// they carry. A right is held when UserPowerTable has a row (IdUser, Modulo, ObjName) with the
// item's objectName; the user holds his own rights and those of his role.
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TQuvUserControl;

// ---- state of an action that carries a right ----
// An action is enabled when the user holds its right ("granted") and its window exists
// ("available", set by the main window for actions whose window is not built yet). Both are kept
// as dynamic properties so that neither setting undoes the other; an unset property counts as true.
void SetActionGranted(QAction *action, bool granted);
void SetActionAvailable(QAction *action, bool available);
bool ActionGranted(const QAction *action);
bool ActionAvailable(const QAction *action);

// ---- the rights tree ----
// An item of the rights menu may carry an action: the item is the right's key (its objectName),
// the action is what windows read. The item keeps the action's name in its data, so the action
// is found by name in the menu's owner window when it was not there yet when the tree was built.
void SetRightsItemAction(QAction *item, QAction *action, const QString &actionName);
QAction *RightsItemAction(const QAction *item);
// Every item of the menu, depth-first in tree order (a group item before its sub-items);
// separators are left out.
QList<QAction *> RightsMenuItems(const QMenu *menu);

enum class RightsMode {
    Set, // items and actions get exactly the rights in the key list
    Add  // rights in the key list are switched on; nothing is switched off
};
// Visibility: an item without the right is hidden only while menuVisible is false, and a right
// shows again only what the rights hid; an item hidden by its window stays hidden.
struct RightsApplyOptions
{
    bool menuVisible = true;   // an item without the right stays visible (disabled)
    bool actionVisible = true; // likewise for the extra actions
    std::function<void(QAction *item)> afterMenuItem;
    std::function<void(QAction *action)> afterAction;
};
// One pass over the menu's items (in tree order, so an action carried by two items ends with
// the state of the later one) and then over the extra actions.
void ApplyRightsKeys(const QMenu *menu, const QList<QAction *> &actions, const QSet<QString> &keys,
                     RightsMode mode, const RightsApplyOptions &options = {});

// ---- the rights dialog ----
// Texts of the rights dialog (settings group "Permissao"), with the values both programs set.
struct TPermissFormMSG
{
    QString WindowCaption = QStringLiteral("权限管理");
    QString LabelUsuario = QStringLiteral("用户权限: ");
    QString LabelPerfil = QStringLiteral("角色权限: ");
    QString PageMenu = QStringLiteral("菜单");
    QString PageActions = QStringLiteral("单据");
    QString BtLibera = QStringLiteral("全选(&A)");
    QString BtBloqueia = QStringLiteral("清空(&I)");
    QString BtGravar = QStringLiteral("保存(&S)");
    QString BtCancelar = QStringLiteral("退出(&C)");
};

// Grants the rights of one user or role: one tree of the rights menu's items, one of the extra
// actions grouped by category. A node is unticked (0), ticked (1) or held through the user's
// role (2, fixed here and never stored for the user).
class TUserPermis : public QDialog
{
    Q_OBJECT
public:
    // Partly: a category group some of whose actions are ticked (groups only, never stored).
    enum NodeState { NotHeld = 0, Held = 1, ThroughRole = 2, Partly = 3 };
    struct Subject
    {
        int id = 0;
        bool role = false;
        QString name;     // the user's login name, or the role's name
        int belongTo = 0; // a user's role, 0 for none
    };

    TUserPermis(TQuvUserControl &userControl, const Subject &subject, const TPermissFormMSG &texts = {},
                QWidget *parent = nullptr);

    QLabel *LbDescricao = nullptr; // "用户权限: " or "角色权限: "
    QLabel *lbUser = nullptr;      // the subject's name
    QTabWidget *PageControl1 = nullptr;
    QWidget *PageMenu = nullptr;
    QWidget *PageAction = nullptr;
    QTreeWidget *TreeMenu = nullptr;
    QTreeWidget *TreeAction = nullptr;
    QPushButton *BtLibera = nullptr;
    QPushButton *BtBloqueia = nullptr;
    QPushButton *BtGrava = nullptr;
    QPushButton *BtCancel = nullptr;

    static QString groupKey() { return QStringLiteral("Grupo"); }
    static QString noMenuMessage() { return QStringLiteral("没有相应的菜单"); }
    static QString nodeKey(const QTreeWidgetItem *node);
    static int nodeState(const QTreeWidgetItem *node);
    static bool isGroupNode(const QTreeWidgetItem *node);
    // The node of a key, in either tree; nullptr when there is none.
    QTreeWidgetItem *findNode(const QString &key) const;

    // Toggles a node between unticked and ticked (a role-held node does not change); a category
    // group of the actions page ticks all its actions, or clears them when all are ticked.
    void toggleNode(QTreeWidgetItem *node);
    // "全选" / "清空" on the page in view.
    void setAllOnPage(bool held);
    // Replaces the subject's rows of this application id by the ticked nodes, in one
    // transaction; throws db::DbError and leaves the rows as they were when a statement fails.
    void saveRights();

private:
    void buildMenuTree();
    void buildActionTree();
    void markNodes();
    void setNodeState(QTreeWidgetItem *node, int state);
    void markGroups();
    QSet<QString> readRights(int id) const;
    QStringList tickedKeys() const;

    TQuvUserControl &m_uc;
    Subject m_subject;
};
