/*
 * Drives the card that edits one item of a process and checks what it leaves in gxprice, which
 * holds the items, and gxprice1, which holds their graded steps. A test opens a scratch database,
 * puts its connection in use, seeds it and only then builds a card; openCard, setValues and
 * addSteps fill the card and Save writes it. Results are then read with SQL or through a second
 * card, not just from the datasets that were filled. Steps are tied to their item by name alone,
 * so renaming, deleting and reusing a name are tested too. The edition is shared state, set back
 * to Full around each test function.
 */
#include "core/ColumnControl.h"
#include "core/Edition.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "tests/masterdata/TechnicsFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using testsupport::ScratchDb;
using namespace technicstest;
using Kind = ScriptedDialogService::Kind;

namespace {
// One graded price step as a user would enter it. It has no number of its own: a step's place in
// the Steps list gives the number expected in fdbl3.
struct Step
{
    double start, end;
    QString method;
    double increment, fee;
};
using Steps = QList<Step>;

// The card opened on a new item of a process, or on an existing one by name.
void openCard(TBaseData_TechnicsManage_DocuFrm &card, const QString &id, const QString &process, const QString &stage,
              const QString &item = {})
{
    // OpenItem takes no arguments, so these four fields must be set first. ItemName is assigned
    // even when empty, which is what lets a card that has already shown an item be reused for a
    // new one.
    card.ProcessId = id;
    card.ProcessName = process;
    card.ProcessStage = stage;
    card.ItemName = item;
    card.OpenItem();
}

// Changes the dataset without posting; the tests leave that to the card's Save, so that its checks
// run.
void setValues(db::DataSet &d, const QVariantMap &values)
{
    // After a successful save the item is back in browse state and has to be put into edit before
    // the next change, as the renaming test does.
    if (!d.isEditing())
        d.edit();
    // QVariantMap iterates in key order, not in the order a test row lists its fields, so no case
    // can depend on one field being set before another.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        d.setValue(it.key(), it.value());
}

// Goes through the card's AddStep, as adding a step also puts the item itself into edit. No step
// number is written here; the tests expect it from the card once the item is saved.
void addSteps(TBaseData_TechnicsManage_DocuFrm &card, const Steps &steps)
{
    for (const Step &s : steps) {
        card.AddStep();
        db::DataSet &p = *card.PriceQry;
        p.setValue(QStringLiteral("fdblstart"), s.start);
        p.setValue(QStringLiteral("fdblend"), s.end);
        p.setValue(QStringLiteral("fstr1"), s.method);
        p.setValue(QStringLiteral("fdbl1"), s.increment);
        p.setValue(QStringLiteral("fdbl2"), s.fee);
        // Each row is posted before the next AddStep, so no half-filled step is left open when the
        // card saves.
        p.post();
    }
}

// Reads the steps from the database, not from the card, as one text per step: number:start-end
// method increment/fee. The first graded step below gives "1:0-1000 固定值 0/120". An item without
// steps gives an empty list.
QStringList storedSteps(db::Connection &con, const QString &item)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fdbl3, fdblstart, fdblend, fstr1, fdbl1, fdbl2 from gxprice1"
                                     " where fstrGxName2 = :n order by fdbl3"),
                      {{QStringLiteral("n"), item}});
    while (r.next())
        out << QStringLiteral("%1:%2-%3 %4 %5/%6")
                   .arg(r.value(0).toDouble())
                   .arg(r.value(1).toDouble())
                   .arg(r.value(2).toDouble())
                   .arg(r.value(3).toString())
                   .arg(r.value(4).toDouble())
                   .arg(r.value(5).toDouble());
    return out;
}

// Must keep the same text layout as storedSteps, since the two lists are compared as strings.
// Numbers run from 1 in list order; the stored number is a double and this one an int, but both
// print as "1".
QStringList expectedSteps(const Steps &steps)
{
    QStringList out;
    int i = 0;
    for (const Step &s : steps)
        out << QStringLiteral("%1:%2-%3 %4 %5/%6").arg(++i).arg(s.start).arg(s.end).arg(s.method).arg(s.increment).arg(s.fee);
    return out;
}

// The type of the expected value picks the comparison, because the database may hand the same
// field back in another type.
bool sameValue(const QVariant &stored, const QVariant &expected)
{
    // A flag counts as set when it is not 0, so a stored null matches an expected false.
    if (expected.typeId() == QMetaType::Bool)
        return (stored.toInt() != 0) == expected.toBool();
    // qFuzzyCompare scales its tolerance by the smaller operand and so fails to be tolerant near
    // 0. Adding 1 to both sides avoids that: 0.45 is compared as 1.45. A stored null reads as 0.
    if (expected.typeId() == QMetaType::Double)
        return qFuzzyCompare(1 + stored.toDouble(), 1 + expected.toDouble());
    // Everything else is compared as text, and a null matches an empty string. An integer literal
    // in a test row would land here too, so amounts are written as doubles, such as 100.0.
    return stored.toString() == expected.toString();
}
} // namespace

class TechnicsPriceCardTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { SetEdition(Edition::Full); }
    // QTest runs this even when a check has failed, so a failure inside simpleCard does not leave
    // the simple edition on for later tests.
    void cleanup() { SetEdition(Edition::Full); }

    // Every pricing method's item is stored with the fields the costing reads, and read back.
    void storedAndReloaded_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<Steps>("steps");
        // One fixed step and one that grows: after saving they should read "1:0-1000 固定值 0/120"
        // and "2:1001-10000 按递增变化 1000/80".
        const Steps graded{{0, 1000, QStringLiteral("固定值"), 0, 120}, {1001, 10000, QStringLiteral("按递增变化"), 1000, 80}};
        const QVariantMap prices{{"fbitBj", true}, {"fdblPrice", 0.45}, {"fdblPrice1", 0.42}, {"fdblPrice2", 0.4},
                                 {"fstrUnit", "m2"}};
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // Fills in the common prices only where the row has no value of its own. The plate
            // sets row keeps its unit "块", while the graded sheets row gets "m2".
            auto with = [&prices](QVariantMap more) {
                for (auto it = prices.cbegin(); it != prices.cend(); ++it)
                    if (!more.contains(it.key()))
                        more.insert(it.key(), it.value());
                return more;
            };
            // Each ticked limit comes with its amount: fbit1 with fdblGzjg, fbit2 with fdblDjx,
            // fbit3 with fdblDjd. Save refuses a ticked limit without one, as refusedSaves shows.
            QTest::addRow("%s area with bounds", e)
                << d << "印后" << "按印张面积"
                << with({{"fstrGxName2", "特种膜"}, {"fstrGxId2", "TZM"}, {"fbit1", true}, {"fdblGzjg", 100.0},
                         {"fbit2", true}, {"fdblDjx", 0.05}, {"fbit3", true}, {"fdblDjd", 0.8}, {"fstr4", "内部加工"},
                         {"fstr3", "按印张数"}, {"fstr5", "张"}, {"fdblWage", 0.01}, {"fdbl3", 0.25}, {"fbit5", true},
                         {"fdbl2", 80.0}, {"fbitSc", true}, {"fbitYb", false}, {"fbitNYb", true}})
                << Steps{};
            QTest::addRow("%s sheets graded", e) << d << "印后" << "按印张数量(分级)" << with({{"fstrGxName2", "压纹"}}) << graded;
            QTest::addRow("%s products graded", e)
                << d << "印后" << "按产品数量(分级)"
                << with({{"fstrGxName2", "粘盒"}, {"fbit4", true}, {"fdbl1", 4.0}}) << Steps{{0, 500, QStringLiteral("固定值"), 0, 90}};
            QTest::addRow("%s plate sets", e) << d << "印前" << "按色数*付数"
                                              << with({{"fstrGxName2", "CTP出版"}, {"fdbl5", 20000.0}, {"fstrUnit", "块"}}) << Steps{};
            QTest::addRow("%s start price", e) << d << "印刷" << "按起印价+千印*(色数+专色*2)"
                                               << with({{"fstrGxName2", "四色"}, {"fbit1", true}, {"fdblGzjg", 300.0},
                                                        {"fstrUnit", "千印"}})
                                               << Steps{};
            QTest::addRow("%s start price graded", e) << d << "印刷" << "按起印价+千印*(色数+专色*2)(分级)"
                                                      << with({{"fstrGxName2", "大批量"}}) << graded;
            QTest::addRow("%s printing quantity", e) << d << "印刷" << "指定数量" << with({{"fstrGxName2", "打样"}}) << Steps{};
            QTest::addRow("%s sub-item free above", e)
                << d << "印后" << "按固定价格"
                << with({{"fstrGxName2", "覆膜版2"}, {"fstr2", "光膜"}, {"fbit6", true}, {"fdbl4", 5000.0}}) << Steps{};
            QTest::addRow("%s stage without methods", e) << d << "外协" << "按面积计价" << with({{"fstrGxName2", "外协加工"}}) << Steps{};
            // Without fbitBj the item needs neither prices nor a method. The same empty method on
            // a quotation item is refused.
            QTest::addRow("%s not a quotation item", e)
                << d << "印后" << "" << QVariantMap{{"fstrGxName2", "内部工序"}, {"fbitBj", false}, {"fstr4", "发外加工"}} << Steps{};
        }
    }
    void storedAndReloaded()
    {
        QFETCH(QString, stage);
        QFETCH(QString, method);
        QFETCH(QVariantMap, values);
        QFETCH(Steps, steps);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // The card is given no connection, so this one must be in use before the card is built.
        // Being declared earlier, it also outlives the card.
        UseConnection use(con);
        seed(con);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_DocuFrm card;
        openCard(card, QStringLiteral("05"), QStringLiteral("覆膜"), stage);
        QCOMPARE(card.ItemQry->state(), db::DataSet::State::Insert);
        // New items are for booklets and other products, nothing else ticked.
        QVERIFY(card.ItemQry->value(QStringLiteral("fbitYb")).toInt() != 0);
        QCOMPARE(card.ItemQry->value(QStringLiteral("fbitBj")).toInt(), 0);
        // A stage may have no list of pricing methods. The combo must then be empty, and the
        // method goes in as plain text.
        const bool listed = !technics::PricingMethods(stage).isEmpty();
        QCOMPARE(card.combo(QStringLiteral("fstr1"))->items().isEmpty(), !listed);
        if (!method.isEmpty() && listed) {
            QVERIFY(card.combo(QStringLiteral("fstr1"))->items().contains(method));
            card.chooseMethod(method);
        } else if (!method.isEmpty()) {
            // Added to the values so that setValues writes it with the other fields and the loop
            // after reloading checks it as well.
            values.insert(QStringLiteral("fstr1"), method); // typed: no list for this stage
        }
        // The steps grid follows a chosen method; without one it stays as it was (on at first).
        QCOMPARE(card.gradedOn(), method.isEmpty() || !listed || technics::IsGradedMethod(method));
        addSteps(card, steps);
        setValues(*card.ItemQry, values);
        // On failure the card's own messages and errors, joined with a bar, tell which check
        // refused the save.
        QVERIFY2(card.Save(), qPrintable(dialogs.texts(Kind::Message).join(u'|') + dialogs.texts(Kind::Error).join(u'|')));

        const QString name = values.value(QStringLiteral("fstrGxName2")).toString();
        // A second card has to load the item from the database, so a field the first card held but
        // did not store shows up as a difference.
        TBaseData_TechnicsManage_DocuFrm again;
        openCard(again, QStringLiteral("05"), QStringLiteral("覆膜"), stage, name);
        db::DataSet &d = *again.ItemQry;
        QCOMPARE(d.recordCount(), 1);
        QCOMPARE(d.value(QStringLiteral("fstrGxId")).toString(), QStringLiteral("05"));
        QCOMPARE(d.value(QStringLiteral("fstrGxName")).toString(), QStringLiteral("覆膜"));
        QCOMPARE(d.value(QStringLiteral("fstr1")).toString(), method);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QVERIFY2(sameValue(d.value(it.key()), it.value()), qPrintable(it.key() + u'=' + d.value(it.key()).toString()));
        QCOMPARE(storedSteps(con, name), expectedSteps(steps));
        // Opened on its quotation page, a graded item's steps are in the grid.
        again.PageControl1->setCurrentIndex(1);
        QCOMPARE(again.PriceQry->recordCount(), int(steps.size()));
        // Here the steps grid depends on the method alone. A new card without a chosen method
        // starts with the grid on, but a stored item with an empty or ungraded method opens with
        // it off.
        QCOMPARE(again.gradedOn(), technics::IsGradedMethod(method));
        QCOMPARE(again.PGrdEh->isEnabled(), technics::IsGradedMethod(method));
    }

    // The first failing check names its field; nothing is stored.
    void refusedSaves_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        // This row saves as it stands, as the last case proves. Each refusal changes it in one
        // respect, so the message can be put down to that change.
        const QVariantMap ok{{"fstrGxName2", "新膜"}, {"fbitBj", true}, {"fdblPrice", 1.0}, {"fdblPrice1", 1.0},
                             {"fdblPrice2", 1.0}, {"fstr1", "按印张面积"}};
        // The change replaces values already present, the reverse of the helper in
        // storedAndReloaded_data, where the row's values win over the common ones.
        auto but = [&ok](const QVariantMap &change) {
            QVariantMap v = ok;
            for (auto it = change.cbegin(); it != change.cend(); ++it)
                v.insert(it.key(), it.value());
            return v;
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // Item names must be unique across processes, not just within one: the steps in
            // gxprice1 carry only the item's name.
            QTest::addRow("%s name of another process's item", e) << d << but({{"fstrGxName2", "菲林输出"}}) << GetDuplicateMsg(QStringLiteral("名称"));
            // A name of blanks alone counts as missing.
            QTest::addRow("%s no name", e) << d << but({{"fstrGxName2", "  "}}) << GetRequiredMsg(QStringLiteral("名称"));
            // The other two prices stay at 1.0, so a single empty price is enough to refuse the
            // item.
            QTest::addRow("%s no price", e) << d << but({{"fdblPrice1", QVariant()}}) << GetRequiredMsg(QStringLiteral("报价参数"));
            QTest::addRow("%s no method", e) << d << but({{"fstr1", ""}}) << GetRequiredMsg(QStringLiteral("计价方式"));
            // With the limit ticked, an amount of 0 is refused just like an empty one.
            QTest::addRow("%s minimum total zero", e) << d << but({{"fbit1", true}, {"fdblGzjg", 0.0}}) << GetRequiredMsg(QStringLiteral("总价"));
            // This case and the next expect the same message, so the text alone does not tell
            // which of the two limits was left empty.
            QTest::addRow("%s ceiling empty", e) << d << but({{"fbit3", true}}) << GetRequiredMsg(QStringLiteral("单价"));
            QTest::addRow("%s floor empty", e) << d << but({{"fbit2", true}}) << GetRequiredMsg(QStringLiteral("单价"));
            // An empty message stands for a save that must succeed; the test body derives all its
            // expectations from that.
            QTest::addRow("%s all good", e) << d << ok << QString();
        }
    }
    void refusedSaves()
    {
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_DocuFrm card;
        openCard(card, QStringLiteral("05"), QStringLiteral("覆膜"), QStringLiteral("印后"));
        setValues(*card.ItemQry, values);
        // Counted after the card is opened and filled, so the difference below is the work of Save
        // alone.
        const int before = count(con, QStringLiteral("select count(*) from gxprice"));
        QCOMPARE(card.Save(), message.isEmpty());
        // Comparing the whole list also proves that Save stops at the first failing check and
        // reports it once.
        QCOMPARE(dialogs.texts(Kind::Message), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice")), before + (message.isEmpty() ? 1 : 0));
        if (message.isEmpty())
            QCOMPARE(card.ItemQry->state(), db::DataSet::State::Browse);
    }

    // Steps belong to their item: renumbered at save, renamed with it, deleted with it, never
    // inherited by a later item of the same name.
    void stepsFollowTheirItem_data() { testsupport::addEngineRows(); }
    void stepsFollowTheirItem()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_DocuFrm card;
        openCard(card, QStringLiteral("05"), QStringLiteral("覆膜"), QStringLiteral("印后"), QStringLiteral("光膜"));
        card.PageControl1->setCurrentIndex(1);
        QVERIFY(card.gradedOn());
        QCOMPARE(card.PriceQry->recordCount(), 2);
        // A third step, then the second deleted: 1 and 2 remain, in their order.
        addSteps(card, {{10000, 99999, QStringLiteral("按递增变化"), 1000, 50}});
        QVERIFY(card.SpeedButton1->isVisibleTo(&card)); // adding a step puts the item into edit
        // Positions count from 0, so this is the second of the three steps.
        card.PriceQry->moveTo(1);
        card.DeleteStep();
        QVERIFY2(card.Save(), qPrintable(dialogs.texts(Kind::Message).join(u'|') + dialogs.texts(Kind::Error).join(u'|')));
        // Saving closes the gap left by the deleted step: the step added last becomes number 2,
        // not 3.
        QCOMPARE(storedSteps(con, QStringLiteral("光膜")),
                 (QStringList{"1:0-1000 固定值 0/100", "2:10000-99999 按递增变化 1000/50"}));

        // Renamed: the steps follow, also those the card did not hold.
        setValues(*card.ItemQry, {{QStringLiteral("fstrGxName2"), QStringLiteral("亮膜")}});
        QVERIFY(card.Save());
        // Nothing may stay under the old name, or a later item called 光膜 would pick up these
        // steps.
        QCOMPARE(storedSteps(con, QStringLiteral("光膜")), QStringList{});
        QCOMPARE(storedSteps(con, QStringLiteral("亮膜")).size(), 2);

        // Deleting asks; no keeps everything, yes removes the item with its steps.
        dialogs.answerYesNo(false);
        // DeleteItem returns false when the question is answered with no, so a caller can tell
        // that the item is still there.
        QVERIFY(!card.DeleteItem());
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice where fstrGxName2 = '亮膜'")), 1);
        dialogs.answerYesNo(true);
        QVERIFY(card.DeleteItem());
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice where fstrGxName2 = '亮膜'")), 0);
        QCOMPARE(storedSteps(con, QStringLiteral("亮膜")), QStringList{});

        // Steps left under a name from before (not through this card) do not come back either.
        con.execute(QStringLiteral("insert into gxprice1 (fstrGxName2, fdbl3, fdblstart, fdblend, fstr1) values ('亮膜', 1, 0, 5, '固定值')"));
        // The same card now starts a new item, because openCard clears the item name when none is
        // passed.
        openCard(card, QStringLiteral("05"), QStringLiteral("覆膜"), QStringLiteral("印后"));
        card.PageControl1->setCurrentIndex(1);
        // The new item has no name yet, so the stray row stored under 亮膜 must not be loaded.
        QCOMPARE(card.PriceQry->recordCount(), 0);
        card.chooseMethod(QStringLiteral("按印张数量(分级)"));
        setValues(*card.ItemQry, {{QStringLiteral("fstrGxName2"), QStringLiteral("亮膜")}});
        QVERIFY(card.Save());
        // Saving under the name of the stray row removes that row instead of adopting it, even
        // though the graded method was chosen and no step was entered.
        QCOMPARE(storedSteps(con, QStringLiteral("亮膜")), QStringList{});
        // The item just added is known by its key: deleting it removes that row only.
        dialogs.answerYesNo(true);
        QVERIFY(card.DeleteItem());
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice where fstrGxName2 = '亮膜'")), 0);
        // The seed holds five items. 光膜, renamed to 亮膜, was deleted, and the second 亮膜 was added
        // and deleted again, which leaves four.
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice")), 4);
    }

    // Picking a reporting mode sets its unit and the production captions follow the unit.
    void reportingModeAndCaptions_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("unit");
        QTest::newRow("sheets") << "按印张数" << "张";
        QTest::newRow("thousands below 3000") << "按千印(<3000)" << "千印";
        QTest::newRow("thousands") << "按千印" << "千印";
        // This mode sets no unit of its own, so the "本" put in by the test body must survive.
        QTest::newRow("length leaves the unit") << "按长度" << "本";
    }
    void reportingModeAndCaptions()
    {
        QFETCH(QString, mode);
        QFETCH(QString, unit);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        TBaseData_TechnicsManage_DocuFrm card;
        openCard(card, QStringLiteral("05"), QStringLiteral("覆膜"), QStringLiteral("印后"));
        // A unit none of the other modes sets, so a mode that fails to change it is noticed.
        card.ItemQry->setValue(QStringLiteral("fstr5"), QStringLiteral("本"));
        card.chooseReportingMode(mode);
        QCOMPARE(card.ItemQry->value(QStringLiteral("fstr5")).toString(), unit);
        // Both captions are built from the unit, for example "成本核算(元/千印)" for either of the modes
        // in thousands.
        QCOMPARE(card.CostLbl->text(), QStringLiteral("成本核算(元/") + unit + u')');
        QCOMPARE(card.WageLbl->text(), QStringLiteral("工价(元/") + unit + u')');
        // A typed price of the first class is offered to the other two.
        card.show();
        auto *price = card.edit(QStringLiteral("fdblPrice"));
        // The edit can take keyboard focus only once the card is shown. The price is typed rather
        // than set on the dataset, because it is the edit's input that passes it on to the other
        // classes.
        price->setFocus();
        QTest::keyClicks(price, QStringLiteral("12"));
        QTest::keyClick(price, Qt::Key_Return);
        QCOMPARE(card.ItemQry->value(QStringLiteral("fdblPrice1")).toDouble(), 12.0);
        QCOMPARE(card.ItemQry->value(QStringLiteral("fdblPrice2")).toDouble(), 12.0);
        card.CloseCard();
        // The item was changed but not saved, so closing the card must leave the five seeded items
        // as they were.
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from gxprice")), 5);
    }

    // The simple edition's card: the name is copied into the short name at every post.
    void simpleCard()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con(), -1);
        // Must come before the card is built: the simple edition's card has no PageControl1, and
        // the pointer stays null.
        SetEdition(Edition::Simple);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_DocuFrm card;
        QVERIFY(!card.PageControl1);
        openCard(card, QStringLiteral("05"), QStringLiteral("覆膜"), QStringLiteral("印后"));
        // A new item is a quotation item from the start here, while the full edition's card opens
        // with this flag off.
        QVERIFY(card.ItemQry->value(QStringLiteral("fbitBj")).toInt() != 0);
        setValues(*card.ItemQry, {{QStringLiteral("fstrGxName2"), QStringLiteral("水油")}, {QStringLiteral("fstrmemo"), QStringLiteral("亮光;哑光")}});
        QVERIFY(card.Save());
        // The short name is not set by the test, so it can only come from the card. Joining it to
        // the memo checks both at once, and since a null operand makes the whole result null in
        // SQL, a missing short name cannot pass.
        QCOMPARE(column(sdb.con(), QStringLiteral("select fstrGxId2 || fstrmemo from gxprice where fstrGxName2 = '水油'")),
                 QStringList{"水油亮光;哑光"});
    }
};

TAVREL_TEST(TechnicsPriceCardTest);
#include "TechnicsPriceCardTest.moc"
