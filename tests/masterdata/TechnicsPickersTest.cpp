/*
 * Drives the process pickers against a scratch database and checks both what they show and what
 * they store. A picker test installs the database as the common connection, seeds it, and sets the
 * edition, phase or process before showing the window. Clicks and keys go through the grid itself,
 * and the SelGx rows they change are read back with separate queries. Lists are compared in order,
 * so the expectations depend on the seeded catalogue. Edition and login are global state, set
 * before each test and reset after it.
 */
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "masterdata/BaseData_TechnicsRules.h"
#include "masterdata/Choice_Technics.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "tests/masterdata/TechnicsFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;
using namespace technicstest;

namespace {
// Walks the dataset with its own cursor and leaves it at the end, so the current record is lost to
// the caller.
QStringList listed(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(field).toString();
    return out;
}

// Reads by row number and leaves the cursor alone. The result also serves as the grid row, which
// holds as long as the grid shows the dataset in its own order; -1 means the process is not
// listed.
int rowOf(db::DataSet &ds, const QString &process)
{
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstrGxName"))).toString() == process)
            return r;
    return -1;
}

// Prepares a user's rows in a session the way the edition's picker does.
QStringList prepare(db::Connection &con, const QString &uid, const QString &session)
{
    // On PostgreSQL one call to the database function both prepares the rows and returns their
    // names.
    if (con.dialect() == db::Dialect::PostgreSQL)
        return column(con, QStringLiteral("select fstrGxName from SP_SCGL_Opr_InitSelGx(:u, :s)"),
                      {{QStringLiteral("u"), uid}, {QStringLiteral("s"), session}});
    // On the other engine preparing and reading are two steps. The names come back in fintID
    // order, which is the order the rows were numbered in.
    technics::InitSelGxRows(con, uid, session);
    // SelGx keeps the user as a number in Fdbl1, so the textual id is converted before it is
    // compared.
    return column(con, QStringLiteral("select fstrGxName from SelGx where Fdbl1 = :u and fstrSession = :s order by fintID"),
                  {{QStringLiteral("u"), uid.toDouble()}, {QStringLiteral("s"), session}});
}

// Clicks the row of the open variant list that shows `name`.
bool clickVariant(TChoice_Technics1Frm &p, const QString &name)
{
    // Returns false when the list is hidden, has no dataset or lacks the name, so a caller's
    // QVERIFY fails there instead of clicking at nothing.
    widgets::DataGrid *list = p.sListGrd;
    if (!list->isVisible() || !list->dataSet())
        return false;
    for (int r = 0; r < list->dataSet()->recordCount(); ++r) {
        if (list->dataSet()->valueAt(r, 0).toString() != name)
            continue;
        // The rectangle is in viewport coordinates, so the click has to go to the viewport and not
        // to the view around it.
        const QRect cell = list->view()->visualRect(list->model()->index(r, 0));
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // Lets the event loop run briefly, so that work the click has queued is done before the
        // caller looks at the result.
        QTest::qWait(20);
        return true;
    }
    return false;
}

// Reads the list's dataset whether or not the list is visible, so callers check visibility
// separately. Without a dataset the result is empty.
QStringList shownVariants(TChoice_Technics1Frm &p)
{
    QStringList out;
    if (db::DataSet *rows = p.sListGrd->dataSet())
        for (int r = 0; r < rows->recordCount(); ++r)
            out << rows->valueAt(r, 0).toString();
    return out;
}

// The field must belong to a column of the grid, since the column found is used at once. Buttons
// that exist but are hidden do not count.
int visibleButtons(TChoice_Technics1Frm &p, const QString &field)
{
    widgets::GridColumn *c = p.SelGrd->columnByField(field);
    int n = 0;
    for (const widgets::EditButton &b : c->editButtons())
        n += b.visible ? 1 : 0;
    return n;
}

// The seeded processes in gxOrder. The rows 0401 and 99 have no phase and no order, and no picker
// here is expected to list them.
const QStringList AllProcesses{"菲林", "设计", "印刷", "覆膜", "模切"};
} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which Qt Test then runs
// once for each row.
class TechnicsPickersTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row, so edition and user are in place before a picker is constructed.
    // The id must read as a number, because it is matched with Fdbl1.
    void init()
    {
        SetEdition(Edition::Full);
        LoginUserId = QStringLiteral("7");
    }
    // Runs after a failed row too, so a test that switched to the simple edition does not pass it
    // on to the next one.
    void cleanup()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
    }

    // The selection rows in catalogue order (the printing row at 5), whatever the phase: a
    // prepress process ordered 12 comes after the post-press ones ordered 5 and 8.
    void selectionRows_data() { testsupport::addEngineRows(); }
    void selectionRows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        sdb.con().execute(QStringLiteral("insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) "
                                         "values ('12', '刀模', '印前', '12', 1, 1, '0')"));
        // The lookup gives null while the window is not registered. Only then are the pickers
        // registered and the lookup repeated, so the test works whether or not an earlier row has
        // registered them.
        auto *p = qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics1Frm")));
        if (!p) {
            RegisterTechnicsPickers();
            p = qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics1Frm")));
        }
        QVERIFY(p);
        p->show();
        QCOMPARE(listed(*p->GxbQry, QStringLiteral("fstrGxName")), AllProcesses + QStringList{"刀模"});
        // Fstrtype carries the phase from gxb.fstr1. The sixth value going back to 印前 shows that
        // the rows are not grouped by phase.
        QCOMPARE(listed(*p->GxbQry, QStringLiteral("Fstrtype")), (QStringList{"印前", "印前", "印刷", "印后", "印后", "印前"}));
        p->close();
    }

    // A click in the tick column ticks and takes the only variant, or leaves the choice open;
    // a second click clears both. Every change is in the user's rows at once.
    void tickColumn_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("sampleBook");
        QTest::addColumn<QString>("process");
        // The names variants() must give, in order; the column after it holds what the tick alone
        // must store, empty where the choice stays open.
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("variant");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // Sub-items and items that are not quoted are never offered.
            QTest::addRow("%s two variants", e) << d << false << "覆膜" << QStringList{"光膜", "哑膜"} << "";
            // Of the four items of 覆膜, 覆膜版 and 覆膜报废 drop out in any case. For a booklet 哑膜 goes as
            // well, because its fbitYb is 0, so 光膜 is the only one left and the tick takes it.
            QTest::addRow("%s booklet: one variant", e) << d << true << "覆膜" << QStringList{"光膜"} << "光膜";
            QTest::addRow("%s one variant", e) << d << false << "菲林" << QStringList{"菲林输出"} << "菲林输出";
            QTest::addRow("%s none", e) << d << false << "模切" << QStringList{} << "";
        }
    }
    void tickColumn()
    {
        QFETCH(bool, sampleBook);
        QFETCH(QString, process);
        QFETCH(QStringList, offered);
        QFETCH(QString, variant);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        TChoice_Technics1Frm p;
        // Set before the window is shown and before variants() is asked, so the list and the tick
        // work from the same choice.
        p.SampleBook = sampleBook;
        p.show();
        QStringList names;
        for (const TechnicsVariant &v : p.variants(process))
            names << v.name;
        QCOMPARE(names, offered);
        const int row = rowOf(*p.GxbQry, process);
        QVERIFY(row >= 0);
        const QVariantMap mine{{QStringLiteral("p"), process}, {QStringLiteral("s"), technics::SelGxSessionKey()}};
        // The coalesce makes a variant that was never set and one that was cleared read alike, as
        // an empty string.
        const QString stored = QStringLiteral("select Fbit1, coalesce(Fstr1, ''), coalesce(Fstr2, '') from SelGx"
                                              " where fstrGxName = :p and fstrSession = :s");
        QVERIFY(testsupport::activate(&p));
        // An unticked row offers no variants.
        QVERIFY(testsupport::clickCell(p.SelGrd, row, QStringLiteral("fstrGxName")));
        // The click before this made the row current without ticking it, so the name cell must not
        // show its button yet.
        QCOMPARE(visibleButtons(p, QStringLiteral("fstrGxName")), 0);
        QVERIFY(testsupport::clickCell(p.SelGrd, row, QStringLiteral("Fbit1"))); // a click in the V column
        {
            // The braces end this result before the next click changes SelGx again.
            auto r = con.exec(stored, mine);
            QVERIFY(r.next());
            // A tick is any nonzero value; the test does not fix which one.
            QVERIFY(r.value(0).toInt() != 0);
            QCOMPARE(r.value(1).toString(), variant);
            // Fstr2 is filled exactly when Fstr1 is; its content is not compared.
            QCOMPARE(r.value(2).toString().isEmpty(), variant.isEmpty());
        }
        // The name cell's "..." lists the variants under it; a click on one takes it.
        if (!offered.isEmpty()) {
            // For two variants the last one is 哑膜, so the open choice gets filled. For a single
            // variant it is the one the tick already took, and taking it again must change
            // nothing.
            QVERIFY(testsupport::clickCellButton(p.SelGrd, row, QStringLiteral("fstrGxName")));
            QVERIFY(p.sListGrd->isVisible());
            QCOMPARE(shownVariants(p), offered);
            QVERIFY(clickVariant(p, offered.last()));
            QVERIFY(!p.sListGrd->isVisible());
            QCOMPARE(column(con, QStringLiteral("select Fstr1 from SelGx where fstrGxName = :p and fstrSession = :s"), mine),
                     QStringList{offered.last()});
            // tickedRows() has to agree with the table: one ticked process, carrying the same
            // variant.
            QCOMPARE(p.tickedRows().size(), 1);
            QCOMPARE(p.tickedRows().first().value(QStringLiteral("Fstr1")).toString(), offered.last());
        }
        // A second click on V clears the tick and the variant with it.
        QVERIFY(testsupport::clickCell(p.SelGrd, row, QStringLiteral("Fbit1")));
        auto r = con.exec(stored, mine);
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        QCOMPARE(r.value(1).toString(), QString());
        QCOMPARE(r.value(2).toString(), QString());
        QVERIFY(p.tickedRows().isEmpty());
        p.close();
    }

    // From the keyboard alone: find the process, Space on V ticks, F2 or Alt+Down on the name
    // lists its variants, Down and Enter take one; Space again clears both.
    void keyboardRoute_data()
    {
        QTest::addColumn<int>("dialect");
        // Key and modifier travel as plain ints and are turned back into Qt types where the key is
        // pressed.
        QTest::addColumn<int>("openKey");
        QTest::addColumn<int>("openModifiers");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s F2", e) << d << int(Qt::Key_F2) << int(Qt::NoModifier);
            QTest::addRow("%s Alt+Down", e) << d << int(Qt::Key_Down) << int(Qt::AltModifier);
        }
    }
    void keyboardRoute()
    {
        QFETCH(int, openKey);
        QFETCH(int, openModifiers);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        TChoice_Technics1Frm p;
        QVERIFY(testsupport::activate(&p));
        // The typing that follows goes to whatever has the focus, so the search field must have it
        // from the start.
        QCOMPARE(testsupport::focusName(), QStringLiteral("QLineEdit/Edit1"));
        testsupport::typeKeys(QStringLiteral("覆膜"));
        testsupport::pressKey(Qt::Key_Down); // into the list, on the process found
        QCOMPARE(p.GxbQry->value(QStringLiteral("fstrGxName")).toString(), QStringLiteral("覆膜"));
        // Column 0 is the tick and column 1 the name. Space and the opening keys act on the
        // current cell, so the column is checked before they are pressed.
        QCOMPARE(p.SelGrd->currentColumn(), 0);
        const QVariantMap mine{{QStringLiteral("p"), QStringLiteral("覆膜")}, {QStringLiteral("s"), technics::SelGxSessionKey()}};
        const QString stored = QStringLiteral("select Fbit1, coalesce(Fstr1, ''), coalesce(Fstr2, '') from SelGx"
                                              " where fstrGxName = :p and fstrSession = :s");
        testsupport::pressKey(Qt::Key_Space);
        // The condition on Fbit1 makes one empty string mean ticked without a variant. An unticked
        // row would give an empty list instead and fail the comparison.
        QCOMPARE(column(con, QStringLiteral("select coalesce(Fstr1, '') from SelGx where fstrGxName = :p and fstrSession = :s and Fbit1 <> 0"), mine),
                 QStringList{QString()});
        testsupport::pressKey(Qt::Key_Right);
        QCOMPARE(p.SelGrd->currentColumn(), 1);
        testsupport::pressKey(Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
        QVERIFY(p.sListGrd->isVisible());
        QCOMPARE(shownVariants(p), (QStringList{"光膜", "哑膜"}));
        // The list opens on its first entry, 光膜, so a single Down reaches 哑膜 and Return takes it.
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!p.sListGrd->isVisible());
        {
            auto r = con.exec(stored, mine);
            QVERIFY(r.next());
            QVERIFY(r.value(0).toInt() != 0);
            QCOMPARE(r.value(1).toString(), QStringLiteral("哑膜"));
        }
        // Escape closes the list and leaves the choice as it was.
        testsupport::pressKey(Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
        QVERIFY(p.sListGrd->isVisible());
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!p.sListGrd->isVisible());
        // The value is still the one taken with Return, so opening the list and leaving it has
        // written nothing.
        QCOMPARE(p.tickedRows().first().value(QStringLiteral("Fstr1")).toString(), QStringLiteral("哑膜"));
        // The name cell is still current after Escape; Space clears the tick only from column 0.
        testsupport::pressKey(Qt::Key_Left);
        QCOMPARE(p.SelGrd->currentColumn(), 0);
        testsupport::pressKey(Qt::Key_Space);
        auto r = con.exec(stored, mine);
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        QCOMPARE(r.value(1).toString(), QString());
        p.close();
    }

    // Two sessions of one user, and another user, each keep their own rows.
    void sessionsKeepTheirRows_data() { testsupport::addEngineRows(); }
    // No window is opened here, so the connection is passed along directly and no UseConnection is
    // needed.
    void sessionsKeepTheirRows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        seed(con);
        QCOMPARE(prepare(con, QStringLiteral("7"), QStringLiteral("A")), AllProcesses);
        QCOMPARE(prepare(con, QStringLiteral("8"), QStringLiteral("A")), AllProcesses);
        // Ticks one row of user 7 in session A by hand. Preparing session B afterwards must leave
        // that tick alone, which the count of 1 confirms.
        con.execute(QStringLiteral("update SelGx set Fbit1 = 1, Fstr1 = '光膜' where fstrGxName = '覆膜' and fstrSession = 'A' and Fdbl1 = 7"));
        QCOMPARE(prepare(con, QStringLiteral("7"), QStringLiteral("B")), AllProcesses);
        const QString ticked = QStringLiteral("select count(*) from SelGx where Fbit1 <> 0 and Fdbl1 = :u and fstrSession = :s");
        QCOMPARE(count(con, ticked, {{QStringLiteral("u"), 7}, {QStringLiteral("s"), QStringLiteral("A")}}), 1);
        // Three preparations of five processes each: user 7 in A, user 8 in A, and user 7 in B.
        QCOMPARE(count(con, QStringLiteral("select count(*) from SelGx")), 15);
        // Rows of a session that ended days ago go at the user's next preparing; the other
        // user's stay whatever their age.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        // One three-day-old row for each user. Only user 7 prepares again below, so of these two
        // rows the one of user 8 must remain.
        for (int user : {7, 8})
            con.execute(QStringLiteral("insert into SelGx (fstrSession, fstrGxName, Fbit1, Fdbl1, fdatCreated) values ('Z', '旧', 0, :u, :d)"),
                        {{QStringLiteral("u"), user}, {QStringLiteral("d"), old}});
        // The same session prepared again starts afresh, and only its own rows.
        QCOMPARE(prepare(con, QStringLiteral("7"), QStringLiteral("A")), AllProcesses);
        // The tick set by hand is gone, because the rows were made anew and not kept.
        QCOMPARE(count(con, ticked, {{QStringLiteral("u"), 7}, {QStringLiteral("s"), QStringLiteral("A")}}), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from SelGx where fstrSession = 'Z'")), 1);
        // Still 15: the five new rows of user 7 in A replaced the old five instead of adding to
        // them, and the other ten were not touched.
        QCOMPARE(count(con, QStringLiteral("select count(*) from SelGx where fstrSession <> 'Z'")), 15);
    }

    // The simple edition's picker offers the processes of one phase.
    void simplePhases_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("prepress") << "印前" << QStringList{"菲林", "设计"};
        QTest::newRow("printing") << "印刷" << QStringList{"印刷"};
        QTest::newRow("post-press") << "印后" << QStringList{"覆膜", "模切"};
        // An empty phase means no restriction.
        QTest::newRow("all") << "" << AllProcesses;
    }
    void simplePhases()
    {
        QFETCH(QString, phase);
        QFETCH(QStringList, rows);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        // Stores true flags as -1, the value this edition's booklet check looks for.
        seed(sdb.con(), -1);
        SetEdition(Edition::Simple);
        TChoice_Technics2Frm p;
        // The phase is set before show(), so the first listing is already restricted.
        p.ProcessPhase = phase;
        p.show();
        QCOMPARE(listed(*p.GxbQry, QStringLiteral("fstrGxName")), rows);
        // Booklet variants there are flagged -1.
        p.SampleBook = true;
        // Three of the four items of 覆膜 have fbitYb -1, and only 哑膜 has 0. Sub-items and unquoted
        // items count here, unlike in the full edition's picker, which offers just 光膜 for a
        // booklet.
        QCOMPARE(p.variants(QStringLiteral("覆膜")).size(), 3);
        p.close();
    }

    // The outsourcing picker lists the variants of the line's process.
    void variantPicker_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QStringList>("rows");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // This picker lists every item of the process, including the sub-item 覆膜版 and the
            // unquoted 覆膜报废, which the selection picker leaves out.
            QTest::addRow("%s process", e) << d << false << "覆膜" << QStringList{"光膜", "哑膜", "覆膜版", "覆膜报废"};
            QTest::addRow("%s without variants", e) << d << false << "模切" << QStringList{};
        }
        // 模切 has no items of its own, so getting all five seeded ones shows that the simple
        // edition ignores the process.
        QTest::addRow("simple: every variant") << int(db::Dialect::SQLite) << true << "模切"
                                               << QStringList{"菲林输出", "光膜", "哑膜", "覆膜版", "覆膜报废"};
    }
    void variantPicker()
    {
        QFETCH(bool, simple);
        QFETCH(QString, process);
        QFETCH(QStringList, rows);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        // The edition has to be switched before the picker is constructed, in case it is read
        // there.
        if (simple)
            SetEdition(Edition::Simple);
        TChoice_TechnicsFrm p;
        // Set before show(), so that the variants listed are those of this process.
        p.ProcessName = process;
        p.show();
        QCOMPARE(listed(*p.TeamQry, QStringLiteral("fstrGxName2")), rows);
        p.close();
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
TAVREL_TEST(TechnicsPickersTest);
#include "TechnicsPickersTest.moc"
