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

// A test class's one program per engine: asked for another engine, it starts that one afresh.
class DemoProgramKeeper
{
public:
    explicit DemoProgramKeeper(bool openPeriods = false) : m_openPeriods(openPeriods) {}
    DemoProgram *get(db::Dialect d)
    {
        if (!m_program || m_program->dialect != d) {
            m_program.reset();
            m_program = std::make_unique<DemoProgram>(d, m_openPeriods);
        }
        return m_program.get();
    }
    void reset() { m_program.reset(); }

private:
    bool m_openPeriods;
    std::unique_ptr<DemoProgram> m_program;
};

// The data rows "full" (PostgreSQL) and "simple" (SQLite) in an int column "dialect".
void AddEditionRows();

} // namespace road
