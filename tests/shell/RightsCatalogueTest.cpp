/*
 * Pins down the catalogue of rights: the table of rights actions, the tree of menu items whose
 * names are stored keys, and how held keys switch actions on and off. Owner plays the main window
 * and supplies function actions on request; most tests build a fresh catalogue from it, then reach
 * items through c.items and actions by object name. ApplyRightsKeys() turns keys into grants and
 * RefreshCatalogueAvailability() brings in whether a document's window is registered; an action
 * that opens a document needs both. The window registry is shared, so it is cleared after each
 * test.
 */
#include "core/BillNavigation.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "login/Rights.h"
#include "shell/RightsCatalogue.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <memory>

namespace {
// The main window's side: a function action of every name asked for, except those in missing.
struct Owner
{
    QWidget window;
    // Owned by window, as are the actions created below it, so an Owner must outlive any use of
    // the catalogue built from it.
    QObject *actionList1;
    // Each name the builder requested, in order, including those answered with null.
    QStringList asked;
    // Has to be filled before build(), because the names are resolved during that call.
    QStringList missing;
    Owner()
    {
        window.setObjectName(QStringLiteral("MainFrm"));
        actionList1 = new QObject(&window);
        actionList1->setObjectName(QStringLiteral("ActionList1"));
    }
    RightsCatalogue build()
    {
        return BuildRightsCatalogue(&window, [this](const QString &name) -> QAction * {
            // Recorded before the refusal, so a test can tell a name that was refused from one
            // that was never requested.
            asked << name;
            if (missing.contains(name))
                return nullptr;
            // A name always gets the same action. Cwgl_Rpt_LrfxAct, for example, sits under both
            // N17 and N220; a second action of that name would break the link between the two
            // items.
            if (auto *a = actionList1->findChild<QAction *>(name))
                return a;
            auto *a = new QAction(name, actionList1);
            a->setObjectName(name);
            return a;
        });
    }
    // Searches the whole tree below the window, so it finds function actions, rights actions and
    // menu items alike.
    QAction *action(const QString &name) { return window.findChild<QAction *>(name); }
};

// Finds the item whose submenu holds the given one. An item's own submenu is skipped, and the root
// menu's action has no name, so a top-level item such as N160 gives null.
QAction *parentItem(QAction *item)
{
    for (QObject *o : item->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o); m && m->menuAction() != item)
            return m->menuAction()->objectName().isEmpty() ? nullptr : m->menuAction();
    return nullptr;
}
} // namespace

class RightsCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    void actionCounts_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("categories");
        // The simple variant has 9 actions and 2 categories more than the full one; adding or
        // dropping a definition means changing these numbers.
        QTest::newRow("full") << false << 129 << 29;
        QTest::newRow("simple") << true << 138 << 31;
    }
    void actionCounts()
    {
        QFETCH(bool, simple);
        QFETCH(int, actions);
        QFETCH(int, categories);
        const QList<RightsActionDef> defs = RightsActionDefinitions(simple);
        QSet<QString> names, cats;
        for (const RightsActionDef &d : defs) {
            names.insert(d.name);
            cats.insert(d.category);
            QVERIFY2(d.name.endsWith(QLatin1String("Act")), qPrintable(d.name));
            // In the simple variant no action names a document class, so none of them waits for a
            // window.
            QVERIFY(!simple || d.documentClass.isEmpty());
        }
        QCOMPARE(defs.size(), actions);
        // A set drops duplicates, so a name used twice would make it smaller than the list.
        QCOMPARE(names.size(), actions);
        QCOMPARE(cats.size(), categories);
        // The set compares whole strings, so this rules out a category that is the bare code
        // without a caption.
        QVERIFY(!cats.contains(QStringLiteral("D4")));
    }

    void exactActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("document");
        QTest::newRow("order add") << "Market_Order_DocuFrm_AddAct" << "增加" << "A2 销售订单" << "TMarket_Order_DocuFrm";
        // The caption does not follow from the name's ending: CheckAct reads 修改 here but 消审 for
        // the ticket and the receipt below, so each row states its own.
        QTest::newRow("order check") << "Market_Order_DocuFrm_CheckAct" << "修改" << "A2 销售订单" << "";
        QTest::newRow("ticket check") << "Manu_Printing_DocuFrm_CheckAct" << "消审" << "C1 工艺单" << "";
        QTest::newRow("ticket manager") << "Manu_Printing_DocuFrm_ManagerCheckAct" << "工单审核" << "C1 工艺单" << "";
        QTest::newRow("receipt check") << "Stora_ProductInStorage_DocuFrm_CheckAct" << "消审" << "D5 成品入库" << "";
        QTest::newRow("gathering settle") << "Finan_Gathering_DocuFrm_SkAct" << "收款" << "E1 收款单" << "";
        QTest::newRow("payment settle") << "Finan_Payment_DocuFrm_FkAct" << "付款" << "E2 付款单" << "";
        QTest::newRow("adjustment") << "YsYfAdjustEdtFrm_CheckAct" << "修改" << "E3 财务调整" << "";
        QTest::newRow("base 13") << "AllBaseEdtFrm_13Act" << "交货方式" << "F 基础信息" << "";
        QTest::newRow("customer 4") << "Customer_4Act" << "设定付款条件" << "F1 客户" << "";
        QTest::newRow("customer 5") << "Customer_5Act" << "修改" << "F1 客户" << "";
        // An add action without a document class: the ending alone does not tie an action to a
        // window.
        QTest::newRow("product add") << "Product_AddAct" << "增加" << "F1 物料信息" << "";
        QTest::newRow("open task") << "wq_ckd_wkpAct" << "调整" << "F2 未清调整" << "";
        QTest::newRow("warning 3") << "WarningFrm_3Act" << "库存超量" << "G 预警信息" << "";
        QTest::newRow("dispatch add") << "Logistics_DispatchCarDocuFrm_AddAct" << "添加" << "G1 派工单"
                                      << "TLogistics_DispatchCarDocuFrm";
        QTest::newRow("invoice add") << "Purc_Invoice_EdtFrm_AddAct" << "增加" << "B4 采购发票" << "TPurc_Invoice_EdtFrm";
    }
    void exactActions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, category);
        QFETCH(QString, document);
        Owner o;
        const RightsCatalogue c = o.build();
        QAction *a = o.action(name);
        QVERIFY(a);
        QVERIFY(c.ActionList2.contains(a));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->property("category").toString(), category);
        // An unset property converts to an empty string, so rows with an empty document also hold
        // for actions that never got the property.
        QCOMPARE(a->property("documentClass").toString(), document);
    }

    // The keys are stored data: every one unique, in tree order, at its place.
    void treeKeys()
    {
        const QStringList keys = RightsCatalogueKeys();
        QCOMPARE(keys.size(), 253);
        // Two items with the same key would share one stored right, so the set must be as large as
        // the list.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        QStringList groups;
        // Depth 0 marks the top-level groups; each is compared as key and caption, in order, for
        // example "N12 基础设置".
        for (const RightsItemDef &d : RightsTreeDefinition())
            if (d.depth == 0)
                groups << d.key + QLatin1Char(' ') + d.caption;
        QCOMPARE(groups, (QStringList{"N12 基础设置", "N154 未清任务", "N80 销售管理", "N81 采购管理", "C1 生产管理",
                                      "N11 仓库管理", "N15 财务管理", "N21 经理查询", "N95 物流管理", "N160 自定义报表"}));

        Owner o;
        const RightsCatalogue c = o.build();
        QCOMPARE(c.MainMenu1->objectName(), QStringLiteral("MainMenu1"));
        // The walk over the built menu must give the same keys in the same order as the
        // definition. Order matters beyond display, because of two items with one action the later
        // one decides.
        QCOMPARE(RightsMenuItems(c.MainMenu1).size(), keys.size());
        QStringList built;
        for (QAction *item : RightsMenuItems(c.MainMenu1))
            built << item->objectName();
        QCOMPARE(built, keys);
        // A key used twice would overwrite an entry, and the map would be smaller than the key
        // list.
        QCOMPARE(c.items.size(), keys.size());
    }

    void itemsCarryActions_data()
    {
        // An empty action means that the item carries none, as with S1, which only groups others;
        // an empty parent means that it stands at the top level.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        // Read with the next row, this gives a path of three levels: N87 增加 lies under N42 销售订单,
        // which lies under N80.
        QTest::newRow("N87") << "N87" << "Market_Order_DocuFrm_AddAct" << "N42" << "增加";
        QTest::newRow("N42") << "N42" << "Sale_Reg_XsddAct" << "N80" << "销售订单";
        QTest::newRow("N1") << "N1" << "Base_KhAct" << "N12" << "客户信息";
        QTest::newRow("N210") << "N210" << "Customer_1Act" << "N1" << "客户审核";
        QTest::newRow("N240") << "N240" << "Customer_5Act" << "N1" << "修改";
        QTest::newRow("BOM1") << "BOM1" << "Base_GoodsAct" << "N12" << "物料信息";
        QTest::newRow("N88") << "N88" << "Manu_Printing_DocuFrm_ManagerCheckAct" << "N231" << "工单审核";
        QTest::newRow("N164") << "N164" << "Finan_Payment_DocuFrm_FkAct" << "N83" << "付款";
        QTest::newRow("N41") << "N41" << "WarningFrm_3Act" << "N114" << "库存超量";
        QTest::newRow("M_xtgl") << "M_xtgl" << "Base_YhglAct" << "S1" << "用户管理";
        QTest::newRow("M_czrz") << "M_czrz" << "" << "S1" << "操作日志";
        QTest::newRow("S1") << "S1" << "" << "N12" << "系统设置";
        QTest::newRow("N96") << "N96" << "" << "N95" << "派车单";
        QTest::newRow("N133") << "N133" << "Logistics_DispatchCarDocuFrm_AddAct" << "N96" << "添加";
        QTest::newRow("N9") << "N9" << "Scgl_Rpt_WshGzdAct" << "C1" << "未送货工艺单";
        QTest::newRow("N953") << "N953" << "Scgl_Rpt_WqsbAct" << "N154" << "未清产量上报";
        QTest::newRow("N160") << "N160" << "" << "" << "自定义报表";
        // Items for what no item governed before.
        QTest::newRow("N964") << "N964" << "Cwgl_Rpt_ARDetailAct" << "N15" << "应收款明细";
        QTest::newRow("N965") << "N965" << "Scgl_Rpt_PerformanceAct" << "C1" << "员工绩效考核";
        QTest::newRow("N969") << "N969" << "Base_ReportDesignAct" << "S1" << "报表设计";
        QTest::newRow("N970") << "N970" << "YsYfAdjustEdtFrm_CheckAct" << "N20" << "修改";
        QTest::newRow("N972") << "N972" << "WqyfAct" << "N961" << "调整";
    }
    void itemsCarryActions()
    {
        QFETCH(QString, key);
        QFETCH(QString, action);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        Owner o;
        const RightsCatalogue c = o.build();
        QAction *item = c.items.value(key);
        QVERIFY(item);
        QCOMPARE(item->objectName(), key);
        QCOMPARE(item->text(), caption);
        QAction *carried = RightsItemAction(item);
        // Null becomes an empty string here and for the parent below, which is how the rows write
        // "none".
        QCOMPARE(carried ? carried->objectName() : QString(), action);
        QAction *p = parentItem(item);
        QCOMPARE(p ? p->objectName() : QString(), parent);
        QCOMPARE(o.action(key), item); // the main window finds the item by its name
    }

    void hiddenRoleItem()
    {
        Owner o;
        const RightsCatalogue c = o.build();
        // The item is built and listed like the others, just not shown; the visible M_xtgl proves
        // that the setting is its own.
        QVERIFY(!c.items.value(QStringLiteral("M_jsgl"))->isVisible());
        QVERIFY(c.items.value(QStringLiteral("M_xtgl"))->isVisible());
    }

    // A function action the main window does not have yet: the item exists, names it, and finds
    // it by name once it is there.
    void missingFunctionAction()
    {
        Owner o;
        o.missing << QStringLiteral("Cwgl_Rpt_KcpjAct");
        const RightsCatalogue c = o.build();
        // The builder did ask for the name and got null, so the item below exists despite the
        // refusal.
        QVERIFY(o.asked.contains(QStringLiteral("Cwgl_Rpt_KcpjAct")));
        QVERIFY(!o.asked.contains(QStringLiteral("Market_Order_DocuFrm_AddAct"))); // rights actions are its own
        QAction *item = c.items.value(QStringLiteral("N158"));
        QVERIFY(item);
        // The item keeps the action's name as its data, which is what makes the later lookup
        // possible.
        QCOMPARE(item->data().toString(), QStringLiteral("Cwgl_Rpt_KcpjAct"));
        QVERIFY(!RightsItemAction(item));
        // Added after the build and below the same window; the item must find it without the
        // catalogue being built again.
        auto *late = new QAction(QStringLiteral("库存票据"), o.actionList1);
        late->setObjectName(QStringLiteral("Cwgl_Rpt_KcpjAct"));
        QCOMPARE(RightsItemAction(item), late);
        // No key is held, so the right is taken away, and this must reach the action that arrived
        // late too.
        ApplyRightsKeys(c.MainMenu1, {}, {}, RightsMode::Set);
        QVERIFY(!late->isEnabled());
    }

    // An action under two items takes the state of the later item in tree order.
    void doubleHungActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        // Later means later in the tree, not a higher number: below, N161 comes before N149 and
        // N110 before N9.
        QTest::newRow("profit") << "Cwgl_Rpt_LrfxAct" << "N17" << "N220";
        QTest::newRow("driver check") << "Logistics_DriverCheckAct" << "N93" << "N100";
        QTest::newRow("dispatch list") << "Logistics_DispatchCar_ListRepAct" << "N76" << "N97";
        QTest::newRow("dispatch add") << "Logistics_DispatchCarDocuFrm_AddAct" << "N94" << "N133";
        QTest::newRow("dispatch check") << "Logistics_DispatchCarDocuFrm_CheckAct" << "N161" << "N149";
        QTest::newRow("dispatch print") << "Logistics_DispatchCarDocuFrm_PrintAct" << "N167" << "N148";
        QTest::newRow("dispatch delete") << "Logistics_DispatchCarDocuFrm_DelAct" << "N216" << "N233";
        QTest::newRow("undelivered tickets") << "Scgl_Rpt_WshGzdAct" << "N110" << "N9";
    }
    void doubleHungActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        Owner o;
        const RightsCatalogue c = o.build();
        QAction *a = o.action(action);
        QVERIFY(a);
        QCOMPARE(RightsItemAction(c.items.value(earlier)), a);
        QCOMPARE(RightsItemAction(c.items.value(later)), a);
        QList<QAction *> carriers;
        for (QAction *item : RightsMenuItems(c.MainMenu1))
            if (RightsItemAction(item) == a)
                carriers << item;
        // Exactly two items carry the action, and the last one met on the walk must be the one the
        // row calls later.
        QCOMPARE(carriers.size(), 2);
        QCOMPARE(carriers.last()->objectName(), later);

        // (the dispatch note's add action also waits for its window: the right is what counts here)
        ApplyRightsKeys(c.MainMenu1, {}, {earlier}, RightsMode::Set);
        // In the first row, holding N17 but not N220 leaves Cwgl_Rpt_LrfxAct refused, although the
        // item N17 itself is enabled.
        QVERIFY(!ActionGranted(a) && !a->isEnabled());
        QVERIFY(c.items.value(earlier)->isEnabled());
        // The reverse case: the later key alone grants the action, while the earlier item stays
        // disabled.
        ApplyRightsKeys(c.MainMenu1, {}, {later}, RightsMode::Set);
        QVERIFY(ActionGranted(a));
        QVERIFY(!c.items.value(earlier)->isEnabled());
    }

    // Rights actions under no item keep their design state for every user: the base-settings
    // editor's pages, which no window reads.
    void actionsUnderNoItem()
    {
        Owner o;
        const RightsCatalogue c = o.build();
        // Collects the actions that some item carries; whatever remains of ActionList2 is beyond
        // the reach of the keys.
        QSet<QAction *> hung;
        for (QAction *item : RightsMenuItems(c.MainMenu1))
            if (QAction *a = RightsItemAction(item))
                hung.insert(a);
        QStringList free;
        for (QAction *a : c.ActionList2)
            if (!hung.contains(a))
                free << a->objectName();
        QStringList expected;
        for (int i = 0; i < 14; ++i)
            expected << QStringLiteral("AllBaseEdtFrm_%1Act").arg(i);
        // Both lists are sorted as strings, which puts 10Act to 13Act before 1Act, so neither tree
        // order nor number order matters.
        free.sort();
        expected.sort();
        QCOMPARE(free, expected);

        ApplyRightsKeys(c.MainMenu1, {}, {}, RightsMode::Set);
        // With no key held, every carried action goes off and just the fourteen stay on. Actions
        // with a document class are passed over, because a missing window disables them as well.
        for (QAction *a : c.ActionList2)
            if (!a->property("documentClass").isValid())
                QCOMPARE(a->isEnabled(), expected.contains(a->objectName()));
    }

    // Add actions wait for their window; rights and availability do not undo each other.
    void addActionAvailability()
    {
        Owner o;
        const RightsCatalogue c = o.build();
        QStringList withWindow;
        for (QAction *a : c.ActionList2)
            if (a->property("documentClass").isValid())
                withWindow << a->objectName();
        // Counts the actions that wait for a window; a new document with an add action changes
        // this number.
        QCOMPARE(withWindow.size(), 22);
        QVERIFY(!withWindow.contains(QStringLiteral("Product_AddAct")));

        QAction *add = o.action(QStringLiteral("Market_Order_DocuFrm_AddAct"));
        QAction *del = o.action(QStringLiteral("Market_Order_DocuFrm_DelAct"));
        // No rights have been applied yet, so it is the missing window alone that disables the
        // action, and the tooltip says so; deleting waits for no window.
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->toolTip(), WindowNotAvailableTip());
        QVERIFY(del->isEnabled());

        // N87 is the item of the add action; the delete action must stay enabled with N200 held.
        ApplyRightsKeys(c.MainMenu1, {}, {QStringLiteral("N87"), QStringLiteral("N200")}, RightsMode::Set);
        QVERIFY(!add->isEnabled()); // held, but the window is not there
        QVERIFY(del->isEnabled());

        RegisterWindow(QStringLiteral("TMarket_Order_DocuFrm"), WindowKind::Document, [] {
            auto *d = new QDialog;
            d->setObjectName(QStringLiteral("Market_Order_DocuFrm"));
            return d;
        });
        // Picks up the window registered just now. The keys are not applied again, so the grant
        // made above must have been remembered.
        RefreshCatalogueAvailability(c);
        QVERIFY(add->isEnabled());
        QVERIFY(add->toolTip() != WindowNotAvailableTip());

        ApplyRightsKeys(c.MainMenu1, {}, {}, RightsMode::Set);
        // The refresh sees a registered window but must not switch on an action whose right was
        // taken away.
        RefreshCatalogueAvailability(c);
        QVERIFY(!add->isEnabled()); // the window is there, the right is not
    }

    // A document's right to be seen on any road (a drill, a card) is its register's item, the
    // one holding its add right; without it granted the user may not see the document.
    void documentViewRights_data()
    {
        // Each row pairs a document's window class with the list action whose right decides
        // whether the document may be seen.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("right");
        QTest::newRow("quotation") << "TMarket_Quotation_DocuFrm" << "Sale_Reg_QuoteAct";
        QTest::newRow("order") << "TMarket_Order_DocuFrm" << "Sale_Reg_XsddAct";
        QTest::newRow("delivery note") << "TMarket_DeliverGoods_DocuFrm" << "Sale_Reg_SaleOwAct";
    }
    void documentViewRights()
    {
        QFETCH(QString, window);
        QFETCH(QString, right);
        Owner o;
        const RightsCatalogue c = o.build();
        SetMainWindow(&o.window);
        // Declared after the Owner and therefore run before its window is destroyed, so the global
        // pointer does not outlive it.
        const auto reset = qScopeGuard([] { SetMainWindow(nullptr); });
        QCOMPARE(WindowViewRight(window), right);
        ScriptedDialogService dialogs;
        // The window class is not registered here; only the grant changes between the two answers.
        SetActionGranted(o.action(right), false);
        QVERIFY(!MayViewWindow(window, false));
        SetActionGranted(o.action(right), true);
        QVERIFY(MayViewWindow(window, false));
    }

    // An add action opens its document flagged for insert state; an item passes its click on.
    void addActionOpensDocument()
    {
        Owner o;
        const RightsCatalogue c = o.build();
        RegisterWindow(QStringLiteral("TMarket_Order_DocuFrm"), WindowKind::Document, [] { return new QDialog; });
        // The add action is disabled until the registration is taken into account, and a disabled
        // action ignores the click.
        RefreshCatalogueAvailability(c);
        ScriptedDialogService dialogs;
        QVariant flag;
        // The property is read while the dialog is up, since the window need not exist afterwards.
        // If no dialog opens, flag stays invalid and the comparison fails.
        dialogs.onModal([&](QWidget *w) {
            flag = w->property(OpenInInsertStateProperty);
            return 0;
        });
        // The click goes to the menu item, not to the action, so this also proves that the item
        // passes it on.
        c.items.value(QStringLiteral("N87"))->trigger();
        QCOMPARE(flag, QVariant(true));
        QCOMPARE(dialogs.pending(), 0);
    }

    // The user item is answered by the user-control component; its action clicks the item back,
    // so the item must not pass the click on.
    void userItemDoesNotLoop()
    {
        Owner o;
        const RightsCatalogue c = o.build();
        QAction *item = c.items.value(QStringLiteral("M_xtgl"));
        QAction *action = o.action(QStringLiteral("Base_YhglAct"));
        int itemClicks = 0, actionRuns = 0;
        QObject::connect(item, &QAction::triggered, item, [&] { ++itemClicks; });
        // Imitates the program's answer to the action, which clicks the item. If the item clicked
        // its action in turn, the two would call each other without end.
        QObject::connect(action, &QAction::triggered, action, [&] {
            ++actionRuns;
            item->trigger();
        });
        action->trigger();
        // One run and one click: the item was reached, and nothing came back from it.
        QCOMPARE(actionRuns, 1);
        QCOMPARE(itemClicks, 1);

        int listRuns = 0;
        QAction *list = o.action(QStringLiteral("Sale_Reg_XsddAct"));
        QObject::connect(list, &QAction::triggered, list, [&] { ++listRuns; });
        // The counterpart: an ordinary item does run its action, exactly once, so M_xtgl is an
        // exception and not the rule.
        c.items.value(QStringLiteral("N42"))->trigger();
        QCOMPARE(listRuns, 1);
    }
};

TAVREL_TEST(RightsCatalogueTest);
#include "RightsCatalogueTest.moc"
