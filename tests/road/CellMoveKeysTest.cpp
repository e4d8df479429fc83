// Tab, Shift+Tab and Enter as a clerk moves with them, over every window each program registers,
// on the demo company in both editions: in every editable cell of every grid a window shows (a
// document's on a stored bill's lines and on a new bill), a value of the column's kind typed and
// then Tab keeps the value where it was typed and lands on the next editable cell; a cell that
// takes only a pick says so; figure cells are left with Shift+Tab and Enter too; a new bill's date
// boxes take a day typed as its digits; in every document window Enter in a header edit or combo
// box moves on to the next control. The sweep says how many registered windows it reached.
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
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace road;

namespace {

const char *keyName(Qt::Key key)
{
    return key == Qt::Key_Tab ? "Tab" : key == Qt::Key_Backtab ? "Shift+Tab" : "Enter";
}

struct Sweep
{
    QStringList faults;
    int grids = 0;    // grids that took typing
    int columns = 0;  // editable columns met (each once per grid and bill)
    int cells = 0;    // cells a value was typed into and kept, left with Tab
    int refused = 0;  // cells whose window refused the value in words (a rule of its own)
    int pickOnly = 0; // cells that take only a pick and said so when typed into
    int ticks = 0;    // tick boxes clicked
    int dates = 0;    // date boxes outside the grids typed into as digits
    QStringList dateBoxes;
    QMap<QString, int> perWindow; // columns typed into, by window
};

// The day typed as its eight digits into date cells and boxes.
const QDate kTypedDay(2026, 12, 30);
const QString kTypedDayDigits = QStringLiteral("20261230");

bool clickColumn(widgets::DataGrid *g, int row, int c)
{
    return clickGridColumn(g, row, c);
}

bool editableColumn(const widgets::DataGrid &g, int c)
{
    const widgets::GridColumn *col = g.column(c);
    return col && col->isVisible() && col->kind() == widgets::ColumnKind::Data && g.model()->isCellEditable(c);
}

// A column whose cell names a record by its code, chosen in a picker its button opens.
bool codeColumn(const widgets::DataGrid &g, int c)
{
    const widgets::GridColumn *col = g.column(c);
    const QList<widgets::EditButton> buttons = col->editButtons();
    const bool picker = std::any_of(buttons.begin(), buttons.end(), [](const widgets::EditButton &b) {
        return b.visible && b.style != widgets::EditButtonStyle::DropDown;
    });
    return picker && col->fieldName().endsWith(QLatin1String("id"), Qt::CaseInsensitive);
}

// What is typed into an editable cell of column c, and whether the field holds it afterwards.
struct Typed
{
    QString keys;
    std::function<bool(const QVariant &stored, const QString &shown)> kept;
};

Typed valueFor(const widgets::DataGrid &g, int c, int row)
{
    const widgets::GridColumn *col = g.column(c);
    const db::Field *f = g.model()->fieldOf(c);
    if (!col->pickList().isEmpty()) {
        // An item of its list other than the one the cell shows.
        const QString now = g.model()->displayText(row, c).trimmed();
        QString item = col->pickList().constLast();
        for (const QString &i : col->pickList())
            if (!i.trimmed().isEmpty() && i.trimmed() != now)
                item = i;
        return {item, [item](const QVariant &, const QString &shown) { return shown.trimmed() == item.trimmed(); }};
    }
    if (f && f->isDate())
        return {kTypedDayDigits, [](const QVariant &v, const QString &) { return db::Field::parseDateTime(v).date() == kTypedDay; }};
    if (f && f->isNumeric())
        return {QStringLiteral("7"), [](const QVariant &v, const QString &) { return v.toDouble() == 7; }};
    if (codeColumn(g, c))
        return {QStringLiteral("ZZ9"), [](const QVariant &v, const QString &) { return v.toString().trimmed() != QLatin1String("ZZ9"); }};
    return {QStringLiteral("7"), [](const QVariant &v, const QString &) { return v.toString().trimmed() == QLatin1String("7"); }};
}

// Where Tab from column c of `row` is to land: the next editable cell of the row, else the first
// editable cell of a later row. Empty when the landing is right.
// Whether a line below `row` has a cell that takes typing; a window may let a line's cells take
// typing by the line, so each is made current in turn, as a clerk clicking it would.
bool laterLineTakesTyping(widgets::DataGrid &g, int row)
{
    for (int r = row + 1; r < g.model()->rowCount(); ++r) {
        const int first = g.firstVisibleColumn();
        if (first < 0 || !clickColumn(&g, r, first))
            return true; // not found out: taken as taking typing
        for (int c = 0; c < g.columnCount(); ++c)
            if (editableColumn(g, c))
                return true;
    }
    return false;
}

QString wrongLanding(widgets::DataGrid &g, int row, int c)
{
    const int atRow = g.currentRow(), at = g.currentColumn();
    if (atRow == row) {
        // From a line's last cell that takes typing, with no later line taking any and no new
        // line to be made, Tab stays.
        if (at == c && !g.dataSet()->isEmpty() && !laterLineTakesTyping(g, row)) {
            bool lastOfLine = true;
            for (int i = c + 1; i < g.columnCount(); ++i)
                lastOfLine = lastOfLine && !editableColumn(g, i);
            if (lastOfLine && row + 1 < g.model()->rowCount())
                return {};
        }
        if (at <= c)
            return QStringLiteral("stays at or goes back to %1").arg(g.column(std::max(at, 0))->lowerTitle());
        for (int i = c + 1; i < at; ++i)
            if (editableColumn(g, i))
                return QStringLiteral("passes the editable %1").arg(g.column(i)->lowerTitle());
        if (!editableColumn(g, at))
            return QStringLiteral("lands on the read-only %1").arg(g.column(at)->lowerTitle());
        return {};
    }
    for (int i = c + 1; i < g.columnCount(); ++i)
        if (editableColumn(g, i))
            return QStringLiteral("leaves the line before the editable %1").arg(g.column(i)->lowerTitle());
    if (at >= 0 && !editableColumn(g, at))
        return QStringLiteral("lands on the read-only %1 of the next line").arg(g.column(at)->lowerTitle());
    return {};
}

// Whether Shift+Tab has a cell to go back to from column c of the first row.
bool hasPriorCell(const widgets::DataGrid &g, int c)
{
    for (int i = c - 1; i >= 0; --i)
        if (g.column(i)->isVisible() && (!g.tabToEditableCells() || g.model()->isCellEditable(i)))
            return true;
    return false;
}

// Every editable column of the grid's first line as a clerk fills it: a value of the column's
// kind typed (a figure, a day as its digits, an item of its list, a text, a code), then Tab. The
// value stays where it was typed (a code is taken as the picker's choice or refused in words; a
// cell that takes only a pick says so) and Tab lands on the next editable cell. Figure cells are
// left with Shift+Tab and Enter as well.
void sweepGrid(const QString &window, widgets::DataGrid *g, SweepDialogs &dialogs, Sweep &out)
{
    db::DataSet *ds = g->dataSet();
    if (!g->isVisibleTo(g->window()) || !g->isEnabled() || g->isReadOnly() || !ds || !ds->isActive()
        || g->model()->rowCount() == 0)
        return;
    bool any = false;
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!editableColumn(*g, c))
            continue;
        any = true;
        ++out.columns;
        widgets::GridColumn *col = g->column(c);
        const QString field = col->fieldName();
        const QString where = QStringLiteral("%1 %2 %3 (%4)").arg(window, g->objectName(), col->lowerTitle(), field);
        // A tick box is turned by a click: no text editor shows its flag.
        if (col->checkBoxes()) {
            if (clickColumn(g, 0, c)) {
                ++out.ticks;
                if (g->isEditorOpen())
                    out.faults << QStringLiteral("%1: the tick box shows an editor \"%2\"").arg(where, g->editorText());
            } else {
                out.faults << QStringLiteral("%1: a click does not reach the tick box").arg(where);
            }
            continue;
        }
        if (!clickColumn(g, 0, c)) {
            out.faults << QStringLiteral("%1: a click does not reach the cell").arg(where);
            continue;
        }
        const int row = g->currentRow();
        const qsizetype said = dialogs.shown.size();
        const int modals = dialogs.modals;
        if (!col->canInput()) {
            // Takes only a pick: a typed character is dropped and said, or answered by the
            // cell's picker (shown) or by the picker's own word (why it cannot open yet).
            const QVariant before = g->model()->valueAt(row, c);
            testsupport::typeKeys(QStringLiteral("7"));
            if (dialogs.shown.size() == said && dialogs.modals == modals)
                out.faults << QStringLiteral("%1: a character typed into a cell that takes only a pick is dropped without a word").arg(where);
            else
                ++out.pickOnly;
            if (g->model()->valueAt(row, c) != before)
                out.faults << QStringLiteral("%1: a character typed changes a cell that takes only a pick").arg(where);
        } else {
            const Typed typed = valueFor(*g, c, row);
            testsupport::typeKeys(typed.keys);
            // The line typed into (the first key into a stored bill reloads its lines in their
            // order, where the clicked line may stand elsewhere).
            const int line = g->currentRow();
            testsupport::pressKey(Qt::Key_Tab);
            db::DataSet *lines = g->dataSet();
            const int fi = lines ? lines->fieldIndex(field) : -1;
            const QVariant now = fi < 0 || line >= lines->recordCount() ? QVariant() : lines->valueAt(line, fi);
            const bool words = dialogs.shown.size() > said;
            if (typed.kept(now, g->model()->displayText(line, c))) {
                ++out.cells;
                ++out.perWindow[window];
            } else if (words) {
                ++out.refused; // the window's rule, said
                if (g->isEditorOpen())
                    testsupport::pressKey(Qt::Key_Escape);
                continue;
            } else {
                out.faults << QStringLiteral("%1: \"%2\" and Tab leaves \"%3\" without a word").arg(where, typed.keys, now.toString());
            }
            if (!words)
                if (const QString wrong = wrongLanding(*g, line, c); !wrong.isEmpty())
                    out.faults << QStringLiteral("%1: Tab %2").arg(where, wrong);
            if (g->isEditorOpen())
                testsupport::pressKey(Qt::Key_Escape);
            continue;
        }
        // From the pick-only cell that only said so, Tab lands on the next editable one.
        const int line = g->currentRow();
        const bool onlySaid = dialogs.shown.size() == said + 1 && dialogs.modals == modals
                              && dialogs.shown.constLast().contains(QStringLiteral("只能选择"));
        testsupport::pressKey(Qt::Key_Tab);
        if (onlySaid)
            if (const QString wrong = wrongLanding(*g, line, c); !wrong.isEmpty())
                out.faults << QStringLiteral("%1: Tab %2").arg(where, wrong);
        if (g->isEditorOpen())
            testsupport::pressKey(Qt::Key_Escape);
    }
    if (any)
        ++out.grids;
    // Figure cells: Shift+Tab and Enter move on as Tab does, and the figure stays.
    for (int c = 0; c < g->columnCount(); ++c) {
        const widgets::GridColumn *col = g->column(c);
        const db::Field *f = g->model()->fieldOf(c);
        if (!editableColumn(*g, c) || col->checkBoxes() || !col->canInput() || !col->pickList().isEmpty() || !f || !f->isNumeric())
            continue;
        const QString where = QStringLiteral("%1 %2 %3 (%4)").arg(window, g->objectName(), col->lowerTitle(), col->fieldName());
        for (const Qt::Key key : {Qt::Key_Backtab, Qt::Key_Return}) {
            if (!editableColumn(*g, c) || !clickColumn(g, 0, c))
                break;
            const qsizetype said = dialogs.shown.size();
            testsupport::typeKeys(QStringLiteral("7"));
            if (!g->isEditorOpen() || g->editorText() != QLatin1String("7"))
                break;
            const int row = g->currentRow();
            testsupport::pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            const bool moved = g->currentRow() != row || g->currentColumn() != c;
            if (!moved && (key != Qt::Key_Backtab || row > 0 || hasPriorCell(*g, c)))
                out.faults << QStringLiteral("%1: %2 stays in the cell").arg(where, QLatin1String(keyName(key)));
            db::DataSet *lines = g->dataSet();
            const int at = lines ? lines->fieldIndex(col->fieldName()) : -1;
            const double now = at < 0 || row >= lines->recordCount() ? 0 : lines->valueAt(row, at).toDouble();
            if (now != 7 && dialogs.shown.size() == said)
                out.faults << QStringLiteral("%1: 7 and %2 leaves %3").arg(where, QLatin1String(keyName(key))).arg(now);
            if (g->isEditorOpen())
                testsupport::pressKey(Qt::Key_Escape);
        }
    }
}

// The date boxes of a window's header whose record is being written (a new bill's): a day typed
// as its eight digits and Tab leave that day in the field.
void sweepDateBoxes(const QString &window, QWidget *w, SweepDialogs &dialogs, Sweep &out)
{
    for (widgets::DbEditBase *box : w->findChildren<widgets::DbEditBase *>()) {
        const db::DataSet *ds = box->dataSet();
        const int fi = ds && ds->isActive() ? ds->fieldIndex(box->dataField()) : -1;
        if (fi < 0 || !ds->field(fi)->isDate() || !ds->isEditing() || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
            continue;
        bool inGrid = false;
        for (QWidget *p = box->parentWidget(); p && p != w; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<widgets::DataGrid *>(p);
        if (inGrid)
            continue;
        if (QApplication::activeWindow() != w)
            testsupport::activate(w);
        QTest::mouseClick(box, Qt::LeftButton);
        if (QApplication::focusWidget() != box) {
            // A date box of the bill being written that a click does not reach takes no day: a
            // fault named, not a box passed over (a window that answered the click in words
            // sent the clerk elsewhere on purpose).
            out.faults << QStringLiteral("%1 %2: a click does not put the clerk in the date box (the focus is in %3)")
                              .arg(window, box->objectName(),
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
            continue;
        }
        ++out.dates;
        out.dateBoxes << window + u'/' + box->objectName();
        const qsizetype said = dialogs.shown.size();
        testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(kTypedDayDigits);
        testsupport::pressKey(Qt::Key_Tab);
        const QDate held = db::Field::parseDateTime(ds->isActive() ? ds->value(box->dataField()) : QVariant()).date();
        if (held != kTypedDay && dialogs.shown.size() == said)
            out.faults << QStringLiteral("%1 %2: %3 typed and Tab holds %4")
                              .arg(window, box->objectName(), kTypedDayDigits, held.toString(Qt::ISODate));
    }
}

void sweepWindow(const QString &name, QWidget *w, SweepDialogs &dialogs, Sweep &out)
{
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>())
        if (w && g)
            sweepGrid(name, g, dialogs, out);
    sweepDateBoxes(name, w, dialogs, out);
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

// A column of a bill's lines holding a quantity or a price: marked so by its display format, or
// titled for one (数量, 辅助数量, 单价, 价格, 含税价, 不含税价 …).
bool quantityOrPrice(const widgets::GridColumn &col)
{
    if (col.formatMarker() == widgets::FormatMarker::Quantity || col.formatMarker() == widgets::FormatMarker::Price)
        return true;
    const QString t = col.lowerTitle().trimmed();
    return t.endsWith(QStringLiteral("数量")) || t.endsWith(QStringLiteral("单价")) || t.endsWith(QStringLiteral("价格"))
           || t.endsWith(QStringLiteral("含税价"));
}

// The quantity and price columns of a new bill's lines that take no typing on purpose
// ("window.field"), with why.
const QHash<QString, QString> &readOnlyFigures()
{
    static const QHash<QString, QString> h{
        {QStringLiteral("TStora_CheckProduct_DocuFrm.fdbl1"), QStringLiteral("理论库存: the book stock, read from the stock ledger")},
        {QStringLiteral("TStora_CheckProduct_DocuFrm.fdbl2"), QStringLiteral("盈亏: the count less the book stock, worked out")},
        {QStringLiteral("TStora_CheckMaterial_DocuFrm.fdbljs"), QStringLiteral("理论库存|辅助数量: the book stock, read from the stock ledger")},
        {QStringLiteral("TStora_CheckMaterial_DocuFrm.fdblstockquantity"), QStringLiteral("理论库存|数量: the book stock, read from the stock ledger")},
        {QStringLiteral("TStora_CheckMaterial_DocuFrm.fdblykquantity"), QStringLiteral("盈亏: the count less the book stock, worked out")},
        {QStringLiteral("TStora_ProductInStorage_DocuFrm.fdbl1"), QStringLiteral("生产数量: the ticket's quantity, filled by its pick")},
    };
    return h;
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

    void typedValueStaysAndTabMovesOn_data() { addEditions(); }
    void typedValueStaysAndTabMovesOn()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Sweep sweep;
        Reach reach;
        SweepRegisteredWindows(reach, [&](const QString &name, QWidget *w) { sweepWindow(name, w, dialogs, sweep); });
        QStringList typedIn;
        for (auto i = sweep.perWindow.cbegin(); i != sweep.perWindow.cend(); ++i)
            typedIn << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
        QStringList faults = sweep.faults;
        qInfo("%s", qPrintable(reach.report(QStringLiteral("cell keys"), {kLeftPanel, kLeftClosesItself}, faults)));
        qInfo("%d grids, %d editable columns: %d typed and kept, %d refused in words, %d take only a pick and said so or opened it, "
              "%d tick boxes; %d header date boxes: %s",
              sweep.grids, sweep.columns, sweep.cells, sweep.refused, sweep.pickOnly, sweep.ticks, sweep.dates,
              qPrintable(typedIn.join(QStringLiteral(", "))));
        qInfo("date boxes typed into: %s", qPrintable(sweep.dateBoxes.join(QStringLiteral(", "))));
        QVERIFY(sweep.cells > 0);
        QVERIFY(sweep.dates > 0);
        // Every editable column met is accounted for: typed and kept, refused in words, a pick
        // said, a tick clicked, or a fault named above.
        QVERIFY2(sweep.columns <= sweep.cells + sweep.refused + sweep.pickOnly + sweep.ticks + int(sweep.faults.size()),
                 "an editable column was passed over");
        for (const QString &f : std::as_const(faults))
            qInfo("fault: %s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }

    // A bill written by hand needs its quantity and price: on every document's new bill, every
    // shown column of its lines that holds a quantity or a price takes typing. The members are
    // the columns the window itself marks as a quantity or a price (their display format), and
    // those whose title names one (数量, 单价, 价格, 含税价, 不含税价, …); the sweep above types into
    // every cell that takes typing, so a column left read-only would pass it unseen. A read-only
    // one is a fault unless it is listed below with why; every listed one must still be met.
    void quantityAndPriceTakeTypingOnANewBill_data() { addEditions(); }
    void quantityAndPriceTakeTypingOnANewBill()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults, members, noLines;
        QSet<QString> listedMet, windows;
        int columns = 0, documents = 0, withLines = 0, shownMarked = 0;
        const QHash<QString, QString> &listed = readOnlyFigures();
        forEachNewBill([&](const QString &name, TVazozodarir_OperationDocuFrm *doc) {
            ++documents;
            widgets::DataGrid *g = doc->DBGridEh1;
            // A new bill whose lines come only from a pick or a push shows none yet: its columns
            // are judged all the same (a cell's taking typing is its column's).
            if (!g || !g->isVisible() || g->isReadOnly()) {
                noLines << name;
                return;
            }
            ++withLines;
            windows.insert(name);
            for (int c = 0; c < g->columnCount(); ++c) {
                const widgets::GridColumn *col = g->column(c);
                if (!col->isVisible() || !quantityOrPrice(*col))
                    continue;
                ++columns;
                shownMarked += col->formatMarker() == widgets::FormatMarker::Quantity || col->formatMarker() == widgets::FormatMarker::Price;
                const QString key = name + u'.' + col->fieldName().toLower();
                members << QStringLiteral("%1 %2").arg(name, col->lowerTitle().trimmed());
                if (g->model()->isCellEditable(c))
                    continue;
                if (listed.contains(key))
                    listedMet.insert(key);
                else
                    faults << QStringLiteral("%1: %2 (%3) is read-only on a new bill").arg(name, col->title(), col->fieldName());
            }
        });
        // A listed column of a window this edition has is still read-only, or the entry goes.
        for (auto i = listed.cbegin(); i != listed.cend(); ++i)
            if (windows.contains(i.key().section(u'.', 0, 0)) && !listedMet.contains(i.key()))
                faults << QStringLiteral("%1: listed as read-only (%2), but takes typing or is not shown").arg(i.key(), i.value());
        qInfo("documents whose new bill shows no line grid taking typing: %s", qPrintable(noLines.join(QStringLiteral(", "))));
        qInfo("%d document windows opened a new bill, %d with lines: %d quantity and price columns (%d marked by their format), "
              "%lld read-only as listed: %s",
              documents, withLines, columns, shownMarked, qlonglong(listedMet.size()), qPrintable(members.join(QStringLiteral(", "))));
        QVERIFY(withLines > 0);
        // Every document with lines shows at least its quantity or its price.
        QVERIFY2(columns >= withLines, qPrintable(QStringLiteral("%1 columns over %2 documents").arg(columns).arg(withLines)));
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
    // straight from the box takes the found row and closes the picker; with nothing typed the
    // clerk arrows from the box into the list and on to a row, and Enter takes that row (or,
    // every way, the picker says in words why it does not).
    void everyPickerFindsWithTheKeys_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("downFirst");
        QTest::addColumn<bool>("emptyBox"); // nothing typed: the clerk arrows to a row of the list
        for (const auto &[dialect, edition] : {std::pair{int(db::Dialect::PostgreSQL), "full"}, std::pair{int(db::Dialect::SQLite), "simple"}}) {
            QTest::addRow("%s/Down, Enter", edition) << dialect << true << false;
            QTest::addRow("%s/Enter", edition) << dialect << false << false;
            QTest::addRow("%s/empty box, Down, Down, Enter", edition) << dialect << true << true;
        }
    }
    void everyPickerFindsWithTheKeys()
    {
        QFETCH(int, dialect);
        QFETCH(bool, downFirst);
        QFETCH(bool, emptyBox);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        QStringList faults;
        int pickers = 0, taken = 0;
        QStringList notTaken; // pickers with no record to find, or that said why
        QStringList ownPage;  // pickers that open on a page of their own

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
                ownPage << name;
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
            if (!emptyBox)
                testsupport::typeKeys(find);
            if (box->text() != (emptyBox ? QString() : find))
                faults << QStringLiteral("%1: typed \"%2\", the find box shows \"%3\"").arg(name, emptyBox ? QString() : find, box->text());
            const bool found = (named || emptyBox) && rows && rows->isActive() && !rows->isEmpty();
            if (named && !found && !emptyBox)
                faults << QStringLiteral("%1: \"%2\" from its list finds no row").arg(name, find);
            bool inList = true;
            if (downFirst) {
                testsupport::pressKey(Qt::Key_Down);
                QWidget *focus = QApplication::focusWidget();
                inList = focus == list || list->isAncestorOf(focus);
                if (!inList)
                    faults << QStringLiteral("%1: Down in the find box does not go into the list").arg(name);
            }
            if (emptyBox && inList && found) {
                // On into the list: the row the clerk stops on is the one Enter takes.
                testsupport::pressKey(Qt::Key_Down);
                find = at >= 0 ? rows->value(field).toString().trimmed() : QString();
            }
            if (inList && found) {
                const qsizetype said = dialogs.shown.size();
                picker->setResult(QDialog::Rejected);
                testsupport::pressKey(Qt::Key_Return);
                QApplication::processEvents();
                if (picker->isVisible() && dialogs.shown.size() == said)
                    faults << QStringLiteral("%1: Enter %2 neither takes the found row nor says why")
                                  .arg(name, emptyBox    ? QStringLiteral("on the row arrowed to")
                                             : downFirst ? QStringLiteral("on a found row")
                                                         : QStringLiteral("in the find box"));
                else if (!picker->isVisible() && picker->result() == QDialog::Accepted) {
                    ++taken;
                    // The record the caller takes is the current one (PickRegistered): the found row.
                    const QString took = rows->isActive() && !rows->isEmpty() ? rows->fieldByName(field)->asString().trimmed()
                                                                             : QString();
                    if (took != find && !(emptyBox && at < 0))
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
        qInfo("%d pickers typed into, %d took the found record; not taken: %s; opening on a page of their own: %s", pickers, taken,
              qPrintable(notTaken.join(u' ')), qPrintable(ownPage.join(u' ')));
        QVERIFY(pickers > 0);
        QVERIFY(taken > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(CellMoveKeysTest);
#include "CellMoveKeysTest.moc"
