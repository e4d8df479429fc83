// The simple edition's job ticket: saving a ticket of 200 lines with 200 post-press rows through
// the window (the post-press batch, lines, header and the line totals in one transaction), and
// pushing it into a delivery note. SQLite only, as the simple edition. Best of three runs.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "sales/SalesWindows.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "simple/SimpleWindows.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Also the count main expects to find in the delivery note after the push.
constexpr int Lines = 200;
constexpr int PostRows = 200;
const int Runs = bench::scale(3, 1);

// Answers every dialog at once so that the run needs nobody at the screen. Messages and errors go
// to stderr, apart from the figures on stdout.
class QuietDialogs : public DialogService
{
public:
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return AnswerNo; }
    void showError(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    // The window is never shown. For a document window the detail rows are counted first and the
    // master's edit is then cancelled, so the pushed note is measured but not saved from here.
    int execModal(QWidget *w) override
    {
        if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w)) {
            lines = doc->detail()->recordCount();
            doc->master()->cancel();
        }
        return 0;
    }
    // Written by execModal and read by main after each push; 0 until a document window has been
    // handed over.
    int lines = 0;
};

// Reads without restarting, so main restarts the timer itself between the save and the push.
double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // A platform chosen in the environment is kept; offscreen is only the default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    // Installed before any window is made, so that no dialog can wait for an answer.
    DialogService::install(&dialogs);
    QTemporaryDir dir;
    db::Connection con;
    db::ConnectionSettings s;
    s.dialect = db::Dialect::SQLite;
    s.database = dir.filePath(QStringLiteral("bench.db"));
    if (!con.open(s))
        return 1;
    schema::migrate(con);
    SetCommonConnection(&con);
    SetEdition(Edition::Simple);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    // The period is the login date's year and month: 31 March 2026 gives 202603.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    RegisterSalesWindows();
    RegisterSimpleWindows();
    // The customer that every ticket below names by this number and name.
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate2, fdbl4, fintDate) "
                               "values ('C1', '甲印务', '张三', 1, 25)"));
    double save = 1e18, push = 1e18;
    int statements = 0;
    for (int r = 0; r < Runs; ++r) {
        // A new window each run, so each save writes a whole new ticket into the same database,
        // beside those of the runs before.
        simple::TManu_Printing_DocuFrm w;
        w.master()->append();
        w.master()->setValue(QStringLiteral("fstrCustomerid"), QStringLiteral("C1"));
        w.master()->setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("甲印务"));
        db::DataSet &d = *w.detail();
        for (int i = 0; i < Lines; ++i) {
            d.append();
            d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("P%1").arg(i + 1));
            d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("印件%1").arg(i + 1));
            d.setValue(QStringLiteral("fstrBj"), QStringLiteral("部件%1").arg(i % 20));
            d.setValue(QStringLiteral("fdblProductQuantity"), 1000.0);
            d.setValue(QStringLiteral("fdblProductPrice"), 0.5);
            d.setValue(QStringLiteral("fdblzzty"), 12.5);
            d.post();
        }
        // The same 20 part names as on the lines, with seven processes. A pair of part and process
        // comes back after 140 rows, so row 141 repeats row 1.
        for (int i = 0; i < PostRows; ++i) {
            w.PostQry->append();
            w.PostQry->setValue(QStringLiteral("fstr3"), QStringLiteral("部件%1").arg(i % 20));
            w.PostQry->setValue(QStringLiteral("fstrBj"), QStringLiteral("部件%1").arg(i % 20));
            w.PostQry->setValue(QStringLiteral("fstrGx"), QStringLiteral("工序%1").arg(i % 7));
            w.PostQry->setValue(QStringLiteral("fdblCostMoney"), 3.0);
            w.PostQry->post();
        }
        // Started only after all rows are posted, so filling the ticket in memory is not part of
        // the save's time.
        QElapsedTimer t;
        t.start();
        w.SaveCommand();
        save = std::min(save, ms(t));
        // The figure of the last run is the one printed, while the times are the best of all runs.
        statements = w.MasterDetailDataSet1->lastSaveStatements();
        // A master still in edit after the save means the ticket was not stored. The run only
        // reports it on stderr and goes on, so the printed times count only when no such message
        // appears.
        if (w.master()->isEditing())
            std::fprintf(stderr, "the save was refused\n");
        t.restart();
        // Pushes the ticket just saved, so it has to follow the save. The reading includes
        // execModal's counting and cancelling.
        w.PushToDelivery();
        push = std::min(push, ms(t));
        if (dialogs.lines != Lines)
            std::fprintf(stderr, "the note got %d lines\n", dialogs.lines);
    }
    std::printf("sqlite    ticket of %d lines and %d post-press rows, save: %9.2f ms (%d statements)\n", Lines, PostRows, save,
                statements);
    std::printf("sqlite    push into a delivery note:                        %9.2f ms\n", push);
    // Cleared while the connection, a local of main, still exists; the ticket windows are gone by
    // then, each destroyed at the end of its run.
    SetCommonConnection(nullptr);
    return 0;
}
