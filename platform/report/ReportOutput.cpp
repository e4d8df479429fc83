#include "platform/report/ReportOutput.h"
#include "platform/export/GridWriters.h"
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace rpt {

namespace {
QRectF toPx(const QRectF &mmRect, double k)
{
    return QRectF(mmRect.x() * k, mmRect.y() * k, mmRect.width() * k, mmRect.height() * k);
}

QPageLayout layoutFor(const RenderPage &page)
{
    const bool landscape = page.size.width() > page.size.height();
    QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool writeText(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Text objects grouped into lines by their top edge, each line ordered by x.
QList<QList<const RenderObject *>> textRows(const RenderPage &p)
{
    QList<const RenderObject *> texts;
    for (const RenderObject &o : p.objects)
        if (o.type == ObjectType::Text)
            texts << &o;
    std::stable_sort(texts.begin(), texts.end(), [](auto *a, auto *b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QList<QList<const RenderObject *>> rows;
    for (const RenderObject *o : texts) {
        if (rows.isEmpty() || std::abs(rows.last().first()->rect.top() - o->rect.top()) > 0.5)
            rows.append(QList<const RenderObject *>());
        rows.last() << o;
    }
    return rows;
}
} // namespace

namespace {
// The font a text object prints in at k device pixels per mm. Templates name the Windows fonts;
// they print with the CJK fonts of this system. A font's size is whole pixels: texts are
// measured at a fine resolution and painted at the size rounded down, so at a coarse resolution
// (the preview, a picture) a text never takes more room than its row was made for.
enum class Rounding { Measure, Paint };
QFont textFont(const RenderObject &o, double k, Rounding rounding = Rounding::Measure)
{
    static const bool substituted = [] {
        const QStringList cjk{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
        for (const QString &f : {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"), QStringLiteral("新宋体")})
            QFont::insertSubstitutions(f, cjk);
        return true;
    }();
    Q_UNUSED(substituted);
    QFont f(o.fontFamily);
    const double pixels = o.fontSize / 72.0 * 25.4 * k;
    f.setPixelSize(std::max(1, int(rounding == Rounding::Paint ? std::floor(pixels + 1e-9) : std::lround(pixels))));
    f.setBold(o.bold);
    return f;
}

// A text's box inside its frame: half a millimetre of padding left and right.
QRectF textBox(const QRectF &r, double k)
{
    const double pad = 0.5 * k;
    return r.adjusted(pad, 0, -pad, 0);
}
} // namespace

namespace {
// How a text wraps in its box: at word boundaries, or anywhere when one of its words (a size
// "210x140x60mm", a code) is wider than the box, so the word prints whole over two lines.
int wrapFlag(const RenderObject &o, const QFontMetricsF &fm, double boxWidth)
{
    const QRectF byWords = fm.boundingRect(QRectF(0, 0, boxWidth, 1e6), int(o.align & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap,
                                           o.text);
    return byWords.width() > boxWidth + 0.5 ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

// A single word a little wider than its box (a size "200x150x80mm", a code) prints on one
// line narrowed to the box, down to this much of its width; a wider one wraps anywhere.
constexpr double NarrowestCondense = 0.8;

// How much a text is narrowed to print on one line in its box: 1 when it fits or wraps.
double condenseFactor(const RenderObject &o, const QFontMetricsF &fm, double boxWidth)
{
    if (o.text.isEmpty() || o.text.contains(QLatin1Char('\n')) || boxWidth <= 0)
        return 1;
    for (const QChar c : o.text)
        if (c.isSpace())
            return 1;
    const double advance = fm.horizontalAdvance(o.text);
    if (advance <= boxWidth || advance * NarrowestCondense > boxWidth)
        return 1;
    return boxWidth / advance;
}

// The lines a text wraps to in its box at k pixels per mm, with the font.
int wrappedLines(const RenderObject &o, const QFont &font, double boxWidth)
{
    const QFontMetricsF fm(font);
    // Most texts are one line that fits.
    if (!o.text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(o.text) <= boxWidth)
        return 1;
    if (condenseFactor(o, fm, boxWidth) < 1)
        return 1;
    const QRectF need = fm.boundingRect(QRectF(0, 0, boxWidth, 1e6), int(o.align & Qt::AlignHorizontal_Mask) | wrapFlag(o, fm, boxWidth),
                                        o.text);
    return std::max(1, int(std::lround(need.height() / fm.lineSpacing())));
}

// Measured at a fine resolution so rounding of the pixel size does not decide.
constexpr double MeasureK = 20;
} // namespace

int textLines(const RenderObject &o)
{
    if (o.type != ObjectType::Text || o.text.isEmpty())
        return 1;
    return wrappedLines(o, textFont(o, MeasureK), textBox(toPx(o.rect, MeasureK), MeasureK).width());
}

double textWidthNeeded(const RenderObject &o)
{
    if (o.type != ObjectType::Text || o.text.isEmpty())
        return 0;
    const QFontMetricsF fm(textFont(o, MeasureK));
    double widest = 0;
    for (const QString &line : o.text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The text's box is its frame less the padding either side.
    return (widest + toPx(o.rect, MeasureK).width() - textBox(toPx(o.rect, MeasureK), MeasureK).width()) / MeasureK;
}

double textHeightNeeded(const RenderObject &o)
{
    if (o.type != ObjectType::Text || o.text.isEmpty())
        return 0;
    const QFont font = textFont(o, MeasureK);
    const QFontMetricsF fm(font);
    const double boxWidth = textBox(toPx(o.rect, MeasureK), MeasureK).width();
    const int lines = wrappedLines(o, font, boxWidth);
    // One line: its ink, one em, centred in the box.
    if (lines == 1)
        return font.pixelSize() / MeasureK;
    // Wrapped lines: the painter centres their whole block, each line a full line's height, so
    // the first line's ink starts below the block's top by its ascent less the ink above the
    // baseline and the last one's ends above the block's bottom by its descent less the ink
    // below it. The box is the height that keeps both inside it, clear of a frame's line.
    const QRectF block = fm.boundingRect(QRectF(0, 0, boxWidth, 1e6), int(o.align & Qt::AlignHorizontal_Mask) | wrapFlag(o, fm, boxWidth),
                                         o.text);
    const double pitch = block.height() / lines;
    const QRectF ink = fm.tightBoundingRect(o.text); // about the baseline: its top is above it
    const double belowLast = 2 * ((lines - 1) * pitch + fm.ascent() + ink.bottom()) - block.height();
    const double aboveFirst = block.height() - 2 * (fm.ascent() + ink.top());
    const double frame = o.frame ? o.lineWidth * MeasureK : 0;
    return (std::max({belowLast, aboveFirst, double(font.pixelSize())}) + frame) / MeasureK;
}

bool textFits(const RenderObject &o)
{
    if (o.type != ObjectType::Text || o.text.isEmpty())
        return true;
    // The painter clips at the box: the wrapped lines' ink must lie within its height.
    return textHeightNeeded(o) * MeasureK <= o.rect.height() * MeasureK + 0.5;
}

void paintPage(QPainter &p, const RenderPage &page, double k, const QString &highlight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const RenderObject &o : page.objects) {
        const QRectF r = toPx(o.rect, k);
        QPen pen(Qt::black, std::max(1.0, o.lineWidth * k));
        switch (o.type) {
        case ObjectType::Text: {
            if (!highlight.isEmpty() && o.text.contains(highlight, Qt::CaseInsensitive))
                p.fillRect(r, QColor(255, 240, 120));
            if (o.frame) {
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            const QFont font = textFont(o, k, Rounding::Paint);
            p.setFont(font);
            p.setPen(Qt::black);
            const QRectF box = textBox(r, k);
            const QFontMetricsF fm(font);
            // Decided at the measuring resolution, as the row's height was: the painter's own
            // rounding of the font must not turn a narrowed line into a wrapped one.
            const QFont measured = textFont(o, MeasureK);
            if (condenseFactor(o, QFontMetricsF(measured), textBox(toPx(o.rect, MeasureK), MeasureK).width()) < 1) {
                const double narrow = std::min(1.0, box.width() / std::max(1.0, fm.horizontalAdvance(o.text)));
                p.save();
                p.translate(box.left(), box.top());
                p.scale(narrow, 1);
                p.drawText(QRectF(0, 0, box.width() / narrow, box.height()), int(o.align), o.text);
                p.restore();
            } else {
                p.drawText(box, int(o.align) | wrapFlag(o, fm, box.width()), o.text);
            }
            break;
        }
        case ObjectType::Line:
            p.setPen(pen);
            // A line runs along the longer side of its box.
            if (r.width() >= r.height())
                p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            else
                p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
            break;
        case ObjectType::Rect:
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case ObjectType::Picture:
            if (!o.picture.isNull())
                p.drawImage(r, o.picture);
            break;
        case ObjectType::Barcode: {
            int total = 0;
            for (int m : o.barModules)
                total += m;
            if (total == 0)
                break;
            const double textH = r.height() * 0.25;
            const double unit = r.width() / total;
            double x = r.left();
            for (int i = 0; i < o.barModules.size(); ++i) {
                const double w = o.barModules.at(i) * unit;
                if (i % 2 == 0)
                    p.fillRect(QRectF(x, r.top(), w, r.height() - textH), Qt::black);
                x += w;
            }
            QFont f(QStringLiteral("Noto Sans Mono"));
            f.setPixelSize(std::max(1, int(textH * 0.9)));
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QRectF(r.left(), r.bottom() - textH, r.width(), textH), Qt::AlignCenter, o.text);
            break;
        }
        }
    }
    p.restore();
}

bool exportPdf(const PreparedReport &r, const QString &path, QString *error)
{
    if (r.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("no pages");
        return false;
    }
    QPdfWriter w(path);
    w.setResolution(300);
    w.setCreator(QStringLiteral("Tavrel"));
    w.setPageLayout(layoutFor(r.pages.first()));
    QPainter p;
    if (!p.begin(&w)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const double k = 300 / 25.4;
    for (int i = 0; i < r.pages.size(); ++i) {
        if (i > 0) {
            w.setPageLayout(layoutFor(r.pages.at(i)));
            w.newPage();
        }
        paintPage(p, r.pages.at(i), k);
    }
    return p.end();
}

bool exportImages(const PreparedReport &r, const QString &path, int dpi, QStringList *written, QString *error)
{
    const double k = dpi / 25.4;
    QString base = path;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    for (int i = 0; i < r.pages.size(); ++i) {
        const RenderPage &page = r.pages.at(i);
        QImage img(QSize(int(page.size.width() * k), int(page.size.height() * k)), QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setDotsPerMeterX(int(dpi / 0.0254));
        img.setDotsPerMeterY(int(dpi / 0.0254));
        QPainter p(&img);
        paintPage(p, page, k);
        p.end();
        const QString file = r.pages.size() == 1 ? base + QStringLiteral(".png") : QStringLiteral("%1_%2.png").arg(base).arg(i + 1);
        if (!img.save(file, "PNG")) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        if (written)
            *written << file;
    }
    return true;
}

bool exportRtf(const PreparedReport &r, const QString &path, QString *error)
{
    auto esc = [](const QString &s) {
        QString o;
        for (QChar c : s) {
            const ushort u = c.unicode();
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                o += QLatin1Char('\\') + QString(c);
            else if (c == QLatin1Char('\n'))
                o += QStringLiteral("\\line ");
            else if (u < 128)
                o += c;
            else
                o += QStringLiteral("\\u%1?").arg(short(u));
        }
        return o;
    };
    QString doc = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 SimSun;}}\\fs20\n");
    for (int i = 0; i < r.pages.size(); ++i) {
        if (i > 0)
            doc += QStringLiteral("\\page\n");
        for (const auto &row : textRows(r.pages.at(i))) {
            QStringList cells;
            for (const RenderObject *o : row)
                cells << esc(o->text);
            doc += cells.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\n");
        }
    }
    doc += QStringLiteral("}\n");
    return writeText(path, doc.toLatin1(), error);
}

bool exportCsv(const PreparedReport &r, const QString &path, QChar delimiter, QString *error)
{
    QString out;
    for (const RenderPage &page : r.pages)
        for (const auto &row : textRows(page)) {
            QStringList cells;
            for (const RenderObject *o : row) {
                QString t = o->text;
                if (t.contains(delimiter) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')))
                    t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
                cells << t;
            }
            out += cells.join(delimiter) + QStringLiteral("\r\n");
        }
    return writeText(path, out.toUtf8(), error);
}

bool exportXlsx(const PreparedReport &r, const QString &path, QString *error)
{
    gridexport::GridSnapshot sheet;
    QList<QList<const RenderObject *>> rows;
    for (const RenderPage &page : r.pages)
        rows += textRows(page);
    qsizetype width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.size());
    sheet.columns.resize(std::max<qsizetype>(width, 1));
    sheet.rowCount = int(rows.size());
    sheet.cells.resize(size_t(sheet.rowCount) * size_t(sheet.columns.size()));
    const QLocale c = QLocale::c();
    for (int i = 0; i < rows.size(); ++i) {
        gridexport::Cell *cells = sheet.cells.data() + size_t(i) * size_t(sheet.columns.size());
        for (int j = 0; j < rows[i].size(); ++j) {
            const QString &t = rows[i][j]->text;
            gridexport::Cell &cell = cells[j];
            cell.textAt = quint32(sheet.texts.size());
            cell.textLen = quint32(t.size());
            sheet.texts += t;
            // A figure as printed ("1,234.50") is a number of the sheet; any other text stays text.
            bool isNumber = false;
            const double v = c.toDouble(QString(t).remove(QLatin1Char(',')).trimmed(), &isNumber);
            if (isNumber && !t.trimmed().isEmpty()) {
                cell.kind = gridexport::Cell::Number;
                cell.number = v;
            } else {
                cell.kind = t.isEmpty() ? gridexport::Cell::Blank : gridexport::Cell::Text;
            }
        }
    }
    for (gridexport::Column &col : sheet.columns)
        col.width = 100;
    return gridexport::writeXlsx(sheet, path, error);
}

namespace {
constexpr quint32 PreparedMagic = 0x54565250; // "TVRP"
constexpr quint16 PreparedVersion = 1;
} // namespace

bool savePrepared(const PreparedReport &r, const QString &path, QString *error)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << PreparedMagic << PreparedVersion << qint32(r.pages.size());
        for (const RenderPage &page : r.pages) {
            out << page.size << qint32(page.objects.size());
            for (const RenderObject &o : page.objects)
                out << qint32(o.type) << o.name << o.rect << o.text << o.source << o.fontFamily << o.fontSize << o.bold
                    << qint32(o.align.toInt()) << o.frame << o.lineWidth << o.picture << o.barModules;
        }
    }
    return writeText(path, bytes, error);
}

bool loadPrepared(const QString &path, PreparedReport *r, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failed(f.errorString());
    QDataStream in(&f);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 pages = 0;
    in >> magic >> version >> pages;
    if (magic != PreparedMagic || version != PreparedVersion || pages < 0 || in.status() != QDataStream::Ok)
        return failed(QStringLiteral("不是报表文件"));
    PreparedReport loaded;
    for (qint32 i = 0; i < pages && in.status() == QDataStream::Ok; ++i) {
        RenderPage page;
        qint32 objects = 0;
        in >> page.size >> objects;
        for (qint32 j = 0; j < objects && in.status() == QDataStream::Ok; ++j) {
            RenderObject o;
            qint32 type = 0, align = 0;
            in >> type >> o.name >> o.rect >> o.text >> o.source >> o.fontFamily >> o.fontSize >> o.bold >> align >> o.frame
                >> o.lineWidth >> o.picture >> o.barModules;
            o.type = ObjectType(type);
            o.align = Qt::Alignment::fromInt(align);
            page.objects << o;
        }
        loaded.pages << page;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return failed(QStringLiteral("报表文件已损坏"));
    *r = std::move(loaded);
    return true;
}

bool exportByExtension(const PreparedReport &r, const QString &path, QString *error)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return exportPdf(r, path, error);
    if (ext == QLatin1String("png"))
        return exportImages(r, path, 150, nullptr, error);
    if (ext == QLatin1String("rtf"))
        return exportRtf(r, path, error);
    if (ext == QLatin1String("csv"))
        return exportCsv(r, path, QLatin1Char(';'), error);
    if (ext == QLatin1String("xlsx"))
        return exportXlsx(r, path, error);
    if (ext == QLatin1String(PreparedSuffix))
        return savePrepared(r, path, error);
    if (error)
        *error = QStringLiteral("unknown export format: %1").arg(ext);
    return false;
}

bool printPages(const PreparedReport &r, QPrinter &printer, QString *error)
{
    if (r.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("no pages");
        return false;
    }
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(r.pages.first()));
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("the printer cannot be opened");
        return false;
    }
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < r.pages.size(); ++i) {
        if (i > 0) {
            printer.setPageLayout(layoutFor(r.pages.at(i)));
            printer.newPage();
        }
        paintPage(p, r.pages.at(i), k);
    }
    return p.end();
}

} // namespace rpt
