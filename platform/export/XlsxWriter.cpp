// The .xlsx writer of the grid export, on libxlsxwriter (opened at the first export).
#include "platform/export/GridWriters.h"
#include "platform/data/RuntimeLibrary.h"
#include "platform/export/CsvRows.h"
#include "platform/widgets/DayFormat.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>
#include <xlsxwriter.h>

namespace gridexport {

namespace {

#ifndef TAVREL_XLSXWRITER_FILE
#define TAVREL_XLSXWRITER_FILE "libxlsxwriter.so"
#endif

#define TAVREL_XLSX_FUNCTIONS(X)                                                                               \
    X(workbook_new) X(workbook_close) X(workbook_add_worksheet) X(workbook_add_format) X(format_set_bold)      \
    X(format_set_align) X(format_set_border) X(format_set_bg_color) X(format_set_num_format)                  \
    X(format_set_text_wrap) X(worksheet_set_column) X(worksheet_merge_range) X(worksheet_write_string)         \
    X(worksheet_freeze_panes) X(worksheet_write_number) X(worksheet_write_datetime) X(worksheet_write_blank)  \
    X(lxw_strerror)

TAVREL_RUNTIME_TABLE(XlsxApi, TAVREL_XLSX_FUNCTIONS);

// The library, opened once; null and the message when it cannot be.
const XlsxApi *xlsxLibrary(QString *error)
{
    QString reason;
    const XlsxApi *api = rt::shared<XlsxApi>(QStringLiteral(TAVREL_XLSXWRITER_FILE), &reason);
    if (!api && error)
        *error = QStringLiteral("不能载入Excel文件库%1：%2").arg(QStringLiteral(TAVREL_XLSXWRITER_FILE), reason);
    return api;
}

// Excel's limit for one cell's text.
constexpr int MaxCellText = 32767;

QByteArray utf8(const QString &s)
{
    return s.left(MaxCellText).toUtf8();
}

// Column widths in Excel's character units from the grid's pixels.
double excelWidth(int pixels)
{
    return qBound(4.0, pixels / 7.0, 100.0);
}

// The figure to hand the library for a number cell: taken at the fifteen significant digits a
// spreadsheet shows, so a figure a list worked out a hair off its stored places (-0.0725119999999999
// for a stored -0.072512) goes into the sheet as the stored figure, the one a reader reads back.
double writtenNumber(double v)
{
    if (!std::isfinite(v) || v == 0)
        return v;
    char shown[40];
    auto *end = std::to_chars(shown, shown + sizeof shown, v, std::chars_format::general, 15).ptr;
    double stored = v;
    return std::from_chars(shown, end, stored).ec == std::errc() ? stored : v;
}

// A Qt date format ("yyyy-MM-dd hh:mm", "MM月dd日") as Excel's number format: months are m
// there as minutes are (Excel tells them apart by the hour or second beside them), other
// letters and every other character but the separators go in quotes.
QString excelDateFormat(const QString &qt)
{
    QString out;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            out += u'"' + literal + u'"';
        literal.clear();
    };
    for (qsizetype i = 0; i < qt.size();) {
        const QChar ch = qt.at(i);
        qsizetype run = 1;
        while (i + run < qt.size() && qt.at(i + run) == ch)
            ++run;
        if (ch == u'\'') {
            // A quoted text of Qt's: up to the closing quote ('' is a quote itself).
            qsizetype j = i + 1;
            for (; j < qt.size(); ++j) {
                if (qt.at(j) == u'\'') {
                    if (j + 1 < qt.size() && qt.at(j + 1) == u'\'') {
                        literal += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                if (qt.at(j) == u'"')
                    continue;
                literal += qt.at(j);
            }
            i = j + 1;
            continue;
        }
        QString token;
        switch (ch.unicode()) {
        case u'y': token = QString(run, u'y'); break;
        case u'd': token = QString(run, u'd'); break;
        case u'M':
        case u'm': token = QString(run, u'm'); break;
        case u'h':
        case u'H': token = QString(run, u'h'); break;
        case u's': token = QString(run, u's'); break;
        case u'z': token = QString(qMin<qsizetype>(run, 3), u'0'); break;
        case u'A':
        case u'a':
            if (i + 1 < qt.size() && (qt.at(i + 1) == u'P' || qt.at(i + 1) == u'p')) {
                flush();
                out += QStringLiteral("AM/PM");
                i += 2;
                continue;
            }
            break;
        case u'-':
        case u'/':
        case u':':
        case u'.':
        case u' ': token = QString(run, ch); break;
        default: break;
        }
        if (token.isEmpty()) {
            if (ch != u'"')
                literal += QString(run, ch);
        } else {
            flush();
            out += token;
        }
        i += run;
    }
    flush();
    return out;
}

class Book
{
public:
    Book(const XlsxApi &lib, const QByteArray &path) : lib(lib), m_wb(lib.workbook_new(path.constData())) {}
    ~Book()
    {
        if (m_wb)
            lib.workbook_close(m_wb); // only reached when close() was not called: discards the output
    }
    lxw_workbook *get() const { return m_wb; }
    lxw_error close()
    {
        lxw_workbook *wb = m_wb;
        m_wb = nullptr;
        return lib.workbook_close(wb);
    }

private:
    const XlsxApi &lib;
    lxw_workbook *m_wb;
};

} // namespace

namespace {

// A snapshot held whole, as one block.
class HeldRows : public RowBlocks
{
public:
    explicit HeldRows(const GridSnapshot &s) : m_s(s) {}
    const QList<Column> &columns() const override { return m_s.columns; }
    const GridSnapshot *next() override { return std::exchange(m_given, true) ? nullptr : &m_s; }
    const GridSnapshot &footer() override { return m_s; }

private:
    const GridSnapshot &m_s;
    bool m_given = false;
};

} // namespace

bool writeXlsx(const GridSnapshot &s, const QString &target, QString *error)
{
    HeldRows rows(s);
    return writeXlsxBlocks(rows, target, error);
}

bool writeXlsxBlocks(RowBlocks &rows, const QString &target, QString *error)
{
    const XlsxApi *loaded = xlsxLibrary(error);
    if (!loaded)
        return false;
    const XlsxApi &lib = *loaded;
    // The workbook is written once, by the library, to a new file beside the target that
    // replaces it only when complete.
    const QFileInfo info(target);
    if (info.isDir()) {
        if (error)
            *error = QStringLiteral("%1 是一个文件夹").arg(QDir::toNativeSeparators(target));
        return false;
    }
    QString path;
    {
        QTemporaryFile slot(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        slot.setAutoRemove(false);
        if (!slot.open()) {
            if (error)
                *error = slot.errorString();
            return false;
        }
        path = slot.fileName();
        // The permissions a new file of the user's gets, not a temporary file's.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
    }
    const QByteArray encoded = QFile::encodeName(path);
    bool done = false;
    const auto cleanup = qScopeGuard([&] {
        if (!done)
            QFile::remove(path);
    });
    Book book(lib, encoded);
    if (!book.get()) {
        if (error)
            *error = QStringLiteral("cannot create the workbook");
        return false;
    }
    lxw_workbook *wb = book.get();
    lxw_worksheet *ws = lib.workbook_add_worksheet(wb, nullptr);

    lxw_format *title = lib.workbook_add_format(wb);
    lib.format_set_bold(title);
    lib.format_set_align(title, LXW_ALIGN_CENTER);
    lib.format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
    lib.format_set_border(title, LXW_BORDER_THIN);
    lib.format_set_bg_color(title, 0xF0F0F0);

    // One cell format per number format, one more for the footer's bold figures.
    QHash<QString, lxw_format *> bodyFormats, footerFormats;
    auto numberFormat = [&](const QString &fmt, bool footer) {
        auto &cache = footer ? footerFormats : bodyFormats;
        auto it = cache.find(fmt);
        if (it != cache.end())
            return it.value();
        lxw_format *f = lib.workbook_add_format(wb);
        lib.format_set_border(f, LXW_BORDER_THIN);
        if (!fmt.isEmpty())
            lib.format_set_num_format(f, fmt.toUtf8().constData());
        if (footer)
            lib.format_set_bold(f);
        cache.insert(fmt, f);
        return f;
    };
    // Dates show as the grid shows them: the day, or the day and the time.
    lxw_format *day = lib.workbook_add_format(wb);
    lib.format_set_border(day, LXW_BORDER_THIN);
    lib.format_set_num_format(day, "yyyy-mm-dd");
    lxw_format *dayTime = lib.workbook_add_format(wb);
    lib.format_set_border(dayTime, LXW_BORDER_THIN);
    lib.format_set_num_format(dayTime, "yyyy-mm-dd hh:mm:ss");
    // A column whose grid shows its dates in a format of its own keeps that format; a day without
    // a time of day shows, as in the grid, the format's day part alone.
    QHash<QString, lxw_format *> dateFormats;
    auto dateFormat = [&](const Column &column, bool withTime) {
        QString qtFormat = column.dateFormat;
        if (!withTime && !widgets::dayPartOfFormat(qtFormat).isEmpty())
            qtFormat = widgets::dayPartOfFormat(qtFormat);
        if (qtFormat.isEmpty())
            return withTime ? dayTime : day;
        auto it = dateFormats.find(qtFormat);
        if (it != dateFormats.end())
            return it.value();
        lxw_format *f = lib.workbook_add_format(wb);
        lib.format_set_border(f, LXW_BORDER_THIN);
        lib.format_set_num_format(f, excelDateFormat(qtFormat).toUtf8().constData());
        dateFormats.insert(qtFormat, f);
        return f;
    };
    lxw_format *text = lib.workbook_add_format(wb);
    lib.format_set_border(text, LXW_BORDER_THIN);
    lib.format_set_text_wrap(text);
    lxw_format *footerText = lib.workbook_add_format(wb);
    lib.format_set_border(footerText, LXW_BORDER_THIN);
    lib.format_set_bold(footerText);

    // The titles and widths come from the columns alone.
    GridSnapshot frame;
    frame.columns = rows.columns();
    const GridSnapshot &s = frame;
    const int n = int(s.columns.size());
    for (int c = 0; c < n; ++c)
        lib.worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), excelWidth(s.columns[c].width), nullptr);

    // Columns without any title (a printed report's rows) give a sheet without a title row.
    const bool titled = std::any_of(s.columns.cbegin(), s.columns.cend(), [](const Column &c) { return !c.title().isEmpty(); });
    lxw_row_t row = 0;
    if (!titled) {
    } else if (s.twoLevel()) {
        for (const auto &run : s.upperRuns()) {
            const Column &first = s.columns[run.first];
            const auto c0 = lxw_col_t(run.first), c1 = lxw_col_t(run.first + run.second - 1);
            if (first.upper.isEmpty()) {
                lib.worksheet_merge_range(ws, 0, c0, 1, c0, utf8(first.lower).constData(), title);
                continue;
            }
            if (run.second > 1)
                lib.worksheet_merge_range(ws, 0, c0, 0, c1, utf8(first.upper).constData(), title);
            else
                lib.worksheet_write_string(ws, 0, c0, utf8(first.upper).constData(), title);
            for (int i = run.first; i < run.first + run.second; ++i)
                lib.worksheet_write_string(ws, 1, lxw_col_t(i), utf8(s.columns[i].lower).constData(), title);
        }
        row = 2;
    } else {
        for (int c = 0; c < n; ++c)
            lib.worksheet_write_string(ws, 0, lxw_col_t(c), utf8(s.columns[c].lower).constData(), title);
        row = 1;
    }
    if (row > 0)
        lib.worksheet_freeze_panes(ws, row, 0);

    // Each column's cell formats, looked up at their first use (the workbook gets its formats in
    // the order the cells first use them).
    struct ColumnFormats
    {
        lxw_format *number = nullptr, *footerNumber = nullptr, *day = nullptr, *dayTime = nullptr;
    };
    std::vector<ColumnFormats> formats(size_t(s.columns.size()));
    auto numberFormatOf = [&](int c, bool footer) {
        lxw_format *&f = footer ? formats[size_t(c)].footerNumber : formats[size_t(c)].number;
        if (!f)
            f = numberFormat(s.columns[c].numberFormat, footer);
        return f;
    };
    auto dateFormatOf = [&](int c, bool withTime) {
        lxw_format *&f = withTime ? formats[size_t(c)].dayTime : formats[size_t(c)].day;
        if (!f)
            f = dateFormat(s.columns[c], withTime);
        return f;
    };
    // The day of a date cell from a few remembered (lists put rows of one day together).
    struct Day
    {
        qint64 julian = -1;
        int year = 0, month = 0, day = 0;
    };
    Day days[64];
    // One buffer for every text: UTF-8 takes at most three bytes a UTF-16 unit.
    std::vector<char> bytes;
    auto writeRow = [&](const GridSnapshot &block, const Cell *cells, bool footer) {
        for (int c = 0; c < n; ++c) {
            const Cell &cell = cells[c];
            const auto col = lxw_col_t(c);
            if (cell.kind == Cell::Number) {
                lib.worksheet_write_number(ws, row, col, writtenNumber(cell.number), numberFormatOf(c, footer));
            } else if ((cell.kind == Cell::Date || cell.kind == Cell::DateTime) && !footer) {
                constexpr qint64 DayMs = 86400000;
                lxw_datetime when{};
                if (cell.wall >= 0) {
                    const qint64 julian = cell.wall / DayMs;
                    const int ms = int(cell.wall % DayMs);
                    Day &d = days[size_t(julian) % std::size(days)];
                    if (d.julian != julian) {
                        d.julian = julian;
                        QDate::fromJulianDay(julian).getDate(&d.year, &d.month, &d.day);
                    }
                    when = {d.year, d.month, d.day, ms / 3600000, ms / 60000 % 60, double(ms / 1000 % 60)};
                } else {
                    const QDate d = cell.date();
                    const QTime t = cell.time();
                    when = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
                }
                lib.worksheet_write_datetime(ws, row, col, &when, dateFormatOf(c, cell.kind == Cell::DateTime));
            } else if (cell.textLen > 0) {
                const QStringView v = block.text(cell).left(MaxCellText);
                if (bytes.size() < size_t(v.size()) * 3 + 1)
                    bytes.resize(size_t(v.size()) * 3 + 1);
                char *end = putUtf8(bytes.data(), v);
                if (!end) {
                    // Surrogates: pairs and strays as Qt's encoder writes them.
                    QStringEncoder encoder(QStringEncoder::Utf8);
                    end = encoder.appendToBuffer(bytes.data(), v);
                }
                *end = '\0';
                lib.worksheet_write_string(ws, row, col, bytes.data(), footer ? footerText : text);
            } else {
                lib.worksheet_write_blank(ws, row, col, footer ? footerText : text);
            }
        }
        ++row;
    };
    // A sheet has room for so many rows: a list longer than that is not cut short unseen.
    QString stopped;
    while (const GridSnapshot *block = rows.next()) {
        if (row + lxw_row_t(block->rowCount) > LXW_ROW_MAX) {
            stopped = QStringLiteral("Excel表格最多%1行").arg(LXW_ROW_MAX);
            break;
        }
        for (int r = 0; r < block->rowCount; ++r)
            writeRow(*block, block->row(r), false);
    }
    if (stopped.isEmpty())
        stopped = rows.stopped();
    if (!stopped.isEmpty()) {
        // Nothing of a workbook cut short is kept: the file beside the target goes.
        book.close();
        if (error)
            *error = stopped;
        return false;
    }
    const GridSnapshot &last = rows.footer();
    if (last.hasFooter && row >= LXW_ROW_MAX) {
        book.close();
        if (error)
            *error = QStringLiteral("Excel表格最多%1行").arg(LXW_ROW_MAX);
        return false;
    }
    if (last.hasFooter)
        writeRow(last, last.footer(), true);

    const lxw_error err = book.close();
    if (err != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lib.lxw_strerror(err));
        return false;
    }
    // The workbook is on disk before it replaces the old one (as the other formats' files are),
    // so a crash or power cut leaves the old workbook or the new, never an empty one. Its pages
    // then leave the cache: the program never reads it back, and left there (not yet written,
    // then held) they made the next file cost more: a CSV written straight after waited behind
    // the workbook's writing, which the file system starts when a file replaces another, and the
    // kernel copied it into its pages more slowly (1.2-1.3 times its wall time, up to 1.16 its
    // processor time).
    if (const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const bool synced = ::fsync(fd) == 0;
        const int reason = errno;
        if (synced)
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        // A file system that cannot sync keeps the workbook as it is; one that could not write it
        // (a full disk, a failing one) fails the export and the old workbook stays.
        if (!synced && reason != EINVAL && reason != ENOTSUP) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(reason));
            return false;
        }
    }
    if (std::rename(encoded.constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    done = true;
    return true;
}

} // namespace gridexport
