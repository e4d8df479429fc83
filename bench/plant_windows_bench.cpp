// Every list, register, picker and report window the program registers, on a generated plant
// (`tavrel-db generate`, see the README): each opened as the menu opens it (through the window
// registry and the modal show), offscreen, and timed from the opening to its first page painted;
// a condition dialog that comes first is accepted as it stands and the window it opens is timed
// too. Then audit and un-audit of one generated bill of each kind through the client's audit
// path, and a 200-line purchase order saved (the save audits it as well). Prints a table window
// by window with the marks: first page ≤ 300 ms, audit and un-audit ≤ 100 ms, save ≤ 100 ms.
//
//   plant_windows_bench --engine sqlite --file plant.db
//   plant_windows_bench --engine pg --host H --port P --database D --user U
//
// TAVREL_BENCH_RUNS: openings of each window after the first (default 3; the first is shown apart,
// as a picker made once keeps living; the mark is on the median of the others); TAVREL_BENCH_ONLY: a pattern the class names must match. The bench
// saves its orders into the plant and leaves every audited bill audited.
//
// --ledgers (or TAVREL_BENCH_LEDGERS=1) first runs the check of the books' invariants over the
// plant and prints every finding, a count per rule and the time it took; TAVREL_BENCH_LEDGERS=only
// runs the check alone. The findings are printed, never judged here.
#include "bench_scale.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "login/LoginRules.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/system/ProgramFolder.h"
#include "programs/DbCommandLine.h"
#include "programs/PlantGenerator.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#ifdef TAVREL_HAVE_LEDGER_CHECK
#include "tests/support/LedgerInvariants.h"
#endif
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr double ShowMark = 300, AuditMark = 100, SaveMark = 100;

std::atomic<qint64> deadline{0};
QByteArray watched;

// The process's processor time (every thread), in milliseconds.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int rowsShown(QWidget *w)
{
    int rows = -1;
    for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>())
        if (v->model() && v->isVisibleTo(w))
            rows = std::max(rows, v->model()->rowCount());
    return rows;
}

// Shows each window asked for modally, paints it and notes when; a dialog without a grid (a
// condition dialog) is accepted as it stands, so the window it opens is shown and timed too.
// Every question answered yes; messages noted.
class BenchDialogs : public DialogService
{
public:
    QElapsedTimer clock;
    double paintedAt = -1;
    double cpuAtStart = 0;
    double paintedCpu = -1;
    int rows = -1;
    QString shown;
    QString message;
    int depth = 0;

    void showMessage(const QString &text) override { note(text); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { note(text); }
    void showInformation(const QString &text, const QString &) override { note(text); }
    void showPlainMessage(const QString &text, const QString &) override { note(text); }
    int execModal(QWidget *window) override
    {
        if (!window || depth > 3)
            return 0;
        ++depth;
        window->show();
        window->repaint();
        const int r = rowsShown(window);
        paintedAt = clock.nsecsElapsed() / 1e6;
        paintedCpu = cpuMs() - cpuAtStart;
        rows = r;
        shown = QString::fromLatin1(window->metaObject()->className());
        int result = 0;
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && r < 0) {
            // A condition dialog: its OK button clicked as it stands, which runs the report.
            QAbstractButton *ok = nullptr;
            for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                if (!ok && b->isVisibleTo(dialog) && b->isEnabled() && b->text().remove(u' ').remove(u'&').startsWith(QStringLiteral("确定")))
                    ok = b;
            if (ok)
                ok->click();
            result = ok ? dialog->result() : int(QDialog::Accepted);
            if (!ok || result == 0)
                result = QDialog::Accepted;
            dialog->hide();
        } else {
            window->close();
        }
        --depth;
        return result;
    }

private:
    void note(const QString &text)
    {
        if (message.isEmpty())
            message = text.simplified().left(40);
    }
};

struct Row
{
    QString name;
    QString kind;
    double first = 0;
    double firstCpu = 0;
    std::vector<double> runsCpu;
    std::vector<double> runs;
    int rows = -1;
    QString shown;
    QString message;
};

const char *kindName(WindowKind k)
{
    switch (k) {
    case WindowKind::List: return "list";
    case WindowKind::Report: return "report";
    case WindowKind::Picker: return "picker";
    case WindowKind::Edit: return "edit";
    default: return "other";
    }
}

Row openWindow(BenchDialogs &dlg, const QString &name, int runs)
{
    Row row;
    row.name = name;
    row.kind = QLatin1String(kindName(RegisteredWindowKind(name)));
    for (int i = 0; i <= runs; ++i) {
        dlg.paintedAt = -1;
        dlg.rows = -1;
        dlg.message.clear();
        watched = name.toUtf8();
        deadline = QDateTime::currentMSecsSinceEpoch() + 120000;
        const QWidgetList before = QApplication::topLevelWidgets();
        dlg.paintedCpu = -1;
        dlg.cpuAtStart = cpuMs();
        dlg.clock.start();
        OpenRegisteredWindow(name);
        // A report that its condition dialog opens without waiting: painted and timed as well.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible())
                continue;
            w->repaint();
            dlg.paintedAt = dlg.clock.nsecsElapsed() / 1e6;
            dlg.paintedCpu = cpuMs() - dlg.cpuAtStart;
            dlg.rows = rowsShown(w);
            dlg.shown = QString::fromLatin1(w->metaObject()->className());
            w->close();
        }
        QApplication::processEvents(); // what the window left queued (deleting a closed list)
        deadline = 0;
        const double ms = dlg.paintedAt < 0 ? dlg.clock.nsecsElapsed() / 1e6 : dlg.paintedAt;
        const double cpu = dlg.paintedCpu < 0 ? cpuMs() - dlg.cpuAtStart : dlg.paintedCpu;
        if (i == 0) {
            row.first = ms;
            row.firstCpu = cpu;
        } else {
            row.runs.push_back(ms);
            row.runsCpu.push_back(cpu);
        }
        row.rows = dlg.rows;
        row.shown = dlg.shown;
        if (!dlg.message.isEmpty())
            row.message = dlg.message;
    }
    return row;
}

// The last day the plant audited: its month's reports have their bills, the open bills come after.
QDate lastPlantDay(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select max(fdatCheckDate) from OperationMaster where fstrCustomerID like 'PC%' "
                                     "and coalesce(fbitIsCheck, 0) <> 0"));
    return r.next() && !r.isNull(0) ? db::Field::parseDateTime(r.value(0)).date() : QDate::currentDate();
}

void logIn(db::Connection &con, const QDate &day)
{
    LoginUserName = QStringLiteral("Admin");
    LoginDate = day;
    auto p = con.exec(QStringLiteral("select fstrPeriodID, fdatStart, fdatEnd from AccountPeriod where fdatStart <= :d and fdatEnd >= :d"),
                      {{QStringLiteral("d"), QDateTime(day, QTime(0, 0))}});
    if (p.next()) {
        CurrentPeriodId = p.value(0).toString().trimmed();
        PeriodStartDate = db::Field::parseDateTime(p.value(1)).date();
        PeriodEndDate = db::Field::parseDateTime(p.value(2)).date();
    }
    p.finish();
    LoginSucceeded(1, QString(), true);
}

void auditTimes(db::Connection &con, int runs)
{
    std::printf("\n%-6s %-16s %12s %12s  mark %.0f ms\n", "kind", "bill", "un-audit ms", "audit ms", AuditMark);
    for (const plant::KindInfo &k : plant::Kinds()) {
        const QString pattern = k.prefix + u'%';
        // A generated bill: its lines are the generator's.
        auto r = con.exec(QStringLiteral("select max(m.%1) from %2 m where coalesce(m.fbitIsCheck, 0) <> 0 and m.%1 like :p "
                                         "and exists (select 1 from %3 d where d.%1 = m.%1 and %4)")
                              .arg(k.code, k.master, k.detail, k.generatedLine),
                          {{QStringLiteral("p"), pattern}});
        const QString no = r.next() ? r.value(0).toString().trimmed() : QString();
        r.finish();
        if (no.isEmpty())
            continue;
        auto d = con.exec(QStringLiteral("select fdatCheckDate from %1 where %2 = :no").arg(k.master, k.code), {{QStringLiteral("no"), no}});
        const QDate checked = d.next() ? db::Field::parseDateTime(d.value(0)).date() : LoginDate;
        d.finish();
        std::vector<double> un, au;
        QString refusal;
        for (int i = 0; i < runs; ++i) {
            for (const char *flag : {"0", "1"}) {
                BillAuditRequest req{k.code, no, QLatin1String(flag), CurrentPeriodId, LoginUserName,
                                     flag[0] == '1' ? checked : LoginDate, k.master, k.stateField, QString()};
                QElapsedTimer t;
                t.start();
                const BillAuditResult res = RunBillAudit(req);
                (flag[0] == '0' ? un : au).push_back(t.nsecsElapsed() / 1e6);
                if ((res.returnValue != 0 || !res.answer.isEmpty()) && refusal.isEmpty())
                    refusal = res.answer.isEmpty() ? QStringLiteral("refused") : res.answer;
            }
        }
        const double u = *std::min_element(un.begin(), un.end()), a = *std::min_element(au.begin(), au.end());
        std::printf("%-6s %-16s %12.1f %12.1f  %s %s\n", qPrintable(k.code), qPrintable(no), u, a,
                    u <= AuditMark && a <= AuditMark ? "ok" : "OVER", qPrintable(refusal));
        std::fflush(stdout);
    }
}

void saveTimes(db::Connection &con, int runs)
{
    std::vector<double> t200;
    QString supplier = QStringLiteral("PS00001");
    for (int r = 0; r < runs; ++r) {
        TPurc_Order_DocuFrm order;
        order.master()->append();
        order.master()->setValue(QStringLiteral("fstrSupplyID"), supplier);
        order.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商") + supplier);
        order.master()->setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate.addDays(7), QTime(0, 0)));
        db::DataSet &d = *order.detail();
        for (int i = 0; i < 200; ++i) {
            if (i < d.recordCount())
                d.moveTo(i);
            else
                d.append();
            if (!d.isEditing())
                d.edit();
            const QString id = QStringLiteral("PM%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            d.setValue(QStringLiteral("fstrProductID"), id);
            d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("材料") + id);
            d.setValue(order.names.count, 100.0);
            d.setValue(QStringLiteral("fdblProductQuantity"), 100.0);
            d.setValue(QStringLiteral("fdblProductPrice"), 2.5);
            d.post();
        }
        QElapsedTimer t;
        t.start();
        order.DataSetPost1Execute();
        t200.push_back(t.nsecsElapsed() / 1e6);
    }
    (void)con;
    const double best = *std::min_element(t200.begin(), t200.end());
    std::printf("\npurchase order of 200 lines saved (and audited): %.1f ms (median %.1f)  %s (mark %.0f ms)\n", best,
                median(t200), best <= SaveMark ? "ok" : "OVER", SaveMark);
}

// The books' invariants over the whole plant: every finding, then a count per rule.
void checkLedgers(db::Connection &con)
{
#ifndef TAVREL_HAVE_LEDGER_CHECK
    Q_UNUSED(con);
    std::printf("books' invariants: this build has no test support (the tests folder was left out)\n");
#else
    QElapsedTimer clock;
    clock.start();
    const QStringList found = testsupport::checkLedgerInvariants(con);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::map<QString, int> perRule;
    for (const QString &f : found) {
        std::printf("%s\n", qPrintable(f));
        perRule[f.mid(1, f.indexOf(u']') - 1)]++;
    }
    std::printf("\nbooks' invariants: %lld findings in %.0f ms (%zu rules)\n", static_cast<long long>(found.size()), ms,
                testsupport::ledgerRules().size());
    for (const auto &[rule, n] : perRule)
        std::printf("  %-40s %d\n", qPrintable(rule), n);
    std::printf("\n");
    std::fflush(stdout);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    AddConnectionOptions(p, QStringLiteral("sqlite"));
    const QCommandLineOption ledgersOption(QStringLiteral("ledgers"), QStringLiteral("check the books' invariants first and print the findings"));
    p.addOption(ledgersOption);
    p.process(app);

    const db::ConnectionSettings s = ConnectionFromOptions(p);
    const bool simple = s.dialect == db::Dialect::SQLite;
    db::Connection con;
    if (!con.open(s)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path()); // the windows' layout files go there
    SetEdition(simple ? Edition::Simple : Edition::Full);
    SetCommonConnection(&con);
    logIn(con, lastPlantDay(con));
    if (simple)
        RegisterSimpleProgramWindows();
    else
        RegisterProgramWindows(Edition::Full);
    const QString ledgers = qEnvironmentVariable("TAVREL_BENCH_LEDGERS");
    if (p.isSet(ledgersOption) || (!ledgers.isEmpty() && ledgers != QLatin1String("0"))) {
        checkLedgers(con);
        if (ledgers == QLatin1String("only"))
            return 0;
    }
    BenchDialogs dialogs;
    DialogService::install(&dialogs);

    std::thread watchdog([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const qint64 d = deadline.load();
            if (d > 0 && QDateTime::currentMSecsSinceEpoch() > d) {
                std::fprintf(stderr, "window %s did not come back within 120 s\n", watched.constData());
                std::_Exit(3);
            }
        }
    });
    watchdog.detach();

    const int runs =
        std::max(1, qEnvironmentVariableIsSet("TAVREL_BENCH_RUNS") ? qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") : bench::scale(3, 1));
    const QRegularExpression only(qEnvironmentVariable("TAVREL_BENCH_ONLY", QStringLiteral(".")));
    std::printf("%s plant, login day %s, %d openings of each window after the first\n\n", simple ? "sqlite" : "postgres",
                qPrintable(LoginDate.toString(Qt::ISODate)), runs);
    std::printf("%-46s %-7s %9s %9s %9s %8s  %-6s %s\n", "window", "kind", "first ms", "min ms", "median", "rows", "mark",
                "shown / message");
    std::vector<Row> rows;
    QStringList names = RegisteredWindows();
    names.sort();
    for (const QString &name : names) {
        const WindowKind k = RegisteredWindowKind(name);
        // Reports that live as edit windows (the dashboard, the theoretical cost) are timed too.
        static const QRegularExpression listRep(QStringLiteral("ListRep\\d*Frm$"));
        if (k != WindowKind::List && k != WindowKind::Report && k != WindowKind::Picker
            && !(k == WindowKind::Edit && listRep.match(name).hasMatch()))
            continue;
        if (!only.match(name).hasMatch())
            continue;
        Row r = openWindow(dialogs, name, runs);
        const double best = *std::min_element(r.runs.begin(), r.runs.end());
        const double typical = median(r.runs);
        std::printf("%-46s %-7s %9.1f %9.1f %9.1f %8d  %-6s %s%s%s\n", qPrintable(r.name), qPrintable(r.kind), r.first, best,
                    typical, r.rows, typical <= ShowMark ? "ok" : "OVER",
                    r.shown == r.name ? "" : qPrintable(r.shown), r.message.isEmpty() ? "" : " ",
                    qPrintable(r.message));
        std::printf("%-46s %-7s %9.1f %9.1f %9.1f  (client processor ms)\n", "", "cpu", r.firstCpu,
                    *std::min_element(r.runsCpu.begin(), r.runsCpu.end()), median(r.runsCpu));
        std::fflush(stdout);
        rows.push_back(std::move(r));
    }
    const auto over = std::count_if(rows.begin(), rows.end(), [](const Row &r) {
        return median(r.runs) > ShowMark;
    });
    std::printf("\n%zu windows, %ld over %.0f ms\n", rows.size(), long(over), ShowMark);

    // Some windows only, unless the audits and saves are asked for too.
    if (qEnvironmentVariableIsSet("TAVREL_BENCH_ONLY") && !qEnvironmentVariableIsSet("TAVREL_BENCH_SAVES"))
        return 0;
    auditTimes(con, runs);
    saveTimes(con, runs);
    DialogService::install(nullptr);
    SetCommonConnection(nullptr);
    return 0;
}
