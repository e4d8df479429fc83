/*
 * Turns one parameter line into a sheet layout and the layout into result file text.
 * ParseParameterLine fills a Job, Solve searches the ways of cutting the material sheet, and
 * ResultText writes what ReadResult in LayoutCalc.cpp reads. Solve works in cm throughout, and a
 * job it cannot lay out comes back with ok false and a reason.
 */
#include "core/costing/LayoutSolver.h"
#include "core/costing/LayoutCalc.h"
#include <cmath>

namespace layoutcalc {

namespace {
// The small addition keeps a value that binary arithmetic left just under a whole tenth from
// losing that tenth. Example: 78.7 / 2 = 39.35 becomes 39.3.
double floorTenth(double v)
{
    return std::floor(v * 10 + 1e-9) / 10;
}

QString figure(double v)
{
    return QString::number(v, 'g', 15);
}
} // namespace

bool ParseParameterLine(const QString &line, Job *job, QString *error)
{
    QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('"')) || !t.endsWith(QLatin1Char('"'))) {
        *error = QStringLiteral("排版参数不正确");
        return false;
    }
    t = t.mid(1, t.size() - 2);
    // Skipping empty parts matters for a line without a product size, which ends in a blank before
    // the closing quote.
    const QStringList f = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 5) {
        *error = QStringLiteral("排版参数不正确");
        return false;
    }
    Job j;
    j.machine = f.at(0);
    j.quantity = f.at(1);
    bool ok1 = false, ok2 = false;
    j.materialWidth = f.at(2).toDouble(&ok1);
    j.materialLength = f.at(3).toDouble(&ok2);
    if (!ok1 || !ok2) {
        *error = QStringLiteral("材料尺寸不正确");
        return false;
    }
    j.web = f.at(4) == QLatin1String("1");
    // The size figures stay text here; Solve checks them, so a bad size gives a reason there and
    // not a parse error.
    j.size = f.mid(5);
    *job = j;
    return true;
}

Layout Solve(const Job &job, const QString &kind, const QString &sizeUnit, double machineMaxWidth,
             double machineMaxLength)
{
    Layout out;
    out.machine = job.machine == QLatin1String("|") ? QString() : job.machine;
    if (job.web) {
        out.reason = QStringLiteral("轮转(卷筒)印刷不自动排版");
        return out;
    }
    if (kind == QLatin1String("poly")) {
        out.reason = QStringLiteral("多形状开版要有多个形状的尺寸，参数只有一个尺寸");
        return out;
    }
    if (job.size.size() < 2) {
        out.reason = QStringLiteral("没有产品尺寸");
        return out;
    }
    bool okW = false, okL = false, okH = true;
    double w = job.size.at(0).toDouble(&okW);
    double h = job.size.at(1).toDouble(&okL);
    const double height = job.size.size() > 2 ? job.size.at(2).toDouble(&okH) : 0;
    if (!okW || !okL || !okH || w <= 0 || h <= 0) {
        out.reason = QStringLiteral("产品尺寸不正确");
        return out;
    }
    // A third figure of 0 passes, since ParameterLine adds one to a two-figure size.
    if (height != 0) {
        out.reason = QStringLiteral("有高度的盒型或拎袋要按刀版展开，不能自动排版");
        return out;
    }
    if (job.materialWidth <= 0 || job.materialLength <= 0) {
        out.reason = QStringLiteral("没有材料尺寸");
        return out;
    }
    if (sizeUnit.trimmed() == QLatin1String("mm")) {
        w /= 10;
        h /= 10;
    }
    const bool machineKnown = machineMaxWidth > 0 && machineMaxLength > 0;
    long best = 0;
    int bestAcross = 0;
    for (int a = 1; a <= 4; ++a) {
        for (int b = 1; b <= 4; ++b) {
            const double pw = floorTenth(job.materialWidth / a);
            const double pl = floorTenth(job.materialLength / b);
            // The press sheet may enter the machine either way round, so both orientations are
            // tried against the maxima.
            if (machineKnown && !((pw <= machineMaxWidth && pl <= machineMaxLength)
                                  || (pw <= machineMaxLength && pl <= machineMaxWidth)))
                continue;
            // On a 39.3 by 54.6 sheet a 21 by 28.5 product fits 1 × 1 straight and 1 × 2 turned,
            // so ups is 2.
            const long straight = long(std::floor(pw / w + 1e-9)) * long(std::floor(pl / h + 1e-9));
            const long turned = long(std::floor(pw / h + 1e-9)) * long(std::floor(pl / w + 1e-9));
            const long ups = std::max(straight, turned);
            const long products = ups * a * b;
            // Cutting cannot add products, so without machine maxima the uncut sheet wins whenever
            // the product fits. On a tie 1 × 4 is kept over 2 × 2.
            const bool better = products > best
                                || (products == best && products > 0
                                    && (a * b < out.cuts || (a * b == out.cuts && a < bestAcross)));
            if (better) {
                best = products;
                bestAcross = a;
                out.ok = true;
                out.cuts = a * b;
                out.ups = int(ups);
                out.pressWidth = pw;
                out.pressLength = pl;
                out.materialWidth = job.materialWidth;
                out.materialLength = job.materialLength;
            }
        }
    }
    if (!out.ok)
        out.reason = machineKnown ? QStringLiteral("产品放不进机台的最大上机尺寸") : QStringLiteral("产品尺寸大于材料尺寸");
    return out;
}

// Check ok first: a layout without it would be written as sizes and counts of 0, which ReadResult
// accepts as numbers.
QString ResultText(const Layout &l)
{
    QString t = QLatin1Char('[') + QLatin1String(ResultSection) + QStringLiteral("]\r\n");
    t += QStringLiteral("OriginSize=") + figure(l.materialWidth) + QLatin1Char(' ') + figure(l.materialLength) + QStringLiteral("\r\n");
    t += QStringLiteral("UseSize=") + figure(l.pressWidth) + QLatin1Char(' ') + figure(l.pressLength) + QStringLiteral("\r\n");
    t += QStringLiteral("OpenNumber=") + QString::number(l.cuts) + QStringLiteral("\r\n");
    t += QStringLiteral("PBnumber=") + QString::number(l.ups) + QStringLiteral("\r\n");
    t += QStringLiteral("PrintMachine=") + l.machine + QStringLiteral("\r\n");
    return t;
}

} // namespace layoutcalc
