// Quality accident reports: the report numbers (first, next, past 999999, never reused, two
// workstations at once), the finish of a make-up ticket without a report, and the list and card
// as a person works them: the required ticket, pickers only, save, print mark, close and delete.
#include "core/BillAudit.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "production/Manu_QualityAccident_DocuUnt.h"
#include "production/Manu_QualityAccident_Rules.h"
#include "tests/core/DocFixture.h"
#include "tests/production/ListsFixture.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

// Expands to plain declarations in the calling test, not to a block, so the database, connection,
// session and scripted dialogs live until that test returns and are destroyed in reverse order,
// the database last. It has to be a macro: QSKIP and QVERIFY2 return from the function they stand
// in, and from a helper they would leave only the helper. The caller supplies the final semicolon.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// The parentheses matter: u8("x") calls this function and gives a QString, while u8"x" without
// them is the language's own UTF-8 literal.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Writes the row directly and does not call frn::NextNumber, so a test can store a number of its
// own choosing, even one such as "A12". The ticket need not have been added first: numbering
// stores reports for G1 without creating it.
void addReport(db::Connection &con, const QString &no, const QString &ticket = QStringLiteral("G1"))
{
    con.execute(QStringLiteral("insert into Scgl_FaultReport (FRN, fstrTechnicBillNo) values (:no, :t)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("t"), ticket}});
}

QString first(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}

// Creates an unfinished ticket (fbitIsCheck 0) with one product line. The kind matters to
// makeUpTicketNeedsReport: 补单 is refused without a report, 工单 is not.
void addTicket(db::Connection &con, const QString &gzd, const QString &kind)
{
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrStatus, fstrbilltype, fdatMakeDate, fdblBillMoney) "
                               "values (:g, 0, '未定', :k, :d, 0)"),
                {{QStringLiteral("g"), gzd}, {QStringLiteral("k"), kind}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    // newReportThroughList expects this product name in the report's fstrNames once the ticket has
    // been picked.
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName) values (:g, 1, '彩盒')"),
                {{QStringLiteral("g"), gzd}});
}

// A click on the edit's own button (its picker or drop-down).
void clickEditButton(QWidget *edit)
{
    // Only direct children count, so a button nested deeper in the edit is not clicked by mistake.
    // A failed QVERIFY here leaves just this helper; the calling test or dialog handler runs on.
    const QList<QToolButton *> buttons = edit->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(!buttons.isEmpty());
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
}

// Scripts the picker that opens next, so call it before the click or key that opens one. The row
// counts from 0: with clerks 张伟 and 李明 stored, row 1 picks 李明.
void pickRow(ScriptedDialogService &dlg, int row)
{
    // Captures by value because the handler runs after pickRow has returned, when a reference to
    // row would dangle.
    dlg.onModal([=](QWidget *w) {
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        // Moves the data set's current record instead of clicking in the grid; the OK button then
        // takes that record.
        p->dataSet()->moveTo(row);
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

void typeInto(QWidget *edit, const QString &text)
{
    // Keys go to the focus widget, and a widget has focus only while its window is active, so
    // activation comes first.
    testsupport::activate(edit->window());
    auto *memo = qobject_cast<QAbstractScrollArea *>(edit);
    // A scroll area such as a memo takes mouse clicks on its viewport, not on its outer frame.
    QTest::mouseClick(memo ? memo->viewport() : edit, Qt::LeftButton);
    // typeKeys is given no target, so the focus must be on this edit even if the click did not put
    // it there.
    edit->setFocus();
    testsupport::typeKeys(text);
}
} // namespace

class AccidentReportTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and, for numbering, around each data
    // row.
    void init() { sys::setProgramFolder(testsupport::sourceResourcesFolder()); }
    // Undoes what is global to the process, such as the pickers and windows newReportThroughList
    // registers, so the next test starts without them. It also runs after a failed test.
    void cleanup()
    {
        ClearWindowRegistry();
        SetMainWindow(nullptr);
        sys::setProgramFolder({});
    }

    // Each row expects the larger of the counter and the highest stored number, plus one. A
    // counter of -1 means no number was handed out, so an empty table starts at 000000.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("counter"); // the last number handed out before
        QTest::addColumn<QString>("peek");
        QTest::addColumn<QStringList>("drawn");
        QTest::newRow("empty table") << QStringList{} << -1 << "000000" << QStringList{"000000", "000001"};
        QTest::newRow("after stored reports") << QStringList{"000000", "000007"} << -1 << "000008" << QStringList{"000008", "000009"};
        // The highest stored number is 2 but 5 was already handed out, so the next is 5 + 1 =
        // 000006, not 000003.
        QTest::newRow("deleted numbers are not reused") << QStringList{"000002"} << 5 << "000006" << QStringList{"000006", "000007"};
        // Here the stored number is ahead of the counter: 999999 + 1 = 1000000, which grows to
        // seven digits instead of wrapping or being cut.
        QTest::newRow("past 999999") << QStringList{"999999"} << 999998 << "1000000" << QStringList{"1000000", "1000001"};
        // A stored number that is not numeric is passed over, so counting starts at 000000 as with
        // an empty table.
        QTest::newRow("a number not a number") << QStringList{"A12"} << -1 << "000000" << QStringList{"000000", "000001"};
    }
    // The next number follows the counter and every stored number; six digits, more past 999999.
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, counter);
        PG_ENV;
        for (const QString &no : stored)
            addReport(con, no);
        // Set after the reports are stored, so the counter holds the row's value when the first
        // number is asked for. As an update, it relies on the migrated schema already having the
        // counter row.
        con.execute(QStringLiteral("update Scgl_FaultReportCounter set fintLast = :n"), {{QStringLiteral("n"), counter}});
        // Peeking must not use the number up: in each data row the first number drawn below equals
        // the one peeked here.
        QTEST(frn::PeekNumber(con), "peek");
        QStringList drawn;
        // No report is stored between the two draws, so the second number can only move on because
        // the counter remembers the first.
        for (int i = 0; i < 2; ++i)
            drawn << frn::NextNumber(con);
        QTEST(drawn, "drawn");
    }

    // Two workstations saving at once: the second waits for the first's counter and gets the next.
    void twoWorkstations()
    {
        PG_ENV;
        // The transaction stays open across the draw, which keeps the counter held until the
        // commit below.
        con.begin();
        const QString mine = frn::NextNumber(con);
        QString theirs;
        // theirs is filled in by the other connection, so it may be read only after join has
        // returned.
        testsupport::SecondConnection other(sdb.settings(), [&theirs](db::Connection &c) { theirs = frn::NextNumber(c); });
        QVERIFY(other.waitBlockedOrDone(con));
        // Finishing before the commit would mean the second workstation did not wait and could
        // have drawn the same number.
        QVERIFY(!other.finishedEarly());
        // The report is stored before the commit, so the number and the report that uses it become
        // visible to the other connection together.
        addReport(con, mine);
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(mine, QStringLiteral("000000"));
        QCOMPARE(theirs, QStringLiteral("000001"));
    }

    // A make-up ticket is finished only once a report names it; other tickets need none.
    void makeUpTicketNeedsReport()
    {
        PG_ENV;
        con.execute(QStringLiteral("delete from CodeRuls where ProjName in ('YbszCbm13', 'YbszCbm30')"));
        addTicket(con, QStringLiteral("G1"), u8("补单"));
        addTicket(con, QStringLiteral("G2"), u8("工单"));
        // Joins return value and answer into one string so a single comparison checks both. The
        // return value is 0 for refused and accepted tickets alike; only the answer tells them
        // apart, "0|没有事故报告" against "0|".
        auto finish = [&](const QString &gzd) {
            BillAuditRequest r;
            r.billType = QStringLiteral("GZD");
            r.billNo = gzd;
            r.flag = QStringLiteral("1");
            r.periodId = CurrentPeriodId;
            r.checkPerson = LoginUserName;
            r.checkDate = LoginDate;
            r.masterTable = QStringLiteral("WorkBillMaster");
            r.stateField = QStringLiteral("fstrStatus");
            const BillAuditResult res = RunBillAudit(r);
            return QStringLiteral("%1|%2").arg(res.returnValue).arg(res.answer);
        };
        QCOMPARE(finish(QStringLiteral("G1")), u8("0|没有事故报告"));
        QCOMPARE(AuditRefusalText(u8("没有事故报告")), u8("此补单没有填写质量事故报告，不能完工"));
        // The refusal must also leave the ticket unfinished in the table, not just return an
        // answer.
        QCOMPARE(first(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from WorkBillMaster where GZD = 'G1'")), QStringLiteral("0"));
        // A report that names another ticket must not release G1; only the one added for G1
        // further down does.
        addReport(con, QStringLiteral("000000"), QStringLiteral("G9"));
        QCOMPARE(finish(QStringLiteral("G1")), u8("0|没有事故报告"));
        addReport(con, QStringLiteral("000001"), QStringLiteral("G1"));
        QCOMPARE(finish(QStringLiteral("G1")), u8("0|"));
        QCOMPARE(first(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from WorkBillMaster where GZD = 'G1'")), QStringLiteral("1"));
        QCOMPARE(finish(QStringLiteral("G2")), u8("0|"));
    }

    // A new report through the list: refused without a ticket (focus on the ticket), pickers and
    // the department drop-down fill the picked boxes, typed keys there are dropped; saving draws
    // the number; printing marks it printed and leaves only it on the card.
    void newReportThroughList()
    {
        PG_ENV;
        // The order of these clerks and departments matters: the picks below go by row number.
        con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName) values ('001', '张伟'), ('002', '李明')"));
        con.execute(QStringLiteral("insert into Department (DeptCode, DeptName) values ('01', '印刷车间'), ('02', '品管部')"));
        addTicket(con, QStringLiteral("G1"), u8("补单"));
        // The highest stored number is 4, so the new card has to show 000005.
        addReport(con, QStringLiteral("000004"), QStringLiteral("G0"));
        // The card's pickers are found through registered windows, so both registrations come
        // before the card is opened.
        RegisterMasterDataPickers();
        RegisterJobTicketWindows();
        auto *list = new TManu_QualityFaultReport_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        QCOMPARE(list->listQuery()->recordCount(), 1);
        // Despite its name, this button is captioned 增加 (add); clicking it opens the card for a
        // new report.
        QCOMPARE(list->sbtn_print->text(), u8("增加"));
        // The handler only collects values and the checks follow after the click. QVERIFY and
        // QCOMPARE contain a bare return, which does not compile in a lambda that returns int.
        QString shownNumber, focusAfterRefusal, reportTime, dept, pdf;
        // Starts at -1 so that a handler that never got as far as printing cannot pass for a row
        // count.
        int rowsAfterPrint = -1;
        bool dropDownShown = false;
        QTemporaryDir dir;
        // Has to be set before the button is clicked: the card is modal, and this handler runs
        // while that click is still in progress.
        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TManu_QualityAccidentReport_DocuFrm *>(w);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            shownNumber = c->FrnEdt->text();
            // Fills in the reason but no ticket, so the first save is refused for the missing
            // ticket.
            typeInto(c->ReasonMemo, u8("套印不准"));
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            // Read at once, because the next typeInto moves the focus itself.
            focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // The typed X9 must give way to the picked ticket: the saved row is expected to hold
            // G1.
            typeInto(c->TicketEdt, QStringLiteral("X9"));
            pickRow(dlg, 0);
            testsupport::pressKey(Qt::Key_F2);
            // Letters and digits alike are dropped in this box, so its text must still be empty
            // afterwards.
            typeInto(c->ReportTimeEdt, QStringLiteral("ab2026-03-01"));
            reportTime = c->ReportTimeEdt->text();
            typeInto(c->MoneyLostEdt, QStringLiteral("12.5"));
            // The department opens a grid on the card itself, not a modal picker, so no pickRow is
            // needed; row 1 is 品管部.
            clickEditButton(c->DeptEdt);
            dropDownShown = c->ListGrd->isVisible();
            testsupport::clickCell(c->ListGrd, 1, QStringLiteral("DeptName"));
            dept = c->DeptEdt->text();
            pickRow(dlg, 1);
            clickEditButton(c->RespPersonEdt);
            pickRow(dlg, 0);
            // This picker is opened by F4 from the focused box, where the responsible person's was
            // opened by its button.
            c->ReportPersonEdt->setFocus();
            testsupport::pressKey(Qt::Key_F4);
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            // Replaces the picker script once saving is done, so that the preview opened by
            // printing is handled here and written to a PDF.
            dlg.onModal([&](QWidget *p) {
                if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(p)) {
                    pdf = dir.filePath(QStringLiteral("frn.pdf"));
                    if (!preview->printToPdfFile(pdf))
                        pdf.clear();
                }
                return 0;
            });
            QTest::mouseClick(c->PrintBtn, Qt::LeftButton);
            rowsAfterPrint = c->ReportQry->recordCount();
            QTest::mouseClick(c->CancelBtn, Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(list->sbtn_print, Qt::LeftButton);
        // Exactly one message is expected: the first save was refused and the second went through
        // without a word.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{u8("工单号不能为空!")});
        QCOMPARE(shownNumber, QStringLiteral("000005"));
        QCOMPARE(focusAfterRefusal, QStringLiteral("TicketEdt"));
        QCOMPARE(reportTime, QString());
        QVERIFY(dropDownShown);
        QCOMPARE(dept, u8("品管部"));
        QCOMPARE(rowsAfterPrint, 1);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Leaves out the report stored at the start, so the first row must be the new one and a
        // second row would mean the refused save had stored something.
        auto r = con.exec(QStringLiteral("select FRN, fstrTechnicBillNo, fstrNames, fstrFaultReason, fdblMoneyLost, fstrRespDept, "
                                         "fstrRespPerson, fstrReportPerson, fstrMakePerson, fbitPrint from Scgl_FaultReport "
                                         "where FRN <> '000004'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("000005"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("G1"));
        QCOMPARE(r.value(2).toString(), u8("彩盒"));
        QCOMPARE(r.value(3).toString(), u8("套印不准"));
        QCOMPARE(r.value(4).toDouble(), 12.5);
        QCOMPARE(r.value(5).toString(), u8("品管部"));
        QCOMPARE(r.value(6).toString(), u8("李明"));
        QCOMPARE(r.value(7).toString(), u8("张伟"));
        QCOMPARE(r.value(8).toString(), LoginUserName);
        QCOMPARE(r.value(9).toInt(), 1);
        QVERIFY(!r.next());
        // The list shows the table again.
        QCOMPARE(list->listQuery()->recordCount(), 2);
        list->close();
    }

    // Tab walks the card's boxes as they stand on it, from the ticket down to the remark, then the
    // buttons.
    void tabOrder()
    {
        PG_ENV;
        auto *list = new TManu_QualityFaultReport_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        QStringList walked;
        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TManu_QualityAccidentReport_DocuFrm *>(w);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            c->TicketEdt->setFocus();
            // Eleven steps: the ten boxes after the ticket, then the save button.
            for (int i = 0; i < 11; ++i) {
                testsupport::pressKey(Qt::Key_Tab);
                // A lost focus is recorded as an empty name, so the walk keeps its length and the
                // comparison shows at which step it went wrong.
                walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
            // Drops the new record first, so that the cancel button finds no pending edit to ask
            // about.
            c->ReportQry->cancel();
            QTest::mouseClick(c->CancelBtn, Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(list->sbtn_print, Qt::LeftButton);
        QCOMPARE(walked, (QStringList{"NamesEdt", "ReasonMemo", "MoneyLostEdt", "DeptEdt", "RespPersonEdt", "PunishEdt",
                                      "RectifyMemo", "ReportPersonEdt", "ReportTimeEdt", "RemarkMemo", "SaveBtn"}));
        list->close();
    }

    // A ticket number the clerk knows is typed into 工单号 (its button picks one too) and saved.
    void ticketTyped()
    {
        PG_ENV;
        auto *list = new TManu_QualityFaultReport_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TManu_QualityAccidentReport_DocuFrm *>(w);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            // No ticket G7 exists in this database; a typed number is saved as it stands and
            // without a message.
            typeInto(c->TicketEdt, QStringLiteral("G7"));
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            QTest::mouseClick(c->CancelBtn, Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(list->sbtn_print, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{});
        QCOMPARE(first(con, QStringLiteral("select string_agg(fstrTechnicBillNo, ',') from Scgl_FaultReport")), QStringLiteral("G7"));
        list->close();
    }

    // Closing with pending edits asks: cancel keeps the card, no drops the edits; delete asks.
    void closeAndDelete()
    {
        PG_ENV;
        addReport(con, QStringLiteral("000000"));
        addReport(con, QStringLiteral("000001"));
        auto *list = new TManu_QualityFaultReport_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        bool openAfterCancel = false;
        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TManu_QualityAccidentReport_DocuFrm *>(w);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            typeInto(c->PunishEdt, u8("罚款"));
            // The answer is set before Escape, because the question is asked and answered while
            // the key is being handled.
            dlg.answerYesNoCancel(AnswerCancel);
            QTest::keyClick(c, Qt::Key_Escape);
            // After cancel the card must be both open and still editing; an open card that had
            // lost the edit would be wrong too.
            openAfterCancel = c->isVisible() && c->ReportQry->isEditing();
            dlg.answerYesNoCancel(AnswerNo);
            QTest::keyClick(c, Qt::Key_Escape);
            return 0;
        });
        QVERIFY(listsfixture::doubleClickCell(list->DBGridEh1, 1, QStringLiteral("FRN")));
        // One question for each Escape: the first answered with cancel, the second with no.
        QCOMPARE(dlg.texts(Kind::YesNoCancel), QStringList(2, u8("当前数据正在编辑，保存吗？")));
        QVERIFY(openAfterCancel);
        // Answering no must leave the typed 罚款 out of the table.
        QCOMPARE(first(con, QStringLiteral("select count(*) from Scgl_FaultReport where fstrPunish is not null")), QStringLiteral("0"));

        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TManu_QualityAccidentReport_DocuFrm *>(w);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            dlg.answerYesNo(true);
            QTest::mouseClick(c->DelBtn, Qt::LeftButton);
            return 0;
        });
        // Row 0 is the report 000000, so 000001 is the one that must remain.
        QVERIFY(listsfixture::doubleClickCell(list->DBGridEh1, 0, QStringLiteral("FRN")));
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList{u8("确定删除吗？")});
        QCOMPARE(first(con, QStringLiteral("select string_agg(FRN, ',' order by FRN) from Scgl_FaultReport")), QStringLiteral("000001"));
        // The list must have reloaded after the card closed, or it would still count two reports.
        QCOMPARE(list->listQuery()->recordCount(), 1);
        list->close();
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included below it.
TAVREL_TEST(AccidentReportTest);
#include "AccidentReportTest.moc"
