// The vehicle dispatch on PostgreSQL: a new note on opening, the driver picked, the carrier kind
// from its list and typed, the start date typed, delivery notes pulled through the picker (only
// the audited, open notes with a line not invoiced or returned in full), the save refusals, save
// with audit, printing, un-audit and the refusals of a closed note; the memo of an audited note;
// the audit function's own refusals; the register and the driver report with their trees.
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "production/ProduceFilterTree.h"
#include "sales/Choice_DeliverGoods2Frm.h"
#include "sales/Logistics_DispatchCar_DocuUnt.h"
#include "sales/Logistics_DispatchCar_ListUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/SaleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

// Drives the vehicle dispatch through its windows and its audit function on PostgreSQL.
// DISPATCH_ENV sets a test up: it prepares the database, fixes the login date and the periods
// around March 2026, inserts drivers and delivery notes, registers the windows and leaves con and
// dlg in the slot. Answers to modal dialogs are scripted into dlg before the click that opens
// them. Results are then checked both in the window's dataset and in the stored tables. Tests that
// need an existing dispatch note insert it with storedNote(), and some alter it by SQL to create a
// conflict.
#define DISPATCH_ENV                                                                                                   \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    LoginDate = QDate(2026, 3, 16);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 31);                                                                                \
    CurrentPeriodId = QStringLiteral("202603");                                                                        \
    schema::ensureAccountPeriods(con, LoginDate);                                                                      \
    OpenItemTolerance = 1;                                                                                             \
    dispatchFixture(con);                                                                                              \
    ClearWindowRegistry();                                                                                             \
    RegisterMasterDataPickers();                                                                                       \
    RegisterSalesWindows();                                                                                            \
    auto unregister = qScopeGuard([] { ClearWindowRegistry(); });                                                      \
    ScriptedDialogService dlg

namespace {
// Two drivers. Delivery notes: N1 audited, 100 delivered of which 40 invoiced (offered); N2
// invoiced 60 and returned 40 (not offered); N3 not audited; N4 closed for copying; N5 its only
// line closed by hand; N6 audited with one line done and one still open (offered).
void dispatchFixture(db::Connection &con)
{
    // What is left of a line is fdblProductQuantity less fstrobligate1 (invoiced) and Fdblwidth
    // (returned). N1 has 100 - 40 - 0 = 60 left, N2 has 100 - 60 - 40 = 0. The second line of N6
    // has 10 - 9.99 = 0.01 left, so even a tiny remainder must keep a note on offer.
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into Driver (Drivers, DriverName, DriverCount, fstr1) values ('01', '周建国', '粤S·A1234', '13800138011'), "
        "  ('02', '吴海涛', '粤S·B5678', '13800138012');\n"
        "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitbillzf, fstrCustomerID, fstrCustomerName, "
        "  fstrCustomerContactName, fstrRevPersonTel, FstrCustometel, fstr4, fdatMakeDate) values "
        "  ('N1', '已审核', 1, 0, 'C1', '甲印务', '李四', '0755-1', '139001', '门卫代收', '2026-03-01'),"
        "  ('N2', '已审核', 1, 0, 'C1', '甲印务', '李四', '0755-1', '139001', '', '2026-03-02'),"
        "  ('N3', '未定', 0, 0, 'C1', '甲印务', '', '', '', '', '2026-03-03'),"
        "  ('N4', '已审核', 1, 1, 'C2', '乙包装', '', '', '', '', '2026-03-04'),"
        "  ('N5', '已审核', 1, 0, 'C2', '乙包装', '', '', '', '', '2026-03-05'),"
        "  ('N6', '已审核', 1, 0, 'C2', '乙包装', '王五', '020-2', '', '', '2026-03-06');\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductName, fdblProductQuantity, fstrobligate1, Fdblwidth, fdbl2, fstr2) values "
        "  ('N1', 1, '彩盒', 100, 40, 0, 5, '箱'),"
        "  ('N2', 1, '彩盒', 100, 60, 40, 0, ''),"
        "  ('N3', 1, '彩盒', 100, 0, 0, 0, ''),"
        "  ('N4', 1, '彩盒', 100, 0, 0, 0, ''),"
        "  ('N5', 1, '彩盒', 50, 0, 0, 0, ''),"
        "  ('N6', 1, '手提袋', 10, 10, 0, 0, ''),"
        "  ('N6', 2, '手提袋', 10, 9.99, 0, 0, '');\n"));
    // Nothing of N5's 50 is invoiced or returned, so this close is the one thing that keeps it out
    // of the picker. It has to follow the insert, as it works on a line that is already stored.
    wq::CloseLine(con, QStringLiteral("CKD"), QStringLiteral("N5"), 1, QStringLiteral("admin"));
}

// Returns the first column of the first row, or an invalid QVariant when there is no row.
// serverRefusals() relies on that to tell a deleted note from one whose flag is 0, since toInt()
// gives 0 for both.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// Replaces the whole content of an edit the way a person does. Ctrl+A makes the keys overwrite
// what is there instead of adding to it, and Tab leaves the field so that the value reaches the
// dataset before the caller looks at it.
void typeInto(QWidget *edit, const QString &keys)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(keys);
    testsupport::pressKey(Qt::Key_Tab);
    QApplication::processEvents();
}

// Picks the driver of that name in the driver picker by clicking its row and OK.
void pickDriver(ScriptedDialogService &dlg, const QString &name)
{
    // The name is captured by value because the script runs later, when the caller clicks the
    // button, and this function has returned by then.
    dlg.onModal([name](QWidget *win) {
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(win);
        // The cast alone accepts any picker built on the shared base form; the class name makes
        // sure it is the driver picker. Another window is answered with Rejected, so the test
        // fails on the missing driver and does not hang.
        if (!p || QLatin1String(win->metaObject()->className()) != QLatin1String("TChoice_DriverFrm"))
            return int(QDialog::Rejected);
        p->show();
        db::DataSet *ds = p->dataSet();
        // The row is looked up by name, so the test does not depend on how the picker sorts its
        // drivers. Were a name there twice, the last one would be taken.
        int row = -1;
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->valueAt(r, ds->fieldIndex(QStringLiteral("DriverName"))).toString().trimmed() == name)
                row = r;
        testsupport::clickCell(p->SelGrd, row, QStringLiteral("DriverName"));
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return p->result();
    });
}

// Ticks the notes named (a click on each row's first column ticks it) and confirms; the notes
// the picker offered go to `offered`.
void pickNotes(ScriptedDialogService &dlg, const QStringList &tick, QStringList *offered)
{
    // tick is copied, but offered is a bare pointer: the caller's list must still exist when the
    // picker opens. Numbers are appended and the list is not cleared, so one list used for several
    // pulls collects the offers of them all.
    dlg.onModal([tick, offered](QWidget *win) {
        auto *p = qobject_cast<TChoice_DeliverGoods2Frm *>(win);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        const int idx = p->CkdQry->fieldIndex(QStringLiteral("CKD"));
        for (int r = 0; r < p->CkdQry->recordCount(); ++r) {
            const QString no = p->CkdQry->valueAt(r, idx).toString().trimmed();
            *offered << no;
            if (tick.contains(no)) {
                // Space acts on the row that has the keyboard, so the click on this row must come
                // before it.
                testsupport::clickCell(p->SelGrd, r, QStringLiteral("CKD"));
                testsupport::pressKey(Qt::Key_Space);
            }
        }
        // OK is pressed even when nothing was ticked; an empty tick list therefore means
        // confirming without a choice, not cancelling.
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return p->result();
    });
}

// Gives one string per stored line, in line order, with the cells trimmed and joined by '|'. An
// empty cell stays visible as two bars side by side. The loop's 8 must match the number of columns
// selected.
QStringList storedLines(db::Connection &con, const QString &no)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintorder, fstrSrcType, fstrSrcID, fstrCustomerName, fstrCusLxr, fstrCusTel, "
                                     "fstrCusMobile, fstr1 from Logistics_DispatchCarDetail where LDC = :n order by fintorder"),
                      {{QStringLiteral("n"), no}});
    while (r.next()) {
        QStringList cells;
        for (int i = 0; i < 8; ++i)
            cells << r.value(i).toString().trimmed();
        out << cells.join(u'|');
    }
    return out;
}

// Reads the number from the window's dataset, so it also works for a new note that has not been
// saved yet.
QString noteNo(const TLogistics_DispatchCarDocuFrm &w)
{
    return w.master()->value(QStringLiteral("LDC")).toString().trimmed();
}

// A stored note of one line, audited or not.
void storedNote(db::Connection &con, const QString &no, const QString &driver, const QString &car, const QString &kind,
                const QString &made, bool audited, const QString &customer = QStringLiteral("甲印务"))
{
    // :m fills both the start date and the making date, and :a is matched by the status text, so
    // flag and text agree. The lists are tested with notes that differ in these dates.
    con.execute(QStringLiteral("insert into Logistics_DispatchCarMaster (LDC, fstrDriver, fstrCarNo, fstrBilltype, fdatStartdate, "
                               "fstrStatus, fstrMakePerson, fdatMakeDate, fbitIsCheck, fbitPrint, fbitbillzf) values "
                               "(:n, :d, :c, :k, :m, :s, 'admin', :m, :a, 0, 0)"),
                {{QStringLiteral("n"), no}, {QStringLiteral("d"), driver}, {QStringLiteral("c"), car},
                 {QStringLiteral("k"), kind}, {QStringLiteral("m"), QDateTime::fromString(made, Qt::ISODate)},
                 {QStringLiteral("s"), audited ? QStringLiteral("已审核") : QStringLiteral("未定")},
                 {QStringLiteral("a"), audited ? 1 : 0}});
    // The line names N1 as its source whatever customer is passed, so the customer need not be
    // N1's own.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Logistics_DispatchCarDetail (LDC, fintorder, fstrSrcType, fstrSrcID, fstrCustomerName) "
                               "values (:n, 1, '送货单', 'N1', :c)"),
                {{QStringLiteral("n"), no}, {QStringLiteral("c"), customer}});
}

// Gives one entry per row, in the dataset's order. The lists hold a row per dispatch line, and
// storedNote() writes one line per note, so each number turns up once.
QStringList keys(db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("LDC"))).toString().trimmed();
    return out;
}
} // namespace

// The slots share process-wide settings such as the login date, the option list and the window
// registry. DISPATCH_ENV sets the dates and the registry afresh for a test, and cleanup() takes
// back the two settings that single tests make on top.
class DispatchDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each data row, also after a failed one, so a test
    // that stops halfway still leaves nothing behind for the next.
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        // The choice installed by typeSaveAuditPrint() writes to a local variable of that slot;
        // left in place, a later print would call into a variable that is gone.
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
    }

    // Opened with no note, the window starts a new numbered note; the driver, the carrier kind
    // (from its list, then typed over), the start date and two delivery notes typed and pulled as
    // a person does; saved, the note is audited; printed with its layout; un-audited; closed again,
    // the driver button, the carrier list and the pull are refused.
    void typeSaveAuditPrint()
    {
        // This is a macro because QSKIP and QVERIFY2 must return from the slot itself, and because
        // the session, the database and the guard that clears the registry must live until the
        // slot ends. It can stand once in a slot, as it declares variables.
        DISPATCH_ENV;
        auto *w = qobject_cast<TLogistics_DispatchCarDocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TLogistics_DispatchCarDocuFrm")));
        QVERIFY(w);
        QVERIFY(testsupport::activate(w));
        db::DataSet &m = *w->master();
        // The note exists in the window only: it has its number already, but it is stored by the
        // save further down.
        QCOMPARE(m.state(), State::Insert);
        // Numbered by the server's day, the first note of its month.
        const QString first = QStringLiteral("LDC") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("000001");
        // The month comes from the current day, not from LoginDate, so the expected number changes
        // with the month in which the test runs.
        QCOMPARE(noteNo(*w), first);
        QCOMPARE(m.value(QStringLiteral("fstrStatus")).toString().trimmed(), QStringLiteral("未定"));

        // Scripted before the click, because the picker opens and closes within it. One picked row
        // must fill name, plate and telephone together.
        pickDriver(dlg, QStringLiteral("吴海涛"));
        QTest::mouseClick(w->DriverBtn, Qt::LeftButton);
        QCOMPARE(m.value(QStringLiteral("fstrDriver")).toString(), QStringLiteral("吴海涛"));
        QCOMPARE(m.value(QStringLiteral("fstrCarNo")).toString(), QStringLiteral("粤S·B5678"));
        QCOMPARE(m.value(QStringLiteral("fstrTel")).toString(), QStringLiteral("13800138012"));

        // F2 shows the two kinds; a click takes one.
        QVERIFY(testsupport::activate(w));
        QTest::mouseClick(w->BillTypeEdt, Qt::LeftButton);
        // Focus may arrive a little after the click, and the F2 key goes to whichever widget has
        // it, so the test waits here.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->BillTypeEdt));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(w->ListBox1->isVisible());
        QCOMPARE(w->ListBox1->count(), 2);
        QListWidgetItem *own = w->ListBox1->item(1);
        QCOMPARE(own->text(), QStringLiteral("本厂司机"));
        // Item views take their mouse events on the viewport, so the click goes there, at the
        // centre of the item's rectangle.
        QTest::mouseClick(w->ListBox1->viewport(), Qt::LeftButton, {}, w->ListBox1->visualItemRect(own).center());
        QVERIFY(!w->ListBox1->isVisible());
        QCOMPARE(m.value(QStringLiteral("fstrBilltype")).toString(), QStringLiteral("本厂司机"));
        // This text is in neither entry of the list: the field also takes a carrier typed freely,
        // and the save must store it as typed.
        typeInto(w->BillTypeEdt, QStringLiteral("顺丰快运"));
        typeInto(w->StartDateEdt, QStringLiteral("2026-03-18"));
        QCOMPARE(m.value(QStringLiteral("fdatStartdate")).toDate(), QDate(2026, 3, 18));

        QStringList offered;
        pickNotes(dlg, {QStringLiteral("N1"), QStringLiteral("N6")}, &offered);
        w->N1->trigger();
        // Two of the six notes are offered, N6 before N1. The note's lines are stored in the same
        // order further down.
        QCOMPARE(offered, (QStringList{"N6", "N1"}));
        // There is one dispatch line per delivery note, not per product line: N6 has two lines and
        // N1 one, which would otherwise make three.
        QCOMPARE(w->detail()->recordCount(), 2);

        // The answer must be ready before the save button is clicked, since the question comes up
        // during the save. With yes, the note is saved and audited in one go.
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        // When the save is refused the dataset stays in edit state, and the messages shown are
        // then printed as the reason for the failure.
        QVERIFY2(!m.isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString no = noteNo(*w);
        // Saving must keep the number shown when the window opened.
        QCOMPARE(no, first);
        QCOMPARE(m.value(QStringLiteral("fstrStatus")).toString().trimmed(), QStringLiteral("已审核"));
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from Logistics_DispatchCarMaster where LDC = :n"), {{"n", no}}).toInt(), 1);
        QCOMPARE(scalar(con, QStringLiteral("select fstrBilltype from Logistics_DispatchCarMaster where LDC = :n"), {{"n", no}}).toString(),
                 QStringLiteral("顺丰快运"));
        // Customer, contact, telephone, mobile and the last remark are copied from the delivery
        // note. N6 has neither mobile nor remark and so ends in empty cells; N1 brings all five.
        QCOMPARE(storedLines(con, no), (QStringList{"1|送货单|N6|乙包装|王五|020-2||", "2|送货单|N1|甲印务|李四|0755-1|139001|门卫代收"}));

        QStringList asked;
        // Takes the place of choosing a report: it records what the window asks for, and nothing
        // is printed. The form name is expected without its leading T.
        TVazozodarir_OperationDocuFrm::SetReportChoice([&](const QString &form, const QString &, const QString &master,
                                                            const QString &lines, const QString &key, const QString &bill) {
            asked = {form, master, lines, key, bill.trimmed()};
        });
        w->PrintActExecute();
        QCOMPARE(asked, (QStringList{"Logistics_DispatchCarDocuFrm", "Logistics_DispatchCarMaster", "Logistics_DispatchCarDetail",
                                     "LDC", no}));

        // Audited, the note refuses every change but its memo.
        const int before = dlg.texts(Kind::Message).size();
        // No driver is scripted this time, as the refusal has to come before any picker opens.
        QTest::mouseClick(w->DriverBtn, Qt::LeftButton);
        w->TakeCarrierKind(QStringLiteral("物流公司"));
        w->N1->trigger();
        // mid(before) skips the messages from the save, which leaves one refusal for each of the
        // three attempts: the driver, the carrier kind and the pull.
        QCOMPARE(dlg.texts(Kind::Message).mid(before), QStringList(3, QStringLiteral("不能修改，请先消审单据")));
        QVERIFY(!w->DriverEdt->isEnabled());
        QVERIFY(w->MemoEdt->isEnabled());

        // The same action works both ways: on an audited note it takes the audit back. Window and
        // stored flag are both checked, as they could drift apart.
        w->CheckActExecute();
        QCOMPARE(w->master()->value(QStringLiteral("fstrStatus")).toString().trimmed(), QStringLiteral("未定"));
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from Logistics_DispatchCarMaster where LDC = :n"), {{"n", no}}).toInt(), 0);
        w->close();
    }

    // The save's refusals: no delivery note, no driver, no start date; nothing is stored.
    void saveRefusals_data()
    {
        // Each row leaves out exactly one thing and fills in the other two, so the message can
        // have no other cause.
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << false << "周建国" << QDate(2026, 3, 18) << "'主体内容'不能为空";
        QTest::newRow("no driver") << true << "" << QDate(2026, 3, 18) << "'驾驶员'不能为空";
        QTest::newRow("no start date") << true << "周建国" << QDate() << "'送货日期'不能为空";
    }
    void saveRefusals()
    {
        QFETCH(bool, lines);
        QFETCH(QString, driver);
        QFETCH(QDate, start);
        QFETCH(QString, message);
        DISPATCH_ENV;
        TLogistics_DispatchCarDocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.master()->state(), State::Insert);
        // A missing driver or date is left untouched, not typed as empty text, so the field is in
        // the state a new note gives it.
        if (!driver.isEmpty())
            typeInto(w.DriverEdt, driver);
        if (start.isValid())
            typeInto(w.StartDateEdt, start.toString(Qt::ISODate));
        if (lines) {
            QStringList offered;
            pickNotes(dlg, {QStringLiteral("N1")}, &offered);
            w.N1->trigger();
        }
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // value(0) gives an empty string when no message came, so the comparison fails cleanly
        // where an index would run past the end of the list.
        QCOMPARE(dlg.texts(Kind::Message).value(0), message);
        // The refusal keeps the note open for editing, so what was typed is not lost and can be
        // completed.
        QVERIFY(w.master()->isEditing());
        // The fixture stores no dispatch note, so a count of 0 proves that the refused save wrote
        // nothing.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Logistics_DispatchCarMaster")).toInt(), 0);
    }

    // Cancelled or confirmed without a tick, the pull adds nothing ("请选择送货单" for the latter);
    // a delivery note may be pulled twice.
    void pullNothingOrTwice()
    {
        DISPATCH_ENV;
        TLogistics_DispatchCarDocuFrm w;
        QVERIFY(testsupport::activate(&w));
        // The first pull is cancelled. It must stay silent, because the check below allows a
        // single message and that belongs to the second pull.
        dlg.onModal([](QWidget *) { return int(QDialog::Rejected); });
        w.N1->trigger();
        QStringList offered;
        pickNotes(dlg, {}, &offered);
        w.N1->trigger();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("请选择送货单")});
        QCOMPARE(w.detail()->recordCount(), 0);
        pickNotes(dlg, {QStringLiteral("N1")}, &offered);
        w.N1->trigger();
        pickNotes(dlg, {QStringLiteral("N1")}, &offered);
        w.N1->trigger();
        // Both pulls of N1 count: the second neither replaces the first line nor is dropped as a
        // duplicate.
        QCOMPARE(w.detail()->recordCount(), 2);
    }

    // An audited note's save writes the memo typed and nothing else; once the note was un-audited
    // elsewhere the memo is not written and the stored note stays as it is.
    void auditedMemo()
    {
        DISPATCH_ENV;
        // The note is stored as audited from the start, so the window opens in the state in which
        // the memo alone may change.
        storedNote(con, QStringLiteral("LDC202603000007"), QStringLiteral("周建国"), QStringLiteral("粤S·A1234"),
                   QStringLiteral("本厂司机"), QStringLiteral("2026-03-10T08:00:00"), true);
        TLogistics_DispatchCarDocuFrm w;
        w.OpenBill(QStringLiteral("LDC202603000007"));
        QVERIFY(testsupport::activate(&w));
        w.master()->edit();
        // The driver's edit is disabled on an audited note, so the value is put into the dataset
        // directly. It checks that the save picks out the memo and does not write the whole row.
        w.master()->setValue(QStringLiteral("fstrDriver"), QStringLiteral("改过")); // not written
        typeInto(w.MemoEdt, QStringLiteral("下午送达"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QTRY_VERIFY(!w.master()->isEditing());
        // No where clause is needed, as this test stores a single note.
        QCOMPARE(scalar(con, QStringLiteral("select fstrMemo from Logistics_DispatchCarMaster")).toString(), QStringLiteral("下午送达"));
        QCOMPARE(scalar(con, QStringLiteral("select fstrDriver from Logistics_DispatchCarMaster")).toString(), QStringLiteral("周建国"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("下午送达"));

        typeInto(w.MemoEdt, QStringLiteral("改期"));
        // The order matters: the memo is typed while the window still takes the note for audited,
        // and then the audit is removed in the database behind its back. The save has to notice
        // this from the stored row.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Logistics_DispatchCarMaster set fbitIsCheck = 0, fstrStatus = '未定'"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QTRY_VERIFY(!w.master()->isEditing());
        QVERIFY(dlg.texts(Kind::Message).contains(QStringLiteral("单据已被消审,请重新打开单据")));
        // Still the memo of the first save, so the second one was refused as a whole and not
        // merely reported.
        QCOMPARE(scalar(con, QStringLiteral("select fstrMemo from Logistics_DispatchCarMaster")).toString(), QStringLiteral("下午送达"));
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from Logistics_DispatchCarMaster")).toInt(), 0);
    }

    // The audit function refuses on its own, whoever calls it.
    void serverRefusals_data()
    {
        // setup is SQL run on an unaudited note with one line, where empty text changes nothing.
        // flag '1' audits and '0' takes the audit back. An empty answer means success, and -1 in
        // audited stands for a note that no longer exists.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("audited"); // the stored flag afterwards
        QTest::newRow("audit") << "" << "1" << "" << 1;
        QTest::newRow("audited again") << "update Logistics_DispatchCarMaster set fbitIsCheck = 1" << "1" << "单据已审核" << 1;
        QTest::newRow("un-audit open") << "" << "0" << "单据未审核" << 0;
        QTest::newRow("no driver") << "update Logistics_DispatchCarMaster set fstrDriver = ' '" << "1" << "'驾驶员'不能为空" << 0;
        QTest::newRow("no start date") << "update Logistics_DispatchCarMaster set fdatStartdate = null" << "1" << "'送货日期'不能为空" << 0;
        QTest::newRow("no lines") << "delete from Logistics_DispatchCarDetail" << "1" << "'主体内容'不能为空" << 0;
        QTest::newRow("unknown") << "delete from Logistics_DispatchCarMaster" << "1" << "单据不存在" << -1;
    }
    void serverRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, flag);
        QFETCH(QString, answer);
        QFETCH(int, audited);
        DISPATCH_ENV;
        storedNote(con, QStringLiteral("LDC202603000001"), QStringLiteral("周建国"), QStringLiteral("粤S·A1234"),
                   QStringLiteral("本厂司机"), QStringLiteral("2026-03-10T08:00:00"), false);
        if (!setup.isEmpty())
            testsupport::executeOnAuditRoad(con, setup);
        // The function is called directly, without a window, so the window's own checks cannot
        // hide a gap in it. It reports a refusal in the row it returns instead of raising an
        // error.
        auto r = con.exec(QStringLiteral("select returnstr, return_value from SP_CALC_LDC(flag => :f, kjqj => '202603', "
                                         "djh => 'LDC202603000001', checkperson => 'admin', checkdate => :d)"),
                          {{QStringLiteral("f"), flag}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), answer);
        // Text and number must agree: 0 goes with an empty answer, 1 with a refusal.
        QCOMPARE(r.value(1).toInt(), answer.isEmpty() ? 0 : 1);
        const QVariant stored = scalar(con, QStringLiteral("select fbitIsCheck from Logistics_DispatchCarMaster"));
        // Without this test a deleted note would read as 0 and look the same as an unaudited one.
        QCOMPARE(stored.isValid() ? stored.toInt() : -1, audited);
        // Of the rows, just the plain audit has an empty answer, so the status text is compared
        // there alone.
        if (answer.isEmpty())
            QCOMPARE(scalar(con, QStringLiteral("select fstrStatus from Logistics_DispatchCarMaster")).toString(), QStringLiteral("已审核"));
    }

    // A closed period refuses the audit into it and the un-audit of a note audited in it.
    void closedPeriod()
    {
        // Reads on after a refused statement: a database of its own.
        testsupport::ownScratchDbForNextRow();
        DISPATCH_ENV;
        // The note is dated in February, the period closed below, while the login date stays in
        // March.
        storedNote(con, QStringLiteral("LDC202602000001"), QStringLiteral("周建国"), QStringLiteral("粤S·A1234"),
                   QStringLiteral("本厂司机"), QStringLiteral("2026-02-10T08:00:00"), false);
        con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '202602'"));
        // Both calls differ in the flag alone; period, note and date stay the same, so a refusal
        // can be put down to the direction asked for.
        auto call = [&](const QString &flag) {
            return con.exec(QStringLiteral("select * from SP_CALC_LDC(flag => :f, kjqj => '202602', djh => 'LDC202602000001', "
                                           "checkperson => 'admin', checkdate => '2026-02-20')"),
                            {{QStringLiteral("f"), flag}});
        };
        // Unlike the other refusals, a closed period raises an error. The flag is set only when
        // the text matches too, so an unrelated SQL error does not pass for the refusal.
        bool raised = false;
        try {
            call(QStringLiteral("1"));
        } catch (const std::exception &e) {
            raised = QString::fromUtf8(e.what()).contains(QStringLiteral("本月已经结帐"));
        }
        QVERIFY(raised);
        // The function has just refused this audit, so the audited state is written by SQL, with
        // an audit date inside the closed month.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Logistics_DispatchCarMaster set fbitIsCheck = 1, fstrStatus = '已审核', "
                                   "fdatCheckDate = '2026-02-20'"));
        raised = false;
        try {
            call(QStringLiteral("0"));
        } catch (const std::exception &e) {
            raised = QString::fromUtf8(e.what()).contains(QStringLiteral("已经结帐,不能消审单据"));
        }
        QVERIFY(raised);
        // The refused un-audit must leave the note audited.
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from Logistics_DispatchCarMaster")).toInt(), 1);
    }

    // The register opens on the audited lines of the default window; the switch lists every
    // unaudited line; two drivers give two nodes; a driver node filters; a press on the arrow
    // opens the note.
    void registerAndDriverReport()
    {
        DISPATCH_ENV;
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        storedNote(con, QStringLiteral("LDC202603000001"), QStringLiteral("周建国"), QStringLiteral("粤S·A1234"),
                   QStringLiteral("本厂司机"), QStringLiteral("2026-03-10T08:00:00"), true);
        // The window starts at LastMonthStartDate, 1 February. This note lies on its first moment
        // and must be listed; the next one, an hour before midnight on 31 January, must not.
        storedNote(con, QStringLiteral("LDC202602000001"), QStringLiteral("吴海涛"), QStringLiteral("粤S·B5678"),
                   QStringLiteral("物流公司"), QStringLiteral("2026-02-01T00:00:00"), true, QStringLiteral("乙包装"));
        storedNote(con, QStringLiteral("LDC202601000001"), QStringLiteral("吴海涛"), QStringLiteral("粤S·B5678"),
                   QStringLiteral("物流公司"), QStringLiteral("2026-01-31T23:00:00"), true);
        // Unaudited and well before the window, so it shows that the switch for unaudited notes
        // pays no attention to the dates.
        storedNote(con, QStringLiteral("LDC202512000001"), QStringLiteral("周建国"), QStringLiteral("粤S·A1234"),
                   QStringLiteral("本厂司机"), QStringLiteral("2025-12-01T08:00:00"), false);
        {
            auto *w = qobject_cast<TLogistics_DispatchCar_ListRepFrm *>(
                EnsureRegisteredWindow(QStringLiteral("TLogistics_DispatchCar_ListRepFrm")));
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // Of the four notes, January falls outside the window and December is unaudited, which
            // leaves two.
            QCOMPARE(keys(*w->AllDbs), (QStringList{"LDC202602000001", "LDC202603000001"}));
            QTreeWidget *tree = w->LeftTrew;
            QVERIFY(tree->isVisible());
            QCOMPARE(salefixture::childTexts(salefixture::rootNamed(tree, QStringLiteral("按驾驶员过滤"))),
                     (QStringList{"吴海涛", "周建国"}));
            QCOMPARE(salefixture::childTexts(salefixture::rootNamed(tree, QStringLiteral("按单据类型过滤"))),
                     (QStringList{"物流公司", "本厂司机"}));
            // Child 1 is 周建国, as the texts compared above show, and his one note in the window is
            // the March one.
            salefixture::clickItem(tree, salefixture::rootNamed(tree, QStringLiteral("按驾驶员过滤"))->child(1));
            QCOMPARE(salefixture::column(*w->AllDbs, QStringLiteral("LDC")), QStringList{"LDC202603000001"});
            // Last month is February, seen from the login date. The February note belongs to the
            // other driver, so this click must replace the driver filter and not add to it.
            salefixture::clickItem(tree, salefixture::rootNamed(tree, QStringLiteral("上月单据")));
            QCOMPARE(salefixture::column(*w->AllDbs, QStringLiteral("LDC")), QStringList{"LDC202602000001"});
            // The switch drops the tree's last month filter as well, or the December note could
            // not appear.
            QTest::mouseClick(w->CheckBox1, Qt::LeftButton);
            QCOMPARE(keys(*w->AllDbs), QStringList{"LDC202512000001"});
            // Here the node for all notes takes the switch back and returns to the default window;
            // January stays out. In the driver report below, the same node lifts the window.
            salefixture::clickItem(tree, salefixture::rootNamed(tree, QStringLiteral("全部单据")));
            QVERIFY(!w->CheckBox1->isChecked());
            QCOMPARE(keys(*w->AllDbs), (QStringList{"LDC202602000001", "LDC202603000001"}));
            w->close();
        }
        {
            auto *w = qobject_cast<TLogistics_DriverCheckFrm *>(EnsureRegisteredWindow(QStringLiteral("TLogistics_DriverCheckFrm")));
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(keys(*w->listQuery()), (QStringList{"LDC202602000001", "LDC202603000001"}));
            QTreeWidget *tree = w->LeftTrew;
            QCOMPARE(salefixture::childTexts(salefixture::rootNamed(tree, QStringLiteral("按驾驶员过滤"))),
                     (QStringList{"吴海涛", "周建国"}));
            // The plates come in the order of the notes listed: that of the February note first.
            QCOMPARE(salefixture::childTexts(salefixture::rootNamed(tree, QStringLiteral("按车牌号过滤"))),
                     (QStringList{"粤S·B5678", "粤S·A1234"}));
            // This brings in the January note as a third row, which the click on row 2 below
            // needs.
            salefixture::clickItem(tree, salefixture::rootNamed(tree, QStringLiteral("全部单据")));
            QCOMPARE(keys(*w->listQuery()), (QStringList{"LDC202601000001", "LDC202602000001", "LDC202603000001"}));
            QString opened;
            // The script just notes the number of the document that was opened and returns 0,
            // which leaves the list as it was.
            dlg.onModal([&](QWidget *win) {
                if (auto *doc = qobject_cast<TLogistics_DispatchCarDocuFrm *>(win))
                    opened = noteNo(*doc);
                return 0;
            });
            // Rows count from 0, so row 2 is the March note, the last of the three.
            testsupport::clickCell(w->DBGridEh1, 2, QStringLiteral("PicArr"));
            QCOMPARE(opened, QStringLiteral("LDC202603000001"));
            w->close();
        }
    }
};

TAVREL_TEST(DispatchDocumentTest);
#include "DispatchDocumentTest.moc"
