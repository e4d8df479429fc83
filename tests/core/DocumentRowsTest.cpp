// What a document window is described with: a handed-over row through a copy map, the
// header's display boxes and shared cells, and the line grid as a table.
#include "core/HeaderForm.h"
#include "core/LineColumns.h"
#include "core/ColumnMap.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/TestRegistry.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

class DocumentRowsTest : public QObject
{
    Q_OBJECT
private slots:
    // Names match without case; a column the row does not carry writes null over what was there.
    void pickedRowReadsMissingAsNull()
    {
        db::DataSet ds;
        for (const char *f : {"fstrA", "fdblB", "fstrC"})
            ds.addField(QLatin1String(f), QMetaType::QString);
        ds.open();
        QVERIFY(ds.appendRecord({QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("c0")}));
        ds.edit();
        docform::ApplyPickedRow({{"FSTRX", "fstrA"}, {"fdblb", "fdblB"}, {"fstrC", "fstrC"}},
                                {{QStringLiteral("fstrx"), QStringLiteral("x")}, {QStringLiteral("FDBLB"), QStringLiteral("2")}}, ds);
        QCOMPARE(ds.value(QStringLiteral("fstrA")).toString(), QStringLiteral("x"));
        QCOMPARE(ds.value(QStringLiteral("fdblB")).toString(), QStringLiteral("2"));
        QVERIFY(ds.value(QStringLiteral("fstrC")).isNull());
    }

    // A display box is a plain read-only edit the bill's state never reaches; a row without a
    // caption shares the cell before it, whose box the window can reach by either control.
    void displayBoxesAndSharedCells()
    {
        QWidget parent;
        using docform::Kind;
        const docform::Header h = docform::BuildHeader(&parent, {
            {"开票到", "NameEdt", "", 0, 0, 1, Kind::Display, docform::WhileOpen, "NameBtn"},
            {"", "StreetEdt", "fstrStreet", 0, 0, 1, Kind::Text},
        });
        auto *name = h.get<QLineEdit>("NameEdt");
        QVERIFY(name);
        QVERIFY(name->isReadOnly());
        QVERIFY(!qobject_cast<widgets::DbEditBase *>(name));
        QCOMPARE(h.label("NameEdt")->buddy(), name);
        QHBoxLayout *cell = h.cell("NameEdt");
        QVERIFY(cell);
        QCOMPARE(h.cell("StreetEdt"), cell);
        QCOMPARE(cell->count(), 3);
        QCOMPARE(cell->itemAt(1)->widget(), h.button("NameBtn"));
        QCOMPARE(cell->itemAt(2)->widget(), h.control(QStringLiteral("StreetEdt")));
    }

    void lineColumns()
    {
        widgets::DataGrid grid;
        const QList<widgets::GridColumn *> c = docform::AddLineColumns(
            &grid,
            {{"fintOrder", "*", 30, 2, true},
             {"fstrName", "名称", 150, 1, true, docform::Figure::Text, docform::PickPlus},
             {"fdblMoney", "总计", 90, 1, false, docform::Figure::Money, docform::Sum},
             {"fdblTax", "税额", 80, 3, true, docform::Figure::Money, docform::Sum | docform::Hidden},
             {"fstrCode", "代码", 70, 1, true, docform::Figure::Text, docform::PickList}},
            "合计");
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(c[0]->footerText(), QStringLiteral("合计"));
        QCOMPARE(c[0]->footerKind(), widgets::FooterKind::Text);
        QCOMPARE(c[1]->editButtons().value(0).style, widgets::EditButtonStyle::Plus);
        QCOMPARE(c[1]->editButtons().value(0).shortcut, QKeySequence(Qt::Key_F2));
        QCOMPARE(c[2]->formatMarker(), widgets::FormatMarker::Money);
        QCOMPARE(c[2]->footerKind(), widgets::FooterKind::Sum);
        QVERIFY(c[2]->isVisible() && !c[3]->isVisible());
        QCOMPARE(c[3]->tag(), 3);
        QVERIFY(c[3]->isReadOnly() && !c[2]->isReadOnly());
        QCOMPARE(c[4]->editButtons().value(0).style, widgets::EditButtonStyle::DropDown);
    }
};

TAVREL_TEST(DocumentRowsTest);
#include "DocumentRowsTest.moc"
