// Start to login window: SimTavrel and (when its settings file is beside it) StdTavrel, each
// started with TAVREL_STARTUP_PROBE so that it ends once the login window is up, beside
// startup_floor, a minimal Qt program showing one dialog. Runs interleaved; prints min and median
// wall time of each and the ratio of the mins to the floor's.
//   startup_bench [runs]        (from the build folder; QT_QPA_PLATFORM as for the programs)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double runOnce(const QString &program)
{
    QProcess p;
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? t.nsecsElapsed() / 1e6 : -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    qputenv("TAVREL_STARTUP_PROBE", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir bin(QCoreApplication::applicationDirPath());
    struct Subject
    {
        const char *name;
        QString path;
        std::vector<double> ms;
    };
    std::vector<Subject> subjects{{"one dialog", bin.filePath(QStringLiteral("startup_floor")), {}},
                                  {"SimTavrel", bin.filePath(QStringLiteral("../programs/SimTavrel")), {}}};
    if (QFileInfo::exists(bin.filePath(QStringLiteral("../programs/Morvane.dll"))))
        subjects.push_back({"StdTavrel", bin.filePath(QStringLiteral("../programs/StdTavrel")), {}});
    else
        std::printf("StdTavrel  skipped: no settings file (Morvane.dll) beside it; run scripts/run.sh once\n");
    // One run each first: the simple edition makes its file, the caches warm.
    for (auto it = subjects.begin(); it != subjects.end();) {
        if (runOnce(it->path) >= 0) {
            ++it;
            continue;
        }
        std::printf("%-10s skipped: did not reach its window (%s)\n", it->name, qPrintable(it->path));
        if (it == subjects.begin())
            return 1;
        it = subjects.erase(it);
    }
    for (int i = 0; i < runs; ++i)
        for (Subject &s : subjects)
            s.ms.push_back(runOnce(s.path));
    const double floor = *std::min_element(subjects[0].ms.begin(), subjects[0].ms.end());
    for (Subject &s : subjects) {
        std::sort(s.ms.begin(), s.ms.end());
        std::printf("%-10s start to window: min %7.1f ms  median %7.1f ms  (%.2fx the one dialog's min)\n", s.name,
                    s.ms.front(), s.ms[s.ms.size() / 2], s.ms.front() / floor);
    }
    return 0;
}
