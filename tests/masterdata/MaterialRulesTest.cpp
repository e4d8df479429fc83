/*
 * Checks the rules for materials, their stock rows, suppliers and category rights, mostly by
 * running them on a scratch database and reading the tables back with separate SQL. The helpers
 * insert rows directly, past the rules, while materials_() and openStockRows() open datasets with
 * the rules installed, so defaults and refusals arise on insert, post and delete. Messages and
 * yes/no questions go to a scripted dialog service, whose answers have to be queued before the
 * call that asks. Engine tests cross their cases with SQLite and PostgreSQL. cleanup() undoes the
 * process-wide login, edition and stock source settings.
 */
#include "masterdata/MaterialRules.h"

#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/Query.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Several rule functions, such as CopyMaterial() and AddOptionalSupplier(), take no connection, so
// the scratch one is made the common one for the length of a test. Declared after the database,
// the guard is destroyed first and leaves no pointer to a closed connection.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Two categories have a code prefix, ZZ and YM. The third has null, which the copy test needs for
// its failing case.
void addCategories(db::Connection &con)
{
    con.execute(QStringLiteral("insert into productsort (ProductSortID, ProductSortName, SortDefault) values "
                               "('0001', '纸张', 'ZZ'), ('0002', '油墨', 'YM'), ('0003', '无前缀', null)"));
    con.execute(QStringLiteral("insert into Warehouse (WhCode, WhName) values ('01', '原料仓'), ('02', '成品仓')"));
}

// Plain SQL that runs none of the material rules, so a test can set up any code, even ZZ9999 at
// the end of the range. The name is made from the id, which lets copy() recognise the source as
// 材料ZZ0001.
void addMaterial(db::Connection &con, const QString &id, const QString &unit = QStringLiteral("吨"),
                 const QString &category = QStringLiteral("0001"))
{
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrProductUnit, "
                               "fstrProductInPrice) values (:id, :n, :c, :u, 12.5)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("n"), QStringLiteral("材料") + id},
                 {QStringLiteral("c"), category},
                 {QStringLiteral("u"), unit}});
}

// The quantity goes into the opening stock column fdblQcsl, and 0 gives a row without stock. The
// warehouse name is the same for every code, so tests tell warehouses apart by fstrOhID.
void addStockRow(db::Connection &con, const QString &id, const QString &style, const QString &wh, double qty)
{
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrOhID, fstrohname, "
                               "fdatPdDate, fdblQcsl) values (:id, :s, '', :w, '原料仓', :d, :q)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("s"), style},
                 {QStringLiteral("w"), wh},
                 {QStringLiteral("d"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
                 {QStringLiteral("q"), qty}});
}

// Opens the materials the way the card does, with an update table and key for writing back. The
// category is captured by value because the installed rule calls the lambda at a later insert,
// after this function has returned.
std::unique_ptr<db::Query> materials_(db::Connection &con, const QString &category = QStringLiteral("0001"))
{
    auto q = std::make_unique<db::Query>(&con, QStringLiteral("select * from Product order by fstrProductID"));
    q->setUpdateTable(QStringLiteral("Product"));
    q->setKeyFields({QStringLiteral("fstrProductID")});
    materials::InstallMaterialRules(*q, [category] { return std::pair{category, QStringLiteral("纸张")}; });
    q->open();
    return q;
}

// A purchased and sold material as the card fills it: every required field given.
void fillMaterial(db::DataSet &ds, const QString &code)
{
    // insert() comes first because it runs the rule that fills the defaults: the category, the
    // purchase flag and the factors come from there and are not set here. All three units are 张,
    // so no conversion factor is in question, and 157 as grammage fits a sheet material.
    ds.insert();
    ds.setValue(QStringLiteral("fstrProductID"), code);
    ds.setValue(QStringLiteral("fstrProductName"), QStringLiteral("双铜纸"));
    ds.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("张"));
    ds.setValue(QStringLiteral("fstrProductUnit2"), QStringLiteral("张"));
    ds.setValue(QStringLiteral("fstr8"), QStringLiteral("张"));
    ds.setValue(QStringLiteral("FstrCgSupplyId"), QStringLiteral("ZZ0001"));
    ds.setValue(QStringLiteral("fstrProductInPrice"), 0.85);
    ds.setValue(QStringLiteral("fdblXs"), 157);
}

// The lambda tells the row rules which material the rows belong to; a new row takes its id and
// unit from it. Grammage 0 means that a size is not judged as sheet paper.
std::unique_ptr<db::Query> openStockRows(db::Connection &con, const QString &id, const QString &unit, double grammage = 0)
{
    auto q = std::make_unique<db::Query>(&con, QStringLiteral("select * from StockInit where FSTRPRODUCTID = :id order by fintID"));
    q->setUpdateTable(QStringLiteral("StockInit"));
    q->setKeyFields({QStringLiteral("fintID")});
    q->setParam(QStringLiteral("id"), id);
    materials::InstallStockRowRules(*q, [id, unit, grammage] {
        return materials::MaterialOfRows{id, unit, QStringLiteral("材料"), grammage};
    });
    q->open();
    return q;
}

// The purchase-order lines the in-use test reads come with the schema; a database without them
// is one whose purchasing tables are gone.
QString one(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}

void addEngineColumn()
{
    QTest::addColumn<int>("dialect");
}

// Builds every combination of engine and case, with tags such as "sqlite/first". The dialect is
// streamed before fill() adds the rest, so addEngineColumn() must declare its column first.
// Callers name Row explicitly, since it cannot be deduced from a braced list.
template<class Row>
void engineRows(const QList<std::pair<const char *, Row>> &rows, const std::function<void(QTestData &, const Row &)> &fill)
{
    for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
        for (const auto &[name, row] : rows) {
            QTestData &t = QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", name) << d;
            fill(t, row);
        }
}
} // namespace

class MaterialRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The date is fixed because results depend on it: stockRows() expects a new row to be
        // dated 12 December, one day earlier.
        LoginUserId = QStringLiteral("7");
        LoginUserName = QStringLiteral("录入员");
        LoginDate = QDate(2026, 12, 13);
        IsSuperUser = true;
    }
    void cleanup()
    {
        // stockRows() replaces the stock quantity source for a while. Resetting it here keeps a
        // test that fails in between from passing its -3 on to the next one.
        ResetLoginContext();
        SetEdition(Edition::Full);
        materials::SetStockQuantitySource({});
    }

    void nextCode_data()
    {
        addEngineColumn();
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected"); // empty: the range is full
        using R = std::pair<QStringList, QString>;
        // The highest number of the prefix counts, not the first gap: 0007 and 0041 give 0042.
        // Codes with a letter in the tail, such as ZZX123 and ZZ00A9, are passed over, so 0003
        // leads to 0004. After 9999 four digits are used up and no code is given.
        engineRows<R>({{"first", {{}, "ZZ0001"}},
                       {"after 41", {{"ZZ0041", "ZZ0007"}, "ZZ0042"}},
                       {"other prefixes ignored", {{"YM0100", "PR0300"}, "ZZ0001"}},
                       {"non-number tail ignored", {{"ZZX123", "ZZ00A9", "ZZ0003"}, "ZZ0004"}},
                       {"end of range", {{"ZZ9999"}, ""}}},
                      [](QTestData &t, const R &r) { t << r.first << r.second; });
    }
    void nextCode()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        for (const auto &id : existing)
            addMaterial(sdb.con(), id);
        // A full range is reported by an exception, not by an empty code. PostMaterial() turns the
        // same condition into a message, as fullRangeRefused() shows.
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(partners::CodeRangeFull,
                                     materials::NextMaterialCode(sdb.con(), QStringLiteral("ZZ")));
        } else {
            QCOMPARE(materials::NextMaterialCode(sdb.con(), QStringLiteral("ZZ")), expected);
        }
    }

    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << "fstrProductName" << QVariant(QString()) << GetRequiredMsg(QStringLiteral("名称"));
        // A single blank counts as missing, so the field has to be judged after trimming.
        QTest::newRow("category") << "fstrParentProduct" << QVariant(QStringLiteral(" ")) << GetRequiredMsg(QStringLiteral("物料组"));
        QTest::newRow("base unit") << "fstrProductUnit" << QVariant(QStringLiteral(" ")) << GetRequiredMsg(QStringLiteral("基本单位"));
        QTest::newRow("supplier") << "FstrCgSupplyId" << QVariant(QString()) << GetRequiredMsg(QStringLiteral("主要供应商"));
        QTest::newRow("purchase unit") << "fstrProductUnit2" << QVariant(QString()) << GetRequiredMsg(QStringLiteral("采购单位"));
        // 0 is refused because the purchase unit 吨 differs from the base unit 张. With equal units
        // the same 0 would pass and become 1, see equalUnitsFactor().
        QTest::newRow("purchase factor") << "fdblmcgsl" << QVariant(0) << GetRequiredMsg(QStringLiteral("换算系数"));
        QTest::newRow("sales unit") << "fstr8" << QVariant(QString()) << GetRequiredMsg(QStringLiteral("销售单位"));
        QTest::newRow("sales factor") << "fdbl7" << QVariant(0) << GetRequiredMsg(QStringLiteral("换算系数"));
        QTest::newRow("all given") << "" << QVariant() << "";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        // A dataset in memory is enough, because the check works on the fields of the row alone.
        // This also makes it the complete list of fields the check may touch.
        db::DataSet ds;
        for (const char *f : {"fstrProductID", "fstrProductName", "fstrProductName2", "fstrParentProduct", "fstrProductUnit",
                              "fstrProductUnit2", "fstr8", "FstrCgSupplyId"})
            ds.addField(QLatin1String(f), QMetaType::QString);
        for (const char *f : {"fdblXs", "fbitCg", "fbitXs", "fdblmcgsl", "fdbl7", "fdblzjcgjg", "fstrProductInPrice"})
            ds.addField(QLatin1String(f), QMetaType::Double);
        ds.open();
        ds.append();
        // A row that passes every check; each case then spoils one field, so the message can have
        // no other cause. The three units differ, which makes both factors required. The flags are
        // -1 and 1 on purpose: either value counts as set.
        const QVariantMap given{{"fstrProductID", "ZZ0001"}, {"fstrProductName", "双铜纸"}, {"fstrParentProduct", "0001"},
                                {"fstrProductUnit", "张"},     {"fstrProductUnit2", "吨"},   {"fstr8", "令"},
                                {"FstrCgSupplyId", "ZZ0001"},  {"fdblXs", 157},           {"fbitCg", -1},
                                {"fbitXs", 1},                 {"fdblmcgsl", 4000},       {"fdbl7", 500},
                                {"fstrProductInPrice", 0.85}};
        for (auto it = given.begin(); it != given.end(); ++it)
            ds.setValue(it.key(), it.value());
        if (!field.isEmpty())
            ds.setValue(field, value);
        QCOMPARE(materials::MaterialCheckMessage(ds), message);
        if (message.isEmpty()) {
            // The checks complete the short name, keep the grammage of sheets and take the
            // purchase price as the recent price.
            QCOMPARE(ds.value(QStringLiteral("fstrProductName2")).toString(), QStringLiteral("双铜纸"));
            QCOMPARE(ds.value(QStringLiteral("fdblXs")).toDouble(), 157.0);
            QCOMPARE(ds.value(QStringLiteral("fdblzjcgjg")).toDouble(), 0.85);
        }
    }

    // Equal units need no factor: it becomes 1.
    void equalUnitsFactor()
    {
        db::DataSet ds;
        for (const char *f : {"fstrProductID", "fstrProductName", "fstrProductName2", "fstrParentProduct", "fstrProductUnit",
                              "fstrProductUnit2", "fstr8", "FstrCgSupplyId"})
            ds.addField(QLatin1String(f), QMetaType::QString);
        for (const char *f : {"fdblXs", "fbitCg", "fbitXs", "fdblmcgsl", "fdbl7", "fdblzjcgjg", "fstrProductInPrice"})
            ds.addField(QLatin1String(f), QMetaType::Double);
        ds.open();
        ds.append();
        // One value serves all text fields, as only presence matters here. Grammage and prices
        // stay unset, and the expected empty message shows that a kg material needs neither.
        for (const char *f : {"fstrProductID", "fstrProductName", "fstrParentProduct", "FstrCgSupplyId"})
            ds.setValue(QLatin1String(f), QStringLiteral("x"));
        for (const char *f : {"fstrProductUnit", "fstrProductUnit2", "fstr8"})
            ds.setValue(QLatin1String(f), QStringLiteral("kg"));
        ds.setValue(QStringLiteral("fbitCg"), 1);
        ds.setValue(QStringLiteral("fbitXs"), 1);
        ds.setValue(QStringLiteral("fdblmcgsl"), 0);
        ds.setValue(QStringLiteral("fdbl7"), 0);
        QCOMPARE(materials::MaterialCheckMessage(ds), QString());
        // The zeros set above were corrected in the row itself, so the check changes the data it
        // is given and must run before the row is written.
        QCOMPARE(ds.value(QStringLiteral("fdblmcgsl")).toDouble(), 1.0);
        QCOMPARE(ds.value(QStringLiteral("fdbl7")).toDouble(), 1.0);
    }

    // A new material: the defaults, the category's next code at post, one transaction; the
    // simple edition presets "PR" codes; a full range is refused with a message.
    void newMaterial_data()
    {
        addEngineColumn();
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("posted");
        using R = std::tuple<bool, QString, QString>;
        // ZZ0041 and PR0007 are in the table. A typed ZZ0001 is free, yet it has the category's
        // prefix and is renumbered to ZZ0042 at post. XY0003 has another prefix and stays. The
        // simple edition's preset PR0008 also differs from the prefix ZZ, so it is kept.
        engineRows<R>({{"full, category prefix", {false, "ZZ0001", "ZZ0042"}},
                       {"full, other prefix stays", {false, "XY0003", "XY0003"}},
                       {"simple, preset kept", {true, "", "PR0008"}},
                       {"simple, category prefix renumbered", {true, "ZZ0001", "ZZ0042"}}},
                      [](QTestData &t, const R &r) { t << std::get<0>(r) << std::get<1>(r) << std::get<2>(r); });
    }
    void newMaterial()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        QFETCH(bool, simple);
        QFETCH(QString, typed);
        QFETCH(QString, posted);
        SetEdition(simple ? Edition::Simple : Edition::Full);
        addCategories(sdb.con());
        addMaterial(sdb.con(), QStringLiteral("ZZ0041"));
        addMaterial(sdb.con(), QStringLiteral("PR0007"));
        ScriptedDialogService dialogs;
        auto q = materials_(sdb.con());
        q->insert();
        QCOMPARE(q->value(QStringLiteral("fstrProductID")).toString(), simple ? QStringLiteral("PR0008") : QString());
        // The editions store "yes" differently, -1 or 1, so code that reads the flag should test
        // for non-zero and not for 1.
        QCOMPARE(q->value(QStringLiteral("fbitCg")).toInt(), simple ? -1 : 1);
        QCOMPARE(q->value(QStringLiteral("fdblmcgsl")).toDouble(), 1.0);
        QCOMPARE(q->value(QStringLiteral("fstrParentProduct")).toString(), QStringLiteral("0001"));
        QCOMPARE(q->value(QStringLiteral("fstrparentproductname")).toString(), QStringLiteral("纸张"));
        // The first insert served to look at the defaults alone. It is dropped so that
        // fillMaterial() can start a fresh one.
        q->cancel();
        // The argument is evaluated before fillMaterial() inserts, so with nothing typed it comes
        // from the row current after cancel() and not from the new row. The next step therefore
        // sets PR0008 explicitly before posting.
        fillMaterial(*q, typed.isEmpty() ? q->value(QStringLiteral("fstrProductID")).toString() : typed);
        if (typed.isEmpty())
            q->setValue(QStringLiteral("fstrProductID"), QStringLiteral("PR0008"));
        QVERIFY(materials::PostMaterial(*q));
        // The renumbered code must also be in the dataset's current row, not just in the table, or
        // later edits would look for the wrong key.
        QCOMPARE(q->value(QStringLiteral("fstrProductID")).toString(), posted);
        QCOMPARE(one(sdb.con(), QStringLiteral("select fstrProductName2 from Product where fstrProductID = :id"),
                     {{QStringLiteral("id"), posted}}),
                 QStringLiteral("双铜纸"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
    }

    void fullRangeRefused_data() { testsupport::addEngineRows(); }
    void fullRangeRefused()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        addMaterial(sdb.con(), QStringLiteral("ZZ9999"));
        ScriptedDialogService dialogs;
        auto q = materials_(sdb.con());
        fillMaterial(*q, QStringLiteral("ZZ0001"));
        // ZZ0001 itself is free. It has the category's prefix, though, so the post asks for the
        // number after ZZ9999 and fails.
        QVERIFY(!materials::PostMaterial(*q));
        // The row stays in insert state, so the user's entries are still there for a corrected
        // attempt, and the table keeps its one seeded row.
        QCOMPARE(q->state(), db::DataSet::State::Insert);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 QStringList{partners::CodeRangeFullMessage(QStringLiteral("ZZ"))});
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from Product")), QStringLiteral("1"));
    }

    // Tons without grammage ask first; "no" keeps the row unsaved.
    void tonsQuestion_data()
    {
        addEngineColumn();
        QTest::addColumn<bool>("answer");
        engineRows<bool>({{"yes", true}, {"no", false}}, [](QTestData &t, const bool &a) { t << a; });
    }
    void tonsQuestion()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        QFETCH(bool, answer);
        addCategories(sdb.con());
        ScriptedDialogService dialogs;
        // Queued before the post, because the question is asked and answered inside
        // PostMaterial().
        dialogs.answerYesNo(answer);
        auto q = materials_(sdb.con());
        fillMaterial(*q, QStringLiteral("ZZ0001"));
        // All three units become 吨 together, so no factor check can refuse the row first. The
        // grammage from fillMaterial() has to go back to 0, as 157 would leave nothing to ask.
        for (const char *f : {"fstrProductUnit", "fstrProductUnit2", "fstr8"})
            q->setValue(QLatin1String(f), QStringLiteral("吨"));
        q->setValue(QStringLiteral("fdblXs"), 0);
        QCOMPARE(materials::PostMaterial(*q), answer);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo), QStringList{materials::TonsWithoutGrammageQuestion()});
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from Product")), answer ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Deleting: refused while the material is used (stock ledger, opening stock, purchase order)
    // unless the option says so; otherwise the stock rows go with it in one transaction.
    void remove_data()
    {
        addEngineColumn();
        QTest::addColumn<QString>("usage");  // ledger, requisition, opening, order, none
        QTest::addColumn<bool>("option");    // YbszCbm36: delete regardless of stock
        QTest::addColumn<QString>("refusal"); // empty: deleted
        // Both editions read the stock ledger and the purchase orders (the view MasterDataUse).
        using R = std::tuple<QString, bool, QString>;
        // The refusal names the first place of use: opening stock by its being non-zero, a ledger
        // entry by document kind and number, an order by its number. RKD becomes 入库单 and LLD
        // becomes 领料单 in the text. The last case has the same 300 in stock as the second and is
        // deleted because of the option.
        engineRows<R>({{"unused", {"none", false, ""}},
                       {"opening stock", {"opening", false, "物料已被系统调用,详情:期初库存中数据不为零"}},
                       // A stock movement is named by its document, not by its ledger code.
                       {"ledger", {"ledger", false, "物料已被系统调用,详情:入库单 单号RKD202612000001"}},
                       {"requisition ledger", {"requisition", false, "物料已被系统调用,详情:领料单 单号LLD202612000001"}},
                       {"order", {"order", false, "物料已被采购订单调用,详情:单号2612001"}},
                       {"option ignores stock", {"opening", true, ""}}},
                      [](QTestData &t, const R &r) { t << std::get<0>(r) << std::get<1>(r) << std::get<2>(r); });
    }
    void remove()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        QFETCH(QString, usage);
        QFETCH(bool, option);
        QFETCH(QString, refusal);
        // Pairs each engine with an edition: SQLite runs as the simple one, PostgreSQL stays with
        // the full one. The expected texts are the same for both.
        if (db::Dialect(sdb.con().dialect()) == db::Dialect::SQLite)
            SetEdition(Edition::Simple);
        auto &con = sdb.con();
        addCategories(con);
        addMaterial(con, QStringLiteral("ZZ0001"));
        // The stock row is there in every case. With quantity 0 it does not block the deletion,
        // but it has to disappear together with the material.
        addStockRow(con, QStringLiteral("ZZ0001"), QStringLiteral("787*1092"), QStringLiteral("01"),
                    usage == QLatin1String("opening") ? 300 : 0);
        // This material has no Product row; its stock row shows whether the deletion reaches
        // beyond the chosen id.
        addStockRow(con, QStringLiteral("ZZ0002"), QStringLiteral("787*1092"), QStringLiteral("01"), 50);
        // The ledger rows carry no quantity, so the mere presence of a movement is enough to
        // refuse.
        if (usage == QLatin1String("ledger"))
            con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fstrProductID) "
                                        "values ('RKD', 'RKD202612000001', 'ZZ0001')"));
        if (usage == QLatin1String("requisition"))
            con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fstrProductID) "
                                        "values ('LLD', 'LLD202612000001', 'ZZ0001')"));
        if (usage == QLatin1String("order"))
            con.execute(QStringLiteral("insert into stockorderDetail (SOD, fintOrder, fstrProductid) values ('2612001', 1, 'ZZ0001')"));
        // The setting has to be in both places, or one of the two checks would still refuse. The
        // delete before the insert avoids a second row where the schema already brings one.
        if (option) {
            // As the options window stores it: the window and the server's guard both read it.
            OptionList.insert(QStringLiteral("YbszCbm36"), QStringLiteral("-1"));
            con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm36'"));
            con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm36', '-1')"));
        }
        ScriptedDialogService dialogs;
        // An answer is queued just for the cases that get as far as the question. A material in
        // use is refused before anything is asked.
        if (refusal.isEmpty())
            dialogs.answerYesNo(true);
        auto q = materials_(con);
        QVERIFY(q->locate(QStringLiteral("fstrProductID"), QStringLiteral("ZZ0001")));
        QCOMPARE(materials::DeleteMaterial(*q), refusal.isEmpty());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(one(con, QStringLiteral("select count(*) from Product")), refusal.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(one(con, QStringLiteral("select count(*) from StockInit where FSTRPRODUCTID = 'ZZ0001'")),
                 refusal.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        // Another material's stock rows stay.
        QCOMPARE(one(con, QStringLiteral("select count(*) from StockInit where FSTRPRODUCTID = 'ZZ0002'")), QStringLiteral("1"));
    }

    // "No" to the question keeps the material and its rows.
    void removeAnsweredNo_data() { testsupport::addEngineRows(); }
    void removeAnsweredNo()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        addMaterial(sdb.con(), QStringLiteral("ZZ0001"));
        addStockRow(sdb.con(), QStringLiteral("ZZ0001"), QStringLiteral("787*1092"), QStringLiteral("01"), 0);
        ScriptedDialogService dialogs;
        dialogs.answerYesNo(false);
        auto q = materials_(sdb.con());
        // No locate() is needed, as the only material is the current row after opening. Both table
        // and dataset must still hold their row.
        QVERIFY(!materials::DeleteMaterial(*q));
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from StockInit")), QStringLiteral("1"));
        QCOMPARE(q->recordCount(), 1);
    }

    void sizeReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("baseUnit");
        QTest::addColumn<double>("grammage");
        QTest::addColumn<QString>("sizeUnit"); // AdhesiveMaterialUnit
        QTest::addColumn<bool>("final");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("editor");
        const int W = materials::SizeReading::Wait, A = materials::SizeReading::Apply, I = materials::SizeReading::Invalid;
        // With unit m2 the length after the star decides, against a limit of 4000 in mm: 1092 is a
        // sheet, 5000 a roll, 4000 itself already a roll and 3999.9 still a sheet. The width plays
        // no part.
        QTest::newRow("m2 sheet, mm") << "787*1092" << "m2" << 0.0 << "mm" << false << A << "787*1092" << "张" << "787*1092";
        QTest::newRow("m2 roll, mm") << "787*5000" << "M2" << 0.0 << "mm" << false << A << "787*5000" << "卷" << "787*5000";
        QTest::newRow("m2 at threshold, mm") << "787*4000" << "m2" << 0.0 << "mm" << false << A << "787*4000" << "卷" << "787*4000";
        QTest::newRow("m2 below threshold, mm") << "787*3999.9" << "m2" << 0.0 << "mm" << true << A << "787*3999.9" << "张" << "787*3999.9";
        // In cm the limit is 400, the same length as 4000 mm, so 400 gives a roll and 399 a sheet.
        QTest::newRow("m2 roll, cm") << "78.7*400" << "m2" << 0.0 << "cm" << false << A << "78.7*400" << "卷" << "78.7*400";
        QTest::newRow("m2 sheet, cm") << "78.7*399" << "m2" << 0.0 << "cm" << false << A << "78.7*399" << "张" << "78.7*399";
        // The stored size is normalised, but the editor keeps what was typed, so the text does not
        // change under the user's hands. A missing leading zero and the full-width point are
        // different: those are corrected in the editor as well.
        QTest::newRow("m2 numbers reformatted") << "0787*01092" << "m2" << 0.0 << "mm" << false << A << "787*1092" << "张" << "0787*01092";
        QTest::newRow("m2 leading point") << "50*.5" << "m2" << 0.0 << "cm" << false << A << "50*0.5" << "张" << "50*0.5";
        QTest::newRow("m2 not a number") << "78A*400" << "m2" << 0.0 << "cm" << false << I << "" << "" << "78A*400";
        // With the length still missing the size is applied, but without a unit, since there is
        // nothing yet to compare with the limit.
        QTest::newRow("m2 no length yet") << "787*" << "m2" << 0.0 << "mm" << false << A << "787*" << "" << "787*";
        QTest::newRow("full-width point") << "78。7*400" << "m2" << 0.0 << "cm" << false << A << "78.7*400" << "卷" << "78.7*400";
        QTest::newRow("sheet paper with grammage") << "787*1092" << "张" << 157.0 << "mm" << false << A << "787*1092" << "张" << "787*1092";
        // The base unit is 张 with a grammage, so paper rules apply: two plain numbers make a
        // sheet, and one letter in the size makes it a roll. Length is no criterion here.
        QTest::newRow("sheet paper, letter in size") << "787*1092A" << "张" << 157.0 << "mm" << false << A << "787*1092A" << "卷" << "787*1092A";
        // Without grammage, and with a unit other than m2, the size says nothing about sheet or
        // roll, so the base unit is used even for a size that looks like a sheet.
        QTest::newRow("no grammage takes base unit") << "787*1092" << "吨" << 0.0 << "mm" << false << A << "787*1092" << "吨" << "787*1092";
        QTest::newRow("no star takes base unit") << "大度" << "kg" << 0.0 << "mm" << false << A << "大度" << "kg" << "大度";
        // The user may be on the way to 1.05. Reading "1." or "1.0" as a number now would give 1
        // and lose the digits being typed, so the reading waits until another digit settles it.
        QTest::newRow("1. waits") << "1." << "m2" << 0.0 << "mm" << false << W << "" << "" << "1.";
        QTest::newRow("1.0 waits") << "1.0" << "m2" << 0.0 << "mm" << false << W << "" << "" << "1.0";
        QTest::newRow("1.05 applied") << "1.05" << "kg" << 0.0 << "mm" << false << A << "1.05" << "kg" << "1.05";
        QTest::newRow("length 400.0 waits") << "78.7*400.0" << "m2" << 0.0 << "cm" << false << W << "" << "" << "78.7*400.0";
        // The final flag marks the end of typing: the same text that waited in the case above is
        // now read as 400 and reaches the roll limit.
        QTest::newRow("final reads 400.0") << "78.7*400.0" << "m2" << 0.0 << "cm" << true << A << "78.7*400" << "卷" << "78.7*400.0";
    }
    void sizeReading()
    {
        QFETCH(QString, typed);
        QFETCH(QString, baseUnit);
        QFETCH(double, grammage);
        QFETCH(QString, sizeUnit);
        QFETCH(bool, final);
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, unit);
        QFETCH(QString, editor);
        // ReadSize() has no parameter for the size unit and takes it from this global, so it must
        // be set before the call.
        AdhesiveMaterialUnit = sizeUnit;
        const materials::SizeReading r = materials::ReadSize(typed, baseUnit, grammage, final);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.editorText, editor);
        // Size and unit mean something for Apply alone. For Wait and Invalid just the kind and the
        // editor text are checked.
        if (kind == materials::SizeReading::Apply) {
            QCOMPARE(r.size, stored);
            QCOMPARE(r.unit, unit);
        }
    }

    // Stock rows: the defaults of a new row, the warehouse required, the size read at post, and
    // a row that holds stock is not deleted (and says so).
    void stockRows_data() { testsupport::addEngineRows(); }
    void stockRows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        auto &con = sdb.con();
        addCategories(con);
        addMaterial(con, QStringLiteral("FL0001"), QStringLiteral("m2"));
        AdhesiveMaterialUnit = QStringLiteral("mm");
        ScriptedDialogService dialogs;
        auto q = openStockRows(con, QStringLiteral("FL0001"), QStringLiteral("m2"));
        q->append();
        QCOMPARE(q->value(QStringLiteral("FSTRPRODUCTID")).toString(), QStringLiteral("FL0001"));
        QCOMPARE(q->value(QStringLiteral("fstrproductunit")).toString(), QStringLiteral("m2"));
        // The day before the login date, 13 December 2026.
        QCOMPARE(q->value(QStringLiteral("fdatPdDate")).toDate(), QDate(2026, 12, 12));
        q->setValue(QStringLiteral("fstrproductstyle"), QStringLiteral("1000*5000"));
        // The warehouse is still missing. The refused post leaves the row in insert state, so the
        // test can add the warehouse and post the same row again.
        QVERIFY(!q->post());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("仓库"))});
        QCOMPARE(q->state(), db::DataSet::State::Insert);
        q->setValue(QStringLiteral("fstrOhID"), QStringLiteral("01"));
        q->setValue(QStringLiteral("fstrohname"), QStringLiteral("原料仓"));
        QVERIFY(q->post());
        // The test never set a unit: 5000 mm is past the limit of 4000, so the post itself worked
        // out 卷 from the size.
        QCOMPARE(one(con, QStringLiteral("select fstrBatch from StockInit where fstrproductstyle = '1000*5000'")), QStringLiteral("卷"));
        // A pasted size that is no number is refused at post.
        q->append();
        q->setValue(QStringLiteral("fstrproductstyle"), QStringLiteral("10x*20"));
        q->setValue(QStringLiteral("fstrOhID"), QStringLiteral("01"));
        QVERIFY(!q->post());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), materials::InvalidSizeMessage());
        // Deleting a pending insert only drops it.
        QVERIFY(!materials::DeleteStockRow(*q));
        // The call above returned false because nothing was deleted from the table. No answer had
        // been queued, so a pending row is dropped without a question. The row posted earlier
        // remains.
        QCOMPARE(q->state(), db::DataSet::State::Browse);
        QCOMPARE(q->recordCount(), 1);
        // A row without a size takes the base unit.
        q->append();
        q->setValue(QStringLiteral("fstrOhID"), QStringLiteral("02"));
        QVERIFY(q->post());
        QCOMPARE(q->value(QStringLiteral("fstrBatch")).toString(), QStringLiteral("m2"));
        QCOMPARE(q->recordCount(), 2);

        // The opening stock of 12 keeps the first row; the question comes first.
        con.execute(QStringLiteral("update StockInit set fdblQcsl = 12 where fstrproductstyle = '1000*5000'"));
        // The quantity was changed by SQL behind the open dataset, which is not reopened. The text
        // is still expected to be 12, so the stock is not taken from the row as it was loaded.
        QVERIFY(q->locate(QStringLiteral("fstrproductstyle"), QStringLiteral("1000*5000")));
        QCOMPARE(materials::StockRowText(*q), QStringLiteral("12"));
        // Remembers the number of messages so far, so that the check below can demand exactly one
        // more for this refusal.
        const int shown = int(dialogs.texts(ScriptedDialogService::Kind::Message).size());
        dialogs.answerYesNo(true);
        // The answer was yes and the row is kept all the same: the stock is checked after the
        // question, and agreement cannot override it.
        QVERIFY(!materials::DeleteStockRow(*q));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo).last(), materials::StockRowQuestion());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), shown + 1);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), materials::StockRowHoldsStockMessage());
        QCOMPARE(one(con, QStringLiteral("select count(*) from StockInit")), QStringLiteral("2"));
        // Negative stock shows as 0 but still keeps the row.
        materials::SetStockQuantitySource([](auto &&...) { return -3.0; });
        // Display and rule part ways here. The text stops at 0, while the deletion looks at the
        // real -3 and refuses, as any quantity other than 0 keeps the row. The empty source set
        // afterwards brings back the normal calculation.
        QCOMPARE(materials::StockRowText(*q), QStringLiteral("0"));
        dialogs.answerYesNo(true);
        QVERIFY(!materials::DeleteStockRow(*q));
        materials::SetStockQuantitySource({});
        // An issue took the 12 the opening holds: the key stands at 0, and the opening stays all
        // the same (without it the issue would have taken from nothing).
        con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                                   "fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                                   "values ('LLD', 'L1', 1, :d, 'FL0001', '1000*5000', '', '01', '原料仓', -12, -12, 1, -12)"),
                    {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
        // 12 opening minus 12 issued gives 0, so the stock check no longer holds the row. The
        // movement does, and the message is a different one from before.
        QCOMPARE(materials::StockRowText(*q), QStringLiteral("0"));
        dialogs.answerYesNo(true);
        QVERIFY(!materials::DeleteStockRow(*q));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), materials::StockRowHasMovementsMessage());
        QCOMPARE(one(con, QStringLiteral("select count(*) from StockInit")), QStringLiteral("2"));
        // "No" keeps a row without stock; "yes" deletes it.
        QVERIFY(q->locate(QStringLiteral("fstrOhID"), QStringLiteral("02")));
        // The second row, in warehouse 02, has neither stock nor movements, so the answer alone
        // decides. After a "no" it is still current and can be asked about again.
        dialogs.answerYesNo(false);
        QVERIFY(!materials::DeleteStockRow(*q));
        dialogs.answerYesNo(true);
        QVERIFY(materials::DeleteStockRow(*q));
        QCOMPARE(one(con, QStringLiteral("select count(*) from StockInit")), QStringLiteral("1"));
        // Nor does the opening the issue took from move to another day: the issue would stand
        // before it.
        QVERIFY(q->locate(QStringLiteral("fstrproductstyle"), QStringLiteral("1000*5000")));
        // One row is left, so the query needs no condition. The date is kept as the engine's own
        // text and compared with itself later, which avoids the difference in date formats.
        const QString day = one(con, QStringLiteral("select fdatPdDate from StockInit"));
        q->edit();
        q->setValue(QStringLiteral("fdatPdDate"), QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
        // The quantity is untouched; the change of date alone is refused. cancel() then ends the
        // edit, and the stored day must be the one read before.
        QVERIFY(!q->post());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), materials::StockRowDateMovedMessage());
        q->cancel();
        QCOMPARE(one(con, QStringLiteral("select fdatPdDate from StockInit")), day);
    }

    // The copy takes the category's next code, every column and the optional suppliers, not the
    // stock rows; an unknown material or a category without prefix fails.
    void copy_data()
    {
        addEngineColumn();
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("expected"); // empty: fails
        using R = std::tuple<QString, QString, QString>;
        // ZZ0001 and ZZ0002 exist, so a copy within the category becomes ZZ0003. In category 0002
        // the prefix YM has no codes yet and starts at YM0001. The two failing cases return an
        // empty code.
        engineRows<R>({{"same category", {"ZZ0001", "0001", "ZZ0003"}},
                       {"into another category", {"ZZ0001", "0002", "YM0001"}},
                       {"unknown material", {"ZZ0404", "0001", ""}},
                       {"category without prefix", {"ZZ0001", "0003", ""}}},
                      [](QTestData &t, const R &r) { t << std::get<0>(r) << std::get<1>(r) << std::get<2>(r); });
    }
    void copy()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        QFETCH(QString, source);
        QFETCH(QString, category);
        QFETCH(QString, expected);
        auto &con = sdb.con();
        if (con.dialect() == db::Dialect::SQLite)
            SetEdition(Edition::Simple);
        addCategories(con);
        addMaterial(con, QStringLiteral("ZZ0001"));
        addMaterial(con, QStringLiteral("ZZ0002"));
        // The doubled quote is SQL for it's. The copy has to carry the single quote over unharmed,
        // which fails if values are pasted into the statement.
        con.execute(QStringLiteral("update Product set fstrWarehouseName = 'it''s', fdblXs = 157 where fstrProductID = 'ZZ0001'"));
        con.execute(QStringLiteral("insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, "
                                   "fstrLevel) values ('ZZ0001', 'GS0001', '纸业', 6800, '1')"));
        addStockRow(con, QStringLiteral("ZZ0001"), QStringLiteral("787*1092"), QStringLiteral("01"), 10);
        // The blanks around the source show that the id is trimmed before it is looked up.
        QCOMPARE(materials::CopyMaterial(QStringLiteral(" ") + source + QStringLiteral(" "), category), expected);
        if (expected.isEmpty()) {
            // A failed copy leaves no half-made material behind: the two seeded rows are all there
            // is.
            QCOMPARE(one(con, QStringLiteral("select count(*) from Product")), QStringLiteral("2"));
            return;
        }
        const QVariantMap p{{QStringLiteral("id"), expected}};
        QCOMPARE(one(con, QStringLiteral("select fstrProductName from Product where fstrProductID = :id"), p),
                 QStringLiteral("材料ZZ0001"));
        QCOMPARE(one(con, QStringLiteral("select fstrWarehouseName from Product where fstrProductID = :id"), p), QStringLiteral("it's"));
        QCOMPARE(one(con, QStringLiteral("select fstrParentProduct from Product where fstrProductID = :id"), p), category);
        // Compared as a number, since engines may write the same price as 6800 or 6800.0.
        QCOMPARE(one(con, QStringLiteral("select fdblProductPrice from ProductSupply where fstrproductid = :id"), p).toDouble(), 6800.0);
        QCOMPARE(one(con, QStringLiteral("select count(*) from StockInit where FSTRPRODUCTID = :id"), p), QStringLiteral("0"));
    }

    // Optional suppliers: a supplier added twice keeps one row with the new price (a number, also
    // in the simple edition); a quote in the name is kept; removing takes the one row.
    void optionalSuppliers_data() { testsupport::addEngineRows(); }
    void optionalSuppliers()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        auto &con = sdb.con();
        // The third call repeats the first pair with the price 6650.25 and must update it. The
        // fourth uses the same supplier for another material, which has to count as a row of its
        // own: four calls, three rows.
        materials::AddOptionalSupplier(QStringLiteral("ZZ0001"), QStringLiteral("GS0001"), QStringLiteral("O'Neil 纸业"), 6800);
        materials::AddOptionalSupplier(QStringLiteral("ZZ0001"), QStringLiteral("GS0002"), QStringLiteral("华南"), 6700.5);
        materials::AddOptionalSupplier(QStringLiteral("ZZ0001"), QStringLiteral("GS0001"), QStringLiteral("O'Neil 纸业"), 6650.25);
        materials::AddOptionalSupplier(QStringLiteral("ZZ0002"), QStringLiteral("GS0001"), QStringLiteral("O'Neil 纸业"), 1);
        // The query starts without SQL, and OpenOptionalSuppliers() supplies the statement. GS0001
        // is expected first although its price was changed last.
        db::Query q(&con, QString());
        materials::OpenOptionalSuppliers(q, QStringLiteral("ZZ0001"));
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("O'Neil 纸业"));
        QCOMPARE(q.value(QStringLiteral("fstrLevel")).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(QStringLiteral("fdblProductPrice")).toDouble(), 6650.25);
        // Just 6700.5 is above 6700; 6650.25 and 1 are not. The comparison takes place in the
        // database, so a price stored as text would not count correctly.
        QCOMPARE(one(con, QStringLiteral("select count(*) from ProductSupply where fdblProductPrice > 6700")), QStringLiteral("1"));
        // Both keys matter: GS0001 also supplies ZZ0002, and that row has to stay, which leaves
        // two of three.
        materials::RemoveOptionalSupplier(QStringLiteral("ZZ0001"), QStringLiteral("GS0001"));
        QCOMPARE(one(con, QStringLiteral("select count(*) from ProductSupply")), QStringLiteral("2"));
        QCOMPARE(one(con, QStringLiteral("select fstrSupplyid from ProductSupply where fstrproductid = 'ZZ0001'")),
                 QStringLiteral("GS0002"));
    }

    // Category rights: granting twice leaves one row; revoking takes the chosen ones or all.
    void categoryRights_data() { testsupport::addEngineRows(); }
    void categoryRights()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        auto &con = sdb.con();
        // Holder 7 is granted 0001 twice but keeps two rows in all. Holder 8 gets the same
        // category to show that revoking is limited to the given id.
        materials::GrantCategories(QStringLiteral("7"), {{"0001", "纸张"}, {"0002", "油墨"}});
        materials::GrantCategories(QStringLiteral("7"), {{"0001", "纸张"}});
        materials::GrantCategories(QStringLiteral("8"), {{"0001", "纸张"}});
        QCOMPARE(one(con, QStringLiteral("select count(*) from ProductPowerTable where CustomerID = '7'")), QStringLiteral("2"));
        materials::RevokeCategories(QStringLiteral("7"), {QStringLiteral("0001")});
        QCOMPARE(one(con, QStringLiteral("select ProductSortID from ProductPowerTable where CustomerID = '7'")), QStringLiteral("0002"));
        materials::RevokeAllCategories(QStringLiteral("7"));
        // The one row left in the whole table is the grant of 8.
        QCOMPARE(one(con, QStringLiteral("select count(*) from ProductPowerTable")), QStringLiteral("1"));
    }

    // A quote in every text field of the card reads back as typed.
    void quotesReadBack_data() { testsupport::addEngineRows(); }
    void quotesReadBack()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        ScriptedDialogService dialogs;
        auto q = materials_(sdb.con());
        fillMaterial(*q, QStringLiteral("ZZ0001"));
        // These are text columns a user or a lookup may fill. Each gets quotes, a semicolon and a
        // comment mark, followed by its own name, so a value that landed in the wrong column would
        // show as well.
        const QStringList fields{"fstrProductName", "fstrProductName2", "fstrWarehouseName", "FstrCgSupplyName",
                                 "FstrCgSupplyId", "fstrCgShmc", "fstrCgShDm", "fstrXSShmc", "fstrXSShDm", "fstryxqmemo",
                                 "fstrparentproductname"};
        for (const QString &f : fields)
            q->setValue(f, QStringLiteral("a'b\"c;--") + f);
        QVERIFY(materials::PostMaterial(*q));
        // The column name is put into the text because SQL cannot bind identifiers; it comes from
        // the fixed list above. Each column is read by its own query, independent of the dataset
        // that wrote it.
        for (const QString &f : fields)
            QCOMPARE(one(sdb.con(), QStringLiteral("select %1 from Product where fstrProductID = 'ZZ0001'").arg(f)),
                     QStringLiteral("a'b\"c;--") + f);
    }
};

TAVREL_TEST(MaterialRulesTest);
#include "MaterialRulesTest.moc"
