/*
 * Starts one edition of the program inside the test process on a scratch demo database, and takes
 * it down again. PostgreSQL selects the full main form, another dialect the simple one. Both paths
 * set the program folder, edition and window registry, which are process-wide, before building the
 * form, and leave the first failure's text in error. The destructor resets that shared state, so
 * two instances must not overlap.
 */
#include "tests/road/DemoProgram.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "shell/MainUnt.h"
#include <QTest>
#include "simple/SimMainUnt.h"
#include <QDate>
#include <QFile>

namespace road {

DemoProgram::DemoProgram(db::Dialect d, bool openPeriods) : dialect(d)
{
    using testsupport::ScratchDb;
    sdb = std::make_unique<ScratchDb>(d, ScratchDb::Schema::Demo);
    if (!sdb->ok()) {
        error = sdb->error();
        return;
    }
    ScriptedDialogService dlg;
    if (d == db::Dialect::PostgreSQL) {
        if (openPeriods)
            schema::ensureAccountPeriods(sdb->con(), QDate::currentDate());
        const db::ConnectionSettings s = sdb->settings();
        folder.writeDatabase(s.host, s.port, s.database, s.user);
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Full);
        RegisterProgramWindows(Edition::Full);
        full = std::make_unique<TMainFrm>();
        if (!full->startProgram(folder.path())) {
            error = QStringLiteral("the full edition does not start");
            return;
        }
        answerLogin(dlg);
        if (!full->runLogin())
            error = QStringLiteral("no login");
    } else {
        // The simple edition opens the database file of its folder.
        sdb->con().close();
        // QFile::copy never overwrites: a file already at the target makes it return false and
        // ends the start here.
        if (!QFile::copy(sdb->settings().database, TDM::simpleDatabasePath(folder.path()))) {
            error = QStringLiteral("cannot copy the demo file");
            return;
        }
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Simple);
        RegisterSimpleProgramWindows();
        simple = std::make_unique<TSimMainFrm>();
        if (!simple->start(folder.path())) {
            error = QStringLiteral("the simple edition does not start");
            return;
        }
        answerLogin(dlg);
        if (!simple->login() || !simple->showAfterLogin())
            error = QStringLiteral("no login");
    }
    // Checked only while error is empty, so an earlier "no login" is kept.
    if (error.isEmpty() && LoginUserName != QStringLiteral("Admin"))
        error = QStringLiteral("not logged in as Admin");
}

DemoProgram::~DemoProgram()
{
    // The forms go first: left to member destruction, they would outlive the registry and DM
    // cleared below.
    full.reset();
    simple.reset();
    ClearWindowRegistry();
    delete DM;
    DM = nullptr;
    ResetLoginContext();
    sys::setProgramFolder({});
    SetEdition(Edition::Full);
}

} // namespace road

namespace road {

void AddEditionRows()
{
    // The enum travels as an int, so tests must fetch an int and cast it back to db::Dialect.
    QTest::addColumn<int>("dialect");
    QTest::newRow("full") << int(db::Dialect::PostgreSQL);
    QTest::newRow("simple") << int(db::Dialect::SQLite);
}

} // namespace road
