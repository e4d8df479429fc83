// Every document window of both editions, opened on the demo company's bills of its kind as a
// clerk opens them: on each line its grid shows a quantity, a price and an amount, the shown
// quantity times the shown price is the shown amount to the cent (the grid shows the places the
// amount was worked from).
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <cmath>

using namespace road;
using testsupport::ScratchDb;

namespace {

// The line columns a document window shows its figures in, by field name (the first a grid
// shows is taken): the quantity, the price it is multiplied by, the amount.
const QStringList &quantityFields()
{
    static const QStringList f{QStringLiteral("fdblproductquantity"), QStringLiteral("fddblproductquantity"),
                               QStringLiteral("fstrprintquantity"), QStringLiteral("fdblqty")};
    return f;
}
const QStringList &priceFields()
{
    static const QStringList f{QStringLiteral("fdblproductprice"), QStringLiteral("fdblprintprice"), QStringLiteral("fdblprice")};
    return f;
}
const QStringList &amountFields()
{
    // The amount in the bill's currency (fdblWBMoney) where the grid shows that one.
    static const QStringList f{QStringLiteral("fdblproductmoney"), QStringLiteral("fdblproductmonney"), QStringLiteral("fdblmoney"),
                               QStringLiteral("fdblwbmoney"), QStringLiteral("fddblwbmoney")};
    return f;
}

// The visible column of the grid that shows the first of the fields, -1 when none does.
int shownColumn(const widgets::DataGrid &g, const QStringList &fields)
{
    for (const QString &f : fields)
        for (int c = 0; c < g.columnCount(); ++c)
            if (g.column(c)->isVisible() && g.column(c)->fieldName().compare(f, Qt::CaseInsensitive) == 0)
                return c;
    return -1;
}

// A shown figure as a person reads it: group separators left out.
bool shownNumber(QString text, double *v)
{
    text.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QStringLiteral("￥"));
    bool ok = false;
    *v = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The grids of the window that show a quantity, a price and an amount on their lines.
QList<widgets::DataGrid *> lineGrids(QWidget *w)
{
    QList<widgets::DataGrid *> grids;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>())
        if (shownColumn(*g, quantityFields()) >= 0 && shownColumn(*g, priceFields()) >= 0 && shownColumn(*g, amountFields()) >= 0)
            grids << g;
    return grids;
}

} // namespace

class DemoLineFiguresTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void quantityTimesPriceIsTheAmount_data() { AddEditionRows(); }
    void quantityTimesPriceIsTheAmount()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        QStringList documents, faults, unchecked, withoutFigures;
        int withFigures = 0, bills = 0, lines = 0;
        for (const QString &name : RegisteredWindows())
            if (RegisteredWindowKind(name) == WindowKind::Document)
                documents << name;
        documents.sort();
        for (const QString &name : std::as_const(documents)) {
            QPointer<TVazozodarir_OperationDocuFrm> doc = RegisteredDocumentWindow(name);
            if (!doc) {
                unchecked << name + QStringLiteral(" (no bill window)");
                continue;
            }
            const TMasterDetailDataSet *md = doc->MasterDetailDataSet1;
            if (!md || md->MasterTableName.isEmpty() || md->KeyField.isEmpty()) {
                unchecked << name + QStringLiteral(" (no bill table)");
                continue;
            }
            doc->show();
            QApplication::processEvents();
            if (lineGrids(doc).isEmpty()) {
                // Its lines show no quantity, price and amount together (a count, a payment).
                withoutFigures << name;
                continue;
            }
            ++withFigures;
            QStringList numbers;
            for (auto r = DM->CON.exec(QStringLiteral("select %1 from %2 order by %1 desc").arg(md->KeyField, md->MasterTableName)); r.next();)
                numbers << r.value(0).toString().trimmed();
            if (numbers.isEmpty())
                faults << name + QStringLiteral(": the demo holds no bill of the kind");
            for (const QString &bill : std::as_const(numbers).mid(0, 40)) {
                doc->OpenBill(bill);
                QApplication::processEvents();
                ++bills;
                // A red-letter bill takes its lines back: their amounts show negated.
                const db::Field *red = doc->master()->findField(QStringLiteral("fbithc"));
                const double sign = red && red->value().toInt() != 0 ? -1 : 1;
                for (widgets::DataGrid *g : lineGrids(doc)) {
                    const int q = shownColumn(*g, quantityFields()), pr = shownColumn(*g, priceFields()), a = shownColumn(*g, amountFields());
                    for (int row = 0; row < g->model()->rowCount(); ++row) {
                        const QString qt = g->model()->displayText(row, q), pt = g->model()->displayText(row, pr),
                                      at = g->model()->displayText(row, a);
                        double qv = 0, pv = 0, av = 0;
                        if (!shownNumber(qt, &qv) || !shownNumber(pt, &pv) || !shownNumber(at, &av))
                            continue;
                        ++lines;
                        if (std::abs(sign * qv * pv - av) > 0.005 + 1e-9 * std::abs(av))
                            faults << QStringLiteral("%1 %2 line %3: %4 x %5 shown as %6").arg(name, bill).arg(row + 1).arg(qt, pt, at);
                    }
                }
            }
            doc->close();
        }
        qInfo().noquote() << QStringLiteral("%1 document windows, %2 with line figures, %3 bills, %4 lines checked; no line figures: %5")
                                 .arg(documents.size())
                                 .arg(withFigures)
                                 .arg(bills)
                                 .arg(lines)
                                 .arg(withoutFigures.join(u", "));
        QCOMPARE(withFigures + int(withoutFigures.size()) + int(unchecked.size()), int(documents.size()));
        QVERIFY(withFigures > 0);
        QVERIFY(lines > 0);
        QVERIFY2(unchecked.isEmpty(), qPrintable(unchecked.join(u'\n')));
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(DemoLineFiguresTest);
#include "DemoLineFiguresTest.moc"
