// The delivery note window on both engines: a new note from the customer, typed and picked
// lines, the save refusals, the running numbers, the copy from job tickets, the audit with the
// print lock, void and the closed note.
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include "platform/widgets/DbEdit.h"
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using namespace deliveryfixture;

#define NOTE_ENV                                                                                                       \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    seed(con);                                                                                                         \
    ScriptedDialogService dlg

// The copy-from items read the edition only: a SQLite scratch database for the simple edition,
// PostgreSQL (skipped without a server) for the full one.
#define TAVREL_SCRATCH_DB_SIMPLE_OR_FULL                                                                               \
    if (!simple && !testsupport::postgresAvailable())                                                                  \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(simple ? db::Dialect::SQLite : db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    Session session(sdb.con())

namespace {
// A new note of C1 with one typed line of CP1 at 2.26 with 13 % tax.
void fillNote(TMarket_DeliverGoods_DocuFrm &w, double qty)
{
    w.master()->append();
    QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
    w.TakePrintedItem(QStringLiteral("CP1"));
    db::DataSet &d = *w.detail();
    d.setValue(QStringLiteral("fdblsl"), 13.0);
    d.setValue(QStringLiteral("fdblProductQuantity"), qty);
    d.setValue(QStringLiteral("fdblProductPrice"), 2.26);
    w.RecalcLine(false);
    d.post();
}

// A new note of C1 with salesman and terms, and on its first line the printed item CP1 at
// tax rate 13 with quantity 10 and no price yet, ready for typing.
void startTypedNote(TMarket_DeliverGoods_DocuFrm &w)
{
    db::DataSet &m = *w.master();
    m.append();
    m.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C1"));
    m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("甲印务"));
    m.setValue(QStringLiteral("fstrSalePerson"), QStringLiteral("张三"));
    m.setValue(QStringLiteral("fstr6"), QStringLiteral("S1"));
    m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("月结30天"));
    m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    db::DataSet &d = *w.detail();
    if (d.isEmpty())
        d.append();
    else
        d.edit();
    d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("CP1"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
    d.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("100*80"));
    d.setValue(QStringLiteral("fstrproductUnit"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fdblsl"), 13.0);
    d.setValue(QStringLiteral("fdblProductQuantity"), 10.0);
    d.post();
}

QString save(TMarket_DeliverGoods_DocuFrm &w, ScriptedDialogService &dlg)
{
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("CKD")).toString().trimmed();
}

QVariant stored(db::Connection &con, const QString &column, const QString &no)
{
    return scalar(con, QStringLiteral("select %1 from OWarehouseMaster where CKD = :no").arg(column), {{QStringLiteral("no"), no}});
}
// The picker's rows of ticket G1, as the copy from job tickets receives them.
QList<QVariantMap> ticketRows(db::Connection &con)
{
    QList<QVariantMap> rows;
    auto r = con.exec(QStringLiteral("select * from View_Scgl_Gzd where GZD = 'G1'"));
    while (r.next()) {
        QVariantMap row;
        for (const char *f : {"GZD", "fintOrder", "fstrYWD", "fstrProductID", "fstrProductName", "fstrProductStyle", "fstr5", "fstr6",
                              "Fdbl5", "Fdbl6", "fdblProductQuantity", "Fdbl3", "fdblProductPrice", "FdblProductMoney",
                              "fstrproductUnit", "FstrMemo", "fstrManualID"})
            row.insert(QString::fromLatin1(f).toLower(), r.value(QString::fromLatin1(f)));
        rows << row;
    }
    return rows;
}
} // namespace

class DeliveryDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { OptionList.clear(); }

    void newNote_data() { testsupport::addEngineRows(); }
    // Customer, item, typed figures and save: totals, the per-customer numbers, the audit.
    void newNote()
    {
        NOTE_ENV;
        TMarket_DeliverGoods_DocuFrm w;
        fillNote(w, 10);
        QCOMPARE(w.master()->value(QStringLiteral("fstrSalePerson")).toString(), QStringLiteral("张三"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrFkModeid")).toString(), QStringLiteral("月结30天"));
        // "按单据付款" with 30 days: 30 days after the login date. The simple edition keeps the
        // payment mode of the note (none yet: monthly, day 0 gives the 28th).
        QCOMPARE(w.master()->value(QStringLiteral("fdatJsdate")).toDate(),
                 con.dialect() == db::Dialect::PostgreSQL ? LoginDate.addDays(30) : SettlementDate(QString(), 0, 0, false));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 22.6);
        const QString first = save(w, dlg);
        QVERIFY(!first.isEmpty());
        QCOMPARE(stored(con, QStringLiteral("fstr8"), first).toString(), QStringLiteral("00000"));
        QCOMPARE(stored(con, QStringLiteral("fdblBillMoney"), first).toDouble(), 22.6);
        QCOMPARE(stored(con, QStringLiteral("fdbl5"), first).toDouble(), 2.6);
        QVERIFY(stored(con, QStringLiteral("fbitIsCheck"), first).toInt() != 0);
        QCOMPARE(w.master()->value(QStringLiteral("fstr8")).toString(), QStringLiteral("00000"));

        fillNote(w, 5);
        w.master()->setValue(QStringLiteral("fstrxsfs"), QStringLiteral("零售"));
        const QString second = save(w, dlg);
        QVERIFY(second != first);
        QCOMPARE(stored(con, QStringLiteral("fstr8"), second).toString(), QStringLiteral("00001"));
        QCOMPARE(stored(con, QStringLiteral("fstrPaymentmode"), second).toString(), QStringLiteral("000000"));
        // The closed note refuses changes.
        QVERIFY(!w.TakeCustomer(QStringLiteral("C2")));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
    }

    void invoiceToOnlyInFullEdition_data() { testsupport::addEngineRows(); }
    // The simple edition has no invoice-to address: its row, caption included, stays hidden when
    // a customer's delivery mode shows the rest of the second page.
    void invoiceToOnlyInFullEdition()
    {
        NOTE_ENV;
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        const bool full = con.dialect() == db::Dialect::PostgreSQL;
        QLabel *caption = nullptr;
        for (QLabel *l : w.TabSheet2->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("开票到"))
                caption = l;
        QVERIFY(caption);
        QCOMPARE(caption->isVisibleTo(w.TabSheet2), full);
        QCOMPARE(w.InvoiceToEdt->isVisibleTo(w.TabSheet2), full);
        QVERIFY(w.ShipToEdt->isVisibleTo(w.TabSheet2));
    }

    // A discount is given to a customer: clicking into the discount rate or amount of a new note
    // without one says so and sends the user to the customer; the total and a note with its
    // customer say nothing.
    void discountNeedsCustomer_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("refused");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "simple"}, std::pair{db::Dialect::PostgreSQL, "full"}}) {
            QTest::addRow("%s, rate without customer", engine) << int(dialect) << "DiscountRateEdt" << false << true;
            QTest::addRow("%s, amount without customer", engine) << int(dialect) << "DiscountEdt" << false << true;
            QTest::addRow("%s, total without customer", engine) << int(dialect) << "TotalEdt" << false << false;
            QTest::addRow("%s, rate with customer", engine) << int(dialect) << "DiscountRateEdt" << true << false;
        }
    }
    void discountNeedsCustomer()
    {
        NOTE_ENV;
        QFETCH(QString, edit);
        QFETCH(bool, customer);
        QFETCH(bool, refused);
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        if (customer)
            QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(testsupport::activate(&w));
        auto *e = w.findChild<QLineEdit *>(edit);
        QVERIFY(e);
        QTest::mouseClick(e, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), refused ? QStringList{QStringLiteral("'客户'不能为空")} : QStringList());
        QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget *>(w.CustomerNameEdt) : static_cast<QWidget *>(e));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("message");
        for (const auto &engine : {std::pair{"postgres", db::Dialect::PostgreSQL}, std::pair{"sqlite", db::Dialect::SQLite}}) {
            const char *name = engine.first;
            const db::Dialect d = engine.second;
            auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(what)))) << int(d);
            };
            row("customer") << "fstrCustomerName" << 10.0 << "'客户'不能为空";
            row("salesman") << "fstrSalePerson" << 10.0 << "'销售员'不能为空";
            row("payment terms") << "fstrFkModeid" << 10.0 << "'付款条件'不能为空";
            if (d == db::Dialect::PostgreSQL)
                // The refusal names the note (its number, {no}), the line, the item and both figures.
                row("stock") << "" << 101.0 << "数量不能大于库存数量,详情:送货单 单号{no} 第1行 产品CP1 数量101,库存数量100";
        }
    }
    // Each refusal keeps the note unsaved with what was typed.
    void refusals()
    {
        NOTE_ENV;
        QFETCH(QString, column);
        QFETCH(double, quantity);
        TMarket_DeliverGoods_DocuFrm w;
        fillNote(w, quantity);
        if (!column.isEmpty())
            w.master()->setValue(column, QString());
        save(w, dlg);
        QFETCH(QString, message);
        QCOMPARE(dlg.texts(Kind::Message).value(0),
                 message.replace(QStringLiteral("{no}"), w.master()->value(QStringLiteral("CKD")).toString().trimmed()));
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from OWarehouseMaster")).toInt(), 0);
    }

    // A zero amount asks once after the stock check; No keeps the note unsaved.
    void zeroAmountQuestion()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        TMarket_DeliverGoods_DocuFrm w;
        fillNote(w, 10);
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fdblProductMoney"), 0.0);
        w.detail()->post();
        dlg.answerYesNo(true);
        dlg.answerYesNo(false);
        w.DataSetPost1Execute();
        QCOMPARE(dlg.texts(Kind::YesNo).value(1), QStringLiteral("有金额为空的记录,确实保存吗?"));
        QCOMPARE(w.master()->state(), State::Insert);
    }

    // A person types the line on either edition: the figures follow every key (the full edition
    // takes the customer's tax code for a line without one), the header totals follow the line,
    // and the save stores what the window shows.
    void typing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("tax");
        QTest::addColumn<QStringList>("messages");
        struct Case
        {
            const char *name;
            QStringList steps;
            double qty, price, money, tax;
            QStringList messages;
        };
        const QList<Case> cases{
            {"quantity then price", {"fdblProductQuantity", "20", "fdblProductPrice", "11.3"}, 20, 11.3, 226, 26, {}},
            {"price then quantity", {"fdblProductPrice", "11.3", "fdblProductQuantity", "20"}, 20, 11.3, 226, 26, {}},
            {"amount, the price follows", {"fdblProductMoney", "113"}, 10, 11.3, 113, 13, {}},
            {"Backspace corrects the quantity", {"fdblProductQuantity", "200\b", "fdblProductPrice", "11.3"}, 20, 11.3, 226, 26, {}},
            {"full-width stop", {"fdblProductQuantity", "12。5", "fdblProductPrice", "2"}, 12.5, 2, 25, 2.88, {}},
            // The comma is refused, not read as 0; the typing goes on from "1".
            {"comma refused", {"fdblProductQuantity", "1,5", "fdblProductPrice", "2"}, 15, 2, 30, 3.45, {QStringLiteral("“数量”只能输入数字")}},
            {"emptied quantity counts 0", {"fdblProductPrice", "11.3", "fdblProductQuantity", ""}, 0, 11.3, 0, 0, {}},
        };
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "simple"}, std::pair{db::Dialect::PostgreSQL, "full"}})
            for (const Case &c : cases)
                QTest::addRow("%s, %s", engine, c.name) << int(dialect) << c.steps << c.qty << c.price << c.money << c.tax
                                                       << c.messages;
    }
    void typing()
    {
        NOTE_ENV;
        QFETCH(QStringList, steps);
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, money);
        QFETCH(double, tax);
        TMarket_DeliverGoods_DocuFrm w;
        startTypedNote(w);
        if (con.dialect() == db::Dialect::PostgreSQL) {
            // The full edition takes the customer's tax code while typing.
            w.detail()->first();
            w.detail()->edit();
            w.detail()->setValue(QStringLiteral("fdblsl"), 0.0);
            w.detail()->post();
        }
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, steps), qPrintable(testsupport::focusName()));
        QTEST(dlg.texts(Kind::Message), "messages");
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        db::DataSet &d = *w.detail();
        d.first();
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 13.0);
        if (con.dialect() == db::Dialect::PostgreSQL)
            QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString(), QStringLiteral("VAT13"));
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), qty);
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), price);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), money);
        QCOMPARE(d.value(QStringLiteral("Fdbljs")).toDouble(), tax);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), money);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), tax);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), money);

        dlg.answerYesNo(true);
        if (money == 0 && qty != 0)
            dlg.answerYesNo(true); // a line without an amount is saved only when confirmed
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        if (qty == 0) {
            // A line delivering nothing is refused at the save, naming the line; nothing is stored.
            const QString said = dlg.texts(Kind::Message).join(u'|');
            QVERIFY2(said.contains(QStringLiteral("第1行")) && said.contains(QStringLiteral("数量必须大于0")), qPrintable(said));
            QVERIFY(w.master()->isEditing());
            return;
        }
        QCOMPARE(dlg.texts(Kind::YesNo).contains(QStringLiteral("有金额为空的记录,确实保存吗?")), money == 0);
        const QString no = w.master()->value(QStringLiteral("CKD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QCOMPARE(stored(con, QStringLiteral("fdbl1"), no).toDouble(), money);
        QCOMPARE(stored(con, QStringLiteral("fdbl5"), no).toDouble(), tax);
        QCOMPARE(stored(con, QStringLiteral("fdblWbMoney"), no).toDouble(), money);
        auto line = [&](const char *column) {
            return scalar(con, QStringLiteral("select %1 from OWarehouseDetail where CKD = :no and fintOrder = 1").arg(QLatin1String(column)),
                          {{QStringLiteral("no"), no}})
                .toDouble();
        };
        QCOMPARE(line("fdblProductQuantity"), qty);
        QCOMPARE(line("fdblProductPrice"), price);
        QCOMPARE(line("fdblProductMoney"), money);
        QCOMPARE(line("Fdbljs"), tax);
    }

    void typedTaxCode_data() { testsupport::addEngineRows(); }
    // 税收代码 takes a pick from the output-tax codes: a code typed there is looked up as the
    // clerk leaves the cell; a text that is no output-tax code (a rate, an input-tax code) is
    // refused and the line keeps its code and tax; an output-tax code gives its rate and the tax.
    void typedTaxCode()
    {
        NOTE_ENV;
        con.execute(QStringLiteral("insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, "
                                   "fdblRevenueRate) values ('0001', 'X1', '销项税', '销项税17%', 17), "
                                   "('0004', 'J1', '进项税', '进项税17%', 17)"));
        TMarket_DeliverGoods_DocuFrm w;
        startTypedNote(w);
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, {QStringLiteral("fdblProductPrice"), QStringLiteral("11.7")}),
                 qPrintable(testsupport::focusName()));
        db::DataSet &d = *w.detail();
        const QString code = d.value(QStringLiteral("fstrgrrz")).toString();
        const double rate = d.value(QStringLiteral("fdblsl")).toDouble();
        const double tax = d.value(QStringLiteral("Fdbljs")).toDouble();
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 117.0);
        QVERIFY(rate != 17.0);
        for (const QString &typed : {QStringLiteral("3.2"), QStringLiteral("J1")}) {
            QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstrgrrz"), typed));
            QCOMPARE(dlg.texts(Kind::Message).value(dlg.texts(Kind::Message).size() - 1),
                     QStringLiteral("税收代码不存在,请重新选择税收代码"));
            QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString(), code);
            QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), rate);
            QCOMPARE(d.value(QStringLiteral("Fdbljs")).toDouble(), tax);
        }
        const int said = dlg.texts(Kind::Message).size();
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstrgrrz"), QStringLiteral("X1")));
        QCOMPARE(dlg.texts(Kind::Message).size(), said);
        QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString().trimmed(), QStringLiteral("X1"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 17.0);
        QCOMPARE(d.value(QStringLiteral("Fdbljs")).toDouble(), 17.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 117.0);
        const QString no = save(w, dlg);
        QVERIFY2(!w.master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(stored(con, QStringLiteral("fdbl5"), no).toDouble(), 17.0);
        QCOMPARE(scalar(con, QStringLiteral("select fstrgrrz from OWarehouseDetail where CKD = :no and fintOrder = 1"),
                        {{QStringLiteral("no"), no}})
                     .toString()
                     .trimmed(),
                 QStringLiteral("X1"));
    }

    // The push into a receipt, and so the copy-to button, is offered only while receivables are
    // kept by delivery note; under the invoice basis the drill-down sends the user to the invoice.
    void receiptPushByBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<bool>("offered");
        QTest::newRow("by delivery note") << QStringLiteral("送货单") << true;
        QTest::newRow("by invoice") << QStringLiteral("销售发票") << false;
        // An option never chosen, or saved empty ("0"), keeps the invoice basis.
        QTest::newRow("saved empty") << QStringLiteral("0") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void receiptPushByBasis()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(QString, basis);
        QFETCH(bool, offered);
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        ReceiptSourceType = basis;
        const bool registered = IsWindowRegistered(QStringLiteral("TFinan_Gathering_DocuFrm"));
        if (!registered)
            RegisterWindow(QStringLiteral("TFinan_Gathering_DocuFrm"), WindowKind::Document, [] { return new QDialog; });
        insertNote(con, QStringLiteral("N1"), {Line{QStringLiteral("CP1"), 10}});
        QCOMPARE(audit(QStringLiteral("N1"), true).returnValue, 0);
        {
            TMarket_DeliverGoods_DocuFrm w;
            w.OpenBill(QStringLiteral("N1"));
            QVERIFY(testsupport::activate(&w));
            QCOMPARE(w.CopyToBtn->isEnabled(), offered);
            emit w.CopyToPop->aboutToShow();
            QCOMPARE(w.N_Finan_Gathering_DocuFrm->isVisible(), offered);
            QCOMPARE(w.CopyToBtn->isEnabled(), offered);
            if (!offered) {
                // Even reached some other way, the push does nothing under the invoice basis.
                w.N_Finan_Gathering_DocuFrm->trigger();
                QCOMPARE(dlg.texts(Kind::YesNo), QStringList());
                QCOMPARE(dlg.texts(Kind::Modal), QStringList());
                QVERIFY(w.N3->isVisible());
                w.N3->trigger();
                QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("请先下查销售发票，然后从发票下查收款单"));
            }
        }
        ReceiptSourceType.clear();
        if (!registered)
            ClearWindowRegistry();
    }

    void copyFromTicket_data() { testsupport::addEngineRows(); }
    // The ticket's undelivered quantity at its price, the source named on the line and header,
    // the order's terms; saved and audited the ticket line counts the delivery.
    void copyFromTicket()
    {
        NOTE_ENV;
        OptionList.insert(QStringLiteral("YbszCbm43"), QStringLiteral("工单号码"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl3 = 40 where GZD = 'G1'"));
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        const QList<QVariantMap> rows = ticketRows(con);
        QCOMPARE(rows.size(), 1);
        w.TakeTicketRows(rows);
        db::DataSet &d = *w.detail();
        d.last();
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 60.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 120.0);
        // The rate is the ticket line's Fdbl6 (13), not its production quantity Fdbl5 (100).
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 13.0);
        QCOMPARE(d.value(QStringLiteral("Fdbljs")).toDouble(), 13.81);
        QCOMPARE(d.value(QStringLiteral("fstrSrcType")).toString(), QStringLiteral("GZD"));
        QCOMPARE(d.value(QStringLiteral("FstrSrcId")).toString(), QStringLiteral("G1"));
        QCOMPARE(d.value(QStringLiteral("fstrDdId")).toString(), QStringLiteral("Y1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString(), QStringLiteral("GZD"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("Y1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("基于工单,G1,订单Y1"));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 120.0);
        const QString no = save(w, dlg);
        QVERIFY2(stored(con, QStringLiteral("fbitIsCheck"), no).toInt() != 0, qPrintable(dlg.texts(Kind::Message).join(u'|')));
        // The server recomputes from the audited notes; the simple edition adds to what was there.
        QCOMPARE(ticketLine(con), con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral("60/0") : QStringLiteral("100/0"));
    }

    void copyFromTicketDeliveredPast_data() { testsupport::addEngineRows(); }
    // A ticket line delivered past its quantity (100 made, 140 delivered) proposes nothing more to
    // deliver: not a quantity below zero, which would take goods back into stock.
    void copyFromTicketDeliveredPast()
    {
        NOTE_ENV;
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl3 = 140 where GZD = 'G1'"));
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.TakeTicketRows(ticketRows(con));
        db::DataSet &d = *w.detail();
        d.last();
        QCOMPARE(d.value(QStringLiteral("FstrSrcId")).toString(), QStringLiteral("G1"));
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 0.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 0.0);
    }

    // A partially delivered order line of 1000 with 400 delivered copies as 600 at the order's
    // price; the header takes the order's terms and names it; saved and audited the order line
    // counts the delivery.
    void copyFromOrder()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set fdblsendSl = 400"));
        auto rowOf = [&con](const QString &sql, const QStringList &fields) {
            QList<QVariantMap> out;
            auto r = con.exec(sql);
            while (r.next()) {
                QVariantMap row;
                for (const QString &f : fields)
                    row.insert(f.toLower(), r.value(f));
                out << row;
            }
            return out;
        };
        const QList<QVariantMap> order = rowOf(QStringLiteral("select * from OperationMaster where YWD = 'Y1'"),
                                               {"YWD", "fstrCustomerID", "fstrCustomerName", "fstrFkModeid", "fstrFkMode",
                                                "fdblFkTs", "fdblFkMonth", "fstr2", "fstr3", "fstr4", "fdblRMBHL"});
        const QList<QVariantMap> lines = rowOf(QStringLiteral("select * from OperationDetail where YWD = 'Y1'"),
                                               {"YWD", "fintOrder", "FstrproductId", "fstrPrintName", "fstrPrintStyle",
                                                "fstrPrintQuantity", "fdblPrintPrice", "fdblMoney", "fdblsendSl", "fdblsl"});
        QCOMPARE(order.size(), 1);
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.TakeOrderLines(order.first(), lines);
        db::DataSet &d = *w.detail();
        QCOMPARE(d.recordCount(), 1);
        d.first();
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 600.0);
        QCOMPARE(d.value(QStringLiteral("Fdbl1")).toDouble(), 1200.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 1200.0);
        QCOMPARE(d.value(QStringLiteral("Fdbljs")).toDouble(), 138.05);
        QCOMPARE(d.value(QStringLiteral("fstrSrcType")).toString(), QStringLiteral("YWD"));
        QCOMPARE(d.value(QStringLiteral("FstrDdOrder")).toString(), QStringLiteral("1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("Y1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString(), QStringLiteral("YWD"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrSalePerson")).toString(), QStringLiteral("张三"));
        // Order lines are measured against product stock (100): 600 is refused.
        save(w, dlg);
        QCOMPARE(dlg.texts(Kind::Message).value(0),
                 QStringLiteral("数量不能大于库存数量,详情:送货单 单号%1 第1行 产品CP1 数量600,库存数量100")
                     .arg(w.master()->value(QStringLiteral("CKD")).toString().trimmed()));
        d.first();
        d.edit();
        d.setValue(QStringLiteral("fdblProductQuantity"), 60.0);
        w.RecalcLine(false);
        d.post();
        const QString no = save(w, dlg);
        QVERIFY(stored(con, QStringLiteral("fbitIsCheck"), no).toInt() != 0);
        QCOMPARE(orderSent(con), 60.0);
    }

    // An order of 2000 with 400 of its 1000 delivered, picked by a click and OK: the header's
    // totals are those of the copied line (600 for 1200), not the order's whole, before any save.
    void copyFromOrderTotalsFollowTheLines()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set fdblsendSl = 400"));
        con.execute(QStringLiteral("update OperationMaster set fdbl1 = 2000, fdbl5 = 230.09, fdblWbMoney = 2000, fdblBillMoney = 2000"));
        ClearWindowRegistry();
        RegisterWindow(QStringLiteral("TChoice_OrderFrm"), WindowKind::Picker, [] { return new TChoice_OrderFrm; });
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        dlg.onModal([](QWidget *win) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(win);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            testsupport::clickCell(p->SelGrd, 0, QStringLiteral("fstrCustomerName"));
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            return p->result();
        });
        w.N5->trigger();
        db::DataSet &d = *w.detail();
        QCOMPARE(d.recordCount(), 1);
        d.first();
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 600.0);
        const double money = d.value(QStringLiteral("fdblProductMoney")).toDouble();
        const double tax = d.value(QStringLiteral("Fdbljs")).toDouble();
        QCOMPARE(money, 1200.0);
        const db::DataSet &m = *w.master();
        QCOMPARE(m.value(QStringLiteral("fdbl1")).toDouble(), money);
        QCOMPARE(m.value(QStringLiteral("fdbl5")).toDouble(), tax);
        QCOMPARE(m.value(QStringLiteral("fdblWbMoney")).toDouble(), money);
        QCOMPARE(m.value(QStringLiteral("fdblBillMoney")).toDouble(), money);
    }

    void copyFromItems_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("tickets");    // the job-ticket picker is registered
        QTest::addColumn<QString>("options"); // YbszCbm11, 12, 40 as 0/1
        QTest::addColumn<QString>("shown");   // 销售订单, 工艺单 as 0/1 (the menu offers no copy from receipts)
        // Before any row registers the job-ticket picker.
        QTest::newRow("simple, no job tickets") << true << false << "000" << "00";
        QTest::newRow("full, none") << false << true << "000" << "11";
        QTest::newRow("full, orders") << false << true << "100" << "10";
        QTest::newRow("full, tickets win") << false << true << "110" << "01";
        QTest::newRow("full, receipts win") << false << true << "111" << "00";
        QTest::newRow("simple, none") << true << true << "000" << "01";
        QTest::newRow("simple, 11 hides") << true << true << "100" << "00";
        QTest::newRow("simple, 12 shows again") << true << true << "110" << "01";
        QTest::newRow("simple, 40 hides") << true << true << "011" << "00";
    }
    // Which sources the copy-from menu offers, by the three options read in order.
    void copyFromItems()
    {
        QFETCH(bool, simple);
        QFETCH(bool, tickets);
        QFETCH(QString, options);
        QFETCH(QString, shown);
        TAVREL_SCRATCH_DB_SIMPLE_OR_FULL;
        OptionList.insert(QStringLiteral("YbszCbm11"), options[0] == u'1' ? QStringLiteral("-1") : QStringLiteral("0"));
        OptionList.insert(QStringLiteral("YbszCbm12"), options[1] == u'1' ? QStringLiteral("-1") : QStringLiteral("0"));
        OptionList.insert(QStringLiteral("YbszCbm40"), options[2] == u'1' ? QStringLiteral("-1") : QStringLiteral("0"));
        const bool registered = IsWindowRegistered(QStringLiteral("TChoice_DocuOfManuFrm"));
        if (tickets && !registered)
            RegisterWindow(QStringLiteral("TChoice_DocuOfManuFrm"), WindowKind::Picker, [] { return new QWidget; });
        if (!tickets && registered)
            QSKIP("the job-ticket picker is registered in this run");
        TMarket_DeliverGoods_DocuFrm w;
        w.UpdateCopyFromItems();
        const QString got = QString(w.N5->isVisible() ? u'1' : u'0') + (w.N2->isVisible() ? u'1' : u'0');
        QCOMPARE(got, shown);
        // A new note: the button opens its menu only when the menu has an item.
        w.master()->append();
        QApplication::processEvents();
        QVERIFY(w.master()->isEditing());
        QCOMPARE(w.CopyFromBtn->isEnabled(), shown.contains(u'1'));
    }

    void printLockAndVoid_data() { testsupport::addEngineRows(); }
    // A printed, audited note with the print lock refuses the un-audit; voiding un-audits it,
    // marks it voided and closes; the lock still holds for the next printed note.
    void printLockAndVoid()
    {
        NOTE_ENV;
        OptionList.insert(QStringLiteral("YbszCbm35"), QStringLiteral("-1"));
        TMarket_DeliverGoods_DocuFrm w;
        fillNote(w, 10);
        const QString no = save(w, dlg);
        con.execute(QStringLiteral("update OWarehouseMaster set fbitPrint = :p"),
                    {{QStringLiteral("p"), con.dialect() == db::Dialect::SQLite ? -1 : 1}});
        w.ReloadBill(no);
        w.CheckActExecute();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("单据已打印,不能修改,只能作废"));
        QVERIFY(stored(con, QStringLiteral("fbitIsCheck"), no).toInt() != 0);

        dlg.answerYesNo(true);
        w.VoidNote();
        QCOMPARE(stored(con, QStringLiteral("fbitIsCheck"), no).toInt(), 0);
        QVERIFY(stored(con, QStringLiteral("fbitwq3"), no).toInt() != 0);
        if (con.dialect() == db::Dialect::PostgreSQL) {
            // A voided note is never audited again.
            QCOMPARE(audit(no, true).answer, QStringLiteral("单据已作废,不能审核"));
        }
    }
    void pickingTheItemAfterTheFigures_data() { testsupport::addEngineRows(); }
    // Figures typed into a line before its item is picked: the pick brings the customer's tax
    // rate, and the line's tax and price without tax follow it at once (a note so saved said
    // 13 % beside a tax of 0 and a price without tax equal to the price).
    void pickingTheItemAfterTheFigures()
    {
        NOTE_ENV;
        RegisterPrintedItemWindows();
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        db::DataSet &d = *w.detail();
        if (d.isEmpty())
            d.append();
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0,
                                       {QStringLiteral("fdblProductQuantity"), QStringLiteral("10"), QStringLiteral("fdblProductPrice"),
                                        QStringLiteral("2.26")}),
                 qPrintable(testsupport::focusName()));
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 22.6);
        bool picked = false;
        linetyping::pickItemWhenAsked(dlg, QStringLiteral("CP2"), picked);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QVERIFY(picked);
        if (d.isEditing())
            d.post();
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("CP2"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 13.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 22.6);
        QCOMPARE(d.value(QStringLiteral("Fdbljs")).toDouble(), 2.6);
        QCOMPARE(d.value(QStringLiteral("Fdbllength")).toDouble(), 2.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), 2.6);
    }

    void pickingTheItemOfACarriedLine_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("contractPrice"); // 0: the customer has no price for the item
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addRow("postgres/no contract price keeps the carried price") << int(db::Dialect::PostgreSQL) << 0.0 << 2.26 << 22.6;
        QTest::addRow("postgres/the contract price and the amount follows") << int(db::Dialect::PostgreSQL) << 3.0 << 3.0 << 30.0;
        QTest::addRow("sqlite/the simple edition keeps the price") << int(db::Dialect::SQLite) << 3.0 << 2.26 << 22.6;
    }
    // A line carried from an order or a ticket by name alone (no item code) gets its item picked
    // on the note: its price, and the amount that price gives, must still agree with each other,
    // so the printed bill and the bills after it carry the price the amount was made of.
    void pickingTheItemOfACarriedLine()
    {
        NOTE_ENV;
        QFETCH(double, contractPrice);
        if (contractPrice != 0)
            con.execute(QStringLiteral("insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdblMinQty, fdblPrice) "
                                       "values ('C1', 'CP2', 0, :p)"),
                        {{QStringLiteral("p"), contractPrice}});
        RegisterPrintedItemWindows();
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        TMarket_DeliverGoods_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.master()->setValue(QStringLiteral("fdbl1"), 22.6);
        db::DataSet &d = *w.detail();
        if (d.isEmpty())
            d.append();
        else
            d.edit();
        // What the push from an order line typed by name leaves on the note.
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("手提袋"));
        d.setValue(QStringLiteral("fdblsl"), 13.0);
        d.setValue(QStringLiteral("fstrgrrz"), QStringLiteral("VAT13"));
        d.setValue(QStringLiteral("fdblProductQuantity"), 10.0);
        d.setValue(QStringLiteral("fdblProductPrice"), 2.26);
        d.setValue(QStringLiteral("fdblProductPrice2"), 2.26);
        d.setValue(QStringLiteral("Fdbllength"), 2.0);
        d.setValue(QStringLiteral("fdblProductMoney"), 22.6);
        d.setValue(QStringLiteral("Fdbl1"), 22.6);
        d.setValue(QStringLiteral("Fdbljs"), 2.6);
        d.setValue(QStringLiteral("fdbl3"), 2.6);
        d.post();
        d.first();
        QVERIFY(testsupport::activate(&w));
        bool picked = false;
        linetyping::pickItemWhenAsked(dlg, QStringLiteral("CP2"), picked);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QVERIFY(picked);
        if (d.isEditing())
            d.post();
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("CP2"));
        QFETCH(double, price);
        QFETCH(double, money);
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), price);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), money);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), money);
    }
};

TAVREL_TEST(DeliveryDocumentTest);
#include "DeliveryDocumentTest.moc"
