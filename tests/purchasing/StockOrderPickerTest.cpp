// The purchase invoice's order picker on its own: the supplier's audited, open orders (newest
// first, numbers shown short), the lines of the order clicked, whole orders ticked and handed
// over with their discount rates, the rate radios at each showing and no ticks after reopening.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QAbstractItemModel>
#include "purchasing/Choice_StockOrderFrm.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::ScratchDb;
using namespace purchasefixture;

namespace {
// Reads by row number from 0 to recordCount() - 1, so the list keeps the dataset's order and an
// empty dataset gives an empty list. Values are trimmed, so blanks around a stored code do not
// upset the comparisons.
QStringList column(const db::DataSet &ds, const char *field)
{
    QStringList out;
    const int f = ds.fieldIndex(QLatin1String(field));
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, f).toString().trimmed();
    return out;
}
} // namespace

// One picker window is shown twice in a row, because the second showing has to start clean
// whatever the first one left behind.
class StockOrderPickerTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after the test function even when that was skipped or failed, so the
    // registered picker does not carry over.
    void cleanup() { ClearWindowRegistry(); }

    // The purchase invoice is the full edition's only, and so is its picker.
    void picksWholeOrders()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        // Two values make two order lines, which come back below as M1 and M2 when this order is
        // clicked.
        insertOrder(con, QStringLiteral("CG2026000101"), {10, 20}, true);
        insertOrder(con, QStringLiteral("CG2026000102"), {5}, true);
        insertOrder(con, QStringLiteral("CG2026000103"), {1}, false);  // not audited
        insertOrder(con, QStringLiteral("CG2026000104"), {1}, true);   // closed
        insertOrder(con, QStringLiteral("CG2026000105"), {1}, true);   // another supplier's
        // insertOrder is given the number, the lines and the audit state; the closed flag, the
        // other supplier and the rate are written afterwards. Of the five orders, 103, 104 and 105
        // each fail one condition, which leaves 102 and 101 to be offered.
        con.execute(QStringLiteral("update StockOrderMaster set fbitbillzf = 1 where SOD = 'CG2026000104'"));
        con.execute(QStringLiteral("update StockOrderMaster set fstrSupplyID = 'S002' where SOD = 'CG2026000105'"));
        con.execute(QStringLiteral("update StockOrderMaster set fdbl3 = 5 where SOD = 'CG2026000101'"));
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        auto *p = qobject_cast<TChoice_StockOrderFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_StockOrderFrm")));
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("采购订单"));
        p->setSupplier(QStringLiteral("S001"));

        QStringList offered, shownNo, lines;
        // The starting values are the opposite of what is expected, so the checks after the first
        // showing fail if the handler leaves early.
        bool importRate = false, currentRate = true;
        int ticksAtShow = -1;
        // The handler plays the user while execModal runs. It just gathers values, because QVERIFY
        // and QCOMPARE return without a value on failure and so cannot stand in a lambda that
        // returns int; the checks follow once the dialog is closed. Returning 0 means Rejected,
        // which fails the Accepted check.
        dlg.onModal([&](QWidget *w) {
            if (w != p || !testsupport::activate(p))
                return 0;
            ticksAtShow = p->SelGrd->tickedCount();
            importRate = p->ImportRateRb->isChecked();
            currentRate = p->CurrentRateRb->isChecked();
            offered = column(*p->SelQry, "SOD");
            int sod = 0;
            while (sod < p->SelGrd->columnCount() && p->SelGrd->column(sod)->fieldName() != QLatin1String("SOD"))
                ++sod;
            // The dataset holds the full number while the cell shows it short: CG2026000102 in
            // offered is 102 here.
            for (int r = 0; r < 2; ++r)
                shownNo << p->SelGrd->view()->model()->index(r, sod).data(Qt::DisplayRole).toString();
            // The second order clicked shows its lines; both orders ticked with the space bar.
            if (!testsupport::clickCell(p->SelGrd, 1, QStringLiteral("fstrSupplyName")))
                return 0;
            lines = column(*p->LineQry, "fstrProductID");
            // Row 1 (101) is ticked before row 0 (102), yet TickedOrders() must list 102 first:
            // its order follows the grid, not the ticking.
            testsupport::pressKey(Qt::Key_Space);
            testsupport::clickCell(p->SelGrd, 0, QStringLiteral("fstrSupplyName"));
            testsupport::pressKey(Qt::Key_Space);
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            return p->result();
        });
        QCOMPARE(DialogService::current().execModal(p), int(QDialog::Accepted));
        QCOMPARE(ticksAtShow, 0);
        QVERIFY(importRate);
        QVERIFY(!currentRate);
        QCOMPARE(offered, (QStringList{"CG2026000102", "CG2026000101"}));
        QCOMPARE(shownNo, (QStringList{"102", "101"}));
        QCOMPARE(lines, (QStringList{"M1", "M2"}));
        const QList<TChoice_StockOrderFrm::Ticked> ticked = p->TickedOrders();
        QCOMPARE(ticked.size(), 2);
        QCOMPARE(ticked[0].no, QStringLiteral("CG2026000102"));
        QCOMPARE(ticked[1].no, QStringLiteral("CG2026000101"));
        QCOMPARE(ticked[1].discountRate, 5.0);

        // Shown again: nothing ticked, the radios reset.
        p->CurrentRateRb->setChecked(true);
        dlg.onModal([&](QWidget *) {
            testsupport::activate(p);
            ticksAtShow = p->SelGrd->tickedCount();
            currentRate = p->CurrentRateRb->isChecked();
            p->reject();
            return p->result();
        });
        DialogService::current().execModal(p);
        QCOMPARE(ticksAtShow, 0);
        QVERIFY(!currentRate);
    }
};

TAVREL_TEST(StockOrderPickerTest);
#include "StockOrderPickerTest.moc"
