// A character typed into a cell that takes no typing is answered, never dropped without a word:
// over every grid of every window each program registers, on the demo company in both editions
// (a document's on a stored bill's lines and on a new bill), every read-only cell of a line grid's
// first line is clicked and a character typed there with the keys. The grid says why the cell
// takes none (read-only, filled by a pick, worked out from the line), or a picker opens on the
// key, and the cell keeps what it held. The sweep says how many windows, grids and read-only
// columns it reached.
#include "core/DialogService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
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
#include <QApplication>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace road;

namespace {

struct Cells
{
    QStringList faults;
    QSet<QString> windows;        // windows with a line grid (one that takes typing)
    int grids = 0;                // line grids met (once per bill a document shows)
    int lists = 0;                // grids that take no typing at all (lists, registers, a closed bill's lines)
    QStringList empty;            // grids that would take typing but show no line
    QStringList shut;             // grids with no cell taking typing as they stand (a record not yet opened for change)
    int columns = 0;              // read-only columns of line grids met
    int typed = 0;                // read-only cells typed into
    QMap<QString, int> answers;   // how they answered
    QStringList computed;         // the columns told as worked out by the program
    QMap<QString, QStringList> left; // read-only columns not typed into, by reason
};

// A column shown as a cell of its own a clerk can click (tick boxes take a click, not characters).
bool cellColumn(const widgets::DataGrid &g, int c)
{
    const widgets::GridColumn *col = g.column(c);
    return col && col->isVisible() && !col->checkBoxes();
}

// Whether any shown column takes typing as the grid stands (a window may open cells by the line).
bool takesTyping(const widgets::DataGrid &g)
{
    for (int c = 0; c < g.columnCount(); ++c)
        if (cellColumn(g, c) && g.model()->isCellEditable(c))
            return true;
    return false;
}

QString answerKind(const QString &said)
{
    if (said.contains(QStringLiteral("计算")))
        return QStringLiteral("computed");
    if (said.contains(QStringLiteral("只能选择")))
        return QStringLiteral("pick only");
    if (said.contains(QStringLiteral("不能直接输入")))
        return QStringLiteral("read-only");
    return QStringLiteral("the window's own word");
}

void sweepGrid(const QString &window, widgets::DataGrid *g, SweepDialogs &dialogs, Cells &out)
{
    db::DataSet *ds = g->dataSet();
    if (!g->isVisibleTo(g->window()) || !g->isEnabled())
        return;
    if (g->isReadOnly() || !ds || !ds->isActive() || ds->isReadOnly()) {
        ++out.lists;
        return;
    }
    if (g->model()->rowCount() == 0) {
        out.empty << window + u' ' + g->objectName();
        return;
    }
    if (!takesTyping(*g)) {
        out.shut << window + u' ' + g->objectName();
        return;
    }
    ++out.grids;
    out.windows.insert(window);
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!cellColumn(*g, c) || g->model()->isCellEditable(c))
            continue;
        const widgets::GridColumn *col = g->column(c);
        const QString where = QStringLiteral("%1 %2 %3 (%4)").arg(window, g->objectName(), col->lowerTitle(), col->fieldName());
        const qsizetype beforeClick = dialogs.shown.size();
        if (!clickGridColumn(g, 0, c)) {
            // Nothing a clerk can type into: the window moved him on (to the cell of the line's
            // pick, or a window the cell opens), or the cell is not shown to click.
            ++out.columns;
            const bool moved = g->currentColumn() >= 0 && g->currentColumn() != c;
            out.left[moved ? QStringLiteral("the click lands the clerk in another cell or window") : QStringLiteral("not shown to click")]
                << where;
            continue;
        }
        // Clicked, the line may open the cell (a window sets its cells by the line).
        if (g->model()->isCellEditable(c) || !takesTyping(*g))
            continue;
        ++out.columns;
        // A window that takes the clerk out of the lines first (to the bill's customer, not yet
        // chosen) says why at the click; the key then goes where it sent him.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (focus != g && !g->isAncestorOf(focus))) {
            if (dialogs.shown.size() > beforeClick)
                out.left[QStringLiteral("the window sends the clerk out of the lines first, saying why")] << where;
            else
                out.faults << QStringLiteral("%1: the click takes the focus out of the grid (to %2) without a word")
                                  .arg(where, focus ? focus->objectName() : QStringLiteral("nothing"));
            continue;
        }
        ++out.typed;
        const int row = g->currentRow();
        const QVariant before = g->model()->valueAt(row, c);
        const QString shown = g->model()->displayText(row, c);
        const qsizetype said = dialogs.shown.size();
        const int modals = dialogs.modals;
        const db::DataSet::State state = ds->state();
        testsupport::typeKeys(QStringLiteral("7"));
        QWidget *popup = QApplication::activePopupWidget();
        if (dialogs.shown.size() > said) {
            const QString kind = answerKind(dialogs.shown.at(said));
            ++out.answers[kind];
            if (kind == u"computed")
                out.computed << where;
        }
        else if (dialogs.modals > modals || popup)
            ++out.answers[QStringLiteral("a picker opened")];
        else
            out.faults << QStringLiteral("%1: a character typed into the read-only cell is dropped without a word").arg(where);
        if (popup)
            popup->close();
        const int now = g->currentRow();
        if (now == row && (g->model()->valueAt(row, c) != before || g->model()->displayText(row, c) != shown))
            out.faults << QStringLiteral("%1: a character typed changes the read-only cell from \"%2\" to \"%3\"")
                              .arg(where, shown, g->model()->displayText(row, c));
        // Nothing was changed: the line is not put into edit for a refused key.
        if (ds->state() != state && dialogs.modals == modals && !popup)
            out.faults << QStringLiteral("%1: a character refused puts the line into edit").arg(where);
        if (g->isEditorOpen() && g->editorText() != g->model()->editText(g->currentRow(), g->currentColumn()))
            out.faults << QStringLiteral("%1: the cell's editor shows \"%2\", not what the cell holds").arg(where, g->editorText());
    }
}

} // namespace

class ReadOnlyCellsAnswerTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void typingIntoAReadOnlyCellIsAnswered_data() { AddEditionRows(); }
    void typingIntoAReadOnlyCellIsAnswered()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Cells cells;
        Reach reach;
        SweepRegisteredWindows(reach, [&](const QString &name, QWidget *w) {
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>())
                sweepGrid(name, g, dialogs, cells);
        });
        QStringList faults = cells.faults;
        qInfo("%s", qPrintable(reach.report(QStringLiteral("read-only cells"), {kLeftPanel, kLeftClosesItself}, faults)));
        qInfo("windows left: %s", qPrintable(reach.leftWithReasons().join(QStringLiteral("; "))));
        QStringList answers, left;
        for (auto i = cells.answers.cbegin(); i != cells.answers.cend(); ++i)
            answers << QStringLiteral("%1 %2").arg(i.value()).arg(i.key());
        int leftCount = 0;
        for (auto i = cells.left.cbegin(); i != cells.left.cend(); ++i) {
            leftCount += int(i.value().size());
            left << QStringLiteral("%1 (%2): %3").arg(i.key()).arg(i.value().size()).arg(i.value().join(QStringLiteral(", ")));
        }
        qInfo("%lld windows with %d line grids (besides: %d lists that take no typing, %lld grids showing no line: %s; %lld with no "
              "cell open to typing: %s); %d read-only columns: %d typed into, answered: %s; left: %s",
              qlonglong(cells.windows.size()), cells.grids, cells.lists, qlonglong(cells.empty.size()),
              qPrintable(cells.empty.join(QStringLiteral(", "))), qlonglong(cells.shut.size()),
              qPrintable(cells.shut.join(QStringLiteral(", "))), cells.columns, cells.typed,
              qPrintable(answers.join(QStringLiteral(", "))), qPrintable(left.isEmpty() ? QStringLiteral("none") : left.join(QStringLiteral("; "))));
        qInfo("told as worked out by the program: %s", qPrintable(cells.computed.join(QStringLiteral(", "))));
        QVERIFY(reach.reachedCount() > 0);
        QVERIFY(cells.grids > 0);
        QVERIFY(cells.typed > 0);
        // Every read-only column met was typed into or left with its reason.
        QCOMPARE(cells.typed + leftCount, cells.columns);
        for (const QString &f : std::as_const(faults))
            qInfo("fault: %s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }
};

TAVREL_TEST(ReadOnlyCellsAnswerTest);
#include "ReadOnlyCellsAnswerTest.moc"
