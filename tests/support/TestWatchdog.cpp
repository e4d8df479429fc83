// The limit of every test in the test command: runs one test program and stops it only when it
// has made no progress for its limit, counted in processor time it could have had.
//
//   tavrel_test_watchdog --limit SECONDS --name TEST -- PROGRAM [ARGUMENTS...]
//
// A limit is there to stop a test that hangs, not one that waits for a processor. A plain clock
// stops a sound test on a machine that other work keeps busy; the processor time the test used
// misses one that hangs waiting (a dead lock, a modal box nobody answers). So the clock here runs
// at the share of a processor the machine gives a runnable process at each moment: at full speed
// while no more processes are runnable than there are processors, at a quarter while four times
// as many are, sampled every fifth of a second for the whole run. A test that hangs is still
// stopped, later by as much as the machine was busy, and named with the last lines it printed.
//
// TAVREL_TEST_TIMEOUT_SCALE=N multiplies every limit by N. TAVREL_WATCHDOG_STAT names a file read in
// place of /proc/stat (its procs_running line), so the watchdog's own test can set the load.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile sig_atomic_t g_stopRequest = 0;

void onStopSignal(int signal)
{
    g_stopRequest = signal;
}

// Runnable processes on the machine now (procs_running of /proc/stat), or -1 when unreadable.
long runnableNow(const std::string &statFile)
{
    std::ifstream in(statFile);
    std::string key;
    while (in >> key) {
        if (key == "procs_running") {
            long n = -1;
            in >> n;
            return n;
        }
        in.ignore(1 << 20, '\n');
    }
    return -1;
}

void usage()
{
    std::fprintf(stderr, "usage: tavrel_test_watchdog --limit SECONDS --name TEST -- PROGRAM [ARGUMENTS...]\n");
}

void killGroup(pid_t group, int signal)
{
    if (::kill(-group, signal) != 0 && errno == ESRCH)
        ::kill(group, signal);
}

} // namespace

int main(int argc, char **argv)
{
    double limit = 0;
    std::string name;
    int first = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            name = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            first = i + 1;
            break;
        } else {
            usage();
            return 2;
        }
    }
    if (limit <= 0 || first < 0 || first >= argc) {
        usage();
        return 2;
    }
    if (name.empty())
        name = argv[first];
    if (const char *scale = std::getenv("TAVREL_TEST_TIMEOUT_SCALE")) {
        const double s = std::atof(scale);
        if (s >= 1)
            limit *= s;
    }
    std::string statFile = "/proc/stat";
    if (const char *stat = std::getenv("TAVREL_WATCHDOG_STAT"); stat && *stat)
        statFile = stat;
    const long processors = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));

    int out[2];
    if (::pipe(out) != 0) {
        std::perror("tavrel_test_watchdog: pipe");
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("tavrel_test_watchdog: fork");
        return 2;
    }
    if (child == 0) {
        // Its own process group, so a stop reaches the programs the test started too.
        ::setpgid(0, 0);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execvp(argv[first], argv + first);
        std::fprintf(stderr, "tavrel_test_watchdog: cannot start %s: %s\n", argv[first], std::strerror(errno));
        ::_exit(127);
    }
    ::setpgid(child, child);
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);

    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGHUP, &stop, nullptr);

    // The last lines the test printed, to name where it stood when stopped.
    std::deque<std::string> lastLines;
    std::string partial;
    auto take = [&](const char *data, ssize_t n) {
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = ::write(STDOUT_FILENO, data + written, size_t(n - written));
            if (w <= 0)
                break;
            written += w;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (data[i] == '\n') {
                if (!partial.empty()) {
                    lastLines.push_back(partial);
                    if (lastLines.size() > 3)
                        lastLines.pop_front();
                }
                partial.clear();
            } else if (partial.size() < 400) {
                partial += data[i];
            }
        }
    };

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto sampledAt = start;
    double progress = 0;     // seconds of the share of a processor the test could have had
    double loadSum = 0;      // runnable processes per processor, summed over the samples
    long samples = 0;
    bool outputOpen = true;
    int status = 0;
    bool ended = false;
    char buffer[8192];
    while (!ended) {
        if (outputOpen) {
            pollfd p{out[0], POLLIN, 0};
            ::poll(&p, 1, 200);
            for (;;) {
                const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                if (n > 0) {
                    take(buffer, n);
                    continue;
                }
                if (n == 0) {
                    outputOpen = false;
                    ::close(out[0]);
                }
                break;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        const pid_t w = ::waitpid(child, &status, WNOHANG);
        if (w == child) {
            ended = true;
            break;
        }
        if (g_stopRequest) {
            // ctest's own limit or a person's Ctrl+C: pass it on to the whole group.
            killGroup(child, SIGTERM);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            killGroup(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return 128 + int(g_stopRequest);
        }
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - sampledAt).count();
        sampledAt = now;
        // This watchdog is itself runnable while it reads the count; the rest compete with the test.
        const long runnable = runnableNow(statFile);
        const double others = runnable < 0 ? 0.0 : double(std::max(0L, runnable - 1));
        const double perProcessor = others / double(processors);
        loadSum += perProcessor;
        ++samples;
        progress += dt * std::min(1.0, 1.0 / std::max(perProcessor, 1e-9));
        if (progress >= limit) {
            const double wall = std::chrono::duration<double>(now - start).count();
            std::fflush(stdout);
            std::fprintf(stdout,
                "\nwatchdog: %s made no progress within its limit of %.1f s (counted at the processor share the "
                "machine gave it: %.0f s of wall time, on average %.1f runnable processes per processor); stopped.\n",
                name.c_str(), limit, wall, samples ? loadSum / double(samples) : 0.0);
            if (!partial.empty())
                lastLines.push_back(partial);
            if (!lastLines.empty()) {
                std::fprintf(stdout, "watchdog: the last lines %s printed:\n", name.c_str());
                for (const auto &line : lastLines)
                    std::fprintf(stdout, "watchdog:   %s\n", line.c_str());
            }
            std::fflush(stdout);
            // An abort lets QTest name the function it stood in; what it prints still comes through.
            killGroup(child, SIGABRT);
            for (int i = 0; i < 25; ++i) {
                if (outputOpen) {
                    pollfd p{out[0], POLLIN, 0};
                    ::poll(&p, 1, 200);
                    ssize_t n;
                    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
                        take(buffer, n);
                    if (n == 0) {
                        outputOpen = false;
                        ::close(out[0]);
                    }
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                if (::waitpid(child, &status, WNOHANG) == child)
                    return 124;
            }
            killGroup(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return 124;
        }
    }
    // Whatever the test left in the pipe.
    if (outputOpen) {
        for (;;) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            take(buffer, n);
        }
        ::close(out[0]);
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}
