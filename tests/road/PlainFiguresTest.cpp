// No figure on a grid shows in exponent form: a tiny figure a sum or a rate leaves (−0.000001,
// 0.00000012) shows in plain places, or as 0 where the column's places are fewer, in its cells
// as read and as held, in the text its editor starts from, and in its footer. Over every number
// column of every grid of every window each edition registers (documents on a stored bill and on
// a new one, lists, reports and cards as they open), on the demo company. The figures are given
// to the column's own display (the one the grid paints with) with the column's field, so a
// column whose rows hold no such figure today is judged as well; the sweep says how many
// windows, grids and columns it reached.
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Decimal.h"
#include "platform/data/PlainNumber.h"
#include "platform/data/Field.h"
#include "platform/data/RowValues.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridFooter.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QMap>
#include <cmath>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace road;

namespace {

struct Tally
{
    QStringList faults;
    QSet<QString> windows; // windows with a grid column of figures
    int grids = 0, columns = 0;
    QMap<QString, int> left; // number columns left, by reason
};

// What is wrong with a figure's text: an exponent, or a text that does not read back as the
// figure in the places it shows (a grouped or percent text read as it is meant).
QString textFault(const QString &text, double v)
{
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][-+]?\\d"));
    if (exponent.match(text).hasMatch())
        return QStringLiteral("shows %1 as \"%2\"").arg(db::PlainNumberText(v), text);
    QString t = text;
    t.remove(u',');
    const bool percent = t.endsWith(u'%');
    if (percent)
        t.chop(1);
    t = t.section(u' ', 0, 0); // a currency after the amount
    double read = 0;
    if (!db::ReadNumber(t, &read))
        return QStringLiteral("shows %1 as \"%2\", no figure").arg(db::PlainNumberText(v), text);
    if (percent)
        read /= 100.0;
    // The places the text shows: it is the figure rounded to them.
    const qsizetype dot = t.indexOf(u'.');
    const int places = dot < 0 ? 0 : int(t.size() - dot - 1) + (percent ? 2 : 0);
    if (std::fabs(read - v) > 0.5 * std::pow(10.0, -places) + 1e-15)
        return QStringLiteral("shows %1 as \"%2\"").arg(db::PlainNumberText(v), text);
    if (t.startsWith(u'-') && read == 0.0)
        return QStringLiteral("shows %1 as \"%2\", a negative nothing").arg(db::PlainNumberText(v), text);
    return {};
}

void sweepGrids(const QString &window, QWidget *w, Tally &out)
{
    const QList<double> figures{-0.000001, 0.00000012, -1e-9};
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        const db::DataSet *ds = g->dataSet();
        if (!ds || !ds->isActive()) {
            for (int c = 0; c < g->columnCount(); ++c)
                ++out.left[QStringLiteral("its grid's rows are not open (no field to know a figure by)")];
            continue;
        }
        bool counted = false;
        for (int c = 0; c < g->columnCount(); ++c) {
            const widgets::GridColumn *col = g->column(c);
            const db::Field *f = g->model()->fieldOf(c);
            if (!f || !f->isNumeric() || col->kind() != widgets::ColumnKind::Data)
                continue;
            const QString what = QStringLiteral("%1/%2 %3(%4)").arg(window, g->objectName(), col->title(), col->fieldName());
            if (col->checkBoxes()) {
                ++out.left[QStringLiteral("a tick")];
                continue;
            }
            if (!col->pickList().isEmpty() && col->pickListStoresIndex()) {
                ++out.left[QStringLiteral("a list's choice by its place")];
                continue;
            }
            if (col->hasTextHook()) {
                ++out.left[QStringLiteral("words of its own for the figure")];
                continue;
            }
            ++out.columns;
            counted = true;
            for (double v : figures) {
                QStringList texts;
                texts << col->formatValue(QVariant(v), f) << col->editText(QVariant(v), f);
                db::RowValues::Cell cell;
                cell.type = db::RowValues::Double;
                cell.d = v;
                QString held;
                if (col->formatCell(cell, f, &held))
                    texts << held;
                if (col->footerKind() == widgets::FooterKind::Sum)
                    texts << widgets::GridFooter::textOf(*col, QVariant(v));
                for (const QString &t : std::as_const(texts))
                    if (const QString fault = textFault(t, v); !fault.isEmpty()) {
                        out.faults << what + QStringLiteral(": ") + fault;
                        break;
                    }
            }
        }
        if (counted) {
            ++out.grids;
            out.windows.insert(window);
        }
    }
}

} // namespace

class PlainFiguresTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void noFigureInExponentForm_data() { AddEditionRows(); }
    void noFigureInExponentForm()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Tally tally;
        Reach reach;
        SweepRegisteredWindows(reach, [&](const QString &name, QWidget *w) { sweepGrids(name, w, tally); });
        QStringList faults = tally.faults;
        qInfo("%s", qPrintable(reach.report(QStringLiteral("grid figures"), {kLeftPanel, kLeftClosesItself}, faults)));
        QStringList left;
        for (auto i = tally.left.cbegin(); i != tally.left.cend(); ++i)
            left << QStringLiteral("%1: %2").arg(i.value()).arg(i.key());
        qInfo("grid figures: %d number columns in %d grids of %d windows judged; left: %s", tally.columns, tally.grids,
              int(tally.windows.size()), qPrintable(left.isEmpty() ? QStringLiteral("none") : left.join(QStringLiteral("; "))));
        for (const QString &f : std::as_const(faults))
            qInfo("fault: %s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
        QVERIFY(tally.columns > tally.grids && tally.grids > 10 && tally.windows.size() > 10);
    }
};

TAVREL_TEST(PlainFiguresTest);
#include "PlainFiguresTest.moc"
