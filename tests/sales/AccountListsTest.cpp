// The customer points query and the bills behind a customer's receivable on the server's
// functions: paid, last payment day and points worked by hand (a receipt audited, un-audited and
// audited again, an invoice's share, terms without points, the day edges); the points window's
// tree, its "筛选" and its arrow column; the bills list's days, kinds and arrow column as the
// receivables report opens it.
#include "core/BillOpener.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_AccountLists_Rules.h"
#include "sales/Market_Bills_ListDetailUnt.h"
#include "sales/Market_IntegrateInquiry_ListRepUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/SaleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;
using namespace salefixture;

#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    LoginDate = QDate(2026, 3, 31);                                                                                    \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    RegisterConditionDialogs()

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
void run(db::Connection &con, const char *sql) { testsupport::executeOnAuditRoad(con, QString::fromUtf8(sql)); }

// Customers 华南食品 (VIP) and 华南 (a name contained in the other, 普通); terms "积分5" earn 5%.
//   CKD1 华南食品 03-01 00:00 terms 积分5, 100: receipts SKD1 60 on 03-20 (audited), SKD2 30 on 03-25 (not);
//   CKD2 华南 03-31 23:59 no point terms, 50: paid 20 through its invoice SSD1 (40 received of 100,
//        half of the invoice's lines name CKD2), SKD3 of 40 on the invoice 03-28;
//   CKD3 un-audited; CKD4 04-01 00:00; CKD5 华南 02-10 (last month).
void seed(db::Connection &con)
{
    run(con, "insert into Customer (fstrCustomerID, fstrCustomerName, Fstr1, FbitDongJie) values "
             "('C1', '华南食品', 'VIP金卡客户', 0), ('C2', '华南', '普通直接客户', 0)");
    run(con, "insert into PaymentCondition (PCCode, PCName, fdbl2) values ('P5', '积分5', 5), ('P0', '现结', 0)");
    run(con, "insert into OWarehouseMaster (CKD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstrSalePerson, "
             "fdblBillMoney, fstrMakePerson, fstrFkModeid) values "
             "('CKD1', '2026-03-01 00:00', 1, 'C1', '华南食品', '张三', 100, '测试员', '积分5'), "
             "('CKD2', '2026-03-31 23:59', 1, 'C2', '华南', '李四', 50, '测试员', '现结'), "
             "('CKD3', '2026-03-15 10:00', 0, 'C1', '华南食品', '张三', 70, '测试员', '积分5'), "
             "('CKD4', '2026-04-01 00:00', 1, 'C1', '华南食品', '张三', 80, '测试员', '积分5'), "
             "('CKD5', '2026-02-10 09:00', 1, 'C2', '华南', '李四', 30, '测试员', '积分5')");
    run(con, "insert into SaleBillMaster (SSD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblSkMoney) "
             "values ('SSD1', '2026-03-26 09:00', 1, 'C2', '华南', 100, 40)");
    run(con, "insert into SaleBillDetail (ssd, fintOrder, fstrProductName, fdblProductMoney, fstrSrcId) values "
             "('SSD1', 1, '说明书', 50, 'CKD2'), ('SSD1', 2, '彩页', 50, null)");
    run(con, "insert into SaleSettleMaster (SKD, fstrCustomerID, fstrCustomerName, fdatMakeDate, fbitIsCheck, fdblBillMoney) values "
             "('SKD1', 'C1', '华南食品', '2026-03-20 08:00', 1, 60), ('SKD2', 'C1', '华南食品', '2026-03-25 08:00', 0, 30), "
             "('SKD3', 'C2', '华南', '2026-03-28 08:00', 1, 40)");
    run(con, "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values "
             "('SKD1', 1, '送货单', 'CKD1', 60), ('SKD2', 1, '送货单', 'CKD1', 30), ('SKD3', 1, '销售发票', 'SSD1', 40)");
}

// "CKD paid lastDay points class" of each row of March.
QStringList points(db::Connection &con, const QDate &start, const QDate &endExclusive)
{
    const acctlists::Statement s = acctlists::PointsList(start, endExclusive);
    db::Query q(&con, s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.value(QStringLiteral("ckd")).toString(), QString::number(q.value(QStringLiteral("fdblfkMoney")).toDouble()),
                        q.value(QStringLiteral("fdatfkdate")).toDate().toString(QStringLiteral("MM-dd")),
                        QString::number(q.value(QStringLiteral("fdblIntergal")).toDouble()),
                        q.value(QStringLiteral("fstr1")).toString());
    }
    return out;
}

QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    widgets::GridColumn *c = grid->columnByField(field);
    return c ? grid->view()->model()->index(row, grid->columnIndex(c)).data(Qt::DisplayRole).toString() : QString();
}
} // namespace

class AccountListsTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        CustomerFilterOn = false;
        RegisterBillKindOpener(u8("送货单"), {});
    }

    // Paid, last payment day and points of March's audited notes: both day edges count, the
    // un-audited receipt does not until it is audited; un-auditing the first receipt takes it out.
    void pointsFigures()
    {
        PG_ENV;
        seed(con);
        const QDate s(2026, 3, 1), e(2026, 4, 1);
        QCOMPARE(points(con, s, e), (QStringList{u8("CKD1 60 03-20 3 VIP金卡客户"), u8("CKD2 20 03-28 0 普通直接客户")}));
        run(con, "update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD2'");
        QCOMPARE(points(con, s, e).first(), u8("CKD1 90 03-25 4.5 VIP金卡客户"));
        run(con, "update SaleSettleMaster set fbitIsCheck = 0 where SKD in ('SKD1', 'SKD2')");
        QCOMPARE(points(con, s, e).first(), u8("CKD1 0  0 VIP金卡客户"));
        run(con, "update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD1'");
        QCOMPARE(points(con, s, e).first(), u8("CKD1 60 03-20 3 VIP金卡客户"));
        // On the delivery-note basis the invoice's receipt pays no note.
        run(con, "insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单') "
                 "on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls");
        QCOMPARE(points(con, s, e).last(), u8("CKD2 0  0 普通直接客户"));
    }

    // A user limited to some customers sees only their notes.
    void pointsVisibility()
    {
        PG_ENV;
        seed(con);
        run(con, "insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('1', 'C2', '华南')");
        CustomerFilterOn = true;
        IsSuperUser = false;
        QCOMPARE(points(con, QDate(2026, 3, 1), QDate(2026, 4, 1)), QStringList{u8("CKD2 20 03-28 0 普通直接客户")});
        IsSuperUser = true;
    }

    // The window: the whole history to the login day, its roots and children (a contained name its
    // own child), a child filter, "上月单据", "筛选" with typed days, refresh, the arrow column.
    void pointsWindow()
    {
        PG_ENV;
        seed(con);
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_IntegrateInquiry_ListRepFrm *>(EnsureRegisteredWindow(u8("TMarket_IntegrateInquiry_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(column(rows, "ckd"), (QStringList{"CKD5", "CKD1", "CKD2"}));
        QCOMPARE(shown(w->DBGridEh1, 1, u8("fdblIntergal")), u8("3.00"));
        QCOMPARE(w->DBGridEh1->footerDisplayText(w->DBGridEh1->columnIndex(w->DBGridEh1->columnByField(u8("fdblfkMoney")))),
                 u8("80.00"));
        production::ProduceFilterTree *tree = w->LeftTrew;
        QCOMPARE(rootTexts(tree), (QStringList{u8("全部单据"), u8("本月单据"), u8("上月单据"), u8("按客户名称过滤"),
                                               u8("按销售人员过滤"), u8("按客户类型过滤")}));
        QCOMPARE(childTexts(rootNamed(tree, u8("按客户名称过滤"))), (QStringList{u8("华南"), u8("华南食品")}));
        clickItem(tree, rootNamed(tree, u8("按客户名称过滤"))->child(0));
        QCOMPARE(column(rows, "ckd"), (QStringList{"CKD5", "CKD2"}));
        clickItem(tree, rootNamed(tree, u8("上月单据")));
        QCOMPARE(column(rows, "ckd"), QStringList{"CKD5"});
        QCOMPARE(tree->currentItem(), rootNamed(tree, u8("上月单据")));
        clickItem(tree, rootNamed(tree, u8("本月单据")));
        QCOMPARE(column(rows, "ckd"), (QStringList{"CKD1", "CKD2"}));
        QCOMPARE(childTexts(rootNamed(tree, u8("按客户类型过滤"))), (QStringList{u8("普通直接客户"), u8("VIP金卡客户")}));
        clickItem(tree, rootNamed(tree, u8("按客户类型过滤"))->child(1));
        QCOMPARE(column(rows, "ckd"), QStringList{"CKD1"});

        // "筛选": the days typed into the condition dialog, the end day included.
        dlg.onModal([](QWidget *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return 0;
            auto *start = d->findChild<QDateEdit *>(u8("startDtp"));
            auto *end = d->findChild<QDateEdit *>(u8("endDtp"));
            for (auto [edit, day] : {std::pair{start, QDate(2026, 3, 31)}, std::pair{end, QDate(2026, 4, 1)}}) {
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, day.toString(edit->displayFormat()));
            }
            QTest::mouseClick(d->findChild<QPushButton *>(u8("BtnOk")), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        });
        w->actSearch->trigger();
        QCOMPARE(column(rows, "ckd"), (QStringList{"CKD2", "CKD4"}));
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        QCOMPARE(rows.recordCount(), 3);

        // The arrow column opens the note; another column opens nothing.
        QStringList opened;
        RegisterBillKindOpener(u8("送货单"), [&opened](const QString &no) {
            opened << no;
            return true;
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, u8("ckd")));
        QVERIFY(opened.isEmpty());
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, u8("PicArr")));
        QCOMPARE(opened, QStringList{"CKD1"});
        w->close();
    }

    // The points function gives row for row what its first form gave (paid joined from
    // sale_note_paid, the last day and the terms looked up per note), on the seed grown with a note
    // of a customer not on file, terms shared by two codes, a note paid twice and an advance, on
    // either receivables basis and for a limited user.
    void pointsSameAsPerNoteForm_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("views");
        QTest::newRow("invoices, all") << u8("销售发票") << u8("0");
        QTest::newRow("invoices, limited") << u8("销售发票") << u8("1");
        QTest::newRow("notes, all") << u8("送货单") << u8("0");
    }
    void pointsSameAsPerNoteForm()
    {
        QFETCH(QString, basis);
        QFETCH(QString, views);
        PG_ENV;
        seed(con);
        run(con, "insert into PaymentCondition (PCCode, PCName, fdbl2) values ('P4', '积分5', 4)");
        run(con, "insert into OWarehouseMaster (CKD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, "
                 "fdblBillMoney, fstrFkModeid) values ('CKD6', '2026-03-05 10:00', 1, 'C9', '无档客户', 40, ' 积分5 '), "
                 "('CKD7', '2026-03-06 10:00', 1, null, null, 10, null)");
        run(con, "insert into SaleSettleMaster (SKD, fstrCustomerID, fdatMakeDate, fbitIsCheck, fdblBillMoney) values "
                 "('SKD4', 'C9', '2026-03-21 08:00', 1, 35), ('SKD5', 'C1', '2026-03-29 08:00', 1, 5)");
        run(con, "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fstrMemo, fdblSkMoney) values "
                 "('SKD4', 1, '送货单', ' CKD6', null, 25), ('SKD4', 2, '送货单', 'CKD6', null, 10), "
                 "('SKD5', 1, '预收款', null, 'CKD1 ', 5)");
        run(con, "insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('1', 'C1', '华南食品')");
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', :b) "
                                   "on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls"),
                    {{QStringLiteral("b"), basis}});
        const QString fresh = QStringLiteral("select * from SP_Sale_Rpt_IntegralList(:u, :v, :s, :e)");
        const QString perNote = QStringLiteral(
            "select o.CKD::varchar, o.fdatMakeDate, o.fstrMakePerson::varchar, o.fstrCustomerID::varchar, "
            "o.fstrCustomerName::varchar, o.fdblBillMoney::numeric, round(coalesce(p.fdblPaid, 0), 2)::numeric as paid, "
            "(select max(x.fdatPaid) from sale_note_payments x where x.CKD = o.CKD)::timestamp(0) as lastday, "
            "round(coalesce(p.fdblPaid, 0) * coalesce((select c.fdbl2 from PaymentCondition c "
            "where trim(c.PCName) = trim(o.fstrFkModeid) order by c.PCCode limit 1), 0) / 100, 2)::numeric as points, "
            "o.fstrFkModeid::varchar, o.fdatJsdate, o.fstrSalePerson::varchar, coalesce(k.Fstr1, '')::varchar as fstr1 "
            "from OWarehouseMaster o left join sale_note_paid p on p.CKD = o.CKD "
            "left join Customer k on k.fstrCustomerID = o.fstrCustomerID "
            "where coalesce(o.fbitIsCheck, 0) <> 0 and o.fdatMakeDate >= :s and o.fdatMakeDate < :e "
            "and sale_customer_visible(o.fstrCustomerID, :u, :v) order by o.fdatMakeDate, o.CKD");
        auto rows = [&](const QString &sql) {
            db::Query q(&con, sql);
            q.setParam(QStringLiteral("u"), QStringLiteral("1"));
            q.setParam(QStringLiteral("v"), views);
            q.setParam(QStringLiteral("s"), QDate(2026, 1, 1));
            q.setParam(QStringLiteral("e"), QDate(2026, 4, 1));
            q.open();
            QStringList out;
            for (int r = 0; r < q.recordCount(); ++r) {
                q.moveTo(r);
                QStringList cells;
                for (int c = 0; c < q.fieldCount(); ++c)
                    cells << q.field(c)->value().toString();
                out << cells.join(u'|');
            }
            return out;
        };
        const QStringList expected = rows(perNote);
        QCOMPARE(expected.first().count(u'|'), 12);
        QCOMPARE(expected.size(), views == u8("1") ? 1 : 5);
        QCOMPARE(rows(fresh), expected);
    }

    // "上月单据" in January lists December of the year before.
    void pointsJanuary()
    {
        PG_ENV;
        LoginDate = QDate(2026, 1, 10);
        run(con, "insert into OWarehouseMaster (CKD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney) values "
                 "('CKD9', '2025-12-31 23:00', 1, 'C1', '华南食品', 10), ('CKD8', '2026-01-01 00:00', 1, 'C1', '华南食品', 10)");
        auto *w = qobject_cast<TMarket_IntegrateInquiry_ListRepFrm *>(EnsureRegisteredWindow(u8("TMarket_IntegrateInquiry_ListRepFrm")));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        clickItem(w->LeftTrew, rootNamed(w->LeftTrew, u8("上月单据")));
        QCOMPARE(column(*w->listQuery(), "ckd"), QStringList{"CKD9"});
        w->close();
    }

    // The bills of one kind of one customer: the first day from midnight and the last day to 23:59
    // count, audited bills only.
    void bills_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("notes") << u8("送货单") << u8("C1") << QStringList{"CKD1"};
        QTest::newRow("notes of the other") << u8("送货单") << u8("C2") << QStringList{"CKD2"};
        QTest::newRow("invoices") << u8("销售发票") << u8("C2") << QStringList{"SSD1"};
        QTest::newRow("receipts") << u8("收款单") << u8("C1") << QStringList{"SKD1"};
    }
    void bills()
    {
        QFETCH(QString, kind);
        QFETCH(QString, customer);
        QFETCH(QStringList, expected);
        PG_ENV;
        seed(con);
        const acctlists::Statement s = acctlists::BillsList(customer, kind, QDate(2026, 3, 1), QDate(2026, 3, 31));
        db::Query q(&con, s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QCOMPARE(column(q, "fstrBillNo"), expected);
    }

    // As the receivables report opens it: the inputs under its names, the labels, the rows and
    // footer; the arrow column opens a note, a refund list opens nothing; the filter's condition
    // keeps the kind over every customer.
    void billsWindow()
    {
        PG_ENV;
        seed(con);
        ScriptedDialogService dlg;
        auto open = [](const QString &kind) {
            auto *w = qobject_cast<TMarket_Bills_ListDetailFrm *>(EnsureRegisteredWindow(u8("TMarket_Bills_ListDetailFrm")));
            w->setProperty("ReportCustomerId", u8("C1"));
            w->setProperty("ReportBillKind", kind);
            w->setProperty("ReportStartDate", u8("2026-03-01"));
            w->setProperty("ReportEndDate", u8("2026-04-01"));
            w->CustomerLbl->setText(u8("华南食品"));
            w->show();
            return QTest::qWaitForWindowExposed(w) ? w : nullptr;
        };
        TMarket_Bills_ListDetailFrm *w = open(u8("送货单"));
        QVERIFY(w);
        QCOMPARE(column(*w->listQuery(), "fstrBillNo"), (QStringList{"CKD1", "CKD4"}));
        QCOMPARE(w->DBGridEh1->footerDisplayText(w->DBGridEh1->columnIndex(w->DBGridEh1->columnByField(u8("fdblBillMoney")))),
                 u8("180.00"));
        QVERIFY(w->FilterCondition.startsWith(u8("fstrBillType = :fkind")));
        QCOMPARE(w->FilterParams.value(u8("fkind")).toString(), u8("送货单"));
        QStringList opened;
        RegisterBillKindOpener(u8("送货单"), [&opened](const QString &no) {
            opened << no;
            return true;
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, u8("fdblBillMoney")));
        QVERIFY(opened.isEmpty());
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, u8("PicArr")));
        QCOMPARE(opened, QStringList{"CKD4"});
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        run(con, "insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fdatMakeDate, fbitIsCheck, "
                 "fdblBillMoney) values ('FKD1', '客户', 'C1', '华南食品', '2026-03-10 09:00', 1, 15)");
        w = open(u8("退款单"));
        QVERIFY(w);
        QCOMPARE(column(*w->listQuery(), "fstrBillNo"), QStringList{"FKD1"});
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, u8("PicArr")));
        QVERIFY(dlg.texts(ScriptedDialogService::Kind::Modal).isEmpty());
        w->close();
    }
};

TAVREL_TEST(AccountListsTest);
#include "AccountListsTest.moc"
