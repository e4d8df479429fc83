// A document window's commands and caption follow its bill's state as soon as it changes, over every
// document window on the demo company: an un-audited bill offers 删除单据 and 新增 at once, as when it
// is reopened; after every save, audit, un-audit and delete the commands are those the bill shows
// when opened again; and a bill opened shows its state in the caption as after a save.
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace road;

namespace {

// The demo's bills of the window's kind, audited ones (fbitIsCheck set) or the others, latest first.
QStringList demoBills(const TVazozodarir_OperationDocuFrm &doc, bool audited)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    QStringList bills;
    auto r = DM->CON.exec(QStringLiteral("select %1 from %2 where coalesce(fbitIsCheck, 0) %3 0 order by %1 desc")
                              .arg(md.KeyField, md.MasterTableName, audited ? QStringLiteral("<>") : QStringLiteral("=")));
    while (r.next())
        bills << r.value(0).toString().trimmed();
    return bills;
}

bool audited(const TVazozodarir_OperationDocuFrm &doc)
{
    const db::DataSet *m = doc.master();
    return m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
}

// The clerk's audit or un-audit: the simple edition's button, the full edition's menu item; an
// un-audit's question answered yes.
bool runAuditCommand(TVazozodarir_OperationDocuFrm &doc, ScriptedDialogService &dlg)
{
    // Yes to the command's own question (an un-audit's, a ticket's completion) and to the checks
    // it asks about (the order date, the stock it moves); answers left over are dropped with the
    // service.
    for (int i = 0; i < 3; ++i)
        dlg.answerYesNo(true);
    bool given = false;
    if (doc.CheckBtn && doc.CheckBtn->isVisible()) {
        given = doc.CheckBtn->isEnabled();
        if (given)
            QTest::mouseClick(doc.CheckBtn, Qt::LeftButton);
    } else {
        given = clickMenuItem(doc.FunBtn, doc.CheckItm);
    }
    QApplication::processEvents();
    return given;
}

bool runDeleteCommand(TVazozodarir_OperationDocuFrm &doc, ScriptedDialogService &dlg)
{
    dlg.answerYesNo(true);
    bool given = false;
    if (doc.DelBillBtn && doc.DelBillBtn->isVisible()) {
        given = doc.DelBillBtn->isEnabled();
        if (given)
            QTest::mouseClick(doc.DelBillBtn, Qt::LeftButton);
    } else {
        given = clickMenuItem(doc.FunBtn, doc.SendItm);
    }
    QApplication::processEvents();
    return given;
}

// A figure typed into the first line's first editable number cell; false where none takes one.
bool typeFigure(TVazozodarir_OperationDocuFrm &doc)
{
    widgets::DataGrid *g = doc.DBGridEh1;
    if (!g->isEnabled() || g->isReadOnly() || g->model()->rowCount() == 0)
        return false;
    for (int c = 0; c < g->columnCount(); ++c) {
        const db::Field *f = g->model()->fieldOf(c);
        if (!g->column(c)->isVisible() || !f || !f->isNumeric() || !g->model()->isCellEditable(c) || !g->column(c)->canInput()
            || g->column(c)->checkBoxes())
            continue;
        const QString field = g->column(c)->fieldName();
        const bool seven = doc.detail()->valueAt(0, doc.detail()->fieldIndex(field)).toDouble() == 7;
        if (typeCell(g, 0, field, seven ? QStringLiteral("8") : QStringLiteral("7")) && doc.master()->isEditing())
            return true;
    }
    return false;
}

} // namespace

class DocumentStateCommandsTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};
    DemoProgram *program(db::Dialect d) { return m_programs.get(d); }
    // Every document window each program registers that keeps bills with an audit flag (the full
    // edition's only where a PostgreSQL server is at hand).
    void addDocuments(bool fullToo)
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        QList<db::Dialect> editions{db::Dialect::SQLite};
        if (fullToo && testsupport::postgresAvailable())
            editions << db::Dialect::PostgreSQL;
        for (const db::Dialect d : editions) {
            DemoProgram *p = program(d);
            if (!p->error.isEmpty())
                qFatal("the program did not start: %s", qPrintable(p->error));
            const QString edition = d == db::Dialect::SQLite ? QStringLiteral("simple ") : QStringLiteral("full ");
            for (const QString &name : RegisteredWindows()) {
                if (RegisteredWindowKind(name) != WindowKind::Document)
                    continue;
                TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
                if (!doc || doc->MasterDetailDataSet1->KeyField.isEmpty()
                    || doc->MasterDetailDataSet1->MasterTableName.isEmpty()
                    || !doc->master()->findField(QStringLiteral("fbitIsCheck")))
                    continue;
                QTest::newRow(qPrintable(edition + name)) << int(d) << name;
            }
        }
    }

private slots:
    void cleanupTestCase() { m_programs.reset(); }
    void cleanup()
    {
        for (const QString &name : RegisteredWindows())
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(RegisteredWindowInstance(name))) {
                if (doc->master()->isEditing())
                    doc->master()->cancel();
                doc->hide();
            }
        QApplication::processEvents();
    }

    // 消审单据 answered yes: the bill is open for change, and until something is typed in it still
    // offers 删除单据 and 新增; a typed figure puts 保存 back in their place.
    void unauditOffersDeleteAndNew_data() { addDocuments(false); }
    void unauditOffersDeleteAndNew()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        ScriptedDialogService dlg;
        // An audited demo bill, or else one not audited yet, audited first with 审核单据; a bill a
        // later document holds refuses the un-audit, and the next one is tried.
        QString bill;
        const QStringList candidates = demoBills(*doc, true) + demoBills(*doc, false);
        for (const QString &b : candidates) {
            doc->OpenBill(b);
            QVERIFY(testsupport::activate(doc));
            QVERIFY2(doc->CheckBtn && doc->CheckBtn->isVisible() && doc->CheckBtn->isEnabled(), qPrintable(b));
            if (!audited(*doc)) {
                QTest::mouseClick(doc->CheckBtn, Qt::LeftButton);
                QApplication::processEvents();
                if (!audited(*doc))
                    continue;
            }
            QCOMPARE(doc->CheckBtn->text(), QStringLiteral("消审单据"));
            dlg.answerYesNo(true);
            QTest::mouseClick(doc->CheckBtn, Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(dlg.pending(), 0);
            if (!audited(*doc)) {
                bill = b;
                break;
            }
        }
        QVERIFY2(!bill.isEmpty(), qPrintable(QStringLiteral("none of %1 demo bills audits and un-audits: %2")
                                                 .arg(candidates.size())
                                                 .arg(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|'))));
        // The job ticket is audited by 单据完工, on its button as in its menu.
        QCOMPARE(doc->CheckBtn->text(), doc->CheckAct->text() == QStringLiteral("单据完工") ? QStringLiteral("单据完工") : QStringLiteral("审核单据"));
        auto *del = doc->findChild<QToolButton *>(QStringLiteral("DelBillBtn"));
        QVERIFY(del);
        QVERIFY2(del->isEnabled(), qPrintable(bill + QStringLiteral(": 删除单据 grey after the un-audit")));
        QVERIFY2(doc->addBtn->isVisible() && doc->addBtn->isEnabled(),
                 qPrintable(bill + QStringLiteral(": 新增 missing after the un-audit")));

        // A figure typed into the first line: the change is to be saved, not deleted or left.
        widgets::DataGrid *g = doc->DBGridEh1;
        if (g->isEnabled() && !g->isReadOnly() && g->model()->rowCount() > 0) {
            for (int c = 0; c < g->columnCount(); ++c) {
                const db::Field *f = g->model()->fieldOf(c);
                if (!g->column(c)->isVisible() || !f || !f->isNumeric() || !g->model()->isCellEditable(c))
                    continue;
                const QString field = g->column(c)->fieldName();
                const bool seven = doc->detail()->valueAt(0, doc->detail()->fieldIndex(field)).toDouble() == 7;
                if (!typeCell(g, 0, field, seven ? QStringLiteral("8") : QStringLiteral("7")))
                    continue;
                QApplication::processEvents();
                QVERIFY2(!del->isEnabled(), qPrintable(g->column(c)->fieldName()));
                QVERIFY(!doc->addBtn->isVisible());
                QVERIFY(doc->SpeedButton3->isVisible());
                break;
            }
        }
        doc->master()->cancel();
        QApplication::processEvents();
        // Back as stored: 新增 starts a new bill.
        doc->OpenBill(bill);
        QVERIFY(testsupport::activate(doc));
        QVERIFY(doc->addBtn->isVisible());
        QTest::mouseClick(doc->addBtn, Qt::LeftButton);
        QCOMPARE(doc->master()->state(), db::DataSet::State::Insert);
        doc->master()->cancel();
    }

    // The commands a document offers follow its bill after each change as they do when the bill
    // is opened again: after a save, an audit, an un-audit and a delete, over every document of
    // both editions.
    void commandsFollowEveryChange_data() { addDocuments(true); }
    void commandsFollowEveryChange()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        ScriptedDialogService dlg;
        QStringList faults, steps;
        // As shown now, and as shown with the bill opened again.
        // The commands that follow the stored bill (its audit, print and delete); the save and
        // new-bill buttons and the copy flag follow the edit under way, which opening again ends.
        const auto following = [](const QStringList &all) {
            QStringList kept;
            for (const QString &c : all)
                if (c.contains(QStringLiteral("审核")) || c.contains(QStringLiteral("打印")) || c.contains(QStringLiteral("删除单据"))
                    || c.contains(QStringLiteral("完工")))
                    kept << c;
            return kept;
        };
        const auto compare = [&](const QString &step) {
            QApplication::processEvents();
            const QStringList now = following(commandsShown(*doc));
            const QString bill = billNo(*doc);
            steps << step;
            if (bill.isEmpty())
                return;
            doc->OpenBill(bill);
            testsupport::activate(doc);
            const QStringList reopened = following(commandsShown(*doc));
            if (now != reopened)
                faults << QStringLiteral("after %1 of %2: %3; opened again: %4")
                              .arg(step, bill, now.join(QStringLiteral(", ")), reopened.join(QStringLiteral(", ")));
        };
        QString bill;
        for (const QString &b : demoBills(*doc, false) + demoBills(*doc, true)) {
            doc->OpenBill(b);
            QVERIFY(testsupport::activate(doc));
            if (audited(*doc) && (!runAuditCommand(*doc, dlg) || audited(*doc)))
                continue; // held by a later document
            bill = b;
            break;
        }
        if (bill.isEmpty())
            QSKIP("no demo bill of the window opens for change");
        compare(QStringLiteral("the un-audit"));
        // A figure typed and saved (the save audits as well).
        if (typeFigure(*doc)) {
            // Yes to what the save asks besides its own question (the order date to check).
            for (int i = 0; i < 3; ++i)
                dlg.answerYesNo(true);
            if (saveBill(*doc, dlg))
                compare(QStringLiteral("the save"));
            else
                doc->master()->cancel();
        }
        for (int round = 0; round < 2; ++round)
            if (runAuditCommand(*doc, dlg))
                compare(audited(*doc) ? QStringLiteral("the audit") : QStringLiteral("the un-audit"));
        if (audited(*doc) && runAuditCommand(*doc, dlg))
            compare(QStringLiteral("the un-audit"));
        if (!audited(*doc) && runDeleteCommand(*doc, dlg)) {
            const QString after = billNo(*doc);
            compare(QStringLiteral("the delete"));
            if (after.isEmpty()) {
                // Nothing shown: nothing to audit, print or delete.
                for (const QString &c : commandsShown(*doc))
                    if ((c.contains(QStringLiteral("审核")) || c.contains(QStringLiteral("打印")) || c.contains(QStringLiteral("删除单据")))
                        && !c.endsWith(QStringLiteral(" grey")) && !c.endsWith(QStringLiteral(" hidden")))
                        faults << QStringLiteral("after the delete, with no bill shown: %1").arg(c);
            }
        }
        qInfo("%s: %s", qPrintable(bill), qPrintable(steps.join(QStringLiteral(", "))));
        QVERIFY2(steps.size() >= 3, qPrintable(steps.join(u',') + u' ' + dlg.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A bill opened in its window shows its state in the caption, as a save leaves it; so does the
    // same window opened again on another bill.
    void openedBillShowsItsState_data() { addDocuments(true); }
    void openedBillShowsItsState()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        if (doc->StateField.isEmpty())
            QSKIP("the window keeps no state");
        QStringList bills = demoBills(*doc, true).mid(0, 1) + demoBills(*doc, false).mid(0, 1);
        if (bills.isEmpty())
            QSKIP("no demo bill");
        for (int round = 0; round < 2; ++round) {
            for (const QString &b : bills) {
                doc->OpenBill(b);
                QVERIFY(testsupport::activate(doc));
                const QString state = doc->master()->fieldByName(doc->StateField)->asString().trimmed();
                QVERIFY2(doc->windowTitle().endsWith(QStringLiteral(" - [") + state + u']'),
                         qPrintable(b + QStringLiteral(": ") + doc->windowTitle()));
                QCOMPARE(doc->windowTitle().count(QStringLiteral(" - [")), 1);
                doc->close();
                QApplication::processEvents();
            }
        }
    }
};

TAVREL_TEST(DocumentStateCommandsTest);
#include "DocumentStateCommandsTest.moc"
