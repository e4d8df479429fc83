/*
 * Drives the purchase invoice window, the receipt window and the server's audit functions against
 * a scratch PostgreSQL database, and checks the rows they leave behind. A test seeds receipts,
 * queues the answers to the dialogs it expects, then clicks or triggers the window and compares
 * header fields, lines and table figures. Answers must be queued before the action, because a
 * modal dialog runs inside the click or trigger that opens it. Seeding mostly goes in a fixed
 * order: insert, audit, then adjust the audited rows by script. Money expectations rest on price 2
 * and on 13 % tax contained in the amount.
 */
#include "core/BillAudit.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "purchasing/Choice_InStorageFrm.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace purchasefixture;
using Kind = ScriptedDialogService::Kind;

// Declares sdbRow, sdb, con, session and dlg as locals of the test that uses it, so it can stand
// only once in a scope and those names are taken. QSKIP and QVERIFY2 leave the enclosing function,
// so it belongs directly in a test slot and not in a helper, whose caller would carry on. The last
// statement has no semicolon; the use supplies it. Windows declared after it are destroyed before
// the dialog service and the session.
#define INVOICE_ENV_OF(schema)                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::schema);                        \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg;                                                                                         \
    RegisterPurchasingWindows();                                                                                       \
    RegisterMasterDataPickers()
// The usual case: the schema without demo data, so a test sees just the rows it inserts itself.
#define INVOICE_ENV INVOICE_ENV_OF(Migrated)

namespace {

// A document window of the payment's shape on the payment tables, to receive the push.
class TStandIn_PaymentFrm : public TVazozodarir_OperationDocuFrm
{
public:
    // The key field, table names, state field and columns are all set before FormCreate runs at
    // the end; a new setting belongs above that call. The columns fstr4 and fstrSrcId are the ones
    // by which the push test recognises each proposed line.
    TStandIn_PaymentFrm()
    {
        setObjectName(QStringLiteral("Finan_Payment_DocuFrm"));
        MasterDetailDataSet1->KeyField = QStringLiteral("FKD");
        MasterDetailDataSet1->MasterTableName = QStringLiteral("StockSettleMaster");
        MasterDetailDataSet1->TableStructor = {QStringLiteral("CREATE TABLE [#StockSettleDetail] (FKD varchar(15), fintOrder int)")};
        StateField = QStringLiteral("fstrManualID");
        DBGridEh1->addColumn(QStringLiteral("fintOrder"));
        DBGridEh1->addColumn(QStringLiteral("fstr4"));
        DBGridEh1->addColumn(QStringLiteral("fstrSrcId"));
        FormCreate();
    }
};

// Gives an empty string when no message was shown, so a comparison fails with a readable
// difference instead of calling last() on an empty list.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Audits with flag '1' and un-audits with '0' through the program's own audit call, bypassing the
// window. Period, user and date are read from the login globals at the moment of the call, so a
// test that changes them affects this too. A result of 0 means done.
int auditInvoice(const QString &no, bool on)
{
    // The members are filled by position, so their order here has to follow the declaration of
    // BillAuditRequest.
    BillAuditRequest r{QStringLiteral("CFD"), no, on ? QStringLiteral("1") : QStringLiteral("0"), CurrentPeriodId, LoginUserName,
                       LoginDate, QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("fstr5"), {}};
    return RunBillAudit(r).returnValue;
}

// Supplier S001 (tax code J13 at 13 %) with an opening un-invoiced balance of 50, and the audited
// receipt RKD2026000105 of three lines of price 2: line 1 of 10 (4 invoiced, 1 returned, by
// count likewise), line 2 of 6 untaxed, line 3 of 8 untouched (money 16, tax 1.84).
void seedReceipt(db::Connection &con)
{
    // The rate of 13 is contained in the amounts: the tax on 50 is 50 × 13 / 113 = 5.75, not 6.50.
    con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrCWTaxGroup, fstrCWsl) "
                               "values ('S001', '供应商一', 'J13', 13)"));
    con.execute(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fdblbalancesys) values ('S001', 50)"));
    insertReceipt(con, QStringLiteral("RKD2026000105"), QString(), {{0, 10}, {0, 6}, {0, 8}});
    // A failing QCOMPARE returns from this helper only; the calling test goes on and fails later
    // on its own figures.
    QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD2026000105"), true), 0);
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "update IWarehouseMaster set fstrMemo = '纸张' where RKD = 'RKD2026000105';\n"
        "update IWarehouseDetail set fdblKpQuantity = 4, fdblWkpQuantity = 4, fdblxs2 = 1, fdblxs1 = 1, fstrgrrz = 'J13' "
        "  where RKD = 'RKD2026000105' and fintOrder = 1;\n"
        "update IWarehouseDetail set fdblsl = 0 where RKD = 'RKD2026000105' and fintOrder = 2;\n"
        "update IWarehouseDetail set fdblWBMoney = 16, fdblslMoney = 1.84, fdblslRMBMoney = 1.84, fstrgrrz = 'J13' "
        "  where RKD = 'RKD2026000105' and fintOrder = 3;\n"));
}

// "product:source/line:quantity:count:money:amount:tax" of each invoice line.
QStringList invoiceLines(const db::DataSet &d)
{
    // Reads rows by index and leaves the current row alone, so a window under test keeps its
    // position. Figures are turned into text with two decimals, which makes the comparison
    // independent of the last bits of a double.
    QStringList out;
    for (int r = 0; r < d.recordCount(); ++r) {
        auto v = [&](const char *f) { return d.valueAt(r, d.fieldIndex(QLatin1String(f))); };
        auto n = [&](const char *f) { return QString::number(v(f).toDouble(), 'f', 2); };
        out << QStringLiteral("%1:%2/%3:%4:%5:%6:%7:%8")
                   .arg(v("fstrProductID").toString().trimmed(), v("fstrSrcId").toString().trimmed(),
                        v("fstrSrcOrder").toString().trimmed(), n("fdblProductQuantity"), n("fdbl5"), n("fdblProductMoney"),
                        n("fdblWBMoney"), n("fdblslMoney"));
    }
    return out;
}

// "invoiced/count" of the receipt's lines.
QStringList invoiced(db::Connection &con, const QString &receipt)
{
    // The order by fintOrder makes the position in the list the line number, and coalesce lets a
    // line never invoiced read as 0/0. Numbers are printed in their short form, so 5.0 appears as
    // 5 and long fractions are cut to six significant digits.
    QStringList out;
    auto r = con.exec(QStringLiteral("select coalesce(fdblKpQuantity, 0), coalesce(fdblWkpQuantity, 0) from IWarehouseDetail "
                                     "where RKD = :no order by fintOrder"),
                      {{QStringLiteral("no"), receipt}});
    while (r.next())
        out << QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble());
    return out;
}

// Returns -1 when the query finds no row, which keeps a missing record apart from a figure of 0.
double figure(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toDouble() : -1;
}

// The supplier picker answers with its first row; the receipt picker with the rows named ticked
// by a click and Space, as a person ticks them.
std::function<int(QWidget *)> pickFirstRow()
{
    // The handler stands in for the dialog's own modal loop, so it has to show the picker itself
    // before a click can reach a cell. A missed click answers Rejected; the supplier then stays
    // empty and the test fails at its next comparison.
    return [](QWidget *w) {
        auto *p = static_cast<TVazozodarir_FormatSelFrm *>(w);
        p->show();
        const bool ok = testsupport::clickCell(p->SelGrd, 0, QStringLiteral("fstrSupplyID"));
        p->hide();
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// The handler keeps a copy of the numbers but only the pointer to the offered list, which must
// therefore outlive the dialog. It answers Accepted even with nothing ticked, so an empty list of
// numbers serves to look at what is offered.
std::function<int(QWidget *)> tickReceipts(const QStringList &numbers, QStringList *offered = nullptr)
{
    return [numbers, offered](QWidget *w) {
        auto *p = qobject_cast<TChoice_InStorageFrm *>(w);
        p->show();
        for (int r = 0; r < p->SelQry->recordCount(); ++r) {
            const QString no = p->SelQry->valueAt(r, p->SelQry->fieldIndex(QStringLiteral("RKD"))).toString().trimmed();
            // Every row is noted, ticked or not, so a test can also catch a receipt that should
            // not have been offered.
            if (offered)
                *offered << no;
            // Space goes to the focused cell, so it is pressed only after the click on that row
            // succeeded; otherwise it could tick a different receipt.
            if (numbers.contains(no) && testsupport::clickCell(p->SelGrd, r, QStringLiteral("RKD")))
                testsupport::pressKey(Qt::Key_Space);
        }
        p->hide();
        return int(QDialog::Accepted);
    };
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests share no data through members: each sets up its own database state
// and session.
class PurchaseInvoiceTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // A new invoice: the supplier's choice brings the opening un-invoiced line first; the pull
    // takes what is left of the receipt's taxed lines (5 of 10 with its money worked out, the
    // untouched line with its money as it stands, the untaxed line not at all) and names the
    // receipt in the memo. Saved, it is audited: the receipt lines count what was invoiced, the
    // opening balance is used, the open amount is the bill money; un-audit takes all back and a
    // second audit gives the same figures.
    void pullSaveAuditUnaudit()
    {
        INVOICE_ENV;
        seedReceipt(con);
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // Choosing through the picker matters here: it is the supplier's choice that brings the
        // opening line, which tests writing the supplier fields directly do not get.
        dlg.onModal(pickFirstRow());
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("SupplierBtn")), Qt::LeftButton);
        QCOMPARE(w.master()->value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("供应商一"));
        QStringList offered;
        dlg.onModal(tickReceipts({QStringLiteral("RKD2026000105")}, &offered));
        w.RkItm->trigger();
        QCOMPARE(offered, QStringList{QStringLiteral("RKD2026000105")});
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(invoiceLines(*w.detail()), (QStringList{QStringLiteral("QCQP:QCCP/:1.00:1.00:50.00:50.00:5.75"),
                                                         QStringLiteral("M9:RKD2026000105/1:5.00:5.00:10.00:10.00:1.15"),
                                                         QStringLiteral("M9:RKD2026000105/3:8.00:8.00:16.00:16.00:1.84")}));
        QCOMPARE(w.master()->value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("基于入库 105,"));
        // The header totals follow the lines: 50 + 10 + 16 = 76, and 5.75 + 1.15 + 1.84 = 8.74
        // tax.
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 76.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), 8.74);

        // The save asks a question; with yes as the answer the invoice is saved and audited in one
        // go, which is why its state is checked right afterwards without a separate audit call.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // Still being in edit mode means the save was refused; the messages shown are then printed
        // as the reason.
        QVERIFY2(!w.master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString no = w.master()->value(QStringLiteral("CFD")).toString().trimmed();
        QCOMPARE(state(con, QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("CFD"), QStringLiteral("fstr5"), no),
                 QStringLiteral("已审核:1"));
        const QString open = QStringLiteral("select fdblwqje1 from Cggl_CgglFareMaster where CFD = '%1'").arg(no);
        const QString balance = QStringLiteral("select fdblbalancesys from SupplyINIT where fstrSupplyID = 'S001'");
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(invoiced(con, QStringLiteral("RKD2026000105")), (QStringList{"5/5", "0/0", "8/8"}));
            QCOMPARE(figure(con, balance), 0.0);
            QCOMPARE(figure(con, open), 76.0);
            QCOMPARE(auditInvoice(no, false), 0);
            QCOMPARE(invoiced(con, QStringLiteral("RKD2026000105")), (QStringList{"0/0", "0/0", "0/0"}));
            QCOMPARE(figure(con, balance), 50.0);
            QCOMPARE(figure(con, open), 0.0);
            QCOMPARE(auditInvoice(no, true), 0);
        }
    }

    // The pull offers only receipts with something left: a line of 100 with 96 invoiced is offered
    // at the tolerance 1 and not at 0.95; receipts of other suppliers and unaudited ones never.
    void pullOffersByTolerance_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QStringList>("offered");
        // With 96 of 100 invoiced, the line is open while 96 is below 100 × tolerance: 96 < 100
        // holds at 1, 96 < 95 does not at 0.95.
        QTest::newRow("1") << 1.0 << QStringList{QStringLiteral("RKD2026000001")};
        QTest::newRow("0.95") << 0.95 << QStringList{};
    }
    void pullOffersByTolerance()
    {
        QFETCH(double, tolerance);
        QFETCH(QStringList, offered);
        INVOICE_ENV;
        // A program-wide setting, so it has to be in place before the pull is triggered further
        // down.
        OpenItemTolerance = tolerance;
        insertReceipt(con, QStringLiteral("RKD2026000001"), QString(), {{0, 100}});
        // This receipt is left unaudited on purpose of the check: it is fully open, so only its
        // missing audit can keep it out of the offer.
        insertReceipt(con, QStringLiteral("RKD2026000002"), QString(), {{0, 100}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD2026000001"), true), 0);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fdblKpQuantity = 96 where RKD = 'RKD2026000001'"));
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // Writing the two supplier fields directly replaces the picker; the pull then has a
        // supplier to look for receipts by.
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        QStringList seen;
        // Nothing is ticked, as only the offer matters. The list also stays empty if the picker
        // never opens, so the 0.95 row accepts either way of offering nothing.
        dlg.onModal(tickReceipts({}, &seen));
        w.RkItm->trigger();
        QCOMPARE(seen, offered);
    }

    // A pull of one receipt takes that receipt's discount rate, and the discount amount and total
    // follow it; a pull of two keeps the invoice's own rate (none on a new bill).
    void pullTakesOneReceiptsDiscountRate_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        // One receipt: 10 × 2 = 20, 5 % of it is 1, leaving 19. Two receipts: 20 + 10 = 30 with
        // the rates 5 and 10 in conflict, so the new bill's 0 stays and nothing is deducted.
        QTest::newRow("one") << QStringList{QStringLiteral("RKD2026000001")} << 20.0 << 5.0 << 1.0 << 19.0;
        QTest::newRow("two") << QStringList{QStringLiteral("RKD2026000001"), QStringLiteral("RKD2026000002")} << 30.0 << 0.0
                             << 0.0 << 30.0;
    }
    void pullTakesOneReceiptsDiscountRate()
    {
        QFETCH(QStringList, ticked);
        QFETCH(double, before);
        QFETCH(double, rate);
        QFETCH(double, discount);
        QFETCH(double, total);
        INVOICE_ENV;
        insertReceipt(con, QStringLiteral("RKD2026000001"), QString(), {{0, 10}});
        insertReceipt(con, QStringLiteral("RKD2026000002"), QString(), {{0, 5}});
        for (const QString &no : {QStringLiteral("RKD2026000001"), QStringLiteral("RKD2026000002")})
            QCOMPARE(audit(QStringLiteral("RKD"), no, true), 0);
        // Both stored discount amounts agree with their rates, 5 % of 20 and 10 % of 10 being 1
        // each. The line money is filled in as well, since the pull takes an untouched line's
        // money as it stands.
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "update IWarehouseDetail set fdblWBMoney = fdblProductMoney;\n"
            "update IWarehouseMaster set fdbl3 = 5, fdbl4 = 1 where RKD = 'RKD2026000001';\n"
            "update IWarehouseMaster set fdbl3 = 10, fdbl4 = 1 where RKD = 'RKD2026000002';\n"));
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        dlg.onModal(tickReceipts(ticked));
        w.RkItm->trigger();
        // fdbl1 is the sum before discount, fdbl3 the rate in percent, fdbl4 the amount taken off,
        // and fdblWbMoney what remains.
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), before);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl3")).toDouble(), rate);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), discount);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), total);
    }

    // The "发外入库" pull takes what is left to invoice of each taxed line of an outsourcing
    // receipt (returns aside: such receipts are not returned): a line partly invoiced carries its
    // open quantity and that quantity's money, an untouched one its own money, a line invoiced in
    // full or closed by hand is not taken.
    void outsourcingPullTakesTheOpenRemainder()
    {
        INVOICE_ENV;
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrCWTaxGroup, fstrCWsl) "
                                   "values ('S001', '供应商一', 'J13', 13)"));
        // One line for each case: partly invoiced, untouched, invoiced in full, and closed by
        // hand.
        insertReceipt(con, QStringLiteral("RKD2026000107"), QString(), {{0, 10}, {0, 8}, {0, 6}, {0, 5}});
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "update IWarehouseMaster set fstr4 = '发外入库', fbitIsCheck = 1 where RKD = 'RKD2026000107';\n"
            "update IWarehouseDetail set fdblKpQuantity = 4, fdblWkpQuantity = 4, fdblxs2 = 1, fdblxs1 = 1 "
            "  where RKD = 'RKD2026000107' and fintOrder = 1;\n"
            "update IWarehouseDetail set fdblKpQuantity = 6, fdblWkpQuantity = 6 where RKD = 'RKD2026000107' and fintOrder = 3;\n"));
        wq::CloseLine(con, QStringLiteral("RKD"), QStringLiteral("RKD2026000107"), 4, QStringLiteral("测试员"));
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        QStringList offered;
        dlg.onModal(tickReceipts({QStringLiteral("RKD2026000107")}, &offered));
        w.FwItm->trigger();
        QCOMPARE(offered, QStringList{QStringLiteral("RKD2026000107")});
        QCOMPARE(invoiceLines(*w.detail()), (QStringList{QStringLiteral("M9:RKD2026000107/1:6.00:6.00:12.00:12.00:1.38"),
                                                         QStringLiteral("M9:RKD2026000107/2:8.00:8.00:16.00:16.00:1.84")}));
        QCOMPARE(w.master()->value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("基于发外入库 107,"));
    }

    // The receipt's push: the opening line first, then what is left of each taxed line, the memo
    // " 基于105"; the drills find the invoice once there is one, and the receipt's un-audit is
    // refused while an audited invoice names it.
    void receiptPushDrillsAndBlocker()
    {
        INVOICE_ENV;
        seedReceipt(con);
        // This window comes from the registry and is not deleted here; the cleanup slot empties
        // the registry after the test.
        auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
        QVERIFY(receipt && receipt->N_Purc_Invoice_EdtFrm);
        QCOMPARE(receipt->N_Purc_Invoice_EdtFrm->text(), QStringLiteral("采购发票"));
        receipt->OpenBill(QStringLiteral("RKD2026000105"));
        // Before any invoice exists both drills have to answer with a message instead of opening a
        // window.
        receipt->DownInvoiceItm->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的采购发票"));
        receipt->UpItm->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的采购订单"));

        QStringList lines;
        QString memo, no;
        // Runs while the push is still inside trigger(), which is why capturing the locals by
        // reference is enough. It reads lines and memo first, as pushed, and only then saves, so
        // that nothing the save does can colour the comparison.
        dlg.onModal([&](QWidget *w) {
            auto *inv = qobject_cast<TPurc_Invoice_EdtFrm *>(w);
            lines = invoiceLines(*inv->detail());
            memo = inv->master()->value(QStringLiteral("fstrMemo")).toString();
            dlg.answerYesNo(true);
            QTest::mouseClick(inv->SpeedButton3, Qt::LeftButton);
            // The number is taken after the save, for the later checks that name this invoice.
            no = inv->master()->value(QStringLiteral("CFD")).toString().trimmed();
            return 0;
        });
        receipt->N_Purc_Invoice_EdtFrm->trigger();
        QCOMPARE(lines, (QStringList{QStringLiteral("QCQP:QCCP/:1.00:1.00:50.00:50.00:5.75"),
                                     QStringLiteral("M9:RKD2026000105/1:5.00:5.00:10.00:10.00:1.15"),
                                     QStringLiteral("M9:RKD2026000105/3:8.00:8.00:16.00:16.00:1.84")}));
        // The receipt's own memo 纸张 is kept in front and the reference added behind it; the
        // wording differs from the pull's 基于入库 105, on purpose of neither being interchangeable in
        // a comparison.
        QCOMPARE(memo, QStringLiteral("纸张 基于105"));
        QCOMPARE(state(con, QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("CFD"), QStringLiteral("fstr5"), no),
                 QStringLiteral("已审核:1"));

        // Un-audit of the receipt: refused by the invoice, in the window's check and on the server.
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD2026000105"), false), 1);
        // Calls the server function directly with '0' for un-audit, so the refusal is shown to
        // hold without the window's own check in front of it. The text has to name the blocking
        // invoice.
        auto r = con.exec(QStringLiteral("select returnstr, return_value from SP_CALC_RKD('0', :p, 'RKD2026000105', '测试员', "
                                         "localtimestamp(0))"),
                          {{QStringLiteral("p"), CurrentPeriodId}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("单据已被发票调用,不能消审,请先消审采购发票单号：") + no);
        QCOMPARE(r.value(1).toInt(), 1);

        // A second push asks first; declined, nothing opens.
        dlg.answerYesNo(false);
        // The question must contain the number of the existing invoice, so the user can tell which
        // one a second push would duplicate.
        receipt->N_Purc_Invoice_EdtFrm->trigger();
        QVERIFY(dlg.texts(Kind::YesNo).last().contains(no));

        QString opened;
        // The same drill that gave a message earlier now opens the invoice; the handler only notes
        // the number and closes.
        dlg.onModal([&](QWidget *w) {
            opened = static_cast<TVazozodarir_OperationDocuFrm *>(w)->master()->value(QStringLiteral("CFD")).toString().trimmed();
            return 0;
        });
        receipt->DownInvoiceItm->trigger();
        QCOMPARE(opened, no);
    }

    // The invoice's un-audit is refused while an audited payment names it; the invoice's push
    // proposes the opening payable, the advances by date and the invoice's open amount last.
    void paymentBlocksUnauditAndPushOrder()
    {
        INVOICE_ENV;
        RegisterWindow(QStringLiteral("TFinan_Payment_DocuFrm"), WindowKind::Document, [] { return new TStandIn_PaymentFrm; });
        PaymentSourceType = QStringLiteral("采购发票");
        // The advances are built to tell the candidates apart: P1 is listed first but dated later
        // than P2, and their bill money of 100 and 50 differs from the 30 and 20 in fdbl4. Sorting
        // by number or taking the bill money would both show in the result.
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fstr5, fbitIsCheck, fdatMakeDate, fdblRMBHL, "
            "  fdblWbMoney, fdblBillMoney) values ('CFD1', 'S001', '供应商一', '未定', 0, '2026-11-02', 1, 30, 30);\n"
            "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstr1, fstrSrcId, fdblproductquantity, "
            "  fdblWBMoney, fdblProductMoney) values ('CFD1', 1, 'M1', 'rkd', 'RKD9', 3, 30, 30);\n"
            "insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID) values ('RKD9', '采购入库', '已审核', 1, 'S001');\n"
            "insert into SupplyINIT (fstrSupplyID, fdblQmsl, Fdbl1, fdblbalancewai) values ('S001', 10, 7, 12);\n"
            "insert into StockSettleMaster (FKD, fstrSupplyID, fbitIsCheck, fbitFk, fdatMakeDate, fdblBillMoney, fdbl4) values "
            "  ('P1', 'S001', 1, 1, '2026-10-01', 100, 30), ('P2', 'S001', 1, 1, '2026-09-01', 50, 20);\n"));
        // The push and the un-audit check both need an audited invoice, so this comes before the
        // window loads the bill.
        QCOMPARE(auditInvoice(QStringLiteral("CFD1"), true), 0);

        auto *w = qobject_cast<TPurc_Invoice_EdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_Invoice_EdtFrm")));
        QVERIFY(w);
        w->OpenBill(QStringLiteral("CFD1"));
        w->DownItm->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的付款单"));
        QStringList lines;
        // Joins kind, source number and balance of each proposed line in row order, so one
        // comparison covers content and order together.
        dlg.onModal([&](QWidget *p) {
            db::DataSet &d = *static_cast<TVazozodarir_OperationDocuFrm *>(p)->detail();
            for (int r = 0; r < d.recordCount(); ++r)
                lines << d.valueAt(r, d.fieldIndex(QStringLiteral("fstr4"))).toString() + u':'
                             + d.valueAt(r, d.fieldIndex(QStringLiteral("fstrSrcId"))).toString() + u':'
                             + QString::number(d.valueAt(r, d.fieldIndex(QStringLiteral("fdblBalanceMoney"))).toDouble());
            return 0;
        });
        // These two checks make a push that is hidden, disabled or facing an unaudited bill fail
        // here, rather than as an unexplained empty list below.
        QVERIFY(w->N_Finan_Payment_DocuFrm->isVisible() && w->N_Finan_Payment_DocuFrm->isEnabled());
        QVERIFY(w->master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
        w->N_Finan_Payment_DocuFrm->trigger();
        // The opening payable leads, then P2 of September before P1 of October, each with its
        // fdbl4 amount, and the invoice's own 30 closes the list.
        QCOMPARE(lines, (QStringList{QStringLiteral("期初应付:QCYF:7"), QStringLiteral("预付款:P2:20"),
                                     QStringLiteral("预付款:P1:30"), QStringLiteral("采购发票:CFD1:30")}));

        // This payment is linked to the invoice by the pair of kind 采购发票 and number CFD1 in its
        // line. It is inserted only now, because the drill earlier had to find no payment.
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into StockSettleMaster (FKD, fstrSupplyID, fbitIsCheck, fbitFk, fdatMakeDate) values "
            "  ('FKD9', 'S001', 1, 0, '2026-11-03');\n"
            "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId) values ('FKD9', 1, '采购发票', 'CFD1');\n"));
        auto r = con.exec(QStringLiteral("select returnstr, return_value from SP_CALC_CFD('0', :p, 'CFD1', '测试员', localtimestamp(0))"),
                          {{QStringLiteral("p"), CurrentPeriodId}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("单据已被付款单调用,不能消审,请先消审付款单号：FKD9"));
        QCOMPARE(r.value(1).toInt(), 1);
        // A refusal must leave the invoice as it was, still audited.
        QCOMPARE(state(con, QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("CFD"), QStringLiteral("fstr5"), QStringLiteral("CFD1")),
                 QStringLiteral("已审核:1"));
    }

    // A receipt line of 10 with 1 sent back leaves 9 to invoice: invoices of 5 and 4 audit and
    // one of 1 more is refused by its line, nothing written back; of two invoices of 3 audited
    // at once on two workstations after the 4 is taken back, the second waits for the first and
    // is refused.
    void invoicingStopsAtWhatWasReceived()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // Works without windows or dialogs, so it sets up just the database and the session. The
        // second connection further down is opened from this database's settings.
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 10}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        // Leaves 10 - 1 = 9 that may be invoiced. It runs after the audit, so the audit cannot
        // overwrite these quantities.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fdblProductQuantity = 10, fdblxs2 = 1 where RKD = 'RKD1'"));
        // All five invoices exist unaudited from the start, and unaudited ones do not count. Only
        // the order of the audits below decides which of them fit into the 9.
        for (const auto &[no, quantity] : {std::pair{"CFD1", 5}, std::pair{"CFD2", 4}, std::pair{"CFD3", 1}, std::pair{"CFD4", 3},
                                           std::pair{"CFD5", 3}}) {
            const QVariantMap p{{QStringLiteral("no"), QString::fromLatin1(no)}, {QStringLiteral("q"), double(quantity)},
                                {QStringLiteral("m"), quantity * 2.0}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}};
            con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fstr5, fbitIsCheck, "
                                       "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney) values (:no, 'S001', '供应商一', '未定', 0, "
                                       ":d, 1, :m, :m)"),
                        p);
            // Source number RKD1 and source line '1' tie each invoice line to the one receipt line
            // they all compete for.
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstr1, fstrSrcId, "
                                       "fstrSrcOrder, fdblproductquantity, fdbl5, fdblWBMoney, fdblProductMoney) values (:no, 1, 'M9', 'rkd', "
                                       "'RKD1', '1', :q, :q, :m, :m)"),
                        p);
        }
        // Takes the connection as a parameter, so the same call can run on the second connection
        // too. Success reads "0 " with a trailing space, because the empty message still follows
        // the code; no result row at all reads "none".
        auto answer = [](db::Connection &c, const QString &no) {
            auto r = c.exec(QStringLiteral("select return_value, returnstr from SP_CALC_CFD('1', :k, :no, '测试员', :d)"),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("no"), no},
                             {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            return r.next() ? QStringLiteral("%1 %2").arg(r.value(0).toInt()).arg(r.value(1).toString()) : QStringLiteral("none");
        };
        const QString refused = QStringLiteral("1 第1行的发票数量超出入库单RKD1第1行的入库数量");
        QCOMPARE(answer(con, QStringLiteral("CFD1")), QStringLiteral("0 "));
        QCOMPARE(answer(con, QStringLiteral("CFD2")), QStringLiteral("0 "));
        // 5 + 4 already make 9, so 1 more would be 10 and is refused. The line must still read 9/9
        // afterwards.
        QCOMPARE(answer(con, QStringLiteral("CFD3")), refused);
        QCOMPARE(invoiced(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("9/9")});
        // Brings the line back to 5, leaving room for 4: one of the two invoices of 3 fits, both
        // together do not.
        QCOMPARE(auditInvoice(QStringLiteral("CFD2"), false), 0);

        // The transaction stays open after this audit, so its result of 5 + 3 = 8 is not yet
        // visible to the other connection.
        con.begin();
        QCOMPARE(answer(con, QStringLiteral("CFD4")), QStringLiteral("0 "));
        QString second;
        // The lambda writes into second while this test goes on, so second may be read only after
        // join() has returned. It is declared before the connection for the same reason, to
        // outlive it.
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) { second = answer(c, QStringLiteral("CFD5")); });
        // The second audit waits on the receipt this transaction holds.
        QVERIFY(other.waitBlockedOrDone(con));
        // The wait above ends both when the other side is blocked and when it is done; this check
        // rules out that it got through without waiting.
        QVERIFY(!other.finishedEarly());
        // Must come before join(): the second audit waits for this transaction, so joining first
        // would leave both sides waiting for each other.
        con.commit();
        QCOMPARE(other.join(), QString());
        // Once released, the second audit has to count the 8 just committed: 8 + 3 = 11 exceeds 9.
        // A decision based on the earlier 5 would have let it through as 8.
        QCOMPARE(second, refused);
        QCOMPARE(invoiced(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("8/8")});
        // CFD1 and CFD4 remain audited; CFD2 was taken back, and CFD3 and CFD5 were refused.
        QCOMPARE(figure(con, QStringLiteral("select count(*) from Cggl_CgglFareMaster where coalesce(fbitIsCheck, 0) <> 0")), 2.0);
    }

    // The demo company's audited invoice un-audits and audits again to the figures it was loaded
    // with; its open invoice is offered nothing more of its receipt's lines than they hold.
    void demo()
    {
        INVOICE_ENV_OF(Demo);
        // Quantity and count move separately in the demo data, 0.27501 against 4000, so a mix-up
        // of the two columns would show here; in the other tests both are equal.
        const QStringList loaded = invoiced(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000002")));
        QCOMPARE(loaded, QStringList{QStringLiteral("0.27501/4000")});
        QCOMPARE(auditInvoice(testsupport::demoNo(QStringLiteral("CFD"), -12, QStringLiteral("000001")), false), 0);
        // The un-audit must bring both columns to exactly zero, with no remainder from the
        // fractions, before the audit below rebuilds the loaded figures.
        QCOMPARE(invoiced(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000002"))), QStringList{QStringLiteral("0/0")});
        QCOMPARE(auditInvoice(testsupport::demoNo(QStringLiteral("CFD"), -12, QStringLiteral("000001")), true), 0);
        QCOMPARE(invoiced(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000002"))), loaded);
        QCOMPARE(figure(con, QStringLiteral("select fdblwqje1 from Cggl_CgglFareMaster where CFD = '%1'").arg(testsupport::demoNo(QStringLiteral("CFD"), -12, QStringLiteral("000001")))), 1705.06);
        // The open invoice has to pass the received-quantity limit as loaded; a result of 0 here
        // already shows that its lines fit.
        QCOMPARE(auditInvoice(testsupport::demoNo(QStringLiteral("CFD"), -12, QStringLiteral("000002")), true), 0);
        QCOMPARE(invoiced(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001"))),
                 (QStringList{QStringLiteral("0.343763/5000"), QStringLiteral("80/2")}));
    }

    // A fee invoice (fee kind fstr1 set) saves without lines, with its own number, and takes over
    // the user's pending fee rows in its save; deleted, it frees them again.
    void feeInvoice()
    {
        INVOICE_ENV;
        // Two rows belong to this user and bill type, one pending with an empty number and one
        // with null, as both forms count. The row of another user and the one of bill type RKD
        // must stay untouched.
        con.executeScript(QStringLiteral(
            "insert into Base_AddFare (fstrBillType, fstrBillNumber, fstrFyName, fdblMoney, fstr5) values "
            "  ('CFD', '', '运费', 30, '测试员'), ('CFD', null, '装卸费', 12, '测试员'), ('CFD', '', '运费', 8, '别人'), "
            "  ('RKD', '', '运费', 5, '测试员');\n"));
        const QString pending = QStringLiteral("select count(*) from Base_AddFare where coalesce(fstrBillNumber, '') = ''");
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        w.master()->setValue(QStringLiteral("fstr1"), QStringLiteral("运费"));
        // 42 equals the 30 and 12 of the user's own two pending rows.
        w.master()->setValue(QStringLiteral("fdbl9"), 42.0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w.master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString no = w.master()->value(QStringLiteral("CFD")).toString().trimmed();
        QVERIFY(no.startsWith(QStringLiteral("CFD")));
        // Of the four pending rows two now carry the invoice number, and the other two are still
        // pending.
        QCOMPARE(figure(con, QStringLiteral("select count(*) from Base_AddFare where fstrBillNumber = '%1'").arg(no)), 2.0);
        QCOMPARE(figure(con, pending), 2.0);
        // The save has audited the invoice, so it is un-audited first to allow the deletion.
        QCOMPARE(auditInvoice(no, false), 0);
        // The un-audit went past the window, so the bill is loaded again for the window to see the
        // new state. The enabling of the delete action is then waited for rather than expected at
        // once.
        w.OpenBill(no);
        QTRY_VERIFY(w.DelBillAct->isEnabled());
        dlg.answerYesNo(true);
        w.DelBillAct->trigger();
        QCOMPARE(figure(con, QStringLiteral("select count(*) from Cggl_CgglFareMaster where CFD = '%1'").arg(no)), 0.0);
        // Back to four: the deletion clears the number from the fee rows and does not delete them
        // with the invoice.
        QCOMPARE(figure(con, pending), 4.0);
    }

    // The discount edits: an amount of 50 on 1000 gives the rate 5 and the total 950.
    void discountTyping()
    {
        INVOICE_ENV;
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fdbl1"), 1000.0);
        auto *amount = w.findChild<QLineEdit *>(QStringLiteral("fdbl4Edt"));
        QVERIFY(amount);
        amount->setFocus();
        // Typing then replaces whatever the edit shows instead of adding to it.
        amount->selectAll();
        // Neither Enter nor a change of focus follows, so rate and total have to keep up with the
        // typing itself: 50 / 1000 gives 5 %, and 1000 - 50 = 950.
        QTest::keyClicks(amount, QStringLiteral("50"));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl3")).toDouble(), 5.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 950.0);
    }
    // The payment-terms list of an invoice and of a receipt: the edit refuses typing; its button shows the payment conditions
    // by days with the new-entry row last; a term walked to with the arrow keys and taken with
    // Enter fills the header's terms, and the settlement date counts from the login month
    // without the reconciliation day (login on the 27th, reconciliation day 26). A click on the
    // window elsewhere closes the list.
    void payTermsList_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("months");
        QTest::addColumn<QDate>("due");
        // Two windows by two terms make four rows, as the list has to behave the same in both.
        for (bool receipt : {false, true}) {
            const char *window = receipt ? "receipt" : "invoice";
            // 27 March plus 5 days is 1 April. The monthly term goes one month on from March to
            // its 10th, 10 April; the login day lies past reconciliation day 26, yet this does not
            // push the date on by a further month.
            QTest::addRow("%s/by bill", window) << receipt << 0 << QStringLiteral("货到5天") << QStringLiteral("按单据付款") << 5.0 << 0.0
                                                << QDate(2026, 4, 1);
            QTest::addRow("%s/by month", window) << receipt << 1 << QStringLiteral("月结10号") << QStringLiteral("月结") << 10.0 << 1.0
                                                 << QDate(2026, 4, 10);
        }
    }
    void payTermsList()
    {
        QFETCH(bool, receipt);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(double, days);
        QFETCH(double, months);
        QFETCH(QDate, due);
        INVOICE_ENV;
        // Both values are program-wide and are set before the window is created and the term
        // chosen, since the due date depends on them.
        LoginDate = QDate(2026, 3, 27);
        ReconcileDay = QStringLiteral("26");
        // Inserted in the wrong order by days, so the expected order proves sorting. The third row
        // is of kind 收款 and must not appear in a purchase list.
        con.execute(QStringLiteral(
            "insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fdbl1, fstr1) values "
            "('P2', '月结10号', 10, '月结', 1, '付款'), ('P1', '货到5天', 5, '按单据付款', 0, '付款'), "
            "('R1', '收款条件', 1, '按单据付款', 0, '收款')"));
        // Held through the common base class, so everything below runs unchanged against either
        // window.
        std::unique_ptr<TPurc_DocuFrm> window;
        if (receipt)
            window = std::make_unique<TPurc_InStorage_DocuFrm>();
        else
            window = std::make_unique<TPurc_Invoice_EdtFrm>();
        TPurc_DocuFrm &w = *window;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        auto *terms = w.findChild<widgets::DbEdit *>(QStringLiteral("fstrFkModeidEdt"));
        QVERIFY(terms && !w.ListGrd->isVisible());
        terms->setFocus();
        QTest::keyClicks(terms, QStringLiteral("abc"));
        // The typed letters must not reach the header field; a term can only come from the list.
        QVERIFY(w.master()->value(QStringLiteral("fstrFkModeid")).toString().isEmpty());

        auto *button = terms->findChild<QToolButton *>();
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(w.ListGrd->isVisible());
        db::DataSet *rows = w.ListGrd->dataSet();
        QVERIFY(rows && rows->isActive());
        QStringList offered;
        for (int r = 0; r < rows->recordCount(); ++r)
            offered << rows->valueAt(r, 0).toString();
        QCOMPARE(offered, (QStringList{QStringLiteral("货到5天"), QStringLiteral("月结10号"), QStringLiteral("新记录")}));
        QCOMPARE(rows->currentRow(), 0);
        // The focus may sit in the grid or in a child widget of it; either way the arrow keys
        // below reach the list.
        QVERIFY(w.ListGrd->hasFocus() || w.ListGrd->isAncestorOf(QApplication::focusWidget()));
        // The list opens on its first row, so the row number of the test data is also the number
        // of steps down.
        for (int i = 0; i < row; ++i)
            testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!w.ListGrd->isVisible());
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        db::DataSet &m = *w.master();
        QCOMPARE(m.value(QStringLiteral("fstrFkModeid")).toString(), name);
        QCOMPARE(m.value(QStringLiteral("fstrFkMode")).toString(), mode);
        QCOMPARE(m.value(QStringLiteral("fdblFkTs")).toDouble(), days);
        QCOMPARE(m.value(QStringLiteral("fdblFkMonth")).toDouble(), months);
        QCOMPARE(m.value(QStringLiteral("fdatjsDate")).toDateTime().date(), due);
        QCOMPARE(terms->text(), name);
        // The focus stays in the terms after Return: F2 there opens the list again.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(terms));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(w.ListGrd->isVisible());
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!w.ListGrd->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(w.ListGrd->isVisible());
        // Opened again, the list stands on the term already chosen, not on the first row.
        QCOMPARE(w.ListGrd->dataSet()->value(QStringLiteral("PCName")).toString(), name);
        auto *memo = w.findChild<QLineEdit *>(QStringLiteral("fstrMemoEdt"));
        QVERIFY(memo);
        QTest::mouseClick(memo, Qt::LeftButton);
        QVERIFY(!w.ListGrd->isVisible());
    }

    // The picture beside the supplier code shows while the invoice has a supplier and opens the
    // supplier card on its first page at that supplier.
    void supplierCard()
    {
        INVOICE_ENV;
        RegisterWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm"), WindowKind::Edit,
                       [] { return new TBaseData_SupplierCard_DocuFrm; });
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values "
                                   "('S001', '供应商一'), ('S002', '供应商二')"));
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(w.SupplierCardBtn && !w.SupplierCardBtn->isVisible());
        // Picks the second row rather than the first, so a card that merely opened at its first
        // record would not match the chosen supplier.
        dlg.onModal([](QWidget *p) {
            auto *picker = static_cast<TVazozodarir_FormatSelFrm *>(p);
            p->show();
            const bool ok = testsupport::clickCell(picker->SelGrd, 1, QStringLiteral("fstrSupplyID"));
            p->hide();
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("SupplierBtn")), Qt::LeftButton);
        const QString supplier = w.master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed();
        QVERIFY(!supplier.isEmpty());
        QVERIFY(w.SupplierCardBtn->isVisible());
        QString shown;
        int page = -1;
        // Both results start with values that cannot match, an empty code and page -1, so a wrong
        // window, an empty data set or a missing page control fails the comparisons instead of
        // crashing the handler.
        dlg.onModal([&](QWidget *p) {
            auto *card = qobject_cast<TBaseData_SupplierCard_DocuFrm *>(p);
            if (card && card->dataSet() && card->dataSet()->isActive() && !card->dataSet()->isEmpty())
                shown = card->dataSet()->value(QStringLiteral("fstrSupplyID")).toString().trimmed();
            if (auto *pages = p->findChild<QTabWidget *>(QStringLiteral("PageCtl")))
                page = pages->currentIndex();
            return 0;
        });
        QTest::mouseClick(w.SupplierCardBtn, Qt::LeftButton);
        QCOMPARE(shown, supplier);
        QCOMPARE(page, 0);
    }

    // Releasing the mouse on a line without material code moves to the first such line, in its
    // material-code column; on a line with a material the click stays where it was.
    void releaseOnLineWithoutMaterial_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("landed");
        QTest::newRow("third line, no material") << 2 << 1;
        QTest::newRow("second line, no material") << 1 << 1;
        QTest::newRow("first line, material") << 0 << 0;
    }
    void releaseOnLineWithoutMaterial()
    {
        QFETCH(int, clicked);
        QFETCH(int, landed);
        INVOICE_ENV;
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        db::DataSet &d = *w.detail();
        const QStringList materials{QStringLiteral("M1"), QString(), QString()};
        for (int i = 0; i < materials.size(); ++i) {
            // Reuses a line the new invoice may already have and appends the rest, so the row
            // numbers match the list; the count of 3 below confirms it.
            if (i >= d.recordCount()) {
                d.append();
            } else {
                d.moveTo(i);
                d.edit();
            }
            // Lines without material still get a name, so they are not blank, and it is the
            // missing code alone that causes the move.
            d.setValue(QStringLiteral("fstrProductID"), materials.at(i));
            d.setValue(QStringLiteral("fstrProductName"), materials.at(i).isEmpty() ? QStringLiteral("手工行") : QStringLiteral("铜版纸"));
            d.post();
        }
        QCOMPARE(d.recordCount(), 3);
        testsupport::clickCell(w.DBGridEh1, clicked, QStringLiteral("fstrProductName"));
        // Gives the event loop time to carry out a move that may follow the release of the mouse.
        QTest::qWait(20);
        // recNo counts from 1, the test data from 0.
        QCOMPARE(d.recNo() - 1, landed);
        const QString column = w.DBGridEh1->column(w.DBGridEh1->currentColumn())->fieldName();
        // Only the line with a material keeps the clicked column; the others must end in the
        // material-code column even when, as for row 1, the line itself does not change.
        QCOMPARE(column, clicked == 0 ? QStringLiteral("fstrProductName") : QStringLiteral("fstrProductID"));
    }

    // Entering the lines or the other page of a new invoice before its supplier warns and sends
    // the focus to the supplier code; with a supplier nothing is said.
    void supplierFirst_data()
    {
        // The area is either the word grid or the object name of an edit on the second page.
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("withSupplier");
        QTest::newRow("grid without supplier") << "grid" << false;
        QTest::newRow("other page without supplier") << "fstrFaDaoEdt" << false;
        QTest::newRow("grid with supplier") << "grid" << true;
    }
    void supplierFirst()
    {
        QFETCH(QString, area);
        QFETCH(bool, withSupplier);
        INVOICE_ENV;
        TPurc_Invoice_EdtFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        if (withSupplier) {
            w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
            w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        }
        // Counting from here keeps messages shown while the window was being set up out of the
        // result.
        const qsizetype before = dlg.texts(Kind::Message).size();
        if (area == QLatin1String("grid")) {
            // A new invoice has no line yet: the click goes to the grid itself.
            QTest::mouseClick(w.DBGridEh1->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        } else {
            // The edit lies on the other page and can be clicked only once that page is in front.
            QTest::mouseClick(w.SecondTabImg, Qt::LeftButton);
            auto *edit = w.findChild<QWidget *>(area);
            QVERIFY(edit && edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        if (withSupplier) {
            QCOMPARE(dlg.texts(Kind::Message).size(), before);
            return;
        }
        // Any growth is accepted, as the warning may come more than once on the way; the last
        // message and the final focus are what count.
        QVERIFY(dlg.texts(Kind::Message).size() > before);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("'供应商'不能为空"));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("fstrSupplyIDEdt"));
    }
};

// The class is declared in this source file, so its moc file is included below it, after the full
// declaration it refers to.
TAVREL_TEST(PurchaseInvoiceTest);
#include "PurchaseInvoiceTest.moc"
