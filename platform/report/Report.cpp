/*
 * Fills a report template with data and lays it out as pages of positioned objects. Report holds
 * the template and, under case-insensitive names, the datasets, variables and functions its texts
 * may use; prepare() runs a Layout over the template pages and returns a PreparedReport. Layout
 * walks the master, detail and detail-detail rows, and for each band evaluates the bracketed
 * expressions, stretches boxes to their texts and opens a new page when the band no longer fits.
 * These steps share the current rows, the footer's group and the write position, so their order
 * matters.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/data/DataSet.h"
#include "platform/report/Code128.h"
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace rpt {

namespace {
// Stands in for [Pages] while pages are laid out, since the total isn't known until the end;
// prepare() then swaps it for the number. The control characters keep it apart from ordinary text.
const QString PagesMarker = QStringLiteral("\x01PAGES\x01");

QString mm(double v)
{
    return QString::number(v, 'f', 1);
}

QString alignText(Qt::Alignment a)
{
    return (a & Qt::AlignHCenter) ? QStringLiteral("center") : (a & Qt::AlignRight) ? QStringLiteral("right") : QStringLiteral("left");
}
} // namespace

QString formatValue(const QVariant &v, const QString &format)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int t = v.metaType().id();
    if (t == QMetaType::QDate || t == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (!format.isEmpty())
            return dt.toString(format);
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::LongLong
        || t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Short) {
        const double d = v.toDouble();
        if (!format.isEmpty() && format.contains(QLatin1Char('0'))) {
            // After the point, "0" is a decimal always printed and "#" one printed only when it
            // is not a trailing zero: "0.##" prints 1000 as "1000" and 0.5 as "0.5".
            const int dot = format.indexOf(QLatin1Char('.'));
            const QString after = dot < 0 ? QString() : format.mid(dot + 1);
            const int decimals = int(after.size());
            const int fixed = int(after.count(QLatin1Char('0')));
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::DefaultNumberOptions); // the C locale leaves out group separators
            QString s = c.toString(d, 'f', decimals);
            // The bound on drop keeps the loop off the whole part: 1000 with "0.##" goes from
            // "1,000.00" to "1,000.", then loses the point and the comma. With "#,0.00" both
            // decimals are fixed, so 1234.5 stays "1,234.50".
            for (int drop = decimals; drop > fixed && s.endsWith(QLatin1Char('0')); --drop)
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
            if (!format.contains(QLatin1Char(',')))
                s.remove(QLatin1Char(','));
            return s;
        }
        QString s = QString::number(d, 'f', 4);
        // Zeros go only while a point is left, so 100.0000 ends as 100 and not 1. A tiny negative
        // such as -0.00001 becomes "-0.0000" and is cut to "-0", which the return below turns into
        // "0".
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    return v.toString();
}

QString PreparedReport::dump() const
{
    QString out;
    for (int i = 0; i < pages.size(); ++i) {
        const RenderPage &p = pages.at(i);
        out += QStringLiteral("page %1 %2x%3\n").arg(i + 1).arg(mm(p.size.width()), mm(p.size.height()));
        for (const RenderObject &o : p.objects) {
            out += QStringLiteral("  %1 %2,%3 %4x%5").arg(objectTypeName(o.type), mm(o.rect.x()), mm(o.rect.y()),
                                                         mm(o.rect.width()), mm(o.rect.height()));
            if (!o.name.isEmpty())
                out += QStringLiteral(" #") + o.name;
            switch (o.type) {
            case ObjectType::Text:
                out += QStringLiteral(" %1 %2%3 %4%5 \"%6\"")
                           .arg(o.fontFamily, QString::number(o.fontSize), o.bold ? QStringLiteral(" bold") : QString(),
                                alignText(o.align), o.frame ? QStringLiteral(" frame") : QString(),
                                QString(o.text).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
                break;
            case ObjectType::Picture:
                out += o.picture.isNull() ? QStringLiteral(" empty")
                                          : QStringLiteral(" image %1x%2").arg(o.picture.width()).arg(o.picture.height());
                break;
            case ObjectType::Barcode:
                out += QStringLiteral(" \"%1\" modules %2").arg(o.text).arg(o.barModules.size());
                break;
            default:
                break;
            }
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QList<int> PreparedReport::find(const QString &text) const
{
    QList<int> out;
    if (text.isEmpty())
        return out;
    for (int i = 0; i < pages.size(); ++i)
        for (const RenderObject &o : pages.at(i).objects)
            if (o.type == ObjectType::Text && o.text.contains(text, Qt::CaseInsensitive)) {
                out << i + 1;
                break;
            }
    return out;
}

Report::Report(QObject *parent) : QObject(parent)
{
    // A figure stored with the sign of the books printed as the person reads it: a return's
    // amount, kept negative, reads as the positive amount returned.
    setFunction(QStringLiteral("Neg"), [](const QVariant &v) -> QVariant {
        if (!v.isValid() || v.isNull())
            return v;
        const double d = v.toDouble();
        return d == 0 ? 0.0 : -d;
    });
}
Report::~Report() = default;

void Report::clear()
{
    m_templ = ReportTemplate();
    m_fileName.clear();
}

void Report::setTemplate(const ReportTemplate &t)
{
    m_templ = t;
}

// The old template is dropped before loading, so a failure leaves the report empty rather than on
// its former template. The new template and file name are both in place before onLoadSettings
// runs.
bool Report::loadFromFile(const QString &path, QString *error)
{
    clear();
    ReportTemplate t;
    if (!t.load(path, error))
        return false;
    m_templ = t;
    m_fileName = path;
    if (onLoadSettings)
        onLoadSettings(*this);
    return true;
}

bool Report::loadFromXml(const QByteArray &xml, QString *error)
{
    clear();
    ReportTemplate t;
    if (!t.fromXml(xml, error))
        return false;
    m_templ = t;
    if (onLoadSettings)
        onLoadSettings(*this);
    return true;
}

// Adding a name again replaces the dataset but keeps its first spelling and its place in the
// order. That order matters: evalName() follows it when it searches for a field given without a
// dataset.
void Report::addDataSet(const QString &name, db::DataSet *ds)
{
    const QString key = name.toLower();
    if (!m_datasets.contains(key))
        m_datasetOrder << name;
    m_datasets.insert(key, ds);
}

db::DataSet *Report::dataSet(const QString &name) const
{
    return m_datasets.value(name.toLower()).data();
}

QStringList Report::dataSetNames() const
{
    return m_datasetOrder;
}

void Report::setVariable(const QString &name, const QVariant &value)
{
    m_vars.insert(name.toLower(), value);
}

QVariant Report::variable(const QString &name) const
{
    return m_vars.value(name.toLower());
}

void Report::setFunction(const QString &name, Function f)
{
    m_functions.insert(name.toLower(), std::move(f));
}

Report::Function Report::function(const QString &name) const
{
    return m_functions.value(name.toLower());
}

// Changes the template held here, so a later load or setTemplate() discards it. The new text still
// goes through evalText() in prepare(): brackets in it are evaluated as expressions.
bool Report::setObjectText(const QString &name, const QString &text)
{
    ReportObject *o = m_templ.findObject(name);
    if (!o)
        return false;
    o->text = text;
    return true;
}

bool Report::setObjectPicture(const QString &name, const QImage &picture)
{
    ReportObject *o = m_templ.findObject(name);
    if (!o || o->type != ObjectType::Picture)
        return false;
    o->picture = picture;
    return true;
}

void Report::notifyPrinted()
{
    if (onPrint)
        onPrint(*this);
}

// ---------------------------------------------------------------------------------------------
// Layout pass

namespace {

// A band's objects (band-relative) stretched to their texts: a text that needs more lines than
// its box holds grows its box, every object of its row (the same top and bottom) grows as far
// so a row's frames keep one height, and whatever lies below moves down by what grew above it.
// Answers the band's height.
double stretchBand(QVector<RenderObject> &objects, double bandHeight)
{
    constexpr double eps = 0.05;
    struct Text
    {
        double top, bottom, growth;
        double shift = 0; // how far its top moves
    };
    QVector<Text> texts;
    bool any = false;
    for (const RenderObject &o : std::as_const(objects))
        if (o.type == ObjectType::Text) {
            const double growth = o.text.isEmpty() ? 0 : std::max(0.0, textHeightNeeded(o) - o.rect.height());
            any = any || growth > eps;
            texts.append({o.rect.top(), o.rect.bottom(), growth});
        }
    if (!any)
        return bandHeight;
    // A row grows by its tallest need.
    for (Text &t : texts)
        for (const Text &u : std::as_const(texts))
            if (std::abs(u.top - t.top) < eps && std::abs(u.bottom - t.bottom) < eps)
                t.growth = std::max(t.growth, u.growth);
    // Sorting by top lets the shifts be worked out in one pass: a text that ends above another
    // starts before it, so its own shift is already known.
    std::sort(texts.begin(), texts.end(), [](const Text &a, const Text &b) { return a.top < b.top || (a.top == b.top && a.bottom < b.bottom); });
    // How far an edge at `at` moves: as far as the texts ending above it moved their bottoms.
    const auto moved = [&texts](double at, qsizetype upTo) {
        // The largest movement counts, not the sum, since each shift already includes what grew
        // further up. With a text at 0-5 growing by 4 and one at 5-10 growing by 3, the second
        // shifts by 4 and an edge at 10 moves by 4 + 3 = 7.
        double d = 0;
        for (qsizetype i = 0; i < upTo; ++i)
            if (texts[i].bottom <= at + eps)
                d = std::max(d, texts[i].shift + texts[i].growth);
        return d;
    };
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i].shift = moved(texts[i].top, i);
    const qsizetype all = texts.size();
    for (RenderObject &o : objects) {
        const double top = o.rect.top(), bottom = o.rect.bottom();
        const double newTop = top + moved(top, all);
        // Each edge moves on its own, so a vertical line beside a growing text gets longer. An
        // object thinner than eps only shifts, as its two edges could otherwise fall on either
        // side of a text's bottom and turn a thin rule into a block.
        const double newBottom = bottom - top < eps ? newTop + (bottom - top) : bottom + moved(bottom, all);
        o.rect = QRectF(o.rect.left(), newTop, o.rect.width(), newBottom - newTop);
    }
    return bandHeight + moved(bandHeight, all);
}

// State of one prepare() run. It keeps pointers to template pages, bands and objects, so the
// template must not change while it runs. prepare() initialises the first seven members by
// position, so their order is tied to that call.
struct Layout
{
    const Report &report;
    const QString baseFolder;
    PreparedReport out;
    // The current row of each dataset (lower-case name); datasets not being iterated print row 0.
    QHash<QString, int> current;
    // Rows that a footer sums over, per dataset.
    QHash<QString, QList<int>> group;
    QString bandDataset;
    int line = 0;
    mutable QSet<QString> unknown = {}; // expressions nothing answered

    const ReportPage *tpage = nullptr;
    // The page that started the sheet being filled: its header and footer are the sheet's.
    const ReportPage *sheetPage = nullptr;
    // What each text printed only where it changes showed last in its band's run.
    QHash<const ReportObject *, QString> lastShown = {};
    // Positions on the current sheet in millimetres: bottom is the page height less the lower
    // margin, with the footer's height not yet taken off, and y is where the next band goes.
    double top = 0, bottom = 0, left = 0, y = 0;
    // True from a new page until emitBand() places its first band; page headers and repeated
    // headers don't count. While it is set the fit test is skipped, so a band taller than the page
    // is placed without leaving an empty page before it.
    bool fresh = false;
    QList<const Band *> repeatHeaders = {};

    db::DataSet *ds(const QString &name) const { return report.dataSet(name); }

    int rowOf(const QString &dsName) const
    {
        return current.value(dsName.toLower(), 0);
    }

    QVariant fieldValue(const QString &dsName, const QString &field) const
    {
        db::DataSet *d = ds(dsName);
        if (!d || !d->isActive())
            return {};
        const int fi = d->fieldIndex(field);
        const int row = rowOf(dsName);
        if (fi < 0 || row < 0 || row >= d->recordCount())
            return {};
        return d->valueAt(row, fi);
    }

    // A group entry wins even when its row list is empty, so the footer under a master row without
    // details sums to 0 and not over the whole dataset.
    QList<int> rowsOf(const QString &dsName) const
    {
        const auto it = group.constFind(dsName.toLower());
        if (it != group.constEnd())
            return *it;
        QList<int> all;
        if (db::DataSet *d = ds(dsName); d && d->isActive())
            for (int i = 0; i < d->recordCount(); ++i)
                all << i;
        return all;
    }

    static QString unquote(QString s)
    {
        s = s.trimmed();
        if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
            s = s.mid(1, s.size() - 2);
        return s;
    }

    // Resolves one expression by trying in turn Page, Pages and Line, alternatives, functions,
    // Sum(), variables, Date and dataset fields. So a variable can replace Date but not Page, and
    // a function registered as "Sum" is never called. A name that nothing answers is noted in
    // unknown and prints empty.
    QVariant evalName(const QString &expr) const
    {
        const QString e = expr.trimmed();
        const QString low = e.toLower();
        if (low == QLatin1String("page"))
            return out.pages.size();
        if (low == QLatin1String("pages"))
            return PagesMarker;
        if (low == QLatin1String("line"))
            return line;
        // "a|b": the first of the alternatives that holds a value (a figure one edition keeps in
        // one field and the other in another).
        if (e.contains(QLatin1Char('|')) && !e.contains(QLatin1Char('('))) {
            QVariant v;
            // An alternative tried and not found is recorded in unknown even if a later one
            // answers. When none holds text, the last one's value is returned.
            for (const QString &alt : e.split(QLatin1Char('|'))) {
                v = evalName(alt);
                if (v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty())
                    return v;
            }
            return v;
        }
        // A registered function of one argument: "Name(expression)".
        if (const int paren = e.indexOf(QLatin1Char('(')); paren > 0 && e.endsWith(QLatin1Char(')'))
            && low.left(paren).trimmed() != QLatin1String("sum")) {
            // The argument is evaluated first and may itself be a call: "Neg(Sum(Qty))" passes the
            // sum to Neg. An unregistered name falls through to the lookups below.
            if (const Report::Function f = report.function(e.left(paren).trimmed()))
                return f(evalName(e.mid(paren + 1, e.size() - paren - 2)));
        }
        if (low.startsWith(QLatin1String("sum(")) && low.endsWith(QLatin1Char(')'))) {
            QString arg = e.mid(4, e.size() - 5).trimmed();
            // "Sum(Detail.fdblQuantity, fstrUnit)": quantities add only where their rows share
            // the unit; over mixed units the total prints empty.
            QString unitField;
            if (const int comma = arg.indexOf(QLatin1Char(',')); comma > 0) {
                unitField = unquote(arg.mid(comma + 1));
                arg = arg.left(comma).trimmed();
            }
            const int dot = arg.indexOf(QLatin1Char('.'));
            const QString dsName = dot < 0 ? bandDataset : arg.left(dot).trimmed();
            const QString field = unquote(dot < 0 ? arg : arg.mid(dot + 1));
            db::DataSet *d = ds(dsName);
            // A sum over a field the data lacks prints 0: report it like any unknown name, or
            // a footer would print a total of nothing without a word.
            if (!d) {
                unknown.insert(e);
                return 0.0;
            }
            if (!d->isActive())
                return 0.0;
            const int fi = d->fieldIndex(field);
            if (fi < 0) {
                unknown.insert(e);
                return 0.0;
            }
            // In a detail footer these are the current master's rows, elsewhere the whole dataset.
            // With amounts 10 and 5 under one master and 7 under the next, the detail footers give
            // 15 and 7 and the master footer 22.
            const QList<int> rows = rowsOf(dsName);
            if (!unitField.isEmpty()) {
                const int ui = d->fieldIndex(unitField);
                if (ui < 0) {
                    unknown.insert(e);
                    return 0.0;
                }
                QSet<QString> units;
                for (int r : rows)
                    units.insert(d->valueAt(r, ui).toString().trimmed());
                // A blank unit counts as a unit too, so "kg" beside "" is a mix. The invalid value
                // prints as nothing, while an empty list of rows passes and sums to 0.
                if (units.size() > 1)
                    return {};
            }
            double sum = 0;
            for (int r : rows)
                sum += d->valueAt(r, fi).toDouble();
            return sum;
        }
        if (report.variable(e).isValid())
            return report.variable(e);
        if (low == QLatin1String("date"))
            return QDate::currentDate();
        const int dot = e.indexOf(QLatin1Char('.'));
        if (dot > 0 && ds(e.left(dot).trimmed())) {
            const QString dsName = e.left(dot).trimmed(), field = unquote(e.mid(dot + 1));
            if (ds(dsName)->fieldIndex(field) < 0)
                unknown.insert(e);
            return fieldValue(dsName, field);
        }
        // The band's own dataset comes first, so a name shared by several datasets means the row
        // being printed. The others follow in the order they were added, each with its current
        // row, or row 0 if none was set.
        const QString field = unquote(e);
        if (!bandDataset.isEmpty())
            if (db::DataSet *d = ds(bandDataset); d && d->fieldIndex(field) >= 0)
                return fieldValue(bandDataset, field);
        for (const QString &n : report.dataSetNames())
            if (db::DataSet *d = ds(n); d && d->isActive() && d->fieldIndex(field) >= 0)
                return fieldValue(n, field);
        unknown.insert(e);
        return {};
    }

    QString evalText(const QString &text) const
    {
        QString res;
        int i = 0;
        while (i < text.size()) {
            const int open = text.indexOf(QLatin1Char('['), i);
            if (open < 0) {
                res += text.mid(i);
                break;
            }
            const int close = text.indexOf(QLatin1Char(']'), open);
            if (close < 0) {
                res += text.mid(i);
                break;
            }
            res += text.mid(i, open - i);
            QString expr = text.mid(open + 1, close - open - 1);
            QString fmt;
            // A format follows the last ':' outside a sum's parentheses ("[Detail.fdblMoney:#,0.00]").
            const int colon = expr.lastIndexOf(QLatin1Char(':'));
            // A missing colon and a missing parenthesis are both -1, so the test then fails and
            // the format stays empty. In "Sum(Qty):0.00" the colon at 8 lies past the ")" at 7,
            // and the sum is printed with two decimals.
            if (colon > expr.lastIndexOf(QLatin1Char(')'))) {
                fmt = expr.mid(colon + 1).trimmed();
                expr = expr.left(colon);
            }
            res += formatValue(evalName(expr), fmt);
            i = close + 1;
        }
        return res;
    }

    QImage pictureOf(const ReportObject &o) const
    {
        if (!o.picture.isNull() || o.pictureFile.isEmpty())
            return o.picture;
        QString rel = o.pictureFile;
        rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A picture file stays inside the program folder.
        if (QDir::isAbsolutePath(rel) || rel.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return {};
        return QImage(QDir(baseFolder).filePath(rel));
    }

    // The band's objects as printed with the band's top at 0, and the height the band takes:
    // grown where a text needs more lines than its box holds (`grow`).
    QVector<RenderObject> render(const Band &b, bool grow, double *height)
    {
        const QString saved = bandDataset;
        // evalText() resolves names without a dataset through this member, so it is switched for
        // the length of the loop and put back after.
        bandDataset = b.dataset;
        QVector<RenderObject> objects;
        objects.reserve(b.objects.size());
        for (const ReportObject &o : b.objects) {
            RenderObject r;
            r.type = o.type;
            r.name = o.name;
            r.rect = o.rect;
            r.fontFamily = o.fontFamily;
            r.fontSize = o.fontSize;
            r.bold = o.bold;
            r.align = o.align;
            r.frame = o.frame;
            r.lineWidth = o.lineWidth;
            r.source = o.text;
            if (o.type == ObjectType::Text) {
                r.text = evalText(o.text);
                if (o.hideRepeats) {
                    const auto seen = lastShown.constFind(&o);
                    // The value is stored before the text is blanked, so a row compares with the
                    // last value and not with a blank: A, A, B, A prints as A, blank, B, A. A
                    // blanked text also asks for no extra height in stretchBand().
                    const bool repeated = seen != lastShown.constEnd() && *seen == r.text;
                    lastShown.insert(&o, r.text);
                    if (repeated)
                        r.text.clear();
                }
            }
            else if (o.type == ObjectType::Barcode) {
                r.text = evalText(o.text);
                r.barModules = Code128::modules(r.text);
            } else if (o.type == ObjectType::Picture)
                r.picture = pictureOf(o);
            objects.append(r);
        }
        bandDataset = saved;
        *height = grow ? stretchBand(objects, b.height) : b.height;
        return objects;
    }

    void put(QVector<RenderObject> objects, double atY)
    {
        RenderPage &page = out.pages.last();
        for (RenderObject &r : objects) {
            r.rect.translate(left, atY);
            page.objects.append(std::move(r));
        }
    }

    // A band's run of rows starts: its first row shows every text.
    void restartRun(const Band *b)
    {
        if (b)
            for (const ReportObject &o : b->objects)
                lastShown.remove(&o);
    }

    double footerHeight() const
    {
        const Band *f = sheetPage->band(BandType::PageFooter);
        return f ? f->height : 0;
    }

    void finishPage()
    {
        if (const Band *f = sheetPage->band(BandType::PageFooter)) {
            double height = 0;
            // The footer sits on the lower margin whatever y is: with bottom at 287 and a height
            // of 8 it starts at 279. It is rendered without growing, so it fills just the room
            // footerHeight() reserves.
            put(render(*f, false, &height), bottom - f->height);
        }
    }

    // The page is appended first, as put() writes to the last page and [Page] is the count of
    // pages. Its size comes from the template page being laid out, its header from the page that
    // started the sheet.
    void newPage()
    {
        RenderPage p;
        p.size = tpage->sizeMm();
        out.pages.append(p);
        y = top;
        if (const Band *h = sheetPage->band(BandType::PageHeader))
            emitRaw(*h);
        for (const Band *h : repeatHeaders)
            emitRaw(*h);
        fresh = true;
    }

    // Prints without a fit test: newPage() uses it for headers, and a page break here would lead
    // back into newPage().
    void emitRaw(const Band &b)
    {
        double height = 0;
        put(render(b, true, &height), y);
        y += height;
    }

    // Places a band whole, on a new page if it doesn't fit. A null band is skipped, so
    // layoutPage() can pass on whatever band() finds.
    void emitBand(const Band *b)
    {
        if (!b)
            return;
        double height = 0;
        // Rendered once, with the result kept across a page break. A second render would find each
        // hideRepeats text equal to its entry in lastShown and blank it.
        QVector<RenderObject> objects = render(*b, true, &height);
        if (y + height > bottom - footerHeight() + 1e-6 && !fresh) {
            finishPage();
            newPage();
        }
        put(std::move(objects), y);
        y += height;
        fresh = false;
    }

    // The link reads "masterField=ownField". Without such a link, without a master dataset, or
    // when the own field is unknown, fi stays below 0 and each row is taken. Values are compared
    // as trimmed text, so the number 7 matches the string "7 ".
    QList<int> linkedRows(const Band *b, const QString &masterDs) const
    {
        QList<int> rows;
        db::DataSet *d = ds(b->dataset);
        if (!d || !d->isActive())
            return rows;
        const QStringList link = b->link.split(QLatin1Char('='));
        int fi = -1;
        QVariant key;
        if (link.size() == 2 && !masterDs.isEmpty()) {
            fi = d->fieldIndex(link.at(1).trimmed());
            key = fieldValue(masterDs, link.at(0).trimmed());
        }
        for (int i = 0; i < d->recordCount(); ++i)
            if (fi < 0 || d->valueAt(i, fi).toString().trimmed() == key.toString().trimmed())
                rows << i;
        return rows;
    }

    // nextContinues: the next page goes on on this page's sheet, so the sheet is not finished.
    void layoutPage(const ReportPage &tp, bool nextContinues)
    {
        tpage = &tp;
        repeatHeaders.clear();
        // Going on needs a sheet of the same size; y, margins, header and footer then stay those
        // of the sheet. prepare() compares the sizes in the same way for nextContinues: if the two
        // disagreed, a footer would be missing or printed twice.
        const bool goOn = tp.continued && sheetPage && !out.pages.isEmpty() && out.pages.last().size == tp.sizeMm();
        if (!goOn) {
            sheetPage = &tp;
            top = tp.margins.top();
            left = tp.margins.left();
            bottom = tp.sizeMm().height() - tp.margins.bottom();
            newPage();
        }
        emitBand(tp.band(BandType::ReportTitle));

        const Band *master = tp.band(BandType::MasterData);
        const Band *detail = tp.band(BandType::DetailData);
        const Band *detail2 = tp.band(BandType::DetailDetailData);
        QList<int> masterRows;
        const QString masterDs = master ? master->dataset : QString();
        // A master dataset without rows gives no pass at all, so the details are left out with it.
        if (master && ds(masterDs))
            masterRows = rowsOf(masterDs);
        else
            masterRows << 0; // no master dataset: one pass

        if (const Band *mh = tp.band(BandType::MasterHeader)) {
            emitBand(mh);
            // Listed only after it is printed: if this header itself opened a page, newPage()
            // would otherwise print it a second time.
            repeatHeaders << mh;
        }
        for (int mi = 0; mi < masterRows.size(); ++mi) {
            if (!masterDs.isEmpty())
                current.insert(masterDs.toLower(), masterRows.at(mi));
            line = mi + 1;
            emitBand(master);
            // Lines need their dataset: a template printed without one (a voucher filled by
            // code) leaves out the whole line table, its headings and its totals included.
            if (!detail || !ds(detail->dataset))
                continue;
            const QList<int> drows = linkedRows(detail, masterDs);
            const Band *dh = tp.band(BandType::DetailHeader);
            if (dh) {
                emitBand(dh);
                repeatHeaders << dh;
            }
            const QString dkey = detail->dataset.toLower();
            restartRun(detail);
            for (int di = 0; di < drows.size(); ++di) {
                current.insert(dkey, drows.at(di));
                line = di + 1;
                emitBand(detail);
                if (detail2) {
                    restartRun(detail2);
                    const QList<int> ddrows = linkedRows(detail2, detail->dataset);
                    for (int k = 0; k < ddrows.size(); ++k) {
                        current.insert(detail2->dataset.toLower(), ddrows.at(k));
                        line = k + 1;
                        emitBand(detail2);
                    }
                }
            }
            // Taken off before the footer, so a page opened by the footer alone doesn't start with
            // detail headings.
            if (dh)
                repeatHeaders.removeAll(dh);
            // Limits Sum() in the detail footer to this master's rows. The entry is removed right
            // after, so the master footer and the summary sum over the whole dataset.
            group.insert(dkey, drows);
            emitBand(tp.band(BandType::DetailFooter));
            group.remove(dkey);
        }
        repeatHeaders.clear();
        emitBand(tp.band(BandType::MasterFooter));
        emitBand(tp.band(BandType::ReportSummary));
        if (!nextContinues)
            finishPage();
    }
};

} // namespace

PreparedReport Report::prepare() const
{
    // A list still reading its rows in the background prints every row.
    for (db::DataSet *ds : m_datasets)
        if (ds && ds->isActive())
            ds->fetchAll();
    Layout l{*this, m_baseFolder, {}, {}, {}, {}, 0};
    const QVector<ReportPage> &pages = m_templ.pages;
    for (int i = 0; i < pages.size(); ++i)
        l.layoutPage(pages.at(i), i + 1 < pages.size() && pages.at(i + 1).continued
                                      && pages.at(i + 1).sizeMm() == pages.at(i).sizeMm());
    l.out.unknownNames = QStringList(l.unknown.cbegin(), l.unknown.cend());
    // A set has no fixed order; sorting gives the same list on each run.
    l.out.unknownNames.sort();
    const QString total = QString::number(l.out.pages.size());
    for (RenderPage &p : l.out.pages)
        for (RenderObject &o : p.objects)
            if (o.text.contains(PagesMarker))
                o.text.replace(PagesMarker, total);
    return l.out;
}

} // namespace rpt
