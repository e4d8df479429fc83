// The simple edition's two stock queries over its stock views, opened from their condition
// dialogs filled from pickers and drop-downs: the material stock narrowed by the first condition
// given (material, category code, warehouse name), the finished-goods stock by customer and item
// name.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Field.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "stores/Choice_StockQueryFrm.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/StoresWindows.h"
#include "tests/stores/StockQueryFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Scoped setup for one test: the constructor points the program's global state at the test's
// connection and the destructor takes it back. Since the cleanup sits in the destructor, it also
// runs when a failing QVERIFY or QCOMPARE returns early from the test. Declare it after the
// ScratchDb, so that it is destroyed first and the common connection is cleared while the database
// still exists.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The edition is set before the windows are registered; the catalogue test keeps the same
        // order when it switches edition and registers again.
        SetEdition(Edition::Simple);
        ClearWindowRegistry();
        RegisterMasterDataWindows();
        RegisterStoresWindows();
    }
    // Restores fixed defaults, not the values found on entry: the Full edition, an empty registry
    // and no common connection. A test that needs anything else must set it up itself.
    ~Session()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// Flattens a result to one string per row, cells joined by a slash in the order of the fields
// asked for, for example "M2/原料仓/2.6/纸张". Row order and repeated rows are kept, so comparisons
// also check sorting and duplicates. Trimming makes padded column values compare equal to plain
// ones.
QStringList rowsOf(db::DataSet &rows, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields)
            cells << rows.valueAt(r, rows.fieldIndex(f)).toString().trimmed();
        out << cells.join(u'/');
    }
    return out;
}

// Returns the first row whose trimmed value equals the one sought exactly, or -1 when there is
// none, which callers pass on or test before clicking.
int rowOf(db::DataSet &rows, const QString &field, const QString &value)
{
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.valueAt(r, rows.fieldIndex(field)).toString().trimmed() == value)
            return r;
    return -1;
}

// Shows a list picker, clicks the row whose field holds value and confirms.
int pickRow(QWidget *w, const QString &field, const QString &value)
{
    auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
    if (!p)
        return 0;
    p->show();
    // The conditional covers the whole "and": the row is searched only if the window was activated
    // and has a data set, otherwise r is -1 and no click is tried.
    const int r = testsupport::activate(p) && p->dataSet() ? rowOf(*p->dataSet(), field, value) : -1;
    const bool clicked = r >= 0 && testsupport::clickCell(p->SelGrd, r, field);
    if (clicked)
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
    p->hide();
    // Any failed step yields 0, the rejected result of a QDialog, so the caller sees a cancelled
    // picker. QVERIFY cannot be used here because on failure it does a bare return, which a
    // function returning int does not allow.
    return clicked ? p->result() : 0;
}

// F2 in a code box drops its list down; a click on the row of that name picks it.
void dropDownPick(TStockChoiceFrm *f, QLineEdit *code, const QString &name)
{
    if (name.isEmpty())
        return;
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F2);
    // The same sListGrd serves both the category and the warehouse box, so its data set is fetched
    // after F2, when it holds the list of the box just opened.
    db::DataSet *rows = f->sListGrd->dataSet();
    QVERIFY(f->sListGrd->isVisible() && rows);
    const QString field = rows->field(0)->name();
    // The name is looked up in the list's first column. A failed check returns from this helper
    // only: the test is marked failed, but the calling handler goes on to confirm and close its
    // dialog.
    QVERIFY(testsupport::clickCell(f->sListGrd, rowOf(*rows, field, name), field));
}
} // namespace

class SimpleStockQueriesTest : public QObject
{
    Q_OBJECT
private slots:
    void materialStock_data()
    {
        QTest::addColumn<QString>("material");  // picked, or none
        QTest::addColumn<QString>("group");     // dropped down by name, or none
        QTest::addColumn<QString>("warehouse"); // dropped down by name, or none
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "" << "" << "" << "M1/原料仓/593/油墨 M1/成品仓/100/油墨 M2/原料仓/2.6/纸张";
        // All three conditions are given, and they contradict each other. Both M1 rows come back,
        // including the one in 原料仓, so neither the category nor the warehouse narrowed the result.
        QTest::newRow("material first") << "M1" << "纸张" << "成品仓" << "M1/原料仓/593/油墨 M1/成品仓/100/油墨";
        // M2 lies in 原料仓 while the warehouse asked for is 成品仓; its row still appears because the
        // category outranks the warehouse. If the conditions were combined, the result would be
        // empty.
        QTest::newRow("category code") << "" << "纸张" << "成品仓" << "M2/原料仓/2.6/纸张";
        QTest::newRow("warehouse name") << "" << "" << "成品仓" << "M1/成品仓/100/油墨";
    }
    // Scripts the whole chain of windows in advance: the condition dialog, the material picker if
    // one is needed, then the list. Nothing runs until OpenRegisteredWindow, and the handlers
    // write through references to locals that outlive that call.
    void materialStock()
    {
        QFETCH(QString, material);
        QFETCH(QString, group);
        QFETCH(QString, warehouse);
        QFETCH(QString, expected);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        stockfixture::seed(con);
        Session session(con);
        ScriptedDialogService dlg;
        QStringList got;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_MaterialStorageFrm *>(w);
            testsupport::activate(f);
            if (!material.isEmpty())
                QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            dropDownPick(f, f->DBEditEh21, group);
            dropDownPick(f, f->DBEditEh2, warehouse);
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        // Queued under the same condition as the button click above. An extra handler would have
        // no picker to serve, and a missing one would leave the picker to the list's handler.
        if (!material.isEmpty())
            dlg.onModal([&](QWidget *w) { return pickRow(w, QStringLiteral("fstrProductID"), material); });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_MaterialStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            // The rows are copied to strings before close, while the list window and its query are
            // still open.
            got = rowsOf(*list->listQuery(), {QStringLiteral("fstrProductID"), QStringLiteral("fstrOhName"),
                                              QStringLiteral("qmsl"), QStringLiteral("fstrPPname")});
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_MaterialStorageFrm"));
        // Every scripted window must have appeared; a handler left over means the chain stopped
        // early.
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(got.join(u' '), expected);
    }

    void productStock_data()
    {
        QTest::addColumn<QString>("customer"); // picked, or none
        QTest::addColumn<QString>("item");     // picked among the customer's items, or none
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "" << "" << "C2/CP2/50 C1/CP1/70"; // by customer name
        QTest::newRow("customer") << "C2" << "" << "C2/CP2/50";
        QTest::newRow("customer and item") << "C1" << "CP1" << "C1/CP1/70";
        QTest::newRow("an item delivered out") << "C1" << "CP3" << "";
    }
    // The item's rows with stock not zero (CP3 is delivered out); the customer condition applies
    // too. The item is picked among the customer's, by its name ("印件名称").
    void productStock()
    {
        QFETCH(QString, customer);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        // Customers the customer picker offers: of a category, with the customer status.
        con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName) values ('01', '包装')"));
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerParentID, fstr7) values "
                                   "('C1', '甲印务', '01', '客户'), ('C2', '乙包装', '01', '客户')"));
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid) values ('CP1', '彩盒', 'C1'), "
                                   "('CP3', '吊牌', 'C1'), ('CP2', '手提袋', 'C2')"));
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrCustomerid, Fdblqcsl) "
                                   "values ('CP1', '彩盒', '', 'C1', 100), ('CP2', '手提袋', '', 'C2', 50), ('CP3', '吊牌', '', 'C1', 20)"));
        // Deliveries are negative movements added to the opening stock: CP1 has 100 - 30 = 70
        // left, CP3 has 20 - 20 = 0 and drops out of the list, and CP2 has no movement and stays
        // at 50.
        con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fdatDate, fstrProductID, fstrProductStyle, "
                                   "fstrCustomerID, fdblSl) values ('CKD', 'D1', '2026-03-05 10:00:00', 'CP1', '', 'C1', -30), "
                                   "('CKD', 'D2', '2026-03-05 10:00:00', 'CP3', '', 'C1', -20)"));
        ScriptedDialogService dlg;
        QStringList got;
        QString name;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_ProductStorageFrm *>(w);
            testsupport::activate(f);
            if (!customer.isEmpty())
                QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            // Clicked after the customer picker has returned, since the items offered depend on
            // the customer chosen. The handlers below are queued in the same order.
            if (!item.isEmpty())
                QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
            name = f->DBEditEh4->text();
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        if (!customer.isEmpty())
            dlg.onModal([&](QWidget *w) { return pickRow(w, QStringLiteral("fstrCustomerID"), customer); });
        if (!item.isEmpty())
            dlg.onModal([&](QWidget *w) {
                auto *p = qobject_cast<TChoice_Product1Frm *>(w);
                p->show();
                testsupport::activate(p);
                // The row is found by its code but clicked in the name column; the click only has
                // to land on the right row.
                testsupport::clickCell(p->ItemGrd, rowOf(*p->dataSet(), QStringLiteral("fstrCpid"), item), QStringLiteral("fstrCpname"));
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
                p->hide();
                return p->result();
            });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_ProductStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            got = rowsOf(*list->listQuery(), {QStringLiteral("fstrCustomerID"), QStringLiteral("fstrproductid"), QStringLiteral("qmjs")});
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_ProductStorageFrm"));
        // Matters most for the delivered-out case, which expects an empty string: got would also
        // be empty if the list had never opened.
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(got.join(u' '), expected);
        // The name box must be filled exactly when an item was picked. For CP3 this shows that the
        // pick did reach the dialog, although the list is empty.
        QCOMPARE(name.isEmpty(), item.isEmpty());
    }

    // An item of the general catalogue (stocked before the customer's own item was made) shows
    // its name and unit from the catalogue, in either edition's finished-goods stock.
    void catalogueItemShowsItsNameAndUnit_data() { testsupport::addEngineRows(); }
    void catalogueItemShowsItsNameAndUnit()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        // PostgreSQL runs with the Full edition, other engines with the Simple one set by Session.
        // The registry is cleared and filled again because the windows were registered under the
        // previous edition.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            SetEdition(Edition::Full);
            ClearWindowRegistry();
            RegisterMasterDataWindows();
            RegisterStoresWindows();
        }
        // The movement below is dated 10:00 on the day before this date, so the two keep the same
        // distance whatever day the test runs.
        LoginDate = QDate::currentDate();
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '甲印务')"));
        // The item is entered here only, with no row in Base_CpName, so its name and unit can come
        // from nowhere but the catalogue.
        con.execute(QStringLiteral("insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpUnit) values ('261216-00001', '礼品盒', '个')"));
        con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fdatDate, fstrProductID, fstrProductStyle, "
                                   "fstrCustomerID, fdblSl) values ('RKD', 'R1', :d, '261216-00001', '', 'C1', 40)"),
                    {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-1), QTime(10, 0))}});
        ScriptedDialogService dlg;
        QStringList got;
        dlg.onModal([](QWidget *w) {
            auto *f = qobject_cast<TChoice_ProductStorageFrm *>(w);
            testsupport::activate(f);
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_ProductStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            got = rowsOf(*list->listQuery(), {QStringLiteral("fstrproductid"), QStringLiteral("fstrproductNAME"),
                                              QStringLiteral("fstrProductUnit")});
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_ProductStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        // Comparing the whole list demands exactly one row, so a lookup that doubled the item
        // would fail as well as one that lost its name or unit.
        QCOMPARE(got, QStringList{QStringLiteral("261216-00001/礼品盒/个")});
    }
};

TAVREL_TEST(SimpleStockQueriesTest);
#include "SimpleStockQueriesTest.moc"
