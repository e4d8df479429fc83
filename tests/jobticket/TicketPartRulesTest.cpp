/*
 * Exercises the job ticket's part rules as plain functions on a database connection, without a
 * window: copy, rename, delete and save of a part, row numbering, the paper amount, the record
 * values and the die search. A database test starts with RULES_ENV, which leaves con in the test's
 * scope, and, except for the die search, calls seedTicket. The command under test runs next, and
 * its effect on the rows is read back over the same connection. paperRowMoney and recordValues
 * work on boxes alone and need neither step. Refusals arrive in two shapes: PartRefused with a
 * text from the C++ commands, db::DbError from the database.
 */
#include "core/LoginContext.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/core/DocFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace jobticket;
using testsupport::ScratchDb;

namespace {
const QString kNo = QStringLiteral("4202612000001");

// Both names are in the map whatever the statement uses: count passes it to queries that have no
// :b, where the part stays at its default.
QVariantMap p(const QString &part = {})
{
    return {{QStringLiteral("g"), kNo}, {QStringLiteral("b"), part}};
}

// -1 stands for a query that gave no row, so a comparison with 0 cannot pass by accident.
int count(db::Connection &con, const QString &sql, const QString &part = {})
{
    auto r = con.exec(sql, p(part));
    return r.next() ? r.value(0).toInt() : -1;
}

// Leaves one part record, A, and three rows in each of the four row tables. A-2 is a suffixed row
// of part A; AB-2 merely begins with the same letter and has no part record of its own, so it
// shows whether a command matches names too widely.
void seedTicket(db::Connection &con, const QString &status)
{
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus) values (:g, :s)"),
                {{QStringLiteral("g"), kNo}, {QStringLiteral("s"), status}});
    // Later tests lean on these figures: fdbl5 = 80 is the quotation cost that quotationCheck
    // measures against, fdbl3 = 500 must survive closedTicketRefuses, and fdbl14 is left null so
    // that a save shows by filling it.
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl3, fdbl5, fstrMatNAME, fstrMemo, fbit5, fdbl16) "
                               "values (:g, 1, 'A', 500, 80, '铜版纸', '1付正反版', 1, 2)"),
                p());
    int order = 1;
    // One number serves all four tables for a part name: A gets 1, A-2 gets 2 and AB-2 gets 3.
    for (const char *part : {"A", "A-2", "AB-2"}) {
        QVariantMap v = p(QString::fromUtf8(part));
        v.insert(QStringLiteral("o"), order++);
        // Prepress holds the part name a second time in fstr2 and post-press in fstr3, so a rename
        // or copy has to change both places together.
        con.execute(QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fstr8, fdbl1, fstrBj, fstr2) values (:g, :o, '制版', '新', 4, :b, :b)"), v);
        con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstrgy, Fstrys, fstr4, fstrBj) values (:g, :o, '四色', '黄品青黑', '要求', :b)"), v);
        con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fstrGx, fdblProductQuantity, fstrBj, fstr3) values (:g, :o, '覆膜', 3, :b, :b)"), v);
        con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductName, fdblProductQuantity, FdblMoney) "
                                   "values (:g, :o, :b, '铜版纸', 520, 1300)"), v);
    }
}

// A row's columns as text, leaving out the row id, the row number and the named part columns.
QStringList rowText(db::Connection &con, const QString &table, const QString &keyColumn, const QString &key,
                    const QStringList &skipped)
{
    auto r = con.exec(QStringLiteral("select * from %1 where GZD = :g and %2 = :b").arg(table, keyColumn), p(key));
    QStringList out;
    // A missing row gives an entry that no real row produces, so a copy that was not made differs
    // from its source. The source row itself has to exist for the comparison to mean anything.
    if (!r.next())
        return {QStringLiteral("<none>")};
    for (int i = 0; i < r.columnCount(); ++i) {
        // Names are compared in lower case, so the lists passed as skipped must be written that
        // way: fstrbj, not fstrBj.
        const QString c = r.fieldName(i).toLower();
        if (c == QLatin1String("fintid") || c == QLatin1String("fintorder") || skipped.contains(c))
            continue;
        // The column name stays in the text, so a failed comparison names the column and two
        // swapped values do not look equal.
        out << c + u'=' + r.value(i).toString();
    }
    return out;
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY2 leave the function they stand in and
// because sdb, con and session must live in the test's own scope. They go in reverse order: the
// session first, the scratch database last.
#define RULES_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket's part commands live in the full edition: no PostgreSQL server in this run");           \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con)

// Each slot that needs a database builds its own, so the tests share no rows. Qt Test pairs a slot
// with the one of the same name ending in _data and runs it once for each data row.
class TicketPartRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The copy carries every column of the part record and of each row, under the new name with
    // the suffix kept; a row of another part whose name starts alike stays alone.
    void copyCarriesEveryColumn()
    {
        RULES_ENV;
        seedTicket(con, TicketOpenStatus);
        // The copy of A must give C and C-2 but no CB-2, which is what swapping the first letter
        // of AB-2 would make.
        CopyPart(con, kNo, QStringLiteral("A"), QStringLiteral("C"), {QStringLiteral("A")});
        const QStringList part{QStringLiteral("fstrbj")};
        QCOMPARE(rowText(con, QStringLiteral("WorkBillControlGx"), QStringLiteral("fstrBj"), QStringLiteral("C"), part),
                 rowText(con, QStringLiteral("WorkBillControlGx"), QStringLiteral("fstrBj"), QStringLiteral("A"), part));
        // The part name has to differ between source and copy, so the columns holding it are left
        // out: fstrBj and fstr2 in prepress, fstrBj and fstr3 in post-press.
        const QStringList pre{QStringLiteral("fstrbj"), QStringLiteral("fstr2")};
        const QStringList post{QStringLiteral("fstrbj"), QStringLiteral("fstr3")};
        for (const char *suffix : {"", "-2"}) {
            const QString from = QStringLiteral("A") + QLatin1String(suffix), to = QStringLiteral("C") + QLatin1String(suffix);
            QCOMPARE(rowText(con, QStringLiteral("WorkBillDMGx"), QStringLiteral("fstrBj"), to, pre),
                     rowText(con, QStringLiteral("WorkBillDMGx"), QStringLiteral("fstrBj"), from, pre));
            QCOMPARE(rowText(con, QStringLiteral("WorkBillPGx"), QStringLiteral("fstrBj"), to, part),
                     rowText(con, QStringLiteral("WorkBillPGx"), QStringLiteral("fstrBj"), from, part));
            QCOMPARE(rowText(con, QStringLiteral("WorkbillGx"), QStringLiteral("fstrBj"), to, post),
                     rowText(con, QStringLiteral("WorkbillGx"), QStringLiteral("fstrBj"), from, post));
            QCOMPARE(rowText(con, QStringLiteral("WorkBillDetail"), QStringLiteral("Fstr2"), to, {QStringLiteral("fstr2")}),
                     rowText(con, QStringLiteral("WorkBillDetail"), QStringLiteral("Fstr2"), from, {QStringLiteral("fstr2")}));
            // fstr2 was left out of the comparison above, so its new text is checked here by
            // itself.
            QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g and fstr2 = :b"), to), 1);
        }
        // like 'C%' would also find a CB-2, so exactly 2 shows that AB-2 was not copied.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 like 'C%'")), 2);
        // The copies take the ticket's next row numbers: still one number per row.
        QCOMPARE(count(con, QStringLiteral("select count(distinct fintOrder) - count(*) from WorkBillDetail where GZD = :g")), 0);
    }

    void copiedRowsStartWithNothingDone_data()
    {
        QTest::addColumn<bool>("otherTicket");
        QTest::newRow("part copied within the ticket") << false;
        QTest::newRow("rows copied from another ticket") << true;
    }
    // Copied rows are new work: no output reported on a process row, none ordered from an
    // outsourcing order or a dispatch note, no material dealt with by a purchase order, whatever
    // the rows they were copied from went through; those keep theirs.
    void copiedRowsStartWithNothingDone()
    {
        QFETCH(bool, otherTicket);
        RULES_ENV;
        seedTicket(con, TicketOpenStatus);
        // Both columns are set although either alone would count as done, so a copy that clears
        // just one of them still fails.
        for (const char *table : {"WorkBillDMGx", "WorkBillPGx", "WorkbillGx"})
            con.execute(QStringLiteral("update %1 set fbitPg = 1, fdblSbQty = 5 where GZD = :g").arg(QLatin1String(table)), p());
        con.execute(QStringLiteral("update WorkbillGx set fbitShow = 1 where GZD = :g"), p());
        con.execute(QStringLiteral("update WorkBillDetail set fbitShow = 1 where GZD = :g"), p());
        // The pattern picks out the copied rows: C% inside the same ticket, where the A rows sit
        // beside them, and % in the second ticket, which starts without rows, so whatever is found
        // there came from the copy.
        QString target = kNo, copied = QStringLiteral("C%");
        if (otherTicket) {
            target = QStringLiteral("4202612000002");
            con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus) values (:g, :s)"),
                        {{QStringLiteral("g"), target}, {QStringLiteral("s"), TicketOpenStatus}});
            CopyTicketContent(con, kNo, target);
            copied = QStringLiteral("%");
        } else {
            CopyPart(con, kNo, QStringLiteral("A"), QStringLiteral("C"), {QStringLiteral("A")});
        }
        // Adds up the rows that show a sign of past work. A null flag or quantity compares as
        // unknown and does not by itself count the row, so null passes as nothing done just as 0
        // does.
        const QString done = QStringLiteral(
            "select (select count(*) from WorkBillDMGx where GZD = :t and fstrBj like :b and (fbitPg <> 0 or fdblSbQty <> 0)) "
            "+ (select count(*) from WorkBillPGx where GZD = :t and fstrBj like :b and (fbitPg <> 0 or fdblSbQty <> 0)) "
            "+ (select count(*) from WorkbillGx where GZD = :t and fstrBj like :b and (fbitPg <> 0 or fdblSbQty <> 0 or fbitShow <> 0)) "
            "+ (select count(*) from WorkBillDetail where GZD = :t and Fstr2 like :b and fbitShow <> 0)");
        const QString rows = QStringLiteral(
            "select (select count(*) from WorkBillDMGx where GZD = :t and fstrBj like :b) "
            "+ (select count(*) from WorkBillPGx where GZD = :t and fstrBj like :b) "
            "+ (select count(*) from WorkbillGx where GZD = :t and fstrBj like :b) "
            "+ (select count(*) from WorkBillDetail where GZD = :t and Fstr2 like :b)");
        // These statements bind the ticket as :t because it changes between target and kNo, while
        // the count helper is tied to kNo.
        auto number = [&](const QString &sql, const QString &ticket, const QString &part) {
            auto r = con.exec(sql, {{QStringLiteral("t"), ticket}, {QStringLiteral("b"), part}});
            return r.next() ? r.value(0).toInt() : -1;
        };
        // Without this a copy that made nothing would pass the next check. Two part names in four
        // tables give 8; the copy of a whole ticket has 12 rows to take over.
        QVERIFY(number(rows, target, copied) >= 8);
        QCOMPARE(number(done, target, copied), 0);
        // A% covers A, A-2 and AB-2 of the source ticket, 12 rows, and every one must still carry
        // its marks.
        QCOMPARE(number(done, kNo, QStringLiteral("A%")), number(rows, kNo, QStringLiteral("A%")));
    }

    // Rename, copy and delete refuse a used name, a dash and an empty name.
    void nameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("used") << QStringLiteral("A") << QStringLiteral("名称相同");
        QTest::newRow("dash") << QStringLiteral("B-1") << QStringLiteral("不能输入\"-\"");
        // A lone blank is refused as empty, so blanks do not make a name.
        QTest::newRow("empty") << QStringLiteral(" ") << QStringLiteral("'名称'不能为空");
    }
    void nameRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        RULES_ENV;
        seedTicket(con, TicketOpenStatus);
        for (int command = 0; command < 2; ++command) {
            // QFAIL records the failure and returns from the slot, so it is reached just when the
            // command let the name through.
            try {
                if (command == 0)
                    RenamePart(con, kNo, QStringLiteral("A"), name, {});
                else
                    CopyPart(con, kNo, QStringLiteral("A"), name, {});
                QFAIL("not refused");
            } catch (const PartRefused &r) {
                QCOMPARE(r.message(), message);
            }
        }
        // Neither command may leave a trace: one part record and the three material rows A, A-2
        // and AB-2, as seeded.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 like 'A%'")), 3);
        // The server refuses a dash too, whoever calls it.
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(QStringLiteral("select SP_GZD_CopyBjGx(:g, 'A', 'X-1')"), p()));
    }

    // Renaming A to B turns A-2 into B-2 in every set (the prepress and post-press part texts
    // too) and leaves AB-2 alone; deleting takes the part with all its rows.
    void renameThenDelete()
    {
        RULES_ENV;
        seedTicket(con, TicketOpenStatus);
        RenamePart(con, kNo, QStringLiteral("A"), QStringLiteral("B"), {});
        for (const char *t : {"WorkBillDMGx", "WorkBillPGx", "WorkbillGx"}) {
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where GZD = :g and fstrBj in ('B', 'B-2')").arg(QLatin1String(t))), 2);
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where GZD = :g and fstrBj = 'AB-2'").arg(QLatin1String(t))), 1);
        }
        // The loop looked at fstrBj; these are the second copies of the part name, which would
        // point at a part that no longer exists if the rename missed them.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g and fstr2 = 'B-2'")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :g and fstr3 = 'B-2'")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 in ('B', 'B-2')")), 2);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = 'B'")), 1);
        // Deleting under the new name also shows that B-2 now belongs to B. AB-2 is the one row
        // left in each row table, and no part record is left because AB-2 was seeded without one.
        DeletePart(con, kNo, QStringLiteral("B"));
        for (const char *t : {"WorkBillDMGx", "WorkBillPGx", "WorkbillGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where GZD = :g").arg(QLatin1String(t))), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g")), 0);
    }

    // A ticket finished meanwhile refuses every part command inside its transaction.
    void closedTicketRefuses()
    {
        RULES_ENV;
        seedTicket(con, QStringLiteral("已审核"));
        PartSave save;
        save.ticket = kNo;
        save.name = QStringLiteral("A");
        // 900 differs from the seeded 500, so a save that slips through shows in fdbl3 below.
        save.record = {{QStringLiteral("fdbl3"), 900}};
        // Wrapped in std::function so that calls with different signatures go through one loop.
        // They hold con and save by reference and run before either goes out of scope.
        const std::function<void()> commands[] = {
            [&] { RenamePart(con, kNo, QStringLiteral("A"), QStringLiteral("B"), {}); },
            [&] { DeletePart(con, kNo, QStringLiteral("A")); },
            [&] { CopyPart(con, kNo, QStringLiteral("A"), QStringLiteral("B"), {}); },
            [&] { SavePart(con, save); },
        };
        for (const auto &command : commands) {
            try {
                command();
                QFAIL("not refused");
            } catch (const PartRefused &r) {
                QCOMPARE(r.message(), TicketClosedText);
            }
        }
        // The stored function is called directly as well: it refuses by itself, with a database
        // error and not with PartRefused.
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(QStringLiteral("select SP_GZD_CopyBjGx(:g, 'A', 'B')"), p()));
        // One condition covers several commands: the name A rules out the rename and the delete,
        // and 500 rules out the save. The three material rows in the next check rule out the copy.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = 'A' and fdbl3 = 500")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g")), 3);
        // A refusal thrown inside a transaction must also end it, otherwise the next command on
        // con would run inside the leftover one.
        QVERIFY(!con.inTransaction());
    }

    // The quotation check runs before anything is written: 10 above the quotation's paper cost
    // saves, more is refused with the record and the material rows as they were.
    void quotationCheck_data()
    {
        // The seeded quotation cost of 80 plus the allowed 10 gives a limit of 90, which itself
        // still saves; 90.01 lies just above it.
        QTest::addColumn<double>("cost");
        QTest::addColumn<bool>("saved");
        QTest::newRow("within") << 90.0 << true;
        QTest::newRow("above") << 90.01 << false;
    }
    void quotationCheck()
    {
        QFETCH(double, cost);
        QFETCH(bool, saved);
        RULES_ENV;
        seedTicket(con, TicketOpenStatus);
        // 45 cut sheets at 2 make the material row's 90 in both cases. The cost under test is
        // passed apart from the boxes, so the outcome depends on cost alone.
        PartBoxes b;
        b.name = QStringLiteral("A");
        b.paperId = QStringLiteral("P1");
        b.paperName = QStringLiteral("铜版纸");
        b.paperPrice = QStringLiteral("2");
        b.cutSheets = QStringLiteral("45");
        b.cuts = QStringLiteral("0");
        PartSave save;
        save.ticket = kNo;
        save.name = QStringLiteral("A");
        save.paperCost = cost;
        save.quotationCheck = true;
        save.record = PartRecordValues(b, cost, true);
        save.materials = PartMaterialRows(b, false);
        try {
            SavePart(con, save);
            // Reaching this line means the save went through, so it fails the 90.01 case; the
            // catch below does the reverse for 90.
            QVERIFY(saved);
        } catch (const PartRefused &r) {
            QVERIFY(!saved);
            QCOMPARE(r.message(), QuotationCostText);
        }
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fdbl14 is null")), saved ? 0 : 1);
        // The part's rows (A and A-2) are rebuilt into the one paper row; AB-2 stays.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g")), saved ? 2 : 3);
        // The new paper row follows AB-2, which keeps number 3, so it gets 4 although A and A-2
        // have freed 1 and 2.
        if (saved)
            QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 = 'A' "
                                               "and FdblMoney = 90 and fdblProductPrice = 2 and fintOrder = 4")), 1);
    }

    // New rows take the ticket's highest number + 1; a column the table lacks writes nothing.
    void rowNumbers()
    {
        RULES_ENV;
        seedTicket(con, TicketOpenStatus);
        // Numbering runs per table as well as per ticket: this call and the next both give 4,
        // because the materials row added here does not move the prepress number.
        QCOMPARE(AppendTicketRow(con, TicketRowTable::Materials, kNo, {{QStringLiteral("Fstr2"), QStringLiteral("A")}}), 4);
        QCOMPARE(AppendTicketRow(con, TicketRowTable::Prepress, kNo, {{QStringLiteral("fstrBj"), QStringLiteral("A")}}), 4);
        // A ticket without rows starts at 1, and an empty value map is enough to add a row.
        QCOMPARE(AppendTicketRow(con, TicketRowTable::Materials, QStringLiteral("OTHER"), {}), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, AppendTicketRow(con, TicketRowTable::Materials, kNo, {{QStringLiteral("nosuch"), 1}}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g")), 4);
        // The number is unique within a ticket, so a second writer cannot take it.
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder) values (:g, 4)"), p()));
    }

    // The paper row's amount by the cut-sheet unit and the paper's unit.
    void paperRowMoney_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("mm");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QStringList>("sheetsWidthLength");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        // In the order sheets, width, length, which is how the test below unpacks them: 100 sheets
        // of 80 x 50.
        const QStringList small{"100", "80", "50"};
        QTest::newRow("web, not m2") << "卷" << "吨" << false << 0.0 << small << 2.0 << 200.0;
        QTest::newRow("web, m2, cm") << "卷" << "m2" << false << 0.0 << small << 2.0 << 100.0; // 50 x 2 x 100 / 100
        // Millimetres divide by 1000 where centimetres divide by 100: 50 x 2 x 100 / 1000 = 10.
        QTest::newRow("web, m2, mm") << "卷" << "m2" << true << 0.0 << small << 2.0 << 10.0;
        QTest::newRow("sheets, 张") << "张" << "张" << false << 0.0 << small << 2.0 << 200.0;
        QTest::newRow("sheets, other") << "张" << "令" << false << 0.0 << small << 2.0 << 200.0;
        QTest::newRow("sheets, m2") << "张" << "m2" << false << 0.0 << small << 2.0 << 8000.0; // 80 x 50 x 2 x 100 / 100
        // Priced per ton: 157 x 515 x 787 x 1092 / 10^12 t at 6800.
        QTest::newRow("sheets, by weight") << "张" << "吨" << false << 157.0 << QStringList{"515", "787", "1092"} << 6800.0
                                           << 472.51;
    }
    void paperRowMoney()
    {
        QFETCH(QString, label);
        QFETCH(QString, unit);
        QFETCH(bool, mm);
        QFETCH(double, factor);
        QFETCH(QStringList, sheetsWidthLength);
        QFETCH(double, price);
        PartBoxes b;
        b.cutSheetUnit = label;
        b.paperUnit = unit;
        b.paperFactor = factor;
        b.cutSheets = sheetsWidthLength.at(0);
        b.cutWidth = sheetsWidthLength.at(1);
        b.cutLength = sheetsWidthLength.at(2);
        // QTEST takes the expected value from the money column. Its comparison of doubles forgives
        // far less than a cent, so the ton row needs an amount rounded to 2 decimals: 0.06948711 x
        // 6800 = 472.5124 becomes 472.51.
        QTEST(PaperRowMoney(b, price, mm), "money");
    }

    // The record: plates 2 x 2 + 1 + 1; cut sheets from press sheets and spoilage over cuts when
    // the automatic figures are on; nothing for unticked plate groups.
    void recordValues()
    {
        PartBoxes b;
        b.pressSheets = QStringLiteral("1001");
        b.spoilage = QStringLiteral("100");
        b.cuts = QStringLiteral("2");
        // 7 is a figure that the calculation below does not give, so it shows when the typed cut
        // sheets are kept and when they are replaced.
        b.cutSheets = QStringLiteral("7");
        b.sheetwise = b.spot = b.workAndTurn = true;
        b.sheetwiseSets = QStringLiteral("2");
        b.spotColours = QStringLiteral("1");
        b.wtSets = QStringLiteral("1");
        b.turnMethod = QStringLiteral("左右翻");
        QVariantMap v = PartRecordValues(b, 12.34567, true);
        QCOMPARE(v.value(QStringLiteral("fdbl16")).toDouble(), 6.0);
        QCOMPARE(v.value(QStringLiteral("fdblMatQty5")).toDouble(), 551.0); // 550.5 rounds up
        QCOMPARE(v.value(QStringLiteral("fdbl14")).toDouble(), 12.3457);
        QCOMPARE(PartRecordValues(b, 1, false).value(QStringLiteral("fdblMatQty5")).toDouble(), 7.0);
        // The sets, colours and turn method stay filled in; just the ticks go. Plates fall to 2 x
        // 2 = 4 and the turn method is stored empty, so the ticks decide and not the texts.
        b.workAndTurn = b.spot = false;
        v = PartRecordValues(b, 1, true);
        QCOMPARE(v.value(QStringLiteral("fdbl16")).toDouble(), 4.0);
        QCOMPARE(v.value(QStringLiteral("fstr3")).toString(), QString());
        // The customer's paper costs the ticket nothing, so a cost of 99 handed in is stored as 0.
        b.customerSupplied = true;
        QCOMPARE(PartRecordValues(b, 99, true).value(QStringLiteral("fdbl14")).toDouble(), 0.0);
        b.offset = true;
        // A typed 0 counts as missing, with the words an empty box gets.
        b.pressWidth = QStringLiteral("0");
        QCOMPARE(BeforePostRefusal(b), QStringLiteral("'上机尺寸宽'不能为空"));
        // The same boxes pass once the part is outsourced; an empty text means there is nothing to
        // refuse.
        b.outsourced = true;
        QCOMPARE(BeforePostRefusal(b), QString());
    }

    // The die search takes the text literally: "%" and "_" match only themselves.
    void dieSearch()
    {
        RULES_ENV;
        // The names are chosen so that unescaped wildcards would give other results: 50% would
        // find D2 as well, and 5_ would find all three.
        con.execute(QStringLiteral("insert into Dminfo (Dmid, fstrlength) values ('D1', '50%盒'), ('D2', '500盒'), ('D3', '5_0')"));
        auto ids = [&](const QString &text) {
            QStringList out;
            auto r = con.exec(DieSearchSql(), {{QStringLiteral("pattern"), DieSearchPattern(text)}});
            while (r.next())
                out << r.value(QStringLiteral("Dmid")).toString().trimmed();
            return out;
        };
        QCOMPARE(ids(QStringLiteral("50%")), QStringList{QStringLiteral("D1")});
        QCOMPARE(ids(QStringLiteral("5_")), QStringList{QStringLiteral("D3")});
        // The leading blank is dropped, and 50 does not occur in 5_0, so D3 stays out. Comparing
        // lists also fixes the order of the results.
        QCOMPARE(ids(QStringLiteral(" 50")), (QStringList{QStringLiteral("D1"), QStringLiteral("D2")}));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the generated .moc has to be included after
// it; without that the meta-object code would be missing at link time.
TAVREL_TEST(TicketPartRulesTest);
#include "TicketPartRulesTest.moc"
