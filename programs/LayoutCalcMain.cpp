// tavrel-layoutcalc: the layout calculator the part panels start for a layout type. It reads the
// parameter line the window left in the working folder, lays the product out, and leaves the
// result file there for the window's layout-result button. Where it cannot lay the part out it
// says why and leaves no result.
//   tavrel-layoutcalc box|poly|bag [--unit mm|cm] [--codepage NAME] [--quiet]
// Machine limits come from the settings file beside the program: section [LayoutMachines], one
// key per machine name, the largest press sheet in cm as "width*length".
#include "core/costing/LayoutCalc.h"
#include "core/costing/LayoutSolver.h"
#include "platform/system/AppSettings.h"
#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QMessageBox>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>

namespace {
int fail(const QString &reason, bool quiet)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    if (!quiet)
        QMessageBox::information(nullptr, QStringLiteral("排版"), QStringLiteral("不能自动排版：") + reason);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString kind = QStringLiteral("box"), unit = QStringLiteral("cm"), codePage = QStringLiteral("GB18030");
    bool quiet = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--unit") && i + 1 < args.size())
            unit = args.at(++i);
        else if (a == QLatin1String("--codepage") && i + 1 < args.size())
            codePage = args.at(++i);
        else if (a == QLatin1String("--quiet"))
            quiet = true;
        else
            kind = a;
    }
    QFile param(QString::fromLatin1(layoutcalc::ParameterFileName));
    if (!param.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("没有排版参数文件"), quiet);
    QStringDecoder decoder(codePage.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(param.readAll());
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    layoutcalc::Job job;
    QString error;
    if (!layoutcalc::ParseParameterLine(line, &job, &error))
        return fail(error, quiet);
    double maxW = 0, maxL = 0;
    if (job.machine != QLatin1String("|")) {
        const sys::AppSettings settings(QCoreApplication::applicationDirPath());
        const QStringList limit = settings.ini().readString(QStringLiteral("LayoutMachines"), job.machine).split(QLatin1Char('*'));
        if (limit.size() == 2) {
            maxW = limit.at(0).trimmed().toDouble();
            maxL = limit.at(1).trimmed().toDouble();
        }
    }
    const layoutcalc::Layout layout = layoutcalc::Solve(job, kind, unit, maxW, maxL);
    if (!layout.ok)
        return fail(layout.reason, quiet);
    // Written beside and renamed over: the program polls for the result while the calculator
    // runs, and must never read it half written.
    QSaveFile result(QString::fromLatin1(layoutcalc::ResultFileName));
    if (!result.open(QIODevice::WriteOnly) || result.write(layoutcalc::ResultText(layout).toUtf8()) < 0
        || !result.commit())
        return fail(QStringLiteral("不能写排版结果"), quiet);
    return 0;
}
