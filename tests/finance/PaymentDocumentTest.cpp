// The payment window on PostgreSQL: open items by payables basis, customer and staff payees,
// typing, allocation, the save refusals in their order, the automatic audit of a payment without
// money, money lines following the bill's number, closed-bill refusals, adjustment and the
// windows it opens by class name (stand-ins here).
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_Payment_DocuUnt.h"
#include "platform/widgets/DataGrid.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QToolButton>
#include "tests/core/DocFixture.h"
#include "tests/finance/AdvanceMatchList.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

#define PAYMENT_ENV                                                                                                    \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seed(con);                                                                                                         \
    ScriptedDialogService dlg

namespace {
// Supplier S1 with an opening payable (80 on the invoice basis, 90 on the receipt basis), an
// audited advance P1 with 200 unused (P2 used up, P3 not audited), invoices CFD1 (500 open),
// CFD2 (paid), CFD3 (not audited), receipts RKD1 (采购入库, 400 open), RKD2 (委外入库, 150 open),
// RKD3 (paid); customer C1 with an advance receipt K1 (70 unused) and a used one K2; staff E1.
void seed(db::Connection &con)
{
    con.executeScript(QStringLiteral(
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1);\n"
        "insert into Supply (fstrSupplyID, fstrSupplyName, fstrhb, fstrSupplyContactName, fstrOfficePhotoNumber) values "
        "  ('S1', '甲纸业', '人民币', '王五', '0571-1');\n"
        "insert into Customer (fstrCustomerID, fstrCustomerName, fstrBbtype, fstrCustomerContactName, fstOfficePhotoNumber) "
        "  values ('C1', '甲印务', '人民币', '李四', '0571-2');\n"
        "insert into clerkinfo (fstrClerkID, fstrClerkName) values ('E1', '赵六');\n"
        "insert into Kmb (kmdm, kmmc, fstr1, fstr2, fdbl2) values ('K01', '货款', '付款费用', '采购', 0), "
        "  ('K02', '运费', '付款费用', '费用', 10), ('S01', '销售', '收款费用', '', 0);\n"
        "insert into SupplyINIT (fstrSupplyID, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) values ('S1', 100, 20, 80, 90);\n"
        "update AccountPeriod set fbitIsYFK = 1, fdatYFK = '2026-01-01' where fstrPeriodID = "
        "  (select min(fstrPeriodID) from AccountPeriod);\n"
        "insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fbitIsCheck, fbitFk, fdatMakeDate, "
        "  fdblBillMoney, fdbl3, fdbl4, fstrManualID) values "
        "  ('P1', '供应商', 'S1', '甲纸业', 1, 1, '2026-10-01', 300, 200, 200, '已审核'),"
        "  ('P2', '供应商', 'S1', '甲纸业', 1, 1, '2026-09-01', 100, 100, 0, '已审核'),"
        "  ('P3', '供应商', 'S1', '甲纸业', 0, 1, '2026-09-01', 100, 100, 100, '未定');\n"
        "insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fbitIsCheck, fdatMakeDate, fdatjsDate, fdblBillMoney, fdblwqje1) "
        "  values ('CFD1', 'S1', 1, '2026-11-01', '2026-12-01', 500, 500), ('CFD2', 'S1', 1, '2026-11-01', '2026-12-01', 300, 0),"
        "  ('CFD3', 'S1', 0, '2026-11-01', '2026-12-01', 300, 300);\n"
        "insert into IWarehouseMaster (RKD, fstr4, fstrSupplyID, fbitIsCheck, fdatMakeDate, fdatjsDate, fdblBillMoney, "
        "  fdblwqJE1, fdblwqJE2) values "
        "  ('RKD1', '采购入库', 'S1', 1, '2026-11-02', '2026-12-02', 400, 400, 400),"
        "  ('RKD2', '委外入库', 'S1', 1, '2026-11-03', '2026-12-03', 150, 150, 150),"
        "  ('RKD3', '采购入库', 'S1', 1, '2026-11-04', '2026-12-04', 150, 0, 0);\n"
        "insert into SaleSettleMaster (SKD, fstrCustomerID, fbitIsCheck, fbitFk, fdatMakeDate, fdblBillMoney, fdbl4) values "
        "  ('K1', 'C1', 1, 1, '2026-10-05', 100, 70), ('K2', 'C1', 1, 1, '2026-10-06', 100, 0);\n"));
    PaymentSourceType = QStringLiteral("采购发票");
}

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// The lines as "kind:source:balance".
QStringList lines(TFinan_Payment_DocuFrm &w)
{
    QStringList out;
    db::DataSet &d = *w.detail();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        out << d.value(QStringLiteral("fstr4")).toString().trimmed() + u':' + d.value(QStringLiteral("fstrSrcId")).toString().trimmed()
                   + u':' + QString::number(d.value(QStringLiteral("fdblBalanceMoney")).toDouble());
    }
    return out;
}

bool moveToSource(TFinan_Payment_DocuFrm &w, const QString &src)
{
    db::DataSet &d = *w.detail();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        if (d.value(QStringLiteral("fstrSrcId")).toString().trimmed() == src)
            return true;
    }
    return false;
}

// Types `keys` into the payment cell of the line of `source` as a person does: a click on the
// cell, then each key ("\b" is Backspace; no keys empties the cell); Tab leaves the cell unless
// `leave` is false.
bool typePayment(TFinan_Payment_DocuFrm &w, const QString &source, const QString &keys, bool leave = true)
{
    if (!w.isActiveWindow() && !testsupport::activate(&w))
        return false;
    db::DataSet &d = *w.detail();
    const int idx = d.fieldIndex(QStringLiteral("fstrSrcId"));
    int row = -1;
    for (int r = 0; r < d.recordCount() && row < 0; ++r)
        if (d.valueAt(r, idx).toString().trimmed() == source)
            row = r;
    if (row < 0)
        return false;
    const QString field = QStringLiteral("fdblFKMoney");
    if (keys.isEmpty())
        return testsupport::typeIntoCell(w.DBGridEh1, row, field, QString(), leave ? Qt::Key_Tab : Qt::Key_unknown);
    if (!testsupport::clickCell(w.DBGridEh1, row, field))
        return false;
    for (const QChar ch : keys) {
        if (ch == u'\b')
            testsupport::pressKey(Qt::Key_Backspace);
        else
            testsupport::typeKeys(QString(ch));
    }
    if (leave)
        testsupport::pressKey(Qt::Key_Tab);
    return true;
}

// Types the amount into the line's payment cell, leaves the cell and posts the line.
void pay(TFinan_Payment_DocuFrm &w, const QString &src, double amount)
{
    QVERIFY2(typePayment(w, src, QString::number(amount)), qPrintable(testsupport::focusName()));
    if (w.detail()->isEditing())
        w.detail()->post();
}

// A new supplier payment for S1 with fee item 货款.
void newSupplierPayment(TFinan_Payment_DocuFrm &w)
{
    w.master()->append();
    QVERIFY(w.TakePayee(QStringLiteral("S1")));
    w.TakeFeeItem(QStringLiteral("K01"));
}

// Saves through the save button, answering its question with yes.
QString save(TFinan_Payment_DocuFrm &w, ScriptedDialogService &dlg)
{
    dlg.answerYesNo(true);
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    return w.master()->value(QStringLiteral("FKD")).toString().trimmed();
}

// A window standing in for another helper's dialog: properties are set on it by name.
class StandIn : public QWidget
{
};
} // namespace

class PaymentDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        PaymentSourceType.clear();
        SetOperationLogWriter(nullptr);
        ClearWindowRegistry();
    }

    // A payee code typed into the code box and left with Tab is taken as the picker's choice is,
    // the supplier's open items with it; an unknown code is said and the bill keeps its payee.
    void typedPayeeCodeIsTaken()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        w.resize(1000, 700);
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QCOMPARE(w.master()->value(QStringLiteral("fstrBillType")).toString().trimmed(), QStringLiteral("供应商"));
        auto type = [&](const QString &code) {
            QTest::mouseClick(w.SupplyIdEdt, Qt::LeftButton);
            testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(code);
            testsupport::pressKey(Qt::Key_Tab);
        };
        type(QStringLiteral("S1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed(), QStringLiteral("S1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrSupplyName")).toString().trimmed(), QStringLiteral("甲纸业"));
        QVERIFY(moveToSource(w, QStringLiteral("CFD1")));
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        type(QStringLiteral("S9"));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("供应商不存在,请重新选择供应商")});
        QCOMPARE(w.master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed(), QStringLiteral("S1"));
        QCOMPARE(w.SupplyIdEdt->text().trimmed(), QStringLiteral("S1"));
        w.master()->cancel();
    }

    void openItemsByBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("invoices") << "采购发票"
                                  << QStringList{"期初应付:QCYF:80", "预付款:P1:200", "采购发票:CFD1:500"};
        // The receipts carry their own kind texts.
        QTest::newRow("receipts") << "采购入库"
                                  << QStringList{"期初应付:QCYF:90", "预付款:P1:200", "采购入库:RKD1:400", "委外入库:RKD2:150"};
    }
    void openItemsByBasis()
    {
        PAYMENT_ENV;
        QFETCH(QString, basis);
        PaymentSourceType = basis;
        TFinan_Payment_DocuFrm w;
        w.master()->append();
        QCOMPARE(w.kind(), QStringLiteral("供应商"));
        QVERIFY(w.TakePayee(QStringLiteral("S1")));
        QTEST(lines(w), "expected");
        QCOMPARE(w.master()->value(QStringLiteral("fstrLinkMan")).toString(), QStringLiteral("王五"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrRMBType")).toString(), QStringLiteral("RMB"));
        QCOMPARE(w.AdvanceBalanceEdt->text(), QStringLiteral("200.00"));
        // The opening line: amount as the basis says, the payables-opening date.
        w.detail()->first();
        QCOMPARE(w.detail()->value(QStringLiteral("fdblBillMoney")).toDouble(), basis == QStringLiteral("采购发票") ? 100.0 : 120.0);
        QCOMPARE(w.detail()->value(QStringLiteral("fdatBillDate")).toDate(), QDate(2026, 1, 1));
    }

    // The matched-document button is offered on the earlier advances' lines only.
    void matchButtonOnAdvanceLinesOnly_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("button");
        QTest::newRow("opening payable") << "QCYF" << false;
        QTest::newRow("advance") << "P1" << true;
        QTest::newRow("invoice") << "CFD1" << false;
    }
    void matchButtonOnAdvanceLinesOnly()
    {
        PAYMENT_ENV;
        QFETCH(QString, source);
        PaymentSourceType = QStringLiteral("采购发票");
        TFinan_Payment_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakePayee(QStringLiteral("S1")));
        QVERIFY(moveToSource(w, source));
        w.UpdateControls();
        const widgets::GridColumn *c = w.DBGridEh1->columnByField(QStringLiteral("fstr1"));
        QVERIFY(c && !c->editButtons().isEmpty());
        QTEST(c->editButtons().first().visible, "button");
    }

    // On a new bill the clerk clicks an advance line's 预付款对应单据 cell: the button is there,
    // and the list it opens stands under the cell with every bill number and amount whole.
    void matchListUnderTheAdvanceCell()
    {
        PAYMENT_ENV;
        PaymentSourceType = QStringLiteral("采购发票");
        con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fbitIsCheck, fdatMakeDate, fdatjsDate, "
                                   "fdblBillMoney, fdblwqje1) values ('CFD202612000123', 'S1', 1, '2026-11-05', '2026-12-05', "
                                   "1234567.89, 1000)"));
        TFinan_Payment_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newSupplierPayment(w);
        const int row = w.detail()->locate(QStringLiteral("fstrSrcId"), QStringLiteral("P1")) ? w.detail()->currentRow() : -1;
        QVERIFY(row > 0);
        w.detail()->first();
        const QString faults = financetest::matchListFaults(&w, w.DBGridEh1, row, QStringLiteral("fstr1"), w.ListGrd);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QCOMPARE(w.ListGrd->dataSet()->recordCount(), 2);
        // The clerk walks the list with the keys where the typing is and takes a bill with
        // Return; the lines stay on the advance line.
        const QString second = w.ListGrd->dataSet()->valueAt(1, 0).toString().trimmed();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.ListGrd->isHidden());
        QCOMPARE(w.detail()->currentRow(), row);
        QCOMPARE(w.detail()->value(QStringLiteral("fstr1")).toString().trimmed(), second);
        // The cell shows the bill taken whole beside its button, as the clerk reads it back.
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(edit && edit->text().trimmed() == second, qPrintable(testsupport::focusName()));
        const QMargins m = edit->textMargins();
        const int room = edit->contentsRect().width() - m.left() - m.right() - 4;
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                 qPrintable(QStringLiteral("\"%1\" in %2 px").arg(edit->text()).arg(room)));
    }

    // The fee item box is filled from its list only; like the other list boxes it opens from the
    // keyboard with Alt+Down or F2 (plain Down on the closed box leaves it as it is). The list
    // shows every entry whole, its last too, however many items the plant keeps below the length
    // at which a list scrolls.
    void feeListShowsEveryEntry_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (int n : {2, 5, 7})
            QTest::addRow("%d items, Alt+Down", n) << n << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::addRow("2 items, F2") << 2 << int(Qt::Key_F2) << int(Qt::NoModifier);
    }
    void feeListShowsEveryEntry()
    {
        PAYMENT_ENV;
        QFETCH(int, items);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        for (int i = 3; i <= items; ++i)
            con.execute(QStringLiteral("insert into Kmb (kmdm, kmmc, fstr1, fstr2, fdbl2) values (:c, :n, '付款费用', '费用', 0)"),
                        {{QStringLiteral("c"), QStringLiteral("K1%1").arg(i)}, {QStringLiteral("n"), QStringLiteral("杂费%1").arg(i)}});
        TFinan_Payment_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QTest::mouseClick(w.FeeTypeEdt, Qt::LeftButton);
        const QString before = w.FeeTypeEdt->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(!w.ListGrd->isVisible());
        QCOMPARE(w.FeeTypeEdt->text(), before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(w.ListGrd->isVisible());
        widgets::GridView *v = w.ListGrd->view();
        QCOMPARE(v->model()->rowCount(), items);
        const int shown = v->viewport()->height();
        for (int r = 0; r < items; ++r) {
            const QRect line = v->visualRect(v->model()->index(r, 0));
            QVERIFY2(line.top() >= 0 && line.bottom() < shown,
                     qPrintable(QStringLiteral("entry %1 at %2..%3 of %4 px").arg(r + 1).arg(line.top()).arg(line.bottom()).arg(shown)));
        }
        w.master()->cancel();
    }

    // Entering the lines of a new payment without its payee says so once and takes the clerk to
    // the payee's code, so that the focus coming back does not bring the message again.
    void linesWithoutPayeeGoToTheCode()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QTest::mouseClick(w.DBGridEh1->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("名称"))});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.SupplyIdEdt));
        w.master()->cancel();
    }

    // Return typed on through the header of a new payment without its payee reaches the lines
    // as a click does: the window says what is missing and takes the clerk to the payee's code.
    void enterIntoLinesWithoutPayee()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QTest::mouseClick(w.SupplyIdEdt, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.SupplyIdEdt));
        for (int i = 0; i < 30 && dlg.texts(Kind::Message).isEmpty(); ++i) {
            testsupport::pressKey(Qt::Key_Return);
            if (QApplication::focusWidget() == w.SupplyIdEdt)
                break;
        }
        QCOMPARE(dlg.texts(Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("名称"))});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.SupplyIdEdt));
        w.master()->cancel();
    }

    // Without a payables-opening period the opening line has an empty source date.
    void openingLineWithoutPeriod()
    {
        PAYMENT_ENV;
        con.execute(QStringLiteral("update AccountPeriod set fbitIsYFK = 0"));
        TFinan_Payment_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakePayee(QStringLiteral("S1")));
        w.detail()->first();
        QCOMPARE(w.detail()->value(QStringLiteral("fstrSrcId")).toString(), QStringLiteral("QCYF"));
        QVERIFY(w.detail()->value(QStringLiteral("fdatBillDate")).isNull());
    }

    // A customer payee gets its advance receipts as "预收款" lines, and what is paid on them counts.
    void customerPayeeAdvanceReceipts()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        w.master()->append();
        w.TakeKind(QStringLiteral("客户"));
        QVERIFY(w.TakePayee(QStringLiteral("C1")));
        QCOMPARE(lines(w), QStringList{"预收款:K1:70"});
        QVERIFY(w.LinkManEdt->isVisibleTo(&w));
        pay(w, QStringLiteral("K1"), 70);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 70.0);
        w.TakeFeeItem(QStringLiteral("K01"));
        const QString no = save(w, dlg);
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from StockSettleMaster where FKD = :n"), {{"n", no}}).toDouble(), 70.0);
        QCOMPARE(scalar(con, QStringLiteral("select fstrSupplyID from StockSettleMaster where FKD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("C1"));
    }

    // Payment amounts typed into the grid with real keys: the amount paid follows the text as it
    // changes; "12。5" reads as 12.5; decimals ending in 0 and a trailing "." wait for the next
    // key; Backspace corrects; an emptied cell drops its figure; advance lines never count; a
    // save through the button stores what the window shows.
    void typing_data()
    {
        QTest::addColumn<QStringList>("steps");     // "source=keys", each left with Tab
        QTest::addColumn<QString>("shown");         // the editor's text after the last step's keys
        QTest::addColumn<double>("typing");         // the amount paid while the cell is being typed
        QTest::addColumn<QStringList>("payments");  // "source:amount" of the lines paid
        QTest::addColumn<double>("amount");
        QTest::newRow("whole number") << QStringList{"CFD1=120"} << QStringLiteral("120") << 120.0 << QStringList{"CFD1:120"} << 120.0;
        QTest::newRow("backspace") << QStringList{"CFD1=125\b"} << QStringLiteral("12") << 12.0 << QStringList{"CFD1:12"} << 12.0;
        QTest::newRow("full-width stop") << QStringList{QStringLiteral("CFD1=12。5")} << QStringLiteral("12.5")
                                         << 12.5 << QStringList{"CFD1:12.5"} << 12.5;
        QTest::newRow("decimals ending in 0") << QStringList{"CFD1=12.50"} << QStringLiteral("12.50") << 12.5 << QStringList{"CFD1:12.5"}
                                              << 12.5;
        QTest::newRow("trailing stop waits") << QStringList{"CFD1=12."} << QStringLiteral("12.") << 12.0 << QStringList{"CFD1:12"} << 12.0;
        QTest::newRow("money rounding") << QStringList{"CFD1=100.125"} << QStringLiteral("100.125") << 100.13 << QStringList{"CFD1:100.13"}
                                        << 100.13;
        QTest::newRow("two lines") << QStringList{"QCYF=50", "CFD1=100"} << QStringLiteral("100")
                                   << 150.0 << QStringList{"CFD1:100", "QCYF:50"} << 150.0;
        QTest::newRow("advance line does not count") << QStringList{"CFD1=100", "P1=50"} << QStringLiteral("50")
                                                     << 100.0 << QStringList{"CFD1:100", "P1:50"} << 100.0;
        // "5." and "5.0" wait: the amount keeps 5.5 until the line is posted.
        QTest::newRow("decimals waiting for the post") << QStringList{"CFD1=5.5\b0"} << QStringLiteral("5.0") << 5.5
                                                       << QStringList{"CFD1:5"} << 5.0;
        // A comma makes no number: the line keeps the last number read.
        QTest::newRow("comma") << QStringList{"CFD1=1,5"} << QStringLiteral("1,5") << 1.0 << QStringList{"CFD1:1"} << 1.0;
        QTest::newRow("emptied cell") << QStringList{"QCYF=50", "CFD1=100", "CFD1="} << QString() << 50.0 << QStringList{"QCYF:50"} << 50.0;
    }
    void typing()
    {
        PAYMENT_ENV;
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(double, typing);
        QFETCH(QStringList, payments);
        QFETCH(double, amount);
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        // The advance is used against the open invoice (an advance line is saved with its match).
        QVERIFY(moveToSource(w, QStringLiteral("P1")));
        w.TakeAdvanceMatch(QStringLiteral("CFD1"));
        for (int i = 0; i < steps.size(); ++i) {
            const bool last = i == steps.size() - 1;
            QVERIFY2(typePayment(w, steps[i].section(u'=', 0, 0), steps[i].section(u'=', 1), !last),
                     qPrintable(steps[i] + QStringLiteral(" / focus: ") + testsupport::focusName()));
        }
        QVERIFY2(w.DBGridEh1->editor(), qPrintable(testsupport::focusName()));
        QCOMPARE(w.DBGridEh1->editorText(), shown);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), typing);
        testsupport::pressKey(Qt::Key_Tab);

        const QString no = save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        // The lines as the window holds them once saved.
        QStringList got;
        db::DataSet &d = *w.detail();
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, d.fieldIndex(QStringLiteral("fdblFKMoney"))).toDouble() != 0)
                got << d.valueAt(r, d.fieldIndex(QStringLiteral("fstrSrcId"))).toString().trimmed() + u':'
                           + QString::number(d.valueAt(r, d.fieldIndex(QStringLiteral("fdblFKMoney"))).toDouble());
        got.sort();
        QCOMPARE(got, payments);
        QCOMPARE(w.AmountEdt->text().toDouble(), amount);
        QCOMPARE(scalar(con, QStringLiteral("select fdbl1 from StockSettleMaster where FKD = :n"), {{"n", no}}).toDouble(), amount);
        QStringList stored;
        auto r = con.exec(QStringLiteral("select fstrSrcId, fdblFKMoney from StockSettleDetail where FKD = :n order by fstrSrcId"),
                          {{"n", no}});
        while (r.next())
            stored << r.value(0).toString().trimmed() + u':' + QString::number(r.value(1).toDouble());
        QCOMPARE(stored, payments);
    }

    // The advance typed into its edit counts in the amount paid beside the typed lines.
    void advanceTypedBesideLines()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        pay(w, QStringLiteral("CFD1"), 12.5);
        pay(w, QStringLiteral("P1"), 50);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 12.5);
        QTest::mouseClick(w.AdvanceChk, Qt::LeftButton, Qt::NoModifier, QPoint(6, w.AdvanceChk->height() / 2));
        QVERIFY(w.AdvanceEdt->isVisible());
        QTest::mouseClick(w.AdvanceEdt, Qt::LeftButton);
        testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("30"));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 42.5);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), 30.0);
    }

    void copyBalance()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        QVERIFY(moveToSource(w, QStringLiteral("CFD1")));
        w.CopyBalance();
        QCOMPARE(w.detail()->value(QStringLiteral("fdblFKMoney")).toDouble(), 500.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 500.0);
    }

    void allocation_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("matched");
        QTest::addColumn<QList<double>>("paid"); // QCYF, P1, CFD1
        QTest::addColumn<double>("advance");
        QTest::newRow("300 over 80 and 500") << 300.0 << "" << QList<double>{80, 0, 220} << 0.0;
        QTest::newRow("1000 leaves an advance") << 1000.0 << "" << QList<double>{80, 0, 500} << 420.0;
        // A matched advance is used whole and does not consume the amount.
        QTest::newRow("matched advance") << 300.0 << "CFD1" << QList<double>{80, 200, 220} << 0.0;
    }
    void allocation()
    {
        PAYMENT_ENV;
        QFETCH(double, amount);
        QFETCH(QString, matched);
        QFETCH(QList<double>, paid);
        QFETCH(double, advance);
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        if (!matched.isEmpty()) {
            QVERIFY(moveToSource(w, QStringLiteral("P1")));
            w.TakeAdvanceMatch(matched);
            w.detail()->post();
        }
        w.master()->setValue(QStringLiteral("fdbl1"), amount);
        w.Allocate();
        QList<double> got;
        for (const char *src : {"QCYF", "P1", "CFD1"}) {
            QVERIFY(moveToSource(w, QLatin1String(src)));
            got << w.detail()->value(QStringLiteral("fdblFKMoney")).toDouble();
        }
        QCOMPARE(got, paid);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl3")).toDouble(), advance);
        QCOMPARE(w.master()->value(QStringLiteral("fbitFk")).toBool(), advance > 0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), amount);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("no payee") << 0 << "'名称'不能为空";
        QTest::newRow("no fee item") << 1 << "'费用项目'不能为空";
        QTest::newRow("lines but no amount") << 2 << "'金额'不能为空";
    }
    void saveRefusals()
    {
        PAYMENT_ENV;
        QFETCH(int, step);
        QFETCH(QString, message);
        TFinan_Payment_DocuFrm w;
        w.master()->append();
        // Each case fills what the earlier checks ask for.
        if (step >= 1)
            QVERIFY(w.TakePayee(QStringLiteral("S1")));
        if (step >= 2) {
            w.TakeFeeItem(QStringLiteral("K01"));
            pay(w, QStringLiteral("QCYF"), 50);
            pay(w, QStringLiteral("CFD1"), -50);
        }
        dlg.answerYesNo(true);
        w.SavePayment();
        QCOMPARE(dlg.texts(Kind::Message).value(0), message);
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from StockSettleMaster")).toInt(), 3);
    }

    // Only a "预付款" line written off: no money, so the save audits it at once.
    void advanceOnlyPaymentAuditedAtSave()
    {
        PAYMENT_ENV;
        QList<BillAuditRequest> audits;
        SetBillAuditStep([&](const BillAuditRequest &r) {
            audits << r;
            return LocalBillAudit(con, r);
        });
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        QVERIFY(moveToSource(w, QStringLiteral("P1")));
        w.TakeAdvanceMatch(QStringLiteral("CFD1"));
        pay(w, QStringLiteral("P1"), 200);
        const QString no = save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(audits.size(), 1);
        QCOMPARE(audits[0].billNo, no);
        QCOMPARE(audits[0].flag, QStringLiteral("1"));
        QCOMPARE(audits[0].stateField, QStringLiteral("fstrManualID"));
        auto r = con.exec(QStringLiteral("select fdbl1, fdblBillMoney, fbitIsCheck from StockSettleMaster where FKD = :n"), {{"n", no}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 0.0);
        QCOMPARE(r.value(1).toDouble(), 0.0);
        QCOMPARE(r.value(2).toInt(), 1);
        // Only the written-off line is stored, numbered 1.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fintOrder || ':' || fstrSrcId || ':' || fstr1, ',') "
                                            "from StockSettleDetail where FKD = :n"),
                        {{"n", no}})
                     .toString(),
                 QStringLiteral("1:P1:CFD1"));
    }

    // The same through the server's audit: the advance and the matched invoice are used at save,
    // and un-auditing gives them back.
    void advanceOnlyPaymentThroughServerAudit()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        QVERIFY(moveToSource(w, QStringLiteral("P1")));
        w.TakeAdvanceMatch(QStringLiteral("CFD1"));
        pay(w, QStringLiteral("P1"), 150);
        const QString no = save(w, dlg);
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        auto figures = [&con] {
            return QList<double>{
                scalar(con, QStringLiteral("select fdbl4 from StockSettleMaster where FKD = 'P1'")).toDouble(),
                scalar(con, QStringLiteral("select fdblwqje1 from Cggl_CgglFareMaster where CFD = 'CFD1'")).toDouble()};
        };
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from StockSettleMaster where FKD = :n"), {{"n", no}}).toInt(), 1);
        QCOMPARE(figures(), (QList<double>{50, 350}));
        QVERIFY(w.master()->value(QStringLiteral("fbitIsCheck")).toBool());
        w.CheckActExecute();
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from StockSettleMaster where FKD = :n"), {{"n", no}}).toInt(), 0);
        QCOMPARE(figures(), (QList<double>{200, 500}));
    }

    // An advance line used without the bill it is matched to cannot be audited: the save refuses
    // it, naming the line, before anything is written.
    void advanceWithoutMatchRefusedAtSave()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        pay(w, QStringLiteral("P1"), 200);
        save(w, dlg);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("第1行没有对应单据")});
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from StockSettleMaster")).toInt(), 3);
        QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from StockSettleMaster where FKD = 'P1'")).toDouble(), 200.0);
    }

    // Picking another payee kind from the list takes the cleared payee's lines away: a staff
    // payment carries no supplier's write-offs, and the supplier picked again gets its items.
    void kindChangeClearsTheLines()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        newSupplierPayment(w);
        QCOMPARE(w.detail()->recordCount(), 3);
        pay(w, QStringLiteral("CFD1"), 100);
        auto chooseKind = [&](const QString &kind) {
            QToolButton *button = nullptr;
            for (QToolButton *b : w.KindEdt->findChildren<QToolButton *>())
                if (b->isVisible())
                    button = b;
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(w.ListBox->isVisible());
            const QList<QListWidgetItem *> items = w.ListBox->findItems(kind, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            const QRect at = w.ListBox->visualItemRect(items.first());
            QTest::mouseClick(w.ListBox->viewport(), Qt::LeftButton, {}, at.center());
        };
        chooseKind(QStringLiteral("员工"));
        QCOMPARE(w.kind(), QStringLiteral("员工"));
        QCOMPARE(w.detail()->recordCount(), 0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 0.0);
        chooseKind(QStringLiteral("供应商"));
        QVERIFY(w.TakePayee(QStringLiteral("S1")));
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(lines(w), (QStringList{"期初应付:QCYF:80", "预付款:P1:200", "采购发票:CFD1:500"}));
        w.master()->cancel();
    }

    // A new payment shows the number its save will most likely draw and uses none up: closed
    // unsaved it leaves no gap; when another workstation takes the number meanwhile, the save
    // draws the next one and leaves that bill's money lines where they are.
    void numberDrawnAtSave()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        const QString shown = w.master()->value(QStringLiteral("FKD")).toString().trimmed();
        w.master()->cancel();
        newSupplierPayment(w);
        QCOMPARE(w.master()->value(QStringLiteral("FKD")).toString().trimmed(), shown);
        const QString taken = GetNextBillNo(con, QStringLiteral("FKD"));
        QCOMPARE(taken, shown);
        con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fbitIsCheck, "
                                   "fstrManualID) values (:n, '供应商', 'S1', '甲纸业', 0, '未定')"),
                    {{"n", taken}});
        con.execute(QStringLiteral("insert into WasteBook (BillNo, fstrMakePerson, fstrMakePersonID, CwOutMoney) values (:n, :u, :id, 30)"),
                    {{"n", taken}, {"u", LoginUserName}, {"id", LoginUserId}});
        pay(w, QStringLiteral("CFD1"), 100);
        const QString no = save(w, dlg);
        QVERIFY(no != taken);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from StockSettleMaster where FKD = :n"), {{"n", no}}).toInt(), 1);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WasteBook where BillNo = :n"), {{"n", taken}}).toInt(), 1);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WasteBook where BillNo = :n"), {{"n", no}}).toInt(), 0);
    }

    // The source and due dates show their day, also for a bill made at a time of day.
    void dateColumnsShowDays()
    {
        PAYMENT_ENV;
        con.execute(QStringLiteral("update Cggl_CgglFareMaster set fdatMakeDate = '2026-11-01 11:00:00', "
                                   "fdatjsDate = '2026-12-17 04:09:36' where CFD = 'CFD1'"));
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        QVERIFY(moveToSource(w, QStringLiteral("CFD1")));
        const int row = w.detail()->currentRow();
        auto shown = [&](const char *field) {
            const int c = w.DBGridEh1->columnIndex(w.DBGridEh1->columnByField(QLatin1String(field)));
            return c < 0 ? QStringLiteral("(no column)") : w.DBGridEh1->model()->displayText(row, c);
        };
        QCOMPARE(shown("fdatBillDate"), QStringLiteral("2026-11-01"));
        QCOMPARE(shown("fDatGathering"), QStringLiteral("2026-12-17"));
        w.master()->cancel();
    }

    // A payment with money waits for its settlement dialog.
    void paymentWithMoneyNotAuditedAtSave()
    {
        PAYMENT_ENV;
        int audits = 0;
        SetBillAuditStep([&](const BillAuditRequest &) {
            ++audits;
            return BillAuditResult{};
        });
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        pay(w, QStringLiteral("CFD1"), 300);
        w.master()->setValue(QStringLiteral("fdblRMBHL"), 0.0);
        const QString no = save(w, dlg);
        QCOMPARE(audits, 0);
        // A rate of 0 counts as 1.
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from StockSettleMaster where FKD = :n"), {{"n", no}}).toDouble(),
                 300.0);
        // Also the audit command (功能 → 审核单据) leaves it to the dialog, and says so.
        const qsizetype before = dlg.texts(Kind::Message).size();
        w.CheckAct->trigger();
        QCOMPARE(audits, 0);
        QCOMPARE(dlg.texts(Kind::Message).mid(before),
                 QStringList{QStringLiteral("有金额的付款单由“付款”审核：请点“付款”录入付款方式，合计达到单据金额时即审核")});
        QVERIFY(w.SkBtn->isEnabled());
    }

    void staffPaymentWithJobTicket()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        w.show();
        w.master()->append();
        w.TakeKind(QStringLiteral("员工"));
        QCOMPARE(w.CodeLab->text(), QStringLiteral("工号"));
        QCOMPARE(w.NameLab->text(), QStringLiteral("姓名"));
        QVERIFY(!w.LinkManEdt->isVisible());
        QVERIFY(!w.AdvanceChk->isVisible());
        QVERIFY(w.JobTicketBtn->isVisible());
        QVERIFY(w.TakePayee(QStringLiteral("E1")));
        w.TakeJobTicket(QStringLiteral("GZD000001"));
        w.TakeFeeItem(QStringLiteral("K02"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr5")).toString(), QStringLiteral("费用"));
        QCOMPARE(w.master()->value(QStringLiteral("fdblPaymentMoney")).toDouble(), 10.0);
        w.master()->setValue(QStringLiteral("fdbl1"), 100.0);
        const QString no = save(w, dlg);
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
        auto r = con.exec(QStringLiteral("select fstrSupplyName, fstrFKD, fdblBillMoney, fbitIsCheck, fstrBillType "
                                         "from StockSettleMaster where FKD = :n"),
                          {{"n", no}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("赵六"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("GZD000001"));
        QCOMPARE(r.value(2).toDouble(), 100.0);
        QCOMPARE(r.value(3).toInt(), 0);
        QCOMPARE(r.value(4).toString(), QStringLiteral("员工"));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from StockSettleDetail where FKD = :n"), {{"n", no}}).toInt(), 0);
    }

    // The bill keeps the number it showed when it was made, so the money lines entered under it
    // before the save stay with it; deleting the bill deletes them and no other bill's.
    void moneyLinesFollowAndGo()
    {
        PAYMENT_ENV;
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        const QString first = w.master()->value(QStringLiteral("FKD")).toString().trimmed();
        con.execute(QStringLiteral("insert into WasteBook (BillNo, fstrMakePerson, CwOutMoney) values (:a, '测试员', 100), "
                                   "(:b, '别人', 5), ('OTHER', '测试员', 7)"),
                    {{"a", first}, {"b", first}});
        pay(w, QStringLiteral("CFD1"), 100);
        const QString no = save(w, dlg);
        QCOMPARE(no, first);
        QVERIFY2(no.endsWith(QStringLiteral("0001")), qPrintable(no));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WasteBook where BillNo = :n"), {{"n", no}}).toInt(), 2);
        dlg.answerYesNo(true);
        w.DelBillActExecute();
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from StockSettleMaster where FKD = :n"), {{"n", no}}).toInt(), 0);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WasteBook where BillNo = :n"), {{"n", no}}).toInt(), 0);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WasteBook")).toInt(), 1);
    }

    void closedBillRefusals_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("kind list") << 0 << "不能修改，请先消审单据";
        QTest::newRow("kind pick") << 1 << "不能修改，请先消审单据";
        QTest::newRow("advance match") << 2 << "不能修改，请先消审单据";
        QTest::newRow("typing") << 3 << "不能修改，请先消审单据";
        QTest::newRow("copy balance") << 4 << "不能修改，请先消审单据";
        QTest::newRow("payee after lines") << 5 << "已经输入凭证,不能更换供应商";
        QTest::newRow("job ticket") << 6 << "不能修改，请先消审单据";
    }
    void closedBillRefusals()
    {
        PAYMENT_ENV;
        QFETCH(int, command);
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fbitIsCheck, fdbl1, fdbl3, "
            "  fdblBillMoney, fstrManualID, fstrFeeType) values ('A1', '供应商', 'S1', '甲纸业', 1, 50, 0, 50, '已审核', '货款');\n"
            "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblBalanceMoney, fdblFKMoney) values "
            "  ('A1', 1, '预付款', 'P1', 200, 50);\n"));
        TFinan_Payment_DocuFrm w;
        w.OpenBill(QStringLiteral("A1"));
        QVERIFY(!w.master()->isEmpty());
        w.detail()->first();
        switch (command) {
        case 0: w.ShowKindList(); break;
        case 1: w.TakeKind(QStringLiteral("客户")); break;
        case 2: w.TakeAdvanceMatch(QStringLiteral("CFD1")); break;
        case 3: QVERIFY(typePayment(w, QStringLiteral("P1"), QStringLiteral("5"))); break;
        case 4: w.CopyBalance(); break;
        case 5: w.PayeePick(); break;
        case 6: w.TakeJobTicket(QStringLiteral("G1")); break;
        }
        QTEST(dlg.texts(Kind::Message).value(0), "message");
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(w.kind(), QStringLiteral("供应商"));
        QVERIFY(w.detail()->value(QStringLiteral("fstr1")).isNull());
    }

    // "调整" on an advance closes it (the closing is logged) and drops the line; on another item
    // it opens the payable adjustment by class name and reloads the items after a success.
    void adjust()
    {
        PAYMENT_ENV;
        RegisterWindow(QStringLiteral("TFinan_NotPayement_DocuListRepFrm"), WindowKind::Edit, [] { return new StandIn; });
        QStringList logged;
        SetOperationLogWriter([&](const QString &t) { logged << t; });
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        QVERIFY(moveToSource(w, QStringLiteral("P1")));
        dlg.answerYesNo(true);
        w.AdjustLine();
        QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from StockSettleMaster where FKD = 'P1'")).toDouble(), 0.0);
        QVERIFY(!moveToSource(w, QStringLiteral("P1")));
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged[0].contains(QStringLiteral("P1")));
        auto log = con.exec(QStringLiteral("select fstrSide, fstrSourceType, fstrPartyID, fdblOld, fdblNew, fstrUser "
                                           "from Cwgl_AlterWqLog where fstrBillNo = 'P1'"));
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), QStringLiteral("应付"));
        QCOMPARE(log.value(1).toString(), QStringLiteral("预付款"));
        QCOMPARE(log.value(2).toString(), QStringLiteral("S1"));
        QCOMPARE(log.value(3).toDouble(), 200.0);
        QCOMPARE(log.value(4).toDouble(), 0.0);
        QCOMPARE(log.value(5).toString(), QStringLiteral("测试员"));

        QVERIFY(moveToSource(w, QStringLiteral("CFD1")));
        QVariantMap seen;
        dlg.answerYesNo(true);
        dlg.onModal([&](QWidget *d) {
            for (const char *p : {"AdjustSourceType", "AdjustBillNo", "AdjustPartyId", "AdjustAmount", "AdjustDate"})
                seen.insert(QLatin1String(p), d->property(p));
            // The stand-in adjusts the invoice as the dialog would.
            con.execute(QStringLiteral("update Cggl_CgglFareMaster set fdblwqje1 = 0 where CFD = 'CFD1'"));
            d->setProperty("Adjusted", true);
            return 1;
        });
        w.AdjustLine();
        QCOMPARE(seen.value("AdjustSourceType").toString(), QStringLiteral("采购发票"));
        QCOMPARE(seen.value("AdjustBillNo").toString(), QStringLiteral("CFD1"));
        QCOMPARE(seen.value("AdjustPartyId").toString(), QStringLiteral("S1"));
        QCOMPARE(seen.value("AdjustAmount").toString(), QStringLiteral("500.00"));
        QCOMPARE(seen.value("AdjustDate").toString(), QStringLiteral("2026-12-01"));
        QCOMPARE(lines(w), QStringList{"期初应付:QCYF:80"});
    }

    // A receipt line opens the purchase receipt window by class name; the purchase invoice has no
    // drill while its window is not installed.
    void drillToSource()
    {
        PAYMENT_ENV;
        docfixture::createTables(con);
        PaymentSourceType = QStringLiteral("采购入库");
        RegisterWindow(QStringLiteral("TPurc_InStorage_DocuFrm"), WindowKind::Document, [] { return new docfixture::TTest_Bill_DocuFrm; });
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        QStringList opened;
        dlg.onModal([&](QWidget *d) {
            opened << d->objectName();
            return 1;
        });
        QVERIFY(moveToSource(w, QStringLiteral("RKD2")));
        w.DrillSource();
        QCOMPARE(opened, QStringList{"Test_Bill_DocuFrm"});
        PaymentSourceType = QStringLiteral("采购发票");
        w.LoadSupplierItems();
        QVERIFY(moveToSource(w, QStringLiteral("CFD1")));
        w.DrillSource();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(dlg.pending(), 0);
    }

    // The settlement button hands the bill to the dialog by class name and reloads the bill.
    void settlementDialog()
    {
        PAYMENT_ENV;
        RegisterWindow(QStringLiteral("TFinan_Payment2_DocuFrm"), WindowKind::Edit, [] { return new StandIn; });
        TFinan_Payment_DocuFrm w;
        newSupplierPayment(w);
        pay(w, QStringLiteral("CFD1"), 123.45);
        const QString no = save(w, dlg);
        QVariantMap seen;
        dlg.onModal([&](QWidget *d) {
            for (const char *p : {"SettleBillNo", "SettleBillMoney", "SettleMaker", "PayerCaption", "CurrencyCaption"})
                seen.insert(QLatin1String(p), d->property(p));
            testsupport::executeOnAuditRoad(con, QStringLiteral("update StockSettleMaster set fbitIsCheck = 1, fstrManualID = '已审核' where FKD = :n"),
                        {{"n", no}});
            return 1;
        });
        QVERIFY(w.SkBtn->isEnabled());
        w.OpenSettlement();
        QCOMPARE(seen.value("SettleBillNo").toString(), no);
        QCOMPARE(seen.value("SettleBillMoney").toDouble(), 123.45);
        QCOMPARE(seen.value("SettleMaker").toString(), QStringLiteral("测试员"));
        QCOMPARE(seen.value("PayerCaption").toString(), QStringLiteral("甲纸业"));
        QCOMPARE(seen.value("CurrencyCaption").toString(), QStringLiteral("RMB"));
        QVERIFY(w.master()->value(QStringLiteral("fbitIsCheck")).toBool());
        QVERIFY(!w.SkBtn->isEnabled());
        QVERIFY(w.PrintAct->isEnabled());
    }
};

TAVREL_TEST(PaymentDocumentTest);
#include "PaymentDocumentTest.moc"
