// The first key a person types into a line of a saved, still-open bill: every document window
// puts the bill into edit state and keeps the key in the cell (putting a bill into edit state
// reloads its lines, which would otherwise drop the key the grid had taken).
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "programs/ProgramMain.h"
#include "shell/MainUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace road;
using testsupport::ScratchDb;

// Each data row names a document window, a demo bill, an optional statement that reopens the bill
// and the grid field to type into. The test builds a scratch database, writes its settings into a
// program folder, starts and logs in the main form, then opens the bill and sends one digit
// through the grid. That setup order matters, because the form is started from the folder. The
// registered windows, DM, login context and program folder outlive the test function, so cleanup
// resets them between rows.
class DocumentFirstKeyTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, including one that was skipped or left early by a
    // failed check.
    void cleanup()
    {
        ClearWindowRegistry();
        // Deleting null does nothing, so a row that ends before DM is set passes through here as
        // well.
        delete DM;
        DM = nullptr;
        ResetLoginContext();
        sys::setProgramFolder({});
    }

    void firstKeyStaysInTheCell_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("billNo");
        // The demo's audited bills are taken back to open (an un-audit's state) where the demo
        // has no open one.
        QTest::addColumn<QString>("reopen");
        QTest::addColumn<QString>("field");
        QTest::newRow("sales order") << "TMarket_Order_DocuFrm" << testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000001"))
                                     << "update OperationMaster set fstr5 = '未定', fbitIsCheck = 0 where YWD = :n"
                                     << "fdblMoney";
        QTest::newRow("delivery note") << "TMarket_DeliverGoods_DocuFrm" << testsupport::demoNo(QStringLiteral("CKD"), -23, QStringLiteral("000001"))
                                       << "update OWarehouseMaster set fstr5 = '未定', fbitIsCheck = 0 where CKD = :n"
                                       << "fdblProductQuantity";
        QTest::newRow("purchase order") << "TPurc_Order_DocuFrm" << testsupport::demoOrderNo(-13, QStringLiteral("00003")) << "" << "fdblProductQuantity";
        QTest::newRow("requisition") << "TStora_RecMater_DocuFrm" << testsupport::demoNo(QStringLiteral("LLD"), -13, QStringLiteral("000002")) << "" << "fdblProductQuantity";
    }
    void firstKeyStaysInTheCell()
    {
        QFETCH(QString, window);
        QFETCH(QString, billNo);
        QFETCH(QString, reopen);
        QFETCH(QString, field);
        // Checked before the scratch database is built, so a missing server skips the row instead
        // of failing it.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        schema::ensureAccountPeriods(con, QDate::currentDate());
        // The purchase order and requisition rows carry no statement and use their bill as the
        // demo stores it.
        if (!reopen.isEmpty())
            testsupport::executeOnAuditRoad(con, reopen, {{QStringLiteral("n"), billNo}});

        ProgramFolder folder;
        const db::ConnectionSettings s = sdb.settings();
        folder.writeDatabase(s.host, s.port, s.database, s.user);
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Full);
        RegisterProgramWindows(Edition::Full);
        ScriptedDialogService dlg;
        auto main = std::make_unique<TMainFrm>();
        QVERIFY(main->startProgram(folder.path()));
        answerLogin(dlg);
        QVERIFY(main->runLogin());

        TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(window);
        QVERIFY(w);
        w->OpenBill(billNo);
        QCOMPARE(road::billNo(*w), billNo);
        // Without this check the Edit state found after the key could have come from opening the
        // bill.
        QCOMPARE(w->master()->state(), db::DataSet::State::Browse);
        QVERIFY(!w->detail()->isEmpty());
        w->show();
        QVERIFY(testsupport::activate(w));
        QVERIFY2(testsupport::clickCell(w->DBGridEh1, 0, field), qPrintable(field));
        // One key only, since a second would reach a bill already in edit state.
        testsupport::typeKeys(QStringLiteral("7"));
        QCOMPARE(w->master()->state(), db::DataSet::State::Edit);
        QVERIFY2(w->DBGridEh1->editor(), qPrintable(testsupport::focusName()));
        // An exact match catches both a dropped key and one appended to the old figure: 12 would
        // show 127.
        QCOMPARE(w->DBGridEh1->editorText(), QStringLiteral("7"));
        // The line already holds 7 although neither Enter nor Tab has left the cell.
        QCOMPARE(w->detail()->value(field).toDouble(), 7.0);
        // The form goes while the dialogs, folder and database still exist, and before cleanup
        // deletes DM.
        main.reset();
    }
};

TAVREL_TEST(DocumentFirstKeyTest);
#include "DocumentFirstKeyTest.moc"
