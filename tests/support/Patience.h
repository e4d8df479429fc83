#pragma once
// How long a test waits for something that needs the processor (a child program, a worker, the
// event loop) before it calls it stuck. A wait of a fixed clock fails a sound test on a machine that
// other work keeps busy; these follow the machine's load as the watchdog every test runs under
// does (tests/support/TestWatchdog.cpp): a limit is counted at the share of a processor the
// machine gives a runnable process, so on a quiet machine it is the plain clock.
#include "tests/support/Patience.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <fstream>
#include <string>

namespace testsupport {

// Runnable processes per processor besides the one asking (0 when unreadable).
inline double loadPerProcessor()
{
    std::ifstream in("/proc/stat");
    std::string key;
    while (in >> key) {
        if (key == "procs_running") {
            long n = 0;
            in >> n;
            return double(std::max(0L, n - 1)) / double(std::max(1, QThread::idealThreadCount()));
        }
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

// A limit in milliseconds stretched by the load now, up to twenty times.
inline int patientMs(int ms)
{
    if (ms <= 0)
        return ms;
    return int(std::min(double(ms) * std::clamp(loadPerProcessor(), 1.0, 20.0), 2e9));
}

// A limit spent at the processor share the machine gives, sampled at each call of spent().
class Patience
{
public:
    explicit Patience(int ms) : m_limit(ms) { m_clock.start(); }
    bool spent()
    {
        const qint64 now = m_clock.elapsed();
        m_progress += double(now - m_last) / std::max(1.0, loadPerProcessor());
        m_last = now;
        return m_progress >= m_limit;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_progress = 0;
    double m_limit;
};

// QProcess::waitForFinished with its limit following the load for the whole wait: true when the
// program ended (it had started), false when it did not within the limit so counted.
inline bool waitForFinished(QProcess &p, int ms)
{
    Patience patience(ms);
    while (p.state() != QProcess::NotRunning) {
        if (p.waitForFinished(200))
            return true;
        if (patience.spent())
            return false;
    }
    return p.error() != QProcess::FailedToStart;
}

} // namespace testsupport
