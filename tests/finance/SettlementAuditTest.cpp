// The receipt and payment audits on the server (SP_CALC_SKD, SP_CALC_FKD): what one audit writes,
// that un-audit takes it back, the refusals that write nothing, the un-audit blockers and two
// receipts clearing one delivery note at once.
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;
using namespace financefixture;

// The audits of one function run on the one connection: one database for the class, each
// function's bills rolled back when it ends.
#define FINANCE_ENV                                                                                                    \
    TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);                                                  \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con)
// A database of its own, for audits on two connections at once (the second sees only what the
// first committed).
#define FINANCE_OWN_ENV                                                                                                \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con)

namespace {
// The ledger with some figures replaced ("name=value").
QStringList with(QStringList ledger, const QStringList &changes)
{
    // A change is matched by the text before its first '=', with the '=' put back, so that
    // "C1=200.00/500.00" replaces the line starting "C1=" and leaves a line such as "CKD1=..." or
    // "C10=..." alone.
    for (const QString &c : changes) {
        const QString name = c.section(u'=', 0, 0) + u'=';
        bool found = false;
        for (QString &l : ledger)
            if (l.startsWith(name)) {
                // The whole line is replaced, name and value together, so a change has to be
                // written exactly as the ledger prints it: "SSD1=50.00", with both decimals.
                l = c;
                found = true;
            }
        // An unknown name is not added to the list. The expected ledger then lacks that change,
        // and this warning tells a misspelt figure from a wrong booking.
        if (!found)
            qWarning("no ledger figure %s", qPrintable(name));
    }
    // Figures without a change keep their old value, so comparing the whole result also catches a
    // booking on an account the test did not name.
    return ledger;
}

// The bill's own marks as "status:checked:basis:money modes", in one string for a single
// comparison. An audited receipt reads "已审核:1:送货单:现金,库存票据"; after un-audit it reads
// "未定:0::现金,库存票据", the empty third part being the cleared basis.
QString state(db::Connection &con, bool receipt, const QString &no)
{
    // Receipts and payments keep the same four marks in different tables and columns; both selects
    // return them in the same order so that the formatting below serves either kind. A null basis
    // is read as empty text.
    const QString sql = receipt ? QStringLiteral("select fstr1, fbitIsCheck, coalesce(fstrBasis, ''), fstrGatheringMode "
                                                 "from SaleSettleMaster where SKD = :no")
                                : QStringLiteral("select fstrManualID, fbitIsCheck, coalesce(fstrBasis, ''), fstrPaymentMode "
                                                 "from StockSettleMaster where FKD = :no");
    auto r = con.exec(sql, {{QStringLiteral("no"), no}});
    // A bill number that is not there gives an empty string, which no expected state equals, so a
    // missing bill fails the comparison.
    if (!r.next())
        return {};
    // Basis and modes go into one arg() call, which fills both places at once: a percent sign with
    // a digit inside the basis text would not be taken for the next place.
    return QStringLiteral("%1:%2:%3:%4").arg(r.value(0).toString().trimmed()).arg(r.value(1).toInt()).arg(r.value(2).toString(),
                                                                                                         r.value(3).toString());
}

// Counts the bill's rows in WasteBook. The cycles use it after un-audit, where the lines entered
// with the bill must still be there for the next audit to book from.
int moneyLines(db::Connection &con, const QString &no)
{
    return scalar(con, QStringLiteral("select count(*) from WasteBook where BillNo = :no"), {{QStringLiteral("no"), no}}).toInt();
}
} // namespace

// Qt Test calls the slots below and runs a slot once for each row of the slot named like it with
// "_data" added. The cycles compare whole ledgers before and after, the refusals compare answer
// and ledger, and the last two slots work in databases of their own instead of m_db.
class SettlementAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void receiptCycle_data()
    {
        // The column names and types must be the ones QFETCH asks for in receiptCycle(), since
        // they are matched at run time.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("changes");
        // Opening 100, the document 600 and 150 of SKD0's advance matched to the document; cash
        // 300 and bill P1 400.
        const QStringList common{QStringLiteral("advances=SKD0/50.00"), QStringLiteral("held=P1/应收票据/400.00/SKD1"),
                                 QStringLiteral("banks=工商银行/4700.00,建设银行/0.00,应收票据/400.00,应付票据/0.00"),
                                 QStringLiteral("cash=1500.00")};
        // On invoice basis SSD1 is cleared by 600 from the document line and 150 from the advance:
        // 750 of the 800 open leaves 50.00.
        QTest::newRow("invoice basis") << "销售发票"
                                       << (QStringList{QStringLiteral("C1=200.00/500.00"), QStringLiteral("SSD1=50.00")} + common);
        // On delivery basis the same 750 comes off the delivery note of 1000, leaving 250.00,
        // while its second figure stays at 1000.00. The customer's two figures differ from the
        // invoice row by 100 each way, 300/400 against 200/500.
        QTest::newRow("delivery basis") << "送货单"
                                        << (QStringList{QStringLiteral("C1=300.00/400.00"), QStringLiteral("CKD1=250.00/1000.00")}
                                            + common);
    }
    // Audit, un-audit and audit again leave what one audit leaves; the money lines stay.
    void receiptCycle()
    {
        FINANCE_ENV;
        QFETCH(QString, basis);
        QFETCH(QStringList, changes);
        // The option has to hold the basis before the audit, because the audit accepts source
        // lines of the basis in force and stores that basis with the bill.
        setOption(con, QStringLiteral("YbszCbm7"), basis);
        insertReceipt(con, basis);
        // Taken after the receipt is inserted but before its audit, so the difference to the later
        // ledger is the work of the audit alone.
        const QStringList before = ledger(con);
        const QStringList after = with(before, changes);
        // calc() answers "code|text"; "0|" is success with no message. The last argument is true
        // for audit and false for un-audit.
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        QCOMPARE(ledger(con), after);
        QCOMPARE(state(con, true, QStringLiteral("SKD1")), QStringLiteral("已审核:1:%1:现金,库存票据").arg(basis));
        // The basis is the one stored: changing the option does not change what un-audit reverses.
        setOption(con, QStringLiteral("YbszCbm7"), basis == QStringLiteral("送货单") ? QStringLiteral("销售发票") : QStringLiteral("送货单"));
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), false), QStringLiteral("0|"));
        // Equality with the whole earlier ledger shows that un-audit took back each figure the
        // audit moved, including the advance and the held bill P1.
        QCOMPARE(ledger(con), before);
        QCOMPARE(state(con, true, QStringLiteral("SKD1")), QStringLiteral("未定:0::现金,库存票据"));
        // One line for the cash of 300 and one for bill P1 of 400.
        QCOMPARE(moneyLines(con, QStringLiteral("SKD1")), 2);
        // The option was switched for the un-audit above. It must match the receipt's source lines
        // again, or the second audit would be refused.
        setOption(con, QStringLiteral("YbszCbm7"), basis);
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        QCOMPARE(ledger(con), after);
        // A repeated audit is answered with code 1, and the ledger compared next shows that
        // nothing was booked twice.
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("1|单据已审核"));
        QCOMPARE(ledger(con), after);
    }

    void paymentCycle_data()
    {
        // The same shape as the receipt's data: a basis and the ledger figures that one audit is
        // expected to change.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("changes");
        // Opening 100, the document 250 and 200 of FKD0's advance matched to it; bank 150 and
        // bill payable Q1 200.
        const QStringList common{QStringLiteral("prepaid=FKD0/100.00"), QStringLiteral("held=Q1/应付票据/200.00/FKD1"),
                                 QStringLiteral("banks=工商银行/4550.00,建设银行/0.00,应收票据/0.00,应付票据/-200.00")};
        // CFD1 is cleared by 250 from the document line and 200 from FKD0's advance: 450 of the
        // 500 open leaves 50.00. FKD0's own advance goes from 300 to 100 on either basis.
        QTest::newRow("invoice basis") << "采购发票" << (QStringList{QStringLiteral("S1=300.00/600.00"), QStringLiteral("CFD1=50.00")} + common);
        // On receipt basis the 450 comes off RKD1, and the supplier's figures are 400/500 where
        // the invoice basis gives 300/600.
        QTest::newRow("receipt basis") << "采购入库"
                                       << (QStringList{QStringLiteral("S1=400.00/500.00"), QStringLiteral("RKD1=450.00/450.00")} + common);
    }
    // The payment counterpart of receiptCycle(). The option keeps its value throughout, so this
    // one covers audit, un-audit and audit again under an unchanged basis.
    void paymentCycle()
    {
        FINANCE_ENV;
        QFETCH(QString, basis);
        QFETCH(QStringList, changes);
        setOption(con, QStringLiteral("YbszCbm10"), basis);
        // The payment is inserted with source lines of the basis just set; a line of the other
        // basis would make the audit refuse.
        insertPayment(con, basis);
        const QStringList before = ledger(con);
        const QStringList after = with(before, changes);
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD1"), true), QStringLiteral("0|"));
        QCOMPARE(ledger(con), after);
        QCOMPARE(state(con, false, QStringLiteral("FKD1")), QStringLiteral("已审核:1:%1:电汇,支票").arg(basis));
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD1"), false), QStringLiteral("0|"));
        QCOMPARE(ledger(con), before);
        QCOMPARE(state(con, false, QStringLiteral("FKD1")), QStringLiteral("未定:0::电汇,支票"));
        // The wire of 150 and bill payable Q1 of 200 survive the un-audit as entered lines, though
        // their bookings are gone.
        QCOMPARE(moneyLines(con, QStringLiteral("FKD1")), 2);
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD1"), true), QStringLiteral("0|"));
        QCOMPARE(ledger(con), after);
    }

    // A payment without money (it only uses an advance) audits with no money lines; a customer
    // payee's "预收款" line takes the refund off the receipt's advance.
    void paymentWithoutMoney()
    {
        FINANCE_ENV;
        // A source line reads "type|source number|amount|matched document". This one moves 120 of
        // FKD0's advance onto invoice CFD1, and the empty second list means no money lines.
        insertBill(con, false, QStringLiteral("FKD2"), QStringLiteral("S1"), {QStringLiteral("预付款|FKD0|120|CFD1")}, {});
        // C1 is a customer, so this payment draws on a receipt's advance: SKD0 is reduced by 80
        // and the same 80 leaves the cash account. No document is matched, hence the empty last
        // part.
        insertBill(con, false, QStringLiteral("FKD3"), QStringLiteral("C1"), {QStringLiteral("预收款|SKD0|80|")},
                   {QStringLiteral("现金||80|")});
        const QStringList before = ledger(con);
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD2"), true), QStringLiteral("0|"));
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD3"), true), QStringLiteral("0|"));
        // FKD0 goes from 300 to 180 and CFD1 from 500 to 380, both by FKD2's 120. SKD0 goes from
        // 200 to 120 and cash from 1200 to 1120, both by FKD3's 80. One comparison covers both
        // payments.
        QCOMPARE(ledger(con), with(before, {QStringLiteral("prepaid=FKD0/180.00"), QStringLiteral("CFD1=380.00"),
                                            QStringLiteral("advances=SKD0/120.00"), QStringLiteral("cash=1120.00")}));
    }

    void refusals_data()
    {
        // Each row damages an otherwise valid SKD1 or FKD1 with one SQL statement and gives the
        // exact answer expected, so that a refusal for some other reason also fails the test.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("answer");
        // The receipt's total is 700, the opening 100 plus the document 600; the 150 from the
        // advance brings no money. Without the cash line of 300 the bill's 400 remains.
        QTest::newRow("money lines short") << "SKD" << "delete from WasteBook where BillNo = 'SKD1' and CwName = '现金'"
                                           << "1|收款总额不正确,详情:收款单 单号SKD1 单据总额700,明细合计400";
        // A difference of 0.0001 is enough to refuse: the sums are compared to four decimals, not
        // rounded to cents.
        QTest::newRow("money lines over") << "SKD" << "update WasteBook set CwInMoney = 300.0001 where BillNo = 'SKD1' and CwName = '现金'"
                                          << "1|收款总额不正确,详情:收款单 单号SKD1 单据总额700,明细合计700.0001";
        // With 100 already received, SSD1 has 700 open, less than the 750 that the document line
        // and the matched advance take from it together.
        QTest::newRow("invoice partly received meanwhile") << "SKD" << "update SaleBillMaster set fdblSkMoney = 100"
                                                           << "1|核销金额超出未清金额:SSD1";
        // An invoice that is not audited cannot be cleared, and the answer is the same as for one
        // with too little open.
        QTest::newRow("invoice not audited") << "SKD" << "update SaleBillMaster set fbitIsCheck = 0"
                                             << "1|核销金额超出未清金额:SSD1";
        // The receipt clears 100 of the opening balance, so 99.99 is short by one cent. The answer
        // names the customer, since an opening balance has no document number.
        QTest::newRow("opening balance lower") << "SKD" << "update CustomerINIT set Fdbl1 = 99.99" << "1|核销金额超出未清金额:C1";
        // The receipt uses 150 of SKD0's advance; 149 is one too few, and the advance's own number
        // is reported rather than the invoice's.
        QTest::newRow("advance used up") << "SKD" << "update SaleSettleMaster set fdbl4 = 149 where SKD = 'SKD0'"
                                         << "1|核销金额超出未清金额:SKD0";
        QTest::newRow("advance without document") << "SKD" << "update SaleSettleDetail set fstrMemo = ' ' where fintOrder = 3"
                                                  << "1|第3行没有对应单据";
        QTest::newRow("unknown source type") << "SKD" << "update SaleSettleDetail set fstr4 = '其他' where fintOrder = 2"
                                             << "1|第2行没有对应单据";
        // P1 is already held under 应收票据, so the receipt may not bring in a second bill with that
        // number; the different amount of 10 makes no difference.
        QTest::newRow("bill number held") << "SKD"
                                          << "insert into CwBalanceDetail (CwNo, CwBankName, CwNoMoney) values ('P1', '应收票据', 10)"
                                          << "1|票据号码重复,详情:收款单 单号SKD1 票据号码P1,已在应收票据中";
        // The extra line has amount 0, which keeps the money at 700. The totals still agree, and
        // the repeated number is what the audit answers to.
        QTest::newRow("bill number twice") << "SKD"
                                           << "insert into WasteBook (BillNo, CwName, CwBankName, CwNo, CwInMoney) "
                                              "values ('SKD1', '库存票据', '应收票据', 'P1', 0)"
                                           << "1|票据号码重复,详情:收款单 单号SKD1 票据号码P1,本单中出现两次";
        // Sets the checked mark and nothing else, which shows that this mark alone decides the
        // answer.
        QTest::newRow("already audited") << "SKD" << "update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD1'"
                                         << "1|单据已审核";
        // The wire is lowered from 150 to 100; with bill Q1 of 200 that makes 300 against a total
        // of 350.
        QTest::newRow("payment: money lines short") << "FKD" << "update WasteBook set CwOutMoney = 100 where BillNo = 'FKD1' and CwName = '电汇'"
                                                    << "1|付款总额不正确,详情:付款单 单号FKD1 单据总额350,明细合计300";
        // CFD1 needs 250 from the document line plus 200 from the advance. 449 covers either part
        // alone but not the 450 together, so the lines on one invoice must be added up before the
        // check.
        QTest::newRow("payment: invoice lower") << "FKD" << "update Cggl_CgglFareMaster set fdblwqje1 = 449"
                                                << "1|核销金额超出未清金额:CFD1";
        // A write-off takes an open figure towards 0, never past it nor away from it: a negative
        // write-off on an invoice raises what is open above the invoice, and on a red invoice
        // (open below 0) more than is open takes it past 0.
        QTest::newRow("payment: negative write-off") << "FKD"
                                                     << "update StockSettleDetail set fdblFKMoney = -500 where FKD = 'FKD1' "
                                                        "and fstr4 = '采购发票'"
                                                     << "1|核销金额超出未清金额:CFD1";
        // Two tables change in one statement: PostgreSQL runs the update inside "with" even though
        // nothing reads from it. CFD1 then has -100 open, and the net write-off of -700 plus 200
        // is -500, which would carry it past 0 to 400.
        QTest::newRow("payment: past a red invoice") << "FKD"
                                                     << "with red as (update Cggl_CgglFareMaster set fdblBillMoney = -100, "
                                                        "fdblwqje1 = -100 where CFD = 'CFD1') update StockSettleDetail "
                                                        "set fdblFKMoney = -700 where FKD = 'FKD1' and fstr4 = '采购发票'"
                                                     << "1|核销金额超出未清金额:CFD1";
        // On the receipt side -200 plus the advance's 150 nets to -50, which would lift SSD1 from
        // 800 open to 850.
        QTest::newRow("receipt: negative write-off") << "SKD"
                                                     << "update SaleSettleDetail set fdblSkMoney = -200 where SKD = 'SKD1' "
                                                        "and fstr4 = '销售发票'"
                                                     << "1|核销金额超出未清金额:SSD1";
        QTest::newRow("payment: advance used up") << "FKD" << "update StockSettleMaster set fdbl4 = 0 where FKD = 'FKD0'"
                                                  << "1|核销金额超出未清金额:FKD0";
        // Here the matched document is named but does not exist, and the answer is the one given
        // for a blank name. Payments keep that name in fstr1, where receipts use fstrMemo.
        QTest::newRow("payment: advance without document") << "FKD" << "update StockSettleDetail set fstr1 = 'CFD9' where fintOrder = 3"
                                                           << "1|第3行没有对应单据";
    }
    // Each refusal answers 1 with its text and writes nothing.
    void refusals()
    {
        FINANCE_ENV;
        QFETCH(QString, type);
        QFETCH(QString, setup);
        QFETCH(QString, answer);
        const bool receipt = type == QLatin1String("SKD");
        if (receipt)
            insertReceipt(con, QStringLiteral("销售发票"));
        else
            insertPayment(con, QStringLiteral("采购发票"));
        // The damage comes after the insert because many of the statements change the bill's own
        // lines, and before the snapshots so that its effect belongs to the starting point.
        testsupport::executeOnAuditRoad(con, setup);
        const QStringList before = ledger(con);
        const QString no = receipt ? QStringLiteral("SKD1") : QStringLiteral("FKD1");
        // The ledger does not show the bill's own marks, so they are compared separately. For the
        // row already audited this keeps the mark 1 before and after.
        const QString stateBefore = state(con, receipt, no);
        QCOMPARE(calc(con, type, no, true), answer);
        QCOMPARE(ledger(con), before);
        QCOMPARE(state(con, receipt, no), stateBefore);
    }

    void unauditBlocked_data()
    {
        // The row's tag is more than a label: unauditBlocked() reads it to decide which bills to
        // audit first, so renaming a row here means changing the test too.
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("answer");
        QTest::newRow("advance used by a receipt") << "SKD0" << "1|单据已被收款单调用,不能消审,请先消审收款单号：SKD1";
        QTest::newRow("advance refunded by a payment") << "SKD0" << "1|单据已被付款单调用,不能消审,请先消审付款单号：FKD3";
        QTest::newRow("bill received paid on") << "SKD1" << "1|单据已被付款单调用,不能消审,请先消审付款单号：FKD9";
        QTest::newRow("advance used by a payment") << "FKD0" << "1|单据已被付款单调用,不能消审,请先消审付款单号：FKD1";
        QTest::newRow("delivery note received") << "CKD1" << "1|单据已被收款单调用,不能消审,请先消审收款单号：SKD1";
        // SKD1 is entered but never audited in this row, so there is nothing to take back and the
        // answer concerns its own state, not another bill.
        QTest::newRow("open receipt") << "SKD1" << "1|单据未审核";
    }
    // Un-audit is refused while an audited bill uses what this one brought; nothing changes.
    void unauditBlocked()
    {
        FINANCE_ENV;
        QFETCH(QString, blocked);
        QFETCH(QString, answer);
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        // Set for each row so that SKD1 clears delivery note CKD1, which is what the row blocking
        // CKD1 depends on.
        setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("送货单"));
        insertReceipt(con, QStringLiteral("送货单"));
        // SKD1 stays unaudited here. It also draws on SKD0, and once audited it would be a blocker
        // too; this way the refund FKD3 is the one to be named.
        if (tag == QLatin1String("advance refunded by a payment")) {
            insertBill(con, false, QStringLiteral("FKD3"), QStringLiteral("C1"), {QStringLiteral("预收款|SKD0|80|")},
                       {QStringLiteral("现金||80|")});
            QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD3"), true), QStringLiteral("0|"));
        } else if (tag != QLatin1String("open receipt")) {
            QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        }
        if (tag == QLatin1String("bill received paid on")) {
            // FKD9 hands on bill P1, received with SKD1, to supplier S1. It has no source lines;
            // its one money line reads "mode|account|amount|bill number". Un-auditing SKD1 would
            // take back a bill that has already been paid away, so SKD1 must be audited first for
            // P1 to be there.
            insertBill(con, false, QStringLiteral("FKD9"), QStringLiteral("S1"), {}, {QStringLiteral("库存票据|应收票据|400|P1")});
            QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD9"), true), QStringLiteral("0|"));
        }
        if (tag == QLatin1String("advance used by a payment")) {
            // FKD1 uses 200 of FKD0's advance, and its audit is what blocks FKD0. The invoice
            // basis here concerns payments and is separate from the receipts' option set above.
            insertPayment(con, QStringLiteral("采购发票"));
            QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD1"), true), QStringLiteral("0|"));
        }
        // Taken after the blocking bills are audited, so their bookings are part of what must stay
        // unchanged.
        const QStringList before = ledger(con);
        QString got;
        if (blocked.startsWith(QLatin1String("CKD"))) {
            // The note was audited in June 2025 and is un-audited today: that month's period is
            // there and earlier months may be changed.
            con.execute(QStringLiteral("select ensure_account_periods(date '2025-06-01')"));
            // Any earlier row for this option is removed first, so the inserted one is the single
            // value the procedure can find.
            con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm29'"));
            con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm29', '-1')"));
            // A delivery note is un-audited through its own procedure, with the period given as
            // year and month. The result is put together as "code|text" so that both branches end
            // in the same comparison.
            auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_CKD('0', '202506', 'CKD1', 'B', now()::timestamp)"));
            QVERIFY(r.next());
            got = QStringLiteral("%1|%2").arg(r.value(0).toInt()).arg(r.value(1).toString());
        } else {
            // The first three letters of the number are the bill type: "SKD1" gives "SKD", "FKD0"
            // gives "FKD".
            got = calc(con, blocked.left(3), blocked, false);
        }
        QCOMPARE(got, answer);
        QCOMPARE(ledger(con), before);
    }

    // Two receipts each clearing 800 of a delivery note of 1000, audited at once on two
    // connections: the second waits for the first, sees 200 left and is refused.
    void twoReceiptsOneNote()
    {
        // A shared connection with a pending rollback would not do here: the second connection
        // must be able to see the option and both receipts, which is why they are written before
        // begin().
        FINANCE_OWN_ENV;
        setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("送货单"));
        insertBill(con, true, QStringLiteral("SKD2"), QStringLiteral("C1"), {QStringLiteral("送货单|CKD1|800|")},
                   {QStringLiteral("现金||800|")});
        insertBill(con, true, QStringLiteral("SKD3"), QStringLiteral("C1"), {QStringLiteral("送货单|CKD1|800|")},
                   {QStringLiteral("现金||800|")});
        // From here the first audit stays uncommitted, and the row locks it takes on CKD1 are held
        // until commit().
        con.begin();
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD2"), true), QStringLiteral("0|"));
        // Declared before the second connection because the lambda writes to it by reference: it
        // has to outlive that object, and is read after join().
        QString second;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            second = calc(c, QStringLiteral("SKD"), QStringLiteral("SKD3"), true);
        });
        // The second audit now waits on the delivery note this transaction holds.
        QVERIFY(other.waitBlockedOrDone(con));
        // Had the second audit finished already, it would not have waited for the first, and the
        // answer below would say nothing about the locking.
        QVERIFY(!other.finishedEarly());
        // Releases the delivery note. The waiting audit goes on and must read the open amount
        // again, 1000 - 800 = 200, instead of the 1000 from before the wait.
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(second, QStringLiteral("1|核销金额超出未清金额:CKD1"));
        // The note was reduced once: 200 is left, not -600. The value is compared as text, with
        // the four decimals the column keeps.
        QCOMPARE(scalar(con, QStringLiteral("select fdblwq2::text from OWarehouseMaster where CKD = 'CKD1'")).toString(),
                 QStringLiteral("200.0000"));
        // The refused receipt keeps its unaudited marks; the money modes are empty too, since the
        // audit that fills them did not go through.
        QCOMPARE(state(con, true, QStringLiteral("SKD3")), QStringLiteral("未定:0::"));
    }
    // The demo company's receipts and payment agree with what their audits write: un-auditing
    // and auditing again changes nothing, and its open receipt can be audited. They were audited while the company kept its
    // receivables by delivery note and its payables by receipt; kept by invoice now, their audit
    // is refused, and on their own basis it books the same again. The demo cash deposit (a
    // transfer of 5,000) is made on the day the demo is made, after the end of 2025: the ICBC and
    // cash balances of that day do not hold it; the ICBC account holds the payment of 1,000 by wire.
    void demo()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        // Puts the figures the two demo audits touch into one string, so one comparison covers
        // them: the delivery note, the customer, the warehouse receipt, the bills held, the bank
        // list and the cash. %1 is the delivery note, %2 the warehouse receipt and %3 the day of
        // the balances. In PostgreSQL || gives null as soon as one part is null, so each part has
        // to find its row.
        const QString figures = QStringLiteral(
            "select (select fdblwq2::numeric(18,2) || '/' || fdblwq3::numeric(18,2) from OWarehouseMaster where CKD = '%1') "
            "|| ' ' || (select Fdbl1::numeric(18,2) || '/' || fdblbalancewai::numeric(18,2) from CustomerINIT "
            "where fstrCustomerID = 'KH0001') "
            "|| ' ' || (select fdblwqJE1::numeric(18,2) || '/' || fdblwqJE2::numeric(18,2) from IWarehouseMaster where RKD = '%2') "
            "|| ' ' || (select string_agg(CwNo || ':' || CwNoMoney::numeric(18,2) || ':' || BillNo, ',') from CwBalanceDetail) "
            "|| ' ' || (select string_agg(CwBankName || ':' || fdblBalance::numeric(18,2), ',') from SP_Cwgl_GetBankList('%3', '1')) "
            "|| ' ' || (select fdblBalance::numeric(18,2) from cwgl_account_balances('%3') where CwBankName = '现金')")
                                  .arg(testsupport::demoNo(QStringLiteral("CKD"), -23, QStringLiteral("000001")),
                                       testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000002")),
                                       testsupport::demoDay(-12, 31).date().toString(Qt::ISODate));
        // Read before anything is un-audited; the loop below must come back to exactly this string
        // after each bill.
        const QString booked = scalar(con, figures).toString();
        // Numbers and periods come from the demo helpers because the demo's dates move, while the
        // amounts are fixed. The held bill of 4000.00 names the receipt that brought it and
        // accounts for the whole 应收票据 balance.
        QCOMPARE(booked, QStringLiteral("2000.00/7000.00 2500.00/3200.00 705.06/705.06 YC%1:4000.00:%2 "
                                        "中国工商银行东莞分行:149000.00,中国建设银行深圳分行:80000.00,应收票据:4000.00,应付票据:0.00 "
                                        "21500.00")
                             .arg(testsupport::demoPeriod(-12) + QStringLiteral("05001"),
                                  testsupport::demoNo(QStringLiteral("SKD"), -12, QStringLiteral("000001"))));
        QCOMPARE(state(con, true, testsupport::demoNo(QStringLiteral("SKD"), -12, QStringLiteral("000001"))), QStringLiteral("已审核:1:送货单:现金,库存票据"));
        QCOMPARE(state(con, true, testsupport::demoNo(QStringLiteral("SKD"), -12, QStringLiteral("000002"))), QStringLiteral("未定:0::"));
        QCOMPARE(state(con, false, testsupport::demoNo(QStringLiteral("FKD"), -12, QStringLiteral("000001"))), QStringLiteral("已审核:1:采购入库:电汇"));
        const struct
        {
            // For each bill: its number, the option that governs its kind, the basis it was
            // audited on, and the answer expected while that option still stands for invoices.
            QString no, option, basis, refusal;
        } bills[] = {
            {testsupport::demoNo(QStringLiteral("SKD"), -12, QStringLiteral("000001")), QStringLiteral("YbszCbm7"), QStringLiteral("送货单"),
             QStringLiteral("1|第2行的送货单%1不能核销:收款源单类型为销售发票").arg(testsupport::demoNo(QStringLiteral("CKD"), -23, QStringLiteral("000001")))},
            {testsupport::demoNo(QStringLiteral("FKD"), -12, QStringLiteral("000001")), QStringLiteral("YbszCbm10"), QStringLiteral("采购入库"),
             QStringLiteral("1|第1行的入库单%1不能核销:付款源单类型为采购发票").arg(testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000002")))},
        };
        // The order matters: un-audit, a refused audit on the invoice basis, the option set to the
        // bill's own basis, the audit, and the option removed again. Each pass ends at the booked
        // figures, so the second bill starts where the first did.
        for (const auto &b : bills) {
            QCOMPARE(calc(con, b.no.left(3), b.no, false), QStringLiteral("0|"));
            const QString open = scalar(con, figures).toString();
            // Un-audit must have moved the figures, or coming back to the booked ones later would
            // prove nothing.
            QVERIFY(open != booked);
            QCOMPARE(calc(con, b.no.left(3), b.no, true), b.refusal);
            QCOMPARE(scalar(con, figures).toString(), open);
            setOption(con, b.option, b.basis);
            QCOMPARE(calc(con, b.no.left(3), b.no, true), QStringLiteral("0|"));
            // Without its row the option falls back to the invoice basis. The open receipt audited
            // after the loop relies on that, as it names an invoice.
            con.execute(QStringLiteral("delete from CodeRuls where ProjName = :n"), {{QStringLiteral("n"), b.option}});
            QCOMPARE(scalar(con, figures).toString(), booked);
        }
        // The open receipt writes off no more than its bill has open and names a bill of the
        // basis in force: it is audited as it stands.
        QCOMPARE(calc(con, QStringLiteral("SKD"), testsupport::demoNo(QStringLiteral("SKD"), -12, QStringLiteral("000002")), true), QStringLiteral("0|"));
        // The stored basis is 销售发票 although no option row is there: the audit writes down the
        // basis it used, default or not.
        QCOMPARE(state(con, true, testsupport::demoNo(QStringLiteral("SKD"), -12, QStringLiteral("000002"))), QStringLiteral("已审核:1:销售发票:现金"));
    }

private:
    // One migrated database for the class, used by the functions that start with FINANCE_ENV.
    // Their bills are rolled back, so nothing they write may be counted on by another function.
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(SettlementAuditTest);
#include "SettlementAuditTest.moc"
