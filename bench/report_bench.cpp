// Renders a bill of 500 lines on the generic bill template to PDF and reports the time of the
// layout pass and of the PDF writing.
#include "bench_scale.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

// Takes an optional source folder and an optional line count from the command line. Building the
// data and loading the template come before the timer starts, so neither counts in the figures. A
// template or PDF that fails ends the run with exit code 1 and no figures.
int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVREL_SOURCE_DIR);
    // atoi gives 0 for text that is not a number, and the bill then has no detail lines.
    const int lines = argc > 2 ? atoi(argv[2]) : bench::scale(500, 50);

    // Declared before the report, which is given their addresses, so they are destroyed after it.
    db::DataSet master, detail;
    master.addField(QStringLiteral("fstrCustomerName"), QMetaType::QString);
    master.addField(QStringLiteral("fdatMakeDate"), QMetaType::QDate);
    master.addField(QStringLiteral("fstrMakePerson"), QMetaType::QString);
    master.open();
    master.appendRecord({QStringLiteral("华南彩印有限公司"), QDate(2026, 3, 9), QStringLiteral("张三")});
    detail.addField(QStringLiteral("fstrName"), QMetaType::QString);
    detail.addField(QStringLiteral("fdblQty"), QMetaType::Double);
    detail.addField(QStringLiteral("fdblPrice"), QMetaType::Double);
    detail.addField(QStringLiteral("fdblMoney"), QMetaType::Double);
    detail.open();
    for (int i = 1; i <= lines; ++i)
        detail.appendRecord({QStringLiteral("彩盒 %1 号").arg(i), double(i), 0.35, 0.35 * i});

    rpt::Report r;
    r.addDataSet(QStringLiteral("Master"), &master);
    r.addDataSet(QStringLiteral("Detail"), &detail);
    r.setVariable(QStringLiteral("Title"), QStringLiteral("销售订单"));
    r.setVariable(QStringLiteral("BillNo"), QStringLiteral("YWD0001"));
    QString err;
    if (!r.loadFromFile(QDir(source).filePath(QStringLiteral("resources/ReportFile/BILL.rmf")), &err)) {
        std::fprintf(stderr, "cannot load the template: %s\n", qPrintable(err));
        return 1;
    }
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    const rpt::PreparedReport p = r.prepare();
    const qint64 layoutMs = t.elapsed();
    if (!rpt::exportPdf(p, dir.filePath(QStringLiteral("bill.pdf")), &err)) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(err));
        return 1;
    }
    // The timer was not restarted, so this includes the layout: 300 ms here with 120 ms of layout
    // means 180 ms of PDF writing.
    const qint64 totalMs = t.elapsed();
    std::printf("report_bench: %d lines, %lld pages: layout %lld ms, layout and PDF %lld ms\n", lines,
                static_cast<long long>(p.pages.size()), static_cast<long long>(layoutMs), static_cast<long long>(totalMs));
    return 0;
}
