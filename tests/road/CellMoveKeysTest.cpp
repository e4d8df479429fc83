// Tab, Shift+Tab and Enter as a clerk moves with them, over every window each program registers,
// on the demo company in both editions: in every editable figure cell of every grid a window
// shows (a document's on a stored bill's lines and on a new bill), a figure typed and then the key
// moves to the next or prior cell and the figure stays as typed; in every document window Enter
// in a header edit or combo box moves on to the next control.
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "masterdata/Choice_Product.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

using namespace road;

namespace {

const char *keyName(Qt::Key key)
{
    return key == Qt::Key_Tab ? "Tab" : key == Qt::Key_Backtab ? "Shift+Tab" : "Enter";
}

// The cells of a figure column a clerk types into: visible, bound to a number field, taking
// typing now.
bool figureCell(const widgets::DataGrid &g, int c)
{
    const widgets::GridColumn *col = g.column(c);
    const db::Field *f = g.model()->fieldOf(c);
    return col->isVisible() && col->kind() == widgets::ColumnKind::Data && !col->checkBoxes() && col->canInput()
           && col->pickList().isEmpty() && f && f->isNumeric() && g.model()->isCellEditable(c);
}

// Whether Shift+Tab has a cell to go back to from column c of the first row.
bool hasPriorCell(const widgets::DataGrid &g, int c)
{
    for (int i = c - 1; i >= 0; --i)
        if (g.column(i)->isVisible() && (!g.tabToEditableCells() || g.model()->isCellEditable(i)))
            return true;
    return false;
}

struct Sweep
{
    QStringList faults;
    int cells = 0;    // cells a figure was typed into and left with each key
    int refused = 0;  // cells whose window took no figure on the new row (a rule of its own)
    int ticks = 0;    // tick boxes clicked
    QMap<QString, int> perWindow; // cells typed into, by window
};

// Types "7" into every figure cell of the grid's first row and leaves it with each key.
void sweepGrid(const QString &window, widgets::DataGrid *g, Sweep &out)
{
    db::DataSet *ds = g->dataSet();
    if (!g->isVisibleTo(g->window()) || !g->isEnabled() || g->isReadOnly() || !ds || !ds->isActive()
        || g->model()->rowCount() == 0)
        return;
    for (int c = 0; c < g->columnCount(); ++c) {
        // A tick box is turned by a click: no text editor shows its flag.
        if (g->column(c)->isVisible() && g->column(c)->checkBoxes() && g->model()->isCellEditable(c)) {
            if (testsupport::clickCell(g, 0, g->column(c)->fieldName()) && g->currentColumn() == c) {
                ++out.ticks;
                if (g->isEditorOpen())
                    out.faults << QStringLiteral("%1 %2 %3: the tick box shows an editor \"%4\"")
                                      .arg(window, g->objectName(), g->column(c)->lowerTitle(), g->editorText());
            }
            continue;
        }
        if (!figureCell(*g, c))
            continue;
        const QString field = g->column(c)->fieldName();
        const QString where = QStringLiteral("%1 %2 %3 (%4)").arg(window, g->objectName(), g->column(c)->lowerTitle(), field);
        bool typed = true;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}) {
            if (!figureCell(*g, c) || !testsupport::clickCell(g, 0, field) || g->currentColumn() != c) {
                typed = false;
                break;
            }
            testsupport::typeKeys(QStringLiteral("7"));
            if (!g->isEditorOpen() || g->editorText() != QLatin1String("7")) {
                typed = false;
                break;
            }
            // The line typed into (the first key into a stored bill reloads its lines in their
            // order, where the clicked line may stand elsewhere).
            const int row = g->currentRow();
            testsupport::pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            const bool moved = g->currentRow() != row || g->currentColumn() != c;
            if (!moved && (key != Qt::Key_Backtab || row > 0 || hasPriorCell(*g, c)))
                out.faults << QStringLiteral("%1: %2 stays in the cell").arg(where, QLatin1String(keyName(key)));
            db::DataSet *lines = g->dataSet();
            const int at = lines ? lines->fieldIndex(field) : -1;
            const double now = at < 0 || row >= lines->recordCount() ? 0 : lines->valueAt(row, at).toDouble();
            if (now != 7)
                out.faults << QStringLiteral("%1: 7 and %2 leaves %3").arg(where, QLatin1String(keyName(key))).arg(now);
            // Out of the editor, back in the window in front, for the next key.
            if (g->isEditorOpen())
                testsupport::pressKey(Qt::Key_Escape);
        }
        if (typed) {
            ++out.cells;
            ++out.perWindow[window];
        }
        else
            ++out.refused;
    }
}

void sweepWindow(const QString &name, QWidget *w, Sweep &out)
{
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>())
        if (w && g)
            sweepGrid(name, g, out);
}

// The single-line edits and combo boxes a clerk moves through in a window: shown, enabled, taking
// the focus from the keyboard, outside the grids (a cell's editor) and not part of a combo box
// or spin box (those take the keys of their own box).
QList<QWidget *> headerEdits(QWidget *w)
{
    QList<QWidget *> edits;
    for (QWidget *e : w->findChildren<QWidget *>()) {
        if (!qobject_cast<QLineEdit *>(e) && !qobject_cast<QComboBox *>(e))
            continue;
        if (!e->isVisibleTo(w) || !e->isEnabled() || !(e->focusPolicy() & Qt::TabFocus) || e->width() <= 0)
            continue;
        bool inside = false;
        for (QWidget *p = e->parentWidget(); p && p != w; p = p->parentWidget())
            inside = inside || qobject_cast<widgets::DataGrid *>(p) || qobject_cast<QComboBox *>(p)
                     || qobject_cast<QAbstractSpinBox *>(p);
        if (!inside)
            edits << e;
    }
    return edits;
}

// Every document window the program registers, on a new bill: fn is given each one that opens a
// new bill; the bill is then cancelled and the window closed.
void forEachNewBill(const std::function<void(const QString &, TVazozodarir_OperationDocuFrm *)> &fn)
{
    for (const QString &name : RegisteredWindows()) {
        if (RegisteredWindowKind(name) != WindowKind::Document)
            continue;
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
        if (!doc)
            continue;
        if (testsupport::activate(doc) && newBill(*doc))
            fn(name, doc);
        if (doc->master()->isEditing())
            doc->master()->cancel();
        doc->close();
        QApplication::processEvents();
    }
}

} // namespace

class CellMoveKeysTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

    DemoProgram *program(db::Dialect d) { return m_programs.get(d); }

    static void addEditions() { AddEditionRows(); }

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void typedFigureMovesOnWithEveryKey_data() { addEditions(); }
    void typedFigureMovesOnWithEveryKey()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Sweep sweep;
        int windows = 0;
        for (const QString &name : RegisteredWindows()) {
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind == WindowKind::Panel)
                continue;
            ++windows;
            QPointer<QWidget> w;
            TVazozodarir_OperationDocuFrm *doc = kind == WindowKind::Document ? RegisteredDocumentWindow(name) : nullptr;
            if (doc) {
                w = doc;
                // A stored bill's lines, then a new bill's blank line.
                if (openStoredBill(*doc) && testsupport::activate(doc)) {
                    sweepWindow(name, doc, sweep);
                    if (doc->master()->isEditing())
                        doc->master()->cancel();
                }
                if (!testsupport::activate(doc) || !newBill(*doc)) {
                    doc->close();
                    continue;
                }
            } else {
                w = EnsureRegisteredWindow(name);
                if (!w)
                    continue;
                if (!testsupport::activate(w))
                    continue;
            }
            sweepWindow(name, w, sweep);
            if (doc && doc->master()->isEditing())
                doc->master()->cancel();
            if (w)
                w->close();
            QApplication::processEvents();
        }
        QStringList typedIn;
        for (auto i = sweep.perWindow.cbegin(); i != sweep.perWindow.cend(); ++i)
            typedIn << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
        qInfo("%d windows, %d tick boxes, %d figure cells typed into, %d refused a figure: %s", windows, sweep.ticks, sweep.cells,
              sweep.refused, qPrintable(typedIn.join(QStringLiteral(", "))));
        QVERIFY(sweep.cells > 0);
        QVERIFY2(sweep.faults.isEmpty(), qPrintable(sweep.faults.join(u'\n')));
    }

    // A bill written by hand needs its quantity and price: on every document's new bill, the
    // shown "数量" and price columns of its lines take typing (the sweep above types into every
    // cell that does, so one left read-only would pass it unseen).
    void quantityAndPriceTakeTypingOnANewBill_data() { addEditions(); }
    void quantityAndPriceTakeTypingOnANewBill()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults;
        int columns = 0;
        static const QStringList titles{QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("含税价")};
        forEachNewBill([&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            widgets::DataGrid *g = doc->DBGridEh1;
            if (!g || !g->isVisible() || g->isReadOnly() || g->model()->rowCount() == 0)
                return;
            for (int c = 0; c < g->columnCount(); ++c) {
                const widgets::GridColumn *col = g->column(c);
                if (!col->isVisible() || !titles.contains(col->lowerTitle().trimmed()))
                    continue;
                ++columns;
                if (!g->model()->isCellEditable(c))
                    faults << QStringLiteral("%1: %2 (%3) is read-only").arg(name, col->lowerTitle(), col->fieldName());
            }
        });
        qInfo("%d quantity and price columns", columns);
        QVERIFY(columns > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void enterInAHeaderEditMovesOn_data() { addEditions(); }
    void enterInAHeaderEditMovesOn()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults;
        int edits = 0;
        forEachNewBill([&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            for (QWidget *e : headerEdits(doc)) {
                if (!e->isVisible() || !e->isEnabled())
                    continue;
                if (QApplication::activeWindow() != doc)
                    testsupport::activate(doc);
                e->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (QApplication::focusWidget() != e && !(e->focusProxy() && QApplication::focusWidget() == e->focusProxy()))
                    continue; // the window put the focus elsewhere (a picker box that hands it on)
                QWidget *before = QApplication::focusWidget();
                ++edits;
                const qsizetype said = dialogs.shown.size();
                testsupport::pressKey(Qt::Key_Return);
                QWidget *after = QApplication::focusWidget();
                // Or the next edit refused the clerk in words and sent him back ("'供应商'不能为空"
                // on a bill without its partner).
                if (after == before && dialogs.shown.size() == said)
                    faults << QStringLiteral("%1: Enter stays in %2").arg(name, e->objectName());
            }
        });
        qInfo("%d header edits", edits);
        QVERIFY(edits > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Enter carries a clerk through a new bill's header into its lines: from the first header edit
    // above the grid, each Enter lands on a control he can type into (never a read-only box of
    // shown figures), and the Enter after the last one puts him in the grid.
    void enterThroughTheHeaderReachesTheGrid_data() { addEditions(); }
    void enterThroughTheHeaderReachesTheGrid()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults;
        int documents = 0;
        forEachNewBill([&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            widgets::DataGrid *grid = doc->DBGridEh1;
            if (!grid || !grid->isVisible() || !grid->isEnabled())
                return;
            const int gridTop = grid->mapTo(doc, QPoint(0, 0)).y();
            const auto inGrid = [grid](QWidget *w) { return w && (w == grid || grid->isAncestorOf(w)); };
            const auto above = [doc, gridTop](QWidget *w) { return w->mapTo(doc, QPoint(0, w->height())).y() <= gridTop; };
            QWidget *start = nullptr;
            for (QWidget *e : headerEdits(doc)) {
                const auto *line = qobject_cast<QLineEdit *>(e);
                if (!e->isVisible() || !e->isEnabled() || (line && line->isReadOnly()) || !above(e))
                    continue;
                e->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (QApplication::focusWidget() == e) {
                    start = e;
                    break;
                }
            }
            if (!start)
                return;
            ++documents;
            bool reached = false;
            const qsizetype known = faults.size();
            QStringList trail;
            for (int step = 0; step < 40 && !reached; ++step) {
                if (QApplication::activeWindow() != doc)
                    testsupport::activate(doc);
                QWidget *before = QApplication::focusWidget();
                // The grid taking the focus is what Enter is asked for; a window may then send the
                // clerk elsewhere by a rule of its own.
                bool gridTook = false;
                const QMetaObject::Connection watch = connect(qApp, &QApplication::focusChanged, this,
                                                              [&](QWidget *, QWidget *now) { gridTook = gridTook || inGrid(now); });
                const qsizetype said = dialogs.shown.size();
                testsupport::pressKey(Qt::Key_Return);
                disconnect(watch);
                QWidget *after = QApplication::focusWidget();
                trail << (after ? after->objectName() : QStringLiteral("-"));
                // Or the grid refused the clerk in words ("供应商不为空" on a bill without its partner).
                reached = gridTook || inGrid(after) || dialogs.shown.size() > said;
                // Landed in the grid, the clerk types into a cell that takes it.
                if (inGrid(after) && grid->currentColumn() >= 0 && !grid->model()->isCellEditable(grid->currentColumn())) {
                    bool anyEditable = false;
                    for (int c = 0; c < grid->columnCount(); ++c)
                        anyEditable = anyEditable || (grid->column(c)->isVisible() && grid->model()->isCellEditable(c));
                    if (anyEditable)
                        faults << QStringLiteral("%1: Enter into the grid lands on the read-only %2")
                                      .arg(name, grid->column(grid->currentColumn())->lowerTitle());
                }
                if (reached)
                    break;
                const auto *line = qobject_cast<QLineEdit *>(after);
                if (!after || after == before || !doc->isAncestorOf(after)) {
                    faults << QStringLiteral("%1: Enter in %2 does not move on").arg(name, before ? before->objectName() : QString());
                    break;
                }
                if (line && line->isReadOnly()) {
                    faults << QStringLiteral("%1: Enter in %2 lands on the read-only %3")
                                  .arg(name, before ? before->objectName() : QString(), after->objectName());
                    break;
                }
                if (!above(after)) {
                    faults << QStringLiteral("%1: Enter in %2 passes the grid to %3")
                                  .arg(name, before ? before->objectName() : QString(), after->objectName());
                    break;
                }
            }
            if (!reached && faults.size() == known)
                faults << QStringLiteral("%1: forty Enters from %2 never reach the grid: %3")
                              .arg(name, start->objectName(), trail.mid(0, 12).join(QStringLiteral(" > ")));
        });
        qInfo("%d documents walked through with Enter", documents);
        QVERIFY(documents > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Every picker's find box as a clerk uses it: the keys typed stand in the box and find their
    // row; then either Down goes into the list on that row and Enter there takes it, or Enter
    // straight from the box takes the found row and closes the picker (or, either way, the
    // picker says in words why it does not).
    void everyPickerFindsWithTheKeys_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("downFirst");
        for (const auto &[dialect, edition] : {std::pair{int(db::Dialect::PostgreSQL), "full"}, std::pair{int(db::Dialect::SQLite), "simple"}}) {
            QTest::addRow("%s/Down, Enter", edition) << dialect << true;
            QTest::addRow("%s/Enter", edition) << dialect << false;
        }
    }
    void everyPickerFindsWithTheKeys()
    {
        QFETCH(int, dialect);
        QFETCH(bool, downFirst);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults;
        int pickers = 0, taken = 0;
        QStringList notTaken; // pickers with no record to find, or that said why

        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Picker)
                continue;
            // The two picker bases: the list picker (its find box Edit1 over SelGrd) and the
            // printed-item picker (its name box over its item list).
            QWidget *window = EnsureRegisteredWindow(name);
            QLineEdit *box = nullptr;
            widgets::DataGrid *list = nullptr;
            db::DataSet *rows = nullptr;
            QString field;
            if (auto *sel = qobject_cast<TVazozodarir_FormatSelFrm *>(window)) {
                box = sel->Edit1, list = sel->SelGrd, rows = sel->dataSet(), field = sel->FindField;
            } else if (auto *items = qobject_cast<TChoice_PrintedItemFrm *>(window)) {
                box = items->NameFindEdt, list = items->ItemGrd, rows = items->dataSet(), field = QStringLiteral("fstrCpName");
            } else {
                faults << QStringLiteral("%1: registered as a picker but has no find box").arg(name);
                continue;
            }
            auto *picker = qobject_cast<QDialog *>(window);
            if (!picker || !testsupport::activate(picker))
                continue;
            QApplication::processEvents();
            // A picker that opens on a page of its own (the material picker's job tickets) is
            // searched there, not in its list.
            if (!box->isVisible() || !list->isVisible()) {
                picker->close();
                continue;
            }
            ++pickers;
            if (QApplication::focusWidget() != box)
                faults << QStringLiteral("%1: the find box does not hold the focus when the picker opens").arg(name);
            box->setFocus(Qt::TabFocusReason);
            // The clerk types the whole name of a record further down the list (not the first:
            // taking the first row would hide a picker that ignores what was found), one no other
            // row's name holds, so the search leaves it alone or first; else a figure.
            const int at = rows && rows->isActive() ? rows->fieldIndex(field) : -1;
            QString find;
            if (at >= 0) {
                QStringList names;
                for (int r = 0; r < rows->recordCount(); ++r)
                    names << rows->valueAt(r, at).toString().trimmed();
                for (int r = int(names.size()) - 1; r >= 0 && find.isEmpty(); --r) {
                    if (names[r].isEmpty() || (r == 0 && names.size() > 1))
                        continue;
                    bool alone = true;
                    for (int o = 0; o < names.size() && alone; ++o)
                        alone = o == r || !names[o].contains(names[r], Qt::CaseInsensitive);
                    if (alone)
                        find = names[r];
                }
            }
            const bool named = !find.isEmpty();
            if (!named)
                find = QStringLiteral("1");
            testsupport::typeKeys(find);
            if (box->text() != find)
                faults << QStringLiteral("%1: typed \"%2\", the find box shows \"%3\"").arg(name, find, box->text());
            const bool found = named && rows->isActive() && !rows->isEmpty();
            if (named && !found)
                faults << QStringLiteral("%1: \"%2\" from its list finds no row").arg(name, find);
            bool inList = true;
            if (downFirst) {
                testsupport::pressKey(Qt::Key_Down);
                QWidget *focus = QApplication::focusWidget();
                inList = focus == list || list->isAncestorOf(focus);
                if (!inList)
                    faults << QStringLiteral("%1: Down in the find box does not go into the list").arg(name);
            }
            if (inList && found) {
                const qsizetype said = dialogs.shown.size();
                picker->setResult(QDialog::Rejected);
                testsupport::pressKey(Qt::Key_Return);
                QApplication::processEvents();
                if (picker->isVisible() && dialogs.shown.size() == said)
                    faults << QStringLiteral("%1: Enter %2 neither takes the found row nor says why")
                                  .arg(name, downFirst ? QStringLiteral("on a found row") : QStringLiteral("in the find box"));
                else if (!picker->isVisible() && picker->result() == QDialog::Accepted) {
                    ++taken;
                    // The record the caller takes is the current one (PickRegistered): the found row.
                    const QString took = rows->isActive() && !rows->isEmpty() ? rows->fieldByName(field)->asString().trimmed()
                                                                             : QString();
                    if (took != find)
                        faults << QStringLiteral("%1: typed \"%2\", %3 takes \"%4\"")
                                      .arg(name, find, downFirst ? QStringLiteral("Down and Enter") : QStringLiteral("Enter"), took);
                }
            }
            if (picker->isVisible() || picker->result() != QDialog::Accepted)
                notTaken << name + (found ? QStringLiteral("(said why)") : QStringLiteral("(no record)"));
            if (picker->isVisible())
                picker->close();
            QApplication::processEvents();
        }
        qInfo("%d pickers typed into, %d took the found record; not taken: %s", pickers, taken, qPrintable(notTaken.join(u' ')));
        QVERIFY(pickers > 0);
        QVERIFY(taken > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(CellMoveKeysTest);
#include "CellMoveKeysTest.moc"
