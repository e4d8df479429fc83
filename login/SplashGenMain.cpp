// tavrel_splashgen <file>: draws the splash picture into file, for the build to place in
// ConfigFile beside the programs.
#include "login/SplashPicture.h"
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    const bool written = WriteSplashPicture(DrawSplashPicture(SplashPictureSize), file);
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    // Ends here, without taking the font library's caches apart (a leak check in the sanitizer
    // build would count them).
    std::fflush(nullptr);
    std::_Exit(written ? 0 : 1);
}
