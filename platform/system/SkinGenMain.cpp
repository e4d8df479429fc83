// tavrel_skingen <ConfigFile folder>: writes the default skin pictures, for the build and the
// installation to populate ConfigFile.
#include "platform/system/SkinImages.h"
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <ConfigFile folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString failed;
    if (!sys::SkinImages::generateDefaults(QString::fromLocal8Bit(argv[1]), &failed)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(failed));
        return 1;
    }
    return 0;
}
