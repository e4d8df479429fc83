/*
 * Checks how a purchase bill line reacts to typed keys, sizes, prices and amounts, and how
 * document totals, stock quantity and carried-over quantity come out. The largest table writes
 * each case as compact text: parseSetup turns it into a line and totals, the model's keyUp changes
 * that line in place, and expectFields compares the fields the row names. The smaller tests build
 * their lines directly and call one model method each. The login context is reset before each run,
 * so cases don't depend on their order.
 */
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "purchasing/PurchaseLineModel.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace purchase;
// QTest stores table cells as QVariant, so both enums must be known as metatypes before addColumn
// and QFETCH use them. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(purchase::DocKind)
Q_DECLARE_METATYPE(purchase::LineColumn)

namespace {
// A line and totals written as "name=value;…": unit, weight, style, auxunit, aux, qty, price, ex,
// tax, amount, rate, id.
struct Setup
{
    // Passed to the model by the tests and changed there, so after keyUp it holds the results to
    // compare.
    PurchaseLine line;
    DocumentTotals totals;
};

// Builds the starting state from the setup text. Fields not named keep their defaults, apart from
// order and material, which are preset so that a row describes a line with a material unless it
// says "id=". An unknown key aborts the run, so a misspelt name can't pass as a default value.
Setup parseSetup(const QString &text)
{
    Setup s;
    s.line.order = 1;
    s.line.productId = QStringLiteral("M001");
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = item.section(u'=', 0, 0), v = item.section(u'=', 1);
        if (key == QLatin1String("unit")) s.line.baseUnit = v;
        else if (key == QLatin1String("weight")) s.line.gramWeight = v.toDouble();
        else if (key == QLatin1String("style")) s.line.style = v;
        else if (key == QLatin1String("auxunit")) s.line.auxUnit = v;
        else if (key == QLatin1String("aux")) s.line.auxQuantity = v.toDouble();
        else if (key == QLatin1String("qty")) s.line.quantity = v.toDouble();
        else if (key == QLatin1String("price")) s.line.price = v.toDouble();
        else if (key == QLatin1String("ex")) s.line.priceExTax = v.toDouble();
        else if (key == QLatin1String("tax")) s.line.taxRate = v.toDouble();
        else if (key == QLatin1String("amount")) s.line.amount = v.toDouble();
        else if (key == QLatin1String("rate")) s.totals.rate = v.toDouble();
        else if (key == QLatin1String("id")) s.line.productId = v;
        else qFatal("unknown setup key %s", qPrintable(key));
    }
    return s;
}

// Compares the named results; a number is compared at six decimals.
void expectFields(const PurchaseLine &l, const KeyOutcome &o, const QString &expected)
{
    // Fields the row leaves out are not compared, so a row states just what it is about. The name
    // "qty" reads the line, while "editor" and "money" read the outcome that keyUp returned.
    for (const QString &item : expected.split(u';', Qt::SkipEmptyParts)) {
        const QString key = item.section(u'=', 0, 0), v = item.section(u'=', 1);
        // QVERIFY2 returns from the lambda, not from expectFields, so the loop goes on to the next
        // item after a number that differs. The message prints 17 digits to show differences that
        // a shorter format would hide.
        auto num = [&](double actual) {
            QVERIFY2(CompareFloat6(actual, v.toDouble()) == 0,
                     qPrintable(QStringLiteral("%1: %2, expected %3").arg(key).arg(actual, 0, 'g', 17).arg(v)));
        };
        if (key == QLatin1String("auxunit")) QCOMPARE(l.auxUnit, v);
        else if (key == QLatin1String("style")) QCOMPARE(l.style, v);
        else if (key == QLatin1String("editor")) QCOMPARE(o.editorText, v);
        else if (key == QLatin1String("money")) QCOMPARE(o.moneyRan, v == QLatin1String("1"));
        else if (key == QLatin1String("aux")) num(l.auxQuantity);
        else if (key == QLatin1String("qty")) num(l.quantity);
        else if (key == QLatin1String("price")) num(l.price);
        else if (key == QLatin1String("ex")) num(l.priceExTax);
        else if (key == QLatin1String("amount")) num(l.amount);
        else if (key == QLatin1String("base")) num(l.baseMoney);
        else if (key == QLatin1String("taxamount")) num(l.tax);
        else if (key == QLatin1String("taxbase")) num(l.taxBase);
        else qFatal("unknown expected key %s", qPrintable(key));
    }
}
} // namespace

// QTest finds the private slots through the meta-object and pairs each test with the slot of the
// same name ending in _data. Because the class is declared in a .cpp file, its .moc must be
// included after it.
class PurchaseLineModelTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before each test function and again before each data row, so no row sees
    // login state left by another.
    void init() { ResetLoginContext(); }

    void keyUp_data()
    {
        // The values streamed into each newRow must follow this column order and these types.
        // Plain string literals are taken as UTF-8 text for the QString columns.
        QTest::addColumn<DocKind>("kind");
        QTest::addColumn<QString>("adhesive");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<LineColumn>("column");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("expected");
        const auto O = DocKind::Order, R = DocKind::Receipt, I = DocKind::Invoice, T = DocKind::Return;
        const auto Aux = LineColumn::AuxQuantity, Size = LineColumn::Size, Qty = LineColumn::Quantity,
                   Price = LineColumn::Price, Amt = LineColumn::Amount, Ex = LineColumn::PriceExTax;
        const QString cm = QStringLiteral("cm"), mm = QStringLiteral("mm");
        // Area by the adhesive unit (10 x 100 x 399.9 / 10000 = 39.99): sheet below 400 cm / 4000 mm,
        // roll from there.
        QTest::newRow("m2 cm 399.9 sheet") << O << cm << "unit=m2;style=100*399.9" << Aux << "10"
                                           << "auxunit=张;qty=39.99;aux=10;money=1";
        // 10 x 100 x 400 / 10000 = 40, and a length of exactly 400 already counts as a roll.
        QTest::newRow("m2 cm 400 roll") << O << cm << "unit=m2;style=100*400" << Aux << "10" << "auxunit=卷;qty=40";
        // With millimetres the divisor is 1000000: 10 x 1000 x 3999 / 1000000 = 39.99, one
        // millimetre short of a roll.
        QTest::newRow("m2 mm 3999 sheet") << O << mm << "unit=m2;style=1000*3999" << Aux << "10" << "auxunit=张;qty=39.99";
        QTest::newRow("m2 mm 4000 roll") << O << mm << "unit=m2;style=1000*4000" << Aux << "10" << "auxunit=卷;qty=40";
        // An adhesive unit that isn't "mm" falls back to centimetres. Read as millimetres, the
        // same size would give 0.4 and a sheet.
        QTest::newRow("other adhesive unit is cm") << O << "inch" << "unit=m2;style=100*400" << Aux << "10"
                                                   << "auxunit=卷;qty=40";
        // Weight: kilograms, tonnes for "吨"; every document keeps the bill's six places, the order
        // as its receipt (the quantity format's two places are those it is shown with).
        QTest::newRow("weight kg order") << O << cm << "unit=千克;weight=80;style=787*1092" << Aux << "500"
                                         << "auxunit=张;qty=34.37616";
        QTest::newRow("weight kg receipt unrounded") << R << cm << "unit=千克;weight=80;style=787*1092" << Aux << "500"
                                                     << "qty=34.37616";
        // A return weighs its sheets as the receipt did: both hold the bill's places.
        QTest::newRow("weight kg return unrounded") << T << cm << "unit=千克;weight=80;style=787*1092" << Aux << "500"
                                                    << "qty=34.37616";
        // 787 x 1092 x 500 x 80 = 34376160000; divided by 1e9 that is 34.37616 kilograms, and by
        // 1e12 it is 0.03437616 tonnes.
        QTest::newRow("weight tonnes order") << O << cm << "unit=吨;weight=80;style=787*1092" << Aux << "500" << "qty=0.034376";
        QTest::newRow("weight tonnes receipt") << R << cm << "unit=吨;weight=80;style=787*1092" << Aux << "500"
                                               << "qty=0.03437616";
        // Plain count; "M2" in capitals is not area for the count column.
        QTest::newRow("plain order keeps") << O << cm << "unit=个" << Aux << "3.456" << "auxunit=个;qty=3.456;aux=3.456";
        QTest::newRow("plain receipt keeps") << R << cm << "unit=个" << Aux << "3.456" << "qty=3.456;aux=3.456";
        // The quantity is the count itself, 10, where "m2" would give 40 for this size. The
        // auxiliary unit copies the base unit instead of becoming a sheet or roll.
        QTest::newRow("M2 count is plain") << O << cm << "unit=M2;style=100*400" << Aux << "10" << "auxunit=M2;qty=10";
        // Editor text.
        QTest::newRow("trailing point waits") << O << cm << "unit=个;aux=1" << Aux << "12." << "editor=12.;aux=1;money=0";
        // The ideographic full stop is turned into a decimal point, both in the editor text and in
        // the number read from it.
        QTest::newRow("full-width point") << O << cm << "unit=个" << Aux << "1。5" << "editor=1.5;aux=1.5;qty=1.5";
        // The editor text is corrected, but a number ending in a point is still being typed, so
        // the quantity stays 2 and no money step runs.
        QTest::newRow("full-width point waits") << R << cm << "unit=个;qty=2" << Qty << "3。" << "editor=3.;qty=2;money=0";
        // 5.0000001 equals the stored 5 at six decimals, so nothing is recalculated. The quantity
        // of 7 shows this, as a recalculation would set it to the count.
        QTest::newRow("unchanged value") << O << cm << "unit=个;aux=5;qty=7" << Aux << "5.0000001" << "qty=7;money=0";
        // The empty id removes the material, and the typed count is then not taken over.
        QTest::newRow("no material") << O << cm << "id=;unit=个" << Aux << "5" << "aux=0;money=0";
        // Size column: "M2" converts by area, a "." after "*" gets its "0", weighed materials by weight.
        QTest::newRow("size M2 repairs .5") << O << cm << "unit=M2;aux=10" << Size << "100*.5"
                                            << "editor=100*0.5;style=100*0.5;auxunit=张;qty=0.05;money=1";
        // Trailing zeros are dropped from both parts before the size is stored. The area uses the
        // same numbers: 2 x 100 x 400.5 / 10000 = 8.01.
        QTest::newRow("size normalised") << O << cm << "unit=m2;aux=2" << Size << "100.0*400.50"
                                         << "style=100*400.5;auxunit=卷;qty=8.01";
        // An unfinished size is stored as typed, but the quantity keeps its old value and the
        // money step is left out.
        QTest::newRow("size nothing after star") << O << cm << "unit=m2;aux=10;qty=3" << Size << "100*"
                                                 << "style=100*;qty=3;money=0";
        QTest::newRow("size with letters") << O << cm << "unit=m2;aux=10;qty=3" << Size << "A4*3" << "style=A4*3;qty=3;money=0";
        QTest::newRow("size weight unrounded") << O << cm << "unit=千克;weight=80;aux=500" << Size << "787*1092"
                                               << "auxunit=张;qty=34.37616";
        // A size that leads to no conversion leaves the quantity and auxiliary unit alone, yet the
        // money step still runs: 2 x 3 = 6.
        QTest::newRow("size plain keeps aux unit") << O << cm << "unit=个;auxunit=箱;qty=2;price=3" << Size << "大号"
                                                   << "style=大号;auxunit=箱;amount=6;money=1";
        // Prices and amounts.
        QTest::newRow("price with tax") << O << cm << "unit=个;qty=10;tax=13" << Price << "11.3"
                                        << "price=11.3;ex=10;amount=113;taxamount=13;base=113";
        // The same sums as the row above, started from the other price: 10 x 1.13 = 11.3.
        QTest::newRow("price excluding tax") << R << cm << "unit=个;qty=10;tax=13" << Ex << "10"
                                             << "ex=10;price=11.3;amount=113;taxamount=13";
        // 1.005 x 2 = 2.01. A quantity cut to two places would give 2 or 2.02 instead, so the
        // amount shows which quantity was used.
        QTest::newRow("quantity order keeps") << O << cm << "unit=个;price=2" << Qty << "1.005" << "qty=1.005;amount=2.01";
        QTest::newRow("quantity receipt keeps") << R << cm << "unit=个;price=2" << Qty << "1.005" << "qty=1.005;amount=2.01";
        QTest::newRow("quantity invoice keeps") << I << cm << "unit=个;price=2" << Qty << "1.005" << "qty=1.005";
        QTest::newRow("rate 1") << O << cm << "unit=个;price=2.5;rate=1" << Qty << "3" << "amount=7.5;base=7.5";
        // The base money is 10 x 10 = 100, and the amount is 100 / 7 = 14.29. The tax inside 14.29
        // at 13 percent is 1.64, and the base tax is that rounded figure times the rate, 1.64 x 7
        // = 11.48. Working from the unrounded tax would give 11.51.
        QTest::newRow("rate 7") << O << cm << "unit=个;price=10;rate=7;tax=13" << Qty << "10"
                                << "base=100;amount=14.29;taxamount=1.64;taxbase=11.48";
        // A rate of 0 must not reach the division, so the amount equals the base money.
        QTest::newRow("rate 0 counts as 1") << O << cm << "unit=个;price=10;rate=0" << Qty << "10" << "base=100;amount=100";
        // A typed amount is the line's: its tax follows it and so do the document's totals.
        QTest::newRow("amount order qty 0") << O << cm << "unit=个;price=4;tax=13;rate=2" << Amt << "50"
                                            << "amount=50;base=100;price=4;taxamount=5.75;taxbase=11.5;money=1";
        // With a quantity the prices are worked back: 113 / 10 = 11.3, then 11.3 / 1.13 = 10. In
        // the row above the quantity is 0, so there is nothing to divide by and the price stays 4.
        QTest::newRow("amount order sets prices") << O << cm << "unit=个;qty=10;tax=13" << Amt << "113"
                                                  << "amount=113;base=113;price=11.3;ex=10;taxamount=13;money=1";
        QTest::newRow("amount receipt works back prices") << R << cm << "unit=个;qty=10;price=4;tax=13" << Amt << "113"
                                                          << "amount=113;price=11.3;ex=10;taxamount=13;money=1";
        // 22.6 / 4 = 5.65 replaces the old price, 5.65 / 1.13 = 5, and the tax is 22.6 - 4 x 5 =
        // 2.6.
        QTest::newRow("amount return works back prices") << T << cm << "unit=个;qty=4;price=4;tax=13" << Amt << "22.6"
                                                         << "amount=22.6;price=5.65;ex=5;taxamount=2.6;money=1";
        // An invoice ignores a typed amount: the line keeps 40 and its money step doesn't run.
        QTest::newRow("amount invoice no step") << I << cm << "unit=个;qty=10;price=4;amount=40" << Amt << "113"
                                                << "amount=40;money=0";
    }
    void keyUp()
    {
        QFETCH(DocKind, kind);
        QFETCH(QString, adhesive);
        QFETCH(QString, setup);
        QFETCH(LineColumn, column);
        QFETCH(QString, editor);
        QFETCH(QString, expected);
        Setup s = parseSetup(setup);
        PurchaseLineModel model(kind, adhesive);
        // The line is changed in place, while the outcome carries the corrected editor text and
        // whether the money step ran.
        const KeyOutcome o = model.keyUp(s.line, column, editor, {}, s.totals);
        expectFields(s.line, o, expected);
    }

    void notANumber_data()
    {
        QTest::addColumn<LineColumn>("column");
        QTest::addColumn<QString>("editor");
        QTest::newRow("quantity") << LineColumn::Quantity << "12a";
        QTest::newRow("price") << LineColumn::Price << "x";
        QTest::newRow("count") << LineColumn::AuxQuantity << "1-2";
        // Made of digits and points but not a number, so it throws. A size with letters such as
        // "A4*3" is stored without an error instead.
        QTest::newRow("size parts") << LineColumn::Size << "1.2.3*4";
    }
    void notANumber()
    {
        QFETCH(LineColumn, column);
        QFETCH(QString, editor);
        Setup s = parseSetup(QStringLiteral("unit=m2;qty=3;aux=1"));
        PurchaseLineModel model(DocKind::Order);
        QVERIFY_THROWS_EXCEPTION(NumberTextError, model.keyUp(s.line, column, editor, {}, s.totals));
        // The error has to be raised before the quantity is written, for the size and count
        // columns as well as for the quantity itself.
        QCOMPARE(s.line.quantity, 3.0);
    }

    // A lone sign or point is no figure yet, on every purchase bill of both editions: nothing is
    // worked out from it and the line keeps its quantity.
    void simpleOrderSign()
    {
        // The loops cover 2 x 4 x 4 = 32 cases, each with a fresh line and model so that one case
        // can't affect the next.
        for (const bool simpleEdition : {true, false})
            for (const DocKind kind : {DocKind::Order, DocKind::Receipt, DocKind::Return, DocKind::Invoice})
                for (const QString &typed : {QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("."), QStringLiteral("-.")}) {
                    Setup s = parseSetup(QStringLiteral("unit=个;qty=3"));
                    PurchaseLineModel model(kind, QStringLiteral("cm"), simpleEdition);
                    QVERIFY(!model.keyUp(s.line, LineColumn::Quantity, typed, {}, s.totals).changed);
                    QCOMPARE(s.line.quantity, 3.0);
                }
    }

    // The totals count lines with a material only, and the edited line once.
    void totals()
    {
        PurchaseLineModel model(DocKind::Order);
        PurchaseLine a, b, c, cur;
        a.order = 1; a.productId = QStringLiteral("M1"); a.amount = 100; a.tax = 11.5;
        b.order = 2; b.amount = 999; b.tax = 99; // no material
        c.order = 3; c.productId = QStringLiteral("M3"); c.amount = 1; c.tax = 1; // the old copy of the edited line
        // The edited line keeps the order number and material of c, so it takes the place of c in
        // the list. Counting both would make the sum before discount 327 instead of 326.
        cur = c; cur.quantity = 2; cur.price = 113; cur.taxRate = 13;
        DocumentTotals t;
        t.discountRate = 10; t.furtherAmount = 5; t.furtherTax = 0.5;
        // The line comes first: 2 x 113 = 226, of which 26 is tax. Then 100 + 226 = 326, the
        // discount is 10 percent of that, 32.6, and the total is 326 - 32.6 + 5 = 298.4. The
        // further amount is added after the discount and doesn't raise it.
        model.countMoney(cur, {a, b, c}, t);
        QCOMPARE(cur.amount, 226.0);
        QCOMPARE(t.beforeDiscount, 326.0);
        QCOMPARE(t.taxTotal, 11.5 + 26 + 0.5);
        QCOMPARE(t.discount, 32.6);
        QCOMPARE(t.total, 5 + 326 - 32.6);
    }

    void completeLine_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("factor");
        // The stock takes the quantity at the bill's places, not at the two it is shown with.
        QTest::newRow("factor") << "张" << 10.0 << 2.504 * 500 << 10.0 << 500.0;
        // For "m2" the stock quantity equals the bill's quantity, even though a factor of 500 is
        // given.
        QTest::newRow("m2 ignores factor") << "m2" << 10.0 << 2.504 << 10.0 << 500.0;
        // Without a reference price no discount can be worked out, so the 7 already on the line
        // must survive.
        QTest::newRow("no reference keeps discount") << "张" << 0.0 << 2.504 * 500 << 7.0 << 500.0;
        // A material without a conversion factor comes into stock as received, not as nothing.
        QTest::newRow("no factor") << "张" << 10.0 << 2.504 << 10.0 << 0.0;
    }
    void completeLine()
    {
        QFETCH(QString, unit);
        QFETCH(double, reference);
        QFETCH(double, stock);
        QFETCH(double, discount);
        QFETCH(double, factor);
        PurchaseLine l;
        l.productId = QStringLiteral("M1");
        l.baseUnit = unit;
        l.quantity = 2.504; // shown as 2.50
        l.price = 9;
        l.referencePrice = reference;
        // Differs from the 10 expected when a reference price is given: a price of 9 is 10 percent
        // below 10. The rows can thus tell a recalculated discount from a kept one.
        l.discount = 7;
        PurchaseLineModel(DocKind::Receipt).completeLine(l, factor);
        QCOMPARE(l.stockQuantity, stock);
        QCOMPARE(l.discount, discount);
    }

    void acceptKey_data()
    {
        QTest::addColumn<LineColumn>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("kept");
        QTest::newRow("count digit") << LineColumn::AuxQuantity << "7" << "1" << true;
        QTest::newRow("count first point") << LineColumn::AuxQuantity << "." << "1" << true;
        // The decision depends on the text already in the editor: a point is accepted after "1"
        // but refused after "1.5".
        QTest::newRow("count second point") << LineColumn::AuxQuantity << "." << "1.5" << false;
        QTest::newRow("count letter") << LineColumn::AuxQuantity << "a" << "" << false;
        QTest::newRow("count minus") << LineColumn::AuxQuantity << "-" << "" << false;
        // Backspace arrives as character 8 and must pass, or the count could not be corrected.
        QTest::newRow("count backspace") << LineColumn::AuxQuantity << QString(QChar(8)) << "1" << true;
        QTest::newRow("unit column") << LineColumn::AuxUnit << "a" << "" << false;
        QTest::newRow("tax code column") << LineColumn::TaxCode << "1" << "" << false;
        // A minus is refused in the count column but allowed here.
        QTest::newRow("quantity column") << LineColumn::Quantity << "-" << "" << true;
    }
    void acceptKey()
    {
        QFETCH(LineColumn, column);
        QFETCH(QString, key);
        QFETCH(QString, before);
        QFETCH(bool, kept);
        // Just the first character of the key cell is used, so a row must not leave that cell
        // empty.
        QCOMPARE(PurchaseLineModel::acceptKey(column, key.at(0), before), kept);
    }

    // Carried-over lines: area for "m2", weight for weighed materials, else the count; an
    // unreadable size takes the count.
    void carriedQuantity_data()
    {
        QTest::addColumn<QString>("adhesive");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("aux");
        QTest::addColumn<double>("expected");
        // 787 x 70 x 1092 / 1000000 = 60.15828, then rounded by RoundQty, whereas the weight rows
        // below expect unrounded results.
        QTest::newRow("m2 mm 70 sheets") << "mm" << "787*1092" << "m2" << 0.0 << 70.0 << RoundQty(787 * 70 * 1092 / 1000000.0);
        QTest::newRow("m2 cm") << "cm" << "100*50" << "m2" << 0.0 << 3.0 << 1.5;
        // The leading 157.0 keeps the product in double; as int, 157 x 60 x 787 x 1092 =
        // 8095585680 would overflow. The result is 0.00809558568 tonnes.
        QTest::newRow("tonnes unrounded") << "cm" << "787*1092" << "吨" << 157.0 << 60.0
                                          << 157.0 * 60 * 787 * 1092 / 1000000000000.0;
        QTest::newRow("kg unrounded") << "cm" << "787*1092" << "千克" << 157.0 << 60.0 << 157.0 * 60 * 787 * 1092 / 1000000000.0;
        QTest::newRow("plain") << "cm" << "A4" << "个" << 0.0 << 60.0 << 60.0;
        // A readable size isn't enough: with neither "m2" nor a weight the count of 60 is carried
        // over.
        QTest::newRow("star without weight") << "cm" << "787*1092" << "个" << 0.0 << 60.0 << 60.0;
        QTest::newRow("nothing after star") << "cm" << "787*" << "m2" << 0.0 << 60.0 << 60.0;
        // The weight of 80 can't be used because "A4" is not a number, so the count is taken and
        // no error is raised.
        QTest::newRow("letters in size") << "cm" << "A4*2" << "千克" << 80.0 << 60.0 << 60.0;
        QTest::newRow("full-width point") << "cm" << "100。5*10" << "m2" << 0.0 << 2.0 << RoundQty(100.5 * 2 * 10 / 10000.0);
    }
    void carriedQuantity()
    {
        QFETCH(QString, adhesive);
        QFETCH(QString, style);
        QFETCH(QString, unit);
        QFETCH(double, weight);
        QFETCH(double, aux);
        QFETCH(double, expected);
        // QCOMPARE on doubles allows a tiny relative difference, far tighter than the six decimals
        // of expectFields, so a rounded weight would not match the unrounded one.
        QCOMPARE(PurchaseLineModel(DocKind::Receipt, adhesive).carriedQuantity(style, unit, weight, aux), expected);
    }
};

TAVREL_TEST(PurchaseLineModelTest);
#include "PurchaseLineModelTest.moc"
