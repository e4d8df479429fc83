// A copy map serving both editions copies the pairs both sides hold and passes over the others,
// leaving the target's value as it was; the pairs it copies land in the mapped column.
#include "core/ColumnMap.h"
#include "platform/data/DataSet.h"
#include "tests/support/TestRegistry.h"
#include <QtTest>

namespace {
const docform::ColumnMap Map{
    {"fstrName", "fstrSupplyName"}, // both hold it
    {"fstrFax", "fstrManualID"},    // the source lacks it
    {"fstrTel", "fstrNoSuchColumn"}, // the target lacks it
    {"fstrTel", "fstrPhone"},
};

void makeTarget(db::DataSet &t)
{
    for (const char *f : {"fstrSupplyName", "fstrManualID", "fstrPhone"})
        t.addField(QLatin1String(f), QMetaType::QString);
    t.open();
    QVERIFY(t.appendRecord({QStringLiteral("old"), QStringLiteral("kept"), QStringLiteral("old")}));
    t.edit();
}
} // namespace

class ColumnMapHeldTest : public QObject
{
    Q_OBJECT
private slots:
    void fromRow()
    {
        db::DataSet t;
        makeTarget(t);
        // A picked row's names come in the engine's case.
        docform::ApplyHeldColumns(Map, QVariantMap{{QStringLiteral("FSTRNAME"), QStringLiteral("甲")},
                                                   {QStringLiteral("fstrtel"), QStringLiteral("123")}},
                                  t);
        QCOMPARE(t.value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("甲"));
        QCOMPARE(t.value(QStringLiteral("fstrManualID")).toString(), QStringLiteral("kept"));
        QCOMPARE(t.value(QStringLiteral("fstrPhone")).toString(), QStringLiteral("123"));
    }

    void fromSetRow()
    {
        db::DataSet s;
        for (const char *f : {"fstrName", "fstrTel"})
            s.addField(QLatin1String(f), QMetaType::QString);
        s.open();
        QVERIFY(s.appendRecord({QStringLiteral("甲"), QStringLiteral("1")}));
        QVERIFY(s.appendRecord({QStringLiteral("乙"), QStringLiteral("2")}));
        db::DataSet t;
        makeTarget(t);
        docform::ApplyHeldColumns(Map, s, t, 0);
        QCOMPARE(t.value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("甲"));
        QCOMPARE(t.value(QStringLiteral("fstrPhone")).toString(), QStringLiteral("1"));
        QCOMPARE(t.value(QStringLiteral("fstrManualID")).toString(), QStringLiteral("kept"));
        // Without a row: the source's current row.
        s.moveTo(1);
        docform::ApplyHeldColumns(Map, s, t);
        QCOMPARE(t.value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("乙"));
    }
};

TAVREL_TEST(ColumnMapHeldTest);
#include "ColumnMapHeldTest.moc"
