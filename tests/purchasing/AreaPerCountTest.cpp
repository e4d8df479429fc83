// A material measured by area (unit m2, size A*B) gives one area per roll or sheet in every
// document that holds it: the order, the receipt, the return, the requisition, the material
// return, the count, the opening stock and the stock ledger all work the area from the size by
// the company's adhesive-material unit (option XsCbm14), as the windows' one conversion
// (purchase::AreaQuantity) does. The tables are found from the shipped schema (every table with a
// material, a size, a count and a quantity), and every stored row of such a material on the demo
// company is compared; the test says how many tables and rows it reached.
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "purchasing/PurchaseLineModel.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QMap>
#include <QSet>
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;

namespace {

// The columns a table names its size, count and quantity with, by preference.
const QStringList kSize{QStringLiteral("fstrproductstyle")};
const QStringList kCount{QStringLiteral("fdbl5"), QStringLiteral("fddbl5"), QStringLiteral("fdbljs")};
const QStringList kQuantity{QStringLiteral("fdblproductquantity"), QStringLiteral("fdblqcsl"), QStringLiteral("fdblsl")};

QString firstOf(const QSet<QString> &columns, const QStringList &names)
{
    for (const QString &n : names)
        if (columns.contains(n))
            return n;
    return {};
}

} // namespace

class AreaPerCountTest : public QObject
{
    Q_OBJECT
private slots:
    void oneAreaPerCountInEveryDocument_data() { testsupport::addEngineRows(); }
    void oneAreaPerCountInEveryDocument()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        auto opt = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = 'XsCbm14'"));
        const QString unit = opt.next() && opt.value(0).toString().trimmed() == QLatin1String("mm") ? QStringLiteral("mm")
                                                                                                  : QStringLiteral("cm");
        QMap<QString, QSet<QString>> tables;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(con))
            tables[c.table].insert(c.name.toLower());
        QStringList faults, reached;
        int rows = 0;
        for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
            const QSet<QString> &cols = it.value();
            const QString size = firstOf(cols, kSize), count = firstOf(cols, kCount), quantity = firstOf(cols, kQuantity);
            if (!cols.contains(QStringLiteral("fstrproductid")) || size.isEmpty() || count.isEmpty() || quantity.isEmpty())
                continue;
            reached << it.key();
            // A line of the simple edition keeps its count in fddbl5 where the full one uses fdbl5.
            const QString counted = cols.contains(QStringLiteral("fddbl5")) && count != QLatin1String("fddbl5")
                                        ? QStringLiteral("case when coalesce(t.fddbl5, 0) <> 0 then t.fddbl5 else t.%1 end").arg(count)
                                        : QStringLiteral("t.") + count;
            auto r = con.exec(QStringLiteral("select t.%1, %2, t.%3 from %4 t join Product p on p.fstrProductID = t.fstrProductID "
                                             "where lower(trim(p.fstrProductUnit)) = 'm2' and t.%1 like '%*%'")
                                  .arg(size, counted, quantity, it.key()));
            while (r.next()) {
                ++rows;
                const purchase::SizeParts p = purchase::ParseSize(r.value(0).toString());
                if (!p.readable)
                    continue;
                const double n = r.value(1).toDouble(), q = r.value(2).toDouble();
                const double expected = RoundQty(purchase::AreaQuantity(p.a, p.b, n, unit));
                if (std::abs(expected - q) > 0.011)
                    faults << QStringLiteral("%1: %2 x %3 holds %4, the size gives %5 in %6")
                                  .arg(it.key(), r.value(0).toString(), QString::number(n), QString::number(q),
                                       QString::number(expected), unit);
            }
        }
        qInfo("AreaPerCountTest: %lld tables of %lld hold a material, a size, a count and a quantity (%s); %d rows of area "
              "materials compared",
              qlonglong(reached.size()), qlonglong(tables.size()), qPrintable(reached.join(u',')), rows);
        QVERIFY(reached.size() >= 6);
        QVERIFY(rows > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(AreaPerCountTest);
#include "AreaPerCountTest.moc"
