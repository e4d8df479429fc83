// The CSV file and the .xlsx sheet's cells are written from the values the list holds, not from
// the grid's texts: each must still be, byte for byte, the file the grid's shown texts give (what
// the snapshot writer makes of them), for every kind of cell a list reads from either engine.
#include "platform/data/Query.h"
#include "platform/export/GridExport.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridWriters.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/export/ExportFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace gridexport;
using testsupport::ScratchDb;

namespace {

// Creates and fills the table with the same column names on both engines, so that one query and
// one set of grid columns serve either. Only the column types differ.
void createRows(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(pg ? QStringLiteral("create table csv_rows (id integer primary key, t varchar(40), x double precision, "
                                    "a numeric(22,4), p double precision, n integer, d date, ts timestamp(3), "
                                    "k integer, m numeric(18,2), cur varchar(5))")
                   : QStringLiteral("create table csv_rows (id integer primary key, t varchar(40), x real, a numeric, "
                                    "p real, n integer, d date, ts timestamp, k integer, m numeric, cur varchar(5))"));
    const QDate day(2024, 1, 31);
    struct Row
    {
        // All are variants, so that a default QVariant() can put a null in any of these columns.
        QVariant t, x, a, p, n, d, ts;
    };
    // The values sit at the edges of formatting: 0.1 + 0.2 and 2.675 have no exact binary form,
    // 0.005 and 999.995 lie on a rounding boundary for two decimals, and -0.004 rounds to zero
    // from below. The last two rows set an empty text beside a null one, and the times include
    // midnight and a fraction of a second.
    const Row rows[] = {
        {QStringLiteral("A,002"), 0.1 + 0.2, 1234.5, 0.1234, 42, day, QDateTime(day, QTime(8, 30, 5))},
        {QStringLiteral("说\"引号\"的纸"), 2.675, -1234567.125, -0.5, -7, QDate(1999, 12, 31), QDateTime(day, QTime(0, 0))},
        {QStringLiteral("两行\r\n文字"), 100.0, 2.675, 1.0, 0, QVariant(), QDateTime(day, QTime(23, 59, 59, 250))},
        {QStringLiteral("  空格  "), -0.0, 999.995, 0.0, 1234567, QDate(2024, 2, 29), QVariant()},
        {QStringLiteral("\u3000全角空格"), 1e-7, -0.004, 12.5, std::numeric_limits<int>::min(), day, QDateTime(QDate(2000, 1, 1), QTime(12, 0))},
        {QStringLiteral("纸😀"), 1e20, 123456789012.3456, 0.001, 1, day, QDateTime(day, QTime(0, 0, 1))},
        {QString(""), 123456789012345.0, 0.005, -1e-9, 5, day, QDateTime(day, QTime(1, 2, 3))},
        {QVariant(), -3.25, 1e16, QVariant(), QVariant(), day, QDateTime(day, QTime(4, 5, 6))},
    };
    int id = 0;
    for (const Row &r : rows) {
        ++id;
        // The insert names no columns, so the placeholders must stay in the order of the create
        // statement. The remainder id % 3 runs 1, 2, 0, 1 and so on, which reaches all three
        // pick-list entries, and the currency is RMB for odd ids and empty for even ones.
        con.execute(QStringLiteral("insert into csv_rows values (:id, :t, :x, :a, :p, :n, :d, :ts, :k, :m, :cur)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("t"), r.t}, {QStringLiteral("x"), r.x},
                     {QStringLiteral("a"), r.a}, {QStringLiteral("p"), r.p}, {QStringLiteral("n"), r.n},
                     {QStringLiteral("d"), r.d}, {QStringLiteral("ts"), r.ts}, {QStringLiteral("k"), id % 3},
                     {QStringLiteral("m"), id * 1000.5}, {QStringLiteral("cur"), id % 2 ? QStringLiteral("RMB") : QString()}});
    }
}

// A file that can't be opened gives the same empty array as an empty file; the comparison with the
// shown texts then fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The list every kind of cell goes through: a row being edited shows its changed value.
void showRows(widgets::DataGrid &grid, db::Query &q)
{
    grid.setDataSet(&q);
    grid.addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    // Several fields are bound to more than one column, t here and again under the text hook, so
    // that the same value is written in different ways within one row.
    grid.addColumn(QStringLiteral("t"), QStringLiteral("名称"), 90)->setFooterKind(widgets::FooterKind::Count);
    grid.addColumn(QStringLiteral("x"), QStringLiteral("数值"), 90)->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *amount = grid.addColumn(QStringLiteral("a"), QStringLiteral("本期|金额"), 90);
    amount->setDisplayFormat(QStringLiteral("#,##0.00"));
    amount->setFooterKind(widgets::FooterKind::Sum);
    grid.addColumn(QStringLiteral("a"), QStringLiteral("本期|四位"), 90)->setDisplayFormat(QStringLiteral("0.0000"));
    grid.addColumn(QStringLiteral("p"), QStringLiteral("比例"), 60)->setDisplayFormat(QStringLiteral("0.0%"));
    grid.addColumn(QStringLiteral("n"), QStringLiteral("件数"), 60);
    grid.addColumn(QStringLiteral("n"), QStringLiteral("件数分组"), 60)->setDisplayFormat(QStringLiteral("#,##0"));
    grid.addColumn(QStringLiteral("d"), QStringLiteral("日期"), 80);
    grid.addColumn(QStringLiteral("ts"), QStringLiteral("时间"), 120);
    grid.addColumn(QStringLiteral("ts"), QStringLiteral("当天"), 80)->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    grid.addColumn(QStringLiteral("ts"), QStringLiteral("月日"), 80)->setDisplayFormat(QStringLiteral("mm月dd日 hh:nn"));
    widgets::GridColumn *pick = grid.addColumn(QStringLiteral("k"), QStringLiteral("状态"), 60);
    // The field k holds 0 to 2 for these three texts. One of them contains a comma, so it must be
    // quoted in the CSV file.
    pick->setPickList({QStringLiteral("新"), QStringLiteral("审核, 已"), QStringLiteral("关闭")});
    pick->setPickListStoresIndex(true);
    widgets::GridColumn *money = grid.addColumn(QStringLiteral("m"), QStringLiteral("金额"), 90);
    money->setFormatMarker(widgets::FormatMarker::MoneyWithCurrency);
    money->setCurrencyField(QStringLiteral("cur"));
    // The hook puts the row number before the value, so a null in row 4 would give "4:" with
    // nothing after the colon.
    grid.addColumn(QStringLiteral("t"), QStringLiteral("钩子"), 60)->setTextHook([](int row, const QVariant &v) {
        return QStringLiteral("%1:%2").arg(row).arg(v.toString());
    });
    // Flags show as ticks, whatever the field holds.
    grid.addColumn(QStringLiteral("k"), QStringLiteral("勾选"), 40)->setCheckBoxes(true);
    grid.addColumn(QStringLiteral("cur"), QStringLiteral("勾选文字"), 40)->setCheckBoxes(true);
    grid.setFooterVisible(true);
    // The row being edited shows its changed value.
    QVERIFY(q.moveTo(2));
    // A failing QVERIFY returns from this helper alone and not from the test, so the callers have
    // to ask currentTestFailed() before they go on. The record is left in edit, with no post,
    // while the files are written.
    QVERIFY(q.edit());
    q.fieldByName(QStringLiteral("t"))->setValue(QStringLiteral("改\"过\""));
    q.fieldByName(QStringLiteral("a"))->setValue(-98765.4321);
}

} // namespace

class CsvFileTest : public QObject
{
    Q_OBJECT
private slots:
    void fileIsTheShownTexts_data() { testsupport::addEngineRows(); }
    void fileIsTheShownTexts()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createRows(sdb.con());
        // The fixed order makes the row that showRows edits the same one on either engine.
        db::Query q(&sdb.con(), QStringLiteral("select * from csv_rows order by id"));
        QVERIFY(q.open());
        // Declared after the query and so destroyed before it, because the grid is given a pointer
        // to q.
        widgets::DataGrid grid;
        showRows(grid, q);
        if (QTest::currentTestFailed())
            return;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        QString error;
        QVERIFY2(exportGridTo(grid, Format::Csv, path, &error), qPrintable(error));
        const QByteArray written = readAll(path);
        // Taken from the same grid while the record is still being edited, so both sides see the
        // changed values.
        const QByteArray shown = toCsv(TakeSnapshot(grid));
        // Line by line first, so that a difference names its row.
        const QList<QByteArray> a = written.split('\n'), b = shown.split('\n');
        // The loop stops at the shorter list; a missing or extra line is left to the whole
        // comparison after it. A text with a line break spans two entries, so the index counts
        // lines of the file and not records.
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            QCOMPARE(a[i], b[i]);
        QCOMPARE(written, shown);
        // Equal files could still both be wrong, so two known cells are looked for as well. The
        // amount 1234.5 under #,##0.00 becomes 1,234.50, whose comma calls for the quotes.
        QVERIFY(written.contains("\"1,234.50\"")); // a grouped amount is quoted
        // Quotes inside a field are doubled and the whole field is quoted again.
        QVERIFY(written.contains("\"说\"\"引号\"\"的纸\""));
    }

    // The sheet takes numbers and dates from the values held, without their shown texts: its
    // cells, their texts and formats are still those of the shown cells.
    void sheetIsTheShownCells_data() { testsupport::addEngineRows(); }
    void sheetIsTheShownCells()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        createRows(sdb.con());
        db::Query q(&sdb.con(), QStringLiteral("select * from csv_rows order by id"));
        QVERIFY(q.open());
        widgets::DataGrid grid;
        showRows(grid, q);
        // Without this the test would go on with a grid that showRows left half built.
        if (QTest::currentTestFailed())
            return;

        QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("list.xlsx")), shown = dir.filePath(QStringLiteral("shown.xlsx"));
        QString error;
        QVERIFY2(exportGridTo(grid, Format::Xlsx, written, &error), qPrintable(error));
        // The second workbook goes through the snapshot, the first straight from the grid, both in
        // the same format, so the parts can be compared as bytes.
        QVERIFY2(writeSnapshot(TakeSnapshot(grid), Format::Xlsx, shown, &error), qPrintable(error));
        // A cell in the sheet refers to its text and its format by index into the other two parts,
        // so equal sheets prove little unless those parts are equal too.
        for (const char *member : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"}) {
            const QByteArray a = unzip(written, QString::fromLatin1(member)), b = unzip(shown, QString::fromLatin1(member));
            // unzip gives an empty array when it fails, and two failures would compare equal.
            // Checking one side is enough, since an empty b then differs from a.
            QVERIFY2(!a.isEmpty(), member);
            // Cell by cell first, so that a difference names its cell.
            const QList<QByteArray> ca = a.split('<'), cb = b.split('<');
            // Each piece starts with a tag's name and runs to the next tag, so the first
            // difference shows the element it belongs to.
            for (qsizetype i = 0; i < std::min(ca.size(), cb.size()); ++i)
                QCOMPARE(ca[i], cb[i]);
            QCOMPARE(a, b);
        }
    }
};

TAVREL_TEST(CsvFileTest);
#include "CsvFileTest.moc"
