// The staff card and list (the checks of a staff row, the piece-work delete refusal, a photo,
// the card opened on one staff member) and the company header dialog (first code, required
// fields, the OK question on an edited row, the update button), on both engines.
#include "core/CommonSql.h"
#include "core/ColumnControl.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "core/LoginContext.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_Staff.h"
#include "masterdata/BaseData_StaffRules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Replaces the text of a field the way a user would. Focus comes first because typeKeys gets no
// widget, and selecting the old text makes the first typed key overwrite it. With an empty text
// nothing is typed and the old text only stays selected, which is why companyFirstRow sends a
// Backspace afterwards.
void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    testsupport::typeKeys(text);
}

// Gives the first column of the first row. A query without rows gives an invalid QVariant, which
// toString() turns into an empty string and toInt() into 0, so a missing row fails the comparison
// with an expected name.
QVariant scalar(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0) : QVariant();
}

// The counts in the tests build on these two staff rows: a refused new row leaves 2, a deletion
// that goes through leaves 1. The ids 001 and 002 are taken, 009 is free for new staff.
void seedStaff(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Department (DeptCode, DeptName) values ('01', '业务部'), ('02', '生产部')"));
    con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('001', '张伟', '业务部'), "
                               "('002', '李明', '生产部')"));
}
} // namespace

// Each test makes its scratch database the common connection and prepares its rows before it opens
// a form or the staff data set. ScriptedDialogService answers the messages, questions and modal
// windows. A modal handler or an answer has to be queued before the click that needs it, because
// the click returns only after the window or question is gone.
class StaffCompanyTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, also after a failed check. The photo chooser
    // captures a local variable of cardOnOneStaffWithPhoto by reference, so it must not outlive
    // that test. The registered windows are dropped before the staff data set is released, and the
    // connection pointer is cleared last.
    void cleanup()
    {
        staff::SetPhotoFileChooser({});
        ClearWindowRegistry();
        staff::ReleaseClerkDataSet();
        SetCommonConnection(nullptr);
    }

    // A new staff member typed on the card from the list's new button: each check's message,
    // or the row saved.
    void newStaffChecks_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("depart");
        QTest::addColumn<QString>("message");
        // Every refused case spoils one field and keeps the rest valid, so its message points to
        // one check: 001 is already seeded, 09 has two digits where three are asked for. An empty
        // message marks the case that must be saved.
        const struct { const char *row, *id, *name, *depart, *message; } cases[] = {
            {"saved", "009", "王五", "业务部", ""},
            {"id taken", "001", "王五", "业务部", "员工序号已存在"},
            {"no name", "009", "", "业务部", "员工名称不能为空"},
            {"no id", "", "王五", "业务部", "员工号不能为空"},
            {"no department", "009", "王五", "", "部门不为空"},
            {"id of two", "09", "王五", "业务部", "员工序号为三位数"},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &c : cases)
                QTest::addRow("%s %s", engine, c.row)
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << QString::fromUtf8(c.id) << QString::fromUtf8(c.name) << QString::fromUtf8(c.depart)
                    << QString::fromUtf8(c.message);
    }
    void newStaffChecks()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, depart);
        QFETCH(QString, message);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        seedStaff(con);
        ScriptedDialogService dlg;
        RegisterStaffWindows();
        auto *list = qobject_cast<TBaseData_Staff_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_Staff_ListRepFrm")));
        QVERIFY(list);
        QVERIFY(testsupport::activate(list));
        QStringList departments;
        bool wasInsert = false;
        // Runs while the click on the new button is still waiting for the card. What it sees is
        // copied into locals and compared after the click, since QCOMPARE returns without a value
        // and this lambda must return a result.
        dlg.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TBaseData_Staff_DocuFrm *>(w);
            if (!card || !testsupport::activate(card))
                return 0;
            departments = card->DepartCbx->items();
            typeInto(card->IdEdt, id);
            typeInto(card->NameEdt, name);
            typeInto(card->DepartCbx->lineEdit(), depart);
            wasInsert = card->dataSet()->state() == db::DataSet::State::Insert;
            QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
            // A refused save leaves the data set editing, which gives 0; a stored row gives 1. The
            // state must be read before cancel(), which ends the editing and would make a refused
            // case look saved.
            const int result = card->dataSet()->isEditing() ? 0 : 1;
            card->dataSet()->cancel();
            card->hide();
            return result;
        });
        QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
        QCOMPARE(departments, (QStringList{"业务部", "生产部"}));
        QVERIFY(wasInsert);
        if (message.isEmpty()) {
            QCOMPARE(scalar(con, QStringLiteral("select fstrClerkName from clerkinfo where fstrClerkID = '009'")).toString(), name);
            QCOMPARE(scalar(con, QStringLiteral("select fstrDepart from clerkinfo where fstrClerkID = '009'")).toString(), depart);
        } else {
            QCOMPARE(dlg.texts(Kind::Message).value(0), message);
            // Still the two seeded rows, so the refused one was not written.
            QCOMPARE(scalar(con, QStringLiteral("select count(*) from clerkinfo")).toInt(), 2);
        }
        list->close();
    }

    // The simple edition's card picks the department from its drop-down grid, and a position
    // that does not exist yet is added through "新增" and taken from the refreshed list.
    void simpleCodeListDropDowns()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        seedStaff(con);
        SetEdition(Edition::Simple);
        // The marker text is a global like the edition. The guard puts both back even when a
        // QVERIFY leaves the function early; otherwise the following tests would run with the
        // simple edition's settings.
        const QString marker = NewRowMarker;
        NewRowMarker = QStringLiteral("新增");
        auto restore = qScopeGuard([marker] {
            SetEdition(Edition::Full);
            NewRowMarker = marker;
        });
        ScriptedDialogService dlg;
        RegisterStaffWindows();
        auto *list = qobject_cast<TBaseData_Staff_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_Staff_ListRepFrm")));
        QVERIFY(list);
        QVERIFY(testsupport::activate(list));
        QStringList departRows, positionRows, editorTables;
        QString departShown, positionShown;
        // First the card, then, from inside it, the code-table editor.
        dlg.onModal([&](QWidget *w) {
            // The simple card is recognised by having DepartEdt and no DepartCbx. An early return
            // of 0 leaves the collected lists empty or incomplete, and the checks after the click
            // report it.
            auto *card = qobject_cast<TBaseData_Staff_DocuFrm *>(w);
            if (!card || !testsupport::activate(card) || !card->DepartEdt || card->DepartCbx)
                return 0;
            typeInto(card->IdEdt, QStringLiteral("009"));
            typeInto(card->NameEdt, QStringLiteral("王五"));
            // Department and position drop down in the same grid, so this must be called while the
            // wanted list is loaded. A grid without a data set gives an empty list.
            auto rows = [card] {
                QStringList out;
                db::DataSet *ds = card->sListGrd->dataSet();
                for (int r = 0; ds && r < ds->recordCount(); ++r)
                    out << ds->valueAt(r, 0).toString();
                return out;
            };
            // Department: the second row clicked.
            QTest::mouseClick(card->DepartEdt->findChild<QToolButton *>(), Qt::LeftButton);
            departRows = rows();
            // Rows count from 0, so row 1 is 生产部, after 业务部 and before the marker.
            if (!card->sListGrd->isVisible() || !testsupport::clickCell(card->sListGrd, 1, QStringLiteral("DeptName")))
                return 0;
            // Waits up to 100 times 20 ms, two seconds in all, for the list to close, and goes on
            // as soon as it has.
            for (int i = 0; i < 100 && card->sListGrd->isVisible(); ++i)
                QTest::qWait(20);
            departShown = card->DepartEdt->text();
            // Position: the list holds only "新增"; Enter on it opens the code table, the new row
            // comes back current and Enter takes it.
            QTest::mouseClick(card->ZwEdt->findChild<QToolButton *>(), Qt::LeftButton);
            // Returns only after the second handler has worked and closed the code-table editor,
            // so the rows read next already hold the new position above the marker.
            testsupport::pressKey(Qt::Key_Return);
            positionRows = rows();
            // Back in the card once the editor has closed: the list keeps the focus.
            testsupport::activate(card);
            // A key press goes to whatever has the focus. Enter is sent only when the open list or
            // a widget inside it has the focus, so it cannot set off something else on the card.
            QWidget *focus = QApplication::focusWidget();
            if (card->sListGrd->isVisible() && (focus == card->sListGrd || card->sListGrd->isAncestorOf(focus)))
                testsupport::pressKey(Qt::Key_Return);
            positionShown = card->ZwEdt->text();
            QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
            const int result = card->dataSet()->isEditing() ? 0 : 1;
            card->dataSet()->cancel();
            card->hide();
            return result;
        });
        // Queued second and used up while the first handler is still running, as the editor is
        // opened from inside the card. The table name is noted before the activation check, so a
        // failure there still shows which table was opened.
        dlg.onModal([&](QWidget *w) {
            auto *editor = qobject_cast<TBaseData_InfoSetFrm *>(w);
            if (!editor)
                return 0;
            editorTables << editor->TableName;
            if (!testsupport::activate(editor))
                return 0;
            QTest::mouseClick(editor->AddBtn, Qt::LeftButton);
            testsupport::typeKeys(QStringLiteral("经理"));
            QTest::mouseClick(editor->SaveBtn, Qt::LeftButton);
            editor->hide();
            return 1;
        });
        QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
        // Nothing pending means that both handlers were used: the card opened, and the editor
        // opened from it.
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(departRows, (QStringList{"业务部", "生产部", "新增"}));
        QCOMPARE(departShown, QStringLiteral("生产部"));
        QCOMPARE(editorTables, QStringList{"Zwb"});
        QCOMPARE(positionRows, (QStringList{"经理", "新增"}));
        QCOMPARE(positionShown, QStringLiteral("经理"));
        QCOMPARE(scalar(con, QStringLiteral("select fstrDepart || '/' || FstrZw from clerkinfo where fstrClerkID = '009'")).toString(),
                 QStringLiteral("生产部/经理"));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Zwb where ZwName = '经理'")).toInt(), 1);
        list->close();
    }

    // Piece-work reported for a worker keeps him; one without goes after the question.
    void deleteRefusedAfterPieceWork_data() { testsupport::addEngineRows(); }
    // Works on the staff data set without a window, so the refusal, the question and the log entry
    // tested here belong to the data set and not to a form.
    void deleteRefusedAfterPieceWork()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        seedStaff(con);
        con.execute(QStringLiteral("insert into WorkerQty (wwd, fstrWorkerID, fstrWorkerName, Fdblqty) values ('W1', '002', '李明', 5)"));
        ScriptedDialogService dlg;
        // The deletion that went through is written to the operation log; the refused one is not.
        QStringList logged;
        SetOperationLogWriter([&logged](const QString &t) { logged << t; });
        const auto resetLog = qScopeGuard([] { SetOperationLogWriter({}); });
        db::Query *ds = staff::ClerkDataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("fstrClerkID"), QStringLiteral("002")));
        ds->deleteRecord();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("员工已经计件，不好删除,详情:产量上报 单号W1")});
        QVERIFY(ds->locate(QStringLiteral("fstrClerkID"), QStringLiteral("001")));
        // Read before the deletion, since the cursor no longer stands on this row afterwards;
        // trimmed because the log entry holds the trimmed name.
        const QString name = ds->value(QStringLiteral("fstrClerkName")).toString().trimmed();
        dlg.answerYesNo(true); // a delete that may go asks first
        ds->deleteRecord();
        // A single question in the list also shows that the refused deletion did not ask.
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("确定删除吗？")});
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from clerkinfo")).toInt(), 1);
        QCOMPARE(logged, QStringList{QStringLiteral("删除员工：001 ") + name});
        ds->close();
    }

    // The receipt's and payment's staff pictures open the card on their staff member; a photo
    // is a readable picture.
    void cardOnOneStaffWithPhoto_data() { testsupport::addEngineRows(); }
    void cardOnOneStaffWithPhoto()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        seedStaff(con);
        ScriptedDialogService dlg;
        RegisterStaffWindows();
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("p.png"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(good));
        const QString bad = dir.filePath(QStringLiteral("p.txt"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();

        QWidget *w = EnsureRegisteredWindow(QStringLiteral("TBaseData_Staff_DocuFrm"));
        auto *card = qobject_cast<TBaseData_Staff_DocuFrm *>(w);
        QVERIFY(card);
        // The card learns its staff member from this property, which is set before the card is
        // shown. 002 is not the first seeded member, so a card that merely stayed on the first row
        // would fail.
        w->setProperty("ClerkId", QStringLiteral("002"));
        QVERIFY(testsupport::activate(card));
        QCOMPARE(card->IdEdt->text(), QStringLiteral("002"));
        QCOMPARE(card->NameEdt->text(), QStringLiteral("李明"));

        QString chosen = bad;
        // Captured by reference, so assigning chosen later changes what the next click on the
        // photo button picks.
        staff::SetPhotoFileChooser([&] { return chosen; });
        // Only while the record is being edited.
        QTest::mouseClick(card->PhotoBtn, Qt::LeftButton);
        // The chosen file is not a picture, so a message would appear if the button tried to read
        // it; none does, because nothing is being edited yet.
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
        typeInto(card->HomeTelEdt, QStringLiteral("123"));
        QVERIFY(card->dataSet()->isEditing());
        QTest::mouseClick(card->PhotoBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("不是可以读取的图片文件")});
        chosen = good;
        QTest::mouseClick(card->PhotoBtn, Qt::LeftButton);
        QVERIFY(card->Image1->pixmap().isNull() == false);
        QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
        auto r = con.exec(QStringLiteral("select Img from clerkinfo where fstrClerkID = '002'"));
        QVERIFY(r.next());
        // Only asks that the stored bytes decode as a picture, so the image format in which the
        // card stores them is left open.
        QVERIFY(!QImage::fromData(r.value(0).toByteArray()).isNull());
        card->close();
    }

    // An empty table: the first row gets 00001 once both required texts are there.
    void companyFirstRow_data() { testsupport::addEngineRows(); }
    void companyFirstRow()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        con.execute(QStringLiteral("delete from Base_CompanyInfo"));
        ScriptedDialogService dlg;
        TBaseData_CorpInfoFrm w;
        QVERIFY(testsupport::activate(&w));
        typeInto(w.AddressEdt, QStringLiteral("东莞市"));
        // Three tries: the address alone asks for the name, the name alone asks for the address,
        // both together save. The checks use last() because the earlier message stays in the list.
        QTest::mouseClick(w.OkBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message).last(), GetRequiredMsg(QStringLiteral("公司名称")));
        // Only selects the old address; the Backspace that follows removes it.
        typeInto(w.AddressEdt, QString());
        testsupport::pressKey(Qt::Key_Backspace);
        typeInto(w.NameEdt, QStringLiteral("泰印包装"));
        QTest::mouseClick(w.OkBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message).last(), GetRequiredMsg(QStringLiteral("公司地址")));
        typeInto(w.AddressEdt, QStringLiteral("东莞市南城区"));
        QTest::mouseClick(w.OkBtn, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        auto r = con.exec(QStringLiteral("select fstrBCD, fstrGCompanyName, fstrGCompanyAddress from Base_CompanyInfo"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("00001"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("泰印包装"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("东莞市南城区"));
        // A second row would mean that one of the refused tries had been stored.
        QVERIFY(!r.next());
    }

    // An edited stored row: 更新 takes OK's place and saves; OK asks, and "no" keeps the table.
    void companyEditedRow_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("answer");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s yes", name) << int(d) << true;
            QTest::addRow("%s no", name) << int(d) << false;
        }
    }
    void companyEditedRow()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, answer);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        con.execute(QStringLiteral("delete from Base_CompanyInfo"));
        con.execute(QStringLiteral("insert into Base_CompanyInfo (fstrBCD, fstrGCompanyName, fstrGCompanyAddress) values ('00001', '旧名', '旧址')"));
        ScriptedDialogService dlg;
        TBaseData_CorpInfoFrm w;
        QVERIFY(testsupport::activate(&w));
        // The button follows the editing state: off on the untouched row, on after typing, off
        // again once the update is saved.
        QVERIFY(!w.UpdateBtn->isEnabled());
        typeInto(w.Tel1Edt, QStringLiteral("0769"));
        QVERIFY(w.UpdateBtn->isEnabled());
        QTest::mouseClick(w.UpdateBtn, Qt::LeftButton);
        QVERIFY(!w.UpdateBtn->isEnabled());
        QCOMPARE(scalar(con, QStringLiteral("select fstrGTel1 from Base_CompanyInfo")).toString(), QStringLiteral("0769"));
        QVERIFY(dlg.texts(Kind::YesNo).isEmpty());
        // A new edit after the saved one, so that OK has something to ask about.
        typeInto(w.NameEdt, QStringLiteral("新名"));
        dlg.answerYesNo(answer);
        QTest::mouseClick(w.OkBtn, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(dlg.texts(Kind::YesNo).value(0), QStringLiteral("当前数据正在编辑，保存吗？"));
        // The answer decides only what is stored; the dialog has closed in both cases.
        QCOMPARE(scalar(con, QStringLiteral("select fstrGCompanyName from Base_CompanyInfo")).toString(),
                 answer ? QStringLiteral("新名") : QStringLiteral("旧名"));
        // Still one row, so the edits changed the stored row and added none.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Base_CompanyInfo")).toInt(), 1);
    }
};

TAVREL_TEST(StaffCompanyTest);
#include "StaffCompanyTest.moc"
