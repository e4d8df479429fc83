// The job ticket's product lines typed by hand: the customer pick behind the overdue and credit
// rules (receivables as of the reconciliation date), the printed item at the customer's price,
// a non-number refused as on the order, and F3 in the price cell.
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/SettlementDates.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "masterdata/Choice_Pickers.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Market_CustomerPrice.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
struct Rights
{
    QWidget main;
    Rights()
    {
        for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_DelAct", "Manu_Printing_DocuFrm_AddAct",
                              "Manu_Printing_DocuFrm_CheckAct", "Manu_Printing_DocuFrm_PrintAct"}) {
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
        }
        SetMainWindow(&main);
    }
    ~Rights() { SetMainWindow(nullptr); }
};

// C1 prints under its short name and has no credit at all; C2 has no short name and 0.01 of
// credit. Each owes 0.01, due.
void seed(db::Connection &con)
{
    con.executeScript(QStringLiteral(
        "insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH');\n"
        "insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrenglish, fdblwarningMoney) values "
        "  ('C1', '0001', '客户', '甲印务有限公司', '甲印务', 0), ('C2', '0001', '客户', '乙包装', '', 0.01);\n"
        "insert into CustomerInit (fstrCustomerID, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) values "
        "  ('C1', 0.01, 0, 0.01, 0.01), ('C2', 0.01, 0, 0.01, 0.01);\n"
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit, fstr1, fstr3) values "
        "  ('CP1', '彩盒', 'C1', '100*80', '个', 'K9', 'M1');\n"
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdblPrice) values ('C1', 'CP1', 0.42);\n"));
}

// A new ticket with one empty line, the grid ready for the mouse.
void newTicketWithLine(TManu_Printing_DocuFrm &w)
{
    QVERIFY(testsupport::activate(&w));
    QVERIFY(w.master()->append());
    w.AddItmClick();
    QVERIFY(!w.detail()->isEmpty());
}

// Answers a picker: the row whose key column holds key is clicked and OK pressed.
int pickRow(QWidget *window, const QString &keyField, const QString &key, QPushButton *ok)
{
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(window);
    if (!picker)
        return 0;
    picker->show();
    if (!testsupport::activate(picker))
        qWarning("picker not active");
    if (!picker->dataSet() || !picker->dataSet()->locate(keyField, key)) {
        qWarning("row not found: %d rows", picker->dataSet() ? picker->dataSet()->recordCount() : -1);
        return 0;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    picker->hide();
    return picker->result();
}
} // namespace

#define LINES_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seed(con);                                                                                                         \
    Rights rights;                                                                                                     \
    ScriptedDialogService dlg;                                                                                         \
    auto unregister = qScopeGuard([] {                                                                                 \
        ClearWindowRegistry();                                                                                         \
        OptionList.clear();                                                                                            \
    })

class TicketLinesTest : public QObject
{
    Q_OBJECT
private slots:
    // The reconciliation date the line's credit check reads the receivables at.
    void reconciliationDate_data()
    {
        QTest::addColumn<QDate>("login");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("past the day: this month") << QDate(2024, 5, 27) << 26 << QDate(2024, 5, 26);
        QTest::newRow("on the day: the month before") << QDate(2024, 5, 26) << 26 << QDate(2024, 4, 26);
        QTest::newRow("before the day: the month before") << QDate(2024, 1, 3) << 26 << QDate(2023, 12, 26);
        QTest::newRow("a day the month lacks: the 28th") << QDate(2024, 3, 15) << 30 << QDate(2024, 2, 28);
        QTest::newRow("no day: the 28th of this month") << QDate(2024, 3, 15) << 0 << QDate(2024, 3, 28);
    }
    void reconciliationDate()
    {
        QFETCH(QDate, login);
        QFETCH(int, day);
        QTEST(ReconciliationDate(login, day), "expected");
    }

    // The "+" of "客户名称" opens the customer picker; the customer is refused by the option's
    // rule or put on the line under its short name, else its name.
    void customerPick_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QStringList>("options"); // options switched on ("-1")
        QTest::addColumn<QString>("message");     // the refusal, or "" when taken
        QTest::addColumn<QString>("name");        // the line's customer name when taken
        QTest::newRow("short name") << "C1" << QStringList{} << "" << QStringLiteral("甲印务");
        QTest::newRow("empty short name: the name") << "C2" << QStringList{} << "" << QStringLiteral("乙包装");
        QTest::newRow("credit 0: any receivable refused")
            << "C1" << QStringList{"YbszCbm2"} << QStringLiteral("客户应收款超过预警金额,应收款为0.01 ,限制开单") << "";
        QTest::newRow("credit at the receivable: taken") << "C2" << QStringList{"YbszCbm2"} << "" << QStringLiteral("乙包装");
        QTest::newRow("receivable due") << "C2" << QStringList{"YbszCbm1"} << QStringLiteral("客户有未清收款,金额为0.01 ,限制开单") << "";
        QTest::newRow("finished ticket not delivered")
            << "C1" << QStringList{"YbszCbm12", "YbszCbm19"}
            << QStringLiteral("此客户有完工未送货的工单,完工时间为10天以前,\r请在未清任务中开送货单") << "";
    }
    void customerPick()
    {
        QFETCH(QString, customer);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        LINES_ENV;
        for (const QString &o : options)
            OptionList.insert(o, QStringLiteral("-1"));
        OptionList.insert(QStringLiteral("YbszCbm20"), QStringLiteral("10"));
        // An audited work ticket of C1, finished long ago and not delivered.
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fdatCheckDate, fstrCustomerid) "
            "  values ('G-OLD', '已审核', '工单', 1, '2020-01-01 00:00:00', 'C1');\n"
            "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fdblProductQuantity) "
            "  values ('G-OLD', 1, 'C1', '甲印务', 100);\n"));
        RegisterWindow(QStringLiteral("TChoice_CustomerFrm"), WindowKind::Picker, [] { return new TChoice_CustomerFrm; });
        TManu_Printing_DocuFrm w;
        newTicketWithLine(w);
        dlg.onModal([&](QWidget *win) {
            auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(win);
            return picker ? pickRow(win, QStringLiteral("fstrCustomerID"), customer, picker->BtnOk) : 0;
        });
        QVERIFY2(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrCustomerName")),
                 qPrintable(testsupport::focusName()));
        db::DataSet &d = *w.detail();
        if (!message.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message).value(0), message);
            QVERIFY(d.value(QStringLiteral("fstrCustomerID")).toString().isEmpty());
            return;
        }
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        QCOMPARE(d.value(QStringLiteral("fstrCustomerID")).toString(), customer);
        QTEST(d.value(QStringLiteral("fstrCustomerName")).toString(), "name");
        // The cursor goes on to the printed item.
        QCOMPARE(w.DBGridEh1->currentColumn(), 4);
    }

    // The "+" of "印件名称": without a customer on the line a refusal; with one, the customer's
    // item at the customer's price, and the cursor on "生产" where the quantity is typed.
    void itemPickAndTyping()
    {
        LINES_ENV;
        RegisterWindow(QStringLiteral("TChoice_Product1Frm"), WindowKind::Picker, [] { return new TChoice_Product1Frm; });
        TManu_Printing_DocuFrm w;
        newTicketWithLine(w);
        int shown = 0;
        dlg.onModal([&](QWidget *win) {
            ++shown;
            auto *p = qobject_cast<TChoice_Product1Frm *>(win);
            if (!p)
                return 0;
            p->show();
            if (!testsupport::activate(p))
                return 0;
            db::DataSet *items = p->dataSet();
            for (int r = 0; items && r < items->recordCount(); ++r)
                if (items->valueAt(r, items->fieldIndex(QStringLiteral("fstrCpid"))).toString().trimmed() == QLatin1String("CP1"))
                    testsupport::clickCell(p->ItemGrd, r, QStringLiteral("fstrCpname"));
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            p->hide();
            return p->result();
        });
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("请选择客户"));
        QCOMPARE(shown, 0);

        db::DataSet &d = *w.detail();
        QVERIFY(w.TakeLineCustomer(QStringLiteral("C1"), QStringLiteral("甲印务有限公司")));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QCOMPARE(shown, 1);
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("CP1"));
        QCOMPARE(d.value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("彩盒"));
        QCOMPARE(d.value(QStringLiteral("fstrProductStyle")).toString(), QStringLiteral("100*80"));
        QCOMPARE(d.value(QStringLiteral("fstrproductUnit")).toString(), QStringLiteral("个"));
        QCOMPARE(d.value(QStringLiteral("fstr5")).toString(), QStringLiteral("K9"));
        QCOMPARE(d.value(QStringLiteral("Fstr3")).toString(), QStringLiteral("M1"));
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), 0.42);
        QCOMPARE(w.DBGridEh1->currentColumn(), 10);

        // The quantity typed with the full-width stop; the amount follows at the picked price.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity")));
        testsupport::typeKeys(QStringLiteral("12。"));
        QCOMPARE(w.DBGridEh1->editorText(), QStringLiteral("12."));
        testsupport::typeKeys(QStringLiteral("5"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 12.5);
        QCOMPARE(d.value(QStringLiteral("FdblProductMoney")).toDouble(), 5.25);
        // A letter is no number: refused in words, the cell keeps its number.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice")));
        testsupport::typeKeys(QStringLiteral("x"));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("“单价”只能输入数字"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), 0.42);
        QCOMPARE(d.value(QStringLiteral("FdblProductMoney")).toDouble(), 5.25);
        w.master()->cancel();
    }

    // "发外" is a tick box: a click on the cell ticks it (no text editor shows its flag), Space
    // clears it again.
    void outsourcedFlagTicks()
    {
        LINES_ENV;
        TManu_Printing_DocuFrm w;
        newTicketWithLine(w);
        db::DataSet &d = *w.detail();
        QCOMPARE(d.value(QStringLiteral("fbitFw")).toInt(), 0);
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fbitFw")));
        QVERIFY(!w.DBGridEh1->isEditorOpen());
        QCOMPARE(d.value(QStringLiteral("fbitFw")).toInt(), 1);
        testsupport::pressKey(Qt::Key_Space);
        QCOMPARE(d.value(QStringLiteral("fbitFw")).toInt(), 0);
        w.master()->cancel();
    }

    // An amount typed on a line of quantity 0 is kept and the price stays.
    void amountOnQuantityZero()
    {
        LINES_ENV;
        TManu_Printing_DocuFrm w;
        newTicketWithLine(w);
        QVERIFY(w.TakeLineCustomer(QStringLiteral("C1"), QStringLiteral("甲印务有限公司")));
        QVERIFY(w.TakeLineItem(QStringLiteral("CP1")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("FdblProductMoney"), QStringLiteral("80")));
        db::DataSet &d = *w.detail();
        QCOMPARE(d.value(QStringLiteral("FdblProductMoney")).toDouble(), 80.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), 0.42);
        w.master()->cancel();
    }

    // A line added with Down below a customer's line and given only a price or an amount is saved
    // with the ticket, so the header's total is the sum of the stored lines.
    void lineWithOnlyAFigure_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("money"); // the second line's amount
        QTest::newRow("price only") << "fdblProductPrice" << "3" << 0.0;
        QTest::newRow("amount only") << "FdblProductMoney" << "25" << 25.0;
    }
    void lineWithOnlyAFigure()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, money);
        LINES_ENV;
        TManu_Printing_DocuFrm w;
        newTicketWithLine(w);
        QVERIFY(w.TakeLineCustomer(QStringLiteral("C1"), QStringLiteral("甲印务有限公司")));
        QVERIFY(w.TakeLineItem(QStringLiteral("CP1")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("100")));
        db::DataSet &d = *w.detail();
        QCOMPARE(d.value(QStringLiteral("FdblProductMoney")).toDouble(), 42.0);
        // Down on the last line opens a new one; the figure is typed into it.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, field));
        testsupport::pressKey(Qt::Key_Down);
        QCOMPARE(w.DBGridEh1->currentRow(), 1);
        testsupport::typeKeys(typed);
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(d.recordCount(), 2);
        const QString no = w.master()->value(QStringLiteral("GZD")).toString().trimmed();

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.master()->state(), State::Browse);
        auto lines = con.exec(QStringLiteral("select count(*), coalesce(sum(FdblProductMoney), 0) from WorkbillProduct where GZD = :g"),
                              {{QStringLiteral("g"), no}});
        QVERIFY(lines.next());
        auto head = con.exec(QStringLiteral("select fdblBillMoney from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}});
        QVERIFY(head.next());
        QCOMPARE(lines.value(0).toInt(), 2);
        QCOMPARE(lines.value(1).toDouble(), 42.0 + money);
        QCOMPARE(head.value(0).toDouble(), 42.0 + money);
        // The window shows what was stored.
        QCOMPARE(d.recordCount(), 2);
    }

    // F3 in the price cell shows the line customer's delivery prices of the line's item.
    void priceHistoryKey()
    {
        LINES_ENV;
        RegisterWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm"), WindowKind::Edit,
                       [] { return new TMarket_CustomerPrice_ListRepFrm; });
        TManu_Printing_DocuFrm w;
        newTicketWithLine(w);
        QVERIFY(w.TakeLineCustomer(QStringLiteral("C1"), QStringLiteral("甲印务有限公司")));
        QVERIFY(w.TakeLineItem(QStringLiteral("CP1")));
        QString shown;
        dlg.onModal([&](QWidget *win) {
            auto *h = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(win);
            if (h)
                shown = h->DBEditEh1->text() + QLatin1Char('/') + h->DBEditEh3->text() + QLatin1Char('/')
                        + (h->CheckBox4->isChecked() ? QStringLiteral("送货") : QString());
            return 0;
        });
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice")));
        testsupport::pressKey(Qt::Key_F3);
        QCOMPARE(shown, QStringLiteral("C1/CP1/送货"));
        w.master()->cancel();
    }
};

TAVREL_TEST(TicketLinesTest);
#include "TicketLinesTest.moc"
