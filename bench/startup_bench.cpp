// Start to login window: SimTavrel and (when its settings file is beside it) StdTavrel, each
// started with TAVREL_STARTUP_PROBE so that it ends once the login window is up, beside
// startup_floor, a minimal Qt program showing one dialog. Runs interleaved; prints the machine's
// load, the min and median wall time of each and the ratio of the mins to the floor's, then the
// same for the CPU time the program itself used (user + system, from the reaped child's resource
// use): on a loaded machine the CPU time still tells one build from another when the wall times
// scatter.
//   startup_bench [runs] [name=program ...]   (QT_QPA_PLATFORM as for the programs)
// Each name=program adds a subject, e.g. another build's StdTavrel (with its settings file and
// skin folder beside it) to compare two builds in one interleaved run.
#include "bench_scale.h"
#include "platform/data/Connection.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {
struct Run
{
    double wallMs = -1;
    double cpuMs = -1;
};

double childCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

Run runOnce(const QString &program)
{
    QProcess p;
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = childCpuMs();
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const double wall = t.nsecsElapsed() / 1e6;
    return {wall, childCpuMs() - cpuBefore};
}
// The program folder's files (not the build's own) copied into `to`: a smoke run starts the
// programs there, since a program writes its files beside itself.
bool copyProgramFolder(const QDir &from, const QDir &to)
{
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = from.relativeFilePath(file);
        if (rel.startsWith(QLatin1String("CMakeFiles/")) || rel.contains(QLatin1String("_autogen/")) || rel.endsWith(QLatin1String(".a")))
            continue;
        if (!to.mkpath(QFileInfo(rel).path()) || !QFile::copy(file, to.filePath(rel)))
            return false;
        QFile::setPermissions(to.filePath(rel), QFile::permissions(file));
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : bench::scale(9, 1);
    qputenv("TAVREL_STARTUP_PROBE", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir bin(QCoreApplication::applicationDirPath());
    struct Subject
    {
        const char *name;
        QString path;
        std::vector<double> ms;
        std::vector<double> cpu;
    };
    // A smoke run starts the simple edition from a copy of the program folder (and makes its
    // database there when the folder has none), once.
    QTemporaryDir copy;
    QDir programs(bin.filePath(QStringLiteral("../programs")));
    if (bench::smoke()) {
        if (!copy.isValid() || !copyProgramFolder(programs, QDir(copy.path()))) {
            std::printf("cannot copy the program folder\n");
            return 1;
        }
        programs = QDir(copy.path());
        // The simple edition opens its database beside it (run.sh makes it the first time, with
        // the demo company). Its administrator is given a password here: the first start of a
        // database whose administrator has none tells the new password in a message box, which
        // would wait for a click before the login window and end the run by its time limit.
        const QString mdb = programs.filePath(QStringLiteral("Morvane.mdb"));
        if (!QFileInfo::exists(mdb)
            && QProcess::execute(programs.filePath(QStringLiteral("tavrel-db")),
                                 {QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--file"), mdb,
                                  QStringLiteral("migrate"), QStringLiteral("--demo")})
                   != 0) {
            std::printf("cannot make the simple edition's database\n");
            return 1;
        }
        db::Connection con;
        db::ConnectionSettings s;
        s.dialect = db::Dialect::SQLite;
        s.database = mdb;
        if (!con.open(s)) {
            std::printf("cannot open the simple edition's database\n");
            return 1;
        }
        con.execute(QStringLiteral("update UserTable set UserPass = 'smoke run' where IdUser = 1 and UserPass is null"));
        // Nor the settings file without the date format: the first start writes it and asks for
        // a new start in a message box.
        QFile settings(programs.filePath(QStringLiteral("Morvane.dll")));
        if (!settings.exists()
            && (!settings.open(QIODevice::WriteOnly) || settings.write("[Locale]\nShortDateFormat=yyyy-MM-dd\n") < 0)) {
            std::printf("cannot write the settings file\n");
            return 1;
        }
    }
    std::vector<Subject> subjects{{"one dialog", bin.filePath(QStringLiteral("startup_floor")), {}},
                                  {"SimTavrel", programs.filePath(QStringLiteral("SimTavrel")), {}}};
    if (QFileInfo::exists(programs.filePath(QStringLiteral("Morvane.dll"))) && !bench::smoke())
        subjects.push_back({"StdTavrel", programs.filePath(QStringLiteral("StdTavrel")), {}});
    else
        std::printf("StdTavrel  skipped: no settings file (Morvane.dll) beside it; run scripts/run.sh once\n");
    std::vector<QByteArray> extraNames;
    extraNames.reserve(size_t(argc)); // the subjects keep pointers to the names
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf(u'=');
        if (eq <= 0)
            continue;
        extraNames.push_back(arg.left(eq).toLocal8Bit());
        subjects.push_back({extraNames.back().constData(), QFileInfo(arg.mid(eq + 1)).absoluteFilePath(), {}});
    }
    // One run each first: the simple edition makes its file, the caches warm.
    for (auto it = subjects.begin(); it != subjects.end();) {
        if (runOnce(it->path).wallMs >= 0) {
            ++it;
            continue;
        }
        std::printf("%-10s skipped: did not reach its window (%s)\n", it->name, qPrintable(it->path));
        if (it == subjects.begin() || bench::smoke())
            return 1;
        it = subjects.erase(it);
    }
    // The machine's load over the runs: on a shared machine the ratios hold, the times do not.
    double loadBefore[1] = {0}, loadAfter[1] = {0};
    getloadavg(loadBefore, 1);
    for (int i = 0; i < runs; ++i)
        for (Subject &s : subjects) {
            const Run r = runOnce(s.path);
            s.ms.push_back(r.wallMs);
            s.cpu.push_back(r.cpuMs);
        }
    getloadavg(loadAfter, 1);
    for (Subject &s : subjects) {
        std::sort(s.ms.begin(), s.ms.end());
        std::sort(s.cpu.begin(), s.cpu.end());
    }
    const Subject &floor = subjects[0];
    const auto median = [](const std::vector<double> &v) { return v[v.size() / 2]; };
    std::printf("%d interleaved rounds, load %.1f before and %.1f after\n", runs, loadBefore[0], loadAfter[0]);
    for (const Subject &s : subjects)
        std::printf("%-10s start to window: min %7.1f ms  median %7.1f ms  (%.2fx / %.2fx the one dialog's min / "
                    "median)\n",
                    s.name, s.ms.front(), median(s.ms), s.ms.front() / floor.ms.front(), median(s.ms) / median(floor.ms));
    for (const Subject &s : subjects)
        std::printf("%-10s CPU time:       min %7.1f ms  median %7.1f ms  (%.2fx / %.2fx)\n", s.name, s.cpu.front(),
                    median(s.cpu), s.cpu.front() / floor.cpu.front(), median(s.cpu) / median(floor.cpu));
    return 0;
}
