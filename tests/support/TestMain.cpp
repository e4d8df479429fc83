#include "tests/support/TestRegistry.h"
#include "tests/support/ProgramDriver.h"
#include "platform/system/ProgramFolder.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace testsupport {
std::map<std::string, Factory> &registry()
{
    static std::map<std::string, Factory> r;
    return r;
}
std::map<std::string, ProgramDriver> &programDrivers()
{
    static std::map<std::string, ProgramDriver> d;
    return d;
}
} // namespace testsupport

// Passwords made in tests take libsodium's least Argon2 work (see login/PasswordHash.cpp).
extern "C" bool tavrel_light_password_hashes()
{
    return true;
}

// Usage: tst_<folder> <TestClass> [QTest arguments]. Without a class, runs every class.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt and the libraries keep per user (a file dialog's last folder, the help engine's
    // search index, font caches) goes to a folder of this run, not the user's home: a test leaves
    // nothing behind, and what one run left cannot change what the next sees.
    QTemporaryDir userFolders;
    if (!userFolders.isValid()) {
        std::fprintf(stderr, "no temporary folder for the user's settings and caches\n");
        return 2;
    }
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString path = userFolders.filePath(QString::fromLatin1(name).mid(4).toLower());
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    // A program's own main, run by a test in a child process: no application object here.
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0) {
        auto it = testsupport::programDrivers().find(argv[2]);
        if (it == testsupport::programDrivers().end()) {
            std::fprintf(stderr, "unknown program driver %s\n", argv[2]);
            return 2;
        }
        return it->second(std::vector<std::string>(argv + 3, argv + argc));
    }
    QApplication app(argc, argv);
    // What the windows store beside the program (column layouts, window places, settings) goes to
    // a folder of this run, not the build folder: a layout one test class saved must not change
    // what another, run later, sees.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder for the program's files\n");
        return 2;
    }
    sys::setDefaultProgramFolder(folder.path());
    auto &reg = testsupport::registry();
    if (argc >= 2 && argv[1][0] != '-') {
        auto it = reg.find(argv[1]);
        if (it == reg.end()) {
            std::fprintf(stderr, "unknown test class %s\n", argv[1]);
            return 2;
        }
        auto obj = it->second();
        std::vector<char *> args{argv[0]};
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        return QTest::qExec(obj.get(), int(args.size()), args.data());
    }
    int failed = 0;
    for (auto &[name, f] : reg) {
        auto obj = f();
        failed += QTest::qExec(obj.get(), argc, argv);
    }
    return failed;
}
