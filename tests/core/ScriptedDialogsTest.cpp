#include "core/DialogService.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ShownHelp.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using Kind = ScriptedDialogService::Kind;

class ScriptedDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void answersInOrderAndRecordsEveryText()
    {
        ScriptedDialogService dialogs;
        // The answers are queued in the order in which the questions come. Messages and error
        // boxes in between use up none.
        dialogs.answerYesNo(true);
        dialogs.answerYesNoCancel(AnswerNo);
        dialogs.answerYesNo(false);

        ShowMsg(QStringLiteral("保存成功"));
        QCOMPARE(AskYesNo(QStringLiteral("是否审核？")), true);
        // The answer No comes back as the number 7, the value Windows gives IDNO.
        QCOMPARE(AskYesNoCancel(QStringLiteral("是否保存？")), 7);
        ShowErrorBox(QStringLiteral("连接失败"));
        QCOMPARE(AskYesNo(QStringLiteral("是否删除？")), false);

        const QList<Kind> kinds{Kind::Message, Kind::YesNo, Kind::YesNoCancel, Kind::Error, Kind::YesNo};
        const QStringList texts{QStringLiteral("保存成功"), QStringLiteral("是否审核？"), QStringLiteral("是否保存？"),
                                QStringLiteral("连接失败"), QStringLiteral("是否删除？")};
        QCOMPARE(dialogs.shown().size(), kinds.size());
        for (int i = 0; i < kinds.size(); ++i) {
            QCOMPARE(dialogs.shown()[i].kind, kinds[i]);
            QCOMPARE(dialogs.shown()[i].text, texts[i]);
        }
        QCOMPARE(dialogs.texts(Kind::YesNo), (QStringList{QStringLiteral("是否审核？"), QStringLiteral("是否删除？")}));
        QCOMPARE(dialogs.pending(), 0);
    }

    void questionWithoutAnswerFailsTheTest()
    {
        ScriptedDialogService dialogs;
        // The failing check sits inside the service, not in this function. QEXPECT_FAIL applies to
        // the next check wherever it runs, so it must come right before the question; Continue
        // lets the test go on.
        QEXPECT_FAIL("", "the question has no scripted answer", Continue);
        const bool answer = AskYesNo(QStringLiteral("没有答案"));
        // An unanswered question returns false, so the code under test takes the path of No.
        QCOMPARE(answer, false);
    }

    void answerOfTheOtherKindFailsTheTest()
    {
        ScriptedDialogService dialogs;
        dialogs.answerYesNoCancel(AnswerYes);
        QEXPECT_FAIL("", "the next answer belongs to a yes/no/cancel question", Continue);
        const bool answer = AskYesNo(QStringLiteral("是否继续？"));
        QCOMPARE(answer, false);
        // An answer of the wrong kind is not used up: it stays in the queue for the question it
        // belongs to.
        QCOMPARE(dialogs.pending(), 1);
    }

    void servicesNestAndRestore()
    {
        DialogService *before = &DialogService::current();
        {
            ScriptedDialogService outer;
            {
                ScriptedDialogService inner;
                QCOMPARE(&DialogService::current(), &inner);
                ShowMsg(QStringLiteral("里"));
            }
            QCOMPARE(&DialogService::current(), &outer);
            QVERIFY(outer.shown().isEmpty());
        }
        QCOMPARE(&DialogService::current(), before);
        // The cast gives both sides of the comparison the same pointer type. It also shows that no
        // scripted service was left over when the test began.
        QCOMPARE(before, static_cast<DialogService *>(&DefaultDialogService::instance()));
    }

    // Help shows in the program's own window; only a page truly missing from the collection (or
    // no collection at all) gives the old plain message.
    void missingHelpPageShowsThePlainMessage()
    {
        // An empty folder stands for a program without a help collection.
        QTemporaryDir program;
        sys::setProgramFolder(program.path());
        ScriptedDialogService dialogs;
        ShowHelp(QStringLiteral("Market_Order_DocuFrm.htm"));
        // The shown page is taken after each call, so every result belongs to one call only.
        const QUrl shownWithout = testsupport::takeShownHelpPage();

        sys::setProgramFolder(testsupport::shippedProgramFolder());
        ShowHelp(QStringLiteral("Market_Order_DocuFrm.htm"));
        const QUrl shownWith = testsupport::takeShownHelpPage();
        ShowHelp(QStringLiteral("Market_NoSuchWindow_DocuFrm.htm"));
        const QUrl shownMissing = testsupport::takeShownHelpPage();

        // Clean-up comes before the checks, because a failed check leaves the function at once and
        // would leave the help window and the program folder behind for later tests.
        delete widgets::HelpWindow::instance();
        sys::setProgramFolder({});
        QVERIFY(shownWithout.isEmpty());
        QCOMPARE(shownWith, sys::HelpService::pageUrl(QStringLiteral("Market_Order_DocuFrm.htm")));
        QVERIFY(shownMissing.isEmpty());
        // Two of the three calls found no page: the one without a collection and the one for a
        // window that does not exist. The page that was found adds no message.
        QCOMPARE(dialogs.shown().size(), 2);
        for (const auto &shown : dialogs.shown()) {
            QCOMPARE(shown.kind, Kind::Plain);
            QCOMPARE(shown.text, QStringLiteral("Pelsor.chm 帮助文件损坏！"));
        }
    }
};

TAVREL_TEST(ScriptedDialogsTest);
#include "ScriptedDialogsTest.moc"
