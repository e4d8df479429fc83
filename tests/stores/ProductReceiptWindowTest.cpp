#include "core/AppErrorHandler.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/Choice_Product.h"
#include "platform/widgets/CategoryTree.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "sales/SalesWindows.h"
#include "stores/Choice_PrintingFileFrm.h"
#include "stores/Stora_ProductInStorage_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterMasterDataPickers();
        RegisterSalesWindows();
        RegisterStoresWindows();
    }
    ~Session()
    {
        ClearWindowRegistry();
        SetBillAuditStep(nullptr);
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

#define WINDOW_ENV                                                                                                     \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg

QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Customer C1 (full name 深圳市美味食品有限公司, short name 美味食品) and audited job ticket G1
// for it, which carries the short name as the push from an order writes it: 1000 of 彩盒 (A4) at
// 0.5, of which `received` are in stock already; staff S1 张三 and S2 李四.
void seed(db::Connection &con, double received)
{
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstrenglish, fdbl5, fstrfymc, fdbl4, fintdate) "
                               "values ('C1', '深圳市美味食品有限公司', '美味食品', 13, '月结', 1, 10)"));
    con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName) values ('S1', '张三'), ('S2', '李四')"));
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrCustomerid, fstrCustomerName, fstrManualID, "
                               "fdatMakeDate) values ('G1', 1, 'C1', '美味食品', 'MW-1', :d)"),
                {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, "
                               "fstrProductName, fstrProductStyle, fdblYwdQty, fdblProductQuantity, fstrproductUnit, "
                               "fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3, Fdbl6, fstrYWD) values "
                               "('G1', 1, 'C1', '美味食品', 'P1', '彩盒', 'A4', 1000, 1000, '个', 0.5, 500, :r, 0, 13, 'Y1')"),
                {{QStringLiteral("r"), received}});
}

// The main window's rights actions the receipt window reads (the simple edition enables its
// delete by them).
struct Rights
{
    QWidget main;
    Rights()
    {
        for (const char *a : {"Stora_ProductInStorage_DocuFrm_AddAct", "Stora_ProductInStorage_DocuFrm_CheckAct",
                              "Stora_ProductInStorage_DocuFrm_DelAct", "Stora_ProductInStorage_DocuFrm_PrintAct"}) {
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
        }
        SetMainWindow(&main);
    }
    ~Rights() { SetMainWindow(nullptr); }
};

// Picks the first row of a picker shown through the dialog service, as a person clicks it.
void pickFirstRow(ScriptedDialogService &dlg)
{
    dlg.onModal([](QWidget *w) {
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// Chooses ticket G1's first product line in the ticket item picker.
void pickTicketLine(ScriptedDialogService &dlg)
{
    dlg.onModal([](QWidget *w) {
        auto *p = qobject_cast<TChoice_PrintingFileFrm *>(w);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        testsupport::clickCell(p->SelGrd, 0, QStringLiteral("GZD"));
        testsupport::clickCell(p->ItemGrd, 0, QStringLiteral("fstrProductName"));
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return p->result();
    });
}

double lineValue(TStora_ProductInStorage_DocuFrm &w, int row, const QString &field)
{
    return w.detail()->valueAt(row, w.detail()->fieldIndex(field)).toDouble();
}

QString quantityField()
{
    return IsSimpleEdition() ? QStringLiteral("fddblProductQuantity") : QStringLiteral("fdblProductQuantity");
}

} // namespace

class ProductReceiptWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void copyFromTicket_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("proposed");
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/300 of 1000 received", name) << engine << 300.0 << 700.0;
            QTest::addRow("%s/none received", name) << engine << 0.0 << 1000.0;
        }
    }
    // "工艺单" proposes what is still to receive, keeps the production quantity, and a second copy
    // into a line that has a customer goes into a new line.
    void copyFromTicket()
    {
        QFETCH(double, received);
        QFETCH(double, proposed);
        WINDOW_ENV;
        seed(con, received);
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        QCOMPARE(w.detail()->recordCount(), 1);
        QCOMPARE(lineValue(w, 0, quantityField()), proposed);
        QCOMPARE(lineValue(w, 0, QStringLiteral("Fdbl1")), 1000.0);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblxs1")), 1000.0);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblProductMoney")), proposed * 0.5); // what is left, at the price
        QCOMPARE(w.detail()->valueAt(0, w.detail()->fieldIndex(QStringLiteral("fstr1"))).toString(), QStringLiteral("G1"));
        pickTicketLine(dlg);
        w.N2->trigger();
        QCOMPARE(w.detail()->recordCount(), 2);
        QCOMPARE(lineValue(w, 1, quantityField()), proposed);
    }

    void partOfATicketLine_data() { testsupport::addEngineRows(); }
    // A ticket line of 5,000 for 2,644.72 with 304.26 of tax, 200 received already: the receipt of
    // the 4,800 left carries that part of the line's amount and of its tax (not 4,800 × the price
    // to four places, nor the whole line's tax); a quantity typed then takes the price that amount
    // gives, rounded to cents, and the tax along.
    void partOfATicketLine()
    {
        WINDOW_ENV;
        seed(con, 200);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fdblYwdQty = 5000, fdblProductQuantity = 5000, "
                                   "fdblProductPrice = 0.5289, FdblProductMoney = 2644.72, fdbl2 = 304.26 where GZD = 'G1'"));
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        QCOMPARE(lineValue(w, 0, quantityField()), 4800.0);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblProductMoney")), 2538.93);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblslMoney")), 292.09);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, quantityField(), QStringLiteral("4000")));
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblProductMoney")), 2115.78);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblslMoney")), 243.41);
    }

    void lineWithoutItemCode_data() { testsupport::addEngineRows(); }
    // A line whose printed item has no code (typed by name on the quotation and carried along)
    // is refused at save, by its number and name: the receipt would book no stock for it.
    void lineWithoutItemCode()
    {
        WINDOW_ENV;
        seed(con, 0);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fstrProductID = '' where GZD = 'G1'"));
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        if (!IsSimpleEdition()) {
            pickFirstRow(dlg);
            QTest::mouseClick(w.StaffBtn, Qt::LeftButton);
        }
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("第1行(彩盒)没有印件编号,请选择印件"));
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from ProductIWDetail"), QStringLiteral("n")), 0.0);
    }

    void typedItemReachesItsTicket_data() { testsupport::addEngineRows(); }
    // A ticket line typed by name (no item code, no size) comes to the receipt without a code; the
    // clerk picks the customer's catalogue item there (彩盒, CP9, 210*140), saves and audits: the
    // ticket line takes the code and size (in the full edition its order line the code too), and
    // its received quantity is the receipt's.
    void typedItemReachesItsTicket()
    {
        WINDOW_ENV;
        seed(con, 0);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fstrProductID = '', fstrProductStyle = '', fstrYwdXh = '1' "
                                   "where GZD = 'G1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintName, FstrproductId) values ('Y1', 1, '彩盒', '')"));
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit) "
                                   "values ('CP9', '彩盒', 'C1', '210*140', '个')"));
        RegisterPrintedItemWindows();
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductID")).toString(), QString());
        dlg.onModal([](QWidget *win) {
            auto *p = qobject_cast<TChoice_Product1Frm *>(win);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            if (!testsupport::activate(p) || !testsupport::clickCell(p->ItemGrd, 0, QStringLiteral("fstrCpname")))
                return int(QDialog::Rejected);
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            p->hide();
            return p->result();
        });
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QVERIFY2(dlg.pending() == 0, qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("CP9"));
        if (!IsSimpleEdition()) {
            pickFirstRow(dlg);
            QTest::mouseClick(w.StaffBtn, Qt::LeftButton);
        }
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from ProductIWMaster where coalesce(fbitIsCheck, 0) <> 0"),
                            QStringLiteral("n")),
                 1.0);
        QCOMPARE(QueryString(QStringLiteral("select fstrProductID || '/' || fstrProductStyle as s from WorkbillProduct where GZD = 'G1'"),
                             QStringLiteral("s")),
                 QStringLiteral("CP9/210*140"));
        QCOMPARE(QueryFloat(QStringLiteral("select Fdbl1 as q from WorkbillProduct where GZD = 'G1'"), QStringLiteral("q")), 1000.0);
        if (!IsSimpleEdition())
            QCOMPARE(QueryString(QStringLiteral("select FstrproductId as s from OperationDetail where YWD = 'Y1'"), QStringLiteral("s")),
                     QStringLiteral("CP9"));
    }

    void newItemStartsWithTheLine_data() { testsupport::addEngineRows(); }
    // The item picker opened from a line typed by name (彩盒, 200*150): 新增 in a category starts
    // the new item with the line's name and size, and its code is made for the line's customer.
    void newItemStartsWithTheLine()
    {
        WINDOW_ENV;
        seed(con, 0);
        // The audited ticket's line as a ticket typed by name holds it: no item code yet.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fstrProductID = '', fstrProductStyle = '200*150' where GZD = 'G1'"));
        con.execute(QStringLiteral("insert into Psort (PsortID, PsortName) values ('Z9', '测试类')"));
        RegisterPrintedItemWindows();
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductID")).toString(), QString());
        QString name, size, code;
        dlg.onModal([&](QWidget *win) {
            auto *p = qobject_cast<TChoice_Product1Frm *>(win);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            if (!testsupport::activate(p))
                return int(QDialog::Rejected);
            QTreeWidgetItem *leaf = nullptr;
            for (QTreeWidgetItemIterator it(p->SortTree); *it && !leaf; ++it)
                if ((*it)->childCount() == 0)
                    leaf = *it;
            if (!leaf)
                return int(QDialog::Rejected);
            p->SortTree->scrollToItem(leaf);
            QTest::mouseClick(p->SortTree->viewport(), Qt::LeftButton, {}, p->SortTree->visualItemRect(leaf).center());
            QTest::mouseClick(p->NewBtn, Qt::LeftButton);
            name = p->NameEdt->text();
            size = p->SizeEdt->text();
            code = p->CodeEdt->text();
            p->hide();
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QCOMPARE(name, QStringLiteral("彩盒"));
        QCOMPARE(size, QStringLiteral("200*150"));
        QVERIFY2(code.startsWith(QStringLiteral("C1")), qPrintable(code));
        w.master()->cancel();
    }

    void auditRefusesALineWithoutItemCode_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/finished-goods receipt", name) << engine << "PKD";
            QTest::addRow("%s/delivery note", name) << engine << "CKD";
        }
        QTest::addRow("postgres/sales return") << int(db::Dialect::PostgreSQL) << "ROW";
    }
    // Whoever audits (the window, an approval, the walk): a bill that moves finished goods with a
    // filled line that names no item code is refused by its line, and nothing is booked.
    void auditRefusesALineWithoutItemCode()
    {
        QFETCH(QString, type);
        WINDOW_ENV;
        struct Kind
        {
            const char *master, *detail, *state;
        };
        const Kind k = type == QLatin1String("PKD") ? Kind{"ProductIWMaster", "ProductIWDetail", "fstrWorkRatio"}
                       : type == QLatin1String("CKD") ? Kind{"OWarehouseMaster", "OWarehouseDetail", "fstr5"}
                                                      : Kind{"ReOWarehouseMaster", "ReOWarehouseDetail", "fstr4"};
        const QVariantMap no{{QStringLiteral("no"), QStringLiteral("B1")}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}};
        con.execute(QStringLiteral("insert into %1 (%2, fbitIsCheck, fdatMakeDate) values (:no, 0, :d)").arg(QLatin1String(k.master), type),
                    no);
        con.execute(QStringLiteral("insert into %1 (%2, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity) values "
                                   "(:no, 1, 'P1', '彩盒', 10), (:no, 2, '', '手写彩盒', 10)")
                        .arg(QLatin1String(k.detail), type),
                    {{QStringLiteral("no"), QStringLiteral("B1")}});
        const BillAuditResult r = RunBillAudit({type, QStringLiteral("B1"), QStringLiteral("1"), CurrentPeriodId, LoginUserName,
                                                LoginDate, QLatin1String(k.master), QLatin1String(k.state), {}});
        QCOMPARE(r.answer, QStringLiteral("第2行(手写彩盒)没有印件编号,请选择印件"));
        QCOMPARE(r.returnValue, 1);
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from %1 where coalesce(fbitIsCheck, 0) <> 0").arg(QLatin1String(k.master)),
                            QStringLiteral("n")),
                 0.0);
    }

    void typingComputesTheMoney_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("shown"); // the quantity as its cell shows it
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/quantity rounds as a price", name) << engine << "quantity" << "2.3456" << 2.346 << 0.5 << 1.17 << "2.346";
            QTest::addRow("%s/full-width stop", name) << engine << "quantity" << QStringLiteral("12。5") << 12.5 << 0.5 << 6.25 << "12.50";
            QTest::addRow("%s/price", name) << engine << "fdblProductPrice" << "0.8" << 1000.0 << 0.8 << 800.0 << "1000.00";
            QTest::addRow("%s/money gives the price", name) << engine << "fdblProductMoney" << "450" << 1000.0 << 0.45 << 450.0 << "1000.00";
        }
    }
    // Typing a quantity or a price works out the money (to the money format's places); typing the
    // money works out the price.
    void typingComputesTheMoney()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, money);
        WINDOW_ENV;
        seed(con, 0);
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        const QString target = field == QLatin1String("quantity") ? quantityField() : field;
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, target, keys));
        QCOMPARE(lineValue(w, 0, quantityField()), quantity);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblProductPrice")), price);
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblProductMoney")), money);
        QFETCH(QString, shown);
        int col = -1;
        for (int c = 0; c < w.DBGridEh1->columnCount() && col < 0; ++c)
            if (w.DBGridEh1->column(c)->fieldName().compare(quantityField(), Qt::CaseInsensitive) == 0)
                col = c;
        QVERIFY(col >= 0);
        QCOMPARE(w.DBGridEh1->view()->model()->index(0, col).data(Qt::DisplayRole).toString(), shown);
    }

    void packersAddUp_data() { testsupport::addEngineRows(); }
    // A second packer joins the first, separated by ",".
    void packersAddUp()
    {
        WINDOW_ENV;
        seed(con, 0);
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        for (int i = 0; i < 2; ++i) {
            dlg.onModal([i](QWidget *win) {
                auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(win);
                p->show();
                testsupport::clickCell(p->SelGrd, i, QStringLiteral("fstrClerkName"));
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
                return int(QDialog::Accepted);
            });
            QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstr4")));
        }
        QCOMPARE(w.detail()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("张三,李四"));
    }

    void saveRefusals_data() { testsupport::addEngineRows(); }
    // A receipt needs a product line; the full edition also the person who put it into stock.
    void saveRefusals()
    {
        WINDOW_ENV;
        seed(con, 0);
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'主体内容'不能为空"));
        pickTicketLine(dlg);
        w.N2->trigger();
        dlg.answerYesNo(true);
        if (!IsSimpleEdition()) {
            QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
            QCOMPARE(lastMessage(dlg), QStringLiteral("'入库人'不能为空"));
            pickFirstRow(dlg);
            QTest::mouseClick(w.StaffBtn, Qt::LeftButton);
            QCOMPARE(w.master()->value(QStringLiteral("Fstr2")).toString(), QStringLiteral("张三"));
            dlg.answerYesNo(true);
        }
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("PKD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from ProductIWDetail where PKD = '%1'").arg(no), QStringLiteral("n")),
                 1.0);
    }

    void lineWithoutQuantity_data() { testsupport::addEngineRows(); }
    // A line whose received quantity is emptied keeps its money: the window refuses it, and so
    // does the audit when such a line is stored, or when it names no customer; nothing is booked.
    void lineWithoutQuantity()
    {
        WINDOW_ENV;
        seed(con, 0);
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        if (!IsSimpleEdition()) {
            pickFirstRow(dlg);
            QTest::mouseClick(w.StaffBtn, Qt::LeftButton);
        }
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, quantityField(), QString()));
        QCOMPARE(lineValue(w, 0, QStringLiteral("fdblProductMoney")), 500.0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'入库数量'不能为空"));
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from ProductIWDetail"), QStringLiteral("n")), 0.0);

        const QString customer = IsSimpleEdition() ? QStringLiteral("fdstr3") : QStringLiteral("fstr3");
        const QVariantMap no{{QStringLiteral("no"), QStringLiteral("B1")}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}};
        con.execute(QStringLiteral("insert into ProductIWMaster (PKD, fbitIsCheck, fdatMakeDate, Fstr1) values (:no, 0, :d, 'S1')"), no);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductName, %1, %2, "
                                   "fdblProductMoney) values (:no, 1, 'P1', '彩盒', '美味食品', 10, 5), (:no, 2, 'P1', '彩盒', '美味食品', null, 9000)")
                        .arg(customer, quantityField()),
                    {{QStringLiteral("no"), QStringLiteral("B1")}});
        const auto audit = [&] {
            return RunBillAudit({QStringLiteral("PKD"), QStringLiteral("B1"), QStringLiteral("1"), CurrentPeriodId, LoginUserName,
                                 LoginDate, QStringLiteral("ProductIWMaster"), QStringLiteral("fstrWorkRatio"), {}});
        };
        BillAuditResult r = audit();
        QCOMPARE(r.answer, QStringLiteral("第2行(彩盒)'入库数量'不能为空"));
        QCOMPARE(r.returnValue, 1);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update ProductIWDetail set %1 = 10, %2 = '' where fintOrder = 2").arg(quantityField(), customer));
        r = audit();
        QCOMPARE(r.answer, QStringLiteral("第2行(彩盒)'客户名称'不能为空"));
        QCOMPARE(r.returnValue, 1);
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from Kcgl_CalcCPKc"), QStringLiteral("n")), 0.0);
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from ProductIWMaster where coalesce(fbitIsCheck, 0) <> 0"),
                            QStringLiteral("n")),
                 0.0);
    }

    void unauditedTicket_data() { testsupport::addEngineRows(); }
    // A receipt copied from a ticket not yet audited is saved and its audit refused by naming
    // the ticket: nothing is booked.
    void unauditedTicket()
    {
        WINDOW_ENV;
        seed(con, 0);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 0"));
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        pickTicketLine(dlg);
        w.N2->trigger();
        if (!IsSimpleEdition()) {
            pickFirstRow(dlg);
            QTest::mouseClick(w.StaffBtn, Qt::LeftButton);
        }
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("工单未完工,不能审核,请先单据完工：G1"));
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from ProductIWMaster where coalesce(fbitIsCheck, 0) = 0"),
                            QStringLiteral("n")),
                 1.0);
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from Kcgl_CalcCPKc"), QStringLiteral("n")), 0.0);
    }

    void deleteRefusedUnderANote_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("line");    // the note line's source type and key
        QTest::addColumn<QString>("refusal"); // empty: the receipt goes
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/note line made from the receipt", name) << engine << "PKD" << QStringLiteral("已被送货单调用,不好删除,详情:单号CKD1");
            QTest::addRow("%s/note line of the receipt's ticket", name) << engine << "GZD" << QString();
        }
    }
    // "删除单据" of an open receipt that a delivery note line was made from refuses before it asks,
    // and the receipt stays; a note delivering the same ticket's goods keeps none.
    void deleteRefusedUnderANote()
    {
        QFETCH(QString, line);
        QFETCH(QString, refusal);
        WINDOW_ENV;
        Rights rights;
        seed(con, 0);
        const QVariantMap day{{QStringLiteral("d"), QDateTime(LoginDate, QTime(9, 0))}};
        con.execute(QStringLiteral("insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fdatMakeDate, fdatCheckDate, "
                                   "fstrMakePerson, fstrMakePersonID) values ('PKD1', '未定', 0, :d, :d, '测试员', '1')"),
                    day);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into ProductIWDetail (PKD, fintOrder, fstr1, fstrProductID, fstrProductName) "
                                   "values ('PKD1', 1, 'G1', 'P1', '彩盒')"));
        con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fdatMakeDate) values ('CKD1', '未定', 0, :d)"),
                    day);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, fstrSrcKey, fstrProductID) "
                                   "values ('CKD1', 1, :t, 'G1', 'PKD1', 'P1')"),
                    {{QStringLiteral("t"), line}});
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(QStringLiteral("PKD1"));
        QCoreApplication::processEvents();
        QVERIFY(w.DelBillAct->isEnabled());
        dlg.answerYesNo(true);
        // Delivered as the application delivers a click: an error escaping it is shown.
        DeliverGuarded([&] {
            w.DelBillAct->trigger();
            return true;
        });
        const double left = QueryFloat(QStringLiteral("select count(*) as n from ProductIWMaster where PKD = 'PKD1'"), QStringLiteral("n"));
        if (refusal.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            QCOMPARE(left, 0.0);
            return;
        }
        QCOMPARE(dlg.texts(Kind::Message), QStringList{refusal});
        QVERIFY(dlg.texts(Kind::YesNo).isEmpty());
        QCOMPARE(left, 1.0);
    }

    // The push to a delivery note, from the saved and audited receipt: a missing customer stops
    // it; otherwise the note gets the current line only, with the customer's tax rate, and the
    // customer's full name from the card, though the receipt line holds the ticket's short name.
    void pushToDelivery()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        seed(con, 0);
        TStora_ProductInStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        for (int i = 0; i < 2; ++i) {
            pickTicketLine(dlg);
            w.N2->trigger();
        }
        pickFirstRow(dlg);
        QTest::mouseClick(w.StaffBtn, Qt::LeftButton);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("PKD")).toString().trimmed();
        QCOMPARE(QueryString(QStringLiteral("select fstrWorkRatio as s from ProductIWMaster where PKD = '%1'").arg(no),
                             QStringLiteral("s")),
                 QStringLiteral("已审核"));
        // Both lines came into stock and onto the ticket.
        QCOMPARE(QueryFloat(QStringLiteral("select Fdbl1 as q from WorkbillProduct where GZD = 'G1'"), QStringLiteral("q")), 2000.0);
        w.detail()->moveTo(0);
        TVazozodarir_OperationDocuFrm *shown = nullptr;
        dlg.onModal([&](QWidget *note) {
            shown = qobject_cast<TVazozodarir_OperationDocuFrm *>(note);
            return int(QDialog::Rejected);
        });
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        QVERIFY(shown);
        QCOMPARE(shown->detail()->recordCount(), 1);
        QCOMPARE(shown->detail()->value(QStringLiteral("FstrSrcId")).toString(), QStringLiteral("G1"));
        QCOMPARE(shown->detail()->value(QStringLiteral("fdblsl")).toDouble(), 13.0);
        QCOMPARE(shown->detail()->value(QStringLiteral("fdblProductQuantity")).toDouble(), 1000.0);
        QCOMPARE(shown->master()->value(QStringLiteral("fstrCustomerId")).toString(), QStringLiteral("C1"));
        QCOMPARE(w.detail()->value(QStringLiteral("fstr3")).toString().trimmed(), QStringLiteral("美味食品"));
        QCOMPARE(shown->master()->value(QStringLiteral("fstrCustomerName")).toString().trimmed(), QStringLiteral("深圳市美味食品有限公司"));
        QCOMPARE(shown->master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 500.0);
        shown->master()->cancel();

        // A line amount typed in (500.43 for 1000, its price stored to four decimals as 0.5004)
        // goes onto the note whole, not as quantity × the stored price: the note's price is the
        // one that amount gives.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update ProductIWDetail set fdblProductMoney = 500.43, fdblProductPrice = 0.5004 "
                                   "where PKD = :p and fintOrder = 1"),
                    {{QStringLiteral("p"), no}});
        w.OpenBill(no);
        w.detail()->moveTo(0);
        shown = nullptr;
        double typedMoney = 0;
        dlg.onModal([&](QWidget *note) {
            shown = qobject_cast<TVazozodarir_OperationDocuFrm *>(note);
            if (shown)
                typedMoney = shown->master()->value(QStringLiteral("fdblWbMoney")).toDouble();
            return int(QDialog::Rejected);
        });
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        QVERIFY(shown);
        QCOMPARE(typedMoney, 500.43);
        QCOMPARE(shown->detail()->value(QStringLiteral("fdblProductPrice")).toDouble(), 0.50043);
        shown->master()->cancel();

        // A receipt line naming a customer no record bears (the customer's delete and a change of
        // its code are refused while the receipt names it: the line is written so by hand).
        testsupport::executeOnAuditRoad(con, QStringLiteral("update ProductIWDetail set FSTR2 = 'C1-gone' where PKD = :p"), {{QStringLiteral("p"), no}});
        w.OpenBill(no);
        w.detail()->moveTo(0);
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("客户不存在,请重新选择客户"));
    }
};

TAVREL_TEST(ProductReceiptWindowTest);
#include "ProductReceiptWindowTest.moc"
