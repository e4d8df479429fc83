// Option YbszCbm3: a salesman sees only the bills of his own customers in every register and
// picker that lists customers' bills, through the one rule CustomerVisibleCondition.
#include "core/BillListFrm.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Bills "<key>1" of customer C1 (the salesman's) and "<key>2" of C2, audited and open.
void seed(db::Connection &con)
{
    // Each entry gives a table, its key column and its customer column in that order. The key
    // column's name doubles as the prefix of the key values, so a new entry needs a prefix
    // matching what the test expects.
    const struct { const char *table, *key, *customer; } bills[] = {
        {"OperationMaster", "YWD", "fstrCustomerID"}, {"OWarehouseMaster", "CKD", "fstrCustomerID"},
        {"SaleBillMaster", "SSD", "fstrCustomerID"},  {"BGJMaster", "BGJ", "fstrCustomerID"},
        {"SaleSettleMaster", "SKD", "fstrCustomerID"},
    };
    // Placeholders cannot stand for identifiers, so the table and column names are put into the
    // text and only the values are bound. For OperationMaster and i = 2 this writes YWD2 for
    // customer C2, made today at 02:00.
    for (const auto &b : bills)
        for (int i : {1, 2})
            con.execute(QStringLiteral("insert into %1 (%2, %3, fbitIsCheck, fbitbillzf, fdatMakeDate) values (:k, :c, 1, 0, :d)")
                            .arg(QLatin1String(b.table), QLatin1String(b.key), QLatin1String(b.customer)),
                        {{QStringLiteral("k"), QStringLiteral("%1%2").arg(QLatin1String(b.key)).arg(i)},
                         {QStringLiteral("c"), QStringLiteral("C%1").arg(i)},
                         {QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(i, 0))}});
    // Payments: to a supplier (not narrowed), to the salesman's customer and to another one. All
    // bills are audited and made on the login day, inside every register's opening list.
    con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fbitIsCheck, fdatMakeDate) values "
                               "('FKD1', '客户', 'C1', 1, :d), ('FKD2', '客户', 'C2', 1, :d), ('FKD3', '供应商', 'S1', 1, :d)"),
                {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(9, 0))}});
    // Order lines still to make and deliver; delivery-note lines still to invoice.
    for (int i : {1, 2}) {
        // The order line asks for 10 and has 0 in both progress columns, so all of it is still
        // open.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblxs2, fdblsendSl) "
                                   "values (:k, 1, 10, 0, 0)"),
                    {{QStringLiteral("k"), QStringLiteral("YWD%1").arg(i)}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fdblProductQuantity, fdblsl) values (:k, 1, 10, 10)"),
                    {{QStringLiteral("k"), QStringLiteral("CKD%1").arg(i)}});
    }
    // User 7 is the LoginUserId the test sets. C2 gets no row here, which is what makes its bills
    // another salesman's.
    con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values ('7', 'C1')"));
}

// Sorting makes the comparison independent of the row order, and trimming removes padding around
// the keys. Duplicates are kept, so a bill listed twice fails the comparison.
QStringList column(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    out.sort();
    return out;
}
} // namespace

// One body runs once per data row on its own scratch database: it seeds the bills, sets the login,
// then reads the registers, the order picker and the delivery-note picker. The expected keys
// follow from seed(), so the two must change together.
class CustomerVisibilityTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every data row, failed ones included. The filter, the login flag
    // and the window registry are globals, so a value left here would reach the next row or the
    // next test.
    void cleanup()
    {
        CustomerFilterOn = false;
        CustomerFilterIds.clear();
        IsSuperUser = false;
        ClearWindowRegistry();
    }

    void registersAndPickers_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("filterOn");
        QTest::newRow("postgres: salesman") << int(db::Dialect::PostgreSQL) << true;
        QTest::newRow("postgres: option off") << int(db::Dialect::PostgreSQL) << false;
        QTest::newRow("sqlite: salesman") << int(db::Dialect::SQLite) << true;
    }
    void registersAndPickers()
    {
        QFETCH(bool, filterOn);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        seed(con);
        // These globals are set before BuildCustomerFilter runs, and seed() has already written
        // the CustomerPower row by then. The filter must also be in place before any window opens
        // its list.
        LoginUserId = QStringLiteral("7");
        IsSuperUser = false;
        CustomerFilterOn = filterOn;
        BuildCustomerFilter();
        ClearWindowRegistry();
        RegisterSalesWindows();
        RegisterFinanceWindows();
        ScriptedDialogService dlg;
        const bool simple = con.dialect() == db::Dialect::SQLite;

        // The last column holds the keys expected with the option on. Payments keep FKD3 besides
        // FKD1, because a supplier's payment has no customer to hide it by; only FKD2 drops out.
        const struct { const char *window, *key; QStringList mine; } registers[] = {
            {"TMarket_DeliverGoods_ListFrm", "CKD", {"CKD1"}},
            {"TMarket_Order_ListFrm", "YWD", {"YWD1"}},
            {"TMarket_Invoice_ListFrm", "SSD", {"SSD1"}},
            {"TMarket_Quotation_ListFrm", "BGJ", {"BGJ1"}},
            {"TFinan_Gathering_ListFrm", "SKD", {"SKD1"}},
            {"TFinan_Payment_ListFrm", "FKD", {"FKD1", "FKD3"}},
        };
        for (const auto &r : registers) {
            const QString name = QString::fromLatin1(r.window);
            if (simple && name != QLatin1String("TMarket_DeliverGoods_ListFrm"))
                continue; // the simple edition has only the delivery-note register of these
            auto *w = qobject_cast<TVazozodarir_OperationDocuListFrm *>(EnsureRegisteredWindow(name));
            QVERIFY2(w, r.window);
            w->show();
            QStringList all;
            // This reads the register's own source without any condition. It is the yardstick for
            // the option-off row, where the opening list must hold exactly what the source holds.
            auto q = con.exec(QStringLiteral("select %1 from %2").arg(QLatin1String(r.key), w->FilterSource));
            while (q.next())
                all << q.value(0).toString();
            all.sort();
            QCOMPARE(column(*w->AllDbs, QLatin1String(r.key)), filterOn ? r.mine : all);
            w->close();
        }
        // The pickers below are tested on PostgreSQL only.
        if (simple)
            return;

        // The order picker of the job ticket lists every customer's orders but the salesman's.
        QStringList orders;
        // The handler runs while PickSalesOrder has its dialog open, so the rows are copied out
        // before the picker is gone. Dialogs of another class are passed over with 0.
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(w);
            if (!p)
                return 0;
            p->show();
            orders = column(*p->YwdQry, QStringLiteral("YWD"));
            p->hide();
            return 0;
        });
        PickSalesOrder(TChoice_OrderFrm::Mode::JobTicket);
        // No customer is passed in this mode, so the salesman's filter alone narrows the list. The
        // parentheses round the last list are needed: the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        QCOMPARE(orders, filterOn ? QStringList{"YWD1"} : (QStringList{"YWD1", "YWD2"}));
        // Asked for another customer's orders, the picker offers none of them.
        orders.clear();
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(w);
            if (!p)
                return 0;
            p->show();
            orders = column(*p->YwdQry, QStringLiteral("YWD"));
            p->hide();
            return 0;
        });
        // The requested customer and the filter must both hold: C2 is outside the salesman's
        // customers, so nothing is left, while with the option off YWD2 remains.
        PickSalesOrder(TChoice_OrderFrm::Mode::Invoice, QStringLiteral("C2"));
        QCOMPARE(orders, filterOn ? QStringList() : QStringList{"YWD2"});

        // The delivery-note picker of the invoice, the same.
        for (const char *customer : {"C1", "C2"}) {
            // A fresh picker for each customer keeps the first list out of the second check. It is
            // shown directly, not modally, so no dialog handler is needed, and the customer is set
            // before it shows.
            TChoice_DeliverGoodsFrm picker;
            picker.setCustomer(QString::fromLatin1(customer));
            picker.show();
            const QStringList notes = column(*picker.SelQry, QStringLiteral("CKD"));
            const bool mine = QLatin1String(customer) == QLatin1String("C1");
            // The conditional binds looser than ||, so it reads as (mine or option off) ? one note
            // : none. The note's number is the customer's last character: C2 gives CKD2.
            QCOMPARE(notes, mine || !filterOn ? QStringList{QStringLiteral("CKD") + QLatin1String(customer).right(1)} : QStringList());
            picker.hide();
        }
    }
};

TAVREL_TEST(CustomerVisibilityTest);
#include "CustomerVisibilityTest.moc"
