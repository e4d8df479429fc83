// Tab, Shift+Tab and Enter as a clerk moves with them, over every window each program registers,
// on the demo company in both editions: in every editable figure cell of every grid a window
// shows (a document's on a stored bill's lines and on a new bill), a figure typed and then the key
// moves to the next or prior cell and the figure stays as typed; in every document window Enter
// in a header edit or combo box moves on to the next control.
#include "core/DialogService.h"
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

} // namespace

class CellMoveKeysTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoProgram> m_program;

    DemoProgram *program(db::Dialect d)
    {
        if (!m_program || m_program->dialect != d) {
            m_program.reset();
            m_program = std::make_unique<DemoProgram>(d, true);
        }
        return m_program.get();
    }

    static void addEditions()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("full") << int(db::Dialect::PostgreSQL);
        QTest::newRow("simple") << int(db::Dialect::SQLite);
    }

private slots:
    void cleanupTestCase() { m_program.reset(); }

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
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
            if (!doc)
                continue;
            if (!testsupport::activate(doc) || !newBill(*doc)) {
                doc->close();
                continue;
            }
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
                testsupport::pressKey(Qt::Key_Return);
                QWidget *after = QApplication::focusWidget();
                if (after == before)
                    faults << QStringLiteral("%1: Enter stays in %2").arg(name, e->objectName());
            }
            if (doc->master()->isEditing())
                doc->master()->cancel();
            doc->close();
            QApplication::processEvents();
        }
        qInfo("%d header edits", edits);
        QVERIFY(edits > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(CellMoveKeysTest);
#include "CellMoveKeysTest.moc"
