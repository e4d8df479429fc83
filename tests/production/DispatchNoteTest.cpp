// The dispatch note on PostgreSQL: the rows still to be dispatched or ordered, the note's save,
// audit and un-audit with the dispatched mark of the rows it names, and its refusals.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "production/Manu_Dispatching_DocuUnt.h"
#include "production/Manu_Dispatching_Rules.h"
#include "production/ProductionWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/production/DispatchFixture.h"
#include "masterdata/Choice_Pickers.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;
using namespace dispatchfixture;
using Kind = ScriptedDialogService::Kind;

// Stands at the top level of a test, since the names it declares (sdb, con, session, dlg) are used
// by the rest of the body, and since QSKIP and QVERIFY2 leave the test by returning from it. Forms
// declared after it are destroyed before the dialogs, the session and the database they use. The
// last declaration has no semicolon; the one written after the macro closes it.
#define PG_ENV_OF(schema)                                                                                              \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::schema);                        \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg
#define PG_ENV PG_ENV_OF(Migrated)

namespace {
// Answers empty text when no message was shown, as last() must not be called on an empty list.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Loads the in-house rows and ticks the ones at the given list positions into a new note.
void pull(TManu_Dispatching_DocuFrm &w, db::Connection &con, const QList<int> &positions)
{
    // Does the picker's work without its window. The note's master must already be appended, and
    // the query has to stay open until AppendProcessRows returns, because the rows are read from
    // it.
    db::Query rows;
    rows.setConnection(&con);
    production::OpenPgInfo(rows, QString(), false);
    QList<qint64> ticked;
    // Positions count from 0 in list order and are turned into bookmarks, which is how
    // AppendProcessRows is told the ticked rows.
    for (int p : positions)
        ticked << rows.bookmarkAt(p);
    w.AppendProcessRows(rows, ticked);
}

// The Yes is queued before the save runs, so a question asked on the way finds its answer. The
// number is read from the form's master afterwards; whether the save went through is for the
// caller to check, by isEditing or in the database.
QString save(TManu_Dispatching_DocuFrm &w, ScriptedDialogService &dlg)
{
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("SWK")).toString().trimmed();
}
} // namespace

class DispatchNoteTest : public QObject
{
    Q_OBJECT
private slots:
    // Some tests register windows, and the registry outlives a test, so it is emptied after each.
    void cleanup() { ClearWindowRegistry(); }

    // Expected process names in list order for one choice of IsFw and GxName; one set of tickets
    // serves all cases.
    void listedRows_data()
    {
        QTest::addColumn<bool>("outsourced");
        QTest::addColumn<QString>("gx");
        QTest::addColumn<QStringList>("processes");
        // Rows of audited, open tickets by ticket, part, kind; the printing row is "印刷".
        QTest::newRow("in-house, all") << false << QString() << QStringList{"菲林", "印刷", "模切", "覆膜"};
        QTest::newRow("in-house, one process") << false << QStringLiteral("覆膜") << QStringList{"覆膜"};
        // The printing row is stored with the process "四色" but is listed and found as "印刷".
        QTest::newRow("in-house, printing by its name") << false << QStringLiteral("印刷") << QStringList{"印刷"};
        // The outsourced row shows here and in none of the in-house cases.
        QTest::newRow("outsourced, all") << true << QString() << QStringList{"烫金"};
        // Pasted into the statement between quotes, this text would close the string and add a
        // condition that is true for each row. Bound as a value it is merely a process name nobody
        // uses, so the list is empty.
        QTest::newRow("process name bound, not pasted") << false << QStringLiteral("' or ''='") << QStringList{};
    }
    // Unaudited or closed tickets and rows already dispatched stay off the list.
    void listedRows()
    {
        QFETCH(bool, outsourced);
        QFETCH(QString, gx);
        QFETCH(QStringList, processes);
        PG_ENV;
        addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"));
        // The rows go in as post-press, post-press, printing, prepress, while the list is expected
        // as prepress, printing, post-press, so the order cannot come from the order of insertion.
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("模切"), QStringLiteral("封面"), 100);
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
        addProcess(con, QStringLiteral("p"), QStringLiteral("G01"), QStringLiteral("四色"), QStringLiteral("封面"), 100);
        addProcess(con, QStringLiteral("dm"), QStringLiteral("G01"), QStringLiteral("菲林"), QStringLiteral("封面"), 4);
        // The last argument marks the row as outsourced; in the next row the outsourced flag is
        // off and the dispatched one is on, which must keep it off both lists.
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("烫金"), QStringLiteral("封面"), 100, true);
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("糊盒"), QStringLiteral("封面"), 100, false, true);
        // G02 is written with fbitIsCheck 1, and G03 below is open but has fbitbillzf set. Both
        // have a lamination row, so if either counted, "覆膜" would turn up twice in the result.
        addTicket(con, QStringLiteral("G02"), false, QStringLiteral("乙"));
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G02"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
        addTicket(con, QStringLiteral("G03"), true, QStringLiteral("丙"), QStringLiteral("2025-03-01"), true);
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G03"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
        QStringList got;
        // The keys contain ids the database hands out, so only the process name before the first
        // colon is compared.
        for (const QString &row : listed(con, outsourced, gx))
            got << row.section(u':', 0, 0);
        QCOMPARE(got, processes);
    }

    // Lines from the rows; save audits at once and marks the rows, which leave the list; a second
    // audit changes nothing; un-audit gives them back, with their quantity counted as planned on
    // the open note; a row another audited note names stays marked.
    void saveAuditUnaudit()
    {
        PG_ENV;
        addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"), QStringLiteral("2025-03-01"));
        const QString cut = addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("模切"),
                                       QStringLiteral("封面"), 120);
        // The part carries a suffix, so this row also shows that the text before the dash is
        // enough to find the ticket's part.
        const QString film = addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("覆膜"),
                                        QStringLiteral("封面-2"), 80);
        // This order is what the positions 0 and 1 passed to pull refer to.
        QCOMPARE(listed(con, false), (QStringList{QStringLiteral("模切:") + cut, QStringLiteral("覆膜:") + film}));

        TManu_Dispatching_DocuFrm w;
        // The new master row has to exist before rows are pulled, as the pull fills its process
        // too.
        QVERIFY(w.master()->append());
        pull(w, con, {0, 1});
        // The note takes its process from the first row pulled, though the second row has another.
        QCOMPARE(w.master()->value(QStringLiteral("fstrGxName")).toString(), QStringLiteral("模切"));
        QCOMPARE(w.detail()->recordCount(), 2);
        w.detail()->moveTo(1);
        QCOMPARE(w.detail()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("覆膜"));
        QCOMPARE(w.detail()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("封面-2"));
        // The material comes from the ticket's part "封面", although the line's own part reads
        // "封面-2".
        QCOMPARE(w.detail()->value(QStringLiteral("fstr7")).toString(), QStringLiteral("铜版纸"));
        QCOMPARE(w.detail()->value(QStringLiteral("fdblPlanQuantity")).toDouble(), 80.0);
        QCOMPARE(w.detail()->value(QStringLiteral("fstrBianHao")).toString(), QStringLiteral("G01"));
        QCOMPARE(w.detail()->value(QStringLiteral("fdatCheckDate")).toDateTime().date(), QDate(2025, 3, 1));
        // The row's 80 is lowered to 60 and an operator is set, to show that the line saved is the
        // edited one. Even with 20 left unplanned, the row is marked as dispatched below.
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fstrOperator"), QStringLiteral("刘洋"));
        w.detail()->setValue(QStringLiteral("fdblPlanQuantity"), 60.0);
        w.detail()->post();
        const QString no = save(w, dlg);
        // A save that was refused leaves the master in editing; the last message is then printed
        // as the reason.
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        QVERIFY(no.startsWith(QStringLiteral("SWK")));
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from Scgl_SendWorkerMaster where SWK = :n"), {{QStringLiteral("n"), no}}), 1);
        // Operator, quantity and row key are asked for together, so a count of 1 means the edits
        // reached the line that names the lamination row and no other.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Scgl_SendWorkerDetail where SWK = :n and fstrOperator = '刘洋' "
                                            "and fdblPlanQuantity = 60 and fstrSrcKey = :k"),
                        {{QStringLiteral("n"), no}, {QStringLiteral("k"), film}}),
                 1);
        QCOMPARE(mark(con, cut), 1);
        QCOMPARE(mark(con, film), 1);
        // With both marks set nothing waits any more, although one row was planned only in part.
        QCOMPARE(listed(con, false), QStringList());
        // The note is locked and audited: a second audit finds nothing to do.
        QCOMPARE(calcSwk(con, QStringLiteral("1"), no), 1);

        // Another audited note names the lamination row too.
        con.execute(QStringLiteral("insert into Scgl_SendWorkerMaster (SWK, fstr1, fbitIsCheck) values ('SWKX', '已审核', 1)"));
        // The second note is written directly and not audited through the procedure, so the row's
        // mark is still the one the first note set. What follows therefore tests only what
        // un-auditing does to it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Scgl_SendWorkerDetail (SWK, fintOrder, fstr4, fstrSrcKey) values ('SWKX', 1, '覆膜', :k)"),
                    {{QStringLiteral("k"), film}});

        // On an audited note this same action takes the audit back.
        w.CheckActExecute();
        QCOMPARE(w.master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("未定"));
        // The die-cutting row is named by no other audited note and is freed; the lamination row
        // is still held by SWKX.
        QCOMPARE(mark(con, cut), 0);
        QCOMPARE(mark(con, film), 1);
        // The un-audited note still exists with its line of 120, so the row waits again and at the
        // same time shows that quantity as planned.
        auto r = con.exec(QStringLiteral("select fstrSrcKey, fdbl1 from SP_SCGL_Rpt_GetPgInfo(GxName => '', IsFw => '0')"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), cut);
        QCOMPARE(r.value(1).toDouble(), 120.0); // planned on the open note
        // The lamination row must not follow: its mark is still set.
        QVERIFY(!r.next());
        QCOMPARE(calcSwk(con, QStringLiteral("0"), no), 1); // already open
    }

    // The numbers select the branch of the switch in the test; 3 is taken by its default.
    void refusals_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("pull") << 0;
        QTest::newRow("line machine") << 1;
        QTest::newRow("note machine") << 2;
        QTest::newRow("operator") << 3;
    }
    // An audited note refuses the pull and every pick before any window opens.
    void refusals()
    {
        QFETCH(int, command);
        PG_ENV;
        // With the windows registered, a command that failed to refuse could really open its
        // picker, and the check for modal windows would notice it.
        RegisterProductionWindows();
        addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"));
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("模切"), QStringLiteral("封面"), 120);
        TManu_Dispatching_DocuFrm w;
        QVERIFY(w.master()->append());
        pull(w, con, {0});
        // Saving also audits, which is the state the commands have to refuse.
        const QString no = save(w, dlg);
        QCOMPARE(w.master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("已审核"));
        // Makes the only line current, so that the commands working on a line cannot stop for want
        // of one.
        w.detail()->moveTo(0);
        switch (command) {
        case 0: w.PullUndispatchedClick(); break;
        case 1: w.LineMachineClick(); break;
        case 2: w.NoteMachineClick(); break;
        default: w.OperatorClick(); break;
        }
        // All four commands give the same message, so one check serves them all.
        QCOMPARE(lastMessage(dlg), QStringLiteral("不能修改，请先消审单据"));
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());
        // The refusal must leave no trace: the master is not put into editing, and the one stored
        // line is neither doubled nor removed.
        QVERIFY(!w.master()->isEditing());
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Scgl_SendWorkerDetail where SWK = :n"), {{QStringLiteral("n"), no}}), 1);
    }

    // Each case gives the row's table and process, the machine picked, the answer to a question if
    // one is expected, the whole list in order, and the machine left in the cell.
    void machineByProcessKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("answer"); // -1: no question expected; 0 no; 1 yes
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("taken");
        // Each group by machine number.
        const QStringList pressesFirst{"海德堡四色机", "小森双色机", "自动模切机", "覆膜机一号", "模切机一号"};
        // The machine without a kind stands among the others, not with the presses: 0003, 0101 and
        // 0102 come first, then 0001 and 0002.
        const QStringList othersFirst{"自动模切机", "覆膜机一号", "模切机一号", "海德堡四色机", "小森双色机"};
        QTest::newRow("printing row, a press") << "p" << "四色" << "小森双色机" << -1 << pressesFirst << "小森双色机";
        // No keeps the press that addProcess writes on a printing row.
        QTest::newRow("printing row, a laminator refused") << "p" << "四色" << "覆膜机一号" << 0 << pressesFirst << "海德堡四色机";
        QTest::newRow("printing row, a laminator confirmed") << "p" << "四色" << "覆膜机一号" << 1 << pressesFirst << "覆膜机一号";
        QTest::newRow("lamination row, a laminator") << "gx" << "覆膜" << "覆膜机一号" << -1 << othersFirst << "覆膜机一号";
        // A machine without a kind is no press, so a lamination row takes it without a question.
        QTest::newRow("lamination row, untyped machine") << "gx" << "覆膜" << "自动模切机" << -1 << othersFirst << "自动模切机";
        // A post-press row comes without a machine, so after No the cell is still empty.
        QTest::newRow("lamination row, a press refused") << "gx" << "覆膜" << "海德堡四色机" << 0 << othersFirst << "";
    }
    // The machine picker of a line (the "..." of "设备") lists the machines of the row's process
    // kind first (a printing row: the presses); one of another kind is asked about before it is
    // taken, and No leaves the cell as it was (a printing row comes with its press).
    void machineByProcessKind()
    {
        QFETCH(QString, table);
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(int, answer);
        QFETCH(QStringList, listed);
        QFETCH(QString, taken);
        PG_ENV;
        RegisterWindow(QStringLiteral("TChoice_SelMachineFrm"), WindowKind::Picker, [] { return new TChoice_SelMachineFrm; });
        // Two presses, one machine without a kind and two of kind "JY". The numbers rise in the
        // order of insertion and give the order within each group.
        con.executeScript(QStringLiteral(
            "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0001', '海德堡四色机', '印刷设备');\n"
            "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0002', '小森双色机', '印刷设备');\n"
            "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0003', '自动模切机', '');\n"
            "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0101', '覆膜机一号', 'JY');\n"
            "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0102', '模切机一号', 'JY');\n"));
        addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"));
        addProcess(con, table, QStringLiteral("G01"), process, QStringLiteral("封面"), 100);
        TManu_Dispatching_DocuFrm w;
        QVERIFY(w.master()->append());
        pull(w, con, {0});
        QCOMPARE(w.detail()->recordCount(), 1);
        // The machine column is one the user shows from the column settings.
        w.DBGridEh1->columnByField(QStringLiteral("fstrEquipment"))->setVisible(true);
        QVERIFY(testsupport::activate(&w));
        QStringList shown;
        // Acts as the person at the picker and must be set before the cell button is clicked,
        // since the picker runs inside that click. It fills shown through the captured reference,
        // which is compared once the click has returned.
        dlg.onModal([&](QWidget *win) {
            // For a window of another type, or one without data, it gives up with 0; shown then
            // stays empty and the comparison with the expected list fails.
            auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(win);
            if (!p || !p->dataSet())
                return 0;
            p->show();
            testsupport::activate(p);
            db::DataSet &rows = *p->dataSet();
            // The names are read first because the click needs a row position: with the presses
            // first, "覆膜机一号" is found at index 3.
            for (int r = 0; r < rows.recordCount(); ++r)
                shown << rows.valueAt(r, rows.fieldIndex(QStringLiteral("fstrMachinName"))).toString().trimmed();
            testsupport::clickCell(p->SelGrd, int(shown.indexOf(machine)), QStringLiteral("fstrMachinName"));
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            p->hide();
            return p->result();
        });
        // An answer is queued only where a question is expected, 1 as Yes and 0 as No; -1 queues
        // nothing.
        if (answer >= 0)
            dlg.answerYesNo(answer == 1);
        QVERIFY2(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrEquipment")), qPrintable(testsupport::focusName()));
        QCOMPARE(shown, listed);
        // No queued answer may be left over, so an expected question that was never asked fails
        // here; the next check counts the questions the other way.
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(dlg.texts(Kind::YesNo).size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            // The words depend on the row: a printing row is told that the machine is not a press,
            // another row that it is one. A printing row is also named "印刷" and not by its stored
            // process "四色".
            const QString kindWords = table == QLatin1String("p") ? QStringLiteral("不是印刷设备") : QStringLiteral("是印刷设备");
            QCOMPARE(dlg.texts(Kind::YesNo).value(0),
                     QStringLiteral("“%1”%2，确定用于“%3”工序吗？").arg(machine, kindWords, table == QLatin1String("p") ? QStringLiteral("印刷") : process));
        }
        QCOMPARE(w.detail()->value(QStringLiteral("fstrEquipment")).toString().trimmed(), taken);
    }

    void storedColumns_data()
    {
        // The statements run in order on a ticket that starts with one product line and one part;
        // shown has five fields divided by bars, and an empty one stays as nothing between two
        // bars.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        // Each step is one statement on the first ticket; "shown" is the list's product names, first size, earliest
        // due day, part size and materials of the ticket's row after the last step.
        const QString line2 = QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fstrProductStyle, "
                                             "fdatJhdate) values ('G01', 2, '附件', '20*10', '2025-01-20')");
        // The fourth field is empty here because addTicket gives the part no size.
        QTest::newRow("name") << QStringList{QStringLiteral("update WorkbillProduct set fstrProductName = '新印件' where GZD = 'G01'")}
                              << QStringLiteral("新印件|90*60|2025-03-01||铜版纸");
        QTest::newRow("style") << QStringList{QStringLiteral("update WorkbillProduct set fstrProductStyle = '40*30' where GZD = 'G01'")}
                               << QStringLiteral("印件01|40*30|2025-03-01||铜版纸");
        QTest::newRow("due day") << QStringList{QStringLiteral("update WorkbillProduct set fdatJhdate = '2025-02-10' where GZD = 'G01'")}
                                 << QStringLiteral("印件01|90*60|2025-02-10||铜版纸");
        // Names are joined in line order and the size comes from the first line, but the due day
        // is the earliest of all lines, here that of the second.
        QTest::newRow("line added") << QStringList{line2} << QStringLiteral("印件01,附件|90*60|2025-01-20||铜版纸");
        QTest::newRow("order") << QStringList{line2, QStringLiteral("update WorkbillProduct set fintOrder = 3 where GZD = 'G01' and fintOrder = 1")}
                               << QStringLiteral("附件,印件01|20*10|2025-01-20||铜版纸");
        QTest::newRow("line deleted") << QStringList{line2, QStringLiteral("delete from WorkbillProduct where GZD = 'G01' and fintOrder = 1")}
                                      << QStringLiteral("附件|20*10|2025-01-20||铜版纸");
        // Without product lines the three product fields are empty, yet the process row stays
        // listed with its material.
        QTest::newRow("last line deleted") << QStringList{QStringLiteral("delete from WorkbillProduct where GZD = 'G01'")}
                                           << QStringLiteral("||||铜版纸");
        // The quantity is in none of the listed columns, so nothing may change.
        QTest::newRow("quantity alone")
            << QStringList{QStringLiteral("update WorkbillProduct set fdblProductQuantity = 5 where GZD = 'G01'")}
            << QStringLiteral("印件01|90*60|2025-03-01||铜版纸");
        // The blanks around the material are trimmed in the list, and the size appears once the
        // part has one.
        QTest::newRow("part changed")
            << QStringList{QStringLiteral("update WorkBillControlGx set Fstr2 = '889*1194', fstrMatNAME = ' 双胶纸 ' where GZD = 'G01'")}
            << QStringLiteral("印件01|90*60|2025-03-01|889*1194|双胶纸");
        // The new part has order 0 and so comes before the existing 1: its material is named first
        // and its size is shown. Its name matches although it is stored with blanks around it.
        QTest::newRow("part row added")
            << QStringList{QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, Fstr2, fstrMatNAME) "
                                          "values ('G01', 0, ' 封面 ', '787*1092', '白卡')")}
            << QStringLiteral("印件01|90*60|2025-03-01|787*1092|白卡,铜版纸");
        // The process row still names "封面-1", for which there is no part any more, so size and
        // material both go empty. Deleting the part gives the same result.
        QTest::newRow("part renamed") << QStringList{QStringLiteral("update WorkBillControlGx set fstrBj = '内页' where GZD = 'G01'")}
                                      << QStringLiteral("印件01|90*60|2025-03-01||");
        QTest::newRow("part deleted") << QStringList{QStringLiteral("delete from WorkBillControlGx where GZD = 'G01'")}
                                      << QStringLiteral("印件01|90*60|2025-03-01||");
    }
    // The list's product and part columns follow every change of a ticket's product lines and
    // parts: after each statement they are what the lines and parts give, worked afresh.
    void storedColumns()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        PG_ENV;
        addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"));
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("覆膜"), QStringLiteral("封面-1"), 100);
        // None of the steps touches this ticket. Its row must come out unchanged at the end, which
        // shows that a change to one ticket does not spill over to another.
        addTicket(con, QStringLiteral("G02"), true, QStringLiteral("乙"));
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G02"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
        // Counts the list rows whose product or part columns differ from a fresh working-out of
        // the same ticket. The left joins keep rows for which nothing is worked out, and "is
        // distinct from" treats two nulls as equal, so a ticket without product lines is no
        // difference, while a null against a value is one.
        const QString differing = QStringLiteral(
            "select count(*) from SP_SCGL_Rpt_GetPgInfo(GxName => '', IsFw => '0') l "
            "left join lateral scgl_dispatch_products_worked(array[l.GZD]) p on true "
            "left join lateral scgl_dispatch_parts_worked(array[l.GZD]) c "
            "on c.fstrBj = split_part(trim(coalesce(l.fstrBjName, '')), '-', 1) "
            "where (l.fstrProductNames, l.fstrProductGG, l.fdatFinishDate, l.Fstr1, l.fstrMat) is distinct from "
            "(p.fstrProductNames, p.fstrProductStyle, p.fdatJhdate, c.Fstr2, c.fstrMatNames)");
        // Checked after each statement and not only after the last, so a column that goes stale in
        // between cannot be covered up by a later step.
        for (const QString &step : steps) {
            con.execute(step);
            QCOMPARE(scalar(con, differing), 0);
        }
        // concat_ws leaves out nulls, which would shift the fields, so each is turned into empty
        // text first. That is how "||||铜版纸" keeps its four bars.
        auto r = con.exec(QStringLiteral("select GZD, concat_ws('|', coalesce(fstrProductNames, ''), coalesce(fstrProductGG, ''), "
                                         "coalesce(to_char(fdatFinishDate, 'YYYY-MM-DD'), ''), coalesce(Fstr1, ''), "
                                         "coalesce(fstrMat, '')) from SP_SCGL_Rpt_GetPgInfo(GxName => '', IsFw => '0')"));
        QStringList rows;
        while (r.next())
            rows << r.value(0).toString() + u'=' + r.value(1).toString();
        QCOMPARE(rows, (QStringList{QStringLiteral("G01=") + shown, QStringLiteral("G02=印件02|90*60|2025-03-01||铜版纸")}));
    }

    // A new note: numbered, open, made now on the login date; without a process it is not saved.
    void newNote()
    {
        PG_ENV;
        // A day set apart from the real clock, so the checks can tell that the date comes from the
        // login and the time from the clock.
        LoginDate = QDate(2025, 6, 30);
        TManu_Dispatching_DocuFrm w;
        const QTime before = QTime::currentTime();
        QVERIFY(w.master()->append());
        const QTime after = QTime::currentTime();
        const QDateTime made = w.master()->value(QStringLiteral("fdatMakeDate")).toDateTime();
        QCOMPARE(made.date(), LoginDate);
        // The time is cut to the full minute, so the lower bound is cut as well: a note made at
        // 10:15:42 reads 10:15:00, which is earlier than the moment taken before it.
        QVERIFY(made.time() >= QTime(before.hour(), before.minute()) && made.time() <= after);
        QCOMPARE(made.time().second(), 0);
        QCOMPARE(w.master()->value(QStringLiteral("fdatCheckDate")).toDateTime(), made);
        QCOMPARE(w.master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("未定"));
        QCOMPARE(w.PrintStateEdt->text(), QStringLiteral("未打印"));
        // The line is typed in by hand with a ticket number but no process, so the note is not
        // empty and the process is what is missing.
        w.detail()->append();
        w.detail()->setValue(QStringLiteral("fstrBianHao"), QStringLiteral("G01"));
        w.detail()->post();
        save(w, dlg);
        // The refused save leaves the note in editing with its input, names the lines in the
        // message, and has written no master row.
        QVERIFY(w.master()->isEditing());
        QVERIFY(lastMessage(dlg).contains(w.LinesCaption));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Scgl_SendWorkerMaster")), 0);
    }

    // The demo company: its audited note keeps the lamination row marked; the finished (audited)
    // demo ticket has nothing waiting, whatever its marks; reopened, its rows wait again, the
    // lamination row once the note is un-audited; the machines of the note's picks exist.
    void demoNote()
    {
        PG_ENV_OF(Demo);
        // The lamination note, and the gluing note of this month the production lists show.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Scgl_SendWorkerMaster where fbitIsCheck = 1")), 2);
        // The note's mark is on the row although the ticket itself is audited, so two reasons keep
        // this row off the list; the steps below take them away one at a time.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WorkbillGx where fbitPg = 1 and fstrGx = '覆膜' "
                                            "and GZD = '%1'")
                                 .arg(testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000001")))),
                 1);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleType where fstrMachineSortDH = 'JY'")), 3);
        // Asks the database anew at each call, so the same line can be used before and after each
        // change.
        auto ofTicket = [&] {
            QStringList out;
            auto r = con.exec(QStringLiteral("select fstrGxName from SP_SCGL_Rpt_GetPgInfo('', '0') where GZD = '%1'").arg(testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000001"))));
            while (r.next())
                out << r.value(0).toString();
            return out;
        };
        QCOMPARE(ofTicket(), QStringList());
        // 0 means the note really was un-audited here; had it been open already, the answer would
        // be 1.
        QCOMPARE(calcSwk(con, QStringLiteral("0"), testsupport::demoNo(QStringLiteral("SWK"), -23, QStringLiteral("000001"))), 0);
        // Freeing the row is not enough: the ticket is still audited, and that alone keeps its
        // rows off the list.
        QCOMPARE(ofTicket(), QStringList());
        // Reopening changes an audited ticket, so it goes by the audit road; check flag and status
        // text are set together, as addTicket writes them for an open ticket.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 0, fstrStatus = '未定' where GZD = '%1'").arg(testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000001"))));
        // Only membership is checked, so the ticket may have further rows waiting. The lamination
        // row can be among them only because its mark was cleared by the un-audit before.
        const QStringList reopened = ofTicket();
        QVERIFY(reopened.contains(QStringLiteral("覆膜")));
        QVERIFY(reopened.contains(QStringLiteral("模切")));
        QVERIFY(reopened.contains(QStringLiteral("印刷")));
    }
};

TAVREL_TEST(DispatchNoteTest);
#include "DispatchNoteTest.moc"
