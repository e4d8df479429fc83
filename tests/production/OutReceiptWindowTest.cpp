// The outsourcing receipt as a person uses it: pushed from an audited order (again: the question
// with the first receipt's number), pulled from the open lines of the supplier's audited orders,
// typed into (tax code 11 at 17 %: price 11.7 gives 10 without tax; 10 x 11.7 gives 117 with a
// tax of 17; 50*80 over 200 sheets gives 80 m2), saved and audited through its buttons, printed
// and then refused un-audit, and the drill commands without a counterpart.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/BaseData_PayConditionFrm.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "production/Choice_OutProcessFrm.h"
#include "production/Manu_OutProcessInStorage_DocuUnt.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include "production/ProductionWindows.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/production/OutReceiptFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace outreceiptfixture;
using Kind = ScriptedDialogService::Kind;

// Declares the database, session and dialog service in the scope of the test itself, which a
// function could not do. It fits once into a function body, before the windows are created: locals
// are destroyed in reverse order, so a window declared after it goes away while the connection and
// the dialog service still exist.
#define WINDOW_ENV                                                                                                     \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    outprocessfixture::Session session(con);                                                                           \
    ScriptedDialogService dlg;                                                                                         \
    RegisterProductionWindows()

namespace {
const QString G = QStringLiteral("4202612000901");
// The last six characters are 000105, from which the memo tail "105" in the tests below comes.
const QString Order = QStringLiteral("WXD202612000105");

// Gives an empty text while no message has been recorded, so it can also serve as the failure text
// of a check. It looks at the last message alone, so a check after a command tells something new
// if the text differs from the one before.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// The shared table behind the _data slots; its single row makes each of these tests run once,
// against PostgreSQL.
void postgresRow()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
}

// Searches the whole child tree by object name and gives null if there is no such action.
QAction *findAction(QWidget *w, const char *name)
{
    return w->findChild<QAction *>(QLatin1String(name));
}

// Reads the current record, so the caller has to move to the wanted row first. A null value reads
// as 0.
double cell(const db::DataSet &d, const char *field)
{
    return d.value(QLatin1String(field)).toDouble();
}
} // namespace

// Drives the real windows against a scratch database. A handler given to dlg.onModal plays the
// person at a modal window and has to be set before the command that opens it; its return value is
// the dialog result. Handlers store what they see in locals and the checks follow after the
// command, since QCOMPARE and QVERIFY contain a plain return that does not fit a lambda returning
// int. Results are then read both from the windows' data sets and from the tables.
class OutReceiptWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test, also after a failed one, so the registered windows of
    // one test do not reach the next.
    void cleanup()
    {
        ClearWindowRegistry();
        // The chooser set in pullTypeAuditPrint captures that test's connection by reference and
        // is stored statically, so it must not outlive the test.
        TVazozodarir_OperationDocuFrm::SetReportChoice(nullptr);
    }

    void push_data() { postgresRow(); }
    // The audited order pushed into a new receipt: header and the open quantities; saved and
    // audited in the receipt, the order's received quantities move; a second push asks first.
    void push()
    {
        WINDOW_ENV;
        insertOrder(con, Order, G, {{100, 2.5, 40}, {50, 2, 0}});
        TManu_OutProcess_DocuFrm order;
        order.OpenBill(Order);
        QAction *toReceipt = findAction(&order, "N_Manu_OutProcessInStorage_DocuFrm");
        QVERIFY(toReceipt);
        QCOMPARE(toReceipt->text(), QStringLiteral("发外入库"));
        QString memo, rkd;
        QList<double> quantities, amounts;
        // If another kind of window appears, it is rejected and rkd stays empty, so the check
        // after the command fails with the last message shown.
        dlg.onModal([&](QWidget *shown) {
            auto *w = qobject_cast<TManu_OutProcessInStorage_DocuFrm *>(shown);
            if (!w)
                return int(QDialog::Rejected);
            // Memo, quantities and amounts are taken before the save, so they show what the push
            // itself filled in.
            memo = w->master()->value(QStringLiteral("fstrMemo")).toString();
            for (int r = 0; r < w->detail()->recordCount(); ++r) {
                w->detail()->moveTo(r);
                quantities << cell(*w->detail(), "fdblProductQuantity");
                amounts << cell(*w->detail(), "fdblWBMoney");
            }
            testsupport::activate(w);
            // The yes has to be in place before the click, because the button both saves and
            // audits and its questions come up during the click.
            dlg.answerYesNo(true);
            QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
            // Read after the click; an empty number counts as a failed save in the check below.
            rkd = w->master()->value(QStringLiteral("RKD")).toString().trimmed();
            return int(QDialog::Accepted);
        });
        toReceipt->trigger();
        QCOMPARE(memo, QStringLiteral("加急 基于发外加工 105"));
        // 100 - 40 = 60 and 50 - 0 = 50; at prices of 2.5 and 2 the amounts are 150 and 100.
        QCOMPARE(quantities, (QList<double>{60, 50}));
        QCOMPARE(amounts, (QList<double>{150, 100}));
        QVERIFY2(!rkd.isEmpty(), qPrintable(lastMessage(dlg)));
        QCOMPARE(QueryString(QStringLiteral("select fstrFk as s from IWarehouseMaster where RKD = '%1'").arg(rkd),
                             QStringLiteral("s")),
                 QStringLiteral("已审核"));
        QCOMPARE(received(con, Order), (QStringList{QStringLiteral("1:60"), QStringLiteral("2:50")}));
        QCOMPARE(openAmounts(con, rkd), QStringLiteral("250/250"));

        // Again: the question names the first receipt; "no" stops.
        const qsizetype modals = dlg.texts(Kind::Modal).size();
        dlg.answerYesNo(false);
        toReceipt->trigger();
        QCOMPARE(dlg.texts(Kind::YesNo).last(),
                 QStringLiteral("此发外加工单已有发外入库单,单据号：%1 ,继续做入库单吗？").arg(rkd));
        // An unchanged count of modal windows shows that "no" ended the command before a second
        // receipt was opened.
        QCOMPARE(dlg.texts(Kind::Modal).size(), modals);
        // "下查" opens that receipt.
        QString opened;
        // The handler notes the receipt's number and closes the window without saving.
        dlg.onModal([&opened](QWidget *w) {
            if (auto *r = qobject_cast<TManu_OutProcessInStorage_DocuFrm *>(w))
                opened = r->master()->value(QStringLiteral("RKD")).toString().trimmed();
            return int(QDialog::Rejected);
        });
        findAction(&order, "N3")->trigger();
        QCOMPARE(opened, rkd);
    }

    void pullTypeAuditPrint_data() { postgresRow(); }
    // Follows one receipt from the missing supplier to the refused un-audit. The steps build on
    // each other: the supplier decides which orders are listed, the pulled line brings the tax
    // code, the typed figures are what is saved, and printing needs the saved receipt.
    void pullTypeAuditPrint()
    {
        WINDOW_ENV;
        RegisterMasterDataWindows(); // the supplier picker, whose row a typed code takes
        // Three orders of which just this one may be offered; the other two each fail one
        // condition.
        insertOrder(con, Order, G, {{100, 2.5, 0}});
        insertOrder(con, QStringLiteral("WXD2"), G, {{100, 2.5, 100}});                 // fully received
        insertOrder(con, QStringLiteral("WXD3"), G, {{100, 2.5, 0}}, false);            // not audited
        TManu_OutProcessInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // Without a supplier the pull stops with a message, and no picker handler is needed yet.
        w.N13->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'供应商'不能为空"));
        w.SupplyIdEdt->setFocus();
        QTest::keyClicks(w.SupplyIdEdt, QStringLiteral("WX0001"));
        // Moving the focus leaves the code field, which completes the code entry. The helper below
        // is given no widget, so the focus also decides where the name goes.
        w.SupplyNameEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("精工刀模"));
        QStringList listed;
        dlg.onModal([&listed](QWidget *p) {
            auto *picker = qobject_cast<TChoice_OutProcessFrm *>(p);
            if (!picker)
                return int(QDialog::Rejected);
            // The handler loads the picker's lists itself by this call; before it there would be
            // no rows to read or tick.
            picker->FormShow();
            for (int r = 0; r < picker->SelQry->recordCount(); ++r)
                listed << picker->SelQry->valueAt(r, picker->SelQry->fieldIndex(QStringLiteral("WXD"))).toString().trimmed();
            // Ticks the first line of the current order; accepting the dialog then hands the
            // ticked lines to the receipt.
            picker->LineGrd->setTicked(0, true);
            return int(QDialog::Accepted);
        });
        w.N13->trigger();
        QCOMPARE(listed, QStringList{Order});
        QCOMPARE(w.detail()->recordCount(), 1);
        w.detail()->moveTo(0);
        // The tax code and its 17 % are on the line as soon as it is pulled, without being typed.
        QCOMPARE(w.detail()->value(QStringLiteral("fstrgrrz")).toString().trimmed(), QStringLiteral("11"));
        QCOMPARE(cell(*w.detail(), "fdblsl"), 17.0);
        // Compared by its end, with the leading space, so text in front of the tail does not
        // matter.
        QVERIFY(w.master()->value(QStringLiteral("fstrMemo")).toString().endsWith(QStringLiteral(" 基于发外加工 105")));

        // The supplier stays once a line is there.
        QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("已经输入物料,不能更换供应商"));

        // Quantity 10, price 11.7 at 17 %: 117 with a tax of 17, 10 without tax.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("10")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("11。7")));
        db::DataSet &d = *w.detail();
        QCOMPARE(cell(d, "fdblProductPrice"), 11.7);
        QCOMPARE(std::round(cell(d, "fdblbhsPrice") * 10000) / 10000, 10.0);
        QCOMPARE(cell(d, "fdblWBMoney"), 117.0);
        QCOMPARE(cell(d, "fdblslMoney"), 17.0);
        // The bill's totals already follow the typed cells here, before a save.
        QCOMPARE(cell(*w.master(), "fdbl1"), 117.0);
        QCOMPARE(cell(*w.master(), "fdbl5"), 17.0);
        // Size 50*80 and 200 sheets: 80 m2.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstrProductStyle"), QStringLiteral("50*80")));
        // The x does not get into the number, which leaves 200 sheets. 50 x 80 x 200 / 10000 = 80
        // then replaces the typed quantity of 10, and the amount becomes 80 x 11.7 = 936.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("2x00")));
        QCOMPARE(cell(d, "fdbl5"), 200.0);
        QCOMPARE(cell(d, "fdblProductQuantity"), 80.0);
        QCOMPARE(d.value(QStringLiteral("fstrProductUnit")).toString(), QStringLiteral("m2"));
        QCOMPARE(cell(d, "fdblWBMoney"), 936.0);

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString rkd = w.master()->value(QStringLiteral("RKD")).toString().trimmed();
        // A record still in edit state means the save did not go through; the last message then
        // gives the reason.
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        QCOMPARE(QueryString(QStringLiteral("select fstrFk as s from IWarehouseMaster where RKD = '%1'").arg(rkd),
                             QStringLiteral("s")),
                 QStringLiteral("已审核"));
        // The order line takes the 80 as it was saved, not the 100 that were open when the line
        // was pulled.
        QCOMPARE(received(con, Order), QStringList{QStringLiteral("1:80")});
        QCOMPARE(QueryFloat(QStringLiteral("select fdblBillMoney as m from IWarehouseMaster where RKD = '%1'").arg(rkd),
                            QStringLiteral("m")),
                 936.0);

        // Printed (the chooser marks the bill printed), the receipt is locked against un-audit.
        TVazozodarir_OperationDocuFrm::SetReportChoice([&con](const QString &, const QString &, const QString &table,
                                                              const QString &, const QString &key, const QString &bill) {
            // Table and key names cannot be bound as values and are put into the text, while the
            // bill number is bound.
            con.execute(QStringLiteral("update %1 set fbitPrint = 1 where %2 = :b").arg(table, key), {{QStringLiteral("b"), bill}});
        });
        // Lets waiting events run, so that the state of the print action is up to date when it is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(w.PrintAct->isEnabled());
        w.PrintAct->trigger();
        // Read from another column than the fbitPrint that the chooser above writes.
        QCOMPARE(QueryFloat(QStringLiteral("select fbitRedOrBlue as p from IWarehouseMaster where RKD = '%1'").arg(rkd),
                            QStringLiteral("p")),
                 1.0);
        // The question is answered with yes, so the refusal comes from the printed state and not
        // from the answer. The received quantity below has to stay at 80, as nothing was taken
        // back.
        dlg.answerYesNo(true);
        w.CheckAct->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("单据已打印,不好消审只能作废"));
        QCOMPARE(received(con, Order), QStringList{QStringLiteral("1:80")});
    }

    void pushClosedLine_data() { postgresRow(); }
    // A line closed by hand in the progress list is settled: pushed into a receipt it comes
    // with nothing open, as a line received in full would, not with its whole open quantity.
    void pushClosedLine()
    {
        WINDOW_ENV;
        insertOrder(con, Order, G, {{100, 2.5, 40}, {50, 2, 0}});
        con.execute(QStringLiteral("select SP_SYSTEM_ALTERWQ(:b, '2', 'WXD')"), {{QStringLiteral("b"), Order}});
        TManu_OutProcess_DocuFrm order;
        order.OpenBill(Order);
        QList<double> quantities, amounts;
        dlg.onModal([&](QWidget *shown) {
            auto *w = qobject_cast<TManu_OutProcessInStorage_DocuFrm *>(shown);
            if (!w)
                return int(QDialog::Rejected);
            for (int r = 0; r < w->detail()->recordCount(); ++r) {
                w->detail()->moveTo(r);
                quantities << cell(*w->detail(), "fdblProductQuantity");
                amounts << cell(*w->detail(), "fdblWBMoney");
            }
            // The receipt is left unsaved, as its prefilled lines are all this test looks at.
            return int(QDialog::Rejected);
        });
        findAction(&order, "N_Manu_OutProcessInStorage_DocuFrm")->trigger();
        // The closed line still comes along, with 0 in place of 50, so the receipt keeps both
        // lines of the order.
        QCOMPARE(quantities, (QList<double>{60, 0}));
        QCOMPARE(amounts, (QList<double>{150, 0}));
    }

    void typedAmountCarriesItsTax_data() { postgresRow(); }
    // An amount with tax typed over 10 x 11.7 at 17 %: 234 holds a tax of 34, shown at once in the
    // line and the bill and saved so, not the 17 of the amount it replaced.
    void typedAmountCarriesItsTax()
    {
        // The cells are typed in the order quantity, price, amount: the first two give the line a
        // tax of 17, so a tax left over from them would show after the amount is typed.
        WINDOW_ENV;
        RegisterMasterDataWindows(); // the supplier picker, whose row a typed code takes
        insertOrder(con, Order, G, {{100, 2.5, 0}});
        TManu_OutProcessInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.SupplyIdEdt->setFocus();
        QTest::keyClicks(w.SupplyIdEdt, QStringLiteral("WX0001"));
        w.SupplyNameEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("精工刀模"));
        dlg.onModal([](QWidget *p) {
            auto *picker = qobject_cast<TChoice_OutProcessFrm *>(p);
            if (!picker)
                return int(QDialog::Rejected);
            picker->FormShow();
            // One ticked line is enough; its quantity and price are typed over below.
            picker->LineGrd->setTicked(0, true);
            return int(QDialog::Accepted);
        });
        w.N13->trigger();
        QCOMPARE(w.detail()->recordCount(), 1);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("10")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("11.7")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblWBMoney"), QStringLiteral("234")));
        db::DataSet &d = *w.detail();
        QCOMPARE(cell(d, "fdblWBMoney"), 234.0);
        // The price follows the typed amount, 234 / 10 = 23.4, and the tax is 17 x 234 / 117 = 34.
        QCOMPARE(cell(d, "fdblProductPrice"), 23.4);
        QCOMPARE(cell(d, "fdblslMoney"), 34.0);
        QCOMPARE(cell(*w.master(), "fdbl1"), 234.0);
        QCOMPARE(cell(*w.master(), "fdbl5"), 34.0);
        QCOMPARE(cell(*w.master(), "fdblWbMoney"), 234.0);

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString rkd = w.master()->value(QStringLiteral("RKD")).toString().trimmed();
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        // Read from the tables and not from the window, so a recalculation during the save that
        // brought back 17 would be seen.
        QCOMPARE(QueryFloat(QStringLiteral("select fdblslMoney as t from IWarehouseDetail where RKD = '%1'").arg(rkd),
                            QStringLiteral("t")),
                 34.0);
        QCOMPARE(QueryFloat(QStringLiteral("select fdbl5 as t from IWarehouseMaster where RKD = '%1'").arg(rkd),
                            QStringLiteral("t")),
                 34.0);
        QCOMPARE(QueryFloat(QStringLiteral("select fdblBillMoney as t from IWarehouseMaster where RKD = '%1'").arg(rkd),
                            QStringLiteral("t")),
                 234.0);
    }

    void pickerClickTicksAll_data() { postgresRow(); }
    // The order picker: shown, nothing is ticked; a click on an order ticks all its lines.
    void pickerClickTicksAll()
    {
        WINDOW_ENV;
        // The third line has 10 of 30 received and is still open, so it counts among the three.
        insertOrder(con, Order, G, {{100, 2.5, 0}, {50, 2, 0}, {30, 1, 10}});
        TChoice_OutProcessFrm picker;
        // The supplier has to be set before FormShow, which fills the lists for it.
        picker.setSupplier(QStringLiteral("WX0001"));
        QVERIFY(testsupport::activate(&picker));
        picker.FormShow();
        QCOMPARE(picker.SelQry->recordCount(), 1);
        QCOMPARE(picker.LineQry->recordCount(), 3);
        QCOMPARE(picker.LineGrd->tickedCount(), 0);
        QVERIFY(testsupport::clickCell(picker.SelGrd, 0, QStringLiteral("WXD")));
        QCOMPARE(picker.LineGrd->tickedCount(), 3);
        // These are the line numbers of the order, counted from 1, not the row indexes of the
        // grid, which start at 0.
        QCOMPARE(picker.TickedLines(), (QList<int>{1, 2, 3}));
    }

    // The delivery-mode list offers "供应商送货" and "自提"; while the mode reads "供应商送货" the
    // shipper and the pick-up place are hidden with their captions, with "自提" they show.
    void supplierDelivery_data() { postgresRow(); }
    // The mode is switched both ways, so the second half shows that the hidden fields come back.
    void supplierDelivery()
    {
        WINDOW_ENV;
        TManu_OutProcessInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // Opens the list, checks its entries, clicks the wanted one and checks that it reached the
        // record. The lambda returns void, so the check macros fit in; a failed one leaves just
        // the lambda.
        auto choose = [&](const QString &mode) {
            QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("DeliveryBtn")), Qt::LeftButton);
            QVERIFY(w.ListBox->isVisible());
            QStringList items;
            for (int i = 0; i < w.ListBox->count(); ++i)
                items << w.ListBox->item(i)->text();
            QCOMPARE(items, (QStringList{QStringLiteral("供应商送货"), QStringLiteral("自提")}));
            QListWidgetItem *item = w.ListBox->findItems(mode, Qt::MatchExactly).value(0);
            QVERIFY(item);
            // Item views take mouse events on their viewport, and visualItemRect is given in the
            // viewport's coordinates.
            QTest::mouseClick(w.ListBox->viewport(), Qt::LeftButton, {}, w.ListBox->visualItemRect(item).center());
            QCOMPARE(w.master()->value(QStringLiteral("fstr2")).toString(), mode);
        };
        // Lists the visible fields in a fixed order, followed by the visible captions, so one text
        // comparison covers both what is shown and what is hidden.
        auto shown = [&] {
            QStringList visible;
            for (const char *name : {"fstr7Edt", "ShipperBtn", "fstr10Edt", "fstr2Edt", "DeliveryBtn"})
                if (w.findChild<QWidget *>(QLatin1String(name))->isVisible())
                    visible << QLatin1String(name);
            for (QLabel *l : w.HeaderPnl->findChildren<QLabel *>())
                if (l->isVisible() && (l->text() == QStringLiteral("发货人") || l->text() == QStringLiteral("提货至")))
                    visible << l->text();
            return visible.join(u',');
        };
        choose(QStringLiteral("供应商送货"));
        QCOMPARE(shown(), QStringLiteral("fstr2Edt,DeliveryBtn"));
        choose(QStringLiteral("自提"));
        QCOMPARE(shown(), QStringLiteral("fstr7Edt,ShipperBtn,fstr10Edt,fstr2Edt,DeliveryBtn,发货人,提货至"));
        // Gives up the appended record, which is not meant to be saved.
        w.master()->cancel();
    }

    void headerCommands_data() { postgresRow(); }
    // The supplier card pictures (the second one only with a supplier), the payment-terms list's
    // new-entry row opening the payment-condition window captioned "付款" even after another
    // caller captioned it "收款", and the drop-downs closed by a click elsewhere on the window.
    void headerCommands()
    {
        WINDOW_ENV;
        RegisterMasterDataWindows();
        insertOrder(con, Order, G, {{100, 2.5, 0}}); // its supplier WX0001 too
        // Puts one condition on record for payments, so the list has a real entry ahead of its
        // new-entry row.
        con.execute(QStringLiteral("insert into PaymentCondition (fstr1, PCCode, PCName, PCDate, Pcfashion, fdbl1) "
                                   "values ('付款', '0001', '月结30天', 30, '按单据付款', 0)"));
        TManu_OutProcessInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(!w.SupplierCardImg2->isVisible());
        QVERIFY(w.SupplierCardImg->isVisible());
        w.SupplyIdEdt->setFocus();
        QTest::keyClicks(w.SupplyIdEdt, QStringLiteral("WX0001"));
        w.SupplyNameEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("精工刀模"));
        // Leaves the name field; the second card picture is expected once the supplier has been
        // entered.
        w.findChild<QWidget *>(QStringLiteral("fstr11Edt"))->setFocus();
        QVERIFY(w.SupplierCardImg2->isVisible());

        QStringList cards;
        // Sets one handler for each of the three clicks below. Each notes the supplier code and
        // the page the card opened on, so "WX0001:1" is the second page.
        for (int i = 0; i < 3; ++i)
            dlg.onModal([&cards](QWidget *shown) {
                auto *card = qobject_cast<TPartnerCardFrm *>(shown);
                if (!card)
                    return int(QDialog::Rejected);
                card->show();
                cards << card->EdtDbs->dataSet()->value(QStringLiteral("fstrSupplyID")).toString().trimmed() + u':'
                             + QString::number(card->PageCtl->currentIndex());
                card->hide();
                return int(QDialog::Rejected);
            });
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("SupplierNameCardImg")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("ContactCardImg")), Qt::LeftButton);
        QTest::mouseClick(w.SupplierCardImg2, Qt::LeftButton);
        // The order of the entries is that of the clicks: name, contact, second picture. The
        // contact picture opens the page with index 1, the other two the first one.
        QCOMPARE(cards, (QStringList{QStringLiteral("WX0001:0"), QStringLiteral("WX0001:1"), QStringLiteral("WX0001:0")}));

        // Another window used the payment-condition dialog for receipts.
        auto *conditions = qobject_cast<TBaseData_PayConditionFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm")));
        QVERIFY(conditions);
        // The window is taken from the registry and a caption set on it stays, which is why the
        // terms list has to set its own before showing it.
        conditions->setCaption(QStringLiteral("收款"));
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("PayTermsBtn")), Qt::LeftButton);
        QVERIFY(w.ListGrd->isVisible());
        // The new-entry row is the last one; an index of at least 1 proves that a real condition
        // stands before it.
        const int newEntry = w.ListGrd->dataSet()->recordCount() - 1;
        QVERIFY(newEntry >= 1);
        QString shownAs;
        dlg.onModal([&shownAs](QWidget *shown) {
            // Class name and title are noted together, so the check covers both which window
            // opened and under which caption.
            shownAs = QString::fromLatin1(shown->metaObject()->className()) + u'|' + shown->windowTitle();
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCell(w.ListGrd, newEntry, QStringLiteral("PCName")));
        QCOMPARE(shownAs, QStringLiteral("TBaseData_PayConditionFrm|付款"));
        QVERIFY(!w.ListGrd->isVisible());

        // A click on a caption or on the header itself closes an open drop-down.
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("DeliveryBtn")), Qt::LeftButton);
        QVERIFY(w.ListBox->isVisible());
        QLabel *caption = w.HeaderPnl->findChildren<QLabel *>().value(0);
        QVERIFY(caption);
        // The first click lands on a label, a child of the header; the click on the panel itself
        // follows below. Both have to close a drop-down, and one is tried with the list box, the
        // other with the grid.
        QTest::mouseClick(caption, Qt::LeftButton);
        QVERIFY(!w.ListBox->isVisible());
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("PayTermsBtn")), Qt::LeftButton);
        QVERIFY(w.ListGrd->isVisible());
        // Clicks near the corner, because a click without a position goes to the centre of the
        // widget, where a child could take it.
        QTest::mouseClick(w.HeaderPnl, Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(!w.ListGrd->isVisible());
    }

    void drillMessages_data() { postgresRow(); }
    void drillMessages()
    {
        // Covers both directions without a counterpart: from an order that has no receipt, and
        // from a receipt whose line comes from no order.
        WINDOW_ENV;
        insertOrder(con, Order, G, {{100, 2.5, 0}});
        TManu_OutProcess_DocuFrm order;
        order.OpenBill(Order);
        findAction(&order, "N3")->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的入库单"));
        TManu_OutProcessInStorage_DocuFrm w;
        QVERIFY(w.master()->append());
        // The line is added by hand and posted empty, so it holds no order number for the command
        // to follow.
        w.detail()->append();
        w.detail()->post();
        w.N2->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的采购订单"));
    }
};

// As in the rules test, the .moc include has to follow the complete class.
TAVREL_TEST(OutReceiptWindowTest);
#include "OutReceiptWindowTest.moc"
