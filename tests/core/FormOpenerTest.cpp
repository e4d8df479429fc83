/*
 * Checks how ShowFormModal creates, shows, reuses and forgets windows held in a caller's variable,
 * and when the loading window is up meanwhile. ShowFormModal blocks while the window is open, so
 * each test first scripts what happens on showing, through ModalDriver for real windows or through
 * ScriptedDialogService. The test windows count their constructions in one shared counter, which
 * tells a reused window from a new one.
 */
#include "core/Dialogs.h"
#include "core/FormOpener.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QDialog>
#include <QTest>
#include <stdexcept>

namespace {

// Raised by every test window's constructor and set back to 0 before each test.
int made = 0;

bool loadingVisible();

// A document window: lives on between showings. It notes whether the loading window was still
// up while it handled its own showing (where a window loads its data).
class DocWindow : public QWidget
{
public:
    DocWindow()
    {
        ++made;
        setObjectName(QStringLiteral("DocWindow"));
    }
    QString bill;
    bool loadingAtShow = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        // Read before the base class handles the event, at the point where a real window would
        // load its data.
        loadingAtShow = loadingVisible();
        QWidget::showEvent(event);
    }
};

// List windows: freed when closed, as a plain window or as a dialog.
class ListWindow : public QWidget
{
public:
    ListWindow()
    {
        ++made;
        setObjectName(QStringLiteral("ListWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
    }
};

class ListDialog : public QDialog
{
public:
    ListDialog()
    {
        ++made;
        // Same object name as ListWindow, so one driver step serves both kinds.
        setObjectName(QStringLiteral("ListWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
    }
};

// Unlike a QPointer, this does not become null by itself when the dialog is freed.
ListDialog *ListDialogVar = nullptr; // a program-wide form variable

bool loadingVisible()
{
    return TSyst_FlashEdtFrm::instance()->isVisible();
}

} // namespace

class FormOpenerTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { made = 0; }

    void documentWindowIsShownAgainAsItWasLeft()
    {
        QPointer<DocWindow> form;
        bool loadingDuringShow = false;
        QString billSeen;
        ModalDriver driver;
        // The two steps belong to the two showings in order: the first leaves a bill number in the
        // window, the second reads it back.
        driver.whenShown(QStringLiteral("DocWindow"), [&](QWidget *w) {
            loadingDuringShow = loadingVisible();
            static_cast<DocWindow *>(w)->bill = QStringLiteral("YWD2024050001");
            w->close();
        });
        driver.whenShown(QStringLiteral("DocWindow"), [&](QWidget *w) {
            billSeen = static_cast<DocWindow *>(w)->bill;
            w->close();
        });
        ShowFormModal(form);
        QVERIFY(form);
        QVERIFY(!loadingVisible());
        // The address is kept to prove that the second call shows the same object.
        DocWindow *first = form;
        ShowFormModal(form);
        QVERIFY2(driver.finished(), driver.report().constData());
        // The loading window covers the window's own showing and is gone once it is on screen.
        QVERIFY(form->loadingAtShow);
        QVERIFY(!loadingDuringShow);
        QCOMPARE(form.data(), first);
        QCOMPARE(made, 1);
        QCOMPARE(billSeen, QStringLiteral("YWD2024050001"));
        QVERIFY(form->isWindow());
        // The window has no parent and is not freed on closing, so the test deletes it.
        delete form.data();
    }

    void listWindowIsMadeAnewAfterClosing_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("window") << false;
        QTest::newRow("dialog") << true;
    }
    void listWindowIsMadeAnewAfterClosing()
    {
        QFETCH(bool, dialog);
        // The return type is spelled out because the two branches return different pointer types.
        const std::function<QWidget *()> create = [dialog]() -> QWidget * {
            if (dialog)
                return new ListDialog;
            return new ListWindow;
        };
        QPointer<QWidget> form;
        QList<QWidget *> shown;
        ModalDriver driver;
        for (int i = 0; i < 2; ++i)
            driver.whenShown(QStringLiteral("ListWindow"), [&shown](QWidget *w) {
                // These pointers dangle after closing, so only their number is used later.
                shown.append(w);
                w->close();
            });
        ShowFormModal(create, form);
        // The window must already be gone when the call returns, not merely be waiting for
        // deletion.
        QVERIFY(!form);
        ShowFormModal(create, form);
        QVERIFY(!form);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(made, 2);
        QCOMPARE(shown.size(), 2);
    }

    void plainPointerVariableIsEmptiedWhenTheWindowIsFreed()
    {
        ModalDriver driver;
        driver.whenShown(QStringLiteral("ListWindow"), ModalDriver::closeWindow());
        ShowFormModal(ListDialogVar);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(ListDialogVar, nullptr);
        // The variable was null before the call as well, so only this count proves that a dialog
        // was made and freed.
        QCOMPARE(made, 1);
    }

    void modalShowGoesThroughTheDialogService()
    {
        ScriptedDialogService dialogs;
        QWidget *handled = nullptr;
        dialogs.onModal([&handled](QWidget *w) {
            handled = w;
            return int(QDialog::Accepted);
        });
        QPointer<DocWindow> form;
        QCOMPARE(ShowFormModal(form), int(QDialog::Accepted));
        QCOMPARE(handled, static_cast<QWidget *>(form.data()));
        // DocWindow has no Q_OBJECT, so its meta-object reports the base class name QWidget.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Modal), QStringList{QStringLiteral("QWidget")});
        delete form.data();
    }

    void failedCreationHidesTheLoadingWindow()
    {
        QPointer<QWidget> form;
        bool loadingWhileMaking = false;
        // The exception must reach the caller, but only after the loading window has been hidden.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowFormModal(
                                                         [&loadingWhileMaking]() -> QWidget * {
                                                             loadingWhileMaking = loadingVisible();
                                                             throw std::runtime_error("no such table");
                                                         },
                                                         form));
        QVERIFY(loadingWhileMaking);
        QVERIFY(!loadingVisible());
        QVERIFY(!form);
    }
};

TAVREL_TEST(FormOpenerTest);
#include "FormOpenerTest.moc"
