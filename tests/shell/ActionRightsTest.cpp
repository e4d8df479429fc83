// Every action of both main windows' action tables, and every link of every navigation panel,
// stands under a rights item (or needs the right of the item whose window it reaches) or is on the
// short list below of actions open to every user. Logged in without the items, every governed
// action is off on each road that reaches it: the action itself, the main window's menus and
// banner buttons, the panels' links, the drill into a document and the copy-to menus.
#include "core/BillNavigation.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "jobticket/JobTicketWindows.h"
#include "login/Rights.h"
#include "login/UserAdminForms.h"
#include "masterdata/MasterDataWindows.h"
#include "production/ProductionWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/SalesWindows.h"
#include "shell/MainUnt.h"
#include "shell/ShellRegistry.h"
#include "shell/Xtdh_PanelBase.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "simple/SimArtwork.h"
#include "simple/SimMainUnt.h"
#include "simple/SimpleWindows.h"
#include "stores/StoresWindows.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>

namespace {

// The actions open to every user, and why no right governs them.
const QHash<QString, QString> &openToAll()
{
    static const QHash<QString, QString> open = [] {
        QHash<QString, QString> o;
        // A navigation panel shows links only, each of which follows its own right.
        for (const char *panel : {"Xtdh_kcMAct", "Xtdh_cgMAct", "Xtdh_cwMAct", "Xtdh_xsMAct", "Xtdh_ldMAct", "Xtdh_CostMAct",
                                  "Xtdh_PlanMAct", "Xtdh_JcptMAct"})
            o.insert(QString::fromLatin1(panel), QStringLiteral("navigation panel"));
        // Holds no data of the plant.
        o.insert(QStringLiteral("Base_CalculatorAct"), QStringLiteral("calculator"));
        // A user's own internal messages: writing one to a colleague, reading what came in.
        o.insert(QStringLiteral("Base_SendMsgAct"), QStringLiteral("own messages"));
        o.insert(QStringLiteral("Base_Rpt_MsgListAct"), QStringLiteral("own messages"));
        // Pages of the base-settings editor: no window reads them, the editor is 基础信息's.
        for (int n = 0; n < 14; ++n)
            o.insert(QStringLiteral("AllBaseEdtFrm_%1Act").arg(n), QStringLiteral("read by no window"));
        return o;
    }();
    return open;
}

// The full edition's function actions that carry no command: they open nothing.
QSet<QString> withoutCommand()
{
    QSet<QString> out;
    for (const TMainFrm::FunctionActionDef &d : TMainFrm::functionActionDefs())
        if (d.command == TMainFrm::Command::None)
            out.insert(QString::fromLatin1(d.name));
    return out;
}

QHash<QAction *, QString> carriedActions(const QMenu *tree)
{
    QHash<QAction *, QString> out;
    for (QAction *item : RightsMenuItems(tree))
        if (QAction *a = RightsItemAction(item))
            out.insert(a, item->objectName());
    return out;
}

void registerEveryWindow()
{
    RegisterShellWindows();
    RegisterMasterDataWindows();
    RegisterSalesWindows();
    RegisterJobTicketWindows();
    RegisterPurchasingWindows();
    RegisterProductionWindows();
    RegisterStoresWindows();
    RegisterFinanceWindows();
    RegisterUserControlWindows();
}

QStringList registered(WindowKind kind)
{
    QStringList out;
    for (const QString &name : RegisteredWindows())
        if (RegisteredWindowKind(name) == kind)
            out << name;
    return out;
}

// Every entry of every menu the window holds outside its rights tree, as a person finds them.
QList<QAction *> menuEntries(QWidget *window, const QMenu *tree)
{
    QList<QAction *> out;
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        bool inTree = false;
        for (const QObject *o = menu; o && !inTree; o = o->parent())
            inTree = o == tree;
        if (inTree)
            continue;
        emit menu->aboutToShow(); // menus filled when they open are filled now
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && !a->menu())
                out << a;
    }
    return out;
}

struct Session
{
    testsupport::ScratchDb sdb{db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated};
    Session(Edition edition)
    {
        SetCommonConnection(&sdb.con());
        SetEdition(edition);
        LoginUserName = QStringLiteral("测试员");
        LoginDate = QDate::currentDate();
    }
    ~Session()
    {
        SetMainWindow(nullptr);
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// The windows registered to show as a panel of the main window that are no navigation panel, and
// why they hold no links.
const QHash<QString, QString> &panelsWithoutLinks()
{
    static const QHash<QString, QString> out{
        {QStringLiteral("TStora_Bill_InOut_ListRepFrm"), QStringLiteral("the stock register, shown in the main window as a panel")},
    };
    return out;
}

// The registered panels whose links are read: each stands on the panel base, or is listed above.
// A listed one is counted in *without; one neither is named in *stray, and none is returned.
QList<std::pair<QString, TXtdh_PanelBase *>> navigationPanels(QString *stray, int *without = nullptr)
{
    QList<std::pair<QString, TXtdh_PanelBase *>> out;
    int listed = 0;
    for (const QString &cls : registered(WindowKind::Panel)) {
        if (panelsWithoutLinks().contains(cls)) {
            ++listed;
            continue;
        }
        auto *panel = qobject_cast<TXtdh_PanelBase *>(EnsureRegisteredWindow(cls));
        if (!panel) {
            *stray = cls + QStringLiteral(" is registered as a panel, is no navigation panel and is not listed");
            return {};
        }
        out.append({cls, panel});
    }
    if (without)
        *without = listed;
    return out;
}

QSet<QString> allKeys(const QMenu *tree)
{
    QSet<QString> keys;
    for (QAction *item : RightsMenuItems(tree))
        keys << item->objectName();
    return keys;
}

} // namespace

class ActionRightsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each action of the full edition's two tables, and each panel link, is under an item, needs
    // an item's right, or is open to all; the open list names only actions that stand free.
    void fullEditionActionsHaveItems()
    {
        Session s(Edition::Full);
        QVERIFY2(s.sdb.ok(), qPrintable(s.sdb.error()));
        TMainFrm w;
        registerEveryWindow();
        const QHash<QAction *, QString> carried = carriedActions(w.MainMenu1);
        const QSet<QString> idle = withoutCommand();
        QStringList free, stale;
        QList<QAction *> actions = w.functionActions();
        actions << w.ActionList2;
        int governedCount = 0, openCount = 0, idleCount = 0;
        for (QAction *a : actions) {
            const QString name = a->objectName();
            const QString guard = TMainFrm::guardItemOf(name);
            const bool governed = carried.contains(a) || (!guard.isEmpty() && w.RightsItems.contains(guard));
            if (governed && openToAll().contains(name))
                stale << name;
            if (!governed && !openToAll().contains(name) && !idle.contains(name))
                free << name;
            governedCount += governed ? 1 : 0;
            openCount += !governed && openToAll().contains(name) ? 1 : 0;
            idleCount += !governed && !openToAll().contains(name) && idle.contains(name) ? 1 : 0;
        }
        qInfo("ActionRightsTest: %d of %d full-edition actions governed by an item (%d open to all, %d without a command)",
              governedCount, int(actions.size()), openCount, idleCount);
        QVERIFY2(free.isEmpty(), qPrintable(QStringLiteral("under no item: ") + free.join(u' ')));
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("listed open but governed: ") + stale.join(u' ')));
        QCOMPARE(governedCount + openCount + idleCount, actions.size());
        for (auto it = openToAll().cbegin(); it != openToAll().cend(); ++it)
            QVERIFY2(MainAction(it.key()), qPrintable(it.key()));

        // The panels' links run main-window actions of the same kinds.
        int listed = 0;
        QString stray;
        const auto panels = navigationPanels(&stray, &listed);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        qInfo("ActionRightsTest: %d of %d registered panels reached (%d skipped: listed without links)", int(panels.size()),
              int(registered(WindowKind::Panel).size()), listed);
        QCOMPARE(int(panels.size()) + listed, registered(WindowKind::Panel).size());
        QVERIFY(panels.size() >= 8);
        int links = 0, unbound = 0;
        for (const auto &[cls, panel] : panels) {
            for (TXtdh_NavEntry *e : panel->entries()) {
                ++links;
                QAction *a = MainAction(e->actionName());
                const QString where = cls + QLatin1Char('.') + e->objectName() + QLatin1Char(' ') + e->actionName();
                if (!a) {
                    QVERIFY2(!e->isEnabled(), qPrintable(where)); // bound to nothing: never runs
                    ++unbound;
                    continue;
                }
                const QString guard = TMainFrm::guardItemOf(a->objectName());
                QVERIFY2(carried.contains(a) || !guard.isEmpty() || openToAll().contains(a->objectName())
                             || idle.contains(a->objectName()),
                         qPrintable(where));
            }
        }
        qInfo("ActionRightsTest: %d of %d links of %d navigation panels reached an action (%d skipped: bound to no action, "
              "switched off)",
              links - unbound, links, int(panels.size()), unbound);
        QVERIFY(links > 100);
    }

    // Every window the full edition's action table opens has a road a person can take to it: an
    // entry of the banner's menus or a link of a navigation panel.
    void fullEditionWindowsHaveARoad()
    {
        Session s(Edition::Full);
        QVERIFY2(s.sdb.ok(), qPrintable(s.sdb.error()));
        ScriptedDialogService dialogs;
        TMainFrm w;
        registerEveryWindow();
        QSet<QString> reached;
        for (QAction *entry : menuEntries(&w, w.MainMenu1)) {
            reached << entry->objectName();
            // Entries that stand for an action (shown or hidden with an option) carry its text.
            reached << entry->text();
        }
        QString stray;
        const auto panels = navigationPanels(&stray);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        QVERIFY(panels.size() >= 8);
        for (const auto &[cls, panel] : panels)
            for (TXtdh_NavEntry *e : panel->entries())
                reached << e->actionName();
        // A window counts as reached when any of the actions that open it is.
        QHash<QString, QStringList> actionsOf;
        QSet<QString> reachedWindows;
        QStringList unregistered;
        int windowActions = 0, otherCommands = 0;
        for (const TMainFrm::FunctionActionDef &d : TMainFrm::functionActionDefs()) {
            const QString cls = QString::fromLatin1(d.target);
            if (d.command != TMainFrm::Command::Window) {
                ++otherCommands; // opens no registered window: a panel, the calculator, a message...
                continue;
            }
            ++windowActions;
            if (!IsWindowRegistered(cls)) {
                unregistered << QString::fromLatin1(d.name) + QStringLiteral(" → ") + cls;
                continue;
            }
            actionsOf[cls] << QString::fromLatin1(d.name) + QLatin1Char(' ') + QString::fromUtf8(d.caption);
            if (reached.contains(QString::fromLatin1(d.name)) || reached.contains(QString::fromUtf8(d.caption)))
                reachedWindows << cls;
        }
        QStringList roadless;
        for (auto it = actionsOf.cbegin(); it != actionsOf.cend(); ++it)
            if (!reachedWindows.contains(it.key()))
                roadless << it.key() + QStringLiteral(" (") + it.value().join(QStringLiteral("/")) + QLatin1Char(')');
        roadless.sort();
        qInfo("ActionRightsTest: %d of %d windows the action table opens reached by a road (%d window actions, %d other "
              "commands skipped: they open no window)",
              int(reachedWindows.size()), int(actionsOf.size()), windowActions, otherCommands);
        QVERIFY2(unregistered.isEmpty(), qPrintable(QStringLiteral("opens no registered window: ") + unregistered.join(QStringLiteral(", "))));
        QCOMPARE(windowActions + otherCommands, TMainFrm::functionActionDefs().size());
        QVERIFY(actionsOf.size() > 50);
        QVERIFY2(roadless.isEmpty(), qPrintable(roadless.join(QStringLiteral(", "))));
    }

    // Logged in without any item: every governed action is off, and so is every road into it;
    // holding every item turns the same roads on.
    void fullEditionRoadsFollowTheRights()
    {
        Session s(Edition::Full);
        QVERIFY2(s.sdb.ok(), qPrintable(s.sdb.error()));
        ScriptedDialogService dialogs;
        TMainFrm w;
        registerEveryWindow();
        const QSet<QString> idle = withoutCommand();
        auto open = [&](const QAction *a) {
            return a && (openToAll().contains(a->objectName()) || idle.contains(a->objectName()));
        };

        ApplyRightsKeys(w.MainMenu1, {}, {}, RightsMode::Set);
        w.refreshActionAvailability();
        QList<QAction *> actions = w.functionActions();
        actions << w.ActionList2;
        for (QAction *a : actions)
            if (!open(a))
                QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));

        // The menus under the banner's buttons, the user-report menu included.
        for (QAction *entry : menuEntries(&w, w.MainMenu1)) {
            if (open(entry))
                continue;
            QVERIFY2(!entry->isEnabled(), qPrintable(entry->parent()->objectName() + QLatin1Char('/') + entry->text()));
        }
        // The banner's design button pops nothing up.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.Image4, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!w.BbPop->isVisible());

        // The panels' links.
        auto panelLinks = [&](bool granted) {
            int links = 0;
            QString stray;
            const auto panels = navigationPanels(&stray);
            QVERIFY2(stray.isEmpty(), qPrintable(stray));
            QVERIFY(panels.size() >= 8);
            for (const auto &[cls, panel] : panels) {
                panel->refreshEntries();
                for (TXtdh_NavEntry *e : panel->entries()) {
                    ++links;
                    QAction *a = MainAction(e->actionName());
                    const QString where = cls + QLatin1Char('.') + e->objectName();
                    if (!granted && !open(a))
                        QVERIFY2(!e->isEnabled(), qPrintable(where));
                    if (granted && a)
                        QVERIFY2(e->isEnabled() == a->isEnabled(), qPrintable(where));
                }
            }
            qInfo("ActionRightsTest: %d panel links reached %s", links, granted ? "with every item" : "without items");
            QVERIFY(links > 100);
        };
        panelLinks(false);

        // The drill into a document, and the copy-to menus of every document window.
        const QStringList documents = registered(WindowKind::Document);
        QVERIFY(documents.size() >= 20);
        for (QAction *a : w.ActionList2) {
            const QString cls = a->property("documentClass").toString();
            if (!cls.isEmpty() && IsWindowRegistered(cls))
                QVERIFY2(!MayViewWindow(cls, false), qPrintable(cls));
        }
        int copyTargets = 0;
        QStringList notDocuments;
        for (const QString &cls : documents) {
            // The window as it stands open already (RegisteredDocumentWindow itself refuses now).
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(cls));
            if (!doc) {
                notDocuments << cls;
                continue;
            }
            doc->CopyToPopPopup();
            for (QAction *item : doc->CopyToPop->actions()) {
                if (item->isSeparator() || item->objectName().size() <= 2)
                    continue;
                ++copyTargets;
                QVERIFY2(!item->isEnabled(), qPrintable(cls + QLatin1Char('/') + item->text()));
            }
        }
        qInfo("ActionRightsTest: %d of %d document windows reached, %d copy-to entries", int(documents.size() - notDocuments.size()),
              int(documents.size()), copyTargets);
        QVERIFY2(notDocuments.isEmpty(), qPrintable(QStringLiteral("registered as a document but none: ") + notDocuments.join(u' ')));
        QVERIFY(copyTargets > 10);

        // Every item held: the same actions run where their windows are there.
        ApplyRightsKeys(w.MainMenu1, {}, allKeys(w.MainMenu1), RightsMode::Set);
        w.refreshActionAvailability();
        QVERIFY(MainActionEnabled(QStringLiteral("Cwgl_Rpt_ARDetailAct")));
        QVERIFY(MainActionEnabled(QStringLiteral("Scgl_Rpt_PerformanceAct")));
        QVERIFY(MainActionEnabled(QLatin1String(ReportDesignRight)));
        for (QAction *a : w.BbPop->findChildren<QAction *>())
            if (a->property("templateFile").isValid())
                QVERIFY(a->isEnabled());
        panelLinks(true);
        w.hide();
    }

    // The simple edition: every action of its tables under an item of its tree, every link of
    // its navigation page and its design button following them.
    void simpleEditionActionsHaveItems()
    {
        Session s(Edition::Simple);
        QVERIFY2(s.sdb.ok(), qPrintable(s.sdb.error()));
        TSimMainFrm w;
        registerEveryWindow();
        RegisterSimpleWindows();
        w.refreshWindowAvailability();
        const QHash<QAction *, QString> carried = carriedActions(w.MainMenu1);
        QStringList free;
        int actions = 0;
        for (QObject *list : {w.ActionList1, w.ActionList2})
            for (QAction *a : list->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
                ++actions;
                if (!carried.contains(a))
                    free << a->objectName();
            }
        qInfo("ActionRightsTest: %d of %d simple-edition actions under an item", int(actions - free.size()), actions);
        QVERIFY(actions > 10);
        QVERIFY2(free.isEmpty(), qPrintable(QStringLiteral("under no item: ") + free.join(u' ')));

        ApplyRightsKeys(w.MainMenu1, {}, {}, RightsMode::Set);
        w.refreshWindowAvailability();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QObject *list : {w.ActionList1, w.ActionList2})
            for (QAction *a : list->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        for (QAction *entry : menuEntries(&w, w.MainMenu1))
            QVERIFY2(!entry->isEnabled(), qPrintable(entry->objectName()));
        QVERIFY(!w.Image4->isEnabled());

        auto *page = qobject_cast<TSIM_Xtdh_XsglFrm *>(EnsureRegisteredWindow(TSIM_Xtdh_XsglFrm::className()));
        QVERIFY(page);
        page->bindActions();
        int links = 0;
        for (QWidget *c : page->findChildren<QWidget *>()) {
            const QString action = TSIM_Xtdh_XsglFrm::actionOf(c->objectName());
            if (action.isEmpty())
                continue;
            ++links;
            QVERIFY2(carried.contains(MainAction(action)), qPrintable(c->objectName() + QLatin1Char(' ') + action));
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        }
        qInfo("ActionRightsTest: %d links of the simple navigation page reached", links);
        QVERIFY(links > 10);

        ApplyRightsKeys(w.MainMenu1, {}, allKeys(w.MainMenu1), RightsMode::Set);
        w.refreshWindowAvailability();
        QVERIFY(w.Image4->isEnabled());
        w.hide();
    }
};

TAVREL_TEST(ActionRightsTest);
#include "ActionRightsTest.moc"
