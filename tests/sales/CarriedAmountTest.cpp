// An amount typed on a quotation line whose price is not a short decimal (1,000.00 for 7,000
// pieces) survives the road on PostgreSQL with the demo company: the quotation keeps the amount
// when its quantity is typed again, and the order, the job ticket, the delivery note and the
// invoice made from it hold a price at which the quantity gives that amount, also when the
// quantity is typed again on the note and the invoice.
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QMenu>
#include <functional>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using orderfixture::scalar;

namespace {
QString number(double x)
{
    return QString::number(x, 'f', 0);
}

// What the quantity of a stored line at its stored price gives, to the money format.
double pricedAmount(db::Connection &con, const QString &table, const QString &quantity, const QString &price,
                    const QString &where, const QVariantMap &key)
{
    return scalar(con, QStringLiteral("select round(%1 * %2, 2) from %3 where %4").arg(quantity, price, table, where), key)
        .toDouble();
}

// The document shown modally is saved with its save button after `type` has typed into it; its
// number is kept in `saved`.
template <class Window>
void saveWhenShown(ScriptedDialogService &dlg, const char *keyField, QString &saved,
                   std::function<bool(Window &)> type = {})
{
    dlg.onModal([&dlg, keyField, &saved, type](QWidget *win) {
        auto *w = qobject_cast<Window *>(win);
        if (!w)
            return 0;
        w->show();
        if (!testsupport::activate(w) || (type && !type(*w)))
            return 0;
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        saved = w->master()->value(QLatin1String(keyField)).toString().trimmed();
        w->hide();
        return 0;
    });
}

void pushFrom(QMenu *menu, QAction *item)
{
    emit menu->aboutToShow();
    QVERIFY(item->isVisible() && item->isEnabled());
    item->trigger();
}
} // namespace

class CarriedAmountTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
    }

    void typedAmountCarried_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("amount");
        // 0.1429 at four places: 7,000 of them are 1,000.30.
        QTest::newRow("7,000 for 1,000.00") << 7000.0 << "1000";
        // 0.033333 at six places: 30,000 of them are 999.99.
        QTest::newRow("30,000 for 1,000.00") << 30000.0 << "1000.00";
    }
    void typedAmountCarried()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(double, quantity);
        QFETCH(QString, amount);
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        OptionList.clear();
        ClearWindowRegistry();
        RegisterSalesWindows();
        RegisterJobTicketWindows();
        ScriptedDialogService dlg;
        const double typed = amount.toDouble();
        // The item's stock, for the note.
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrCustomerid, "
                                   "fstrdefine, Fdblqcsl) values ('Q1', '彩盒', '', 'KH0001', '', 40000)"));
        auto messages = [&dlg] { return (dlg.texts(Kind::Message) + dlg.texts(Kind::Error)).join(u'|'); };

        // The quotation: quantity and amount typed, then the quantity typed over and back.
        TMarket_Quotation_DocuFrm q;
        db::DataSet &m = *q.master();
        m.append();
        m.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001"));
        m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("深圳市美味食品有限公司"));
        m.setValue(QStringLiteral("fstrywyName"), QStringLiteral("李明"));
        m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("月结30天"));
        m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
        db::DataSet &d = *q.detail();
        d.first();
        d.edit();
        d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("Q1"));
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
        d.post();
        q.show();
        QVERIFY(testsupport::activate(&q));
        QVERIFY2(linetyping::typeSteps(q.DBGridEh1, 0,
                                       {QStringLiteral("fdblProductQuantity"), number(quantity),
                                        QStringLiteral("fdblProductMonney"), amount,
                                        QStringLiteral("fdblProductQuantity"), number(quantity + 1),
                                        QStringLiteral("fdblProductQuantity"), number(quantity)}),
                 qPrintable(testsupport::focusName()));
        d.first();
        QCOMPARE(d.value(QStringLiteral("fdblProductMonney")).toDouble(), typed);
        dlg.answerYesNo(true);
        QTest::mouseClick(q.SpeedButton3, Qt::LeftButton);
        const QString quote = m.value(QStringLiteral("BGJ")).toString().trimmed();
        QVERIFY2(!quote.isEmpty() && m.value(QStringLiteral("fstr4")).toString().trimmed() == QStringLiteral("已审核"),
                 qPrintable(messages()));
        const QVariantMap quoteKey{{"n", quote}};
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductMonney from BGJDetail where BGJ = :n"), quoteKey).toDouble(), typed);
        QCOMPARE(pricedAmount(con, QStringLiteral("BGJDetail"), QStringLiteral("fdblProductQuantity"),
                              QStringLiteral("fdblProductPrice"), QStringLiteral("BGJ = :n"), quoteKey),
                 typed);

        // The order pushed from it.
        QString order;
        saveWhenShown<TMarket_Order_DocuFrm>(dlg, "YWD", order, [](TMarket_Order_DocuFrm &o) {
            o.master()->setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
            return true;
        });
        pushFrom(q.CopyToPop, q.N_Market_Order_DocuFrm);
        QVERIFY2(!order.isEmpty(), qPrintable(messages()));
        const QVariantMap orderKey{{"n", order}};
        QCOMPARE(scalar(con, QStringLiteral("select fdblsf from OperationDetail where YWD = :n"), orderKey).toDouble(), typed);
        QCOMPARE(scalar(con, QStringLiteral("select fdblMoney from OperationDetail where YWD = :n"), orderKey).toDouble(), typed);
        QCOMPARE(pricedAmount(con, QStringLiteral("OperationDetail"), QStringLiteral("fstrPrintQuantity"),
                              QStringLiteral("fdblPrintPrice"), QStringLiteral("YWD = :n"), orderKey),
                 typed);

        // The delivery note pushed from the order, its quantity typed over and back.
        const QStringList retype{QStringLiteral("fdblProductQuantity"), number(quantity - 1),
                                 QStringLiteral("fdblProductQuantity"), number(quantity)};
        QString note;
        saveWhenShown<TMarket_DeliverGoods_DocuFrm>(dlg, "CKD", note, [&retype](TMarket_DeliverGoods_DocuFrm &w) {
            return linetyping::typeSteps(w.DBGridEh1, 0, retype);
        });
        TMarket_Order_DocuFrm o;
        o.show();
        o.OpenBill(order);
        o.N_Market_DeliverGoods_DocuFrm->trigger();
        QVERIFY2(!note.isEmpty(), qPrintable(messages()));
        const QVariantMap noteKey{{"n", note}};
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductQuantity from OWarehouseDetail where CKD = :n"), noteKey).toDouble(),
                 quantity);
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl1 from OWarehouseDetail where CKD = :n"), noteKey).toDouble(), typed);
        QCOMPARE(pricedAmount(con, QStringLiteral("OWarehouseDetail"), QStringLiteral("fdblProductQuantity"),
                              QStringLiteral("fdblProductPrice"), QStringLiteral("CKD = :n"), noteKey),
                 typed);

        // The job ticket pushed from the order (it saves itself before it is shown).
        o.OpenBill(order);
        dlg.onModal([](QWidget *) { return 0; });
        pushFrom(o.CopyToPop, o.N_Manu_Printing_DocuFrm);
        QCOMPARE(pricedAmount(con, QStringLiteral("WorkbillProduct"), QStringLiteral("fdblProductQuantity"),
                              QStringLiteral("fdblProductPrice"), QStringLiteral("fstrYWD = :n"), orderKey),
                 typed);

        // The invoice pushed from the note, its quantity typed over and back.
        TMarket_DeliverGoods_DocuFrm n;
        n.show();
        n.OpenBill(note);
        QString invoice;
        saveWhenShown<TMarket_Invoice_DocuFrm>(dlg, "SSD", invoice, [&retype](TMarket_Invoice_DocuFrm &w) {
            db::DataSet &lines = *w.detail();
            for (int r = 0; r < lines.recordCount(); ++r)
                if (lines.valueAt(r, lines.fieldIndex(QStringLiteral("fstrSrcId"))).toString().trimmed().startsWith(u'C'))
                    return linetyping::typeSteps(w.DBGridEh1, r, retype);
            return false;
        });
        pushFrom(n.CopyToPop, n.N_Market_Invoice_DocuFrm);
        QVERIFY2(!invoice.isEmpty(), qPrintable(messages()));
        const QVariantMap invoiceKey{{"n", invoice}, {"c", note}};
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductMoney from SaleBillDetail where SSD = :n and fstrSrcId = :c"),
                        invoiceKey)
                     .toDouble(),
                 typed);
        QCOMPARE(pricedAmount(con, QStringLiteral("SaleBillDetail"), QStringLiteral("fdblProductQuantity"),
                              QStringLiteral("fdblProductPrice"), QStringLiteral("SSD = :n and fstrSrcId = :c"), invoiceKey),
                 typed);
    }
};

TAVREL_TEST(CarriedAmountTest);
#include "CarriedAmountTest.moc"
