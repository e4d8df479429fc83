// Every report and query of both editions that opens on a condition dialog (the window the menu
// opens, or the one its query or filter command asks the conditions in), run by a clerk who may
// see only some customers (客户查看权限): the dialog is accepted with wide conditions typed as a
// person types them (every date box from far back to today, the other boxes as they open; a
// customer the clerk sees typed where the report shows nothing without one), once as it opens and
// once for each choice it offers (every radio button and tick box, on every page of it). Every row
// the report shows, and every row of the window its first row drills into, names only customers
// the clerk may see: by its customer code, its customer's name, the job ticket it carries, or the
// column found by what it holds. A summary whose rows name no customer (a row per salesman or
// category) shows the clerk other totals than the administrator where the dialog's bills name a
// customer hidden from him. The administrator runs each the same way first, so the sweep says
// where a hidden customer's rows were there to leak.
#include "core/CustomerFilter.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/ClerkCustomers.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QCheckBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTest>
#include <functional>

using namespace road;

namespace {

// The dialog service of the sweep: messages recorded, questions answered no, and each window shown
// modally handed to the walk.
class WalkDialogs : public SweepDialogs
{
public:
    int execModal(QWidget *window) override
    {
        if (onModal && window)
            return onModal(window);
        return SweepDialogs::execModal(window);
    }
    std::function<int(QWidget *)> onModal;
};

QString plainText(QString t)
{
    return t.remove(u'&').remove(u'：').remove(u':').trimmed();
}

// The button that runs the conditions: the dialog's 确定, or a query window's 查询.
QAbstractButton *runButton(QWidget *w, const QStringList &texts)
{
    for (const QString &text : texts)
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && plainText(b->text()) == text)
                return b;
    return nullptr;
}

bool inGrid(QWidget *w, QWidget *top)
{
    for (QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<widgets::DataGrid *>(p))
            return true;
    return false;
}

// The date boxes a person fills in the window (none of a grid's cells).
QList<QDateEdit *> dateBoxes(QWidget *w)
{
    QList<QDateEdit *> out;
    for (QDateEdit *d : w->findChildren<QDateEdit *>())
        if (d->isVisible() && d->isEnabled() && !d->isReadOnly() && !inGrid(d, w))
            out << d;
    return out;
}

QRect placeIn(QWidget *w, QWidget *top)
{
    return {w->mapTo(top, QPoint(0, 0)), w->size()};
}

// Types the day into the date box as a person does: a click, Home, the day's digits in the box's
// own order, Tab. False when the box does not hold the day afterwards.
bool typeDay(QDateEdit *box, const QDate &day)
{
    QWidget *line = box->findChild<QLineEdit *>();
    QTest::mouseClick(line ? line : static_cast<QWidget *>(box), Qt::LeftButton);
    testsupport::pressKey(Qt::Key_Home);
    QString digits = day.toString(box->displayFormat());
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    testsupport::typeKeys(digits);
    testsupport::pressKey(Qt::Key_Tab);
    return box->date() == day;
}

// Wide conditions: a date box with another one right of it on its line starts the span (far
// back), every other one ends it (today).
QStringList typeWideDates(QWidget *w)
{
    QStringList refused;
    const QList<QDateEdit *> boxes = dateBoxes(w);
    for (QDateEdit *d : boxes) {
        const QRect at = placeIn(d, w);
        const bool starts = std::any_of(boxes.cbegin(), boxes.cend(), [&](QDateEdit *o) {
            const QRect r = placeIn(o, w);
            return o != d && r.left() > at.right() && r.center().y() >= at.top() && r.center().y() <= at.bottom();
        });
        const QDate day = starts ? QDate(2000, 1, 1) : QDate::currentDate();
        if (!typeDay(d, day))
            refused << d->objectName() + QStringLiteral(" held ") + d->date().toString(Qt::ISODate);
    }
    return refused;
}

// The customer boxes of a condition window, found by their labels.
QList<QLineEdit *> customerBoxes(QWidget *w)
{
    static const QStringList labels{QStringLiteral("客户"), QStringLiteral("客户编号"), QStringLiteral("客户代码"),
                                    QStringLiteral("客户名称")};
    QList<QLineEdit *> out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible() && labels.contains(plainText(l->text())))
            if (QLineEdit *box = boxBeside(l); box && !out.contains(box))
                out << box;
    return out;
}

// The window's largest data grid shown, the one a person drills from.
widgets::DataGrid *mainGrid(QWidget *w)
{
    widgets::DataGrid *best = nullptr;
    int area = 0;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>())
        if (g->isVisible() && g->width() * g->height() > area) {
            best = g;
            area = g->width() * g->height();
        }
    return best;
}

int rowCount(widgets::DataGrid *g)
{
    return g && g->dataSet() && g->dataSet()->isActive() ? g->dataSet()->recordCount() : 0;
}

// What one run of a condition window showed.
struct Run
{
    QString option;                      // the choice clicked, or "" for the dialog as it opens
    QString dialog;                      // the condition dialog whose conditions ran, or ""
    QStringList options;                 // the choices that dialog offers
    bool customerBoxes = false;          // the dialog has customer boxes
    bool typeCustomer = false;           // the clerk's own customer typed into them
    QString report;                      // the window the conditions filled (the dialog's own for a query window)
    bool naming = false;                 // its rows (or the drilled rows) name customers
    QList<QPair<QString, QString>> rows; // (where, customer) of the report and of its drill
    QStringList drilled;                 // the windows the drill opened
    QStringList said;
    bool reportNaming = false;           // the report's own rows name customers
    int reportRows = 0;                  // the rows the report's main grid shows
    double total = 0;                    // the sum of every figure they show
};

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

// A report or query window walked once as the menu opens it: where it opens on a condition dialog
// (or its query button asks for its conditions in one), the dates are typed wide, the choice
// clicked and the conditions run; the report they fill is read, and its first row drilled.
class Walker
{
public:
    explicit Walker(const RowCustomers &customers) : m_customers(customers) {}

    // typeCustomer: the clerk's own customer typed into the dialog's customer boxes, for a dialog
    // whose report shows nothing without one.
    Run run(const QString &name, const QString &option, bool typeCustomer = false)
    {
        Run out;
        out.option = option;
        out.typeCustomer = typeCustomer;
        WalkDialogs dlg;
        int depth = 0;
        bool drilling = false;
        dlg.onModal = [&](QWidget *w) -> int {
            QPointer<QWidget> guard(w);
            ++depth;
            const auto leave = qScopeGuard([&] {
                --depth;
                if (guard && guard->isVisible())
                    guard->close();
            });
            w->show();
            QApplication::processEvents();
            if (out.dialog.isEmpty() && isConditionDialog(w)) {
                conditions(w, out, dlg);
            } else if (!out.dialog.isEmpty() && out.report.isEmpty()) {
                drilling = true;
                report(w, out);
            } else if (drilling) {
                drilling = false;
                read(w, QStringLiteral("drill ") + QString::fromLatin1(w->metaObject()->className()), out);
            } else if (depth == 1) {
                // A report that asks its conditions at its query (or filter) command, then shows
                // their rows: its button clicked, else its command chosen where the menu offers it.
                QAbstractButton *query = runButton(w, {QStringLiteral("查询"), QStringLiteral("筛选")});
                QAction *command = nullptr;
                for (QAction *a : w->findChildren<QAction *>())
                    if (!command && !query && a->isEnabled() && a->isVisible() && !a->menu()
                        && (plainText(a->text()) == QStringLiteral("查询") || plainText(a->text()) == QStringLiteral("筛选")))
                        command = a;
                if (query)
                    QTest::mouseClick(query, Qt::LeftButton);
                else if (command)
                    command->trigger();
                QApplication::processEvents();
                if (guard && !out.dialog.isEmpty() && out.report.isEmpty()) {
                    drilling = true;
                    report(w, out);
                }
            }
            return 0;
        };
        OpenRegisteredWindow(name);
        QApplication::processEvents();
        out.said = dlg.shown;
        return out;
    }

private:
    static bool isConditionDialog(QWidget *w)
    {
        return runButton(w, {QStringLiteral("确定"), QStringLiteral("查询")}) && (!dateBoxes(w).isEmpty() || !customerBoxes(w).isEmpty());
    }

    static void clickMark(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(std::min(8, b->width() / 2), b->height() / 2));
        QApplication::processEvents();
    }

    static QStringList choicesShown(QWidget *w, const QString &page)
    {
        QStringList out;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if ((qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b)) && b->isVisible() && b->isEnabled()
                && !b->objectName().isEmpty())
                out << page + u'/' + b->objectName();
        return out;
    }

    // Each choice the dialog offers as "page/choice": every radio button and tick box, on every
    // page of it (the label clicked to turn to the page, a tab; empty for the page it opens on).
    static QStringList optionsOf(QWidget *w)
    {
        QStringList out = choicesShown(w, QString());
        const QList<QStackedWidget *> stacks = w->findChildren<QStackedWidget *>();
        if (stacks.isEmpty())
            return out;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->objectName().isEmpty() || inGrid(l, w))
                continue;
            QList<int> pages;
            for (QStackedWidget *s : stacks)
                pages << s->currentIndex();
            QTest::mouseClick(l, Qt::LeftButton);
            QApplication::processEvents();
            bool turned = false;
            for (int i = 0; i < stacks.size(); ++i)
                turned = turned || stacks[i]->currentIndex() != pages[i];
            if (turned)
                for (const QString &o : choicesShown(w, l->objectName()))
                    if (!out.contains(o) && !out.contains(u'/' + o.section(u'/', 1)))
                        out << o;
        }
        return out;
    }

    static void typeOwnCustomer(QWidget *w)
    {
        for (QLineEdit *box : customerBoxes(w)) {
            typeInto(box, clerksCustomers().value(1));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
            QApplication::processEvents();
        }
    }

    void conditions(QWidget *w, Run &out, WalkDialogs &dlg)
    {
        QPointer<QWidget> guard(w);
        out.dialog = QString::fromLatin1(w->metaObject()->className());
        if (out.option.isEmpty())
            out.options = optionsOf(w);
        // The dialog as it opened: the page turned back to the first, the choices as they were.
        if (const QString page = out.option.section(u'/', 0, 0); !page.isEmpty())
            if (auto *tab = w->findChild<QLabel *>(page)) {
                QTest::mouseClick(tab, Qt::LeftButton);
                QApplication::processEvents();
            }
        if (const QString choice = out.option.section(u'/', 1); !choice.isEmpty())
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>(choice))
                if (b->isVisible() && b->isEnabled() && !(qobject_cast<QCheckBox *>(b) && b->isChecked()))
                    clickMark(b);
        for (const QString &r : typeWideDates(w))
            out.said << QStringLiteral("(date box ") + r + u')';
        out.customerBoxes = !customerBoxes(w).isEmpty();
        if (out.typeCustomer)
            typeOwnCustomer(w);
        QAbstractButton *ok = runButton(w, {QStringLiteral("确定"), QStringLiteral("查询")});
        if (!ok)
            return;
        QSet<QWidget *> before = shownWindows();
        const qsizetype said = dlg.shown.size();
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        // A dialog that asks for a customer first: the clerk types one of his own.
        if (out.report.isEmpty() && guard && guard->isVisible() && dlg.shown.size() > said) {
            typeOwnCustomer(w);
            if (guard && (ok = runButton(w, {QStringLiteral("确定"), QStringLiteral("查询")})))
                QTest::mouseClick(ok, Qt::LeftButton);
            QApplication::processEvents();
        }
        // A report the dialog showed beside it (not modally).
        for (QWidget *shown : shownWindows())
            if (!before.contains(shown) && shown != w && out.report.isEmpty()) {
                QPointer<QWidget> r(shown);
                report(shown, out);
                if (r && r->isVisible())
                    r->close();
                QApplication::processEvents();
            }
        // A query window shows its rows in its own grid.
        if (out.report.isEmpty() && guard && guard->isVisible() && rowCount(mainGrid(w)) > 0)
            report(w, out);
    }

    void report(QWidget *w, Run &out)
    {
        out.report = QString::fromLatin1(w->metaObject()->className());
        // A report that opens without running its conditions runs them at its query button.
        if (rowCount(mainGrid(w)) == 0 && out.dialog != out.report)
            if (QAbstractButton *b = runButton(w, {QStringLiteral("刷新")})) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
            }
        read(w, out.report, out);
        out.reportNaming = out.naming;
        // The first row drilled into, as a person double-clicks it.
        widgets::DataGrid *g = mainGrid(w);
        if (!g || rowCount(g) == 0)
            return;
        const db::DataSet *ds = g->dataSet();
        out.reportRows = ds->recordCount();
        for (int f = 0; f < ds->fieldCount(); ++f)
            if (ds->field(f)->isNumeric())
                for (int r = 0; r < ds->recordCount(); ++r)
                    out.total += std::abs(ds->valueAt(r, f).toDouble());
        const QSet<QWidget *> before = shownWindows();
        const widgets::GridColumn *c = g->column(g->firstVisibleColumn(g->frozenColumns()));
        if (c && testsupport::doubleClickCell(g, 0, c->fieldName()))
            QApplication::processEvents();
        // A drill shown beside the report (not modally).
        for (QWidget *shown : shownWindows())
            if (!before.contains(shown)) {
                QPointer<QWidget> d(shown);
                read(shown, QStringLiteral("drill ") + QString::fromLatin1(shown->metaObject()->className()), out);
                if (d && d->isVisible())
                    d->close();
            }
    }

    void read(QWidget *w, const QString &where, Run &out)
    {
        if (where.startsWith(QLatin1String("drill ")))
            out.drilled << where.mid(6);
        QList<QPair<QString, QString>> rows;
        out.naming = m_customers.read(w, rows) || out.naming;
        // A bill the drill opened names its customer itself.
        if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w); doc && doc->master()->isActive() && !doc->master()->isEmpty()) {
            const TMasterDetailDataSet &md = *doc->MasterDetailDataSet1;
            const QString bill = md.KeyField.isEmpty() ? QString() : doc->master()->value(md.KeyField).toString().trimmed();
            const QString customer = BillCustomer(DM->CON, md.MasterTableName, md.KeyField, bill);
            if (!customer.isEmpty()) {
                out.naming = true;
                rows.push_back({QStringLiteral("bill ") + bill, customer});
            }
        }
        for (auto &r : rows)
            out.rows.push_back({where + u' ' + r.first, r.second});
    }

    const RowCustomers &m_customers;
};

QStringList hiddenIn(const Run &run)
{
    QStringList out;
    for (const auto &r : run.rows)
        if (!clerkSees(r.second))
            out << r.first + QStringLiteral(" shows customer ") + r.second;
    return out;
}

} // namespace

class ConditionReportRowsTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void conditionReportsShowOnlyVisibleCustomersRows_data() { AddEditionRows(); }
    void conditionReportsShowOnlyVisibleCustomersRows()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        ClerkScope clerk;
        const RowCustomers customers(RowCustomers::Thorough);
        const QString notCondition = QStringLiteral("opens on no condition dialog");
        const QString opensNothing = QStringLiteral("its conditions run open no report");
        const QString noCustomer = QStringLiteral("its reports' rows name no customer");
        const QString noHidden = QStringLiteral("shows the administrator no row of a customer the clerk may not see");
        Reach reach;
        QStringList failures, dialogs;
        QSet<QString> reports;
        int runs = 0, rows = 0, leaking = 0;
        for (const QString &name : RegisteredWindows()) {
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind == WindowKind::Document || kind == WindowKind::Picker || kind == WindowKind::Panel) {
                reach.left(name, notCondition);
                continue;
            }
            clerk.seeAll();
            Walker walker(customers);
            const Run first = walker.run(name, QString());
            if (first.dialog.isEmpty()) {
                reach.left(name, notCondition);
                continue;
            }
            dialogs << name + u'(' + first.dialog + u')';
            bool opened = false, naming = false, hidden = false;
            // The summaries (rows naming no customer) the clerk is shown as the administrator is.
            QStringList sameTotals;
            for (const QString &option : QStringList{QString()} + first.options) {
                clerk.seeAll();
                Run admin = option.isEmpty() ? first : walker.run(name, option);
                // A report that shows nothing without a customer: the clerk's own typed (a summary
                // whose rows name no customer still shows rows, and runs as it opens).
                const bool typeCustomer = admin.customerBoxes && admin.rows.isEmpty() && admin.reportRows == 0;
                if (typeCustomer)
                    admin = walker.run(name, option, true);
                limitToClerksCustomers();
                const Run run = walker.run(name, option, typeCustomer);
                ++runs;
                const QString member = name + (option.isEmpty() ? QString() : u'>' + option);
                qInfo().noquote() << "RUN" << member << "→" << (run.report.isEmpty() ? admin.report : run.report) << run.drilled.join(u',')
                                  << "rows" << admin.rows.size() << "/" << run.rows.size() << "totals" << admin.total << "/" << run.total << "said" << (admin.said + run.said).join(u'|');
                if (admin.report.isEmpty() && run.report.isEmpty())
                    continue;
                opened = true;
                reports.insert(run.report.isEmpty() ? admin.report : run.report);
                naming = naming || admin.naming || run.naming;
                const bool adminHidden = !hiddenIn(admin).isEmpty();
                hidden = hidden || adminHidden;
                leaking += adminHidden ? 1 : 0;
                rows += int(run.rows.size());
                // Both runs narrowed to the clerk's own typed customer total alike by right.
                if (!typeCustomer && !admin.reportNaming && !run.reportNaming && admin.total != 0 && admin.reportRows == run.reportRows
                    && qFuzzyCompare(admin.total, run.total))
                    sameTotals << member + QStringLiteral(" → ") + run.report;
                const QStringList shown = hiddenIn(run);
                if (!shown.isEmpty())
                    failures << member + QStringLiteral(" → ") + run.report + QStringLiteral(": ") + shown.first()
                                    + QStringLiteral(" (%1 such rows)").arg(shown.size());
            }
            // Where the dialog's bills name a hidden customer, a summary of them shown alike to the
            // clerk counts that customer's figures in its totals.
            if (hidden)
                for (const QString &m : sameTotals)
                    failures << m + QStringLiteral(": totals the hidden customers' figures as the administrator's");
            if (!opened)
                reach.left(name, opensNothing);
            else if (!naming)
                reach.left(name, noCustomer);
            else if (!hidden)
                reach.left(name, noHidden);
            else
                reach.reached(name);
        }
        QStringList faults;
        qInfo("%s; %lld condition windows (%s), %d runs, %lld reports opened, %d runs where the administrator saw a hidden "
              "customer's rows, %d rows shown to the clerk",
              qPrintable(reach.report(QStringLiteral("condition reports"), {notCondition, opensNothing, noCustomer, noHidden}, faults)),
              qlonglong(dialogs.size()), qPrintable(dialogs.join(u' ')), runs, qlonglong(reports.size()), leaking, rows);
        for (const QString &f : failures)
            qInfo().noquote() << "FAULT" << f;
        QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + QStringLiteral(" faults, the first: ") + failures.value(0)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(!dialogs.isEmpty(), "no condition dialog found");
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(reach.reachedCount() > 0, "no condition report showed the administrator a hidden customer's rows");
    }
};

TAVREL_TEST(ConditionReportRowsTest);
#include "ConditionReportRowsTest.moc"
