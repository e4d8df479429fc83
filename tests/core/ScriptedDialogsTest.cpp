#include "core/DialogService.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "tests/support/ScriptedDialogs.h"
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
        dialogs.answerYesNo(true);
        dialogs.answerYesNoCancel(AnswerNo);
        dialogs.answerYesNo(false);

        ShowMsg(QStringLiteral("保存成功"));
        QCOMPARE(AskYesNo(QStringLiteral("是否审核？")), true);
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
        QEXPECT_FAIL("", "the question has no scripted answer", Continue);
        const bool answer = AskYesNo(QStringLiteral("没有答案"));
        QCOMPARE(answer, false);
    }

    void answerOfTheOtherKindFailsTheTest()
    {
        ScriptedDialogService dialogs;
        dialogs.answerYesNoCancel(AnswerYes);
        QEXPECT_FAIL("", "the next answer belongs to a yes/no/cancel question", Continue);
        const bool answer = AskYesNo(QStringLiteral("是否继续？"));
        QCOMPARE(answer, false);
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
        QCOMPARE(before, static_cast<DialogService *>(&DefaultDialogService::instance()));
    }

    void missingHelpPageShowsThePlainMessage()
    {
        QTemporaryDir program;
        sys::setProgramFolder(program.path());
        QList<QUrl> opened;
        sys::setDesktopOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        ScriptedDialogService dialogs;
        ShowHelp(QStringLiteral("Market_Order_DocuFrm.htm"));

        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("help")));
        QFile page(program.filePath(QStringLiteral("help/Market_Order_DocuFrm.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        ShowHelp(QStringLiteral("Market_Order_DocuFrm.htm"));

        sys::setDesktopOpener({});
        sys::setProgramFolder({});
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, Kind::Plain);
        QCOMPARE(dialogs.shown().first().text, QStringLiteral("Pelsor.chm 帮助文件损坏！"));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
    }
};

TAVREL_TEST(ScriptedDialogsTest);
#include "ScriptedDialogsTest.moc"
