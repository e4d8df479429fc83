// Escape in a line grid takes back at most the cell being typed, never the rest of the line: in
// every grid of every document window each edition registers, on a demo bill with lines opened for
// change (else a new bill), figures are typed into two cells of a line and left with Tab, and
// Escape is pressed in the cell Tab lands on. The two figures stay, the line stays, and the
// header's totals agree with the lines. Then a figure is typed into the first of them and Escape
// pressed before leaving it: the whole line stands as it stood, worked-out figures included, and
// every figure the window shows outside its lines (the header's and footer's boxes, the grids'
// footer sums) reads as it read before the key. (A
// clerk lost a whole ticket line of typed and picked cells, and an order's four typed figures, to
// one Escape in a cell he had not changed.)
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace road;

namespace {

// The reasons a grid is left: listed, and counted in the report.
const QString kFewerThanTwo = QStringLiteral("fewer than two of its cells take a typed figure");
const QString kNoFigure = QStringLiteral("none of its cells takes a typed figure");

struct Typed
{
    int column;
    QString field;
    QVariant held; // what the line holds after the figure and Tab
};

QVariant held(const db::DataSet &ds, const QString &field)
{
    return ds.value(field);
}

bool insideGrid(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const widgets::DataGrid *>(p))
            return true;
    return false;
}

bool isFigure(QString text)
{
    text.remove(u',').remove(u'¥').remove(u'￥');
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Every figure the window shows outside its grids' cells, by where it shows: the boxes and labels
// of its header and footer that read as a number, the sum and count footers of its visible grids,
// and the bill's header figures a box may not show (a ticket's money).
QMap<QString, QString> shownFigures(TVazozodarir_OperationDocuFrm *w)
{
    QMap<QString, QString> out;
    if (const db::DataSet *m = w->master(); m && m->isActive() && !m->isEmpty())
        for (int i = 0; i < m->fieldCount(); ++i)
            if (const db::Field *f = m->field(i); f->kind() == db::Field::Kind::Data && f->isNumeric())
                out.insert(QStringLiteral("header %1").arg(f->name()), QString::number(f->value().toDouble(), 'f', 4));
    int n = 0;
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        ++n;
        if (!insideGrid(e) && isFigure(e->text()))
            out.insert(QStringLiteral("box %1 (#%2)").arg(e->objectName()).arg(n), e->text());
    }
    n = 0;
    for (QLabel *l : w->findChildren<QLabel *>()) {
        ++n;
        if (!insideGrid(l) && isFigure(l->text()))
            out.insert(QStringLiteral("label %1 (#%2)").arg(l->objectName()).arg(n), l->text());
    }
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        if (!g->isVisible() || !g->footerVisible())
            continue;
        for (int c = 0; c < g->columnCount(); ++c) {
            const widgets::FooterKind k = g->column(c)->footerKind();
            if (k == widgets::FooterKind::Sum || k == widgets::FooterKind::Count)
                out.insert(QStringLiteral("footer %1/%2").arg(g->objectName(), g->column(c)->fieldName()), g->footerDisplayText(c));
        }
    }
    return out;
}

} // namespace

class EscapeKeepsTheLineTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void escapeKeepsWhatWasTyped_data() { AddEditionRows(); }
    void escapeKeepsWhatWasTyped()
    {
        QFETCH(int, dialect);
        DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        const bool simple = db::Dialect(dialect) != db::Dialect::PostgreSQL;
        SweepDialogs dialogs;
        QStringList faults;
        QMap<QString, int> left;
        QStringList untyped; // documents none of whose grids took two typed figures
        int documents = 0, reached = 0, grids = 0, escapes = 0, typedGrids = 0, typedEscapes = 0, totals = 0, figures = 0;
        int typedDocuments = 0; // documents with a grid that took a typed figure
        QSet<QString> figureWindows; // windows whose shown figures were compared over a typed Escape
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            ++documents;
            TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(name);
            if (!w) {
                faults << name + QStringLiteral(": registered as a document, made none");
                continue;
            }
            w->show();
            if (!testsupport::activate(w) || !(openDemoBillWithLines(*w) || newBill(*w))) {
                faults << name + QStringLiteral(": no bill to type into");
                continue;
            }
            ++reached;
            int gridsHere = 0;
            bool typedHere = false; // a grid of the window took a typed figure
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                db::DataSet *ds = g->dataSet();
                if (!g->isVisible() || !ds || !ds->isActive() || ds->recordCount() == 0 || g->isReadOnly())
                    continue;
                const QString where = QStringLiteral("%1/%2").arg(name, g->objectName());
                const int rows = ds->recordCount();
                // Two cells of line 1 that take a typed figure (a number column without a list).
                QList<Typed> typed;
                for (int c = 0; c < g->columnCount() && typed.size() < 2; ++c) {
                    widgets::GridColumn *col = g->column(c);
                    const int f = ds->fieldIndex(col->fieldName());
                    if (!col->isVisible() || f < 0 || !ds->field(f)->isNumeric() || !g->model()->isCellEditable(c)
                        || !col->canInput() || !col->pickList().isEmpty())
                        continue;
                    if (!clickGridColumn(g, 0, c) || g->currentColumn() != c)
                        continue;
                    const qsizetype said = dialogs.shown.size();
                    const double before = ds->value(col->fieldName()).toDouble();
                    const QString figure = before == 3.0 ? QStringLiteral("4") : QStringLiteral("3");
                    testsupport::typeKeys(figure);
                    testsupport::pressKey(Qt::Key_Tab);
                    QApplication::processEvents();
                    // A figure the line refuses in words, or works out again, is not a typed one.
                    if (dialogs.shown.size() != said || ds->currentRow() != 0
                        || ds->value(col->fieldName()).toDouble() != figure.toDouble())
                        continue;
                    typed << Typed{c, col->fieldName(), held(*ds, col->fieldName())};
                }
                if (typed.isEmpty()) {
                    ++left[kNoFigure];
                    if (ds->isEditing())
                        ds->cancel();
                    continue;
                }
                ++typedGrids;
                typedHere = true;
                if (typed.size() < 2) {
                    ++left[kFewerThanTwo];
                } else {
                    ++grids;
                    ++gridsHere;
                    // The figures as the line holds them once both were typed (the second may work
                    // out the first's neighbours again).
                    for (Typed &t : typed)
                        t.held = held(*ds, t.field);
                    // Escape in the cell Tab landed on, which nothing was typed into.
                    ++escapes;
                    const int landed = g->currentColumn();
                    testsupport::pressKey(Qt::Key_Escape);
                    QApplication::processEvents();
                    if (ds->recordCount() != rows)
                        faults << QStringLiteral("%1: Escape in column %2 dropped the line").arg(where).arg(landed);
                    ds->moveTo(0);
                    for (const Typed &t : std::as_const(typed))
                        if (held(*ds, t.field) != t.held)
                            faults << QStringLiteral("%1: Escape in column %2 took back %3 (typed %4, holds %5)")
                                          .arg(where)
                                          .arg(landed)
                                          .arg(t.field, t.held.toString(), held(*ds, t.field).toString());
                    if (g == w->DBGridEh1) {
                        int checked = 0;
                        for (const QString &d : HeaderTotalsDisagreements(w, simple, &checked))
                            faults << QStringLiteral("%1: after Escape %2").arg(where, d);
                        totals += checked;
                    }
                }
                // A figure typed into the first typed cell and taken back by Escape before leaving
                // it: the whole line stands as before, the figures the window worked out from the
                // typing included (a price taken back beside its amount and tax is a bill at fault).
                if (clickGridColumn(g, 0, typed.first().column) && g->currentColumn() == typed.first().column) {
                    QList<QVariant> before;
                    for (int i = 0; i < ds->fieldCount(); ++i)
                        before << ds->valueAt(0, i);
                    const QMap<QString, QString> shown = shownFigures(w);
                    const double now = ds->value(typed.first().field).toDouble();
                    testsupport::typeKeys(now == 7.0 ? QStringLiteral("8") : QStringLiteral("7"));
                    QApplication::processEvents();
                    testsupport::pressKey(Qt::Key_Escape);
                    QApplication::processEvents();
                    ++typedEscapes;
                    ds->moveTo(0);
                    for (int i = 0; i < ds->fieldCount(); ++i) {
                        const db::Field *f = ds->field(i);
                        if (f->kind() == db::Field::Kind::Data && ds->valueAt(0, i) != before.at(i))
                            faults << QStringLiteral("%1: a figure typed into %2 and taken back by Escape leaves %3 at %4 (was %5)")
                                          .arg(where, typed.first().field, f->name(), ds->valueAt(0, i).toString(),
                                               before.at(i).toString());
                    }
                    // The header's and footer's figures are worked out again from the line put back.
                    const QMap<QString, QString> after = shownFigures(w);
                    for (auto i = shown.cbegin(); i != shown.cend(); ++i) {
                        ++figures;
                        if (after.value(i.key()) != i.value())
                            faults << QStringLiteral("%1: a figure typed into %2 and taken back by Escape leaves %3 at %4 (was %5)")
                                          .arg(where, typed.first().field, i.key(), after.value(i.key()), i.value());
                    }
                    if (!shown.isEmpty())
                        figureWindows.insert(name);
                }
            }
            if (gridsHere == 0)
                untyped << name;
            if (typedHere)
                ++typedDocuments;
            for (db::DataSet *ds : {w->detail(), w->master()})
                if (ds && ds->isActive() && ds->isEditing())
                    ds->cancel();
            w->close();
        }
        QStringList why;
        for (auto i = left.cbegin(); i != left.cend(); ++i)
            why << QStringLiteral("%1: %2").arg(i.key()).arg(i.value());
        qInfo("EscapeKeepsTheLineTest (%s): %d of %d registered document windows reached, %d grids typed into and Escape "
              "pressed %d times, %d of them over a typed figure, %d header totals compared, %d shown figures compared over a "
              "typed Escape in %d windows; grids left: %s; documents with no such grid (%s): %s",
              simple ? "simple" : "full", reached, documents, grids, escapes, typedEscapes, totals, figures,
              int(figureWindows.size()), qPrintable(why.join(QStringLiteral(", "))),
              qPrintable(kFewerThanTwo), qPrintable(untyped.join(QStringLiteral(", "))));
        for (const QString &f : std::as_const(faults))
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(reached, documents);
        QVERIFY(documents > 0 && grids > 0 && totals > 0);
        // Escape over a typed figure in every grid that took one.
        QCOMPARE(typedEscapes, typedGrids);
        QVERIFY2(untyped.size() * 2 < documents, qPrintable(untyped.join(u',')));
        // Every document with a typed grid shows figures outside it (a total, a footer sum).
        QCOMPARE(int(figureWindows.size()), typedDocuments);
    }
};

TAVREL_TEST(EscapeKeepsTheLineTest);
#include "EscapeKeepsTheLineTest.moc"
