#include "programs/SimpleProgram.h"
#include "core/BillRules.h"
#include "core/LoginContext.h"
#include "login/DataModule.h"
#include "login/LoginSession.h"
#include "login/SimpleData.h"
#include "login/StartUp.h"
#include "platform/system/ProgramFolder.h"
#include "programs/ProgramMain.h"
#include "simple/SimMainUnt.h"
#include "simple/SimpleWindows.h"
#include <QApplication>
#include <QDate>
#include <memory>

void RegisterSimpleProgramWindows()
{
    RegisterProgramWindows(Edition::Simple);
    RegisterSimpleWindows();
}

int RunSimpleProgram(int argc, char **argv)
{
    return RunProgram(argc, argv, Edition::Simple, [](QApplication &app) {
        const QString folder = sys::programFolder();
        RegisterSimpleProgramWindows();
        NewRowMarker = QStringLiteral("新增");
        InstallSimpleOperationLog();
        // Documents of the types the simple edition numbers by SQL keep that numbering; other
        // types draw from the counter rows.
        SetSimpleBillNumbering([](const QString &type) { return GetNextBillNo(type, QDate()); });
        // The splash comes first; the session starts while it shows. The main window is made
        // only after a successful login, and takes the session.
        auto session = std::make_unique<LoginSession>();
        session->adminItemPaths = TSimMainFrm::adminItemPaths();
        StartSequence sequence(true);
        if (!sequence.run(SessionSteps(*session, folder)))
            return 0;
        const auto mainFrm = std::make_unique<TSimMainFrm>(session.release());
        if (!mainFrm->takeLogin(folder))
            return 0;
        return app.exec();
    });
}
