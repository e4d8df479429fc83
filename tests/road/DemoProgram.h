#pragma once
// One edition of the program started on a fresh copy of the demo company, Admin logged in
// through the login window, as a newcomer starts it. Starting it costs more than opening a
// window, so a test class keeps one per engine for all its windows.
#include "tests/road/RoadFixture.h"
#include "tests/support/TestDb.h"
#include <memory>

class TMainFrm;
class TSimMainFrm;

namespace road {

struct DemoProgram
{
    // openPeriods: the full edition's account periods reach today first (documents opened at
    // their first size need the day's period to show their bill).
    explicit DemoProgram(db::Dialect d, bool openPeriods = false);
    ~DemoProgram();

    db::Dialect dialect;
    std::unique_ptr<testsupport::ScratchDb> sdb;
    ProgramFolder folder;
    std::unique_ptr<TMainFrm> full;
    std::unique_ptr<TSimMainFrm> simple;
    // Empty when the program started and Admin is logged in.
    QString error;
};

} // namespace road
