/*
 * Drives navigation panels through Qt Test against the real window registry. A panel is created by
 * class name, shown, then clicked or sent keys, and the actions that run are recorded by a small
 * fake main window. The registry, the main window pointer, the help window and the program folder
 * are process-wide, so they are set up and undone around each test row. A test that expects clicks
 * to work has to set the main window before the panel is shown, because showing is when entries
 * look their actions up.
 */
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/system/HelpService.h"
#include "tests/support/ShownHelp.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "shell/Xtdh_PanelBase.h"
#include "shell/Xtdh_Panels.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <iterator>

namespace {

// Stands in for the main window: a widget holding named actions that records which ran.
class StandInMain : public QWidget
{
public:
    // The action is a child of this widget and carries its name as object name, so it can be found
    // by name and dies with the widget. The caller may still delete it earlier, since Qt then
    // removes it from its parent.
    QAction *add(const QString &name, bool enabled = true)
    {
        auto *a = new QAction(name, this);
        a->setObjectName(name);
        a->setEnabled(enabled);
        // Appends on every trigger, so a double run shows up as two items and a wrong action as a
        // foreign name. A disabled QAction emits no triggered signal and leaves the list alone.
        QObject::connect(a, &QAction::triggered, this, [this, name] { ran << name; });
        return a;
    }
    QStringList ran;
};

// Returns null when the name yields no window or one that is not a navigation panel, so callers
// check the result before using it. Tests that need a panel not yet shown call
// EnsureRegisteredWindow directly.
TXtdh_PanelBase *openPanel(const QString &className)
{
    auto *panel = qobject_cast<TXtdh_PanelBase *>(EnsureRegisteredWindow(className));
    if (panel) {
        panel->resize(949, 550);
        panel->show();
    }
    return panel;
}

// The navigation panels with the entries each shows.
struct Panel
{
    // The class name is the registry key and the component name the expected object name; both are
    // compared with case. The caption holds UTF-8 and is converted before comparing.
    const char *row, *className, *componentName, *caption;
    int entries;
};
// Feeds both the build test and the completeness test, so a newly registered panel needs a row
// here or everyRegisteredPanelHasItsRow() fails. A changed number of entries has to be followed in
// the last column.
const Panel kPanels[] = {
    {"sales", "TXtdh_XsglFrm", "Xtdh_XsglFrm", "销售管理", 16},
    {"purchasing", "TXtdh_CgglFrm", "Xtdh_CgglFrm", "采购管理", 10},
    {"production", "TXtdh_PlanFrm", "Xtdh_PlanFrm", "生产管理", 18},
    {"warehouse", "Txtdh_KcglFrm", "xtdh_KcglFrm", "仓库管理", 15},
    {"finance", "TXtdh_CwglFrm", "Xtdh_CwglFrm", "财务管理", 14},
    {"management", "TLdcxFrm", "LdcxFrm", "Boss平台", 15},
    {"base settings", "TXtdh_JcptFrm", "Xtdh_JcptFrm", "基础设置", 10},
    {"cost", "TXtdh_CostFrm", "Xtdh_CostFrm", "成本管理", 17},
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row.
class NavigationPanelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Called before every row, not just once, so no panel created by one row is found again by the
    // next.
    void init()
    {
        ClearWindowRegistry();
        RegisterNavigationPanels();
    }

    // Called after every row, even when a failed check returned early, which is why shared state
    // is reset here and not at the end of the tests.
    void cleanup()
    {
        ClearWindowRegistry();
        SetMainWindow(nullptr);
        delete widgets::HelpWindow::instance();
        sys::setProgramFolder(QString());
    }

    void everyPanelRegistersAndBuilds_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("componentName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("entryCount");
        for (const Panel &p : kPanels)
            QTest::newRow(p.row) << p.className << p.componentName << QString::fromUtf8(p.caption) << p.entries;
    }

    // The rows above are every panel the registry holds, and each of them one it holds.
    void everyRegisteredPanelHasItsRow()
    {
        // Compares the two lists in both directions. If a ninth panel were registered without a
        // row, registered would hold 9 and unlisted 1, and the message would read 8 of 9.
        QStringList registered, unlisted;
        for (const QString &name : RegisteredWindows())
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                // Windows of other kinds share the registry and are passed over.
                registered << name;
                if (std::none_of(std::begin(kPanels), std::end(kPanels), [&name](const Panel &p) { return name == QLatin1String(p.className); }))
                    unlisted << name;
            }
        // The reverse direction catches a row whose class name is misspelt or whose panel is no
        // longer registered.
        QStringList unregistered;
        for (const Panel &p : kPanels)
            if (!registered.contains(QLatin1String(p.className)))
                unregistered << QLatin1String(p.className);
        // Printed ahead of the checks so the count appears on failure too. The casts match %lld
        // whatever the width of the list size type.
        qInfo("NavigationPanelsTest: %lld of %lld registered navigation panels built by the rows above", qlonglong(registered.size() - unlisted.size()),
              qlonglong(registered.size()));
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("registered, no row: ") + unlisted.join(u' ')));
        QVERIFY2(unregistered.isEmpty(), qPrintable(QStringLiteral("a row, not registered: ") + unregistered.join(u' ')));
    }

    void everyPanelRegistersAndBuilds()
    {
        QFETCH(QString, className);
        QFETCH(QString, componentName);
        QFETCH(QString, caption);
        QFETCH(int, entryCount);

        QVERIFY(IsWindowRegistered(className));
        QCOMPARE(RegisteredWindowKind(className), WindowKind::Panel);
        TXtdh_PanelBase *panel = openPanel(className);
        QVERIFY(panel);
        // Holds only if the panel class has its own Q_OBJECT; without it the meta object would
        // report the base class name.
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), className);
        QCOMPARE(panel->objectName(), componentName);
        QCOMPARE(panel->windowTitle(), caption);
        // Grabbing renders the panel, so its painting code runs as well.
        QVERIFY(!panel->grab().isNull());
        // The build ships the panel's help page in the collection beside the programs.
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        QVERIFY2(widgets::HelpWindow::hasTopic(panel->helpTopic()), qPrintable(panel->helpTopic()));
        QVERIFY(widgets::HelpWindow::hasTopic(QStringLiteral("WELCOME.htm")));

        // Every entry is on the canvas and none covers another.
        const QList<TXtdh_NavEntry *> entries = panel->entries();
        QCOMPARE(entries.size(), entryCount);
        // Geometry is relative to the parent, so the canvas starts at 0,0. Its fixed size is used,
        // not the size openPanel() gave the widget.
        const QRect canvas(0, 0, TXtdh_PanelBase::CanvasWidth, TXtdh_PanelBase::CanvasHeight);
        QSet<QString> names;
        for (int i = 0; i < entries.size(); ++i) {
            const TXtdh_NavEntry *e = entries[i];
            QVERIFY2(canvas.contains(e->geometry()), qPrintable(e->objectName()));
            // Names have to be unique within a panel because entry() finds an entry by name.
            QVERIFY2(!names.contains(e->objectName()), qPrintable(e->objectName()));
            names.insert(e->objectName());
            // Starting at i + 1 tests each pair once: 16 entries give 120 pairs. Entries that
            // merely touch pass, since a QRect 10 wide at x 0 ends at 9 and does not intersect one
            // starting at 10.
            for (int j = i + 1; j < entries.size(); ++j)
                QVERIFY2(!e->geometry().intersects(entries[j]->geometry()),
                         qPrintable(e->objectName() + QLatin1Char('/') + entries[j]->objectName()));
        }
    }

    void entryRunsItsAction_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("action"); // empty: the entry has none and stays disabled

        // The row tag joins class and entry because entry names repeat between panels: Image3
        // exists in both TXtdh_XsglFrm and TXtdh_PlanFrm.
        auto row = [](const char *cls, const char *entry, const char *caption, const char *action) {
            QTest::addRow("%s %s", cls, entry) << cls << entry << QString::fromUtf8(caption) << action;
        };
        row("TXtdh_XsglFrm", "Image19", "报价单", "Sale_Reg_QuoteAct");
        row("TXtdh_XsglFrm", "Image3", "退货单", "Sale_Reg_XsthAct");
        row("TXtdh_XsglFrm", "Label2", "销售对帐清单", "Sale_Rpt_SaleCheckAct");
        row("TXtdh_XsglFrm", "Label1", "VIP客户积分", "Sale_Rpt_CusJfAct");
        row("TXtdh_CgglFrm", "Image24", "采购入库", "Cggl_Reg_RkAct");
        row("TXtdh_CgglFrm", "Label11", "采购价格分析", "Cggl_Rpt_CgpriceListAct");
        row("TXtdh_PlanFrm", "Image3", "采购计划", "Scgl_Rpt_CgListAct");
        row("TXtdh_PlanFrm", "Label5", "内部协作单", "Scgl_Reg_XzdMasterAct");
        row("TXtdh_PlanFrm", "Image22", "派车单", "Logistics_DispatchCar_ListRepAct");
        row("TXtdh_PlanFrm", "Image6", "事故报告", "Scgl_FaultReportAct");
        row("TXtdh_PlanFrm", "Label25", "产量统计", "Scgl_Rpt_QuantityStatAct");
        row("TLdcxFrm", "Label5", "员工绩效考核", "Scgl_Rpt_PerformanceAct");
        row("Txtdh_KcglFrm", "Image16", "仓库盘点", "Kcgl_Reg_PDAct");
        // Same caption as Image16 above but another action, so the caption alone does not identify
        // an entry.
        row("Txtdh_KcglFrm", "Image14", "仓库盘点", "Kcgl_Reg_CppdAct");
        row("Txtdh_KcglFrm", "Label6", "库存预警", "Stora_StorageWarning_ListAct");
        row("TXtdh_CwglFrm", "Image2", "财务转帐", "Cw_cwTranAct");
        row("TXtdh_CwglFrm", "Label5", "库存票据", "Cwgl_Rpt_KcpjAct");
        row("TXtdh_CwglFrm", "Label7", "帐龄分析", "Cwgl_Rpt_YskzlfxAct");
        row("TLdcxFrm", "Image7", "企业运营分析", "Cwgl_Rpt_YwfxAct");
        row("TLdcxFrm", "Label1", "驾驶员考核表", "Logistics_DriverCheckAct");
        // The action of Label11 in TXtdh_CgglFrm, reached from a second panel under a shorter
        // caption.
        row("TLdcxFrm", "Image4", "采购价格", "Cggl_Rpt_CgpriceListAct");
        row("TXtdh_JcptFrm", "Image18", "物料信息", "Base_GoodsAct");
        row("TXtdh_JcptFrm", "Image4", "工序管理", "Base_GxAct");
        row("TXtdh_JcptFrm", "Label5", "放张设定", "Base_FzSetAct");
        row("TXtdh_CostFrm", "Label1", "财务管理", "Xtdh_cwMAct");
        row("TXtdh_CostFrm", "Label6", "成本管理", "");
        row("TXtdh_CostFrm", "Label12", "成本计算单汇总表", "");
    }

    void entryRunsItsAction()
    {
        QFETCH(QString, className);
        QFETCH(QString, entryName);
        QFETCH(QString, caption);
        QFETCH(QString, action);

        StandInMain main;
        if (!action.isEmpty())
            main.add(action);
        main.add(QStringLiteral("Base_CalculatorAct")); // a bystander that must not run
        // Has to come before openPanel(), which shows the panel and so makes the entries look for
        // their actions.
        SetMainWindow(&main);

        TXtdh_PanelBase *panel = openPanel(className);
        QVERIFY(panel);
        TXtdh_NavEntry *e = panel->entry(entryName);
        QVERIFY(e);
        QCOMPARE(e->text(), caption);
        QCOMPARE(e->actionName(), action);
        QCOMPARE(e->isEnabled(), !action.isEmpty());
        QCOMPARE(e->cursor().shape(), action.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);

        QTest::mouseClick(e, Qt::LeftButton);
        // Comparing the whole list also fails on a second run or on the bystander. A row without
        // an action expects an empty list, as the disabled entry ignores the click.
        QCOMPARE(main.ran, action.isEmpty() ? QStringList() : QStringList{action});
    }

    void entryFollowsItsActionsEnabledState()
    {
        StandInMain main;
        QAction *orders = main.add(QStringLiteral("Sale_Reg_XsddAct"), false);
        orders->setToolTip(QStringLiteral("窗口尚未提供"));
        SetMainWindow(&main);
        TXtdh_PanelBase *panel = openPanel(QStringLiteral("TXtdh_XsglFrm"));
        QVERIFY(panel);
        TXtdh_NavEntry *e = panel->entry(QStringLiteral("Image4"));
        QVERIFY(e);

        QVERIFY(!e->isEnabled());
        // While disabled, the entry shows its action's tool tip as the reason; once enabled it
        // shows none.
        QCOMPARE(e->toolTip(), QStringLiteral("窗口尚未提供"));
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(main.ran.isEmpty());

        orders->setEnabled(true); // e.g. the window registers later
        // The panel was not shown again in between, so the entry must react to the action's own
        // change.
        QVERIFY(e->isEnabled());
        QVERIFY(e->toolTip().isEmpty());
        QTest::mouseClick(e, Qt::LeftButton);
        QCOMPARE(main.ran, QStringList{QStringLiteral("Sale_Reg_XsddAct")});

        orders->setEnabled(false);
        QVERIFY(!e->isEnabled());
        QTest::mouseClick(e, Qt::LeftButton);
        // The list is not cleared after the earlier click, so 1 means that this click added
        // nothing.
        QCOMPARE(main.ran.size(), 1);

        // The replacement has the same name and is enabled, yet the entry must not pick it up by
        // itself, even after events are processed.
        delete orders;
        orders = main.add(QStringLiteral("Sale_Reg_XsddAct"), true);
        QCoreApplication::processEvents();
        QVERIFY(!e->isEnabled()); // the action it followed is gone
        // Hiding first is needed: show() on a visible widget sends no new show event, so no lookup
        // would follow.
        panel->hide();
        panel->show(); // showing looks the action up again
        QVERIFY(e->isEnabled());
    }

    void entriesAreReadAgainWhenShown()
    {
        // Made before the main window is there: everything disabled until it is shown.
        auto *panel = qobject_cast<TXtdh_PanelBase *>(EnsureRegisteredWindow(QStringLiteral("TXtdh_CwglFrm")));
        QVERIFY(panel);
        TXtdh_NavEntry *e = panel->entry(QStringLiteral("Image19"));
        QVERIFY(e && !e->isEnabled());

        // Destroyed when the test returns, before cleanup() runs, so the panel outlives the
        // actions its entries follow.
        StandInMain main;
        main.add(QStringLiteral("Cwgl_Reg_SkdAct"));
        SetMainWindow(&main);
        panel->show();
        QVERIFY(e->isEnabled());
        QTest::mouseClick(e, Qt::LeftButton);
        QCOMPARE(main.ran, QStringList{QStringLiteral("Cwgl_Reg_SkdAct")});
    }

    void f4RunsTheCalculator_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("runs");
        QTest::newRow("sales") << "TXtdh_XsglFrm" << true;
        QTest::newRow("warehouse") << "Txtdh_KcglFrm" << true;
        QTest::newRow("cost handles no keys") << "TXtdh_CostFrm" << false;
    }

    void f4RunsTheCalculator()
    {
        QFETCH(QString, className);
        QFETCH(bool, runs);
        StandInMain main;
        // Added for the cost row too, so an empty list there means that the key was not handled,
        // not that the action was absent.
        main.add(QStringLiteral("Base_CalculatorAct"));
        SetMainWindow(&main);
        TXtdh_PanelBase *panel = openPanel(className);
        QVERIFY(panel);
        QTest::keyClick(panel, Qt::Key_F4);
        QCOMPARE(main.ran, runs ? QStringList{QStringLiteral("Base_CalculatorAct")} : QStringList());
    }

    void f1OpensThePanelsHelpPage_data()
    {
        QTest::addColumn<QString>("className");
        // The expected page is the component name plus .htm, with its case kept: xtdh_KcglFrm
        // gives xtdh_KcglFrm.htm.
        QTest::addColumn<QString>("page"); // empty: no help
        QTest::newRow("sales") << "TXtdh_XsglFrm" << "Xtdh_XsglFrm.htm";
        QTest::newRow("warehouse, small first letter") << "Txtdh_KcglFrm" << "xtdh_KcglFrm.htm";
        QTest::newRow("management") << "TLdcxFrm" << "LdcxFrm.htm";
        QTest::newRow("cost handles no keys") << "TXtdh_CostFrm" << "";
    }

    void f1OpensThePanelsHelpPage()
    {
        QFETCH(QString, className);
        QFETCH(QString, page);
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        ScriptedDialogService dialogs;

        TXtdh_PanelBase *panel = openPanel(className);
        QVERIFY(panel);
        QTest::keyClick(panel, Qt::Key_F1);
        const QUrl shown = testsupport::takeShownHelpPage();
        // With no page shown the URL is empty and so is its file name, which matches the empty
        // column of the cost row.
        QCOMPARE(shown.fileName(), page);
        // Pressing F1 must not raise a dialog, whether a page opens or not.
        QVERIFY(dialogs.shown().isEmpty());
    }

    void closingFreesThePanel()
    {
        QWidget *first = EnsureRegisteredWindow(QStringLiteral("TXtdh_CgglFrm"));
        QVERIFY(first);
        // Turns null once the widget is destroyed, so the check below does not touch freed memory.
        QPointer<QWidget> watch(first);
        first->show();
        first->close();
        // Deferred deletes are not handled by a plain processEvents() call here, so they are
        // delivered explicitly; otherwise the panel would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
        QVERIFY(!RegisteredWindowInstance(QStringLiteral("TXtdh_CgglFrm")));
        // After closing, the same class name must still produce a panel.
        QVERIFY(EnsureRegisteredWindow(QStringLiteral("TXtdh_CgglFrm")));
    }

    void keepsItsSubWindowMaximisedAndFrameless()
    {
        QMdiArea area;
        area.resize(775, 530);
        area.show();
        QWidget *panel = EnsureRegisteredWindow(QStringLiteral("TXtdh_JcptFrm"));
        QVERIFY(panel);
        // The subwindow takes over the panel as its child, and both are destroyed with the area at
        // the end of the test. No window flags are passed, so the frameless state checked below
        // comes from the panel.
        QMdiSubWindow *sub = area.addSubWindow(panel); // a frame with title and buttons
        sub->show();
        QCoreApplication::processEvents();
        QVERIFY(sub->isMaximized());
        QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);

        // Tries to undo the maximised state; the panel has to restore it once events are
        // processed.
        sub->showNormal();
        sub->resize(300, 200);
        QCoreApplication::processEvents();
        QVERIFY(sub->isMaximized());
        // Checks the real size besides the state flag: it must fill the viewport again, not stay
        // at 300 by 200.
        QCOMPARE(sub->size(), area.viewport()->size());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code is included below, after
// the full class definition.
TAVREL_TEST(NavigationPanelsTest);
#include "NavigationPanelsTest.moc"
