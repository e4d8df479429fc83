// The customer price history: one source at a time, newest first, the count as a bound limit,
// and the customer's list price as the opening price when the source has nothing.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "masterdata/MasterDataPickers.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using testsupport::ScratchDb;
using Source = TMarket_CustomerPrice_ListRepFrm::Source;
// The source column of sources() travels through QVariant, which needs the enum known to Qt's
// meta-type system. The macro specialises a Qt template, so it stays at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(TMarket_CustomerPrice_ListRepFrm::Source)

namespace {
// Customer C1 got item P1 on five audited delivery notes (prices 1.1 … 1.5, newest last) and
// one unaudited one, on two audited orders (2.1, 2.2), and has a list price of 12.5 for item P9.
void seed(db::Connection &con)
{
    // P9 gets a list price but no note and no order, so a price shown for it can only come from
    // Sale_CustomerPrice.
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '华彩包装'), ('C2', '远东印务');\n"
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerID) values ('P1', '彩盒', 'C1'), ('P9', '吊牌', 'C1');\n"
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice) "
        "values ('C1', 'P9', '2020-01-01', 0, 12.5);\n"));
    // Note i is dated i January 2026 at price 1 + i/10, so CKD202601 holds 1.1 and CKD202606 holds
    // 1.6. The sixth is the newest and the only unaudited one: if the audit condition were lost,
    // 1.6 would head the list.
    for (int i = 1; i <= 6; ++i) {
        const QString ckd = QStringLiteral("CKD20260%1").arg(i);
        con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fdatMakeDate, fstrMakePerson, fstrCustomerID, "
                                   "fstrSalePerson) values (:k, :c, :d, '王制单', :cust, '张业务')"),
                    {{"k", ckd}, {"c", i == 6 ? 0 : 1}, {"d", QDateTime(QDate(2026, 1, i), QTime(8, 0))},
                     {"cust", QStringLiteral("C1")}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, "
                                   "fdblProductPrice, fdblProductMoney) values (:k, 1, 'P1', '10*20', 100, :p, :m)"),
                    {{"k", ckd}, {"p", 1 + i / 10.0}, {"m", 100 * (1 + i / 10.0)}});
    }
    // Another customer's note of the same item.
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fdatMakeDate, fstrCustomerID) "
                               "values ('CKD2026099', 1, '2026-02-01', 'C2')"));
    // Audited and newer than all notes of C1, so 9.9 would come first if the list were not
    // narrowed to the customer.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) "
                               "values ('CKD2026099', 1, 'P1', 9.9)"));
    // Order prices (2.1, 2.2) and their number differ from the deliveries' five, so a listed price
    // or a mere count tells which source was read.
    for (int i = 1; i <= 2; ++i) {
        const QString ywd = QStringLiteral("YWD20260%1").arg(i);
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fbitIsCheck, fdatMakeDate, fstrCustomerID, fstr3) "
                                   "values (:y, 1, :d, 'C1', '李业务')"),
                    {{"y", ywd}, {"d", QDateTime(QDate(2026, 3, i), QTime(8, 0))}});
        // The price of an order line is stored in fdblPrintPrice, yet prices() reads
        // fdblProductPrice for either source, so the window's query has to return it under that
        // name.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintQuantity, fdblPrintPrice) "
                                   "values (:y, 1, 'P1', 50, :p)"),
                    {{"y", ywd}, {"p", 2 + i / 10.0}});
    }
}

// Gives the listed prices in row order as short text, 1.50 as "1.5". A closed query and an open
// one without rows both give an empty list; a test that must tell them apart asks
// CalcQry->isActive() itself.
QStringList prices(TMarket_CustomerPrice_ListRepFrm &w)
{
    QStringList out;
    if (!w.CalcQry->isActive())
        return out;
    const int i = w.CalcQry->fieldIndex(QStringLiteral("fdblProductPrice"));
    for (int r = 0; r < w.CalcQry->recordCount(); ++r)
        out << QString::number(w.CalcQry->valueAt(r, i).toDouble());
    return out;
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY2 must return from the test itself and the
// objects declared here must live until it ends. Being locals, they go in reverse order: the
// dialog service first, the database row last. The data is seeded before a window can read it, and
// the caller supplies the closing semicolon.
#define PRICE_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the price history lives in the full edition: no PostgreSQL server in this run");                       \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seed(con);                                                                                                         \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    ScriptedDialogService dlg

// sources() goes through ShowCustomerPriceHistory and its modal showing; the other tests fetch the
// registered window and drive it directly, without a modal.
class CustomerPriceTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row too, also after a failed one, so no registration is
    // left for the next.
    void cleanup() { ClearWindowRegistry(); }

    void sources_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("opening"); // Label16, empty: hidden
        // The count of 10 exceeds the five audited notes, so only the conditions on audit and
        // customer keep 1.6 and 9.9 out.
        QTest::newRow("deliveries, newest first, audited only") << Source::Deliveries << "10" << "P1"
                                                                << QStringList{"1.5", "1.4", "1.3", "1.2", "1.1"} << "";
        // The limit has to apply after the sorting: cutting to three rows first could leave older
        // prices.
        QTest::newRow("count 3: the three newest") << Source::Deliveries << "3" << "P1" << QStringList{"1.5", "1.4", "1.3"} << "";
        QTest::newRow("orders") << Source::Orders << "10" << "P1" << QStringList{"2.2", "2.1"} << "";
        // An empty count means no rows, not an unlimited list. The label stays hidden as well, P1
        // having no list price.
        QTest::newRow("empty count shows nothing") << Source::Deliveries << "" << "P1" << QStringList{} << "";
        QTest::newRow("never sold: opening price") << Source::Deliveries << "10" << "P9" << QStringList{} << "期初价格:12.5";
        // The opening price does not depend on which source was asked.
        QTest::newRow("source not kept here: empty") << Source::Invoices << "10" << "P9" << QStringList{} << "期初价格:12.5";
    }
    // The modal handler only copies what it sees into locals, and the checks follow after the
    // call. The check macros leave with a plain return, which a lambda returning int cannot hold.
    void sources()
    {
        PRICE_ENV;
        QFETCH(Source, source);
        QFETCH(QString, count);
        QFETCH(QString, item);
        QFETCH(QString, opening);
        QStringList seen;
        QString label;
        QString names;
        dlg.onModal([&](QWidget *win) {
            auto *w = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(win);
            // The row's count can be typed only once the window exists, so Prepare runs again,
            // with the codes read back from the boxes that the opening call filled.
            w->ZkMoneyEdt->setText(count);
            w->Prepare(w->DBEditEh1->text(), w->DBEditEh3->text(), source); // the count as typed
            // A child widget reports isVisible() as false while its window is hidden, so the
            // window is shown before Label16 is read.
            w->show();
            seen = prices(*w);
            label = w->Label16->isVisible() ? w->Label16->text() : QString();
            names = w->DBEditEh2->text() + u'/' + w->DBEditEh4->text();
            w->hide();
            return 0;
        });
        ShowCustomerPriceHistory(nullptr, QStringLiteral("C1"), item, source);
        // QTEST looks up the expected list in the data column by name, which is why "prices" is
        // not fetched above.
        QTEST(seen, "prices");
        QCOMPARE(label, opening);
        // Only codes were passed in; the names must have been looked up from them.
        QCOMPARE(names, item == QLatin1String("P1") ? QStringLiteral("华彩包装/彩盒") : QStringLiteral("华彩包装/吊牌"));
    }

    // With option YbszCbm3 a salesman sees the history only of the customers given to him; a
    // super user and a company without the option see every customer's.
    void salesmanSeesHisCustomersOnly_data()
    {
        QTest::addColumn<bool>("filterOn");
        QTest::addColumn<bool>("superUser");
        QTest::addColumn<QStringList>("customers"); // the salesman's customers
        QTest::addColumn<int>("deliveries");        // delivery-note prices listed
        QTest::addColumn<int>("orders");            // order prices listed
        QTest::newRow("option off") << false << false << QStringList{} << 5 << 2;
        QTest::newRow("his customer") << true << false << QStringList{QStringLiteral("C1")} << 5 << 2;
        // C2 has a note of P1 too, but the question is about C1, so nothing is listed.
        QTest::newRow("another's customer") << true << false << QStringList{QStringLiteral("C2")} << 0 << 0;
        // With the option on, an empty customer list means no customer at all, not no restriction.
        QTest::newRow("no customers") << true << false << QStringList{} << 0 << 0;
        QTest::newRow("super user") << true << true << QStringList{} << 5 << 2;
    }
    void salesmanSeesHisCustomersOnly()
    {
        PRICE_ENV;
        QFETCH(bool, filterOn);
        QFETCH(bool, superUser);
        QFETCH(QStringList, customers);
        // These are globals, so each row sets all three, before Prepare makes the first listing.
        CustomerFilterOn = filterOn;
        IsSuperUser = superUser;
        CustomerFilterIds = customers;
        auto *w = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm")));
        QVERIFY(w);
        w->Prepare(QStringLiteral("C1"), QStringLiteral("P1"), Source::Deliveries);
        QTEST(int(prices(*w).size()), "deliveries");
        // The switch of source makes a new listing, which must keep to the same customers as the
        // first.
        w->CheckBox3->click(); // the orders
        QTEST(int(prices(*w).size()), "orders");
    }

    void boxesAreExclusiveAndCountRelists()
    {
        PRICE_ENV;
        auto *w = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm")));
        QVERIFY(w);
        w->Prepare(QStringLiteral("C1"), QStringLiteral("P1"), Source::Deliveries);
        // No count is typed before this, so the five prices rely on the window's initial count
        // being at least five.
        QCOMPARE(prices(*w).size(), 5);
        // Ticking "订单" unticks "送货" and lists the order prices; clicking it again empties.
        w->CheckBox3->click();
        QVERIFY(!w->CheckBox4->isChecked());
        QCOMPARE(prices(*w), (QStringList{"2.2", "2.1"}));
        w->CheckBox3->click();
        QVERIFY(!w->CheckBox3->isChecked());
        // Checked on the query itself, since prices() would give an empty list for an open query
        // without rows too.
        QVERIFY(!w->CalcQry->isActive());
        // The count relists the ticked source.
        w->CheckBox4->click();
        w->ZkMoneyEdt->setText(QStringLiteral("2"));
        // Setting the text by program emits neither textEdited nor editingFinished, so the
        // relisting is called directly.
        w->CountChanged();
        QCOMPARE(prices(*w), (QStringList{"1.5", "1.4"}));
        // An item pick without a customer is refused.
        w->DBEditEh1->clear();
        w->ItemPick();
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("请选择客户"));
    }

    // F2 in the customer or item code picks as the plus button does: the item before a customer
    // is refused, the customer's picker opens.
    void f2Picks()
    {
        PRICE_ENV;
        // PRICE_ENV registers the sales windows only; the customer picker expected below comes
        // from the master data.
        RegisterMasterDataPickers();
        auto *w = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm")));
        QVERIFY(w);
        QVERIFY(testsupport::activate(w));
        QStringList opened;
        // Notes the class of each modal and rejects it, so a picker opens but picks nothing.
        dlg.onModal([&opened](QWidget *win) {
            opened << QString::fromLatin1(win->metaObject()->className());
            return int(QDialog::Rejected);
        });
        // The item comes first, while the customer box is still empty because Prepare has not run.
        w->DBEditEh3->setFocus();
        QTest::keyClick(w->DBEditEh3, Qt::Key_F2);
        // The whole list is compared, so exactly one message may have appeared.
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("请选择客户")});
        QVERIFY(opened.isEmpty());
        w->DBEditEh1->setFocus();
        QTest::keyClick(w->DBEditEh1, Qt::Key_F2);
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.first().contains(QStringLiteral("Choice_CustomerFrm")), qPrintable(opened.first()));
    }

    void countIsBoundNotPasted()
    {
        PRICE_ENV;
        auto *w = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm")));
        w->ZkMoneyEdt->setText(QStringLiteral("1; drop table OWarehouseDetail"));
        // Pasted into the statement, this item code would turn the condition into one that is true
        // for other rows; as a bound value it is merely a code that no item has.
        w->Prepare(QStringLiteral("C1"), QStringLiteral("P1' or '1'='1"), Source::Deliveries);
        QVERIFY(prices(*w).isEmpty());
        // The count can be read only if the table still exists, so the text typed as the count was
        // not run as a statement.
        QVERIFY(testsupport::postgresAvailable() && con.exec(QStringLiteral("select count(*) from OWarehouseDetail")).next());
    }
};

TAVREL_TEST(CustomerPriceTest);
#include "CustomerPriceTest.moc"
