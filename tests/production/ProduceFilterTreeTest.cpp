// The production lists' filter tree: which children each root gets from the loaded rows, and which
// rows a child's typed predicate keeps.
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "production/ProduceFilterTree.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>

using namespace production;

namespace {
// Rows of the scheduling list's shape: ticket, customer, process, machine, hand number, item, due.
struct Row
{
    const char *gzd, *customer, *gx, *machine, *hand, *item, *due;
};

void fill(db::DataSet &ds, const QList<Row> &rows)
{
    for (const char *f : {"GZD", "fstrCustomerName", "fstrGxName", "fstrMachineName", "fstr3", "fstrProductNames"})
        ds.addField(QLatin1String(f), QMetaType::QString);
    ds.addField(QStringLiteral("fdatFinishDate"), QMetaType::QDateTime);
    ds.open();
    for (const Row &r : rows) {
        const QDateTime due = QDateTime::fromString(QLatin1String(r.due), QStringLiteral("yyyy-MM-dd hh:mm"));
        ds.appendRecord({QString::fromUtf8(r.gzd), r.customer ? QVariant(QString::fromUtf8(r.customer)) : QVariant(),
                         QString::fromUtf8(r.gx), QString::fromUtf8(r.machine), QString::fromUtf8(r.hand),
                         QString::fromUtf8(r.item), due.isValid() ? QVariant(due) : QVariant()});
    }
}

const QList<Row> kRows{
    {"G3", "乙公司", "模切", "", "H3", "茶叶罐", "2025-02-05 00:00"},
    {"G1", "甲公司 ", "覆膜", "覆膜机", "", "月饼盒", "2025-01-25 10:30"},
    {"G2", "", "覆膜", "", "H2", "标签", ""},
    {"G4", "甲公司", "模切", "模切机", "H4", "月饼盒", "2025-01-20 00:00"},
    {"G5", "乙公司", "糊盒", "覆膜机", "", "月饼盒,手提袋", "2025-01-25 00:00"},
};

QStringList texts(const QList<FilterChild> &children)
{
    QStringList out;
    for (const FilterChild &c : children)
        out << c.text;
    return out;
}

QStringList visibleTickets(const db::DataSet &ds)
{
    QStringList out;
    const int idx = ds.fieldIndex(QStringLiteral("GZD"));
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, idx).toString();
    return out;
}
} // namespace

class ProduceFilterTreeTest : public QObject
{
    Q_OBJECT
private slots:
    void roots_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<QStringList>("children");
        // Rows walked by customer name: "" (G2), 乙公司 (G3, G5), 甲公司 (G4), "甲公司 " (G1).
        QTest::newRow("process, first-seen order") << 0 << QStringList{"覆膜", "模切", "糊盒"};
        QTest::newRow("customer once, trimmed, empty skipped") << 1 << QStringList{"乙公司", "甲公司"};
        QTest::newRow("machine, empty skipped") << 2 << QStringList{"覆膜机", "模切机"};
        QTest::newRow("ticket, every one") << 3 << QStringList{"G2", "G3", "G5", "G4", "G1"};
        QTest::newRow("hand number, empty skipped") << 4 << QStringList{"H2", "H3", "H4"};
        // A text within an earlier one still gets its own child.
        QTest::newRow("item, contained text kept") << 5 << QStringList{"标签", "茶叶罐", "月饼盒,手提袋", "月饼盒"};
        QTest::newRow("delivery date, one per day") << 6 << QStringList{"2025-02-05", "2025-01-25", "2025-01-20"};
    }
    void roots()
    {
        QFETCH(int, root);
        QFETCH(QStringList, children);
        db::DataSet ds;
        fill(ds, kRows);
        const QList<FilterRoot> roots = SchedulingListRoots();
        QCOMPARE(roots.size(), 7);
        const auto built = BuildFilterChildren(roots, ds, QStringLiteral("fstrCustomerName"), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(texts(built.at(root)), children);
    }

    void predicates_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("process equal") << 0 << QVariant(QStringLiteral("覆膜")) << QStringList{"G1", "G2"};
        QTest::newRow("customer equal ignores trailing blank") << 1 << QVariant(QStringLiteral("甲公司"))
                                                               << QStringList{"G1", "G4"};
        QTest::newRow("item equal is whole text") << 5 << QVariant(QStringLiteral("月饼盒")) << QStringList{"G1", "G4"};
        // A quote in a value is only compared.
        QTest::newRow("quote in value") << 0 << QVariant(QStringLiteral("覆膜' or '1'='1")) << QStringList{};
        QTest::newRow("due on or before, time of day ignored") << 6 << QVariant(QDate(2025, 1, 25))
                                                               << QStringList{"G1", "G4", "G5"};
        QTest::newRow("due on or before the first day") << 6 << QVariant(QDate(2025, 1, 20)) << QStringList{"G4"};
        QTest::newRow("due: no date never kept") << 6 << QVariant(QDate(2030, 1, 1))
                                                 << QStringList{"G3", "G1", "G4", "G5"};
    }
    void predicates()
    {
        QFETCH(int, root);
        QFETCH(QVariant, value);
        QFETCH(QStringList, kept);
        db::DataSet ds;
        fill(ds, kRows);
        const FilterRoot r = SchedulingListRoots().at(root);
        const FilterPredicate p{r.column, r.compare, value};
        ds.setFilterFunction([p](const db::DataSet &d) { return p.matches(d); });
        ds.setFiltered(true);
        QCOMPARE(visibleTickets(ds), kept);
    }

    // The tree: a click on a child filters the loaded rows, a click on its root keeps that filter,
    // a new opening rebuilds the tree from the rows then loaded.
    void treeClicks()
    {
        db::DataSet ds;
        fill(ds, kRows);
        ProduceFilterTree tree;
        tree.setRoots(SchedulingListRoots());
        tree.setSortColumn(QStringLiteral("fstrCustomerName"));
        tree.setRows(&ds);
        tree.rebuild();
        QCOMPARE(tree.topLevelItemCount(), 7);
        QCOMPARE(tree.rootItem(6)->text(0), QStringLiteral("按交货日期"));
        tree.itemClick(tree.rootItem(6)->child(1)); // 2025-01-25
        QCOMPARE(visibleTickets(ds), (QStringList{"G1", "G4", "G5"}));
        tree.itemClick(tree.rootItem(6));
        QCOMPARE(visibleTickets(ds), (QStringList{"G1", "G4", "G5"}));
        tree.itemClick(tree.rootItem(0)->child(1)); // 模切 replaces the date filter
        QCOMPARE(visibleTickets(ds), (QStringList{"G3", "G4"}));
        tree.clearFilter();
        QCOMPARE(ds.recordCount(), 5);
        QVERIFY(!tree.activePredicate());
        // The machine root lists only the machines of the rows loaded now.
        ds.close();
        db::DataSet other;
        fill(other, {kRows.at(3)});
        tree.setRows(&other);
        tree.rebuild();
        QCOMPARE(tree.rootItem(2)->childCount(), 1);
        QCOMPARE(tree.rootItem(2)->child(0)->text(0), QStringLiteral("模切机"));
    }

    void undispatchedRoots()
    {
        QCOMPARE(UndispatchedListRoots(true).size(), 6);
        QCOMPARE(UndispatchedListRoots(false).size(), 5);
        QCOMPARE(UndispatchedListRoots(false).at(2).column, QStringLiteral("GZD"));
    }
};

TAVREL_TEST(ProduceFilterTreeTest);
#include "ProduceFilterTreeTest.moc"
