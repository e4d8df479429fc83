// Internal cooperation notes: the server's audit (flags, approvals, refusals), the checks before
// an audit, the posting rules' delete right, and on PostgreSQL the list and card as a person works
// them: required fields in their order, pickers only, saving audits, un-audit, print to PDF.
#include "core/LoginContext.h"
#include "core/FormatSelFrm.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "production/Manu_Bill_InsideAgreement_DocuUnt.h"
#include "production/Manu_InsideAgreement_Rules.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

// A macro and not a function, because QSKIP and QVERIFY2 have to return from the test itself and
// sdb, con, session and dlg must live as its locals. They are destroyed in reverse order, so the
// dialogs and the session go before the database they work on. The last line has no semicolon; the
// place of use adds it.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// Inserts a note made by 王五 on the login date. A non-zero checked also writes checker and check
// date, while 0 leaves both null, so flag and audit data agree from the start.
void addNote(db::Connection &con, const QString &no, int checked)
{
    con.execute(QStringLiteral("insert into Scgl_XzDMaster (XZD, fdatMakeDate, fstrMakePerSon, fstrOrganiger, fstrProducter, "
                               "fstrMemo, fdblBILLMoney, fdatFinishDate, fbitIsCheck, fstrCheckPerson, fdatCheckDate) values "
                               "(:no, :d, '王五', '张伟', '李明', '打样', 100, :d, :c, :who, :at)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}, {QStringLiteral("c"), checked},
                 {QStringLiteral("who"), checked ? QVariant(QStringLiteral("王五")) : QVariant()},
                 {QStringLiteral("at"), checked ? QVariant(QDateTime(LoginDate, QTime(0, 0))) : QVariant()}});
}

struct Audit
{
    // The -1 stays if the server function returns no row, so that case cannot pass for the 0 or 1
    // the tests compare with.
    int value = -1;
    QString text;
};
// Calls the server's function directly, without a window: flag "1" audits and "0" un-audits, as
// Admin on the login date in the current period. The result carries both the return value and the
// text, since a test may need the two together.
Audit audit(db::Connection &con, const QString &no, const QString &flag)
{
    auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_XZD(flag => :f, kjqj => :k, djh => :no, "
                                     "checkperson => 'Admin', checkdate => cast(:d as timestamp), returnstr => '')"),
                      {{QStringLiteral("f"), flag}, {QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("no"), no},
                       {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    Audit a;
    if (r.next()) {
        a.value = r.value(0).toInt();
        a.text = r.value(1).toString();
    }
    return a;
}

// Puts the three audit columns into one comparable text: "1/Admin/dated" for an audited note,
// "0/-/no date" for an open one, and an empty string if no such note exists.
QString state(db::Connection &con, const QString &no)
{
    auto r = con.exec(QStringLiteral("select fbitIsCheck, coalesce(fstrCheckPerson, '-'), fdatCheckDate is null from Scgl_XzDMaster "
                                     "where XZD = :no"),
                      {{QStringLiteral("no"), no}});
    return r.next() ? QStringLiteral("%1/%2/%3").arg(r.value(0).toInt()).arg(r.value(1).toString(),
                                                                             r.value(2).toBool() ? "no date" : "dated")
                    : QString();
}

// A click on the edit's own button (its picker).
void clickEditButton(widgets::DbEdit *edit)
{
    // The search stops at direct children, so buttons deeper inside the edit are not counted; the
    // last one found is taken as the picker's button.
    const QList<QToolButton *> buttons = edit->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(!buttons.isEmpty());
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
}

// Picks a row of a picker shown through the dialog service; listed gets the picker's values of field.
void pickRow(ScriptedDialogService &dlg, int row, const QString &field = {}, QStringList *listed = nullptr)
{
    // Set this up before the click that opens the picker, because that click does not return until
    // the picker has been answered. The lambda copies its captures since it runs after pickRow has
    // ended; the list behind listed must still exist by then.
    dlg.onModal([=](QWidget *w) {
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        // The values are collected before a row is chosen, so listed shows everything the picker
        // offered and not just the row taken. Rows count from 0.
        if (listed)
            for (int r = 0; r < p->dataSet()->recordCount(); ++r)
                *listed << p->dataSet()->valueAt(r, p->dataSet()->fieldIndex(field)).toString().trimmed();
        p->dataSet()->moveTo(row);
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// Chooses an item of the card's function menu as a person does.
void chooseFunction(TManu_Bill_InsideAgreement_DocuFrm *c, QAction *item)
{
    // The timer is armed before the button is clicked, so the choice still runs from the event
    // loop if the open menu holds up the click. With the card as its context, the call is dropped
    // if the card is gone.
    QTimer::singleShot(0, c, [c, item] {
        QTRY_VERIFY(c->FunPop->isVisible());
        // The click goes to the middle of the item's own rectangle in the menu, so the item has to
        // be visible there to be hit.
        QTest::mouseClick(c->FunPop, Qt::LeftButton, {}, c->FunPop->actionGeometry(item).center());
    });
    QTest::mouseClick(c->FunBtn, Qt::LeftButton);
}

void typeInto(QWidget *edit, const QString &text)
{
    // A picker shown meanwhile took the activation: a person clicks back into the card.
    testsupport::activate(edit->window());
    // A memo is a scroll area and takes its mouse clicks on the viewport, not on its frame; other
    // edits are clicked directly. The focus is then set on the edit itself, because typeKeys is
    // not told which widget to type into.
    auto *memo = qobject_cast<QAbstractScrollArea *>(edit);
    QTest::mouseClick(memo ? memo->viewport() : edit, Qt::LeftButton);
    edit->setFocus();
    testsupport::typeKeys(text);
}
} // namespace

class InsideAgreementTest : public QObject
{
    Q_OBJECT
private slots:
    // The fixed templates as the program finds them beside itself.
    void init() { sys::setProgramFolder(testsupport::sourceResourcesFolder()); }
    // Undoes the global state a test leaves behind: the registered windows, the program folder,
    // and the main window pointer, which in card() refers to a local widget.
    void cleanup()
    {
        ClearWindowRegistry();
        SetMainWindow(nullptr);
        sys::setProgramFolder({});
    }

    // Audit sets flag, checker and date once; un-audit clears them once; a model that applies
    // leaves the note open with its text.
    void serverAudit()
    {
        PG_ENV;
        addNote(con, QStringLiteral("XZD1"), 0);
        // A return value of 0 means the call was carried out, 1 that there was nothing to do:
        // auditing twice, un-auditing twice or naming the unknown note XZD9 each give 1.
        const Audit first = audit(con, QStringLiteral("XZD1"), QStringLiteral("1"));
        QCOMPARE(first.value, 0);
        QCOMPARE(first.text, QString());
        QCOMPARE(state(con, QStringLiteral("XZD1")), QStringLiteral("1/Admin/dated"));
        QCOMPARE(audit(con, QStringLiteral("XZD1"), QStringLiteral("1")).value, 1);
        QCOMPARE(audit(con, QStringLiteral("XZD1"), QStringLiteral("0")).value, 0);
        QCOMPARE(state(con, QStringLiteral("XZD1")), QStringLiteral("0/-/no date"));
        QCOMPARE(audit(con, QStringLiteral("XZD1"), QStringLiteral("0")).value, 1);
        QCOMPARE(audit(con, QStringLiteral("XZD9"), QStringLiteral("1")).value, 1);
        // These two rows switch on approval for this kind of note: CheckBillKind ties XZD to the
        // flag FbitSellOrder, and the model M2 has both that flag and FbitJiHuo set to 1.
        con.execute(QStringLiteral("insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values "
                                   "('XZD', 'FbitSellOrder', '内部协作单')"));
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellOrder) values ('M2', '全部', 1, 1)"));
        // The return value is 0 here as well, yet the note stays open. The text "[M2]全部|", the
        // model's code and name, is what tells a held audit from a completed one, so a caller has
        // to look at both.
        const Audit held = audit(con, QStringLiteral("XZD1"), QStringLiteral("1"));
        QCOMPARE(held.value, 0);
        QCOMPARE(held.text, QStringLiteral("[M2]全部|"));
        QCOMPARE(state(con, QStringLiteral("XZD1")), QStringLiteral("0/-/no date"));
    }

    // An empty message means that nothing stands in the way. Each refusing case has a neighbour
    // that differs little and passes, which pins down the condition that matters.
    void refusal_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("crossMonth");
        QTest::addColumn<bool>("inPeriod");
        QTest::addColumn<int>("loginShift"); // days from the make date
        QTest::addColumn<QString>("message");
        QTest::newRow("closed period") << 0 << true << false << true << 0 << "本月已经结帐,请重新选择登录日期";
        // An audited note outside the period cannot be un-audited, unless crossMonth is set as in
        // the next case. An open note outside the period is not stopped by this check.
        QTest::newRow("audited last period") << 1 << false << false << false << 0 << "已经结帐,不能消审单据";
        QTest::newRow("audited last period, allowed") << 1 << false << true << false << 0 << "";
        QTest::newRow("open, no check date") << 0 << false << false << false << 0 << "";
        // A shift of -1 puts the login on 9 March against a make date of 10 March. The same day
        // passes although the note was made at 9:30, so days are compared and not times.
        QTest::newRow("login before make date") << 0 << false << false << true << -1 << "审核日期小于制单日期,请重新选择登录日期";
        QTest::newRow("login on make date") << 0 << false << false << true << 0 << "";
    }
    // What stops an audit or un-audit before the server is asked, in its order.
    void refusal()
    {
        QFETCH(int, checked);
        QFETCH(bool, closed);
        QFETCH(bool, crossMonth);
        QFETCH(bool, inPeriod);
        QFETCH(int, loginShift);
        // The check needs just these two fields of the note, so an in-memory record does and no
        // server is involved.
        db::DataSet ds;
        ds.addField(QStringLiteral("fbitIsCheck"), QMetaType::Int);
        ds.addField(QStringLiteral("fdatMakeDate"), QMetaType::QDateTime);
        ds.open();
        ds.append();
        const QDate made(2026, 3, 10);
        ds.setValue(QStringLiteral("fbitIsCheck"), checked);
        ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(made, QTime(9, 30)));
        ds.post();
        // QTEST compares the result with the "message" column of the current data row.
        QTEST(xzd::AuditRefusal(ds, closed, crossMonth, inPeriod, made.addDays(loginShift)), "message");
    }

    // Only the maker (or a super user) deletes a note.
    void deleteRight()
    {
        PG_ENV;
        addNote(con, QStringLiteral("XZD1"), 0);
        db::Query q(&con, QStringLiteral("select * from Scgl_XzDMaster"));
        // The rules are attached before the query opens, so they are in place when the first
        // delete is tried.
        xzd::InstallRules(q);
        q.open();
        // The session's user is not 王五, the maker in addNote, so the delete is refused with a
        // message and the row count stays at 1. The second try, after the login name has changed,
        // removes the same record.
        q.deleteRecord();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{"你不是此单据的制单人，无权删除"});
        QCOMPARE(docfixture::count(con, QStringLiteral("select count(*) from Scgl_XzDMaster")), 1);
        LoginUserName = QStringLiteral("王五");
        q.deleteRecord();
        QCOMPARE(docfixture::count(con, QStringLiteral("select count(*) from Scgl_XzDMaster")), 0);
    }

    // A new note through the list's card: the required fields in their order, the pickers (an open
    // ticket only), typed keys dropped in picked boxes; saving numbers and audits it; an audited
    // note refuses the pickers, un-audits with the right and prints.
    void card()
    {
        PG_ENV;
        // One clerk and one supplier give the two people pickers a single row each, so row 0 is
        // known. Of the two tickets G1 is open and G2 audited, which lets the ticket picker prove
        // that it leaves G2 out.
        con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName) values ('001', '张伟')"));
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('WX1', '精工刀模')"));
        for (const auto &[gzd, checked] : {std::pair{"G1", 0}, std::pair{"G2", 1}}) {
            con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrbilltype, fdatMakeDate) values (:g, :c, '工单', :d)"),
                        {{QStringLiteral("g"), QLatin1String(gzd)}, {QStringLiteral("c"), checked},
                         {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName) values (:g, 1, '彩盒')"),
                        {{QStringLiteral("g"), QLatin1String(gzd)}});
        }
        // The card's pickers come from the window registry, so they are registered before the card
        // opens; cleanup() empties the registry again.
        RegisterMasterDataPickers();
        RegisterJobTicketWindows();
        QWidget main;
        auto *right = new QAction(&main);
        // The right to un-audit is read from an action of the main window, found by this object
        // name. Disabled means the user lacks it.
        right->setObjectName(QStringLiteral("YsYfAdjustEdtFrm_CheckAct"));
        right->setEnabled(false);
        SetMainWindow(&main);

        auto *list = new TManu_Bill_InsideAgreement_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        QStringList tickets;
        // Findings inside the card are stored here and checked after it has closed, because the
        // QtTest macros return without a value and the handler below must return an int.
        QString pdf, uncheckItem;
        bool hiddenWithoutRight = false, printable = false, locked = false;
        QTemporaryDir dir;
        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TManu_Bill_InsideAgreement_DocuFrm *>(w);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            // Each early save reports just the first required field still empty, so filling one
            // field between saves walks through the order: amount, initiator, partner, content,
            // delivery date. The sixth save finds them all filled and goes through.
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            typeInto(c->MoneyEdt, QStringLiteral("350"));
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            pickRow(dlg, 0);
            clickEditButton(c->OrganigerEdt);
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            // The click lands 6 pixels from the left edge, on the box itself, since a point in the
            // empty part of a wide check box would not toggle it. The box makes the next picker
            // offer suppliers.
            QTest::mouseClick(c->SupplierChk, Qt::LeftButton, {}, QPoint(6, c->SupplierChk->height() / 2));
            pickRow(dlg, 0);
            clickEditButton(c->ProducterEdt);
            // These keys must leave no trace: the saved partner is compared with 精工刀模 further
            // down.
            typeInto(c->ProducterEdt, QStringLiteral("abc"));
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            pickRow(dlg, 0, QStringLiteral("GZD"), &tickets);
            clickEditButton(c->TicketEdt);
            typeInto(c->MemoEdt, QStringLiteral("刀模加急"));
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            // The date is typed with an hour, and the stored value is read back down to the hour
            // to show that 17 was kept.
            typeInto(c->FinishDateEdt, QStringLiteral("2026-12-20 17"));
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            // Saved and audited: the edits are locked, the ticket's picker refuses, the un-audit item
            // needs the right.
            locked = !c->OrganigerEdt->isEnabled() && !c->MoneyEdt->isEnabled() && !c->MemoEdt->isEnabled();
            // No picker answer is set up for this click, as the locked card should show its
            // message instead of opening the list.
            clickEditButton(c->TicketEdt);
            hiddenWithoutRight = !c->CheckItm->isVisible();
            right->setEnabled(true);
            // Has the card read the changed right at once, so the item's visibility is up to date
            // for the next line.
            c->UpdateActions();
            uncheckItem = c->CheckItm->isVisible() ? c->CheckItm->text() : QString();
            printable = c->PrintItm->isVisible();
            // Answers the preview that printing opens. pdf keeps its path only if the file was
            // written, so an empty path afterwards means no preview came or the export failed.
            dlg.onModal([&](QWidget *p) {
                if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(p)) {
                    pdf = dir.filePath(QStringLiteral("xzd.pdf"));
                    if (!preview->printToPdfFile(pdf))
                        pdf.clear();
                }
                return 0;
            });
            // Printing comes first, while the note is still audited; the un-audit then changes its
            // state and is the last step on the card.
            chooseFunction(c, c->PrintItm);
            chooseFunction(c, c->CheckItm);
            return 0;
        });
        // This click opens the card and returns when the handler above has finished, so everything
        // from here on looks at final results.
        QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
        // Five messages come from the refused saves and the sixth from the ticket button on the
        // audited note. The exact list also proves that the sixth save and the un-audit raised no
        // message of this kind.
        QCOMPARE(dlg.texts(Kind::Message),
                 (QStringList{"金额不为空", "任务发起人不为空", "任务协作人不为空", "作业内空不为空", "交货日期不能为空",
                              "不能修改，请先消审单据"}));
        QCOMPARE(tickets, QStringList{"G1"});
        QVERIFY(locked);
        QVERIFY(hiddenWithoutRight);
        QCOMPARE(uncheckItem, QStringLiteral("消审单据"));
        QVERIFY(printable);
        auto r = con.exec(QStringLiteral("select XZD, fstrMakePerSon, fstrOrganiger, fstrProducter, Fstr1, fstr2, fstrMemo, "
                                         "fdblBILLMoney, to_char(fdatFinishDate, 'YYYY-MM-DD HH24'), fbitIsCheck from Scgl_XzDMaster"));
        QVERIFY(r.next());
        // The number was never typed: saving assigned it, with XZD as its prefix.
        QVERIFY(r.value(0).toString().startsWith(QStringLiteral("XZD")));
        QCOMPARE(r.value(1).toString(), LoginUserName);
        QCOMPARE(r.value(2).toString(), QStringLiteral("张伟"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("精工刀模"));
        // Picking a supplier fills two columns, the name in fstrProducter and the supplier's ID in
        // Fstr1; the picked ticket number goes to fstr2.
        QCOMPARE(r.value(4).toString(), QStringLiteral("WX1"));
        QCOMPARE(r.value(5).toString(), QStringLiteral("G1"));
        QCOMPARE(r.value(6).toString(), QStringLiteral("刀模加急"));
        QCOMPARE(r.value(7).toDouble(), 350.0);
        QCOMPARE(r.value(8).toString(), QStringLiteral("2026-12-20 17"));
        // Un-audited at the end.
        QCOMPARE(r.value(9).toInt(), 0);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(QFileInfo(pdf).size() > 0);
        list->close();
    }
};

TAVREL_TEST(InsideAgreementTest);
#include "InsideAgreementTest.moc"
