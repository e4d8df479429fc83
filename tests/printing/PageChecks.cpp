#include "tests/printing/PageChecks.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportTemplate.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>

namespace printcheck {
namespace {
// A printed cell: its page, its top edge, its text.
struct PrintedCell
{
    int page = 0;
    double top = 0;
    QString text;
};

// The field a template's text prints when it is one field and nothing else ("[fdblMoney:#,0.00]",
// or the field through a function: "[Neg(fdblMoney):#,0.00]").
QString printedField(const QString &source)
{
    static const QRegularExpression one(QStringLiteral("^\\[(?:\\w+\\()?(?:\\w+\\.)?(\\w+)\\)?(?::[^\\]]*)?\\]$"));
    const QRegularExpressionMatch m = one.match(source.trimmed());
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// The first field of "[a|b]", the alternatives an expression prints the first filled of (a
// figure one edition keeps in one column and the other in another).
QString firstOfAlternatives(const QString &source)
{
    static const QRegularExpression alternatives(QStringLiteral("^\\[(\\w+)(?:\\|\\w+)+(?::[^\\]]*)?\\]$"));
    const QRegularExpressionMatch m = alternatives.match(source.trimmed());
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// A printed figure as a person reads it: group separators and the currency sign left out.
double printedNumber(QString text, bool *ok)
{
    text.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QStringLiteral("￥"));
    return text.trimmed().toDouble(ok);
}

// A band's column as printed: the cells printed from its object, page by page.
QList<PrintedCell> printedColumn(const rpt::PreparedReport &r, const rpt::ReportPage &tp, const rpt::ReportObject &o)
{
    QList<PrintedCell> cells;
    for (int pi = 0; pi < r.pages.size(); ++pi)
        for (const rpt::RenderObject &p : r.pages.at(pi).objects)
            if (p.type == rpt::ObjectType::Text && p.source == o.text && std::abs(p.rect.left() - tp.margins.left() - o.rect.x()) < 0.05)
                cells << PrintedCell{pi, p.rect.top(), p.text};
    return cells;
}

// What a person checks on a printed bill: every text shows whole in its box (measured by the
// report engine at the layout's font), no total adds quantities of different units, each line's
// amount is its quantity times its price as printed (sign included), and a column's total is
// the sum of its printed lines.
} // namespace

void verifyPageLayout(const rpt::PreparedReport &printed, const QString &layoutPath)
{
    rpt::ReportTemplate t;
    QString err;
    QVERIFY2(t.load(layoutPath, &err), qPrintable(err));
    QStringList faults;
    for (int pi = 0; pi < printed.pages.size(); ++pi)
        for (const rpt::RenderObject &o : printed.pages.at(pi).objects)
            if (!rpt::textFits(o))
                faults << QStringLiteral("cut: \"%1\" in %2 x %3 mm at %4 pt").arg(o.text).arg(o.rect.width()).arg(o.rect.height()).arg(o.fontSize);
    static const QStringList quantities{QStringLiteral("fdblproductquantity"), QStringLiteral("fstrprintquantity"), QStringLiteral("fdblqty")};
    static const QStringList prices{QStringLiteral("fdblproductprice"), QStringLiteral("fdblhsprice"), QStringLiteral("fdblprintprice"),
                                    QStringLiteral("fdblprice")};
    static const QStringList amounts{QStringLiteral("fdblproductmoney"), QStringLiteral("fdblproductmonney"), QStringLiteral("fdblmoney"),
                                     QStringLiteral("fdblwbmoney")};
    static const QRegularExpression sumOf(QStringLiteral("^\\[(?:\\w+\\()?Sum\\((?:\\w+\\.)?(\\w+)(\\s*,[^)]*)?\\)\\)?(?::[^\\]]*)?\\]$"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const rpt::ReportPage &tp : t.pages)
        for (const rpt::Band &band : tp.bands) {
            if (band.type != rpt::BandType::DetailData && band.type != rpt::BandType::DetailDetailData)
                continue;
            QHash<QString, const rpt::ReportObject *> columns;
            for (const rpt::ReportObject &o : band.objects)
                if (const QString f = printedField(o.text); !f.isEmpty())
                    columns.insert(f, &o);
            const auto columnOf = [&](const QStringList &names) -> const rpt::ReportObject * {
                for (const QString &n : names)
                    if (columns.contains(n))
                        return columns.value(n);
                return nullptr;
            };
            // Each line: quantity × price = amount, as printed.
            const rpt::ReportObject *q = columnOf(quantities), *p = columnOf(prices), *a = columnOf(amounts);
            if (q && p && a) {
                QHash<QPair<int, int>, QStringList> lines; // (page, top in 0.1 mm) -> q, p, a as printed
                for (const rpt::ReportObject *o : {q, p, a})
                    for (const PrintedCell &c : printedColumn(printed, tp, *o))
                        lines[{c.page, int(std::lround(c.top * 10))}] << c.text;
                for (const QStringList &l : std::as_const(lines)) {
                    bool ok[3] = {};
                    const double qty = printedNumber(l.value(0), &ok[0]), price = printedNumber(l.value(1), &ok[1]),
                                 money = printedNumber(l.value(2), &ok[2]);
                    if (l.size() != 3 || !ok[0] || !ok[1] || !ok[2])
                        continue;
                    // The printed quantity and price carry the places the amount was worked
                    // from: a reader multiplying them gets the printed amount to the cent.
                    if (std::abs(qty * price - money) > 0.005 + 1e-9 * std::abs(money))
                        faults << QStringLiteral("line: %1 x %2 printed as %3").arg(l.at(0), l.at(1), l.at(2));
                }
            }
            // The totals of the band's columns.
            for (const rpt::Band &footer : tp.bands)
                for (const rpt::ReportObject &total : footer.objects) {
                    const QRegularExpressionMatch m = sumOf.match(total.text.trimmed());
                    if (!m.hasMatch() || !columns.contains(m.captured(1).toLower()))
                        continue;
                    const rpt::ReportObject *column = columns.value(m.captured(1).toLower());
                    QList<PrintedCell> totals;
                    for (int pi = 0; pi < printed.pages.size(); ++pi)
                        for (const rpt::RenderObject &o : printed.pages.at(pi).objects)
                            if (o.source == total.text && !o.text.isEmpty())
                                totals << PrintedCell{pi, o.rect.top(), o.text};
                    if (totals.isEmpty())
                        continue;
                    // A quantity total: the unit column nearest the summed column prints one unit.
                    if (!amounts.contains(m.captured(1).toLower())) {
                        const rpt::ReportObject *unit = nullptr;
                        for (const rpt::ReportObject &o : band.objects)
                            if (printedField(o.text).contains(QStringLiteral("unit"))
                                && (!unit || std::abs(o.rect.x() - column->rect.x()) < std::abs(unit->rect.x() - column->rect.x())))
                                unit = &o;
                        QSet<QString> units;
                        if (unit)
                            for (const PrintedCell &c : printedColumn(printed, tp, *unit))
                                units.insert(c.text.trimmed());
                        if (units.size() > 1)
                            faults << QStringLiteral("total %1 adds %2").arg(totals.first().text, QStringList(units.cbegin(), units.cend()).join(QLatin1Char('+')));
                    }
                    double lineSum = 0;
                    int n = 0;
                    for (const PrintedCell &c : printedColumn(printed, tp, *column)) {
                        bool ok = false;
                        lineSum += printedNumber(c.text, &ok);
                        n += ok ? 1 : 0;
                    }
                    bool ok = false;
                    const double shown = printedNumber(totals.last().text, &ok);
                    if (ok && std::abs(shown - lineSum) > 0.005 * std::max(1, n) + 1e-9)
                        faults << QStringLiteral("total %1 over lines adding %2").arg(totals.last().text).arg(lineSum);
                }
        }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The printed cells of the detail column that prints `field` (see printedLines).
QList<const rpt::RenderObject *> columnCells(const rpt::PreparedReport &printed, const QString &layoutPath, const QString &field)
{
    rpt::ReportTemplate t;
    QString err;
    QList<const rpt::RenderObject *> cells;
    if (!t.load(layoutPath, &err))
        return cells;
    for (const rpt::ReportPage &tp : t.pages)
        for (const rpt::Band &band : tp.bands)
            if (band.type == rpt::BandType::DetailData || band.type == rpt::BandType::DetailDetailData)
                for (const rpt::ReportObject &o : band.objects)
                    if (printedField(o.text) == field.toLower() || o.text.trimmed() == field || firstOfAlternatives(o.text) == field.toLower())
                        for (const rpt::RenderPage &page : printed.pages)
                            for (const rpt::RenderObject &p : page.objects)
                                if (p.type == rpt::ObjectType::Text && p.source == o.text
                                    && std::abs(p.rect.left() - tp.margins.left() - o.rect.x()) < 0.05)
                                    cells << &p;
    return cells;
}

QStringList printedLines(const rpt::PreparedReport &printed, const QString &layoutPath, const QString &field)
{
    QStringList texts;
    for (const rpt::RenderObject *c : columnCells(printed, layoutPath, field))
        texts << c->text.trimmed();
    return texts;
}

QStringList wrappedLines(const rpt::PreparedReport &printed, const QString &layoutPath, const QString &field)
{
    QStringList texts;
    for (const rpt::RenderObject *c : columnCells(printed, layoutPath, field))
        if (rpt::textLines(*c) > 1)
            texts << c->text;
    return texts;
}

} // namespace printcheck
