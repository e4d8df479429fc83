/*
 * Opens the shared code-and-name editor on several small tables and checks adding, renaming and
 * deleting against a scratch database. Each test sets the common connection, seeds it, and lets
 * ScriptedDialogService show the editor without blocking, so the test can click its buttons and
 * then read the table with plain SQL. New codes are tested alone, after another connection has
 * taken the code, and while another transaction holds it. Other tests cover rows that customers,
 * staff or tickets refer to, and table or column names the editor does not know. The connection
 * must be set before the editor opens and outlive it.
 */
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_InfoSet_Rules.h"
#include "platform/data/DbError.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "platform/widgets/DbEdit.h"
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using testsupport::ScratchDb;

namespace {
// Declare it after the scratch database, so that it is destroyed first and both steps of the
// destructor still find an open connection.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection()
    {
        // Each test and data row thus starts with a new editor, with no table, state or message
        // left from the one before.
        delete EnsureInfoSetForm(); // the editor's query goes before the connection
        SetCommonConnection(nullptr);
    }
};

// One category and one department are in use: customer C001 points to 0001 by code, and the clerk
// points to 业务部 by name. 0002 and 02 are free to delete. With two categories stored, the next code
// is 0003.
void seed(db::Connection &con)
{
    for (const char *s : {"insert into customersort (CustomerSortID, CustomerSortName) values ('0001', '直接客户')",
                          "insert into customersort (CustomerSortID, CustomerSortName) values ('0002', '广告代理')",
                          "insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName) values ('C001', '0001', '客户', '华南纸品')",
                          "insert into Department (DeptCode, DeptName) values ('01', '业务部')",
                          "insert into Department (DeptCode, DeptName) values ('02', '财务部')",
                          "insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('001', '张伟', '业务部')"})
        con.execute(QString::fromUtf8(s));
}

// Joins the first two columns of each row with a bar, so the statement must select at least two.
// Callers that expect several rows need an order by, since the list is compared in the order read.
QStringList rows(db::Connection &con, const QString &sql)
{
    QStringList out;
    auto r = con.exec(sql);
    while (r.next())
        out << r.value(0).toString() + u'|' + r.value(1).toString();
    return out;
}

// Stands for the modal show: the editor is shown (and so loads its table) and stays open.
int showIt(QWidget *w)
{
    // Returning straight after show() lets ShowInfoSetForm come back to the test with the window
    // still open; a real modal loop would hold the test until the window closed.
    w->show();
    return 0;
}

// Opens the editor on customer categories with the label 名称, which later appears in the message
// for a missing name. The id column is passed in lower case although the tests read it as
// CustomerSortID, so its spelling must not matter.
void showCustomerSorts()
{
    ShowInfoSetForm(QStringLiteral("customersort"), QStringLiteral("客户分类"), QStringLiteral("名称"),
                    QStringLiteral("CustomerSortName"), {}, {}, QStringLiteral("customersortid"), 5);
}
} // namespace

class InfoSetFormTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after the test's locals are destroyed, so the editor is already gone when the login
    // state is reset.
    void cleanup() { ResetLoginContext(); }

    // A new row gets the next code and keeps a quote in its name; a blank name is refused.
    void addsWithTheNextCode_data() { testsupport::addEngineRows(); }
    void addsWithTheNextCode()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        dialogs.onModal(showIt);
        showCustomerSorts();
        TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
        QCOMPARE(f->InfoQry->recordCount(), 2);
        testsupport::activate(f);
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        // typeKeys is given no target, so the test relies on the add button putting the focus in
        // the name box, and on the refused save leaving it there for the second name.
        testsupport::typeKeys(QStringLiteral("  "));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("O'Neil 分类"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        // The highest stored code is 0002, so the new row gets 0003. The refused save must not use
        // up a number.
        QCOMPARE(f->InfoQry->value(QStringLiteral("CustomerSortID")).toString(), QStringLiteral("0003"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("名称"))});
        // The stored name starts with the O: the two blanks typed before the refusal must not
        // reach the table. The quote shows that the name is passed as a value and does not end the
        // SQL string.
        QCOMPARE(rows(sdb.con(), QStringLiteral("select CustomerSortID, CustomerSortName from customersort order by CustomerSortID")),
                 (QStringList{"0001|直接客户", "0002|广告代理", "0003|O'Neil 分类"}));
    }

    // The code shown at 增加 was taken meanwhile by another workstation: 保存 draws the next one.
    void codeTakenMeanwhile_data() { testsupport::addEngineRows(); }
    void codeTakenMeanwhile()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        dialogs.onModal(showIt);
        showCustomerSorts();
        TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
        testsupport::activate(f);
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        // The code is shown but not reserved: nothing is stored yet, so another connection can
        // still take 0003.
        QCOMPARE(f->InfoQry->value(QStringLiteral("CustomerSortID")).toString(), QStringLiteral("0003"));
        {
            // The inner block closes the second connection before the save, so this test meets a
            // code already stored and not a lock.
            db::Connection other;
            QVERIFY(other.open(sdb.settings()));
            other.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName) values ('0003', '同行')"));
        }
        testsupport::typeKeys(QStringLiteral("终端客户"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Error), QStringList());
        QCOMPARE(f->InfoQry->state(), db::DataSet::State::Browse);
        // Both rows survive: 0003 stays with the other workstation, and the save moves on to 0004
        // without an error or a question to the user.
        QCOMPARE(rows(sdb.con(), QStringLiteral("select CustomerSortID, CustomerSortName from customersort order by CustomerSortID")),
                 (QStringList{"0001|直接客户", "0002|广告代理", "0003|同行", "0004|终端客户"}));
    }

    // Two workstations store at the same moment: the other one has drawn its code and not yet
    // committed when 保存 is pressed here. This one waits for it and draws the code after its
    // (on SQLite as on the server); neither fails.
    void twoWorkstationsAtOnce_data() { testsupport::addEngineRows(); }
    void twoWorkstationsAtOnce()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        dialogs.onModal(showIt);
        showCustomerSorts();
        TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
        testsupport::activate(f);
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("终端客户"));

        // Two flags set the order: drawn says the other side has inserted its code and not
        // committed, saving says the click here is about to start. They are atomic because two
        // threads read and write them.
        std::atomic<bool> drawn{false}, saving{false};
        QString otherError;
        // Copied before the thread starts, so that the thread opens its own connection and does
        // not touch the scratch database object.
        const db::ConnectionSettings settings = sdb.settings();
        std::thread otherWorkstation([&] {
            try {
                db::Connection other;
                if (!other.open(settings))
                    throw std::runtime_error("no second connection");
                db::Transaction tx(other);
                // The lock comes before the code is read. In the other order, two transactions
                // could both read 0002 as the highest and both insert 0003.
                infoset::LockForNewCode(other, QStringLiteral("customersort"), QStringLiteral("CustomerSortID"));
                // The width 4 pads the number, so that 3 becomes 0003.
                const QString code = infoset::NextCode(other, QStringLiteral("customersort"), QStringLiteral("CustomerSortID"), 4);
                other.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName) values (:c, '同行')"),
                              {{QStringLiteral("c"), code}});
                drawn = true;
                while (!saving)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Still open while the save here has begun.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                // The commit comes about 400 ms after saving is set, which leaves the click time
                // to reach the lock and wait there. With a much shorter pause the commit could
                // come first, and the test would pass without any waiting.
                tx.commit();
            } catch (const db::DbError &e) {
                otherError = e.message();
                // Set on failure too, as otherwise the loop in the main thread would spin for
                // ever. The exceptions are caught here because one that leaves a std::thread ends
                // the whole program.
                drawn = true;
            } catch (const std::exception &e) {
                otherError = QString::fromUtf8(e.what());
                drawn = true;
            }
        });
        while (!drawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Must be set before the click: the save waits for the other transaction, and that one
        // commits only after seeing this flag.
        saving = true;
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        // otherError is a plain QString written by the thread, so it is read only after the join.
        otherWorkstation.join();
        QCOMPARE(otherError, QString());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Error), QStringList());
        QCOMPARE(f->InfoQry->state(), db::DataSet::State::Browse);
        QCOMPARE(rows(sdb.con(), QStringLiteral("select CustomerSortID, CustomerSortName from customersort order by CustomerSortID")),
                 (QStringList{"0001|直接客户", "0002|广告代理", "0003|同行", "0004|终端客户"}));
    }

    // Rows in use are neither renamed nor deleted; departments are referred to by name.
    void inUseRowsStay_data()
    {
        // Engine rows are added by hand because each engine is combined with several tables. The
        // test body does not fetch this column itself; it is there for the scratch database macro.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("idField");
        QTest::addColumn<int>("kind"); // the kind the caller passes (0: none)
        QTest::addColumn<QString>("usedId");
        QTest::addColumn<QString>("usedName");
        QTest::addColumn<QString>("freeId");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // Kind 5 goes with customer categories and 9 with departments. The used row comes from
            // the seed's references, the free one is the other row of the same table.
            QTest::addRow("%s customer categories", e) << d << "customersort" << "CustomerSortName" << "CustomerSortID" << 5
                                                       << "0001" << "直接客户" << "0002";
            QTest::addRow("%s departments", e) << d << "Department" << "DeptName" << "DeptCode" << 9 << "01" << "业务部" << "02";
            // A caller that passes no kind (the material and partner lists' category buttons)
            // still keeps the rows in use: the table has its kind.
            QTest::addRow("%s customer categories, no kind passed", e)
                << d << "customersort" << "CustomerSortName" << "CustomerSortID" << 0 << "0001" << "直接客户" << "0002";
            QTest::addRow("%s departments, no kind passed", e) << d << "Department" << "DeptName" << "DeptCode" << 0 << "01" << "业务部" << "02";
        }
    }
    void inUseRowsStay()
    {
        QFETCH(QString, table);
        QFETCH(QString, nameField);
        QFETCH(QString, idField);
        QFETCH(int, kind);
        QFETCH(QString, usedId);
        QFETCH(QString, usedName);
        QFETCH(QString, freeId);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        dialogs.onModal(showIt);
        // One "yes" is enough: the refused rename and the refused delete must stop before any
        // question, so it is left for the free row.
        dialogs.answerYesNo(true);
        ShowInfoSetForm(table, QStringLiteral("设置"), QStringLiteral("名称"), nameField, {}, {}, idField, kind);
        TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
        testsupport::activate(f);
        QVERIFY(f->InfoQry->locate(idField, usedId));
        QTest::mouseClick(f->EditBtn, Qt::LeftButton);
        // A refused edit must not leave the row in edit state, and the name box has to stay
        // disabled so that nothing can be typed into it.
        QCOMPARE(f->InfoQry->state(), db::DataSet::State::Browse);
        QVERIFY(!f->NameEdt->isEnabled());
        QTest::mouseClick(f->DelBtn, Qt::LeftButton);
        QVERIFY(f->InfoQry->locate(idField, freeId));
        QTest::mouseClick(f->DelBtn, Qt::LeftButton);
        // One message for the edit and one for the delete. A third would mean that the free row
        // was refused as well.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), (QStringList{GetInUseMsg(usedName), GetInUseMsg(usedName)}));
        // The seed puts two rows in each of these tables, so the used row alone must remain, with
        // its name unchanged.
        QCOMPARE(rows(sdb.con(), QStringLiteral("select %1, %2 from %3").arg(idField, nameField, table)),
                 QStringList{usedId + u'|' + usedName});
    }

    // A staff member's work assignment is a machine: one a ticket's printing row names stays,
    // named with the ticket, before the question; another goes after it.
    void workAssignmentInUseStays_data() { testsupport::addEngineRows(); }
    void workAssignmentInUseStays()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        sdb.con().execute(QStringLiteral("insert into SaleType (fstrMachinNo, fstrMachinName) values ('0001', '海德堡四色机'), ('0002', '模切机')"));
        // Ticket G1 refers to the machine by its name in Fstrjt and not by the code 0001, so the
        // check has to look for the name.
        sdb.con().execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrjt) values ('G1', 1, '盒身', '四色', '海德堡四色机')"));
        ScriptedDialogService dialogs;
        dialogs.onModal(showIt);
        ShowInfoSetForm(QStringLiteral("SaleType"), QStringLiteral("工作分配"), QStringLiteral("名称"), QStringLiteral("fstrMachinName"), {},
                        {}, QStringLiteral("fstrMachinNo"), 0);
        TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
        QVERIFY(f->InfoQry->locate(QStringLiteral("fstrMachinNo"), QStringLiteral("0001")));
        QTest::mouseClick(f->DelBtn, Qt::LeftButton);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("设备已被系统调用,详情:工单 单号G1")});
        // No answer has been scripted at this point: the refusal must come before the user is
        // asked to confirm.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo), QStringList());
        QVERIFY(f->InfoQry->locate(QStringLiteral("fstrMachinNo"), QStringLiteral("0002")));
        dialogs.answerYesNo(true);
        QTest::mouseClick(f->DelBtn, Qt::LeftButton);
        // 0002 is named by no ticket and goes after the "yes"; 0001 is still there.
        QCOMPARE(rows(sdb.con(), QStringLiteral("select fstrMachinNo, fstrMachinName from SaleType")), QStringList{"0001|海德堡四色机"});
    }

    // Table and column names become part of the statements: anything unknown is refused.
    void unknownNamesAreRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("nameField");
        QTest::newRow("table") << "users" << "UserName";
        // If this text reached the database as it stands, the part after the semicolon would be a
        // statement of its own and empty the customer table, which the count at the end would
        // show.
        QTest::newRow("injected table") << "customersort; delete from customer" << "CustomerSortName";
        // The table is a known one here, so this row tests the column check by itself. The
        // trailing dashes would turn the rest of the statement into a comment.
        QTest::newRow("injected column") << "customersort" << "CustomerSortName from customer --";
    }
    void unknownNamesAreRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, nameField);
        // Built directly on SQLite, since these rows have no dialect column; the refusal concerns
        // the names and not the engine.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        dialogs.onModal(showIt);
        ShowInfoSetForm(table, QStringLiteral("设置"), QStringLiteral("名称"), nameField, {}, {}, {}, 0);
        TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
        // The query must stay closed, which shows that no statement was opened with the unknown
        // name.
        QVERIFY(!f->InfoQry->isActive());
        QVERIFY(!f->AddBtn->isEnabled());
        // click() does nothing on a disabled button, so the single message counted next is the one
        // from opening the editor.
        f->AddBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), 1);
        // The constant 0 fills the second column that rows() reads. The seeded customer is still
        // there, giving 1|0.
        QCOMPARE(rows(sdb.con(), QStringLiteral("select count(*), 0 from customer")), QStringList{"1|0"});
    }
};

TAVREL_TEST(InfoSetFormTest);
#include "InfoSetFormTest.moc"
