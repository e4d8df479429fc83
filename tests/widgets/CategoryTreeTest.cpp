/*
 * Checks a tree widget that shows coded categories from a dataset and writes additions, renames
 * and deletions back to it. A node's parent follows from its code: the code rule gives the length
 * of each level, and the shorter prefix names the parent. Each test builds its own dataset and
 * tree, mostly through Fixture, which sets the fields, rule and level limit before the first
 * Reload(). Changes are checked on both sides, the tree nodes and the dataset rows, together with
 * the messages a handler collects in place of dialogs.
 */
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/CategoryTree.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using widgets::CategoryTree;

namespace {

// A dataset whose database cannot be read.
class FailingSet : public db::DataSet
{
protected:
    // Opening fails just as a missing table would, so Reload() meets the exception on its way to
    // the rows.
    void doOpen() override { throw db::DbError(QStringLiteral("relation \"category\" does not exist")); }
};

// Category rows, two characters per level, at most two levels; every message is recorded.
struct Fixture
{
    // Declared before the tree, so it is destroyed after it: the tree holds a pointer to this
    // dataset.
    db::DataSet ds;
    CategoryTree tree;
    QStringList messages;
    Fixture()
    {
        ds.addField(QStringLiteral("fstrSortCode"), QMetaType::QString);
        ds.addField(QStringLiteral("fstrSortName"), QMetaType::QString);
        ds.open();
        // Not in code order: the tree sorts them itself.
        ds.appendRecord({QStringLiteral("0102"), QStringLiteral("白卡纸")});
        ds.appendRecord({QStringLiteral("01"), QStringLiteral("纸张")});
        ds.appendRecord({QStringLiteral("0101"), QStringLiteral("铜版纸")});
        ds.appendRecord({QStringLiteral("02"), QStringLiteral("油墨")});
        tree.setDataSet(&ds);
        tree.setDataField(QStringLiteral("fstrSortCode"));
        tree.setFieldCodeName(QStringLiteral("fstrSortName"));
        // Each digit is the length of one level, so valid codes have 2, 4 or 6 characters. The
        // limit of two levels below then refuses the 6 character ones with a message of its own.
        tree.setFieldCodeRuls(QStringLiteral("222"));
        tree.setMaxLevel(2);
        tree.setMessageHandler([this](const QString &caption, const QString &text) { messages << caption + u':' + text; });
        tree.Reload();
    }
    // Looks in the dataset itself, so a test can tell a stored row from a node that exists only in
    // the tree. Column 0 is the code.
    bool rowExists(const QString &code) const
    {
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.valueAt(r, 0).toString() == code)
                return true;
        return false;
    }
};

} // namespace

class CategoryTreeTest : public QObject
{
    Q_OBJECT
private slots:
    void reloadBuildsTheHierarchy()
    {
        Fixture f;
        QCOMPARE(f.tree.topLevelItemCount(), 2);
        QTreeWidgetItem *paper = f.tree.topLevelItem(0);
        QCOMPARE(paper->text(0), QStringLiteral("01|纸张"));
        QCOMPARE(paper->childCount(), 2);
        QCOMPARE(paper->child(0)->text(0), QStringLiteral("0101|铜版纸"));
        QCOMPARE(f.tree.NodeCode(paper->child(1)), QStringLiteral("0102"));
        QCOMPARE(f.tree.NodeName(paper->child(1)), QStringLiteral("白卡纸"));
        QVERIFY(f.messages.isEmpty());
    }

    void reloadKeepsExpandedAndCurrentNodes()
    {
        Fixture f;
        f.tree.findNode(QStringLiteral("01"))->setExpanded(true);
        f.tree.setCurrentItem(f.tree.findNode(QStringLiteral("0102")));
        // The row goes straight into the dataset, so the tree learns of it only through the
        // Reload() below, which builds new nodes. Expansion and selection must therefore be
        // carried over by code; pointers taken before it must not be used afterwards.
        f.ds.appendRecord({QStringLiteral("0201"), QStringLiteral("胶印油墨")});
        QVERIFY(f.tree.Reload());
        QVERIFY(f.tree.findNode(QStringLiteral("01"))->isExpanded());
        QVERIFY(!f.tree.findNode(QStringLiteral("02"))->isExpanded());
        // Without an argument NodeCode() and NodeName() answer for the current node.
        QCOMPARE(f.tree.NodeCode(), QStringLiteral("0102"));
        QCOMPARE(f.tree.findNode(QStringLiteral("0201"))->parent(), f.tree.findNode(QStringLiteral("02")));
    }

    void orphanStaysVisible()
    {
        Fixture f;
        // No row has the code 05, so this one has no parent to hang under and must appear at the
        // top level rather than vanish.
        f.ds.appendRecord({QStringLiteral("0501"), QStringLiteral("无上级")});
        f.tree.Reload();
        QTreeWidgetItem *orphan = f.tree.findNode(QStringLiteral("0501"));
        QVERIFY(orphan);
        QCOMPARE(orphan->parent(), nullptr);
    }

    void reloadFailure()
    {
        FailingSet ds;
        ds.addField(QStringLiteral("code"), QMetaType::QString);
        ds.addField(QStringLiteral("name"), QMetaType::QString);
        CategoryTree tree;
        QStringList messages;
        tree.setMessageHandler([&messages](const QString &c, const QString &t) { messages << c + u':' + t; });
        tree.setDataSet(&ds);
        tree.setDataField(QStringLiteral("code"));
        tree.setFieldCodeName(QStringLiteral("name"));
        // The dataset was never opened, so Reload() has to open it. The error becomes a false
        // result and one message instead of an exception reaching the caller.
        QVERIFY(!tree.Reload());
        QCOMPARE(messages, QStringList{QStringLiteral("系统提示:初始化数据失败！")});
    }

    void addNode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString rule = QStringLiteral("请按照编码规则:222进行输入！");
        QTest::newRow("too short") << "0" << rule;
        // Three characters fall between the valid lengths 2 and 4; the eight of the next row
        // exceed the longest, 6.
        QTest::newRow("between levels") << "010" << rule;
        QTest::newRow("longer than every level") << "01010101" << rule;
        QTest::newRow("empty") << "" << rule;
        // 0301 would belong under 03, which is not among the fixture's rows.
        QTest::newRow("parent missing") << "0301" << "没有找到相应的父节点！";
        QTest::newRow("exists") << "0101" << "此节点已存在！";
        QTest::newRow("exists, top level") << "02" << "此节点已存在！";
        // Six characters satisfy the rule 222 but make a third level, so the level limit answers
        // here, not the rule.
        QTest::newRow("above max level") << "010101" << "最高不能超过2 层！";
        QTest::newRow("new top level") << "03" << "";
        QTest::newRow("new child") << "0103" << "";
    }
    void addNode()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        Fixture f;
        const bool added = f.tree.AddNode(code, QStringLiteral("新分类"));
        if (!message.isEmpty()) {
            QVERIFY(!added);
            QCOMPARE(f.messages, QStringList{QStringLiteral("系统提示:") + message});
            // A refused code must leave no trace: still the fixture's four rows, and no edit left
            // open in the dataset.
            QCOMPARE(f.ds.recordCount(), 4);
            QCOMPARE(f.ds.state(), db::DataSet::State::Browse);
            return;
        }
        QVERIFY(added);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.ds.recordCount(), 5);
        QCOMPARE(f.ds.state(), db::DataSet::State::Browse);
        QVERIFY(f.rowExists(code));
        QTreeWidgetItem *node = f.tree.findNode(code);
        QVERIFY(node);
        QCOMPARE(node->text(0), code + QStringLiteral("|新分类"));
        QCOMPARE(f.tree.currentItem(), node);
        // A four character code hangs under its first two, 0103 under 01. A two character code has
        // no parent, and a top-level item's parent() is null.
        const QString parentCode = code.size() > 2 ? code.left(2) : QString();
        QCOMPARE(node->parent(), parentCode.isEmpty() ? nullptr : f.tree.findNode(parentCode));
    }

    void deepRulesWithoutLimit()
    {
        Fixture f;
        f.tree.setMaxLevel(0); // no limit: the rules alone decide
        QVERIFY(f.tree.AddNode(QStringLiteral("010101"), QStringLiteral("157克铜版纸")));
        QCOMPARE(f.tree.findNode(QStringLiteral("010101"))->parent(), f.tree.findNode(QStringLiteral("0101")));
    }

    void defaultMessageHandlerServesTreesWithoutTheirOwn()
    {
        QStringList shown;
        CategoryTree::setDefaultMessageHandler([&shown](const QString &c, const QString &t) { shown << c + u':' + t; });
        Fixture f;
        // An empty handler removes the tree's own one, so the message goes to the default shared
        // by all trees.
        f.tree.setMessageHandler({});
        f.tree.AddNode(QStringLiteral("01"), QStringLiteral("重复"));
        // The default handler refers to the local list, so it is removed before this function
        // ends. It comes before the comparison because a failing QCOMPARE returns at once.
        CategoryTree::setDefaultMessageHandler({});
        QCOMPARE(shown, QStringList{QStringLiteral("系统提示:此节点已存在！")});
    }

    void deleteNode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("message");
        QTest::newRow("has children") << "01" << false << "系统提示:有子节点存在！不能补删除！";
        QTest::newRow("leaf") << "0102" << true << "";
        QTest::newRow("childless top level") << "02" << true << "";
        // An unknown code is refused silently: false, but no message.
        QTest::newRow("unknown") << "09" << false << "";
    }
    void deleteNode()
    {
        QFETCH(QString, code);
        QFETCH(bool, deleted);
        QFETCH(QString, message);
        Fixture f;
        QCOMPARE(f.tree.DeleteNode(code), deleted);
        QCOMPARE(f.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.ds.recordCount(), deleted ? 3 : 4);
        // 09 never had a row or a node, so it is expected to be absent although nothing was
        // deleted.
        QCOMPARE(f.rowExists(code), !deleted && code != u"09");
        QCOMPARE(f.tree.findNode(code) != nullptr, !deleted && code != u"09");
    }

    void renameNode()
    {
        Fixture f;
        QVERIFY(f.tree.RenameNode(QStringLiteral("0101"), QStringLiteral("进口铜版纸")));
        // locate() moves the dataset to the row, and value() then reads the name from it.
        QVERIFY(f.ds.locate(QStringLiteral("fstrSortCode"), QStringLiteral("0101")));
        QCOMPARE(f.ds.value(QStringLiteral("fstrSortName")).toString(), QStringLiteral("进口铜版纸"));
        QCOMPARE(f.ds.state(), db::DataSet::State::Browse);
        // The renamed node has become the current one, though nothing was selected before.
        QCOMPARE(f.tree.NodeCode(), QStringLiteral("0101"));
        QCOMPARE(f.tree.NodeName(), QStringLiteral("进口铜版纸"));
        QVERIFY(!f.tree.RenameNode(QStringLiteral("0999"), QStringLiteral("x")));
    }

    void refusedPostLeavesNothing()
    {
        Fixture f;
        // Aborting before the post refuses the new row after AddNode() has accepted its code. The
        // started record must then be dropped, leaving four rows, Browse state and no node.
        f.ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &) { db::abort(); });
        QVERIFY(!f.tree.AddNode(QStringLiteral("03"), QStringLiteral("辅料")));
        QCOMPARE(f.ds.recordCount(), 4);
        QCOMPARE(f.ds.state(), db::DataSet::State::Browse);
        QVERIFY(!f.tree.findNode(QStringLiteral("03")));
    }

    void manyCategories()
    {
        db::DataSet ds;
        ds.addField(QStringLiteral("code"), QMetaType::QString);
        ds.addField(QStringLiteral("name"), QMetaType::QString);
        ds.open();
        // Counting down puts the top-level codes in reverse order, so the tree has to sort them.
        // There are 99 × 41 = 4059 rows in all.
        for (int a = 99; a >= 1; --a) {
            // Padded to two digits, so 7 becomes "07"; a single digit would not fit the rule 22.
            const QString top = QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0'));
            ds.appendRecord({top, top});
            for (int b = 1; b <= 40; ++b)
                ds.appendRecord({top + QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0')), QStringLiteral("子类")});
        }
        CategoryTree tree;
        tree.setDataSet(&ds);
        tree.setDataField(QStringLiteral("code"));
        tree.setFieldCodeName(QStringLiteral("name"));
        tree.setFieldCodeRuls(QStringLiteral("22"));
        tree.setMaxLevel(2);
        QVERIFY(tree.Reload());
        QCOMPARE(tree.topLevelItemCount(), 99);
        // 01 was the last group appended and must come first; index 98 is then code 99 with its 40
        // children.
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("01|01"));
        QCOMPARE(tree.topLevelItem(98)->childCount(), 40);
    }
};

TAVREL_TEST(CategoryTreeTest);
#include "CategoryTreeTest.moc"
