#include "programs/ProgramMain.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/LoginContext.h"
#include "login/StartUp.h"
#include "platform/system/ProgramFolder.h"
#include <QApplication>
#include <malloc.h>

int RunProgram(int argc, char **argv, Edition edition)
{
    // Datasets hold their rows in memory and are re-opened often: keep freed heap pages for
    // the next open instead of returning them to the system after every close.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QApplication app(argc, argv);
    SetEdition(edition);
    if (edition == Edition::Simple) {
        NewRowMarker = QStringLiteral("新增");
        DialogSettings::shared().yesNoConfirmsOnEnter = true;
    }
    StartSequence sequence(edition == Edition::Simple);
    StartSequence::Steps steps;
    steps.createMainWindow = [] { return RunStartRoutine(sys::programFolder()); };
    steps.runLogin = [] {
        // The start checks are done; without a login window the program cannot go further.
        ShowMsg(QStringLiteral("启动检查已完成。本版本尚无登录窗口，程序将退出。"));
        return false;
    };
    if (!sequence.run(steps))
        return 0;
    return app.exec();
}
