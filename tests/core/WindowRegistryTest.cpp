/*
 * Checks that windows registered by name are made, kept and opened according to their kind, and
 * that main-window actions can be queried and run by name. A counting factory makes the dialogs,
 * and scripted handlers answer the modal openings, so no user is needed. The registry, the main
 * window and the panel host are global state that the tests set up and cleanup() empties.
 */
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDialog>
#include <QTest>

namespace {
int s_made = 0;
QWidget *makeDialog()
{
    ++s_made;
    return new QDialog;
}
} // namespace

class WindowRegistryTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { s_made = 0; }
    void cleanup()
    {
        // Runs after every test and every data row, even a failed one. The main window and the
        // host's captured list are locals of their tests, so both registrations must go before
        // another test could reach them.
        ClearWindowRegistry();
        SetMainWindow(nullptr);
        SetNavigationPanelHost({});
    }

    void documentsLiveOnListsAreMadeAnew_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("made");
        QTest::newRow("document") << int(WindowKind::Document) << 1;
        QTest::newRow("picker") << int(WindowKind::Picker) << 1;
        QTest::newRow("list") << int(WindowKind::List) << 2;
        QTest::newRow("report") << int(WindowKind::Report) << 2;
    }
    void documentsLiveOnListsAreMadeAnew()
    {
        QFETCH(int, kind);
        QFETCH(int, made);
        RegisterWindow(QStringLiteral("TTest_Frm"), WindowKind(kind), makeDialog);
        ScriptedDialogService dialogs;
        // One handler per opening; the 1 it returns is what OpenRegisteredWindow() passes back
        // below.
        for (int i = 0; i < 2; ++i)
            dialogs.onModal([](QWidget *w) {
                w->close();
                return 1;
            });
        QCOMPARE(OpenRegisteredWindow(QStringLiteral("TTest_Frm")), 1);
        QCOMPARE(OpenRegisteredWindow(QStringLiteral("TTest_Frm")), 1);
        QCOMPARE(s_made, made);
        // The registry still holds an instance exactly for the kinds made once; for the others
        // nothing remains after closing.
        QCOMPARE(RegisteredWindowInstance(QStringLiteral("TTest_Frm")) != nullptr, made == 1);
    }

    void unknownWindowDoesNothing()
    {
        ScriptedDialogService dialogs;
        QCOMPARE(OpenRegisteredWindow(QStringLiteral("TNoSuch_Frm")), -1);
        QVERIFY(dialogs.shown().isEmpty());
    }

    void panelsGoToTheHost()
    {
        RegisterWindow(QStringLiteral("TPanel_Frm"), WindowKind::Panel, [] { return new QWidget; });
        QList<QWidget *> hosted;
        SetNavigationPanelHost([&](QWidget *p, bool logo) {
            // A failing QVERIFY returns from the lambda only, so the panel would then be missing
            // from the list too.
            QVERIFY(logo);
            hosted << p;
        });
        OpenRegisteredWindow(QStringLiteral("TPanel_Frm"));
        OpenRegisteredWindow(QStringLiteral("TPanel_Frm"));
        QCOMPARE(hosted.size(), 2);
        QCOMPARE(hosted[0], hosted[1]); // made once, shown again
    }

    void mainActionsAreRights()
    {
        QWidget main;
        auto *a = new QAction(&main);
        a->setObjectName(QStringLiteral("Market_Order_DocuFrm_AddAct"));
        int ran = 0;
        connect(a, &QAction::triggered, [&] { ++ran; });
        SetMainWindow(&main);
        QVERIFY(MainActionEnabled(QStringLiteral("Market_Order_DocuFrm_AddAct")));
        QVERIFY(ExecuteMainAction(QStringLiteral("Market_Order_DocuFrm_AddAct")));
        a->setEnabled(false);
        QVERIFY(!MainActionEnabled(QStringLiteral("Market_Order_DocuFrm_AddAct")));
        QVERIFY(!ExecuteMainAction(QStringLiteral("Market_Order_DocuFrm_AddAct")));
        QVERIFY(!MainActionEnabled(QStringLiteral("NoSuchAct")));
        // Still 1: the call on the disabled action did not trigger it.
        QCOMPARE(ran, 1);
    }
};

TAVREL_TEST(WindowRegistryTest);
#include "WindowRegistryTest.moc"
