#include "core/CommonSql.h"
#include "core/Dialogs.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {
// What the panel's factory saw while it made the panel.
struct AtCreation
{
    int made = 0;
    bool otherOpen = true;
    bool loadingShown = false;
    bool busy = false;
};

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
    void cleanup()
    {
        ClearWindowRegistry();
        SetNavigationPanelHost({});
        SetMainWindow(nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void busyCursorIsASwitch()
    {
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
        QPointer<QMdiSubWindow> other = area->addSubWindow(new QWidget);
        other->show();

        AtCreation seen;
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
        RegisterWindow(QStringLiteral("TBrokenPanelFrm"), WindowKind::Panel,
                       []() -> QWidget * { throw std::runtime_error("no panel"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, OpenNavigationPanel(QStringLiteral("TBrokenPanelFrm"), true));
        QVERIFY(!TSyst_FlashEdtFrm::instance()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }
};

TAVREL_TEST(MainWindowServiceTest);
#include "MainWindowServiceTest.moc"
