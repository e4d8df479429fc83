// The tables a document window is described by: a header cell shared by two controls with a
// caption between them, a display box the window fills, and figures read from and written to a
// data set by a figure map.
#include "core/FigureMap.h"
#include "core/HeaderForm.h"
#include "core/ColumnMap.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/TestRegistry.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
struct Figures
{
    double quantity = 0;
    double price = 0;
};
const docform::FigureMap<Figures> &figureMap()
{
    static const docform::FigureMap<Figures> map{{"qty", &Figures::quantity}, {"price", &Figures::price}};
    return map;
}
} // namespace

class DocumentTablesTest : public QObject
{
    Q_OBJECT
private slots:
    // A currency and its rate share one cell, the rate's caption between them; the next field
    // keeps its own column.
    void sharedCellWithCaption()
    {
        QWidget parent;
        using docform::Kind;
        const docform::Header h = docform::BuildHeader(&parent, {
            {"货币", "CurrencyEdt", "cur", 0, 0, 1, Kind::Text},
            {"汇率", "RateEdt", "rate", 0, 0, 1, Kind::Number},
            {"制单人", "MakerEdt", "maker", 0, 1, 1, Kind::Text},
        });
        auto *cell = qobject_cast<QHBoxLayout *>(h.grid->itemAtPosition(0, 1)->layout());
        QVERIFY(cell);
        QCOMPARE(cell->count(), 3);
        QCOMPARE(cell->itemAt(0)->widget(), h.control(QStringLiteral("CurrencyEdt")));
        QCOMPARE(qobject_cast<QLabel *>(cell->itemAt(1)->widget())->text(), QStringLiteral("汇率"));
        QCOMPARE(cell->itemAt(2)->widget(), h.control(QStringLiteral("RateEdt")));
        QCOMPARE(h.label("RateEdt")->buddy(), h.control(QStringLiteral("RateEdt")));
        QCOMPARE(qobject_cast<QLabel *>(h.grid->itemAtPosition(0, 2)->widget())->text(), QStringLiteral("制单人"));
        QCOMPARE(h.tabOrder().size(), 3);
    }

    void displayBox()
    {
        QWidget parent;
        const docform::Header h = docform::BuildHeader(&parent, {{"应收款", "YskEdt", "", 0, 0, 1, docform::Kind::Display}});
        auto *box = h.get<QLineEdit>("YskEdt");
        QVERIFY(box);
        QVERIFY(box->isReadOnly());
        QVERIFY(!qobject_cast<widgets::DbEditBase *>(box)); // bound to no field
    }

    // The current row is read from its edit buffer, another row as stored; null reads 0.
    void figures()
    {
        db::DataSet d;
        d.addField(QStringLiteral("qty"), QMetaType::Double);
        d.addField(QStringLiteral("price"), QMetaType::Double);
        d.open();
        d.appendRecord({2.0, QVariant()});
        d.appendRecord({3.0, 4.0});
        d.moveTo(1);
        d.edit();
        d.setValue(QStringLiteral("qty"), 5.0);
        const Figures current = docform::ReadFigures(d, figureMap());
        QCOMPARE(current.quantity, 5.0);
        const Figures other = docform::ReadFigures(d, figureMap(), 0);
        QCOMPARE(other.quantity, 2.0);
        QCOMPARE(other.price, 0.0);
        d.post();
        d.moveTo(0);
        docform::WriteFigures(d, figureMap(), Figures{7, 8});
        d.post();
        QCOMPARE(d.valueAt(0, 1).toDouble(), 8.0);
    }

    void trimmedTexts()
    {
        const QVariantMap row = docform::TrimmedTexts({{QStringLiteral("code"), QStringLiteral("C1   ")}, {QStringLiteral("n"), 3}});
        QCOMPARE(row.value(QStringLiteral("code")).toString(), QStringLiteral("C1"));
        QCOMPARE(row.value(QStringLiteral("n")).toInt(), 3);
    }
};

TAVREL_TEST(DocumentTablesTest);
#include "DocumentTablesTest.moc"
