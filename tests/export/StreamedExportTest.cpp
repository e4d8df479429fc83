// A list that does not hold every row (still reading them, or more than it sorts and filters
// itself) is exported and printed from its rows read again on the server a block at a time: the
// file and the pages must be, byte for byte and text for text, what the rows held would give, in
// the list's order and filter, without the list reading its rows in; a cancelled export leaves
// nothing behind.
#include "platform/data/Query.h"
#include "platform/export/GridExport.h"
#include "platform/export/GridPrinter.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridStream.h"
#include "platform/export/GridWriters.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/export/ExportFixture.h"
#include "tests/support/PrintedText.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace gridexport;
using testsupport::ScratchDb;

namespace {

constexpr int Rows = 240;
// The list's first rows and the rows it sorts and filters itself: far fewer than it has.
constexpr int Threshold = 10;

void createRows(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(pg ? QStringLiteral("create table stream_rows (id integer primary key, t varchar(40), q double precision, "
                                    "unit varchar(8), a numeric(18,4), d date, ts timestamp(0), m numeric(18,2), cur varchar(5))")
                   : QStringLiteral("create table stream_rows (id integer primary key, t varchar(40), q real, unit varchar(8), "
                                    "a numeric, d date, ts timestamp, m numeric, cur varchar(5))"));
    const QStringList texts{QStringLiteral("A,纸"), QStringLiteral("说\"引号\""), QStringLiteral("两行\r\n文字"),
                            QStringLiteral("  空格  "), QStringLiteral("普通纸"), QString()};
    con.begin();
    for (int i = 1; i <= Rows; ++i) {
        const QDate day = QDate(2024, 1, 1).addDays(i % 50);
        con.execute(QStringLiteral("insert into stream_rows values (:id, :t, :q, :unit, :a, :d, :ts, :m, :cur)"),
                    {{QStringLiteral("id"), i},
                     {QStringLiteral("t"), i % 6 == 5 ? QVariant() : QVariant(texts[i % 6] + QString::number(i))},
                     {QStringLiteral("q"), i % 4 == 0 ? QVariant() : QVariant(i * 0.25)},
                     {QStringLiteral("unit"), i % 7 == 0 ? QStringLiteral("kg") : QStringLiteral("张")},
                     {QStringLiteral("a"), (i * 7919 % 1000) * 12.345 - 3000},
                     {QStringLiteral("d"), i % 9 == 0 ? QVariant() : QVariant(day)},
                     {QStringLiteral("ts"), QDateTime(day, QTime(i % 24, i % 60, 0))},
                     {QStringLiteral("m"), i * 1000.5},
                     {QStringLiteral("cur"), i % 2 ? QStringLiteral("RMB") : QString()}});
    }
    con.commit();
}

// The list as a window shows it: first rows read, the rest to come, sorts and searches on the server.
struct List
{
    db::Query q;
    widgets::DataGrid grid;

    List(db::Connection &con, const QString &shape) : q(&con, QStringLiteral("select * from stream_rows order by id"))
    {
        q.setFirstRows(Threshold);
        q.setServerShapeRows(Threshold);
        grid.setDataSet(&q);
        grid.addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
        grid.addColumn(QStringLiteral("t"), QStringLiteral("名称"), 90)->setFooterKind(widgets::FooterKind::Count);
        grid.addColumn(QStringLiteral("t"), QStringLiteral("钩子"), 60)->setTextHook([](int row, const QVariant &v) {
            return QStringLiteral("%1:%2").arg(row).arg(v.toString());
        });
        widgets::GridColumn *amount = grid.addColumn(QStringLiteral("a"), QStringLiteral("本期|金额"), 90);
        amount->setDisplayFormat(QStringLiteral("#,##0.00"));
        amount->setFooterKind(widgets::FooterKind::Sum);
        grid.addColumn(QStringLiteral("a"), QStringLiteral("本期|四位"), 90)->setDisplayFormat(QStringLiteral("0.0000"));
        widgets::GridColumn *qty = grid.addColumn(QStringLiteral("q"), QStringLiteral("数量"), 80);
        qty->setTextHook([this](int row, const QVariant &v) {
            const int ui = q.fieldIndex(QStringLiteral("unit"));
            return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2) + u' ' + q.valueAt(row, ui).toString();
        });
        qty->setQuantityHook(QStringLiteral("unit"));
        qty->setFooterKind(widgets::FooterKind::Sum);
        grid.addColumn(QStringLiteral("d"), QStringLiteral("日期"), 80);
        grid.addColumn(QStringLiteral("ts"), QStringLiteral("时间"), 120);
        grid.addColumn(QStringLiteral("ts"), QStringLiteral("月日"), 80)->setDisplayFormat(QStringLiteral("mm月dd日 hh:nn"));
        widgets::GridColumn *money = grid.addColumn(QStringLiteral("m"), QStringLiteral("金额"), 90);
        money->setFormatMarker(widgets::FormatMarker::MoneyWithCurrency);
        money->setCurrencyField(QStringLiteral("cur"));
        grid.setFooterVisible(true);
        q.open();
        if (shape == QLatin1String("sorted")) {
            q.setSort(QStringLiteral("a DESC"));
        } else if (shape == QLatin1String("matched")) {
            q.setFilterMatch({QStringLiteral("t"), db::DataSet::FieldMatch::Contains, QStringLiteral("纸")});
            q.setFiltered(true);
        }
    }
    // From here on the list goes out as held: every row read in, none left to the server.
    void holdEveryRow()
    {
        q.fetchAll();
        q.setServerShapeRows(0);
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a file says: the bytes of a text file, the sheet and its texts of a workbook.
QByteArray content(const QString &path, Format f)
{
    if (f != Format::Xlsx)
        return readAll(path);
    return unzip(path, QStringLiteral("xl/worksheets/sheet1.xml")) + "\n--\n" + unzip(path, QStringLiteral("xl/sharedStrings.xml"));
}

// The texts printed, page after page.
QStringList printed(GridPrinter &printer, bool *ok)
{
    const QSize page(700, 420);
    testsupport::TextRecorder recorder(page);
    QPainter p(&recorder);
    QList<int> breaks;
    *ok = printer.paintAll(p, QSizeF(page), [&] { breaks << int(recorder.texts().size()); });
    p.end();
    QStringList out;
    for (qsizetype i = 0; i < recorder.texts().size(); ++i) {
        if (breaks.contains(int(i)))
            out << QStringLiteral("-- page --");
        const testsupport::PrintedText &t = recorder.texts()[i];
        out << QStringLiteral("%1,%2 %3").arg(t.box.x()).arg(t.box.y()).arg(t.text);
    }
    return out;
}

} // namespace

class StreamedExportTest : public QObject
{
    Q_OBJECT
private slots:
    void fileIsTheHeldRowsFile_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("oneUnit");
        QTest::addColumn<int>("format");
        const std::pair<const char *, db::Dialect> engines[] = {{"sqlite", db::Dialect::SQLite},
                                                                {"postgres", db::Dialect::PostgreSQL}};
        const std::pair<const char *, Format> formats[] = {{"csv", Format::Csv}, {"xlsx", Format::Xlsx},
                                                           {"htm", Format::Html}};
        for (const auto &[engine, dialect] : engines)
            for (const QString &shape : {QStringLiteral("asRead"), QStringLiteral("sorted"), QStringLiteral("matched")})
                for (const auto &[ext, format] : formats)
                    QTest::addRow("%s-%s-%s", engine, qPrintable(shape), ext)
                        << int(dialect) << shape << false << int(format);
        // Every row of one unit: the unit goes into the title and the quantities' sum shows.
        QTest::addRow("sqlite-oneUnit-csv") << int(db::Dialect::SQLite) << QStringLiteral("sorted") << true << int(Format::Csv);
        QTest::addRow("postgres-oneUnit-xlsx") << int(db::Dialect::PostgreSQL) << QStringLiteral("asRead") << true
                                               << int(Format::Xlsx);
    }
    void fileIsTheHeldRowsFile()
    {
        QFETCH(QString, shape);
        QFETCH(bool, oneUnit);
        QFETCH(int, format);
        const Format f = Format(format);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createRows(sdb.con());
        if (oneUnit)
            sdb.con().execute(QStringLiteral("update stream_rows set unit = '张'"));
        List list(sdb.con(), shape);
        QVERIFY(StreamsRows(list.grid));

        QTemporaryDir dir;
        const QString streamed = dir.filePath(QStringLiteral("streamed.") + formatExtension(f));
        QString error;
        QVERIFY2(exportGridTo(list.grid, f, streamed, &error), qPrintable(error));
        // The list did not read its rows in for the file.
        QVERIFY2(list.q.recordCount() < Threshold * 2, qPrintable(QString::number(list.q.recordCount())));

        list.holdEveryRow();
        QVERIFY(!StreamsRows(list.grid));
        const int shown = list.q.recordCount();
        QVERIFY(shown > Threshold * 4);
        const QString held = dir.filePath(QStringLiteral("held.") + formatExtension(f));
        QVERIFY2(exportGridTo(list.grid, f, held, &error), qPrintable(error));

        const QByteArray a = content(streamed, f), b = content(held, f);
        QVERIFY(!b.isEmpty());
        // Line by line first, so that a difference names its row.
        const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
        for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
            QCOMPARE(la[i], lb[i]);
        QCOMPARE(a, b);
        if (f == Format::Csv) {
            // Every row the list shows is in the file (a title line, the rows, the footer).
            QCOMPARE(b.count("\r\n") - b.count("两行\r\n"), qsizetype(shown + 2));
            QVERIFY(b.contains(oneUnit ? "数量(张)" : "数量单位"));
        }
    }

    void cancelLeavesNoFile_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("format");
        QTest::newRow("sqlite-csv") << int(db::Dialect::SQLite) << int(Format::Csv);
        QTest::newRow("sqlite-xlsx") << int(db::Dialect::SQLite) << int(Format::Xlsx);
        QTest::newRow("postgres-csv") << int(db::Dialect::PostgreSQL) << int(Format::Csv);
        QTest::newRow("postgres-xlsx") << int(db::Dialect::PostgreSQL) << int(Format::Xlsx);
    }
    void cancelLeavesNoFile()
    {
        QFETCH(int, format);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createRows(sdb.con());
        List list(sdb.con(), QStringLiteral("asRead"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.") + formatExtension(Format(format)));
        int told = 0;
        QString error;
        // Stopped after the first block: the rows after it never reach a file.
        QVERIFY(!exportGridTo(list.grid, Format(format), path, &error, [&](qint64 rows) {
            ++told;
            return rows <= 0;
        }));
        QCOMPARE(told, 1);
        QCOMPARE(error, exportCancelledText());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void printedPagesAreTheHeldRowsPages_data() { testsupport::addEngineRows(); }
    void printedPagesAreTheHeldRowsPages()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createRows(sdb.con());
        List list(sdb.con(), QStringLiteral("sorted"));
        PrintSetup setup;
        setup.headerLines = {QStringLiteral("材料明细")};
        setup.footerRight = QStringLiteral("第%1页/共%2页");
        GridPrinter streamed = GridPrinter::ofGrid(list.grid, setup);
        QVERIFY(streamed.streamsRows());
        bool ok = false;
        const QStringList a = printed(streamed, &ok);
        QVERIFY(ok);
        // The pages came from rows read a page at a time: neither the list nor the printer holds them.
        QVERIFY(list.q.recordCount() < Threshold * 2);
        QCOMPARE(streamed.snapshot().rowCount, 0);
        QVERIFY(streamed.pageCount() > 3);

        list.holdEveryRow();
        GridPrinter held = GridPrinter::ofGrid(list.grid, setup);
        QVERIFY(!held.streamsRows());
        const QStringList b = printed(held, &ok);
        QCOMPARE(streamed.pageCount(), held.pageCount());
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            QCOMPARE(a[i], b[i]);
        QCOMPARE(a, b);
        QVERIFY(b.size() > Rows);
    }
};

TAVREL_TEST(StreamedExportTest);
#include "StreamedExportTest.moc"
