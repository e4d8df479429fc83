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

    // Thousands of rows: the tree lists their values in the next turn of the event loop, after
    // the list's first paint; fewer, at once. Either way every ticket is listed once.
    void manyRowsFillTheTreeAfterTheFirstPaint_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("later");
        QTest::newRow("fewer") << DeferredTreeRows - 1 << false;
        QTest::newRow("as many") << DeferredTreeRows << true;
    }

    void manyRowsFillTheTreeAfterTheFirstPaint()
    {
        QFETCH(int, rows);
        QFETCH(bool, later);
        db::DataSet ds;
        fill(ds, {});
        ProduceFilterTree tree;
        tree.setRoots(UndispatchedListRoots(false));
        tree.setRows(&ds);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const int ticketRoot = 2; // 按工艺单号过滤
        QCOMPARE(tree.rootItem(ticketRoot)->text(0), QStringLiteral("按工艺单号过滤"));
        // The rows arrive as one opening: the tree hears of them once, when all are in.
        ds.disableControls();
        for (int i = 0; i < rows; ++i)
            ds.appendRecord({QStringLiteral("G%1").arg(i / 2, 5, 10, QLatin1Char('0')), QStringLiteral("甲公司"),
                             QStringLiteral("模切"), QString(), QString(), QStringLiteral("月饼盒"), QVariant()});
        const int built = tree.rebuilds();
        ds.enableControls();
        QVERIFY(tree.rebuilds() > built);
        QCOMPARE(tree.rootItem(ticketRoot)->childCount(), later ? 0 : (rows + 1) / 2);
        QTRY_COMPARE(tree.rootItem(ticketRoot)->childCount(), (rows + 1) / 2);
        QCOMPARE(tree.rootItem(ticketRoot)->child(0)->text(0), QStringLiteral("G00000"));
        // A click on a ticket filters the rows at once, as with a tree built at the opening.
        tree.itemClick(tree.rootItem(ticketRoot)->child(1));
        QCOMPARE(visibleTickets(ds), (QStringList{"G00001", "G00001"}));
    }

    // The document periods, half-open by day: the 1st at 00:00 is this month's only, month and
    // year ends, a leap February.
    void periods_data()
    {
        QTest::addColumn<QDate>("login");
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("thisMonth");
        QTest::addColumn<bool>("lastMonth");
        const QDate mid(2026, 3, 15);
        QTest::newRow("1st at 00:00") << mid << "2026-03-01 00:00" << true << false;
        QTest::newRow("last second of last month") << mid << "2026-02-28 23:59" << false << true;
        QTest::newRow("login day late") << mid << "2026-03-15 23:59" << true << false;
        QTest::newRow("day after login") << mid << "2026-03-16 00:00" << false << false;
        QTest::newRow("first of last month") << mid << "2026-02-01 00:00" << false << true;
        QTest::newRow("before last month") << mid << "2026-01-31 23:59" << false << false;
        const QDate yearStart(2026, 1, 31);
        QTest::newRow("December from January") << yearStart << "2025-12-31 12:00" << false << true;
        QTest::newRow("January 1st") << yearStart << "2026-01-01 00:00" << true << false;
        QTest::newRow("November from January") << yearStart << "2025-11-30 12:00" << false << false;
        QTest::newRow("leap day") << QDate(2024, 3, 31) << "2024-02-29 18:00" << false << true;
        QTest::newRow("login on the 1st") << QDate(2026, 4, 1) << "2026-04-01 08:00" << true << false;
    }
    void periods()
    {
        QFETCH(QDate, login);
        QFETCH(QString, at);
        QFETCH(bool, thisMonth);
        QFETCH(bool, lastMonth);
        const QList<DocumentPeriod> periods = DocumentPeriods(login);
        QCOMPARE(periods.size(), 3);
        QCOMPARE(periods.at(0).text, QStringLiteral("全部单据"));
        QCOMPARE(periods.at(1).text, QStringLiteral("本月单据"));
        QCOMPARE(periods.at(2).text, QStringLiteral("上月单据"));
        const QDateTime t = QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd hh:mm"));
        QVERIFY(InPeriod(periods.at(0), t));
        QCOMPARE(InPeriod(periods.at(1), t), thisMonth);
        QCOMPARE(InPeriod(periods.at(2), t), lastMonth);
        // The statement's bounds are the period's days at midnight, bound.
        QVariantMap params;
        QCOMPARE(PeriodCondition(periods.at(1), QStringLiteral("fdatMakeDate"), params),
                 QStringLiteral(" and fdatMakeDate >= :pfrom and fdatMakeDate < :pto"));
        QCOMPARE(params.value(QStringLiteral("pto")).toDateTime(), QDateTime(login.addDays(1), QTime(0, 0)));
        params.clear();
        QVERIFY(PeriodCondition(periods.at(0), QStringLiteral("fdatMakeDate"), params).isEmpty());
        QVERIFY(params.isEmpty());
    }

    // Trees over empty rows, duplicates and contained names, with a sort of their own per root,
    // values listed as they stand or trimmed, and a date root compared by day.
    void valueRoots()
    {
        db::DataSet ds;
        fill(ds, kRows);
        QList<FilterRoot> roots{ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName")),
                                ValueRoot(QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductNames")),
                                ValueRoot(QStringLiteral("按日期"), QStringLiteral("fdatFinishDate"))};
        roots[0].trimListed = false;
        roots[0].skipEmpty = true;
        roots[1].sortColumn = QStringLiteral("GZD");
        roots[2].compare = FilterCompare::SameDay;
        const auto built = BuildFilterChildren(roots, ds, QStringLiteral("fstrCustomerName"), QStringLiteral("yyyy-MM-dd"));
        // As they stand: "甲公司 " apart from "甲公司"; the empty name skipped.
        QCOMPARE(texts(built.at(0)), (QStringList{"乙公司", "甲公司", "甲公司 "}));
        // By ticket: G1 月饼盒, G2 标签, G3 茶叶罐, G4 月饼盒 again, G5 the name containing 月饼盒.
        QCOMPARE(texts(built.at(1)), (QStringList{"月饼盒", "标签", "茶叶罐", "月饼盒,手提袋"}));
        db::DataSet empty;
        fill(empty, {});
        const auto none = BuildFilterChildren(roots, empty, QString(), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(none.size(), 3);
        QVERIFY(none.at(0).isEmpty() && none.at(1).isEmpty() && none.at(2).isEmpty());

        ProduceFilterTree tree;
        tree.setRoots(roots);
        tree.setSortColumn(QStringLiteral("fstrCustomerName"));
        tree.setRows(&ds);
        tree.rebuild();
        // Both spellings of the customer keep the same rows: the filter compares trimmed texts.
        tree.itemClick(tree.rootItem(0)->child(2));
        QCOMPARE(visibleTickets(ds), (QStringList{"G1", "G4"}));
        // 2025-01-25: the rows of that day at any time, not those before it.
        QTreeWidgetItem *day = nullptr;
        for (int i = 0; i < tree.rootItem(2)->childCount(); ++i)
            if (tree.rootItem(2)->child(i)->text(0) == QLatin1String("2025-01-25"))
                day = tree.rootItem(2)->child(i);
        QVERIFY(day);
        tree.itemClick(day);
        QCOMPARE(visibleTickets(ds), (QStringList{"G1", "G5"}));
    }

    // A query root turns the filter off, runs its statement through the list's runner and is
    // chosen again in the tree rebuilt from the new rows; a reset root only turns the filter off.
    void queryAndResetRoots()
    {
        db::DataSet ds;
        fill(ds, kRows);
        QList<FilterRoot> roots{QueryRoot(QStringLiteral("本月单据"), QStringLiteral("select 1"), {{QStringLiteral("a"), 1}}, true),
                                ResetRoot(QStringLiteral("全部单据")),
                                ValueRoot(QStringLiteral("按工序过滤"), QStringLiteral("fstrGxName"))};
        ProduceFilterTree tree;
        tree.setRoots(roots);
        tree.setRows(&ds);
        QStringList ran;
        tree.setQueryRunner([&](const FilterRoot &root) {
            ran << root.text + QLatin1Char(':') + root.params.value(QStringLiteral("a")).toString()
                       + (root.clearsSwitch ? QStringLiteral(":clears") : QString());
            QVERIFY(!ds.isFiltered());
            // The list's opening: new rows, and the tree rebuilt from them.
            ds.close();
            ds.open();
            for (int i : {0, 3})
                ds.appendRecord({QString::fromUtf8(kRows.at(i).gzd), QString::fromUtf8(kRows.at(i).customer),
                                 QString::fromUtf8(kRows.at(i).gx), QString::fromUtf8(kRows.at(i).machine),
                                 QString::fromUtf8(kRows.at(i).hand), QString::fromUtf8(kRows.at(i).item), QVariant()});
            tree.rebuild();
        });
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QCOMPARE(tree.rootItem(2)->childCount(), 3);
        // As loaded (no sort column): 模切, 覆膜, 糊盒.
        tree.itemClick(tree.rootItem(2)->child(1)); // 覆膜
        QCOMPARE(visibleTickets(ds), (QStringList{"G1", "G2"}));
        tree.itemClick(tree.rootItem(1));
        QCOMPARE(ds.recordCount(), 5);
        QVERIFY(ran.isEmpty());
        tree.itemClick(tree.rootItem(2)->child(0)); // 模切
        QCOMPARE(visibleTickets(ds), (QStringList{"G3", "G4"}));
        tree.itemClick(tree.rootItem(0));
        QCOMPARE(ran, QStringList{QStringLiteral("本月单据:1:clears")});
        QCOMPARE(visibleTickets(ds), (QStringList{"G3", "G4"}));
        QVERIFY(!tree.activePredicate());
        // Rebuilt from the rows of the query: one process left, the root chosen again.
        QCOMPARE(tree.rootItem(2)->childCount(), 1);
        QCOMPARE(tree.currentItem(), tree.rootItem(0));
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
