/*
 * Turns a report template into XML and back, and answers questions about its pages, bands and
 * objects. load reads a file and hands its bytes to fromXml, which rebuilds the pages; save writes
 * what toXml produces. The name tables at the top serve both directions, so reader and writer
 * agree on the spelling of bands, objects and papers. An attribute added to toXml needs its
 * counterpart in fromXml, or it is lost on the next load.
 */
#include "platform/report/ReportTemplate.h"
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rpt {

namespace {
// Indexed by the value of BandType, so the order must follow the enum exactly. The names are also
// the type attribute in saved files: renaming one makes fromXml refuse templates saved with the
// old name.
const char *const BandNames[] = {"ReportTitle", "PageHeader",   "MasterHeader", "MasterData",
                                 "DetailHeader", "DetailData",  "DetailDetailData", "DetailFooter",
                                 "MasterFooter", "ReportSummary", "PageFooter"};
// Indexed by ObjectType and used as XML element names. A new type needs its name here in enum
// order and a higher bound in the loop in fromXml.
const char *const ObjectNames[] = {"text", "line", "rect", "picture", "barcode"};

struct PaperName
{
    const char *name;
    QPageSize::PageSizeId id;
};
// Paper sizes that keep their identity through a save and load. A size missing here is written as
// A4, and an unknown name is read as A4.
const PaperName Papers[] = {{"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
                            {"B5", QPageSize::B5}, {"Letter", QPageSize::Letter}, {"Custom", QPageSize::Custom}};

QString paperName(QPageSize::PageSizeId id)
{
    for (const auto &p : Papers)
        if (p.id == id)
            return QString::fromLatin1(p.name);
    return QStringLiteral("A4");
}

QPageSize::PageSizeId paperFromName(const QString &n)
{
    for (const auto &p : Papers)
        if (n.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return p.id;
    return QPageSize::A4;
}

// Keeps only the horizontal part of the alignment. Justified text therefore becomes "left", and
// alignFromName adds vertical centring again whatever was set before.
QString alignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

Qt::Alignment alignFromName(const QString &n)
{
    if (n == QLatin1String("center"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (n == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString num(double v)
{
    return QString::number(v, 'g', 10);
}
} // namespace

QString bandTypeName(BandType t)
{
    // The value must be a real band type; Count_ would index past the table.
    return QString::fromLatin1(BandNames[int(t)]);
}

// Ignores case and writes *out only on a match, so on false the caller's value is unchanged.
bool bandTypeFromName(const QString &name, BandType *out)
{
    for (int i = 0; i < int(BandType::Count_); ++i)
        if (name.compare(QLatin1String(BandNames[i]), Qt::CaseInsensitive) == 0) {
            *out = BandType(i);
            return true;
        }
    return false;
}

QString objectTypeName(ObjectType t)
{
    return QString::fromLatin1(ObjectNames[int(t)]);
}

QSizeF ReportPage::sizeMm() const
{
    QSizeF s = paper == QPageSize::Custom && customSize.isValid() ? customSize
                                                                  : QPageSize(paper).size(QPageSize::Millimeter);
    // Paper sizes are held upright and turned only here: A4 gives 210 x 297 upright and 297 x 210
    // in landscape. A custom size is swapped too, so it must be stored unturned.
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

// Returns the first band of the type when there are several. The pointer leads into the bands
// list, so it must not be kept across adding or removing bands.
Band *ReportPage::band(BandType t)
{
    for (Band &b : bands)
        if (b.type == t)
            return &b;
    return nullptr;
}

const Band *ReportPage::band(BandType t) const
{
    return const_cast<ReportPage *>(this)->band(t);
}

ReportTemplate ReportTemplate::blank(const QString &pageName, QPageSize::PageSizeId paper)
{
    ReportTemplate t;
    ReportPage p;
    p.name = pageName;
    p.paper = paper;
    t.pages.append(p);
    return t;
}

// Reads the XML in one forward pass, with page and band pointing at the elements now open. The old
// pages are dropped before parsing starts, so after a failure the template is empty rather than as
// it was.
bool ReportTemplate::fromXml(const QByteArray &xml, QString *error)
{
    pages.clear();
    QXmlStreamReader r(xml);
    ReportPage *page = nullptr;
    Band *band = nullptr;
    bool sawRoot = false;
    // Drops whatever was read so far, so that no half-read template remains. This leaves page and
    // band dangling, hence each use returns at once.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        pages.clear();
        return false;
    };
    while (!r.atEnd()) {
        r.readNext();
        // Closing a page or band ends its scope, so later elements are not added to it. The ends
        // of line, rect and picture elements also arrive here and need no action.
        if (!r.isStartElement()) {
            if (r.isEndElement()) {
                if (r.name() == QLatin1String("page"))
                    page = nullptr;
                else if (r.name() == QLatin1String("band"))
                    band = nullptr;
            }
            continue;
        }
        const auto a = r.attributes();
        const QString tag = r.name().toString();
        if (tag == QLatin1String("report")) {
            sawRoot = true;
        } else if (tag == QLatin1String("page") && sawRoot) {
            ReportPage p;
            p.name = a.value(QLatin1String("name")).toString();
            p.paper = paperFromName(a.value(QLatin1String("paper")).toString());
            if (p.paper == QPageSize::Custom)
                p.customSize = QSizeF(a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
            if (a.value(QLatin1String("orientation")) == QLatin1String("landscape"))
                p.orientation = QPageLayout::Landscape;
            // The left attribute alone decides whether all four margins are read. With left="5"
            // and nothing else they become 5, 0, 0, 0; without left each side keeps the default of
            // 10.
            if (a.hasAttribute(QLatin1String("left")))
                p.margins = QMarginsF(a.value(QLatin1String("left")).toDouble(), a.value(QLatin1String("top")).toDouble(),
                                      a.value(QLatin1String("right")).toDouble(), a.value(QLatin1String("bottom")).toDouble());
            p.continued = a.value(QLatin1String("continue")) == QLatin1String("1");
            pages.append(p);
            // Taken after the append, because growing the list may move its pages. The pointer
            // holds until the next page is appended; the same goes for band below.
            page = &pages.last();
        } else if (tag == QLatin1String("band") && page) {
            Band b;
            if (!bandTypeFromName(a.value(QLatin1String("type")).toString(), &b.type))
                return fail(QStringLiteral("unknown band type %1").arg(a.value(QLatin1String("type"))));
            // A missing height reads as 0, not as the 10 mm a new Band starts with.
            b.height = a.value(QLatin1String("height")).toDouble();
            b.dataset = a.value(QLatin1String("dataset")).toString();
            b.link = a.value(QLatin1String("link")).toString();
            page->bands.append(b);
            band = &page->bands.last();
        } else if (band) {
            int kind = -1;
            for (int i = 0; i < 5; ++i)
                if (tag == QLatin1String(ObjectNames[i]))
                    kind = i;
            if (kind < 0)
                return fail(QStringLiteral("unknown object %1").arg(tag));
            ReportObject o;
            o.type = ObjectType(kind);
            o.name = a.value(QLatin1String("name")).toString();
            o.rect = QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                            a.value(QLatin1String("w")).toDouble(), a.value(QLatin1String("h")).toDouble());
            // Font, size and line width are read only when present, so that a missing attribute
            // leaves the defaults of ReportObject instead of an empty name or 0.
            if (a.hasAttribute(QLatin1String("font")))
                o.fontFamily = a.value(QLatin1String("font")).toString();
            if (a.hasAttribute(QLatin1String("size")))
                o.fontSize = a.value(QLatin1String("size")).toDouble();
            o.bold = a.value(QLatin1String("bold")) == QLatin1String("1");
            o.align = alignFromName(a.value(QLatin1String("align")).toString());
            o.frame = a.value(QLatin1String("frame")) == QLatin1String("1");
            // The sense is reversed: repeat="0" turns hiding on, and a missing attribute leaves it
            // off.
            o.hideRepeats = a.value(QLatin1String("repeat")) == QLatin1String("0");
            if (a.hasAttribute(QLatin1String("linewidth")))
                o.lineWidth = a.value(QLatin1String("linewidth")).toDouble();
            o.pictureFile = a.value(QLatin1String("file")).toString();
            // readElementText also consumes the closing tag. A child element inside the text
            // raises a reader error, which ends the loop and is reported below.
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
                o.text = r.readElementText();
            band->objects.append(o);
        }
    }
    // Tested before the root, so broken XML gives the parser's own reason. The second message is
    // left for well-formed XML without a report element.
    if (r.hasError())
        return fail(r.errorString());
    if (!sawRoot)
        return fail(QStringLiteral("not a report template"));
    return true;
}

// Optional attributes are left out where fromXml would arrive at the same value without them.
QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    // fromXml does not look at the version, so raising it changes nothing on load.
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    for (const ReportPage &p : pages) {
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("name"), p.name);
        w.writeAttribute(QStringLiteral("paper"), paperName(p.paper));
        if (p.paper == QPageSize::Custom) {
            w.writeAttribute(QStringLiteral("width"), num(p.customSize.width()));
            w.writeAttribute(QStringLiteral("height"), num(p.customSize.height()));
        }
        w.writeAttribute(QStringLiteral("orientation"),
                         p.orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        // All four margins are written even at their defaults, since fromXml takes left as the
        // sign that the others are there.
        w.writeAttribute(QStringLiteral("left"), num(p.margins.left()));
        w.writeAttribute(QStringLiteral("top"), num(p.margins.top()));
        w.writeAttribute(QStringLiteral("right"), num(p.margins.right()));
        w.writeAttribute(QStringLiteral("bottom"), num(p.margins.bottom()));
        if (p.continued)
            w.writeAttribute(QStringLiteral("continue"), QStringLiteral("1"));
        for (const Band &b : p.bands) {
            w.writeStartElement(QStringLiteral("band"));
            w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
            w.writeAttribute(QStringLiteral("height"), num(b.height));
            if (!b.dataset.isEmpty())
                w.writeAttribute(QStringLiteral("dataset"), b.dataset);
            if (!b.link.isEmpty())
                w.writeAttribute(QStringLiteral("link"), b.link);
            for (const ReportObject &o : b.objects) {
                w.writeStartElement(objectTypeName(o.type));
                if (!o.name.isEmpty())
                    w.writeAttribute(QStringLiteral("name"), o.name);
                w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
                w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
                w.writeAttribute(QStringLiteral("w"), num(o.rect.width()));
                w.writeAttribute(QStringLiteral("h"), num(o.rect.height()));
                // Font, alignment, frame and repeat are saved for text only; on a barcode such
                // settings return to their defaults after a load.
                if (o.type == ObjectType::Text) {
                    w.writeAttribute(QStringLiteral("font"), o.fontFamily);
                    w.writeAttribute(QStringLiteral("size"), num(o.fontSize));
                    if (o.bold)
                        w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
                    w.writeAttribute(QStringLiteral("align"), alignName(o.align));
                    if (o.frame)
                        w.writeAttribute(QStringLiteral("frame"), QStringLiteral("1"));
                    if (o.hideRepeats)
                        w.writeAttribute(QStringLiteral("repeat"), QStringLiteral("0"));
                }
                if (o.type == ObjectType::Line || o.type == ObjectType::Rect || o.frame)
                    w.writeAttribute(QStringLiteral("linewidth"), num(o.lineWidth));
                // Only the file name is saved. An image set by code in picture does not survive a
                // save and load.
                if (o.type == ObjectType::Picture && !o.pictureFile.isEmpty())
                    w.writeAttribute(QStringLiteral("file"), o.pictureFile);
                // writeCharacters escapes markup, so a text such as a<b comes back unchanged.
                if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
                    w.writeCharacters(o.text);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// If the file cannot be opened the present pages stay; if its content is refused, fromXml has
// already emptied them.
bool ReportTemplate::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return fromXml(f.readAll(), error);
}

bool ReportTemplate::save(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the earlier template in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

ReportObject *ReportTemplate::findObject(const QString &name)
{
    // Unnamed objects have an empty name, so without this test an empty search would return the
    // first of them.
    if (name.isEmpty())
        return nullptr;
    for (ReportPage &p : pages)
        for (Band &b : p.bands)
            for (ReportObject &o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
    return nullptr;
}

// Names come in page, band and object order, with duplicates kept; findObject reaches only the
// first of names that differ at most in case.
QStringList ReportTemplate::objectNames() const
{
    QStringList out;
    for (const ReportPage &p : pages)
        for (const Band &b : p.bands)
            for (const ReportObject &o : b.objects)
                if (!o.name.isEmpty())
                    out << o.name;
    return out;
}

} // namespace rpt
