// Every push, copy-to and copy-from of every document window, on the demo company of each
// edition: the bill it fills shows a header that is its lines' sum before anything is saved (an
// invoice pushed from a delivery note once showed the note's totals without the customer's
// opening line it had added). The commands are the ones each registered document window puts in
// its copy-to and copy-from menus; pickers are answered as a person answers them (the first row
// clicked, ticked where the picker ticks, OK).
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>

using road::DemoProgram;

namespace {

// What a document's header adds up from its lines: header = the lines' sum of `line` (plus the
// header's `extra`, the fees' tax), as the document's save works it out.
struct Total
{
    const char *master, *header, *line, *simpleLine, *extra;
};
const Total kTotals[] = {
    {"SaleBillMaster", "fdbl1", "fdblWBMoney", "fdblWBMoney", nullptr},
    {"SaleBillMaster", "fdbl5", "fdblslMoney", "fdblslMoney", "fdblFyS"},
    {"OWarehouseMaster", "fdbl1", "fdblProductMoney", "fdblProductMoney", nullptr},
    {"OWarehouseMaster", "fdbl5", "Fdbljs", "Fdbljs", "fdblFyS"},
    {"ReOWarehouseMaster", "fdbl1", "fdblProductMoney", "fdblProductMoney", nullptr},
    {"ReOWarehouseMaster", "fdbl5", "fdblslMoney", "fdblslMoney", "fdblFyS"},
    {"OperationMaster", "fdbl1", "fdblMoney", "fdblMoney", nullptr},
    {"StockOrderMaster", "fdbl1", "fdblWBMoney", "fddblWBMoney", nullptr},
    {"IWarehouseMaster", "fdbl1", "fdblWBMoney", "fddblWBMoney", nullptr},
    {"REIWarehouseMaster", "fdbl1", "fdblWBMoney", "fddblWBMoney", nullptr},
    {"Cggl_CgglFareMaster", "fdbl1", "fdblWbMoney", "fdblWbMoney", nullptr},
    {"Cggl_CgglFareMaster", "fdbl5", "fdblslMoney", "fdblslMoney", "fdblFyS"},
    {"Scgl_WaixieMaster", "fdbl1", "fdblProductMoney", "fdblProductMoney", nullptr},
    {"WorkBillMaster", "fdblBillMoney", "FdblProductMoney", "FdblProductMoney", nullptr},
};

double at(const db::DataSet &d, int row, const QString &field)
{
    const int i = d.fieldIndex(field);
    if (i < 0)
        return 0;
    return row == d.currentRow() ? d.value(field).toDouble() : d.valueAt(row, i).toDouble();
}

// The header figures of a document window that differ from its lines' sums, as text; empty when
// they agree or the document has no header total. *checked counts the figures compared.
QStringList disagreements(TVazozodarir_OperationDocuFrm *doc, bool simple, int *checked)
{
    QStringList out;
    db::DataSet &m = *doc->master();
    db::DataSet &d = *doc->detail();
    if (!m.isActive() || !d.isActive() || d.isEmpty())
        return out;
    if (d.isEditing())
        d.post();
    const QString table = doc->MasterDetailDataSet1->MasterTableName;
    for (const Total &t : kTotals) {
        if (table.compare(QLatin1String(t.master), Qt::CaseInsensitive) != 0 || m.fieldIndex(QLatin1String(t.header)) < 0)
            continue;
        const QString line = QLatin1String(simple ? t.simpleLine : t.line);
        double sum = t.extra ? m.value(QLatin1String(t.extra)).toDouble() : 0.0;
        for (int r = 0; r < d.recordCount(); ++r)
            sum += at(d, r, line);
        const double header = m.value(QLatin1String(t.header)).toDouble();
        ++*checked;
        if (std::abs(header - sum) > 0.005)
            out << QStringLiteral("%1 %2 = %3, its lines' %4 add up to %5")
                       .arg(table, QLatin1String(t.header))
                       .arg(header, 0, 'f', 2)
                       .arg(line)
                       .arg(sum, 0, 'f', 2);
    }
    // The total is the header's own arithmetic on them.
    if (m.fieldIndex(QStringLiteral("fdblWbMoney")) >= 0 && m.fieldIndex(QStringLiteral("fdbl4")) >= 0) {
        auto v = [&m](const char *f) { return m.value(QLatin1String(f)).toDouble(); };
        const double total = v("fdbl2") + v("fdbl1") - v("fdbl4");
        ++*checked;
        if (std::abs(v("fdblWbMoney") - total) > 0.005)
            out << QStringLiteral("%1 fdblWbMoney = %2, fdbl2 + fdbl1 - fdbl4 = %3").arg(table).arg(v("fdblWbMoney"), 0, 'f', 2).arg(total, 0, 'f', 2);
    }
    return out;
}

// Answers as a person in front of the program: every question yes, every message read, every
// window shown modally handed to `modal`.
class SweepDialogs : public DialogService
{
public:
    SweepDialogs() : m_previous(DialogService::install(this)) {}
    ~SweepDialogs() override { DialogService::install(m_previous); }
    std::function<int(QWidget *)> modal;
    QStringList messages;

    void showMessage(const QString &text) override { messages << text; }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return AnswerYes; }
    void showError(const QString &text, const QString & = {}) override { messages << text; }
    void showInformation(const QString &text, const QString & = {}) override { messages << text; }
    void showPlainMessage(const QString &text, const QString & = {}) override { messages << text; }
    int execModal(QWidget *window) override { return modal ? modal(window) : 0; }

private:
    DialogService *m_previous = nullptr;
};

// A picker answered as a person answers it: in each of its grids holding rows the first row
// clicked (and ticked, where the grid ticks rows), then OK.
int acceptFirstRows(QWidget *w)
{
    w->show();
    testsupport::activate(w);
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        if (!g->isVisible() || !g->dataSet() || !g->dataSet()->isActive() || g->dataSet()->isEmpty())
            continue;
        for (int c = 0; c < g->columnCount(); ++c) {
            widgets::GridColumn *col = g->column(c);
            if (col && col->isVisible() && testsupport::clickCell(g, 0, col->fieldName()))
                break;
        }
        if (g->multiSelect() && !g->isTicked(0))
            testsupport::pressKey(Qt::Key_Space);
    }
    QPushButton *ok = w->findChild<QPushButton *>(QStringLiteral("BtnOk"));
    if (!ok)
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && QString(b->text()).remove(u' ').remove(u'&') == QStringLiteral("确定"))
                ok = b;
    if (ok && ok->isEnabled())
        QTest::mouseClick(ok, Qt::LeftButton);
    int result = w->property("modalResult").toInt();
    if (auto *d = qobject_cast<QDialog *>(w))
        result = d->result();
    w->hide();
    return result;
}

// The demo's newest audited (or open) bills of the document, at most four.
QStringList demoBills(db::Connection &con, TVazozodarir_OperationDocuFrm *doc, bool audited)
{
    const QString table = doc->MasterDetailDataSet1->MasterTableName;
    const QString key = doc->MasterDetailDataSet1->KeyField;
    QStringList out;
    if (table.isEmpty() || key.isEmpty())
        return out;
    for (auto r = con.exec(QStringLiteral("select %1 from %2 where coalesce(fbitIsCheck, 0) %3 0 order by %1 desc limit 4")
                               .arg(key, table, audited ? QStringLiteral("<>") : QStringLiteral("=")));
         r.next();)
        out << r.value(0).toString().trimmed();
    return out;
}

void dropEdits(TVazozodarir_OperationDocuFrm *doc)
{
    for (db::DataSet *ds : {doc->detail(), doc->master()})
        if (ds && ds->isActive() && ds->isEditing())
            ds->cancel();
}

} // namespace

class PushTotalsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPushShowsItsLinesSum_data() { testsupport::addEngineRows(); }
    void everyPushShowsItsLinesSum()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram p{db::Dialect(dialect), true};
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        const bool simple = db::Dialect(dialect) == db::Dialect::SQLite;
        db::Connection &con = CON();
        SweepDialogs dlg;
        QStringList wrong, reached, unreached;
        int commands = 0, checked = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            for (bool to : {true, false}) {
                QMenu *menu = to ? doc->CopyToPop : doc->CopyFrmPop;
                for (QAction *a : menu->actions()) {
                    if (a->isSeparator() || a->text().isEmpty())
                        continue;
                    ++commands;
                    const QString what = QStringLiteral("%1 %2 %3").arg(name, to ? QStringLiteral("→") : QStringLiteral("←"), a->text());
                    // A copy-to works on an audited bill, a copy-from fills an open one (a new one
                    // when the demo has none open): the demo's newest ones in turn, until one
                    // gives a bill to compare.
                    const int before = checked;
                    QStringList bills = demoBills(con, doc, to);
                    if (!to)
                        bills << QString();
                    for (const QString &bill : std::as_const(bills)) {
                        if (!bill.isEmpty())
                            doc->OpenBill(bill);
                        else if (doc->master()->isActive())
                            doc->master()->append();
                        if (!to && !bill.isEmpty() && !doc->master()->isEditing())
                            doc->master()->edit();
                        dlg.modal = [&](QWidget *w) {
                            if (auto *target = qobject_cast<TVazozodarir_OperationDocuFrm *>(w); target && target != doc) {
                                for (const QString &d : disagreements(target, simple, &checked))
                                    wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                                dropEdits(target);
                                return int(QDialog::Rejected);
                            }
                            return acceptFirstRows(w);
                        };
                        emit menu->aboutToShow();
                        if (a->isEnabled() && a->isVisible()) {
                            a->trigger();
                            QApplication::processEvents();
                            if (!to)
                                for (const QString &d : disagreements(doc, simple, &checked))
                                    wrong << what + QStringLiteral(" (") + bill + QStringLiteral("): ") + d;
                        }
                        dlg.modal = nullptr;
                        dropEdits(doc);
                        if (checked > before)
                            break;
                    }
                    (checked > before ? reached : unreached) << what;
                }
            }
        }
        qInfo("%d commands, %d figures compared; reached: %s; no total reached: %s", commands, checked,
              qPrintable(reached.join(QStringLiteral(", "))), qPrintable(unreached.join(QStringLiteral(", "))));
        QVERIFY(commands > 10);
        QVERIFY(!reached.isEmpty());
        wrong.removeDuplicates();
        for (const QString &w : std::as_const(wrong))
            qInfo("%s", qPrintable(w));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

TAVREL_TEST(PushTotalsTest);
#include "PushTotalsTest.moc"
