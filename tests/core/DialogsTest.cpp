/*
 * Shows the real dialogs and answers them by script. The dialog calls block until their window
 * closes, so a test first queues steps on a ModalDriver with whenShown(), each naming the window
 * it waits for, and then makes the call. The steps run inside that call, press buttons or keys and
 * copy what they see into locals, which are compared once it has returned. Tests with queued steps
 * also check driver.finished() and print the driver's report on failure. A window that no step
 * answers is closed by the driver and recorded as a failure.
 */
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/FormOpener.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

// The real dialog windows, answered by a ModalDriver.
class DialogsTest : public QObject
{
    Q_OBJECT

    static std::function<void(QWidget *)> press(Qt::Key key)
    {
        // The key is captured by value because the returned function runs later, inside the modal
        // loop, when press() has already returned.
        return [key](QWidget *w) { QTest::keyClick(w, key); };
    }

private slots:
    // QtTest calls this after each test function and data row, also after a failed check, so the
    // panel colour set in messageWindow() does not reach the next test.
    void cleanup() { DialogSettings::shared() = DialogSettings(); }

    void askYesNo_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirm") << "ConfirmBtn" << true;
        QTest::newRow("refuse") << "RefuseBtn" << false;
        // AskYesNo() has only two results, so leaving the window without a button, by its close
        // box or with Escape, has to count as a refusal.
        QTest::newRow("close box") << "close" << false;
        QTest::newRow("Escape") << "escape" << false;
    }
    void askYesNo()
    {
        QFETCH(QString, answer);
        QFETCH(bool, expected);
        ModalDriver driver;
        // For a button the row's text is the object name to click; only the two ways of leaving
        // without a button need a case of their own.
        auto action = answer == QLatin1String("close")    ? ModalDriver::closeWindow()
                      : answer == QLatin1String("escape") ? press(Qt::Key_Escape)
                                                          : driver.click(answer);
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), action);
        QCOMPARE(AskYesNo(QStringLiteral("是否删除单据？")), expected);
        QVERIFY2(driver.finished(), driver.report().constData());
    }

    void askYesNoCancel_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected");
        // The results are written out as numbers rather than as AnswerYes, AnswerNo and
        // AnswerCancel, so a change to the constants' values shows up here. Closing the window has
        // to give the same 2 as the cancel button.
        QTest::newRow("yes") << "YesBtn" << 6;
        QTest::newRow("no") << "NoBtn" << 7;
        QTest::newRow("cancel") << "CancelBtn" << 2;
        QTest::newRow("close box") << "close" << 2;
    }
    void askYesNoCancel()
    {
        QFETCH(QString, answer);
        QFETCH(int, expected);
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_YesOrNoCancel1Frm"),
                         answer == QLatin1String("close") ? ModalDriver::closeWindow() : driver.click(answer));
        QCOMPARE(AskYesNoCancel(QStringLiteral("单据已修改，是否保存？")), expected);
        QVERIFY2(driver.finished(), driver.report().constData());
    }

    // The windows are kept between questions; an earlier answer must not leak into the next.
    void showingResetsTheAnswer()
    {
        ModalDriver driver;
        // Each window gets two steps, used in the order they were queued: a button first, then a
        // plain close. If the kept window held on to its last result, the second question would
        // return true and the fourth 7, instead of false and 2.
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), driver.click(QStringLiteral("ConfirmBtn")));
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), ModalDriver::closeWindow());
        driver.whenShown(QStringLiteral("TSyst_YesOrNoCancel1Frm"), driver.click(QStringLiteral("NoBtn")));
        driver.whenShown(QStringLiteral("TSyst_YesOrNoCancel1Frm"), ModalDriver::closeWindow());
        QCOMPARE(AskYesNo(QStringLiteral("一")), true);
        QCOMPARE(AskYesNo(QStringLiteral("二")), false);
        QCOMPARE(AskYesNoCancel(QStringLiteral("三")), 7);
        QCOMPARE(AskYesNoCancel(QStringLiteral("四")), 2);
        QVERIFY2(driver.finished(), driver.report().constData());
    }

    // Return answers with the button that has the focus, typed where the focus is: the first
    // button (confirm, yes) when the box opens, the next ones after Tab. In both editions.
    void returnAnswersTheFocusedButton_data()
    {
        QTest::addColumn<bool>("threeWay");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("expected");
        // The expected value is an int for both windows: the two-button question's bool is
        // converted below, so 1 is confirm and 0 is refuse.
        QTest::newRow("yes/no, Return") << false << 0 << 1;
        QTest::newRow("yes/no, Tab Return") << false << 1 << 0;
        QTest::newRow("yes/no/cancel, Return") << true << 0 << int(AnswerYes);
        QTest::newRow("yes/no/cancel, Tab Return") << true << 1 << int(AnswerNo);
        QTest::newRow("yes/no/cancel, Tab Tab Return") << true << 2 << int(AnswerCancel);
    }
    void returnAnswersTheFocusedButton()
    {
        QFETCH(bool, threeWay);
        QFETCH(int, tabs);
        QFETCH(int, expected);
        ModalDriver driver;
        driver.whenShown(threeWay ? QStringLiteral("TSyst_YesOrNoCancel1Frm") : QStringLiteral("TSyst_YesOrNoFrm"),
                         [&](QWidget *w) {
                             // The keys go to the application's focus widget, which may be null or
                             // in another window until this one is active, so the step has to wait
                             // first.
                             QVERIFY(QTest::qWaitForWindowActive(w));
                             // The focus widget is looked up again for each key because Tab moves
                             // it: two Tabs go from yes over no to cancel, and Return then goes to
                             // cancel.
                             for (int i = 0; i < tabs; ++i)
                                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                         });
        const int answer = threeWay ? AskYesNoCancel(QStringLiteral("单据已修改，是否保存？"))
                                    : int(AskYesNo(QStringLiteral("确定保存单据吗？")));
        // Checked before the answer, so that a step that did not run is reported as such and not
        // as a wrong answer.
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(answer, expected);
    }

    // A question asked while the user works in a window belongs to that window (a window manager
    // gives the focus to a box of the focused window) and has the focus itself: the first Return,
    // typed where the focus is, answers it.
    void questionTakesTheFirstReturn()
    {
        QWidget work;
        work.resize(300, 200);
        work.show();
        // The question is meant to take the active window as its owner; without this wait it could
        // open before there is one.
        QVERIFY(QTest::qWaitForWindowActive(&work));
        QWindow *owner = nullptr;
        bool boxActive = false;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), [&](QWidget *w) {
            // windowHandle() is null while a widget has no native window. The owner then stays
            // null and the comparison after the call fails, rather than the step crashing.
            owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
            boxActive = QTest::qWaitForWindowActive(w);
            // With no focus widget the key goes to the active window, so the step still types
            // somewhere in the application.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            if (focus)
                QTest::keyClick(focus, Qt::Key_Return);
            // Still visible means that Return did not answer. Refusing closes the box and makes
            // AskYesNo() return false, so the test fails on the answer instead of waiting on.
            if (w->isVisible())
                w->findChild<QAbstractButton *>(QStringLiteral("RefuseBtn"))->click();
        });
        QVERIFY(AskYesNo(QStringLiteral("确认审核？")));
        // The native windows are compared because the transient parent is a relation between
        // QWindows, separate from the QWidget parent.
        QCOMPARE(owner, work.windowHandle());
        QVERIFY(boxActive);
        QVERIFY2(driver.finished(), driver.report().constData());
    }

    // The error, information and plain boxes are the program's own, with its "确定" button.
    void boxes_data()
    {
        QTest::addColumn<int>("kind"); // 0 error, 1 information, 2 plain, 3 warning
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expectedCaption");
        QTest::addColumn<int>("icon");
        // An empty caption makes the box use its own: "version.dll" for an error and "警告" for a
        // warning. The information and plain boxes are tried only with a caption given.
        QTest::newRow("error, default caption") << 0 << "" << "version.dll" << int(TSyst_BoxFrm::Icon::Error);
        QTest::newRow("error, own caption") << 0 << "系统提示" << "系统提示" << int(TSyst_BoxFrm::Icon::Error);
        QTest::newRow("information") << 1 << "系统提示" << "系统提示" << int(TSyst_BoxFrm::Icon::Information);
        QTest::newRow("plain") << 2 << "编码规则" << "编码规则" << int(TSyst_BoxFrm::Icon::None);
        QTest::newRow("warning, default caption") << 3 << "" << "警告" << int(TSyst_BoxFrm::Icon::Warning);
    }
    void boxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, expectedCaption);
        QFETCH(int, icon);
        QString title, text;
        int shownIcon = -1;
        bool iconVisible = false;
        QStringList pushButtons;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_BoxFrm"), [&](QWidget *w) {
            auto *box = qobject_cast<TSyst_BoxFrm *>(w);
            title = box->windowTitle();
            text = box->MsgLbl->text();
            shownIcon = int(box->icon());
            // isVisible() needs the whole window to be showing, so it is read inside the step;
            // once the box has closed it would be false for each kind.
            iconVisible = box->IconImg->isVisible();
            // The list has to stay empty, although the box has a ConfirmBtn: that button is not a
            // QPushButton, and a standard push button added to the box would be reported by its
            // text.
            for (QPushButton *b : box->findChildren<QPushButton *>())
                pushButtons << b->text();
            QCOMPARE(box->ConfirmBtn->text(), QStringLiteral("确定"));
            box->ConfirmBtn->click();
        });
        const QString message = QStringLiteral("设置用户角色失败！");
        DialogService &service = DialogService::current();
        if (kind == 0)
            service.showError(message, caption);
        else if (kind == 1)
            service.showInformation(message, caption);
        else if (kind == 2)
            service.showPlainMessage(message, caption);
        else
            service.showWarning(message, caption);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(title, expectedCaption);
        QCOMPARE(text, message);
        QCOMPARE(shownIcon, icon);
        // The plain box is the one kind without an icon, and there the image has to be hidden.
        QCOMPARE(iconVisible, icon != int(TSyst_BoxFrm::Icon::None));
        QVERIFY2(pushButtons.isEmpty(), qPrintable(pushButtons.join(u',')));
    }

    void messageWindow()
    {
        // The $ notation has blue first and red last, so $CBC0FF is red FF, green C0 and blue CB.
        // The colour is set before the message is shown and expected as the background of the
        // whole window.
        DialogSettings::shared().bottomPanelColor = QColor(0xFF, 0xC0, 0xCB); // "粉红色" $CBC0FF
        QString text;
        QSize size;
        QPoint labelAt;
        QColor background, font;
        Qt::WindowFlags flags;
        ModalDriver driver;
        // This name and the "TSyst_MsgFrm" used for the long message both reach the window that
        // ShowMsg() opens, so the driver takes either spelling.
        driver.whenShown(QStringLiteral("Syst_MsgFrm"), [&](QWidget *w) {
            auto *label = w->findChild<QLabel *>(QStringLiteral("MsgLbl"));
            text = label->text();
            labelAt = label->pos();
            font = label->palette().color(QPalette::WindowText);
            size = w->size();
            background = w->palette().color(QPalette::Window);
            flags = w->windowFlags();
            // In Qt this is the keypad's key, separate from Key_Return, and it has to close the
            // message too.
            QTest::keyClick(w, Qt::Key_Enter);
        });
        ShowMsg(QStringLiteral("'客户编号'不能为空"));
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(text, QStringLiteral("'客户编号'不能为空"));
        // This is the size for a short message; longMessageIsNotCutOff() uses the height of 92 as
        // its lower bound.
        QCOMPARE(size, QSize(380, 92));
        QCOMPARE(labelAt, QPoint(12, 13));
        QCOMPARE(font, QColor(0x47, 0x47, 0x49)); // $494747
        QCOMPARE(background, QColor(0xFF, 0xC0, 0xCB));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    }

    void longMessageIsNotCutOff()
    {
        // Five characters and twelve times a sentence of twelve make 149, far more than one line
        // of a window 380 wide can hold.
        const QString text = QStringLiteral("审核失败：") + QString(QStringLiteral("库存数量不足，不能出库。")).repeated(12);
        bool fits = false;
        int height = 0;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_MsgFrm"), [&](QWidget *w) {
            auto *label = w->findChild<QLabel *>(QStringLiteral("MsgLbl"));
            // The label must be at least as high as its wrapped text needs at this width, and it
            // must end above the button. Comparing the two positions works only while label and
            // button have the same parent, as both are relative to it.
            fits = label->height() >= label->heightForWidth(label->width())
                   && label->geometry().bottom() < w->findChild<QWidget *>(QStringLiteral("ConfirmBtn"))->y();
            height = w->height();
            w->close();
        });
        ShowMsg(text);
        QVERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(fits);
        // The window must have grown past its height for a short message, not merely squeezed the
        // text in.
        QVERIFY(height > 92);
    }

    // A carriage return in a message breaks its line, as a line feed does: the backup question's
    // two returns leave one empty line between its sentences.
    void carriageReturnsBreakLines_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("question") << "TSyst_YesOrNoFrm";
        QTest::newRow("message") << "Syst_MsgFrm";
        QTest::newRow("box") << "Syst_BoxFrm";
    }
    void carriageReturnsBreakLines()
    {
        QFETCH(QString, window);
        const QString asked = QStringLiteral("此向导将帮助您完成当前数据的备份.\r\r继续请按确定(此操作在服务器上进行)");
        QStringList lines;
        int labelHeight = 0, oneLine = 0;
        ModalDriver driver;
        driver.whenShown(window, [&](QWidget *w) {
            auto *label = w->findChild<QLabel *>(QStringLiteral("MsgLbl"));
            // Only if both returns were turned into line feeds does the split give three entries
            // with an empty one in the middle; left as they were, they would give a single entry.
            lines = label->text().split(u'\n');
            labelHeight = label->heightForWidth(label->width());
            oneLine = label->fontMetrics().lineSpacing();
            w->close();
        });
        // The row's window name also selects the call that has to open that window.
        if (window == u"TSyst_YesOrNoFrm")
            AskYesNo(asked);
        else if (window == u"Syst_MsgFrm")
            ShowMsg(asked);
        else
            DialogService::current().showError(asked, {});
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(lines, (QStringList{QStringLiteral("此向导将帮助您完成当前数据的备份."), QString(),
                                     QStringLiteral("继续请按确定(此操作在服务器上进行)")}));
        // Two sentences and the empty line between them need at least three line spacings of the
        // label's own font, so this checks the layout and not just the text.
        QVERIFY2(labelHeight >= 3 * oneLine, qPrintable(QStringLiteral("%1 < 3 × %2").arg(labelHeight).arg(oneLine)));
    }

    // A question asked from the click handler of another modal window.
    void questionFromAnotherWindowsHandler()
    {
        bool inner = false;
        QPointer<QWidget> outer;
        ModalDriver driver;
        // This click does not return until the question opened by its handler is answered, so the
        // driver has to run the next step while the first is still in progress.
        driver.whenShown(QStringLiteral("OuterDlg"), driver.click(QStringLiteral("AskBtn")));
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), driver.click(QStringLiteral("ConfirmBtn")));
        const int result = ShowFormModal(
            [&inner] {
                auto *dialog = new QDialog;
                dialog->setObjectName(QStringLiteral("OuterDlg"));
                // The dialog is destroyed on closing. A QPointer turns null when its object is
                // destroyed, so the final check on outer shows that no dialog is left once
                // ShowFormModal() has returned.
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                auto *ask = new QPushButton(QStringLiteral("审核"), dialog);
                ask->setObjectName(QStringLiteral("AskBtn"));
                QObject::connect(ask, &QPushButton::clicked, dialog, [&inner, dialog] {
                    inner = AskYesNo(QStringLiteral("确认审核？"));
                    // Accepting only after the inner question has returned keeps the outer window
                    // open beneath it and makes the outer result Accepted whatever the answer was.
                    dialog->accept();
                });
                return dialog;
            },
            outer);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(inner);
        QVERIFY(!outer);
    }

    // The same question window is still showing when a second question comes.
    void questionWhileTheSameQuestionShows()
    {
        bool second = false;
        QWidget *first = nullptr, *nested = nullptr;
        ModalDriver driver;
        // The step asks again before it answers its own window. The nested question is confirmed
        // and this one refused, so results that got mixed up would show as a wrong true or false.
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), [&](QWidget *w) {
            first = w;
            second = AskYesNo(QStringLiteral("第二个问题"));
            w->findChild<QAbstractButton *>(QStringLiteral("RefuseBtn"))->click();
        });
        driver.whenShown(QStringLiteral("TSyst_YesOrNoFrm"), [&](QWidget *w) {
            nested = w;
            w->findChild<QAbstractButton *>(QStringLiteral("ConfirmBtn"))->click();
        });
        QCOMPARE(AskYesNo(QStringLiteral("第一个问题")), false);
        QVERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(second);
        // One kept window cannot hold two open questions, so the nested call has to show a
        // different widget.
        QVERIFY(first && nested && first != nested);
    }

    // A window shown modally from the window the user works in belongs to it (a window manager
    // stacks it above its owner and hands it the focus), also a window opened from that window in
    // turn, and it is the active window, so the first key typed goes to it.
    void modalWindowBelongsToItsOpener()
    {
        QWidget list;
        list.setObjectName(QStringLiteral("ListFrm"));
        list.resize(400, 300);
        // Created as a plain window without a parent, so the Dialog type seen in the step can only
        // come from execModal(). The frameless flag has to survive that change.
        QWidget document(nullptr, Qt::Window | Qt::FramelessWindowHint);
        document.setObjectName(QStringLiteral("DocumentFrm"));
        document.resize(300, 200);
        auto *edit = new QLineEdit(&document);
        edit->setObjectName(QStringLiteral("FirstEdt"));
        // The window is not showing yet, so this only marks the edit that gets the focus on
        // activation; the keys typed later depend on it.
        edit->setFocus();
        QWindow *listOwner = nullptr, *documentOwner = nullptr;
        bool documentActive = false, documentDialog = false;
        QString typed;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("ListFrm"), [&](QWidget *w) {
            listOwner = w->windowHandle()->transientParent();
            // A second modal loop inside the first. The list is the window in use at this point,
            // so it has to become the document's owner, just as main is the list's.
            DialogService::current().execModal(&document);
            w->close();
        });
        driver.whenShown(QStringLiteral("DocumentFrm"), [&](QWidget *w) {
            documentOwner = w->windowHandle()->transientParent();
            documentDialog = w->windowType() == Qt::Dialog;
            documentActive = QTest::qWaitForWindowActive(w);
            if (QApplication::focusWidget())
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
            typed = edit->text();
            w->close();
        });
        QWidget main;
        main.resize(500, 400);
        main.show();
        // main has to be active before the list opens, or there would be no window in use to own
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        DialogService::current().execModal(&list);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(listOwner, main.windowHandle());
        QCOMPARE(documentOwner, list.windowHandle());
        QVERIFY(documentDialog);
        QVERIFY(documentActive);
        QCOMPARE(typed, QStringLiteral("ab"));
        // Frameless stays frameless: the window keeps its own caption bar.
        QVERIFY(document.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void watchdogClosesAnUnexpectedWindow()
    {
        // No step is queued, so only the driver itself can close the message and let ShowMsg()
        // return. The failure is the expected result here: one entry that names the window.
        ModalDriver driver(50);
        ShowMsg(QStringLiteral("没有人回答"));
        QCOMPARE(driver.failures().size(), 1);
        QVERIFY(driver.failures().first().contains(QLatin1String("TSyst_MsgFrm")));
    }
};

TAVREL_TEST(DialogsTest);
#include "DialogsTest.moc"
