// The ticket's copy-from "销售订单": the picked order lines become ticket lines, the costed ones
// bring their parts and process rows (SP_Scgl_Opr_CopyGZDFromOrder), and a new ticket's first
// post commits them together.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolButton>
#include <QListWidget>
#include <QTest>
#include <QPushButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Registers a main window for as long as the object lives. It owns five actions whose object names
// match the ticket window's edit, delete, add, check and print rights. FROM_ORDER_ENV declares it
// before a test creates its ticket window, so the ticket window is destroyed first and never
// outlasts the main window.
struct Rights
{
    QWidget main;
    Rights()
    {
        for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_DelAct", "Manu_Printing_DocuFrm_AddAct",
                              "Manu_Printing_DocuFrm_CheckAct", "Manu_Printing_DocuFrm_PrintAct"}) {
            // The main widget is the parent and owns the action, so nothing here deletes it. The
            // object name is the only thing that tells the five apart.
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
        }
        SetMainWindow(&main);
    }
    // The destructor body runs before the member widget is destroyed, so the global pointer is
    // cleared while the widget still exists.
    ~Rights() { SetMainWindow(nullptr); }
};

// Shared by the seeding and the pick, and expected again as the ticket's fstrManualID after a
// pull.
const QString Ywd = QStringLiteral("YWD2026000007");

// An audited order of customer C01 (short name "华彩") with three lines; line 1 has the part
// "封面" and five process rows, of which one is typed by its process group only.
void seedOrder(db::Connection &con, const QString &customer = QStringLiteral("C01"))
{
    // 打样 has no type of its own in fstr1. Its id 0101 starts with the group id 01, whose fstr1 is
    // 印前, and that is how its row is expected among the 印前 processes.
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, fstrenglish) values ('C01', '华彩包装有限公司', '华彩');\n"
        "insert into gxb (fstrGxId, fstrGxName, fstr1) values ('01', '印前类', '印前'), ('0101', '打样', null);\n"));
    // An empty customer id also binds a null name, so the order carries no customer at all.
    // refusedFirstPostLeavesNothing relies on that.
    con.execute(QStringLiteral("insert into OperationMaster (YWD, fstrCustomerID, fstrCustomerName, fbitIsCheck, fstrFkModeid, "
                               "fdatJhDate) values (:y, :c, :n, 1, 'FK30', '2026-12-31')"),
                {{"y", Ywd}, {"c", customer}, {"n", customer.isEmpty() ? QVariant() : QVariant(QStringLiteral("华彩包装有限公司"))}});
    for (int i = 1; i <= 3; ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, "
                                   "fstrPrintQuantity, fstrPrintUnit, fdblPrintPrice, fdblMoney, fdblsl, fdblslMoney, fstr1, "
                                   "fstrgz, fstrdz, fstrgrrz) values (:y, :o, :p, :n, '10*20', :q, '个', 0.35, :m, 17, 5, 'PO-1', "
                                   "'胶装', '加急', 'T1')"),
                    {{"y", Ywd}, {"o", i}, {"p", QStringLiteral("CP%1").arg(i)}, {"n", QStringLiteral("印件%1").arg(i)},
                     {"q", 1000 * i}, {"m", 350 * i}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, fdbl5, fstrMatNAME) "
                               "values (:y, '1', '封面', 3, '铜版纸')"), {{"y", Ywd}});
    // Each pair is the process and its type. 打样 and 裱纸 have an empty type: the first can get one
    // through its group in gxb, the second has no gxb row at all.
    const char *rows[][2] = {{"制版", "印前"}, {"打样", ""}, {"四色", "印刷"}, {"覆膜", "印后"}, {"裱纸", ""}};
    int order = 0;
    for (const auto &r : rows)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstr4) "
                                   "values (:y, '1', :o, '封面', :g, :t)"),
                    {{"y", Ywd}, {"o", ++order}, {"g", QString::fromUtf8(r[0])}, {"t", QString::fromUtf8(r[1])}});
}

// Reads the first row of the query into a pick row, with the field names in lower case as keys.
// Without a row the result stays empty. Every name in the list below is read, so the selects in
// pickOf supply "null as" columns for the fields their table does not have.
OrderPickRow pickRow(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    OrderPickRow out;
    auto r = con.exec(sql, params);
    if (!r.next())
        return out;
    for (const char *f : {"YWD", "fstrCustomerid", "fstrCustomerName", "fstrFkModeid", "fdatJhdate", "fintorder", "fstrgrrz",
                          "fdblsl", "fdblslMoney", "fstrproductid", "fstrPrintname", "fstrprintstyle", "fstr1", "fstrgz",
                          "fstrdz", "fstrPrintQuantity", "fstrprintunit", "fdblPrintPrice", "fdblMoney"})
        out.fields.insert(QString::fromLatin1(f).toLower(), r.value(QString::fromLatin1(f)));
    return out;
}

// What the picker hands over for the given lines of the order.
OrderPick pickOf(db::Connection &con, const QList<int> &lines)
{
    OrderPick p;
    p.ok = true;
    p.order = pickRow(con, QStringLiteral("select YWD, fstrCustomerID as fstrCustomerid, fstrCustomerName, fstrFkModeid, "
                                          "fdatJhDate as fdatJhdate, null as fintorder, null as fstrgrrz, null as fdblsl, "
                                          "null as fdblslMoney, null as fstrproductid, null as fstrPrintname, null as fstrprintstyle, "
                                          "fstr1, null as fstrgz, null as fstrdz, null as fstrPrintQuantity, null as fstrprintunit, "
                                          "null as fdblPrintPrice, null as fdblMoney from OperationMaster where YWD = :y"),
                      {{"y", Ywd}});
    // The lines keep the order of the list passed in. Customer and payment fields are null here
    // because they come with the order's header row.
    for (int l : lines)
        p.lines << pickRow(con, QStringLiteral("select YWD, null as fstrCustomerid, null as fstrCustomerName, null as fstrFkModeid, "
                                               "fdatJhdate, fintOrder as fintorder, fstrgrrz, fdblsl, fdblslMoney, "
                                               "FstrproductId as fstrproductid, fstrPrintName as fstrPrintname, "
                                               "fstrPrintStyle as fstrprintstyle, fstr1, fstrgz, fstrdz, fstrPrintQuantity, "
                                               "fstrPrintUnit as fstrprintunit, fdblPrintPrice, fdblMoney "
                                               "from OperationDetail where YWD = :y and fintOrder = :o"),
                           {{"y", Ywd}, {"o", l}});
    return p;
}

// Gives the count for one ticket number, bound as :g. A query that returns no row gives -1, so it
// cannot pass for an expected 0.
int count(db::Connection &con, const QString &sql, const QString &gzd)
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    return r.next() ? r.value(0).toInt() : -1;
}

// Gives the first column of every row, trimmed so that padding does not matter in the comparison.
// The rows come in the query's own order, so a query that may return several needs an "order by".
QStringList column(db::Connection &con, const QString &sql, const QString &gzd)
{
    QStringList out;
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    while (r.next())
        out << r.value(0).toString().trimmed();
    return out;
}

QString sourceFile(const QString &relative)
{
    return QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(relative);
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY2 must return from the test itself and the
// objects must live until the test ends. They are destroyed in reverse order, so the session and
// the dialogs go before the database. The last line has no semicolon; the caller writes it.
#define FROM_ORDER_ENV                                                                                                 \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    Rights rights;                                                                                                     \
    ScriptedDialogService dlg

// Each test builds its own migrated database, seeds the order, appends a ticket and calls
// CopyFromOrder with a pick made by pickOf, so no file picker or order picker window is involved.
// The results are then mostly read back from the tables, not from the window.
class TicketFromOrderTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row, failed ones included.
    // OptionList is global, so an option set by one test would otherwise reach the next.
    void cleanup() { OptionList.clear(); }

    void newTicketTakesLinesPartsAndProcesses()
    {
        FROM_ORDER_ENV;
        seedOrder(con);
        OptionList.insert(QStringLiteral("YbszCbm41"), QStringLiteral("-1"));
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        // The number is known as soon as the ticket is appended, before any header row exists. The
        // tests use it to put rows under the ticket ahead of its first post.
        const QString no = w.ticketNo();
        // The ticket has a part of that name already: the copied one is numbered on.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values (:g, 1, '封面')"), {{"g", no}});
        w.CopyFromOrder(pickOf(con, {1, 3}));
        // The header was posted and is back in edit.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :g"), no), 1);
        QVERIFY(w.master()->isEditing());
        // The order's number and its payment code FK30 arrive in the header.
        QCOMPARE(column(con, QStringLiteral("select fstrManualID from WorkBillMaster where GZD = :g"), no), QStringList{Ywd});
        QCOMPARE(column(con, QStringLiteral("select fstr4 from WorkBillMaster where GZD = :g"), no), QStringList{"FK30"});
        // The lines keep their order line numbers 1 and 3. The customer shows as the short name
        // from Customer, not the full name the order holds; fstr5 comes from the line's fstr1 and
        // the memo from its fstrdz. A null in any piece would make the whole joined text null, so
        // this also proves that each field is filled.
        QCOMPARE(column(con, QStringLiteral("select fstrYwdXh || ':' || fstrproductname || ':' || fstrCustomername || ':' || "
                                            "round(fdblProductQuantity) || ':' || round(fdblYwdQty) || ':' || fstr5 || ':' || fstrmemo "
                                            "from WorkbillProduct where GZD = :g order by fintOrder"), no),
                 (QStringList{"1:印件1:华彩:1000:1000:PO-1:加急", "3:印件3:华彩:3000:3000:PO-1:加急"}));
        // The part entered by hand keeps its name and number 1. The copied one becomes 封面2 with
        // number 2 and brings its figure 3 and its paper. Empty fields are coalesced, or the first
        // row would come back as null.
        QCOMPARE(column(con, QStringLiteral("select fstrBj || ':' || fintOrder || ':' || coalesce(round(fdbl5)::text, '') || ':' || "
                                            "coalesce(fstrMatNAME, '') from WorkBillControlGx where GZD = :g order by fintOrder"), no),
                 (QStringList{"封面:1::", "封面2:2:3:铜版纸"}));
        // The five process rows are split by type over three tables: 印前 here, 印刷 into WorkBillPGx,
        // and 印后 together with the untyped 裱纸 into WorkbillGx. All of them must name the part as
        // renamed, 封面2, or they would belong to the part entered by hand.
        QCOMPARE(column(con, QStringLiteral("select FstrGx || ':' || fstrBj || ':' || fstr2 from WorkBillDMGx where GZD = :g "
                                            "order by fintOrder"), no),
                 (QStringList{"制版:封面2:封面2", "打样:封面2:封面2"}));
        QCOMPARE(column(con, QStringLiteral("select Fstrgy || ':' || fstrBj from WorkBillPGx where GZD = :g"), no),
                 QStringList{"四色:封面2"});
        QCOMPARE(column(con, QStringLiteral("select fstrGx || ':' || fstr3 from WorkbillGx where GZD = :g order by fintOrder"), no),
                 (QStringList{"覆膜:封面2", "裱纸:封面2"}));
        QCOMPARE(w.PartChk->count(), 2);
    }

    // The parts come with their material rows, as the part's save makes them: the paper row of an
    // offset part (338 sheets of the paper at its purchase price) and of a web part, and the
    // corrugated board's row; the requisition and the purchase plan read these rows.
    void partsComeWithTheirMaterialRows()
    {
        FROM_ORDER_ENV;
        seedOrder(con);
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductInPrice, fdblXs) "
                                   "values ('Z157', '157克双铜纸', '张', 0.85, 0), ('T80', '80克不干胶', 'm2', 3.2, 0), "
                                   "('W3', '三层瓦楞', '张', 1.5, 0)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fbit1, fbit4, fstrMatId, fstrMatNAME, "
                                   "fdblYsQty3, Fdbl2, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, "
                                   "fdblMatQty7, fstr6, fstr7, fdbl17, fdbl18, fdblMatQty8) values "
                                   "(:y, '2', '盒面', 1, 0, 'Z157', '157克双铜纸', 676, 20, 520, 740, 740, 1040, 338, 2, 4, "
                                   "'W3', '三层瓦楞', 500, 700, 350), "
                                   "(:y, '2', '标签', 0, 1, 'T80', '80克不干胶', 0, 0, 0, 0, 0, 120.5, 40, 0, 0, null, null, null, null, null)"),
                    {{"y", Ywd}});
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        w.CopyFromOrder(pickOf(con, {2}));
        // The money of the sheets is 338 x 0.85 = 287.30. The web paper's is 40 x 120.5 x 3.2 /
        // 100 = 154.24, and its unit is 卷 although the product is kept in m2. The board row takes
        // its quantity of 350 and has no money, even though the product has a price.
        QCOMPARE(column(con, QStringLiteral("select Fstr2 || ':' || fstrProductName || ':' || round(fdblProductQuantity, 2) || ':' || "
                                            "fstrproductUnit || ':' || coalesce(round(FdblMoney, 2)::text, '') from WorkBillDetail where GZD = :g "
                                            "order by fintOrder"), no),
                 (QStringList{"盒面:157克双铜纸:338.00:张:287.30", "盒面:三层瓦楞:350.00:张:", "标签:80克不干胶:40.00:卷:154.24"}));
        // Row for row what saving each part again writes.
        QList<QVariantMap> expected;
        // The parts are taken in the order the ticket holds them, since the rows are compared by
        // position further down. Unit, price and factor are filled in from the product before the
        // rows are worked out.
        for (const QString &part : {QStringLiteral("盒面"), QStringLiteral("标签")}) {
            jobticket::PartBoxes b = jobticket::BoxesFromRecord(jobticket::ReadPartRecord(con, no, part));
            const jobticket::PaperInfo paper = jobticket::ReadPaperInfo(con, b.paperId);
            b.paperUnit = paper.unit;
            b.paperPrice = paper.inPrice;
            b.paperFactor = paper.factor;
            b.cutSheetUnit = b.offset ? QStringLiteral("张") : QStringLiteral("卷");
            expected << jobticket::PartMaterialRows(b, false);
        }
        auto stored = con.exec(QStringLiteral("select * from WorkBillDetail where GZD = :g order by fintOrder"), {{"g", no}});
        for (const QVariantMap &e : expected) {
            QVERIFY(stored.next());
            // Only the columns that PartMaterialRows sets are compared. Text is compared trimmed
            // and numbers to four decimals. The column name is joined to both sides so that a
            // failure shows which column differs.
            for (auto it = e.begin(); it != e.end(); ++it) {
                const QVariant v = stored.value(it.key());
                if (it.value().typeId() == QMetaType::QString)
                    QCOMPARE(v.toString().trimmed() + u'|' + it.key(), it.value().toString() + u'|' + it.key());
                else
                    QCOMPARE(QString::number(v.toDouble(), 'f', 4) + u'|' + it.key(), QString::number(it.value().toDouble(), 'f', 4) + u'|' + it.key());
            }
        }
        // A row beyond the expected ones, such as a part's material written twice, fails here.
        QVERIFY(!stored.next());
    }

    // With the cost approval on, a pull from an order posts the new ticket without working its
    // cost: the cost over the allowance waits for the save command, the ticket stays approved as
    // it started and no approval window comes.
    void pulledTicketLeavesCost()
    {
        FROM_ORDER_ENV;
        seedOrder(con);
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, fbitGzd, FstrValue1) "
                                   "values ('G1', '工单成本审批', 1, 1, '0')"));
        OptionList.insert(QStringLiteral("XsCbm10"), QStringLiteral("-1"));
        // The registry is global. It is emptied first so that the approval hand-off is the only
        // window registered, and again at the end for the tests that follow.
        ClearWindowRegistry();
        RegisterApprovalHandOffWindow();
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        // Paper of 500 under the new number against line 1's sales of 350.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl14) values (:g, 1, '内页', 500)"), {{"g", no}});
        int shown = 0;
        // An approval window would be counted and closed with its button, so the test would go on
        // to fail at the count below instead of waiting. Other modals are turned away with 0 and
        // not counted.
        dlg.onModal([&](QWidget *win) {
            auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(win);
            if (!pop)
                return 0;
            ++shown;
            QTest::mouseClick(pop->SpeedButton1, Qt::LeftButton);
            return pop->result();
        });
        w.CopyFromOrder(pickOf(con, {1}));
        QCOMPARE(shown, 0);
        // The worked cost stays at 0 despite the 500 of paper, and FBIT5 is still 1.
        QCOMPARE(column(con, QStringLiteral("select round(coalesce(fdbl1, 0))::text || ':' || FBIT5 from WorkBillMaster "
                                            "where GZD = :g"), no),
                 QStringList{QStringLiteral("0:1")});
        QCOMPARE(column(con, QStringLiteral("select fstrmemo from Base_CheckTemp where fstrBillNumber = :g"), no), QStringList());
        ClearWindowRegistry();
    }

    void refusedFirstPostLeavesNothing()
    {
        FROM_ORDER_ENV;
        seedOrder(con, QString()); // an order without a customer: the ticket's save refuses its lines
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        w.CopyFromOrder(pickOf(con, {1, 2}));
        QVERIFY(dlg.texts(Kind::Message).contains(QStringLiteral("'表格内容'不能为空")));
        for (const char *t : {"WorkBillMaster", "WorkbillProduct", "WorkBillControlGx", "WorkBillDMGx", "WorkBillPGx", "WorkbillGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where GZD = :g").arg(QLatin1String(t)), no), 0);
        // The window drops the pulled lines as well, not just the database.
        QCOMPARE(w.detail()->recordCount(), 0);
    }

    // The first pull posts the new ticket, so the next two work on a saved one. Nothing stops the
    // same order line from being taken again: each pull adds its own product line (1 + 1 + 1 = 3)
    // and its own renamed copy of the part.
    void savedTicketTakesTheSameLineTwice()
    {
        FROM_ORDER_ENV;
        seedOrder(con);
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        w.CopyFromOrder(pickOf(con, {2})); // no parts: no content, the ticket is posted
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :g"), no), 1);
        w.CopyFromOrder(pickOf(con, {1}));
        w.CopyFromOrder(pickOf(con, {1}));
        QCOMPARE(w.detail()->recordCount(), 3);
        QCOMPARE(column(con, QStringLiteral("select fstrBj from WorkBillControlGx where GZD = :g order by fintOrder"), no),
                 (QStringList{"封面", "封面2"}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :g"), no), 4);
    }

    void closedTicketRefused()
    {
        FROM_ORDER_ENV;
        seedOrder(con);
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        w.CopyFromOrder(pickOf(con, {2}));
        // The pull leaves the header in edit, so it is posted before the approval is written
        // behind the window's back. Opening the ticket again then makes the window read the
        // approved state.
        w.master()->post();
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 1, fstrStatus = '已审核' where GZD = :g"), {{"g", no}});
        w.MasterDetailDataSet1->OpenBill(no);
        w.CopyFromOrder(pickOf(con, {1}));
        QVERIFY(dlg.texts(Kind::Message).contains(QStringLiteral("不能修改，请先消审单据")));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 0);
    }

    // The printing rows of a pulled ticket carry the colours their part was costed with, so the
    // ticket's print shows them: process colours as the front colours (the layout's 色数), spot
    // colours as the front spot colours; a part without colours leaves both empty.
    void printingRowsCarryThePartsColours_data()
    {
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("frontSpot");
        QTest::newRow("four and a spot") << "4" << "1" << "4" << "1";
        // A spot count of 0 is expected as an empty text on the ticket, not as "0".
        QTest::newRow("two, no spot") << "2" << "0" << "2" << "";
        QTest::newRow("no colours") << "" << "" << "" << "";
    }
    void printingRowsCarryThePartsColours()
    {
        QFETCH(QString, colours);
        QFETCH(QString, spot);
        QFETCH(QString, front);
        QFETCH(QString, frontSpot);
        FROM_ORDER_ENV;
        seedOrder(con);
        // An empty text becomes a null, so the last data row tests missing colours and not zero
        // colours.
        const auto figure = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t.toDouble()); };
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Sale_YWDControlGx set fdblYsQty1 = :c, fdblYsQty2 = :k where YWD = :y"),
                    {{"c", figure(colours)}, {"k", figure(spot)}, {"y", Ywd}});
        // The print works on a private copy of the resources folder, set before the window is
        // created and reset once the print is done.
        sys::setProgramFolder(testsupport::privateCopyOf(sourceFile(QStringLiteral("resources"))));
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        w.CopyFromOrder(pickOf(con, {1}));
        QVERIFY(w.master()->post());
        w.MasterDetailDataSet1->OpenBill(no);
        QString dump;
        // Keeps the text of the prepared report and closes the preview with 0. If no preview
        // comes, the dump stays empty and the checks on it fail.
        dlg.onModal([&](QWidget *win) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(win))
                dump = preview->prepared().dump();
            return 0;
        });
        QTest::mouseClick(w.FunBtn, Qt::LeftButton);
        // The entry is clicked at its place in the menu, so the menu has to be on screen first.
        QTRY_VERIFY(w.FunPop->isVisible());
        QTest::mouseClick(w.FunPop, Qt::LeftButton, {}, w.FunPop->actionGeometry(w.Print1Itm).center());
        sys::setProgramFolder({});
        QVERIFY2(dump.contains(QStringLiteral("工序：四色")), qPrintable(dump));
        // The quotation marks are part of the searched text, so the value must match in full: 4
        // does not pass for 40, and a part without colours must print the label with nothing after
        // it.
        QVERIFY2(dump.contains(QStringLiteral("\"色数：%1\"").arg(front)), qPrintable(dump));
        // Expects exactly one printing row, 四色, with the front and spot colours joined: "4|1",
        // "2|" or "|" for the three data rows.
        QCOMPARE(column(con, QStringLiteral("select coalesce(Fstrys, '') || '|' || coalesce(fstr6, '') from WorkBillPGx where GZD = :g"), no),
                 QStringList{front + u'|' + frontSpot});
    }
};

TAVREL_TEST(TicketFromOrderTest);
#include "TicketFromOrderTest.moc"
