// What identifies a row or a figure shows whole: bill numbers, dates and amounts take the width
// their longest value needs, titles fit, names keep their width; a width the user chose wins. A
// quantity's sum footer adds only rows of one unit.
#include "platform/data/DataSet.h"
#include "platform/system/IniFile.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridLayoutStore.h"
#include "platform/widgets/GridView.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using widgets::DataGrid;
using widgets::FooterKind;
using widgets::FormatMarker;
using widgets::GridColumn;

namespace {

// Bills: a long bill number, a date, an amount, a long name, and a unit.
void defineBills(db::DataSet &ds)
{
    ds.addField(QStringLiteral("billno"), QMetaType::QString);
    ds.addField(QStringLiteral("made"), QMetaType::QDateTime);
    ds.addField(QStringLiteral("amount"), QMetaType::Double);
    ds.addField(QStringLiteral("name"), QMetaType::QString);
    ds.addField(QStringLiteral("unit"), QMetaType::QString);
}

// The number is padded to six digits, so i = 1 gives XS-20261216-000001 and i = 123456 fills them
// all. The values must stand in the order in which defineBills adds the fields.
void addBill(db::DataSet &ds, int i, double amount, const QString &unit = QStringLiteral("kg"))
{
    ds.appendRecord({QStringLiteral("XS-20261216-%1").arg(i, 6, 10, QLatin1Char('0')),
                     QDateTime(QDate(2026, 12, 16), QTime(9, 30)), amount,
                     QStringLiteral("东莞市长安镇某某彩色印刷包装有限公司第%1分厂").arg(i), unit});
}

// Whether the cell's text is drawn whole in its column: the text's room is the column less the
// grid line, 2 pixels at the left and 3 at the right.
bool whole(const DataGrid &g, int row, int column)
{
    // The text as shown is measured, not the stored value, so a column's display format and format
    // marker count towards the width.
    const QString text = g.model()->displayText(row, column);
    // A 40-pixel column, for example, leaves 34 pixels for text. The fractional metrics keep a
    // text that is part of a pixel too wide from passing.
    return QFontMetricsF(g.view()->font()).horizontalAdvance(text) <= g.column(column)->width() - 6;
}

// The title is measured in the header's own font, which need not be the font of the cells.
bool titleWhole(const DataGrid &g, int column)
{
    return QFontMetricsF(g.view()->horizontalHeader()->font()).horizontalAdvance(g.column(column)->lowerTitle())
           <= g.column(column)->width() - 6;
}

} // namespace

class GridFitTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::DataSet> m_ds;
    // Declared after m_ds, so that it is also destroyed before the data set it points to.
    std::unique_ptr<DataGrid> m_grid;

    // Columns, all designed too narrow: 0 billno, 1 made (date), 2 amount (money, long title),
    // 3 name.
    void addColumns()
    {
        m_grid->addColumn(QStringLiteral("billno"), QStringLiteral("单号"), 30);
        m_grid->addColumn(QStringLiteral("made"), QStringLiteral("日期"), 30)->setDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
        m_grid->addColumn(QStringLiteral("amount"), QStringLiteral("含税总计(RMB)"), 30)->setFormatMarker(FormatMarker::Money);
        m_grid->addColumn(QStringLiteral("name"), QStringLiteral("客户名称"), 30);
    }

private slots:
    // Qt Test runs this before each data row of a test as well, so no fitted width or record
    // carries over. The data set has its fields but is neither open nor attached, which leaves the
    // order of those steps to the test.
    void init()
    {
        m_ds = std::make_unique<db::DataSet>();
        defineBills(*m_ds);
        m_grid = std::make_unique<DataGrid>();
        m_grid->resize(600, 300);
    }
    // The grid goes first because it was given a bare pointer to the data set.
    void cleanup()
    {
        m_grid.reset();
        m_ds.reset();
    }

    // Fitting has two occasions, rows arriving under existing columns and columns arriving over
    // existing rows. Both must end in the same widths.
    void figuresDatesAndNumbersShowWhole_data()
    {
        QTest::addColumn<bool>("columnsFirst");
        QTest::newRow("columns, then rows") << true;
        QTest::newRow("rows, then columns") << false;
    }
    void figuresDatesAndNumbersShowWhole()
    {
        QFETCH(bool, columnsFirst);
        m_grid->setDataSet(m_ds.get());
        if (columnsFirst)
            addColumns();
        m_ds->open();
        // The short amount comes first and the long one second, so a column fitted to its first
        // row alone would cut the second.
        addBill(*m_ds, 1, 12.5);
        addBill(*m_ds, 2, 123456789.25);
        if (!columnsFirst)
            addColumns();
        // Only columns 0 to 2 must show their values whole. The name in column 3 is held to the
        // opposite rule below.
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < 3; ++c)
                QVERIFY2(whole(*m_grid, row, c), qPrintable(m_grid->model()->displayText(row, c)));
        for (int c = 0; c < 4; ++c)
            QVERIFY2(titleWhole(*m_grid, c), qPrintable(m_grid->column(c)->title()));
        // A name takes its title's width, not its longest value's.
        QVERIFY(!whole(*m_grid, 0, 3));
        // Being cut by a few pixels is not enough: the column must stay under half of what the
        // long company name needs.
        QVERIFY(m_grid->column(3)->width() < m_grid->view()->fontMetrics().horizontalAdvance(m_grid->model()->displayText(0, 3)) / 2);
    }

    void aFigureChangedOrAddedWidensItsColumn()
    {
        m_grid->setDataSet(m_ds.get());
        addColumns();
        m_ds->open();
        // The small amount keeps the column narrow at first, so the width checked after the change
        // must come from the change itself.
        addBill(*m_ds, 1, 1.0);
        // A line of a document: its figure set by the window, and a line added.
        m_ds->first();
        // The first way to a longer figure: an existing record is edited and posted.
        m_ds->edit();
        m_ds->setValue(QStringLiteral("amount"), 119999999999.5);
        m_ds->post();
        QVERIFY(whole(*m_grid, 0, 2));
        // The second way is an appended record. It becomes row 1, and both its bill number and its
        // amount must fit.
        addBill(*m_ds, 123456, 987654321987.25);
        QVERIFY(whole(*m_grid, 1, 0));
        QVERIFY(whole(*m_grid, 1, 2));
    }

    void theUsersWidthWins()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("MDRegSet.ini"));
        // The object name forms the first part of the stored keys, as in DBGridEh1.amount, so the
        // second grid below must carry the same name to find its layout.
        m_grid->setObjectName(QStringLiteral("DBGridEh1"));
        m_grid->setDataSet(m_ds.get());
        addColumns();
        {
            // The user narrowed the amount column; the date column he never touched.
            m_grid->column(2)->setUserWidth(40);
            // The data set is still closed here, so the layout is saved from a grid that has
            // columns but no rows.
            widgets::GridLayoutStore store(ini, QStringLiteral("List"));
            store.saveGrid(m_grid.get(), false);
            QVERIFY(store.save());
            // Only the user's width is kept: the others are fitted again at the next opening.
            QCOMPARE(store.value(QStringLiteral("DBGridEh1.amount")), QStringLiteral("2,40,1"));
            // The first number matches the column's place and the second the width the user chose,
            // with 0 where he chose none.
            QCOMPARE(store.value(QStringLiteral("DBGridEh1.made")), QStringLiteral("1,0,1"));
        }
        // A new grid with the designed widths stands for the next opening of the window. Only the
        // file can bring the 40 pixels back.
        m_grid = std::make_unique<DataGrid>();
        m_grid->setObjectName(QStringLiteral("DBGridEh1"));
        m_grid->setDataSet(m_ds.get());
        addColumns();
        // The columns must exist before the layout is restored onto them. The row is added only
        // afterwards, so fitting runs against a width that is already restored.
        QVERIFY(widgets::GridLayoutStore(ini, QStringLiteral("List")).restoreGrid(m_grid.get(), false));
        m_ds->open();
        addBill(*m_ds, 1, 123456789.25);
        // The amount 123456789.25 would widen a fitted column, yet this one stays at 40, while the
        // untouched date column is fitted again.
        QCOMPARE(m_grid->column(2)->width(), 40);
        QVERIFY(whole(*m_grid, 0, 1));
    }

    // Row i has the amount i + 1, so three rows add up to 1 + 2 + 3 = 6.00. Letter case and a
    // trailing space do not make another unit, but a row with an amount and no unit does, and the
    // footer is then empty rather than a partial sum.
    void aQuantitySumAddsOneUnitOnly_data()
    {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("sum");
        QTest::newRow("one unit") << QStringList{u"kg"_qs, u"kg"_qs, u"KG "_qs} << u"6.00"_qs;
        QTest::newRow("kilograms and sheets") << QStringList{u"kg"_qs, u"张"_qs, u"kg"_qs} << QString();
        QTest::newRow("a row without a unit") << QStringList{u"kg"_qs, QString(), u"kg"_qs} << QString();
        QTest::newRow("one row") << QStringList{u"张"_qs} << u"1.00"_qs;
    }
    void aQuantitySumAddsOneUnitOnly()
    {
        QFETCH(QStringList, units);
        QFETCH(QString, sum);
        m_grid->setDataSet(m_ds.get());
        addColumns();
        GridColumn *qty = m_grid->column(2);
        qty->setFooterKind(FooterKind::Sum);
        qty->setFooterFormat(QStringLiteral("0.00"));
        // The unit field is named outright because addColumns puts no unit column into this grid.
        qty->setFooterUnitField(QStringLiteral("unit"));
        m_grid->setFooterVisible(true);
        m_ds->open();
        for (int i = 0; i < units.size(); ++i)
            addBill(*m_ds, i, i + 1, units[i]);
        QCOMPARE(m_grid->footerDisplayText(2), sum);
    }

    // A sum column beside a unit column the grid shows: a quantity adds only rows of one unit,
    // without the window naming the unit field.
    void aSumBesideAUnitColumnAddsOneUnitOnly_data()
    {
        QTest::addColumn<QString>("sumTitle");
        QTest::addColumn<QString>("unitTitle");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("sum");
        // Two rows have the amounts 1 and 2. With mixed units a plain sum therefore reads 3.00,
        // and an empty text shows that the grid has tied the figure to the unit column.
        const QStringList mixed{u"kg"_qs, u"张"_qs};
        QTest::newRow("quantities of two units") << u"数量"_qs << u"单位"_qs << mixed << QString();
        QTest::newRow("quantities of one unit") << u"数量"_qs << u"单位"_qs << QStringList{u"张"_qs, u"张"_qs} << u"3.00"_qs;
        // The part before the bar is the upper title. The pair must be recognised by the lower
        // titles under it.
        QTest::newRow("under one upper title") << u"库存|数量"_qs << u"库存|单位"_qs << mixed << QString();
        QTest::newRow("auxiliary quantity and unit") << u"辅助数量"_qs << u"辅助单位"_qs << mixed << QString();
        // Money may be added whatever the goods are counted in, so the unit column beside it has
        // no say.
        QTest::newRow("amounts add over units") << u"金额"_qs << u"单位"_qs << mixed << u"3.00"_qs;
        // This title ends in the same characters as the plain unit title, so matching on the
        // ending alone would wrongly blank the sum.
        QTest::newRow("an outsourcer is no unit") << u"数量"_qs << u"加工单位"_qs << mixed << u"3.00"_qs;
        QTest::newRow("the auxiliary unit is not the main one") << u"数量"_qs << u"辅助单位"_qs << mixed << u"3.00"_qs;
    }
    void aSumBesideAUnitColumnAddsOneUnitOnly()
    {
        QFETCH(QString, sumTitle);
        QFETCH(QString, unitTitle);
        QFETCH(QStringList, units);
        QFETCH(QString, sum);
        m_grid->setDataSet(m_ds.get());
        m_grid->addColumn(QStringLiteral("billno"), QStringLiteral("单号"), 90);
        // The field is amount in every case, also under a quantity title. Only the two titles
        // vary, so the outcome depends on them and not on the field names.
        GridColumn *qty = m_grid->addColumn(QStringLiteral("amount"), sumTitle, 80);
        qty->setFooterKind(FooterKind::Sum);
        qty->setFooterFormat(QStringLiteral("0.00"));
        m_grid->addColumn(QStringLiteral("unit"), unitTitle, 40);
        m_grid->setFooterVisible(true);
        m_ds->open();
        for (int i = 0; i < units.size(); ++i)
            addBill(*m_ds, i, i + 1, units[i]);
        QCOMPARE(m_grid->footerDisplayText(1), sum);
    }

    // Both ways of telling the grid the unit field must give the same footers through the same
    // series of edits.
    void theSumFollowsAChangedUnit_data()
    {
        QTest::addColumn<bool>("quantityHook");
        QTest::newRow("unit field named") << false;
        QTest::newRow("quantity shown with its unit") << true;
    }
    void theSumFollowsAChangedUnit()
    {
        QFETCH(bool, quantityHook);
        m_grid->setDataSet(m_ds.get());
        addColumns();
        GridColumn *qty = m_grid->column(2);
        qty->setFooterKind(FooterKind::Sum);
        qty->setFooterFormat(QStringLiteral("0.00"));
        if (quantityHook) {
            // A cell reads like "100.00 kg". The hook looks up the unit in the data set whenever
            // it is called, so the data set must live as long as the grid uses the hook.
            qty->setTextHook([this](int row, const QVariant &v) {
                return QString::number(v.toDouble(), 'f', 2) + u' ' + m_ds->valueAt(row, m_ds->fieldIndex(u"unit"_qs)).toString();
            });
            // This takes the place of setFooterUnitField: the hook names the unit field, and the
            // footer must obey it as well.
            qty->setQuantityHook(QStringLiteral("unit"));
        } else {
            qty->setFooterUnitField(QStringLiteral("unit"));
        }
        m_grid->setFooterVisible(true);
        m_ds->open();
        addBill(*m_ds, 1, 100, u"kg"_qs);
        addBill(*m_ds, 2, 30, u"kg"_qs);
        QCOMPARE(m_grid->footerDisplayText(2), u"130.00"_qs);
        // The last row, with the amount 30, turns to another unit while the first stays at 100 kg,
        // so the sum has to vanish.
        m_ds->last();
        m_ds->edit();
        m_ds->setValue(QStringLiteral("unit"), u"张"_qs);
        m_ds->post();
        QCOMPARE(m_grid->footerDisplayText(2), QString());
        // Setting the unit back must bring the sum back, so an emptied footer may not stay empty.
        m_ds->edit();
        m_ds->setValue(QStringLiteral("unit"), u"kg"_qs);
        m_ds->post();
        QCOMPARE(m_grid->footerDisplayText(2), u"130.00"_qs);
        // A row without a quantity adds nothing, whatever its unit.
        m_ds->edit();
        // The same change of unit blanked the footer when the amount was 30. With 0 the row no
        // longer counts, one unit is left, and the footer shows the 100.00 of the first row.
        m_ds->setValue(QStringLiteral("amount"), 0.0);
        m_ds->setValue(QStringLiteral("unit"), u"张"_qs);
        m_ds->post();
        QCOMPARE(m_grid->footerDisplayText(2), u"100.00"_qs);
    }
};

TAVREL_TEST(GridFitTest);
#include "GridFitTest.moc"
