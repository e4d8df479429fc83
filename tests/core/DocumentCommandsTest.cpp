/*
 * Checks the commands of a bill's document window: auditing, deleting, copying, printing and
 * adding, together with the buttons and menu items that offer them. DOC_ENV prepares the tables,
 * the session, the scripted dialogs and the window; a test then writes bills straight into the
 * tables, opens one and runs a command. Results are read back from table flags, log rows and
 * dialog texts on the same connection. The main window, the log writer, the report choice and the
 * super-user flag are shared by the whole program, so helper destructors and cleanup() put them
 * back. Expectations part where IsSimpleEdition() says so.
 */
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <utility>

using testsupport::ScratchDb;
using namespace docfixture;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
// Prefix of the rights' names: with the suffix _DelAct it gives Test_Bill_DocuFrm_DelAct.
const QString Form = QStringLiteral("Test_Bill_DocuFrm");

// The main window's rights actions of the fixture window, each present and enabled or not.
struct Rights
{
    // Parent and owner of the actions, which are deleted along with it.
    QWidget main;
    // Grants all four rights unless told otherwise. The actions are made first and the widget is
    // announced as main window last, so the program does not see a half-filled set.
    explicit Rights(bool check = true, bool del = true, bool print = true, bool add = true)
    {
        set("_CheckAct", check);
        set("_DelAct", del);
        set("_PrintAct", print);
        set("_AddAct", add);
        SetMainWindow(&main);
    }
    // Members are destroyed after this body, so the program's pointer is withdrawn while the
    // widget still exists. Left in place, it would point to a dead object.
    ~Rights() { SetMainWindow(nullptr); }
    // Changes the right if it is already there and makes it otherwise. A different form gives a
    // right of another window, which the copy menu test uses for its targets.
    QAction *set(const char *suffix, bool enabled, const QString &form = Form)
    {
        const QString name = form + QLatin1String(suffix);
        QAction *a = main.findChild<QAction *>(name);
        if (!a) {
            a = new QAction(name, &main);
            // findChild matches the object name, not the text. Without this line a second call
            // would miss the action and add another one of the same name.
            a->setObjectName(name);
        }
        a->setEnabled(enabled);
        return a;
    }
};

// The number stored for a true flag depends on the edition: -1 in the simple one, 1 in the other.
// Tests compare with this function or just with zero, as a fixed 1 would fail in the simple
// edition.
int trueFlag()
{
    return IsSimpleEdition() ? -1 : 1;
}

// A stored bill of one line, made by maker, audited or not.
void storeBill(db::Connection &con, const QString &no, bool audited, const QString &maker = LoginUserName,
               const QString &makerId = LoginUserId)
{
    // Writes past the window, so a bill can start in a state the window's own checks might refuse.
    // The default maker is the user logged in at the moment of the call, since default arguments
    // are evaluated at each call. An empty maker id is stored as null.
    con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrCustomerName, fstrState, fbitIsCheck, fbitPrint, "
                               "fbitbillzf, fstrMakePerson, fstrMakePersonID) values (:no, :party, :state, :chk, 0, 0, :maker, "
                               ":makerId)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("party"), QStringLiteral("华南彩印")},
                 {QStringLiteral("state"), audited ? QStringLiteral("已审") : QStringLiteral("未定")},
                 {QStringLiteral("chk"), audited ? trueFlag() : 0},
                 {QStringLiteral("maker"), maker},
                 {QStringLiteral("makerId"), makerId.isEmpty() ? QVariant() : QVariant(makerId)}});
    // Exactly one line goes with the bill, so storedLines() finds one for a bill that was kept and
    // none for a deleted one.
    con.execute(QStringLiteral("insert into TestBillDetail (TSD, fintOrder, fstrProductID, fdblQuantity) values (:no, 1, 'P1', 2)"),
                {{QStringLiteral("no"), no}});
}

// Borrows count() to read one integer, the flag just as it is stored, so a true may come back as
// -1 or as 1. The column name is pasted into the statement and has to be a literal from the test;
// the number is bound.
int flagOf(db::Connection &con, const char *column, const QString &no)
{
    return count(con, QStringLiteral("select %1 from TestBillMaster where TSD = :n").arg(QLatin1String(column)),
                 {{QStringLiteral("n"), no}});
}

// The whole message has to match, so a changed word or a different bill number gives 0.
int logRows(db::Connection &con, const QString &text)
{
    return count(con, QStringLiteral("select count(*) from UCLog where MSG = :m"), {{QStringLiteral("m"), text}});
}

// Writes the operation log into UCLog on the test's connection, as the simple edition does.
struct LogToTable
{
    // The writer holds a reference to the connection, so the connection must outlive this object.
    // Since it writes on the test's own connection, its rows take part in a transaction that is
    // open there.
    explicit LogToTable(db::Connection &con)
    {
        SetOperationLogWriter([&con](const QString &text) {
            con.execute(QStringLiteral("insert into UCLog (IdUser, MSG, Data) values (1, :m, '20260101000000')"),
                        {{QStringLiteral("m"), text}});
        });
    }
    // Takes the writer away again. Left behind, it would refer to a connection that no longer
    // exists when the next test logs something.
    ~LogToTable() { SetOperationLogWriter({}); }
};

// Rows of a case table for both engines: the case's name prefixed by the engine.
template<class AddCase>
void engineRows(AddCase addCase)
{
    // addCase runs once for each engine and gets a function that starts a row: "own bill" becomes
    // "sqlite/own bill" and then "postgres/own bill".
    QTest::addColumn<int>("dialect");
    for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}})
        addCase([engine, dialect](const char *name) -> QTestData & {
            // The dialect goes in first because its column was added first; the case then streams
            // its own values in the order of its columns.
            return QTest::addRow("%s/%s", engine, name) << int(dialect);
        });
}
} // namespace

// The function's work on the program's database of the engine, its test tables included, rolled
// back when it ends.
#define DOC_ENV                                                                                                        \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                         \
    db::Connection &con = sdb.con();                                                                                   \
    createTables(con);                                                                                                 \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg;                                                                                         \
    TTest_Bill_DocuFrm w

// The names sdb, con, session, dlg and w in the tests come from DOC_ENV and are declared in that
// order. Whatever a test declares after it, such as Rights or LogToTable, is destroyed before the
// window, and the connection goes after both.
class DocumentCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, also after a failed one. The
    // report choice has to go because a test's callback refers to that test's locals.
    void cleanup()
    {
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
        IsSuperUser = false;
    }

    // Function menu and enabled states by bill state and rights; the simple edition's buttons.
    void commandStates_data()
    {
        // Values stand in the order of the columns. Deleting and printing have two columns, as the
        // editions answer differently: in "open, no rights" deletion is on in the full edition and
        // off in the simple one.
        engineRows([](auto row) {
            QTest::addColumn<QString>("state"); // browse, edit, insert
            QTest::addColumn<bool>("audited");
            QTest::addColumn<bool>("rights");
            QTest::addColumn<QString>("checkText");
            QTest::addColumn<bool>("checkVisible");
            QTest::addColumn<bool>("copyTo");
            QTest::addColumn<bool>("copyFrom");
            QTest::addColumn<bool>("delFull");
            QTest::addColumn<bool>("delSimple");
            QTest::addColumn<bool>("printFull");
            QTest::addColumn<bool>("printSimple");
            QTest::addColumn<bool>("closeVisible");
            QTest::addColumn<bool>("checkBtn");
            const QString audit = QStringLiteral("审核单据"), unaudit = QStringLiteral("消审单据");
            row("open, all rights") << "browse" << false << true << audit << true << false << false << true << true << false
                                    << false << true << true;
            // Without the un-audit right the user still audits an unaudited bill.
            row("open, no rights") << "browse" << false << false << audit << true << false << false << true << false << false
                                   << false << true << true;
            // The audit turns the commands round: copying onwards and printing come on, deletion
            // goes off, and the check command now offers the un-audit.
            row("audited, all rights") << "browse" << true << true << unaudit << true << true << false << false << false
                                       << true << true << true << true;
            // Without the right the un-audit item is hidden and CheckBtn is disabled. Printing
            // stays on in the full edition, while the simple edition switches it off.
            row("audited, no rights") << "browse" << true << false << unaudit << false << true << false << false << false
                                      << true << false << true << false;
            // Editing and inserting expect the same results: a bill can be copied in, while
            // copying onwards, deleting and printing wait until the bill is stored.
            row("editing") << "edit" << false << true << audit << false << false << true << false << false << false << false
                           << false << true;
            row("inserting") << "insert" << false << true << audit << false << false << true << false << false << false
                             << false << false << true;
        });
    }
    void commandStates()
    {
        QFETCH(QString, state);
        QFETCH(bool, audited);
        QFETCH(bool, rights);
        DOC_ENV;
        // One flag drives all four rights, so the rows tell apart a user with every right from one
        // with none.
        Rights r(rights, rights, rights, rights);
        storeBill(con, QStringLiteral("TSD1"), audited);
        w.OpenBill(QStringLiteral("TSD1"));
        // The stored bill is opened first in all rows, so the insert case starts from a window
        // that already holds a bill.
        if (state == QLatin1String("edit"))
            QVERIFY(w.master()->edit());
        else if (state == QLatin1String("insert"))
            QVERIFY(w.master()->append());
        // The menu can be hidden again at once: isVisible() of an action says whether the item is
        // offered, not whether the menu is open.
        w.FunBtnClick();
        w.FunPop->hide();

        QTEST(w.CheckItm->text(), "checkText");
        QTEST(w.CheckItm->isVisible(), "checkVisible");
        QCOMPARE(w.SendItm->isVisible(), rights);
        QTEST(w.CopyToBtn->isEnabled(), "copyTo");
        QTEST(w.CopyFromBtn->isEnabled(), "copyFrom");
        QTEST(w.CloseItm->isVisible(), "closeVisible");
        // DelBillBtn and CheckBtn exist in the simple edition; in the other they are null, as the
        // last check below requires. They may therefore be touched in this branch alone.
        if (IsSimpleEdition()) {
            QTEST(w.DelBillAct->isEnabled(), "delSimple");
            QTEST(w.PrintAct->isEnabled(), "printSimple");
            QCOMPARE(w.DelBillBtn->isEnabled(), w.DelBillAct->isEnabled());
            QCOMPARE(w.PrintBtn->isEnabled(), w.PrintAct->isEnabled());
            QTEST(w.CheckBtn->text(), "checkText");
            QTEST(w.CheckBtn->isEnabled(), "checkBtn");
            QCOMPARE(w.addBtn->isEnabled(), rights);
            QVERIFY(w.FunBtn->isHidden());
        } else {
            QTEST(w.DelBillAct->isEnabled(), "delFull");
            QTEST(w.PrintAct->isEnabled(), "printFull");
            if (w.SendItm->isVisible()) // a hidden item never counts as enabled
                QCOMPARE(w.SendItm->isEnabled(), w.DelBillAct->isEnabled());
            QCOMPARE(w.PrintItm->isEnabled(), w.PrintAct->isEnabled());
            QVERIFY(!w.DelBillBtn && !w.CheckBtn);
        }
    }

    // The states follow the bill by themselves once the events are handled.
    void statesFollowTheBill_data() { testsupport::addEngineRows(); }
    // Nothing here asks for a refresh. The window updates its commands while events are handled,
    // so processEvents() has to stand between a change and its check, or the old states would be
    // read.
    void statesFollowTheBill()
    {
        DOC_ENV;
        Rights r;
        storeBill(con, QStringLiteral("TSD1"), false);
        w.OpenBill(QStringLiteral("TSD1"));
        QCoreApplication::processEvents();
        QVERIFY(w.DelBillAct->isEnabled() && !w.CopyFromBtn->isEnabled());
        QVERIFY(w.master()->edit());
        QCoreApplication::processEvents();
        QVERIFY(!w.DelBillAct->isEnabled() && w.CopyFromBtn->isEnabled());
    }

    // 新增 follows the add right from the start and after every change of state: a user without
    // it edits, saves and audits a stored bill and never gets it back.
    void addFollowsTheAddRight_data()
    {
        engineRows([](auto row) {
            QTest::addColumn<bool>("held");
            row("add right held") << true;
            row("no add right") << false;
        });
    }
    void addFollowsTheAddRight()
    {
        QFETCH(bool, held);
        DOC_ENV;
        Rights r(true, true, true, held);
        storeBill(con, QStringLiteral("TSD1"), false);
        // storeBill leaves the need date of the line empty. It is filled in here, before the
        // window edits and saves the bill.
        con.execute(QStringLiteral("update TestBillDetail set fdatNeed = :d where TSD = 'TSD1'"),
                    {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
        w.OpenBill(QStringLiteral("TSD1"));
        // The keys and the click further down go through the window as real events, which needs it
        // shown and active.
        QVERIFY(testsupport::activate(&w));
        QCoreApplication::processEvents();
        // The button may be withheld by hiding or by disabling it, so it counts as offered when it
        // is both visible and enabled.
        auto offered = [&w] { return w.addBtn->isVisible() && w.addBtn->isEnabled(); };
        QCOMPARE(offered(), held);

        // The typing goes into a detail line, yet it is the master that must enter Edit, because
        // the state of the whole bill decides about its buttons.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstrMemo"), QStringLiteral("改"), Qt::Key_Tab));
        QCOMPARE(w.master()->state(), State::Edit);
        QVERIFY(!w.addBtn->isVisible());
        QVERIFY(w.SpeedButton3->isVisible());
        // The answer is queued before the click, because mouseClick returns after the save has
        // run, with any question it asks.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(w.master()->state(), State::Browse);
        QVERIFY(flagOf(con, "fbitIsCheck", QStringLiteral("TSD1")) != 0); // the save audited it
        QCOMPARE(offered(), held);
        w.close();
    }

    // The audit and the un-audit of a bill are in the operation log, each once it went through.
    void auditAndUnauditAreLogged_data() { testsupport::addEngineRows(); }
    // One action does both jobs, chosen by the state of the bill: the first trigger sets the flag
    // and writes the audit row, the second clears the flag and writes the un-audit row.
    void auditAndUnauditAreLogged()
    {
        DOC_ENV;
        Rights r;
        LogToTable log(con);
        storeBill(con, QStringLiteral("TSD1"), false);
        w.OpenBill(QStringLiteral("TSD1"));
        w.CheckAct->trigger();
        QVERIFY(flagOf(con, "fbitIsCheck", QStringLiteral("TSD1")) != 0);
        QCOMPARE(logRows(con, QStringLiteral("审核单据TSD1 类型:TSD")), 1);
        // Counted while it must still be zero, so the single row found at the end is known to come
        // from the second trigger.
        QCOMPARE(logRows(con, QStringLiteral("消审单据TSD1 类型:TSD")), 0);
        dlg.answerYesNo(true); // the un-audit asks first
        w.CheckAct->trigger();
        QVERIFY(flagOf(con, "fbitIsCheck", QStringLiteral("TSD1")) == 0);
        QCOMPARE(logRows(con, QStringLiteral("消审单据TSD1 类型:TSD")), 1);
    }

    // An audited bill that the un-audit put straight back into editing cannot be copied onwards.
    void copyToOffWhileEditingAnUnauditedBill_data() { testsupport::addEngineRows(); }
    void copyToOffWhileEditingAnUnauditedBill()
    {
        DOC_ENV;
        Rights r;
        storeBill(con, QStringLiteral("TSD1"), false);
        w.OpenBill(QStringLiteral("TSD1"));
        w.CheckActExecute();
        QVERIFY(flagOf(con, "fbitIsCheck", QStringLiteral("TSD1")) != 0);
        // Refreshes the states directly, so this test does not depend on the event loop as
        // statesFollowTheBill does.
        w.ActionList1Update();
        QVERIFY(w.CopyToBtn->isEnabled());
        w.CheckActExecute();
        // The un-audit leaves the bill in editing here. That state, and not the flag's earlier
        // value, has to switch copying onwards off and copying in on.
        QVERIFY(w.master()->isEditing());
        w.ActionList1Update();
        QVERIFY(!w.CopyToBtn->isEnabled());
        QVERIFY(w.CopyFromBtn->isEnabled());
    }

    void copyToItemsFollowTheTargetsAddRight_data() { testsupport::addEngineRows(); }
    // An item names its target window in its object name after "N_": N_Sale_Out_DocuFrm goes with
    // the right Sale_Out_DocuFrm_AddAct. The three items cover a refused right, a granted one and
    // one that does not exist.
    void copyToItemsFollowTheTargetsAddRight()
    {
        DOC_ENV;
        Rights r;
        r.set("_AddAct", false, QStringLiteral("Purc_Invoice_EdtFrm"));
        r.set("_AddAct", true, QStringLiteral("Sale_Out_DocuFrm"));
        QAction *denied = w.CopyToPop->addAction(QStringLiteral("采购发票"));
        denied->setObjectName(QStringLiteral("N_Purc_Invoice_EdtFrm"));
        QAction *granted = w.CopyToPop->addAction(QStringLiteral("出库单"));
        granted->setObjectName(QStringLiteral("N_Sale_Out_DocuFrm"));
        // Disabled on purpose, so that finding it enabled later proves the right was applied when
        // the menu showed.
        granted->setEnabled(false);
        // No right is registered for this window. The item is expected to stay enabled, so a
        // missing right does not count as a refusal.
        QAction *unknown = w.CopyToPop->addAction(QStringLiteral("其它"));
        unknown->setObjectName(QStringLiteral("N_No_Such_DocuFrm"));
        w.CopyToBtnClick(); // the menu's showing applies the rights
        QVERIFY(w.CopyToPop->isVisible());
        w.CopyToPop->hide();
        QVERIFY(!denied->isEnabled());
        QVERIFY(granted->isEnabled());
        QVERIFY(unknown->isEnabled());
    }

    void copyFlagOnAndOff_data() { testsupport::addEngineRows(); }
    // The item's text names what the next click will do: 禁止拷贝 while the flag is 0, 允许拷贝 once it is
    // set.
    void copyFlagOnAndOff()
    {
        DOC_ENV;
        Rights r;
        storeBill(con, QStringLiteral("TSD1"), true);
        storeBill(con, QStringLiteral("TSD2"), true);
        w.OpenBill(QStringLiteral("TSD1"));
        w.ActionList1Update();
        QCOMPARE(w.CloseItm->text(), QStringLiteral("禁止拷贝"));
        QVERIFY(w.CloseItm->isVisible());
        w.CloseItm->trigger();
        QCOMPARE(flagOf(con, "fbitbillzf", QStringLiteral("TSD1")), trueFlag());
        // The second bill is there to show that the update is limited to the open one.
        QCOMPARE(flagOf(con, "fbitbillzf", QStringLiteral("TSD2")), 0);
        // The record held by the window has to carry the new flag as well as the table, without
        // the bill being opened again.
        QVERIFY(w.master()->fieldByName(QStringLiteral("fbitbillzf"))->asBoolean());
        QCOMPARE(w.CloseItm->text(), QStringLiteral("允许拷贝"));
        w.IsOpenActExecute();
        QCOMPARE(flagOf(con, "fbitbillzf", QStringLiteral("TSD1")), 0);
        QCOMPARE(w.CloseItm->text(), QStringLiteral("禁止拷贝"));
    }

    // The print command hands the chooser the window and the bill; an unaudited bill does not print.
    void printOpensTheChooserOnTheBill_data() { testsupport::addEngineRows(); }
    void printOpensTheChooserOnTheBill()
    {
        DOC_ENV;
        Rights r;
        QStringList seen;
        // Takes the chooser's place and notes its six arguments: window name, title, master table,
        // detail table, number field and bill number. It refers to the local list, so cleanup()
        // must remove it after the test.
        TVazozodarir_OperationDocuFrm::SetReportChoice(
            [&](const QString &f, const QString &c, const QString &m, const QString &d, const QString &k, const QString &b) {
                seen = {f, c, m, d, k, b};
            });
        storeBill(con, QStringLiteral("TSD1"), false);
        storeBill(con, QStringLiteral("TSD2"), true);
        w.OpenBill(QStringLiteral("TSD1"));
        w.PrintActExecute();
        // Checked before the audited bill is printed, while an empty list can still show that the
        // chooser was not called for TSD1.
        QVERIFY(seen.isEmpty());
        w.OpenBill(QStringLiteral("TSD2"));
        w.PrintActExecute();
        QCOMPARE(seen, (QStringList{Form, QStringLiteral("测试单"), QStringLiteral("TestBillMaster"),
                                    QStringLiteral("TestBillDetail"), QStringLiteral("TSD"), QStringLiteral("TSD2")}));
    }

    // A derived window's own report marks the bill printed and the window shows it.
    void ownReportMarksPrinted_data() { testsupport::addEngineRows(); }
    void ownReportMarksPrinted()
    {
        DOC_ENV;
        storeBill(con, QStringLiteral("TSD1"), true);
        storeBill(con, QStringLiteral("TSD2"), true);
        w.OpenBill(QStringLiteral("TSD1"));
        // Calls the report's handler directly, so no report has to be printed. Both bills start
        // with the flag at 0, and just the open one may change.
        w.RMReport1PrintReport();
        QCOMPARE(flagOf(con, "fbitPrint", QStringLiteral("TSD1")), trueFlag());
        QCOMPARE(flagOf(con, "fbitPrint", QStringLiteral("TSD2")), 0);
        QVERIFY(w.master()->fieldByName(QStringLiteral("fbitPrint"))->asBoolean());
    }

    void deleteBill_data()
    {
        // The rows vary who made the bill and how that is known. A stored id decides: id 1 may
        // delete even if the name is shared, id 3 may not although the name is the same. Without
        // an id the name has to do, and it counts only if a single user bears it.
        engineRows([](auto row) {
            QTest::addColumn<QString>("maker");
            QTest::addColumn<QString>("makerId"); // empty: a bill kept before makers had ids
            QTest::addColumn<bool>("nameShared"); // another user (id 3) is also called 测试员
            QTest::addColumn<bool>("superUser");
            QTest::addColumn<bool>("audited");
            QTest::addColumn<bool>("answer");
            QTest::addColumn<QString>("message"); // the refusal shown, empty when deleted or declined
            const QString notMaker = QStringLiteral("你不是此单据的制单人，无权删除");
            row("own bill") << "测试员" << "1" << false << false << false << true << "";
            row("own bill, name shared") << "测试员" << "1" << true << false << false << true << "";
            row("declined") << "测试员" << "1" << false << false << false << false << "";
            row("other maker") << "张三" << "2" << false << false << false << true << notMaker;
            row("other user of the same name") << "测试员" << "3" << true << false << false << true << notMaker;
            row("no maker id, name unique") << "测试员" << "" << false << false << false << true << "";
            row("no maker id, name shared") << "测试员" << "" << true << false << false << true << notMaker;
            row("other maker, super user") << "张三" << "2" << false << true << false << true << "";
            row("audited") << "测试员" << "1" << false << false << true << true << "单据:TSD1\n\r审核后不能删除";
        });
    }
    void deleteBill()
    {
        QFETCH(QString, maker);
        QFETCH(QString, makerId);
        QFETCH(bool, nameShared);
        QFETCH(bool, superUser);
        QFETCH(bool, audited);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        DOC_ENV;
        Rights r;
        LogToTable log(con);
        // Takes the ownership rule out of play for the row that sets it; cleanup() puts it back to
        // false before the next row.
        IsSuperUser = superUser;
        // The users are told apart by id: display names may repeat.
        for (const auto &[id, name] : {std::pair{1, "测试员"}, std::pair{2, "张三"}, std::pair{3, nameShared ? "测试员" : "李四"}})
            con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (:id, :n, :l, 'U')"),
                        {{QStringLiteral("id"), id}, {QStringLiteral("n"), QString::fromUtf8(name)},
                         {QStringLiteral("l"), QStringLiteral("u%1").arg(id)}});
        storeBill(con, QStringLiteral("TSD1"), audited, maker, makerId);
        // A second bill that must keep its line whatever happens to the first, to catch a delete
        // that reaches too far.
        storeBill(con, QStringLiteral("TSD2"), false);
        w.OpenBill(QStringLiteral("TSD1"));
        // The window has to be visible first, or its closing after the delete could not be told
        // from never having been shown.
        w.show();
        dlg.answerYesNo(answer);
        w.DelBillActExecute();

        // Takes a yes and no expected refusal. "declined" shows why both count: its message is
        // empty, but the answer is no, so the bill stays.
        const bool deleted = answer && message.isEmpty();
        const QString logText = QStringLiteral("删除单据TSD1(测试单)内容:华南彩印");
        // Master, line, log row and window have to agree: after a delete the bill and its line are
        // gone, one row is logged and the window is closed; otherwise bill, line and window stay
        // and nothing is logged.
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster where TSD = 'TSD1'")), deleted ? 0 : 1);
        QCOMPARE(storedLines(con, QStringLiteral("TSD1")).size(), deleted ? 0 : 1);
        QCOMPARE(storedLines(con, QStringLiteral("TSD2")).size(), 1);
        QCOMPARE(logRows(con, logText), deleted ? 1 : 0);
        QCOMPARE(w.isVisible(), !deleted);
        // A refusal may be shown as either kind of message, so both are joined. At most one text
        // is expected, which makes their order irrelevant.
        QStringList shown = dlg.texts(Kind::Message) + dlg.texts(Kind::Plain);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        // The question is expected once in each row, also in those that end in a refusal.
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("确定删除单据吗")});
    }

    // A bill audited elsewhere between the checks and the delete stays, and so does no log row.
    void deleteRefusedInsideTheTransactionLeavesNoLog_data() { testsupport::addEngineRows(); }
    // The log writer is called in the course of the delete, which makes it the place to slip in an
    // audit from elsewhere: it adds its log row and then sets the audit flag. The window's checks
    // have passed by then, so the refusal has to come from the delete itself.
    void deleteRefusedInsideTheTransactionLeavesNoLog()
    {
        // A database of its own: the function checks the connection is outside a transaction
        // after the refused delete.
        testsupport::ownScratchDbForNextRow();
        DOC_ENV;
        Rights r;
        storeBill(con, QStringLiteral("TSD1"), false);
        w.OpenBill(QStringLiteral("TSD1"));
        SetOperationLogWriter([&con](const QString &text) {
            con.execute(QStringLiteral("insert into UCLog (IdUser, MSG, Data) values (1, :m, '20260101000000')"),
                        {{QStringLiteral("m"), text}});
            testsupport::executeOnAuditRoad(con, QStringLiteral("update TestBillMaster set fbitIsCheck = :v"), {{QStringLiteral("v"), trueFlag()}});
        });
        dlg.answerYesNo(true);
        // The error has to reach the caller as a DbError.
        QVERIFY_THROWS_EXCEPTION(db::DbError, w.DelBillActExecute());
        // No LogToTable looks after the writer here, so it is removed by hand while the connection
        // it refers to still exists.
        SetOperationLogWriter({});
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster where TSD = 'TSD1'")), 1);
        QCOMPARE(storedLines(con, QStringLiteral("TSD1")).size(), 1);
        // The writer did insert such a row, so finding none shows that it was rolled back together
        // with the delete.
        QCOMPARE(count(con, QStringLiteral("select count(*) from UCLog where MSG like '删除单据%'")), 0);
        // A transaction left open would swallow later statements on this connection.
        QVERIFY(!con.inTransaction());
    }

    // The simple edition reads the bill again first: one deleted meanwhile is reported, not asked about.
    void simpleEditionReportsABillDeletedMeanwhile()
    {
        // Sets up by hand what DOC_ENV sets up elsewhere, because this test has no data rows and
        // runs on SQLite alone.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        createTables(con);
        Session session(con);
        ScriptedDialogService dlg;
        TTest_Bill_DocuFrm w;
        Rights r;
        storeBill(con, QStringLiteral("TSD1"), false);
        w.OpenBill(QStringLiteral("TSD1"));
        // Removes the bill without telling the window, which still holds TSD1. Only a new read of
        // the table can show that it is gone.
        con.execute(QStringLiteral("delete from TestBillMaster"));
        w.DelBillActExecute();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("此单据已删除，请刷新列表!")});
        // No answer was queued either: the report takes the place of the question.
        QVERIFY(dlg.texts(Kind::YesNo).isEmpty());
    }
};

TAVREL_TEST(DocumentCommandsTest);
#include "DocumentCommandsTest.moc"
