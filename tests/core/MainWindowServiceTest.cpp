/*
 * Exercises the main window services: looking up an action's right, switching the busy cursor and
 * opening navigation panels. The panel tests register a factory, open the panel by class name and
 * compare what the factory saw with what is left afterwards. Main window, panel host, window
 * registry and cursor are application-wide, so cleanup resets them between tests.
 */
#include "core/CommonSql.h"
#include "core/Dialogs.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {
// What the panel's factory saw while it made the panel.
struct AtCreation
{
    // The other defaults are the opposite of what the test expects, so a factory that never ran
    // cannot pass the checks.
    int made = 0;
    bool otherOpen = true;
    bool loadingShown = false;
    bool busy = false;
};

// True only for an override cursor of the wait shape; with no override in place the pointer is
// null and the answer is false.
bool busyCursor()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
} // namespace

class MainWindowServiceTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also when a check failed, so
    // no state leaks into the next one.
    void cleanup()
    {
        ClearWindowRegistry();
        SetNavigationPanelHost({});
        SetMainWindow(nullptr);
        // Override cursors form a stack, and one restore removes only the top one, hence the loop.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // An invalid QVariant means the "granted" property is never set; the answer then follows the
    // action's enabled state. When the property is set, it decides alone: true with a disabled
    // action is still granted.
    void grantedApartFromAvailability_data()
    {
        QTest::addColumn<QVariant>("granted");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("expectGranted");
        QTest::newRow("granted, window missing") << QVariant(true) << false << true;
        QTest::newRow("not granted") << QVariant(false) << false << false;
        QTest::newRow("no rights layer, enabled") << QVariant() << true << true;
        QTest::newRow("no rights layer, disabled") << QVariant() << false << false;
    }
    // A window governed by another window's right is open to the user who holds that right, even
    // while the other window is not there (its action disabled).
    void grantedApartFromAvailability()
    {
        QFETCH(QVariant, granted);
        QFETCH(bool, enabled);
        QFETCH(bool, expectGranted);
        QWidget main;
        auto *a = new QAction(&main);
        a->setObjectName(QStringLiteral("Base_AllBaseSetAct"));
        a->setEnabled(enabled);
        if (granted.isValid())
            a->setProperty("granted", granted);
        SetMainWindow(&main);
        QCOMPARE(MainActionGranted(QStringLiteral("Base_AllBaseSetAct")), expectGranted);
        QCOMPARE(MainActionEnabled(QStringLiteral("Base_AllBaseSetAct")), enabled);
        // An action name that the main window does not have counts as not granted.
        QVERIFY(!MainActionGranted(QStringLiteral("NoSuchAct")));
    }

    void busyCursorIsASwitch()
    {
        // Two calls to switch on need only one to switch off: had each pushed its own cursor, one
        // would remain after the first "off".
        SetBusyCursor(true);
        SetBusyCursor(true);
        QVERIFY(busyCursor());
        SetBusyCursor(false);
        QVERIFY(!QApplication::overrideCursor());
        SetBusyCursor(false); // a second "off" takes nobody else's cursor away
        QVERIFY(!QApplication::overrideCursor());
    }

    void panelOpensOnAQuietMainWindow()
    {
        QWidget main;
        auto *area = new QMdiArea(&main);
        main.resize(600, 400);
        SetMainWindow(&main);
        // The host is handed the same panel again on a repeated opening, so it first looks for the
        // subwindow already holding it. Only a new panel gets a subwindow, which keeps one panel
        // from being wrapped twice.
        SetNavigationPanelHost([area](QWidget *panel, bool) {
            QMdiSubWindow *host = nullptr;
            for (QMdiSubWindow *sub : area->subWindowList())
                if (sub->widget() == panel)
                    host = sub;
            if (!host)
                host = area->addSubWindow(panel);
            host->showMaximized();
        });
        main.show();
        // A QPointer turns null if the subwindow is deleted, so the factory can test it whether
        // the window was closed, hidden or destroyed.
        QPointer<QMdiSubWindow> other = area->addSubWindow(new QWidget);
        other->show();

        AtCreation seen;
        // The factory samples the state at the moment of creation: the other window must already
        // be gone, with the loading window and wait cursor showing. After the call both must have
        // disappeared again.
        RegisterWindow(QStringLiteral("TTestPanelFrm"), WindowKind::Panel, [&seen, other] {
            ++seen.made;
            seen.otherOpen = other && other->isVisible();
            seen.loadingShown = TSyst_FlashEdtFrm::instance()->isVisible();
            seen.busy = busyCursor();
            return new QWidget;
        });
        OpenNavigationPanel(QStringLiteral("TTestPanelFrm"), true);
        QCOMPARE(seen.made, 1);
        QVERIFY(!seen.otherOpen);
        QVERIFY(seen.loadingShown);
        QVERIFY(seen.busy);
        QVERIFY(!TSyst_FlashEdtFrm::instance()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QWidget *panel = RegisteredWindowInstance(QStringLiteral("TTestPanelFrm"));
        QVERIFY(panel && panel->isVisible());

        // Opened again while shown: the same panel stays, nothing is made and nothing loads.
        OpenNavigationPanel(QStringLiteral("TTestPanelFrm"), true);
        QCOMPARE(seen.made, 1);
        QCOMPARE(RegisteredWindowInstance(QStringLiteral("TTestPanelFrm")), panel);
        QVERIFY(panel->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }

    void failedPanelLeavesNoLoadingWindow()
    {
        // The exception must reach the caller, yet the loading window and the wait cursor have to
        // be taken down on the way out.
        RegisterWindow(QStringLiteral("TBrokenPanelFrm"), WindowKind::Panel,
                       []() -> QWidget * { throw std::runtime_error("no panel"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, OpenNavigationPanel(QStringLiteral("TBrokenPanelFrm"), true));
        QVERIFY(!TSyst_FlashEdtFrm::instance()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }
};

TAVREL_TEST(MainWindowServiceTest);
#include "MainWindowServiceTest.moc"
