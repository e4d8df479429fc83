/*
 * Turns grid snapshots into the bytes of a CSV, tab-separated, HTML or RTF file and writes them to
 * disk, passing Xlsx on to the workbook writer. A text format is made of three parts: a head from
 * the column titles, the rows, and a tail with the footer and any closing markup. writeSnapshot
 * joins them in memory for a snapshot held whole; writeBlocks writes the head first, then one
 * block of rows after another, then the tail. Both get the parts from headBytes, rowBytes and
 * tailBytes, so a change to a part reaches both ways of writing.
 */
#include "platform/export/GridWriters.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace gridexport {

QString formatExtension(Format f)
{
    switch (f) {
    case Format::Xlsx:
        return QStringLiteral("xlsx");
    case Format::Html:
        return QStringLiteral("htm");
    case Format::Rtf:
        return QStringLiteral("rtf");
    case Format::Txt:
        return QStringLiteral("txt");
    case Format::Csv:
        return QStringLiteral("csv");
    }
    return {};
}

namespace {

// CSV and text files have one title row, so a column goes in by its single title(); the HTML and
// RTF heads can lay upper and lower titles out on two rows instead.
QStringList titleLine(const GridSnapshot &s)
{
    QStringList out;
    for (const Column &c : s.columns)
        out << c.title();
    return out;
}

// ---------------------------------------------------------------- csv and text

QString csvLine(const QStringList &fields)
{
    QString out;
    for (int i = 0; i < fields.size(); ++i) {
        if (i)
            out += u',';
        appendCsvField(out, fields[i]);
    }
    return out + QStringLiteral("\r\n");
}

// The shown texts of row r (r == rowCount: the footer).
QStringList texts(const GridSnapshot &s, int r)
{
    QStringList out;
    out.reserve(s.columns.size());
    const Cell *cells = s.row(r);
    for (qsizetype i = 0; i < s.columns.size(); ++i)
        out << s.text(cells[i]).toString();
    return out;
}

// Unlike texts(), hands the cell's view straight to appendCsvField, so no string is made per cell;
// r equal to rowCount writes the footer here too.
void appendCsvRow(QString &out, const GridSnapshot &s, int r)
{
    const Cell *cells = s.row(r);
    for (qsizetype i = 0; i < s.columns.size(); ++i) {
        if (i)
            out += u',';
        appendCsvField(out, s.text(cells[i]));
    }
    out += QStringLiteral("\r\n");
}

// A text file has one line per row and a tab between cells: tabs and line breaks inside a value
// become blanks.
QString textLine(QStringList fields)
{
    for (QString &f : fields) {
        // The pair goes first so that it becomes one blank; the loop below, which takes single
        // characters, would make two of it.
        f.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar &ch : f)
            if (ch == u'\t' || ch == u'\r' || ch == u'\n')
                ch = u' ';
    }
    return fields.join(u'\t') + QStringLiteral("\r\n");
}

// ---------------------------------------------------------------- html

QString html(const QString &s)
{
    // Escaping comes before the break tags go in, or their angle brackets would be escaped as
    // well. The pair is replaced before the lone line feed, which would otherwise leave its
    // carriage return behind.
    QString e = s.toHtmlEscaped();
    e.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    e.replace(u'\n', QStringLiteral("<br>"));
    return e;
}

// The attribute starts with a blank because htmlRow appends it directly to the tag's name; left
// alignment gives nothing, being a table cell's default.
QString alignAttr(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral(" align=\"right\"");
    if (a & Qt::AlignHCenter)
        return QStringLiteral(" align=\"center\"");
    return {};
}

// ---------------------------------------------------------------- rtf

QString rtf(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        // The walk goes by UTF-16 units: U+FF0C is 65292 and becomes -244 as a signed number, and
        // a character beyond U+FFFF goes out as two escapes, one for each surrogate.
        const ushort u = ch.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out += u'\\';
            out += ch;
        } else if (ch == u'\r') {
            // Dropped because the line feed of a pair already gives the break; a carriage return
            // standing alone leaves nothing.
            continue;
        } else if (ch == u'\n') {
            // The blank ends the control word and is swallowed by the reader; without it, letters
            // that follow would be read as part of the word.
            out += QStringLiteral("\\line ");
        } else if (ch == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x80) {
            out += ch;
        } else {
            // \uN takes a signed 16-bit number; '?' is what readers without Unicode show.
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

// A twip is 1/1440 inch, so 15 to the pixel takes the grid's widths at 96 pixels an inch.
constexpr int TwipsPerPixel = 15;

// A thin single line on the four sides. The words describe the cell whose \cellx follows, so they
// must come before it.
QString rtfBorders()
{
    return QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
}

QString rtfAlign(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    return QStringLiteral("\\ql");
}

// One table row; merge[i] is the cell's merge control words (may be empty).
QString rtfRow(const GridSnapshot &s, const QStringList &cells, const QStringList &merge, bool bold, bool titles)
{
    QString row = QStringLiteral("\\trowd\\trgaph60\\trleft0");
    // \trhdr has the row repeated at the top of each page the table runs over.
    if (titles)
        row += QStringLiteral("\\trhdr");
    // \cellx takes the cell's right edge, not its width, so the widths add up: columns of 100 and
    // 60 pixels give 1500 and 2400. A width of zero counts as one pixel, which keeps the edges
    // rising.
    int right = 0;
    for (int i = 0; i < s.columns.size(); ++i) {
        right += qMax(1, s.columns[i].width) * TwipsPerPixel;
        // value(i) is empty past the list's end, so rows without merged cells can pass an empty
        // list.
        row += merge.value(i) + rtfBorders() + QStringLiteral("\\cellx") + QString::number(right);
    }
    row += u'\n';
    // The texts follow the definitions in the same column order, one \cell for each \cellx, merged
    // cells included.
    for (int i = 0; i < s.columns.size(); ++i) {
        const Qt::Alignment a = titles ? Qt::AlignHCenter : s.columns[i].alignment;
        // \pard resets the paragraph but not bold, so bold is switched off before the cell ends,
        // or it would run on into the next.
        row += QStringLiteral("\\pard\\intbl") + rtfAlign(a) + (bold ? QStringLiteral("\\b ") : QStringLiteral(" "))
               + rtf(cells.value(i)) + (bold ? QStringLiteral("\\b0") : QString()) + QStringLiteral("\\cell\n");
    }
    row += QStringLiteral("\\row\n");
    return row;
}

} // namespace

void appendCsvField(QString &out, QStringView v)
{
    // The empty check comes first because front() and back() need a character.
    bool quote = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
    for (QChar ch : v)
        if (ch == u',' || ch == u'"' || ch == u'\r' || ch == u'\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out += v;
        return;
    }
    // Quotes inside are doubled, so a"b,c goes out as "a""b,c".
    out += u'"';
    for (QChar ch : v) {
        if (ch == u'"')
            out += u'"';
        out += ch;
    }
    out += u'"';
}

namespace {

// Each text format as its head (up to the first row), its rows, and its tail (the footer and
// what closes the file), so that a file written a block at a time is the file written at once.
QString csvHead(const GridSnapshot &s)
{
    return csvLine(titleLine(s));
}

// Leaves the footer out: this runs once per block, and csvTail adds the footer at the end of the
// file.
QString csvRows(const GridSnapshot &s)
{
    QString out;
    for (int r = 0; r < s.rowCount; ++r)
        appendCsvRow(out, s, r);
    return out;
}

QString csvTail(const GridSnapshot &s)
{
    QString out;
    if (s.hasFooter)
        appendCsvRow(out, s, s.rowCount);
    return out;
}

QString textHead(const GridSnapshot &s)
{
    return textLine(titleLine(s));
}

QString textRows(const GridSnapshot &s)
{
    QString out;
    for (int r = 0; r < s.rowCount; ++r)
        out += textLine(texts(s, r));
    return out;
}

QString textTail(const GridSnapshot &s)
{
    return s.hasFooter ? textLine(texts(s, s.rowCount)) : QString();
}

// Leaves the table body open for the rows; htmlTail closes it and the rest of the document.
QString htmlHead(const GridSnapshot &s)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n"
                                 "<style>table{border-collapse:collapse;font-size:9pt}th,td{border:1px solid #808080;"
                                 "padding:1px 4px}th{background:#f0f0f0}tfoot td{font-weight:bold}</style>\n"
                                 "</head>\n<body>\n<table>\n<thead>\n");
    if (s.twoLevel()) {
        QString upper = QStringLiteral("<tr>"), lower = QStringLiteral("<tr>");
        for (const auto &run : s.upperRuns()) {
            const Column &first = s.columns[run.first];
            if (first.upper.isEmpty()) {
                // A column without an upper title shows its lower one over both rows. The lower
                // row gets no cell for it, since the span already fills that place.
                upper += QStringLiteral("<th rowspan=\"2\">") + html(first.lower) + QStringLiteral("</th>");
                continue;
            }
            // A run of two columns gives one upper cell with colspan 2 and two cells in the lower
            // row.
            upper += QStringLiteral("<th colspan=\"%1\">").arg(run.second) + html(first.upper) + QStringLiteral("</th>");
            for (int i = run.first; i < run.first + run.second; ++i)
                lower += QStringLiteral("<th>") + html(s.columns[i].lower) + QStringLiteral("</th>");
        }
        out += upper + QStringLiteral("</tr>\n") + lower + QStringLiteral("</tr>\n");
    } else {
        out += QStringLiteral("<tr>");
        for (const Column &c : s.columns)
            out += QStringLiteral("<th>") + html(c.lower) + QStringLiteral("</th>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</thead>\n<tbody>\n");
    return out;
}

QString htmlRow(const GridSnapshot &s, int r)
{
    QString line = QStringLiteral("<tr>");
    const Cell *row = s.row(r);
    for (int i = 0; i < s.columns.size(); ++i)
        line += QStringLiteral("<td") + alignAttr(s.columns[i].alignment) + u'>' + html(s.text(row[i]).toString())
                + QStringLiteral("</td>");
    return line + QStringLiteral("</tr>\n");
}

QString htmlRows(const GridSnapshot &s)
{
    QString out;
    for (int r = 0; r < s.rowCount; ++r)
        out += htmlRow(s, r);
    return out;
}

QString htmlTail(const GridSnapshot &s)
{
    QString out = QStringLiteral("</tbody>\n");
    if (s.hasFooter)
        out += QStringLiteral("<tfoot>\n") + htmlRow(s, s.rowCount) + QStringLiteral("</tfoot>\n");
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    return out;
}

QString rtfHead(const GridSnapshot &s)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n"
                                 "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n"
                                 "\\paperw16838\\paperh11906\\landscape\\margl720\\margr720\\margt720\\margb720\n"
                                 "\\f0\\fs18\n");
    const int n = int(s.columns.size());
    if (s.twoLevel()) {
        // An RTF row needs a cell for every column, even a merged one, so the four lists are
        // filled with empty strings first and then indexed by column.
        QStringList upper, lower, upperMerge, lowerMerge;
        for (int i = 0; i < n; ++i) {
            upper << QString();
            lower << QString();
            upperMerge << QString();
            lowerMerge << QString();
        }
        for (const auto &run : s.upperRuns()) {
            const Column &first = s.columns[run.first];
            if (first.upper.isEmpty()) {
                // The title stands in the upper row; \clvmgf starts the vertical merge there and
                // \clvmrg continues it in the lower row, whose text stays empty.
                upper[run.first] = first.lower;
                upperMerge[run.first] = QStringLiteral("\\clvmgf");
                lowerMerge[run.first] = QStringLiteral("\\clvmrg");
                continue;
            }
            upper[run.first] = first.upper;
            for (int i = run.first; i < run.first + run.second; ++i) {
                lower[i] = s.columns[i].lower;
                // For a run of three from column 2, column 2 gets \clmgf and the title, and
                // columns 3 and 4 get \clmrg. A single column has nothing to merge.
                if (run.second > 1)
                    upperMerge[i] = i == run.first ? QStringLiteral("\\clmgf") : QStringLiteral("\\clmrg");
            }
        }
        out += rtfRow(s, upper, upperMerge, true, true);
        out += rtfRow(s, lower, lowerMerge, true, true);
    } else {
        QStringList t;
        for (const Column &c : s.columns)
            t << c.lower;
        out += rtfRow(s, t, {}, true, true);
    }
    return out;
}

QString rtfRows(const GridSnapshot &s)
{
    QString out;
    for (int r = 0; r < s.rowCount; ++r)
        out += rtfRow(s, texts(s, r), {}, false, false);
    return out;
}

QString rtfTail(const GridSnapshot &s)
{
    QString out;
    if (s.hasFooter)
        out += rtfRow(s, texts(s, s.rowCount), {}, true, false);
    // \pard takes the closing paragraph out of the table, and the brace ends the group opened in
    // rtfHead.
    out += QStringLiteral("\\pard\\par\n}\n");
    return out;
}

// The bytes of a part of a text format's file.
QByteArray encoded(Format f, const QString &text)
{
    return f == Format::Rtf ? text.toLatin1() : text.toUtf8(); // rtf: every character above U+007F is escaped
}

// The byte-order mark is added here and not in encoded(), which runs for each block and would put
// marks in the middle of the file.
QByteArray headBytes(Format f, const GridSnapshot &s)
{
    switch (f) {
    case Format::Csv:
        // The byte-order mark makes spreadsheet programs read the Chinese texts as UTF-8.
        return QByteArray("\xEF\xBB\xBF") + encoded(f, csvHead(s));
    case Format::Txt:
        return QByteArray("\xEF\xBB\xBF") + encoded(f, textHead(s));
    case Format::Html:
        return encoded(f, htmlHead(s));
    case Format::Rtf:
        return encoded(f, rtfHead(s));
    case Format::Xlsx:
        break;
    }
    return {};
}

QByteArray rowBytes(Format f, const GridSnapshot &s)
{
    switch (f) {
    case Format::Csv:
        return encoded(f, csvRows(s));
    case Format::Txt:
        return encoded(f, textRows(s));
    case Format::Html:
        return encoded(f, htmlRows(s));
    case Format::Rtf:
        return encoded(f, rtfRows(s));
    case Format::Xlsx:
        break;
    }
    return {};
}

QByteArray tailBytes(Format f, const GridSnapshot &s)
{
    switch (f) {
    case Format::Csv:
        return encoded(f, csvTail(s));
    case Format::Txt:
        return encoded(f, textTail(s));
    case Format::Html:
        return encoded(f, htmlTail(s));
    case Format::Rtf:
        return encoded(f, rtfTail(s));
    case Format::Xlsx:
        break;
    }
    return {};
}

QByteArray wholeFile(Format f, const GridSnapshot &s)
{
    return headBytes(f, s) + rowBytes(f, s) + tailBytes(f, s);
}

} // namespace

QByteArray toCsv(const GridSnapshot &s)
{
    return wholeFile(Format::Csv, s);
}

QByteArray toText(const GridSnapshot &s)
{
    return wholeFile(Format::Txt, s);
}

QByteArray toHtml(const GridSnapshot &s)
{
    return wholeFile(Format::Html, s);
}

QByteArray toRtf(const GridSnapshot &s)
{
    return wholeFile(Format::Rtf, s);
}

bool writeBlocks(RowBlocks &rows, Format f, const QString &path, QString *error)
{
    if (f == Format::Xlsx)
        return writeXlsxBlocks(rows, path, error);
    // The head needs the titles alone, so it can be written before the first block is read.
    GridSnapshot frame;
    frame.columns = rows.columns();
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // Once opening or a write fails, ok stays false: later calls write nothing, the loop below
    // asks for no more blocks, and the footer is not asked for.
    auto put = [&](const QByteArray &bytes) { ok = ok && file.write(bytes) == bytes.size(); };
    put(headBytes(f, frame));
    while (ok) {
        const GridSnapshot *block = rows.next();
        if (!block)
            break;
        put(rowBytes(f, *block));
    }
    // A null block means either the end or a stop, so this must be asked before the tail is
    // written. The rows' reason goes ahead of a file error.
    const QString stopped = rows.stopped();
    if (!stopped.isEmpty()) {
        file.cancelWriting();
        if (error)
            *error = stopped;
        return false;
    }
    // Asked for only after the last block, as RowBlocks requires, since a footer may be added up
    // while the blocks are read.
    if (ok)
        put(tailBytes(f, rows.footer()));
    // Without a commit, QSaveFile drops its temporary file when destroyed, and a file already at
    // path stays as it was.
    if (!ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeSnapshot(const GridSnapshot &s, Format f, const QString &path, QString *error)
{
    QByteArray bytes;
    switch (f) {
    case Format::Xlsx:
        return writeXlsx(s, path, error);
    case Format::Html:
        bytes = toHtml(s);
        break;
    case Format::Rtf:
        bytes = toRtf(s);
        break;
    case Format::Txt:
        bytes = toText(s);
        break;
    case Format::Csv:
        bytes = toCsv(s);
        break;
    }
    // The bytes are complete before the file is opened, so opening, writing and committing are the
    // steps that can fail here, and the first failure skips the rest.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace gridexport
