// The production progress query driven as a person does: the condition dialog with the period's
// dates, the report of tickets, a double-click down to the progress per process and another to
// the output rows of that process.
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridView.h"
#include "production/Manu_OutputLists_ListUnt.h"
#include "production/Manu_ProduceProgress_ListUnt.h"
#include "production/ProductionWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/production/RegistersFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace registersfixture;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

QStringList column(const db::DataSet &ds, const char *field)
{
    QStringList out;
    const int idx = ds.fieldIndex(QLatin1String(field));
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, idx).toString().trimmed();
    return out;
}

void doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    QVERIFY(testsupport::clickCell(grid, row, field));
    widgets::GridView *v = grid->view();
    const QRect r = v->visualRect(v->model()->index(row, grid->columnIndex(grid->columnByField(field))));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}
} // namespace

class ProduceProgressTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // Confirmed with no customer and no ticket: the tickets made in the period; a double-click
    // shows the ticket's processes with their percent, another the output rows of one process.
    // Typed keys do not reach the customer box.
    void periodTicketsDownToOutputRows()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        createTickets(con, QDate(2026, 1, 5));
        con.execute(QStringLiteral("update WorkBillMaster set fdatMakeDate = '2025-12-31 10:00:00' where GZD = :g"),
                    {{QStringLiteral("g"), kTicketB}});
        addOutput(con, kTicketA, u8("盒身"), u8("模切"), 500);
        // A delivery date written with the time of day it was typed.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fdatJhdate = '2026-01-20 15:04:18' where GZD = :g"),
                    {{QStringLiteral("g"), kTicketA}});
        PeriodStartDate = QDate(2026, 1, 1);
        PeriodEndDate = QDate(2026, 1, 31);
        RegisterProductionWindows();
        ScriptedDialogService dlg;

        // The dialog frees itself when it closes, as it does when the menu opens it.
        QPointer<TManu_PoduceProgress_DocuFrm> w(new TManu_PoduceProgress_DocuFrm);
        QVERIFY(testsupport::activate(w));
        QCOMPARE(w->FromDate->date(), PeriodStartDate);
        QCOMPARE(w->ToDate->date(), PeriodEndDate);
        // A typed customer code is looked up as the picker's choice would be: one that names no
        // customer is refused with the reason as the box is left, and the box emptied.
        w->CustomerIdEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("ZZ99"));
        QCOMPARE(w->CustomerIdEdt->text(), QStringLiteral("ZZ99"));
        testsupport::pressKey(Qt::Key_Tab);
        QVERIFY(dlg.texts(ScriptedDialogService::Kind::Message).contains(QStringLiteral("客户不存在,请重新选择客户")));
        QCOMPARE(w->CustomerIdEdt->text(), QString());

        QStringList reportRows, states, processes, outputs;
        QString deliveryShown;
        bool conditionsBehind = false, ticketHidden = false;
        int scrolled = -1;
        dlg.onModal([&](QWidget *win) {
            auto *report = qobject_cast<TManu_ProduceProgress_ListRepFrm *>(win);
            if (!report)
                return 0;
            testsupport::activate(report);
            // The conditions stay behind the list, for the next query; the list shows its left
            // edge, the ticket number hidden until the column settings show it.
            conditionsBehind = w && w->isVisible();
            widgets::GridView *v = report->DBGridEh1->view();
            scrolled = v->horizontalScrollBar()->value() - v->horizontalScrollBar()->minimum();
            const int ticket = report->DBGridEh1->columnIndex(report->DBGridEh1->columnByField(QStringLiteral("GZD")));
            ticketHidden = v->isColumnHidden(ticket);
            reportRows = column(*report->listQuery(), "GZD");
            states = column(*report->listQuery(), "FSTRSC");
            if (const int a = int(reportRows.indexOf(kTicketA)); a >= 0) {
                widgets::DataGrid *g = report->DBGridEh1;
                deliveryShown = g->model()->displayText(a, g->columnIndex(g->columnByField(QStringLiteral("fdatjhdate"))));
            }
            dlg.onModal([&](QWidget *dwin) {
                auto *detail = qobject_cast<TManu_Plan_ListDetailFrm *>(dwin);
                if (!detail)
                    return 0;
                testsupport::activate(detail);
                for (int r = 0; r < detail->ScheduleQry->recordCount(); ++r)
                    processes << detail->ScheduleQry->valueAt(r, 0).toString() + u8("=")
                                     + detail->ScheduleQry->valueAt(r, 1).toString();
                dlg.onModal([&](QWidget *owin) {
                    auto *out = qobject_cast<TManu_output_ListDetailFrm *>(owin);
                    if (!out)
                        return 0;
                    outputs = column(*out->OutputQry, "Fdblqty");
                    return 0;
                });
                doubleClickCell(detail->DBGridEh1, 0, QStringLiteral("FstrGx"));
                return 0;
            });
            const int a = int(reportRows.indexOf(kTicketA));
            if (a >= 0)
                doubleClickCell(report->DBGridEh1, a, QStringLiteral("FSTRPRODUCTNAME"));
            return 0;
        });
        QTest::mouseClick(w->OkBtn, Qt::LeftButton);
        QVERIFY(conditionsBehind);
        QVERIFY(w && w->isVisible()); // back to the conditions once the list closes
        QCOMPARE(w->FromDate->date(), PeriodStartDate);
        QCOMPARE(scrolled, 0);
        QVERIFY(ticketHidden);
        QCOMPARE(reportRows, (QStringList{kTicketC, kTicketA}));
        // The delivery date is a day, whatever time of day it was written at.
        QCOMPARE(deliveryShown, QStringLiteral("2026-01-20"));
        QCOMPARE(states, (QStringList{u8("已完工"), u8("生产中:模切 65%, 烫金 0%")}));
        QCOMPARE(processes, (QStringList{u8("模切=65"), u8("烫金=0")}));
        QCOMPARE(outputs.size(), 2);
        QCOMPARE(outputs.at(0).toDouble() + outputs.at(1).toDouble(), 6500.0);
    }

    // The ticket button lists every ticket of the kind, audited or not (progress is asked of
    // tickets in production) and takes the one chosen; the picker's usual road lists the audited
    // ones only again.
    void ticketButtonListsEveryTicket()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        createTickets(con, QDate(2026, 1, 5));
        PeriodStartDate = QDate(2026, 1, 1);
        PeriodEndDate = QDate(2026, 1, 31);
        // The program registers every subsystem's windows at start: the ticket picker is the job
        // tickets'.
        RegisterProductionWindows();
        RegisterJobTicketWindows();
        ScriptedDialogService dlg;
        QPointer<TManu_PoduceProgress_DocuFrm> w(new TManu_PoduceProgress_DocuFrm);
        QVERIFY(testsupport::activate(w));
        QStringList listed;
        const auto pick = [&](const QString &ticket) {
            dlg.onModal([&, ticket](QWidget *win) {
                auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(win);
                if (!picker)
                    return 0;
                // The picker reads its tickets as it is shown, as the modal run shows it; the
                // ticket's row is clicked and 确定 pressed, or 取消 when none is asked for.
                if (!testsupport::activate(picker) || !picker->dataSet())
                    return 0;
                const auto hide = qScopeGuard([picker] { picker->hide(); });
                db::DataSet &rows = *picker->dataSet();
                listed = column(rows, "GZD");
                listed.removeDuplicates();
                if (ticket.isEmpty() || !rows.locate(QStringLiteral("GZD"), ticket)
                    || !testsupport::clickCell(picker->SelGrd, rows.currentRow(), QStringLiteral("GZD"))) {
                    QTest::mouseClick(picker->CancelBtn, Qt::LeftButton);
                    return 0;
                }
                QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
                return picker->result();
            });
        };
        pick(kTicketA); // not audited
        QTest::mouseClick(w->GzdBtn, Qt::LeftButton);
        QVERIFY2(listed.contains(kTicketA) && listed.contains(kTicketC), qPrintable(listed.join(u',')));
        QCOMPARE(w->GzdEdt->text(), kTicketA);
        QCOMPARE(w->ProductEdt->text(), u8("彩盒"));
        pick(QString());
        PickRegistered(QStringLiteral("TChoice_WorkingBillsFrm"));
        QCOMPARE(listed, QStringList{kTicketC});
        w->close();
    }

    // A cleared date is sent empty: no limit on that side. Opened by the job-ticket list with
    // a ticket only, the report shows that ticket alone with empty dates.
    void clearedDateAndTicketOnly()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        createTickets(con, QDate(2026, 1, 5));
        con.execute(QStringLiteral("update WorkBillMaster set fdatMakeDate = '2025-12-31 10:00:00' where GZD = :g"),
                    {{QStringLiteral("g"), kTicketB}});
        PeriodStartDate = QDate(2026, 1, 1);
        PeriodEndDate = QDate(2026, 1, 31);
        ScriptedDialogService dlg;
        QPointer<TManu_PoduceProgress_DocuFrm> w(new TManu_PoduceProgress_DocuFrm);
        QVERIFY(testsupport::activate(w));
        w->FromDate->setFocus();
        testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
        testsupport::pressKey(Qt::Key_Backspace);
        testsupport::pressKey(Qt::Key_Tab);
        QVERIFY(!w->FromDate->date().isValid());
        QStringList rows;
        dlg.onModal([&](QWidget *win) {
            auto *report = qobject_cast<TManu_ProduceProgress_ListRepFrm *>(win);
            if (!report)
                return 0;
            testsupport::activate(report);
            rows = column(*report->listQuery(), "GZD");
            return 0;
        });
        QTest::mouseClick(w->OkBtn, Qt::LeftButton);
        QCOMPARE(rows, (QStringList{kTicketC, kTicketA, kTicketB}));
        QVERIFY(w && w->isVisible()); // the conditions stay for the next query
        w->close();
        QTRY_VERIFY(!w); // closed, it freed itself

        auto *byTicket = new TManu_ProduceProgress_ListRepFrm;
        byTicket->setProperty("JobTicketNo", kTicketB);
        QVERIFY(testsupport::activate(byTicket));
        QCOMPARE(column(*byTicket->listQuery(), "GZD"), QStringList{kTicketB});
        byTicket->close();
    }
};

TAVREL_TEST(ProduceProgressTest);
#include "ProduceProgressTest.moc"
