/*
 * Builds the item and currency rows that the grid tests run on. An item's values follow from its
 * row number alone, so a test can work out the figures it expects, such as a footer sum, without
 * reading the data set. The amount formula is a function of its own, shared by the filling and the
 * tests, so the two cannot drift apart.
 */
#include "tests/widgets/GridFixtures.h"
#include "platform/data/DataSet.h"
#include <QDateTime>
#include <cmath>

namespace gridtest {

void defineItems(db::DataSet &ds)
{
    ds.addField(QStringLiteral("code"), QMetaType::QString)->setLabel(QStringLiteral("编号"));
    ds.addField(QStringLiteral("name"), QMetaType::QString)->setLabel(QStringLiteral("名称"));
    ds.addField(QStringLiteral("qty"), QMetaType::Double)->setLabel(QStringLiteral("数量"));
    ds.addField(QStringLiteral("price"), QMetaType::Double)->setLabel(QStringLiteral("单价"));
    ds.addField(QStringLiteral("amount"), QMetaType::Double)->setLabel(QStringLiteral("金额"));
    ds.addField(QStringLiteral("flag"), QMetaType::Int)->setLabel(QStringLiteral("审核"));
    ds.addField(QStringLiteral("unit"), QMetaType::Int)->setLabel(QStringLiteral("单位"));
    ds.addField(QStringLiteral("cur"), QMetaType::QString)->setLabel(QStringLiteral("币别"));
    ds.addField(QStringLiteral("made"), QMetaType::QDateTime)->setLabel(QStringLiteral("日期"));
    ds.addField(QStringLiteral("memo"), QMetaType::QString)->setLabel(QStringLiteral("备注"));
}

double itemAmount(int i)
{
    // Row 9, for example, has the quantity 10 and the price 1.5 + 2 = 3.5, which gives 35.
    const double qty = (i % 50) + 1, price = 1.5 + (i % 7);
    return std::round(qty * price * 100.0) / 100.0;
}

void fillItems(db::DataSet &ds, int n)
{
    // A caller may define the fields beforehand, but they must then match the order of the ten
    // values appended below.
    if (ds.fieldCount() == 0)
        defineItems(ds);
    ds.open();
    // The controls stay disabled until the rows are in and the first one is current. Nothing
    // between the two calls may return early, or they would stay disabled.
    ds.disableControls();
    const QDateTime day0(QDate(2026, 1, 1), QTime(0, 0));
    static const char *names[] = {"铜版纸", "白卡纸", "双胶纸", "牛皮纸", "不干胶", "哑粉纸", "特种纸"};
    for (int i = 0; i < n; ++i) {
        ds.appendRecord({QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                         QString::fromUtf8(names[i % 7]) + QString::number(i + 1), double((i % 50) + 1),
                         1.5 + (i % 7), itemAmount(i), i % 2, i % 3,
                         i % 5 == 4 ? QStringLiteral("USD") : QStringLiteral("RMB"), day0.addDays(i % 365),
                         QString()});
    }
    ds.first();
    ds.enableControls();
}

// The fields are added without asking whether there are any, so pass a data set that has none.
void fillCurrencies(db::DataSet &ds)
{
    ds.addField(QStringLiteral("code"), QMetaType::QString);
    ds.addField(QStringLiteral("name"), QMetaType::QString);
    ds.open();
    ds.appendRecord({QStringLiteral("RMB"), QStringLiteral("人民币")});
    ds.appendRecord({QStringLiteral("USD"), QStringLiteral("美元")});
    ds.appendRecord({QStringLiteral("EUR"), QStringLiteral("欧元")});
    ds.first();
}

} // namespace gridtest
