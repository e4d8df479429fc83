/*
 * Turns rows of the rights table into enabled and visible states of menu items and actions, and
 * lets those rows be edited in a dialog. Keys read from the database pass through
 * ApplyRightsKeys(), which matches them against object names and records the result as dynamic
 * properties on each QAction. ApplyUserRights() runs it once with the user's own keys and, if he
 * has a role, again with the role's, and that order yields the union. The dialog copies the same
 * menu and action list into two trees, marks them from the stored rows, and on saving replaces the
 * subject's rows in one transaction. Saving changes rows only; menus follow at the next
 * ApplyUserRights().
 */
#include "login/Rights.h"
#include "login/Rights_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "login/QuvUserControl.h"
#include "platform/data/Connection.h"
#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const char *GrantedProperty = "granted";
const char *AvailableProperty = "available";
const char *ItemActionProperty = "rightsAction";

// An invalid QVariant means the property was never set. Counting that as true lets the two setters
// be used independently: SetActionAvailable(a, true) enables an action on which no right was ever
// decided.
bool flag(const QAction *a, const char *name)
{
    const QVariant v = a->property(name);
    return !v.isValid() || v.toBool();
}

// Rights hide an item only when it lacks the right and such items are to be hidden, and show
// again only what they hid: an item the window hides by design (the role item, an entry that
// depends on an option) is never revealed by a right.
void showByRight(QAction *a, bool show)
{
    // The mark records that the rights did the hiding. It is set only on an item that is visible
    // at that moment, so one already hidden by its window gets no mark and stays hidden when the
    // right comes later.
    const char *hiddenByRight = "hiddenByRight";
    if (!show) {
        if (a->isVisible()) {
            a->setProperty(hiddenByRight, true);
            a->setVisible(false);
        }
    } else if (a->property(hiddenByRight).toBool()) {
        // Setting an invalid QVariant removes a dynamic property, so the next hide and show start
        // afresh.
        a->setProperty(hiddenByRight, QVariant());
        a->setVisible(true);
    }
}

// Appends a group item before descending into its submenu. ApplyRightsKeys() depends on this order
// when two items carry the same action.
void collectItems(const QMenu *menu, QList<QAction *> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out << a;
        if (a->menu())
            collectItems(a->menu(), out);
    }
}
} // namespace

// ---- action state ----

void SetActionGranted(QAction *action, bool granted)
{
    // The property is stored first and the enabled state is then worked out from both flags. A
    // granted action whose window is unavailable stays disabled, and becomes enabled as soon as
    // SetActionAvailable() reports true, without the rights being read again.
    action->setProperty(GrantedProperty, granted);
    action->setEnabled(granted && flag(action, AvailableProperty));
}

void SetActionAvailable(QAction *action, bool available)
{
    action->setProperty(AvailableProperty, available);
    action->setEnabled(available && flag(action, GrantedProperty));
}

bool ActionGranted(const QAction *action)
{
    return flag(action, GrantedProperty);
}

bool ActionAvailable(const QAction *action)
{
    return flag(action, AvailableProperty);
}

// ---- rights tree ----

void SetRightsItemAction(QAction *item, QAction *action, const QString &actionName)
{
    item->setData(actionName);
    // A null action is stored too: the property is then valid but holds a null pointer, which
    // tells RightsItemAction() to search by name. That differs from a removed property, which
    // means there is nothing to find.
    item->setProperty(ItemActionProperty, QVariant::fromValue<QObject *>(action));
    // Removing the property when the action dies keeps the item from holding a dangling pointer.
    // With the item as context object, the connection ends if the item is destroyed first.
    if (action)
        QObject::connect(action, &QObject::destroyed, item,
                         [item] { item->setProperty(ItemActionProperty, QVariant()); });
}

// Tries the stored pointer first, then the name. A name found by searching is not written back to
// the item, so the search is repeated on each call and picks up an action created in the meantime.
QAction *RightsItemAction(const QAction *item)
{
    if (QObject *o = item->property(ItemActionProperty).value<QObject *>())
        return qobject_cast<QAction *>(o);
    const QString name = item->data().toString();
    // The property is missing when no action was ever assigned or when the assigned one was
    // destroyed. Neither case leads to a search.
    if (name.isEmpty() || !item->property(ItemActionProperty).isValid())
        return nullptr;
    // Not there when the tree was built: look it up in the window that owns the menu.
    QObject *top = const_cast<QAction *>(item);
    // Climbs to the topmost QObject parent; findChild() then searches recursively through all its
    // descendants.
    while (top->parent())
        top = top->parent();
    return top->findChild<QAction *>(name);
}

QList<QAction *> RightsMenuItems(const QMenu *menu)
{
    QList<QAction *> out;
    if (menu)
        collectItems(menu, out);
    return out;
}

// Set decides each named item both ways, while Add only touches those whose key is found. A Set
// pass followed by an Add pass therefore gives the union of two key sets; the reverse order would
// let Set switch off what Add had granted.
void ApplyRightsKeys(const QMenu *menu, const QList<QAction *> &actions, const QSet<QString> &keys, RightsMode mode,
                     const RightsApplyOptions &options)
{
    // Tree order matters: an action carried by two items keeps the state of the later one.
    for (QAction *item : RightsMenuItems(menu)) {
        // The match is exact and case-sensitive, so renaming an item's objectName detaches it from
        // the rows already stored under the old name.
        const QString key = item->objectName();
        if (key.isEmpty())
            continue; // an unnamed item is no right
        const bool found = keys.contains(key);
        QAction *carried = RightsItemAction(item);
        if (mode == RightsMode::Set) {
            SetActionGranted(item, found);
            if (carried)
                SetActionGranted(carried, found);
            // With menuVisible true, an item lacking its right remains in view but disabled. With
            // menuVisible false it is hidden, and a later Add pass that finds its key shows it
            // again through the mark.
            showByRight(item, found || options.menuVisible);
        } else if (found) {
            SetActionGranted(item, true);
            showByRight(item, true);
            if (carried)
                SetActionGranted(carried, true);
        }
        // The hook runs once the item and its carried action have their new state. In Add mode it
        // also runs for items the pass left alone, so for a user with a role it is called twice
        // per named item.
        if (options.afterMenuItem)
            options.afterMenuItem(item);
    }
    for (QAction *a : actions) {
        if (!a)
            continue;
        const bool found = keys.contains(a->objectName());
        if (mode == RightsMode::Set) {
            SetActionGranted(a, found);
            showByRight(a, found || options.actionVisible);
        } else if (found) {
            SetActionGranted(a, true);
            showByRight(a, true);
        }
        if (options.afterAction)
            options.afterAction(a);
    }
}

// ---- the user-control component's part ----

namespace {
// Reads the first column of each row. Trimming matters because keys are compared exactly with
// object names, and a padded value would match none; the set absorbs duplicate rows.
QSet<QString> readKeys(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    QSet<QString> keys;
    auto q = con.exec(sql, params);
    while (q.next())
        keys.insert(q.value(0).toString().trimmed());
    return keys;
}
} // namespace

// Without a connection the menu and actions keep whatever state they had.
void TQuvUserControl::ApplyUserRights()
{
    if (!Connection)
        return;
    RightsApplyOptions options;
    options.menuVisible = MenuVisible;
    options.actionVisible = ActionVisible;
    options.afterMenuItem = OnApplyRightsMenuIt;
    options.afterAction = OnApplyRightsActionIt;
    QList<QAction *> actions;
    for (const QPointer<QAction> &a : ActionList)
        if (a)
            actions << a.data();

    const QString app = QStringLiteral("app");
    if (CurrentUser.UserType) {
        // A privileged user holds every right that any user or role holds here.
        const QSet<QString> all = readKeys(
            *Connection, rightsrules::ModuleObjectsSql().arg(UserPowerTableName),
            {{app, ApplicationID}});
        // Only keys found in rows count, even here: an item that no user or role has been given is
        // switched off for a privileged user too. No role pass follows, since the rows of roles
        // are already in this set.
        ApplyRightsKeys(RightsMenu, actions, all, RightsMode::Set, options);
        return;
    }
    const QString sql = rightsrules::UserObjectsSql().arg(UserPowerTableName);
    // For example, with own rights {A} and role rights {B}, this pass switches A on and B off; the
    // Add pass below then switches B on and leaves A as it is.
    ApplyRightsKeys(RightsMenu, actions,
                    readKeys(*Connection, sql, {{QStringLiteral("id"), CurrentUser.IdUser}, {app, ApplicationID}}),
                    RightsMode::Set, options);
    // The role's id goes into the same query as a user's id, because roles and users are both
    // subjects of the rights table. 0 means no role.
    if (CurrentUser.BelongTo > 0)
        ApplyRightsKeys(RightsMenu, actions,
                        readKeys(*Connection, sql, {{QStringLiteral("id"), CurrentUser.BelongTo}, {app, ApplicationID}}),
                        RightsMode::Add, options);
}

namespace {
// Users and roles are read from the same table; the flag decides which name column is shown. The
// connection is checked here because saveRights() needs one.
void openRights(TQuvUserControl &uc, int id, bool role)
{
    if (id <= 0 || !uc.Connection)
        return;
    auto q = uc.Connection->exec(
        rightsrules::UserHeadSql().arg(uc.UserTableName),
        {{QStringLiteral("id"), id}});
    if (!q.next())
        return;
    TUserPermis::Subject s;
    s.id = id;
    s.role = role;
    s.name = (role ? q.value(1) : q.value(0)).toString().trimmed();
    // The condition groups as (role or null) ? 0 : value. A role thus never has a role of its own,
    // and the dialog marks nothing as inherited for it.
    s.belongTo = role || q.value(2).isNull() ? 0 : q.value(2).toInt();
    TUserPermis dialog(uc, s, uc.Settings.Permissao);
    DialogService::current().execModal(&dialog);
}
} // namespace

void TQuvUserControl::OpenUserRights(int idUser)
{
    openRights(*this, idUser, false);
}

void TQuvUserControl::OpenRoleRights(int idRole)
{
    openRights(*this, idRole, true);
}

// ---- the rights dialog ----

namespace {
// Data slots on column 0 of each tree node: the right's key, its NodeState, and whether it is a
// category heading.
enum Role { KeyRole = Qt::UserRole, StateRole, GroupRole };

// Removes each mnemonic marker, since a tree does not interpret them: "保存(&S)" becomes "保存(S)".
QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The node images: an empty box, a ticked box, the role mark (a filled box with a tick), and a
// group partly ticked (a small filled square in the box).
QIcon nodeIcon(int state)
{
    {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel offset centres the one-pixel pen on whole pixels, so the antialiased
        // frame stays sharp.
        const QRectF box(2.5, 2.5, 11, 11);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(state == TUserPermis::ThroughRole ? QColor(0x4A, 0x7E, 0xBB) : QColor(Qt::white));
        p.drawRect(box);
        // Partly has to be tested before the general case, which would otherwise draw a tick for
        // it.
        if (state == TUserPermis::Partly) {
            p.fillRect(QRectF(5, 5, 6, 6), QColor(0x10, 0x80, 0x20));
        } else if (state != TUserPermis::NotHeld) {
            p.setPen(QPen(state == TUserPermis::ThroughRole ? QColor(Qt::white) : QColor(0x10, 0x80, 0x20), 2));
            p.drawPolyline(QPolygonF{QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)});
        }
        return QIcon(pm);
    }
}

// Visits nodes at all depths, category headings included, so callbacks that deal in rights test
// isGroupNode() themselves.
void forEachNode(QTreeWidget *tree, const std::function<void(QTreeWidgetItem *)> &f)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        f(*it);
}

// Mirrors the menu's nesting. A submenu's node is a right with its own key, so GroupRole is false
// for it; only the category headings of the actions page are groups in that sense.
void addMenuNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, withoutAmpersands(a->text()));
        node->setData(0, KeyRole, a->objectName());
        // Only the data is set here; the icon appears when markNodes() calls setNodeState(), which
        // must therefore run after the trees are built.
        node->setData(0, StateRole, TUserPermis::NotHeld);
        node->setData(0, GroupRole, false);
        if (a->menu())
            addMenuNodes(node, tree, a->menu());
    }
}
} // namespace

TUserPermis::TUserPermis(TQuvUserControl &userControl, const Subject &subject, const TPermissFormMSG &texts,
                         QWidget *parent)
    : QDialog(parent), m_uc(userControl), m_subject(subject)
{
    setObjectName(QStringLiteral("UserPermis"));
    setWindowTitle(texts.WindowCaption);
    resize(420, 520);

    LbDescricao = new QLabel(subject.role ? texts.LabelPerfil : texts.LabelUsuario, this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    lbUser = new QLabel(subject.name, this);
    lbUser->setObjectName(QStringLiteral("lbUser"));
    QFont bold = lbUser->font();
    bold.setBold(true);
    lbUser->setFont(bold);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tree is passed as a reference to the member pointer, so the member is set before the
    // page is used anywhere else.
    auto makePage = [this](const char *pageName, const char *treeName, const QString &caption, QTreeWidget *&tree) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        tree = new QTreeWidget(page);
        tree->setObjectName(QString::fromLatin1(treeName));
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(tree);
        PageControl1->addTab(page, caption);
        connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { toggleNode(node); });
        return page;
    };
    PageMenu = makePage("PageMenu", "TreeMenu", texts.PageMenu, TreeMenu);
    PageAction = makePage("PageAction", "TreeAction", texts.PageActions, TreeAction);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // A QPushButton in a dialog is auto-default unless told otherwise, and Enter could then
        // press one of these, such as the one that clears the page.
        b->setAutoDefault(false);
        return b;
    };
    BtLibera = button("BtLibera", texts.BtLibera);
    BtBloqueia = button("BtBloqueia", texts.BtBloqueia);
    BtGrava = button("BtGrava", texts.BtGravar);
    BtCancel = button("BtCancel", texts.BtCancelar);
    connect(BtLibera, &QPushButton::clicked, this, [this] { setAllOnPage(true); });
    connect(BtBloqueia, &QPushButton::clicked, this, [this] { setAllOnPage(false); });
    connect(BtGrava, &QPushButton::clicked, this, [this] {
        // A failed save is reported as the application reports any error; the dialog stays open
        // with the ticks as they were.
        try {
            // Everything is caught because an exception must not travel out of a slot through Qt's
            // signal dispatch. accept() is reached only after saveRights() has returned normally.
            saveRights();
        } catch (...) {
            ReportApplicationException(std::current_exception());
            return;
        }
        accept();
    });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *head = new QHBoxLayout;
    head->addWidget(LbDescricao);
    head->addWidget(lbUser, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtLibera);
    buttons->addWidget(BtBloqueia);
    buttons->addStretch(1);
    buttons->addWidget(BtGrava);
    buttons->addWidget(BtCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addWidget(PageControl1, 1);
    main->addLayout(buttons);

    // Both trees must be complete before markNodes(), which gives each node its state and icon
    // from the stored rows.
    buildMenuTree();
    buildActionTree();
    markNodes();
}

QString TUserPermis::nodeKey(const QTreeWidgetItem *node)
{
    return node->data(0, KeyRole).toString();
}

int TUserPermis::nodeState(const QTreeWidgetItem *node)
{
    return node->data(0, StateRole).toInt();
}

bool TUserPermis::isGroupNode(const QTreeWidgetItem *node)
{
    return node->data(0, GroupRole).toBool();
}

// Searches the menu page first, so a key present on both pages yields the menu's node. Category
// headings share one key and are skipped.
QTreeWidgetItem *TUserPermis::findNode(const QString &key) const
{
    for (QTreeWidget *tree : {TreeMenu, TreeAction})
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (!isGroupNode(*it) && nodeKey(*it) == key)
                return *it;
    return nullptr;
}

// Keeps the stored state and the icon in step; changing StateRole directly would leave the old
// picture.
void TUserPermis::setNodeState(QTreeWidgetItem *node, int state)
{
    node->setData(0, StateRole, state);
    node->setIcon(0, nodeIcon(state));
}

void TUserPermis::markGroups()
{
    // A category group shows what its actions hold: all through the role, all ticked (some may
    // be the role's), none, or some.
    for (int i = 0; i < TreeAction->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = TreeAction->topLevelItem(i);
        if (!isGroupNode(group))
            continue;
        int held = 0, role = 0;
        for (int j = 0; j < group->childCount(); ++j) {
            const int state = nodeState(group->child(j));
            held += state != NotHeld;
            role += state == ThroughRole;
        }
        const int all = group->childCount();
        // With three actions: states 2, 1, 0 give held 2 and role 1, so Partly; 2, 1, 1 give held
        // 3 and role 1, so Held; 2, 2, 2 give ThroughRole. Testing held == 0 first settles the
        // unticked case.
        setNodeState(group, held == 0 ? NotHeld : role == all ? ThroughRole : held == all ? Held : Partly);
    }
}

// Without a rights menu the message appears while the dialog is still being constructed, and the
// menu page stays empty.
void TUserPermis::buildMenuTree()
{
    if (!m_uc.RightsMenu) {
        ShowErrorBox(noMenuMessage());
        return;
    }
    addMenuNodes(nullptr, TreeMenu, m_uc.RightsMenu);
    TreeMenu->expandAll();
    TreeMenu->scrollToTop();
}

void TUserPermis::buildActionTree()
{
    QList<QAction *> actions;
    for (const QPointer<QAction> &a : m_uc.ActionList)
        if (a)
            actions << a.data();
    // With no actions left the tab is hidden rather than removed, so PageAction and TreeAction
    // remain valid for the loops that walk both trees.
    if (actions.isEmpty()) {
        PageControl1->setTabVisible(PageControl1->indexOf(PageAction), false);
        return;
    }
    struct Line
    {
        QString category, name, caption;
    };
    QList<Line> lines;
    for (QAction *a : actions)
        lines.append({a->property("category").toString(), a->objectName(), a->text()});
    // Sorted by category, then name: the groups of the tree.
    std::sort(lines.begin(), lines.end(), [](const Line &x, const Line &y) {
        // The separator characters sort below ordinary text and keep each category together.
        // Joined without them, A+A, AB+C and A+Z would sort as AA, ABC, AZ and split category A in
        // two.
        return x.category + QChar(1) + x.name + QChar(2) + x.caption < y.category + QChar(1) + y.name + QChar(2) + y.caption;
    });
    QTreeWidgetItem *group = nullptr;
    QString current;
    for (const Line &l : lines) {
        // One heading per category relies on the sorting above. The test for a null group covers a
        // first line with an empty category, which equals the initial value of current.
        if (!group || l.category != current) {
            current = l.category;
            group = new QTreeWidgetItem(TreeAction);
            group->setText(0, withoutAmpersands(l.category));
            // Headings all get the same key, so code recognises them by GroupRole and not by the
            // key.
            group->setData(0, KeyRole, groupKey());
            group->setData(0, GroupRole, true);
            group->setData(0, StateRole, NotHeld);
        }
        auto *node = new QTreeWidgetItem(group);
        node->setText(0, withoutAmpersands(l.caption));
        node->setData(0, KeyRole, l.name);
        node->setData(0, GroupRole, false);
        node->setData(0, StateRole, NotHeld);
    }
    TreeAction->expandAll();
    TreeAction->scrollToTop();
}

QSet<QString> TUserPermis::readRights(int id) const
{
    // Every row of the subject, under any application id: those are the ones a save replaces.
    return readKeys(*m_uc.Connection, rightsrules::SubjectObjectsSql().arg(m_uc.UserPowerTableName),
                    {{QStringLiteral("id"), id}});
}

// The role's rows are read only for a user who has a role. Without a connection both sets are
// empty and the nodes come out unticked.
void TUserPermis::markNodes()
{
    const QSet<QString> own = m_uc.Connection ? readRights(m_subject.id) : QSet<QString>();
    const bool withRole = !m_subject.role && m_subject.belongTo > 0 && m_uc.Connection;
    const QSet<QString> role = withRole ? readRights(m_subject.belongTo) : QSet<QString>();
    for (QTreeWidget *tree : {TreeMenu, TreeAction})
        forEachNode(tree, [&](QTreeWidgetItem *node) {
            if (isGroupNode(node))
                return;
            const QString key = nodeKey(node);
            // The role takes precedence. With own rights {A, B} and role rights {B, C}, A becomes
            // ticked while B and C are shown as the role's; a save then writes only A for the
            // user.
            setNodeState(node, role.contains(key) ? ThroughRole : own.contains(key) ? Held : NotHeld);
        });
    // Headings are computed from their children, so this comes after the children have their
    // states.
    markGroups();
}

// Handles a click in either tree. Both branches end with markGroups(), because a heading's state
// is derived and would otherwise go stale.
void TUserPermis::toggleNode(QTreeWidgetItem *node)
{
    if (node && isGroupNode(node)) {
        // A category group ticks all its actions, or clears them when all are ticked already;
        // what the role holds stays the role's.
        bool allHeld = true;
        // Actions held through the role count as held. From states 2, 1, 0 the first click gives
        // 2, 1, 1 and the next gives 2, 0, 0.
        for (int i = 0; i < node->childCount(); ++i)
            allHeld = allHeld && nodeState(node->child(i)) != NotHeld;
        for (int i = 0; i < node->childCount(); ++i)
            if (nodeState(node->child(i)) != ThroughRole)
                setNodeState(node->child(i), allHeld ? NotHeld : Held);
        markGroups();
        return;
    }
    if (!node || nodeState(node) == ThroughRole)
        return;
    // The new state is worked out once from the clicked node and handed down, so mixed sub-items
    // all end up alike instead of each being flipped.
    const int state = nodeState(node) == Held ? NotHeld : Held;
    setNodeState(node, state);
    // The items under it follow: a clerk's whole menu is one click, and clearing a menu leaves
    // none of its commands behind. What the role holds stays the role's.
    std::function<void(QTreeWidgetItem *)> follow = [&](QTreeWidgetItem *parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem *child = parent->child(i);
            if (!isGroupNode(child) && nodeState(child) != ThroughRole)
                setNodeState(child, state);
            // Descends even below an item held through the role, since its own sub-items may not
            // be.
            follow(child);
        }
    };
    // The change goes downward only: ticking a command does not tick the menus above it, which are
    // rights of their own.
    follow(node);
    markGroups();
}

// Changes only the tree of the page in view; ticks on the other page stay and are still saved
// along with it.
void TUserPermis::setAllOnPage(bool held)
{
    QTreeWidget *tree = PageControl1->currentWidget() == PageAction ? TreeAction : TreeMenu;
    forEachNode(tree, [&](QTreeWidgetItem *node) {
        if (!isGroupNode(node) && nodeState(node) != ThroughRole)
            setNodeState(node, held ? Held : NotHeld);
    });
    markGroups();
}

// Collects the keys to be stored, menu page first. A key on both pages is taken once, and one
// ticked node is enough. Items held through the role and items without a name are left out.
QStringList TUserPermis::tickedKeys() const
{
    QStringList keys;
    QSet<QString> seen;
    for (QTreeWidget *tree : {TreeMenu, TreeAction})
        forEachNode(tree, [&](QTreeWidgetItem *node) {
            const QString key = nodeKey(node);
            if (isGroupNode(node) || nodeState(node) != Held || key.isEmpty() || seen.contains(key))
                return;
            seen.insert(key);
            keys << key;
        });
    return keys;
}

void TUserPermis::saveRights()
{
    db::Connection &con = *m_uc.Connection;
    const QVariantMap subject{{QStringLiteral("id"), m_subject.id}, {QStringLiteral("app"), m_uc.ApplicationID}};
    // Deletion, insertion and the log call all happen before the commit. An exception from any of
    // them skips it, so the subject never ends up with only part of the new rights.
    db::Transaction tx(con);
    // Every row of the subject goes, under any application id; the ticked rights come back
    // under this program's.
    con.execute(rightsrules::DeleteUserObjectsSql().arg(m_uc.UserPowerTableName),
                {{QStringLiteral("id"), m_subject.id}});
    const QString insert =
        rightsrules::InsertUserObjectSql().arg(m_uc.UserPowerTableName);
    // Hundreds of rights: one batch (a single pipeline on PostgreSQL), not a round trip each.
    std::vector<db::BatchStatement> rows;
    for (const QString &key : tickedKeys()) {
        QVariantMap p = subject;
        p.insert(QStringLiteral("obj"), key);
        rows.push_back({insert, std::move(p)});
    }
    // With nothing ticked there is no batch to send, and the deletion alone leaves the subject
    // without rows.
    if (!rows.empty())
        con.executeBatch(rows);
    // Logged before the commit, so an exception thrown by the log call also keeps the change from
    // being committed.
    WriteOperationLog((m_subject.role ? QStringLiteral("修改角色权限：") : QStringLiteral("修改用户权限：")) + m_subject.name.trimmed());
    tx.commit();
}
