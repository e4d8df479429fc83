// The payables reports: the closing-date and statement-range rules; the payables of one supplier
// agreeing across the summary, the statement, the ageing and the uncleared list (and with what
// the bills add up to) through audit, un-audit and re-audit of a receipt, a return, an invoice,
// a payment and an adjustment on both bases; the receipt lines not invoiced at the tolerance and
// their close ("调整": right, question, log, refresh, the invoice's picker); the summary's modes,
// name filter and refresh, and the statement it opens; the stored open items the uncleared list
// reads against their definition; the inventory valuation against the stock list.
#include "core/CommonSql.h"
#include "core/ListStreaming.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/Finan_AP_Lists.h"
#include "core/SettlementDates.h"
#include "finance/Finan_AP_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/Purc_Invoice_Rules.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using testsupport::ScratchDb;

// A macro rather than a function because QSKIP and QVERIFY2 must return from the test itself, and
// because sdb and con have to stay alive in the test's own scope. It expands to several
// statements, so it belongs at the top of a void test body, not under an unbraced if. Every test
// and data row that uses it inserts the same S1 and the same bill numbers again, so they count on
// starting without the rows of an earlier one.
#define SERVER_DB                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdb##Row(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                    \
    QVERIFY2(sdb##Row.ok(), qPrintable(sdb##Row.error()));                                                          \
    testsupport::ScratchDb &sdb = sdb##Row.db();                                                                    \
    db::Connection &con = sdb.con()

namespace {
// The period calc hands to each audit and un-audit, whatever the bill's own date: the ageing test
// audits a receipt made in March 2025 under it. storedOpenItemsFollowTheBills spells the same
// period out inside its SQL, so the two have to change together.
const QString kPeriod = QStringLiteral("202506");

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0) : QVariant();
}

// Supplier S1 (buyer 采购甲) with its openings: 400 invoiced and unpaid, 200 received not invoiced.
void seedSupplier(db::Connection &con)
{
    // The buyer name on the card is what the uncleared list shows beside each item, and
    // storedOpenItemsFollowTheBills compares it.
    con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrCgName) values ('S1', '供应商一', '采购甲')"));
    // The amounts are the starting point of every expected payable: 400 on the invoice basis, and
    // 400 + 200 = 600 on the receipt basis, with 200 as the opening 欠票. A change here has to be
    // carried into the literals of the tests, such as 1500, 1060 and 780.
    con.execute(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                               "values ('S1', '供应商一', 400, 200, 400, 600)"));
}

// A purchase receipt of S1: one line of qty at 9 a piece, made on day, settled on jsDay.
void addReceipt(db::Connection &con, const QString &no, double qty, const QString &day, const QString &jsDay)
{
    // The money is worked out once and bound into both the master and its line, so the two agree:
    // 100 pieces give 900, 10 pieces give 90. The dates travel as text and are cast in the SQL.
    const QVariantMap p{{QStringLiteral("no"), no},
                        {QStringLiteral("q"), qty},
                        {QStringLiteral("m"), qty * 9},
                        {QStringLiteral("d"), day},
                        {QStringLiteral("js"), jsDay}};
    // The two dates are kept apart because the reports use them differently: the statement places
    // the receipt by the day it was made, while the ageing and the uncleared list go by the
    // settlement day. The receipt starts un-audited; the caller audits it.
    con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatJsdate, "
                               "fdblBillMoney, fstrMakePerson) values (:no, '采购入库', 'S1', '供应商一', cast(:d as date), "
                               "cast(:js as date), :m, '测试员')"),
                p);
    // The receipt has exactly one line, numbered 1. The return of addBills refers to that number,
    // and the close record in notInvoicedClose is expected to end in it.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, "
                               "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblsl, fdbl4) values (:no, 1, 'M1', "
                               "'白卡纸', '张', :q, 9, :m, 13, :q)"),
                p);
}

// Audits or un-audits one bill through the server function of its type. 0 is the result the tests
// take as success; -1 stands for a type not in the list or a call that returned no row, so neither
// can pass for a success.
int calc(db::Connection &con, const QString &type, const QString &no, bool audit)
{
    // The type becomes part of the function's name, which cannot be a bound parameter. Only the
    // listed names get into the SQL text; a new bill type has to be added here before calc will
    // run it.
    static const QStringList types{"RKD", "RIW", "CFD", "FKD", "TJD"};
    if (!types.contains(type))
        return -1;
    // The flag is text: '1' audits and '0' un-audits. The audit time is fixed, so a result does
    // not depend on the day the tests run.
    auto r = con.exec(QStringLiteral("select return_value from SP_CALC_%1(:f, :p, :n, '测试员', cast('2025-06-20' as timestamp))")
                          .arg(type),
                      {{QStringLiteral("f"), audit ? QStringLiteral("1") : QStringLiteral("0")},
                       {QStringLiteral("p"), kPeriod},
                       {QStringLiteral("n"), no}});
    return r.next() ? r.value(0).toInt() : -1;
}

// The bills of the agreement test, in audit order, with what each moves the payable by on the
// receipt basis and on the invoice basis, and the un-invoiced figure.
struct Bill
{
    const char *type, *no;
    // Signed changes, added to the opening while the bill is audited and left out again once it is
    // un-audited. The invoice has rk 0 and qp -500: on the receipt basis it moves no payable and
    // only lowers what is still to be invoiced.
    double rk, fp, qp;
};
// With all five audited the receipt basis gives 600 + 900 - 90 - 300 - 50 = 1060, the invoice
// basis 400 + 500 - 300 - 50 = 550, and the 欠票 200 + 900 - 90 - 500 = 510. The order matters: the
// return and the payment come after the documents they refer to.
const Bill kBills[] = {{"RKD", "RKD202506000001", 900, 0, 900},
                       {"RIW", "RIW202506000001", -90, 0, -90},
                       {"CFD", "CFD202506000001", 0, 500, -500},
                       {"FKD", "FKD202506000001", -300, -300, 0},
                       {"TJD", "TJD202506000001", -50, -50, 0}};

// Inserts the five bills of kBills un-audited, so that the caller decides when each one counts.
// The amounts here and the deltas in kBills describe the same bills and must be changed together.
void addBills(db::Connection &con, bool invoiceBasis)
{
    // 100 pieces at 9 make the 900 of the first row of kBills. The settlement date of June 5 keeps
    // the receipt inside the uncleared list's cut-off of June 30.
    addReceipt(con, QStringLiteral("RKD202506000001"), 100, QStringLiteral("2025-06-02"), QStringLiteral("2025-06-05"));
    // The return names the receipt it came from in its master row. payablesAgree clears that
    // reference in half of its data rows to show that the totals do not depend on it.
    con.execute(QStringLiteral("insert into REIWarehouseMaster (RIW, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdblBillMoney, "
                               "fstrMakePerson, fstrSrcId) values ('RIW202506000001', 'S1', '供应商一', '2025-06-04', 90, '测试员', "
                               "'RKD202506000001')"));
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, "
                               "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbl4, fstrSrcId, fstrSrcIdOrder) values "
                               "('RIW202506000001', 1, 'M1', '白卡纸', '张', 10, 9, 90, 10, 'RKD202506000001', '1')"));
    // The invoice is settled on June 20, also before the cut-off of June 30, so on the invoice
    // basis it belongs to the uncleared list the other reports are compared with.
    con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatjsDate, "
                               "fdblBillMoney, fstrMakePerson) values ('CFD202506000001', 'S1', '供应商一', '2025-06-06', "
                               "'2025-06-20', 500, '测试员')"));
    // The kind 应付款 makes this adjustment move the payable on both bases. The one payablesAgree
    // adds at its end has the kind 采购欠票 and moves the un-invoiced figure instead.
    con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, "
                               "fstrMakePerSon) values ('TJD202506000001', '应付款', 'S1', '供应商一', -50, '2025-06-12', '测试员')"));
    // The payment writes off the basis's document.
    const QString line = invoiceBasis ? QStringLiteral("采购发票|CFD202506000001|300|") : QStringLiteral("采购入库|RKD202506000001|300|");
    // The first list says what is written off, as source type, bill number and amount; the second
    // says where the money comes from. Both come to 300, the amount kBills takes off on either
    // basis.
    financefixture::insertBill(con, false, QStringLiteral("FKD202506000001"), QStringLiteral("S1"), {line},
                               {QStringLiteral("银行|工商银行|300|")});
}

// The payable and 欠票 of S1 at 2025-06-30 as each report gives them.
struct Figures
{
    // Everything starts at 0, so a report that has no row for S1 shows up as a 0 against the
    // expected payable instead of as an unset value.
    double summary = 0, summaryQp = 0, statement = 0, ageing = 0, ageingQp = 0, buckets = 0, uncleared = 0;
};

Figures figures(db::Connection &con, const QString &basis)
{
    // Asks each report for the same supplier, basis and closing day with its own server function,
    // so an agreement between the fields is an agreement between separate calculations. The basis
    // is passed explicitly and does not come from the stored option.
    Figures f;
    const QVariantMap b{{QStringLiteral("b"), basis}};
    auto r = con.exec(QStringLiteral("select FDBLSQMYF, FDBLSQMWKP from SP_Cwgl_Rpt_YfkList('2025-06-01', '2025-06-30', '', '', :b, "
                                     "'按供应商') where FSTRCID = 'S1'"),
                      b);
    if (r.next()) {
        f.summary = r.value(0).toDouble();
        f.summaryQp = r.value(1).toDouble();
    }
    // The balance runs from row to row, so the payable is the one in the last row that has a
    // balance. The statement also has a closing row with an empty balance, as statementRange
    // shows, and without the null filter that row would be picked.
    f.statement = scalar(con, QStringLiteral("select QMMONEY from SP_Cwgl_Rpt_SupplyDzbDetail('S1', :b, '2025-06-01', '2025-06-30') "
                                             "where QMMONEY is not null order by IDS desc limit 1"),
                         b)
                      .toDouble();
    // The seven bucket columns are added up in SQL and compared with the report's own total. A
    // null in any one of them would make the whole sum null, which reads as 0 here and fails the
    // comparison.
    auto a = con.exec(QStringLiteral("select FDBLQMYS, fdblqp, FDBLCur + FDBLCur30 + FDBL0_30 + FDBL30_60 + FDBL60_90 + FDBL90_120 "
                                     "+ fdbl120 from SP_Cwgl_YfkZlfx('2025-06-30', :b, '按供应商') where fstrcid = 'S1'"),
                      b);
    if (a.next()) {
        f.ageing = a.value(0).toDouble();
        f.ageingQp = a.value(1).toDouble();
        f.buckets = a.value(2).toDouble();
    }
    // This list has one row per open item, so the payable is their sum. The coalesce turns an
    // empty list into 0. Items settled after June 30 are not in it, which is why the test's bills
    // are settled earlier.
    f.uncleared = scalar(con, QStringLiteral("select coalesce(sum(fdblwq), 0) from SP_Cggl_Rpt_Whk('S1', :b, '2025-06-30')"), b)
                      .toDouble();
    return f;
}

// The stored open items against their definition on both bases: the rows one side has more of
// than the other (0 when the store is exact).
int storedItemsDiffer(db::Connection &con)
{
    // Takes the difference in both directions, since one alone would miss rows that exist only on
    // the other side. "Except all" also counts duplicates, so an item stored twice is noticed. A
    // row with one changed value counts as 2: the stored form and the defined form. The casts give
    // both sides the same column types, and the column order of s has to follow that of
    // cwgl_yfk_open_items.
    return scalar(con, QStringLiteral(
                           "with s as (select fstrBasis::varchar b, DJH::varchar, fstrsType::varchar, fdatMakeDate, "
                           "fstrSupplyID::varchar, fstrSupplyName::varchar, fdblBillMoney, fdblwq, fstrFkModeID::varchar, "
                           "fdatjsDate, fstrMakePerson::varchar, fstrCheckPerson::varchar, fdatCheckDate from Cwgl_YfkOpenItem), "
                           "d as (select b.b, o.* from (values ('采购入库'::varchar), ('采购发票'::varchar)) b(b) "
                           "cross join lateral cwgl_yfk_open_items(b.b, '') o) "
                           "select count(*) from ((select * from s except all select * from d) "
                           "union all (select * from d except all select * from s)) x"))
        .toInt();
}

// The stored payable postings against their definition on both bases: the rows with an amount
// one side has more of than the other (0 when the store is exact).
int storedPostingsDiffer(db::Connection &con)
{
    // Works like storedItemsDiffer, but rows of amount 0 are dropped on the definition side only.
    // The store is therefore expected to hold no zero postings: one stored by mistake would count
    // as a difference.
    return scalar(con, QStringLiteral(
                           "with s as (select fstrBasis::varchar b, fstrSupplyID::varchar, fdatMakeDate, fdblAmount from Cwgl_YfkPosting), "
                           "d as (select b.b, r.fstrSupplyID, r.fdatMakeDate, r.fdblAmount "
                           "from (values ('采购入库'::varchar), ('采购发票'::varchar)) b(b) "
                           "cross join lateral cwgl_yfk_rows(b.b) r where r.fdblAmount <> 0) "
                           "select count(*) from ((select * from s except all select * from d) "
                           "union all (select * from d except all select * from s)) x"))
        .toInt();
}

// A right click on the grid opens its context menu; the item is clicked.
void chooseMenuItem(widgets::DataGrid *grid, QMenu *menu, QAction *item)
{
    // The event is sent straight to the grid, with the same point in local and in global
    // coordinates. The checks below return from this helper only; the test function goes on after
    // a failure, though the failure is recorded.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(grid, &e);
    QTRY_VERIFY(menu->isVisible());
    // An item hidden for want of a right would have no place to click. The check makes that case
    // fail here and not in a later comparison.
    QVERIFY(item->isVisible());
    // Clicks the item's place in the menu, as a user would, so the menu closes by itself and the
    // action runs through the normal path, with any question it asks answered by the scripted
    // dialogs.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Reads one field of all rows in the dataset's order, so a comparison checks the order too. The
// walk moves the cursor and leaves it past the last row; a test that needs a certain row selects
// it afterwards, as unclearedAdjust does.
QStringList column(db::DataSet *ds, const char *field)
{
    QStringList out;
    // A dataset that was never opened gives an empty list, the same as an open one without rows.
    // Where the difference matters, as in statementRange, the test asks isActive itself.
    if (!ds || !ds->isActive())
        return out;
    for (ds->first(); !ds->eof(); ds->next()) {
        // Figures as two-decimal texts, texts trimmed, empty values empty.
        const QVariant v = ds->value(QLatin1String(field));
        bool number = false;
        const double x = v.toDouble(&number);
        if (v.isNull())
            out << QString();
        else if (number && v.metaType().id() != QMetaType::QString)
            out << QString::number(x, 'f', 2);
        else
            out << v.toString().trimmed();
    }
    return out;
}

// Puts a main window in place whose child actions carry the names of the granted rights. Without
// Wq_rkd_wkpAct among them the "调整" item stays hidden. It has to be alive while the report is
// opened and used.
struct Rights
{
    explicit Rights(const QStringList &names)
    {
        // Each action is a child of main, which owns and deletes it.
        for (const QString &n : names)
            (new QAction(&main))->setObjectName(n);
        SetMainWindow(&main);
    }
    // The destructor body runs before main is destroyed, so the service never points at a dead
    // window.
    ~Rights() { SetMainWindow(nullptr); }
    QWidget main;
};

// Creates the report by its registered class name and waits until it is on screen. An unknown
// name, a window of another class and a window not exposed in time all give null, so the caller
// checks the result before using it.
template <class W>
W *openReport(const char *name)
{
    auto *w = qobject_cast<W *>(EnsureRegisteredWindow(QLatin1String(name)));
    if (!w)
        return nullptr;
    // Showing the window also loads the report, so the login date, the tolerance, the basis and
    // the rights a test wants must be set before this call.
    w->show();
    return QTest::qWaitForWindowExposed(w) ? w : nullptr;
}
} // namespace

// The two date tests are plain calculations and run without a server; the others begin with
// SERVER_DB. The tests that open a window create a settlefixture::Session first and set globals
// such as LoginDate after it.
class PayablesReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void closingDate_data()
    {
        QTest::addColumn<QDate>("login");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QDate>("closing");
        // The closing day belongs to the login month as long as the login day is not past it. The
        // 28th is past the 26th, so the closing date moves on to June 26; the next row, on the
        // 26th itself, stays in May.
        QTest::newRow("after the day: next month") << QDate(2024, 5, 28) << "26" << QDate(2024, 6, 26);
        QTest::newRow("on the day: this month") << QDate(2024, 5, 26) << "26" << QDate(2024, 5, 26);
        QTest::newRow("the day after") << QDate(2024, 5, 27) << "26" << QDate(2024, 6, 26);
        QTest::newRow("1st, day 5") << QDate(2024, 5, 1) << "5" << QDate(2024, 5, 5);
        // A closing day the month does not have becomes the 28th, not the month's last day: April
        // has 30 days, and the February of 2024 in the next row has 29.
        QTest::newRow("31 in April: the 28th") << QDate(2024, 4, 5) << "31" << QDate(2024, 4, 28);
        QTest::newRow("30 in February: the 28th") << QDate(2024, 1, 31) << "30" << QDate(2024, 2, 28);
        // An option that is empty or not a number falls back to 26 and then follows the ordinary
        // rule: May 27 is past it and gives June 26, May 20 in the next row gives May 26.
        QTest::newRow("empty option: 26") << QDate(2024, 5, 27) << "" << QDate(2024, 6, 26);
        QTest::newRow("not a number: 26") << QDate(2024, 5, 20) << "abc" << QDate(2024, 5, 26);
        QTest::newRow("December rolls into the year") << QDate(2024, 12, 30) << "26" << QDate(2025, 1, 26);
    }
    void closingDate()
    {
        QFETCH(QDate, login);
        QFETCH(QString, day);
        QFETCH(QDate, closing);
        QCOMPARE(ReportClosingDay(login, day), closing);
    }

    void recentMonths_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("start");
        // The range starts on the first day of the month N months before the login month. From May
        // 2024, N = 2 gives March 1; N = 5 goes back over the new year to December 1, 2023.
        QTest::newRow("N = 2") << 2 << QDate(2024, 3, 1);
        QTest::newRow("N = 3") << 3 << QDate(2024, 2, 1);
        QTest::newRow("N = 5 crosses the year") << 5 << QDate(2023, 12, 1);
    }
    void recentMonths()
    {
        QFETCH(int, months);
        QFETCH(QDate, start);
        const apreport::Range r = apreport::RecentMonths(QDate(2024, 5, 20), months);
        QCOMPARE(r.start, start);
        // The end is the day after the login date and does not depend on N.
        QCOMPARE(r.end, QDate(2024, 5, 21));
    }

    void payablesAgree_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<bool>("namesReceipt");
        QTest::newRow("receipt basis") << "采购入库" << true;
        QTest::newRow("invoice basis") << "采购发票" << true;
        // A return that names no receipt must give the same totals as one that does, so these two
        // rows expect exactly the figures of the two above.
        QTest::newRow("receipt basis, return naming no receipt") << "采购入库" << false;
        QTest::newRow("invoice basis, return naming no receipt") << "采购发票" << false;
    }
    // After each audit, un-audit and re-audit the four reports give one payable and one 欠票,
    // the ageing buckets add up to it, and it is what the audited bills add up to.
    void payablesAgree()
    {
        SERVER_DB;
        QFETCH(QString, basis);
        QFETCH(bool, namesReceipt);
        const bool invoiceBasis = basis == QStringLiteral("采购发票");
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        // The option is set before anything is audited and matches the document the payment writes
        // off: the receipt on the receipt basis, the invoice on the other.
        financefixture::setOption(con, QStringLiteral("YbszCbm10"), basis);
        con.execute(QStringLiteral("insert into Bank (Banks, BankName) values ('01', '工商银行')"));
        seedSupplier(con);
        addBills(con, invoiceBasis);
        // Only the reference in the master row is cleared; the return's line keeps its own. There
        // is a single return in the database, so the update needs no condition.
        if (!namesReceipt)
            con.execute(QStringLiteral("update REIWarehouseMaster set fstrSrcId = null"));
        // One flag for each entry of kBills. The expected figures are worked out from these flags
        // alone, so every loop below has to set the flag before it calls check.
        QList<bool> audited(std::size(kBills), false);
        // Works out the expected payable from the openings and the audited bills, then holds every
        // report against it. With only the receipt audited, the receipt basis expects 1500, the
        // invoice basis still 400, and the 欠票 is 1100 on both. A failed check returns from the
        // lambda only, so the later steps still run and report under their own names.
        auto check = [&](const QString &step) {
            double payable = invoiceBasis ? 400 : 600, qp = 200;
            for (int i = 0; i < int(std::size(kBills)); ++i)
                if (audited[i]) {
                    payable += invoiceBasis ? kBills[i].fp : kBills[i].rk;
                    qp += kBills[i].qp;
                }
            const Figures f = figures(con, basis);
            const QString at = step + u' ' + basis;
            // qFuzzyCompare works relative to the size of the values and is of no use when one of
            // them is 0. Adding 1 to both sides avoids that, here and in the comparisons below.
            QVERIFY2(qFuzzyCompare(f.summary + 1, payable + 1), qPrintable(at + QStringLiteral(" summary %1 vs %2").arg(f.summary).arg(payable)));
            QVERIFY2(qFuzzyCompare(f.statement + 1, payable + 1), qPrintable(at + QStringLiteral(" statement %1").arg(f.statement)));
            QVERIFY2(qFuzzyCompare(f.ageing + 1, payable + 1), qPrintable(at + QStringLiteral(" ageing %1").arg(f.ageing)));
            QVERIFY2(qFuzzyCompare(f.buckets + 1, payable + 1), qPrintable(at + QStringLiteral(" buckets %1").arg(f.buckets)));
            QVERIFY2(qFuzzyCompare(f.uncleared + 1, payable + 1), qPrintable(at + QStringLiteral(" uncleared %1").arg(f.uncleared)));
            QVERIFY2(qFuzzyCompare(f.summaryQp + 1, qp + 1) && qFuzzyCompare(f.ageingQp + 1, qp + 1),
                     qPrintable(at + QStringLiteral(" 欠票 %1 %2 vs %3").arg(f.summaryQp).arg(f.ageingQp).arg(qp)));
            // The reports can be right while the stored tables have drifted, so both tables are
            // compared with their definitions after every step as well.
            QVERIFY2(storedItemsDiffer(con) == 0, qPrintable(at + QStringLiteral(" stored open items")));
            QVERIFY2(storedPostingsDiffer(con) == 0, qPrintable(at + QStringLiteral(" stored postings")));
        };
        // A first check on the openings alone, so that a wrong seed shows up before any bill is
        // involved.
        check(QStringLiteral("nothing audited"));
        const int n = int(std::size(kBills));
        for (int i = 0; i < n; ++i) {
            QCOMPARE(calc(con, QLatin1String(kBills[i].type), QLatin1String(kBills[i].no), true), 0);
            audited[i] = true;
            check(QStringLiteral("audit ") + QLatin1String(kBills[i].no));
        }
        // Goes backwards, so that the payment is un-audited before the document it writes off, and
        // the return before its receipt. Each step must bring back the figures of the matching
        // step on the way up.
        for (int i = n - 1; i >= 0; --i) {
            QCOMPARE(calc(con, QLatin1String(kBills[i].type), QLatin1String(kBills[i].no), false), 0);
            audited[i] = false;
            check(QStringLiteral("un-audit ") + QLatin1String(kBills[i].no));
        }
        // The second pass would give different figures if un-auditing had left anything behind,
        // such as a written-off amount or a posting.
        for (int i = 0; i < n; ++i) {
            QCOMPARE(calc(con, QLatin1String(kBills[i].type), QLatin1String(kBills[i].no), true), 0);
            audited[i] = true;
            check(QStringLiteral("re-audit ") + QLatin1String(kBills[i].no));
        }
        // The un-invoiced adjustment moves 欠票 only, in both reports.
        con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, "
                                   "fstrMakePerSon) values ('TJD202506000002', '采购欠票', 'S1', '供应商一', 30, '2025-06-13', '测试员')"));
        QCOMPARE(calc(con, QStringLiteral("TJD"), QStringLiteral("TJD202506000002"), true), 0);
        const Figures f = figures(con, basis);
        // 200 + 900 - 90 - 500 + 30 = 540 on both bases, since the un-invoiced figure does not
        // depend on the basis.
        QCOMPARE(f.summaryQp, 200.0 + 900 - 90 - 500 + 30);
        QCOMPARE(f.ageingQp, f.summaryQp);
        // The same totals as after the five bills, 550 and 1060: the extra 30 has not touched the
        // payable.
        QCOMPARE(f.summary, invoiceBasis ? 550.0 : 1060.0);
        // An empty mode lists nothing.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from SP_Cwgl_Rpt_YfkList('2025-06-01', '2025-06-30', '', '', :b, '')"),
                        {{QStringLiteral("b"), basis}})
                     .toInt(),
                 0);
    }

    void handChangeIsAPosting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("change");
        // The first basis column is the one in force and the one expected to move. The last two
        // numbers are the open amount before the change and the change itself, so this row sets
        // the receipt to 900 - 200 = 700. The opening rows have no bill number.
        QTest::newRow("purchase receipt") << "采购入库" << "RKD202506000001" << "采购入库" << 900.0 << -200.0;
        QTest::newRow("purchase invoice") << "采购发票" << "CFD202506000001" << "采购发票" << 500.0 << -150.0;
        QTest::newRow("opening, receipt basis") << "期初应付" << "" << "采购入库" << 600.0 << -100.0;
        QTest::newRow("opening, invoice basis") << "期初应付" << "" << "采购发票" << 400.0 << 50.0;
    }
    // A hand change of an audited receipt's or invoice's open amount (900 and 500), or of the
    // supplier's opening payable (600 on the receipt basis, 400 on the invoice basis, the basis
    // in force when it is made), through the server function moves the payable on that basis
    // only: before it and after it the summary, the statement, the ageing and the uncleared list
    // agree on each basis, also once the basis setting has been switched since. A bill's change
    // shows in the period's adjustment column; an opening's in the opening.
    void handChangeIsAPosting()
    {
        SERVER_DB;
        QFETCH(QString, kind);
        QFETCH(QString, bill);
        QFETCH(QString, basis);
        QFETCH(double, open);
        QFETCH(double, change);
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        seedSupplier(con);
        addReceipt(con, QStringLiteral("RKD202506000001"), 100, QStringLiteral("2025-06-02"), QStringLiteral("2025-06-05"));
        con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatjsDate, "
                                   "fdblBillMoney, fstrMakePerson) values ('CFD202506000001', 'S1', '供应商一', '2025-06-06', "
                                   "'2025-06-20', 500, '测试员')"));
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202506000001"), true), 0);
        QCOMPARE(calc(con, QStringLiteral("CFD"), QStringLiteral("CFD202506000001"), true), 0);
        const QStringList bases{QStringLiteral("采购入库"), QStringLiteral("采购发票")};
        // The payable on each basis as every report gives it, or the reports that disagree.
        const auto payables = [&] {
            // Gives one text per basis: the common figure when all reports agree, otherwise all
            // five figures side by side. A disagreement then fails the QCOMPARE and its message
            // shows which report is off.
            QStringList out;
            for (const QString &b : bases) {
                const Figures f = figures(con, b);
                const QList<double> each{f.statement, f.ageing, f.buckets, f.uncleared};
                out << (std::all_of(each.begin(), each.end(), [&](double x) { return qFuzzyCompare(x + 1, f.summary + 1); })
                            ? QString::number(f.summary)
                            : QStringLiteral("%1≠%2/%3/%4/%5").arg(f.summary).arg(f.statement).arg(f.ageing).arg(f.buckets).arg(f.uncleared));
            }
            return out;
        };
        // The state before the change: 600 + 900 = 1500 on the receipt basis and 400 + 500 = 900
        // on the invoice basis.
        QCOMPARE(payables(), (QStringList{QStringLiteral("1500"), QStringLiteral("900")}));
        // Has to come before the hand change. The two opening rows make the call with the same
        // kind, supplier and empty number, so the option in force is what decides which basis they
        // change.
        financefixture::setOption(con, QStringLiteral("YbszCbm10"), basis);
        // The function is given the new open amount, not the difference: 700 for the receipt, and
        // 400 + 50 = 450 for the opening on the invoice basis.
        con.execute(QStringLiteral("select SP_Cggl_Opr_AlterWq(:k, 'S1', :je, :no, '2025-06-25', '测试员')"),
                    {{QStringLiteral("k"), kind}, {QStringLiteral("je"), QString::number(open + change)}, {QStringLiteral("no"), bill}});
        QCOMPARE(storedItemsDiffer(con), 0);
        QCOMPARE(storedPostingsDiffer(con), 0);
        // Switches to the other basis before the reports are read again. If the change were tied
        // to the current setting and not to the basis it was made on, it would now turn up in the
        // wrong column.
        financefixture::setOption(con, QStringLiteral("YbszCbm10"), basis == bases[0] ? bases[1] : bases[0]);
        const bool invoice = basis == bases[1];
        // Only the figure of the changed basis moves. The receipt row gives 1300 and 900; the
        // opening row on the invoice basis gives 1500 and 950.
        QCOMPARE(payables(), (QStringList{QString::number(1500 + (invoice ? 0 : change)), QString::number(900 + (invoice ? change : 0))}));
        const bool opening = kind == QStringLiteral("期初应付");
        for (const QString &b : bases) {
            auto r = con.exec(QStringLiteral("select FDBLSQCYF, FDBLSBQTZ from SP_Cwgl_Rpt_YfkList('2025-06-01', '2025-06-30', '', '', :b, "
                                             "'按供应商') where FSTRCID = 'S1'"),
                              {{QStringLiteral("b"), b}});
            QVERIFY(r.next());
            const double moved = b == basis ? change : 0.0;
            // For the opening row on the receipt basis this expects 600 - 100 = 500 there and an
            // untouched 400 on the other basis. For a changed bill the opening stays at 600 or
            // 400, and the change is expected in the next column.
            QCOMPARE(r.value(0).toDouble(), (b == bases[0] ? 600 : 400) + (opening ? moved : 0.0));
            QCOMPARE(r.value(1).toDouble(), opening ? 0.0 : moved);
        }
    }

    // The stored open items and payable postings stay what their definitions give, on both bases,
    // through each kind of change a bill or an opening goes through: audit, un-audit, a hand
    // change, an advance closed, a changed supplier, amount or number, a delete, the money a
    // supplier paid back, a changed opening and a moved opening date. The uncleared list reads the
    // items: its rows follow; the dashboard's payables chart reads the postings: each month end is
    // the sum of the postings made before it.
    void storedOpenItemsFollowTheBills()
    {
        SERVER_DB;
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        con.execute(QStringLiteral("insert into Bank (Banks, BankName) values ('01', '工商银行')"));
        // S2 starts with a card but no opening. Later steps move the adjustment to it, book the
        // money paid back on it and finally give it an opening of its own.
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrCgName) values ('S2', '供应商二', '采购乙')"));
        seedSupplier(con);
        // The payment writes off the receipt in this test. The bills are inserted un-audited, so
        // the stored tables must still hold the openings only.
        addBills(con, false);
        QCOMPARE(storedItemsDiffer(con), 0);
        QCOMPARE(storedPostingsDiffer(con), 0);
        // The chart's months of 2025 and 2024 that differ from the postings' sums before their ends.
        const auto chartDiffers = [&con] {
            // Counts the months of both years whose chart value is not the rounded sum of the
            // postings dated before the month's end. A month that has not begun yet by the
            // server's clock must be 0. "Is distinct from" makes a null chart value count as a
            // difference, where a plain comparison would let it through.
            return scalar(con, QStringLiteral(
                                   "select count(*) from cwgl_enterprise_balances('yfk', '202506') e "
                                   "join (select 0 as back, y.* from cwgl_year_months('202506', 0) y union all "
                                   "select 1, y.* from cwgl_year_months('202506', 1) y) m on m.back = e.back and m.ID = e.ID "
                                   "where e.v is distinct from case when m.lo > localtimestamp then 0 else "
                                   "round(coalesce((select sum(r.fdblAmount) from cwgl_yfk_rows(cwgl_payment_basis()) r "
                                   "where r.fdatMakeDate < m.hi), 0), 2) end"))
                .toInt();
        };
        const auto june = [&con] {
            return scalar(con, QStringLiteral("select v from cwgl_enterprise_balances('yfk', '202506') where back = 0 and ID = '06'"))
                .toDouble();
        };
        // The test sets no basis option, and the chart follows the basis the server then uses.
        // With nothing audited it shows the opening of 400, the invoice-basis figure.
        QCOMPARE(june(), 400.0);
        // Writes each row as number, supplier, open amount and buyer in one text. The empty
        // supplier asks for all suppliers, and the late closing date lets in every bill of the
        // test.
        const auto uncleared = [&con](const QString &basis) {
            QStringList out;
            auto r = con.exec(QStringLiteral("select DJH, fstrSupplyID, fdblwq, fstrSalePerson from SP_Cggl_Rpt_Whk('', :b, '2025-12-31')"),
                              {{QStringLiteral("b"), basis}});
            while (r.next())
                out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString()).arg(r.value(2).toDouble())
                           .arg(r.value(3).toString());
            return out;
        };
        // The text starts with a blank because an opening has no bill number.
        QCOMPARE(uncleared(QStringLiteral("采购入库")), (QStringList{" S1 600 采购甲"}));
        QCOMPARE(uncleared(QStringLiteral("采购发票")), (QStringList{" S1 400 采购甲"}));
        struct Step
        {
            // The first text names the step in a failure message; the second is the statement to
            // run.
            const char *what, *sql;
        };
        // The steps run one after another on the same database, each starting from what the
        // earlier ones left, so their order is part of the test. The payment is audited after the
        // receipt it writes off, for example, and the return is un-audited before it is deleted. A
        // new step must fit the state at its place.
        const Step steps[] = {
            {"audit the receipt", "select SP_CALC_RKD('1', '202506', 'RKD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"un-audit the receipt", "select SP_CALC_RKD('0', '202506', 'RKD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the receipt again", "select SP_CALC_RKD('1', '202506', 'RKD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the invoice", "select SP_CALC_CFD('1', '202506', 'CFD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the return", "select SP_CALC_RIW('1', '202506', 'RIW202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the payment", "select SP_CALC_FKD('1', '202506', 'FKD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the adjustment", "select SP_CALC_TJD('1', '202506', 'TJD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"hand change of the receipt", "select SP_Cggl_Opr_AlterWq('采购入库', 'S1', '700', 'RKD202506000001', '2025-06-25', '测试员')"},
            {"hand change of the opening", "select SP_Cggl_Opr_AlterWq('期初应付', 'S1', '550', '', '2025-06-25', '测试员')"},
            {"the adjustment moves to another supplier", "update YsYfAdjust set fstrID = 'S2', fstrName = '供应商二' where TJD = 'TJD202506000001'"},
            {"the adjustment's amount changes", "update YsYfAdjust set fdblBILLMoney = -70 where TJD = 'TJD202506000001'"},
            {"un-audit the payment", "select SP_CALC_FKD('0', '202506', 'FKD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"un-audit the invoice", "select SP_CALC_CFD('0', '202506', 'CFD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"un-audit the adjustment", "select SP_CALC_TJD('0', '202506', 'TJD202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            // An audited bill keeps its number: renumbered once un-audited.
            {"the adjustment is renumbered", "update YsYfAdjust set TJD = 'TJD202506000009' where TJD = 'TJD202506000001'"},
            {"un-audit the return", "select SP_CALC_RIW('0', '202506', 'RIW202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the adjustment again", "select SP_CALC_TJD('1', '202506', 'TJD202506000009', '测试员', cast('2025-06-20' as timestamp))"},
            {"audit the return again", "select SP_CALC_RIW('1', '202506', 'RIW202506000001', '测试员', cast('2025-06-20' as timestamp))"},
            {"a payment's advance closed", "insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, "
                                           "fdblNew, fdatMakeDate, fstrUser) values ('应付', '预付款', 'S1', 'FKD202506000001', 40, 0, "
                                           "'2025-06-27', '测试员')"},
            {"money paid back by the supplier", "insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, "
                                                "fbitIsCheck, fdblBillMoney, fdatMakeDate) values ('SKD202506000001', '供应商', 'S2', "
                                                "'供应商二', 1, 80, '2025-06-26')"},
            {"the money paid back un-audited", "update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD202506000001'"},
            {"the money paid back audited again", "update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD202506000001'"},
            {"a second opening", "insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                                 "values ('S2', '供应商二', 10, 0, 10, 10)"},
            {"the payables' opening date", "update AccountPeriod set fbitIsYFK = 1, fdatYFK = '2025-01-01'"},
            // An audited bill goes only un-audited (its delete guard refuses it).
            {"un-audit the return", "update REIWarehouseMaster set fbitIsCheck = 0 where RIW = 'RIW202506000001'"},
            {"delete the return", "delete from REIWarehouseMaster where RIW = 'RIW202506000001'"},
            {"delete the opening", "delete from SupplyINIT where fstrSupplyID = 'S1'"},
            {"the advance close taken out of the log", "delete from Cwgl_AlterWqLog where fstrSourceType = '预付款'"},
        };
        for (const Step &st : steps) {
            // The SQL holds Chinese text in plain char literals, so it is converted from UTF-8
            // explicitly.
            testsupport::executeOnAuditRoad(con, QString::fromUtf8(st.sql));
            // Checked after each single step, since a later step could hide an error by rewriting
            // the same rows. The message is the step's name.
            QVERIFY2(storedItemsDiffer(con) == 0, st.what);
            QVERIFY2(storedPostingsDiffer(con) == 0, st.what);
            QVERIFY2(chartDiffers() == 0, st.what);
        }
        // Guards against a chart and postings that agree only because both have come down to
        // nothing.
        QVERIFY(june() != 0);
        // The list after it all: the definition's open items of both suppliers due by then, in
        // its order, with the buyer of each card.
        for (const QString &basis : {QStringLiteral("采购入库"), QStringLiteral("采购发票")}) {
            QStringList defined;
            // The expected rows come from the defining function and not from the stored table the
            // report reads. Due before 2026-01-01 is the same limit as the report's closing date
            // of 2025-12-31. The left join keeps an item whose supplier has no card.
            auto r = con.exec(QStringLiteral("select o.DJH, o.fstrSupplyID, o.fdblwq, p.fstrCgName from cwgl_yfk_open_items(:b, '') o "
                                             "left join Supply p on p.fstrSupplyID = o.fstrSupplyID "
                                             "where o.fdatjsDate < '2026-01-01' order by o.fstrSupplyID, o.fdatjsDate, o.DJH"),
                              {{QStringLiteral("b"), basis}});
            while (r.next())
                defined << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString()).arg(r.value(2).toDouble())
                               .arg(r.value(3).toString());
            // Makes sure the steps have left something to compare, as two empty lists would also
            // be equal.
            QVERIFY(defined.size() >= 3);
            QCOMPARE(uncleared(basis), defined);
        }
    }

    // The inventory valuation at the login date is the material stock list with each row's value
    // from the stock ledger (openings and movements up to that day) and price = value ÷ quantity;
    // a row without stock is left out, a movement after the day does not count; the window shows
    // the rows in the stock list's order.
    void valuationIsTheStockList()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        LoginDate = QDate(2025, 6, 30);
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit) values "
                                   "('M1', '白卡纸', '张'), ('M2', '铜版纸', '张')"));
        // The openings are 100 pieces worth 500 for M1 A4 and 10 pieces worth 50 for M2. M2 has an
        // empty style here and a null one in the ledger; the two must count as the same key, or
        // its opening and its issue would not cancel out.
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrohname, "
                                   "fdatPdDate, fdblQcsl, fdblQcje) values ('M1', '白卡纸', 'A4', '01', '主仓', '2025-01-01', 100, 500), "
                                   "('M2', '铜版纸', '', '01', '主仓', null, 10, 50)"));
        // Up to June 30, M1 A4 comes to 100 + 50 - 30 = 120 pieces and 500 + 300 - 160 = 640 in
        // value. M2 is issued down to 0. M1 A5 exists only through its receipt of 5 pieces worth
        // 40 in the second warehouse. The receipt of July 1 must not count yet.
        con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                                   "fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) values "
                                   "('RKD', 'RKD1', 1, '2025-06-02', 'M1', 'A4', null, '01', '主仓', 50, 50, 6, 300), "
                                   "('LLD', 'LLD1', 1, '2025-06-10', 'M1', 'A4', null, '01', '主仓', -30, -30, 5.3333, -160), "
                                   "('RKD', 'RKD2', 1, '2025-07-01', 'M1', 'A4', null, '01', '主仓', 20, 20, 6, 120), "
                                   "('LLD', 'LLD2', 1, '2025-06-05', 'M2', null, null, '01', '主仓', -10, -10, 5, -50), "
                                   "('RKD', 'RKD3', 1, '2025-06-03', 'M1', 'A5', null, '02', '辅仓', 5, 5, 8, 40)"));
        // The statement carries its SQL and its parameters together, so the test can wrap it in a
        // query of its own and check the figures before any window is involved.
        const apreport::Statement s = apreport::InventoryValuation(LoginDate);
        QStringList valued;
        auto r = con.exec(QStringLiteral("select fstrproductid, fstrproductstyle, fstrOhid, qmsl, qmje, fdblprice from (%1) v").arg(s.sql),
                          s.params);
        while (r.next())
            valued << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString())
                          .arg(r.value(3).toDouble()).arg(r.value(4).toDouble()).arg(r.value(5).toDouble());
        // The price is 640 ÷ 120, written with six significant digits as 5.33333. M2 must not
        // appear, as it has no stock left.
        QCOMPARE(valued, (QStringList{"M1 A4 01 120 640 5.33333", "M1 A5 02 5 40 8"}));
        // Row for row the stock list's rows and quantities.
        QStringList stock;
        auto l = con.exec(QStringLiteral("select fstrproductid, fstrproductstyle, fstrOhid, qmsl, qmjs "
                                         "from SP_Stor_Rpt_MatStorList('', '', '', cast('2025-06-30' as timestamp))"));
        while (l.next())
            stock << QStringLiteral("%1 %2 %3 %4 %5").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString())
                         .arg(l.value(3).toDouble()).arg(l.value(4).toDouble());
        QStringList listed;
        auto v = con.exec(QStringLiteral("select fstrproductid, fstrproductstyle, fstrOhid, qmsl, qmjs from (%1) v").arg(s.sql), s.params);
        while (v.next())
            listed << QStringLiteral("%1 %2 %3 %4 %5").arg(v.value(0).toString(), v.value(1).toString(), v.value(2).toString())
                          .arg(v.value(3).toDouble()).arg(v.value(4).toDouble());
        // Compares the order as well as the content, so the valuation has to sort its rows the way
        // the stock list does.
        QCOMPARE(listed, stock);
        // The footer's count and sum from the server equal the rows summed, on a day with a key moved
        // after it (summed from the movements) and on one without (read from the stored balances).
        for (const QDate &day : {QDate(2025, 6, 30), QDate(2025, 7, 31)}) {
            const apreport::Statement at = apreport::InventoryValuation(day);
            int count = 0;
            double sum = 0;
            auto rows = con.exec(at.sql, at.params);
            while (rows.next()) {
                ++count;
                sum += rows.value(QStringLiteral("qmje")).toDouble();
            }
            // The totals come back as one row: the count first, then the sum of the named column.
            // Both are held against a plain walk over the same statement's rows.
            auto totals = con.exec(liststream::TotalsStatement(at.sql, {QStringLiteral("qmje")}), at.params);
            QVERIFY(totals.next());
            QCOMPARE(totals.value(0).toInt(), count);
            QCOMPARE(totals.value(1).toDouble(), sum);
            // 06-30: 640 + 40; 07-31: M1 A4 760 (the later receipt in), M1 A5 40, M2 issued to 0 and left out.
            QCOMPARE(sum, day.month() == 6 ? 680.0 : 800.0);
        }
        auto *w = openReport<TFinan_CheckValueOfGoods_ListRepFrm>("TFinan_CheckValueOfGoods_ListRepFrm");
        QVERIFY(w);
        // Retries the comparison because the rows may reach the grid after the window has
        // appeared.
        QTRY_COMPARE(column(w->listQuery(), "qmje"), (QStringList{"640.00", "40.00"}));
        QCOMPARE(column(w->listQuery(), "fstrOhName"), (QStringList{"主仓", "辅仓"}));
        w->close();
    }

    // The ageing buckets by settlement date against the closing date 2025-06-30.
    void ageingBuckets_data()
    {
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("bucket");
        // Settled after the closing date, so not yet due. The rows below count the days from
        // settlement to June 30: May 31 is 30 days and stays in the first overdue bucket, May 30
        // is 31 days and falls into the next. The day counts in the row names are the edges to
        // keep when the buckets change.
        QTest::newRow("next month: future") << "2025-07-01" << "FDBLCur30";
        QTest::newRow("later this month") << "2025-06-30" << "FDBL0_30";
        QTest::newRow("30 days") << "2025-05-31" << "FDBL0_30";
        QTest::newRow("31 days") << "2025-05-30" << "FDBL30_60";
        QTest::newRow("60 days") << "2025-05-01" << "FDBL30_60";
        QTest::newRow("61 days") << "2025-04-30" << "FDBL60_90";
        QTest::newRow("91 days") << "2025-03-31" << "FDBL90_120";
        QTest::newRow("120 days") << "2025-03-02" << "FDBL90_120";
        QTest::newRow("121 days") << "2025-03-01" << "fdbl120";
    }
    void ageingBuckets()
    {
        SERVER_DB;
        QFETCH(QString, settled);
        QFETCH(QString, bucket);
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        // The supplier gets no opening, so the receipt's amount is all the report can show.
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '供应商一')"));
        // 10 pieces at 9 give 90. The receipt is made on March 1 in every row and only the
        // settlement date varies, which shows that the bucket follows the latter.
        addReceipt(con, QStringLiteral("RKD202503000001"), 10, QStringLiteral("2025-03-01"), settled);
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202503000001"), true), 0);
        // The names go into the select in this order, so the index in the loop below matches the
        // column. Every bucket is checked: the expected one holds 90 and all the others 0, so an
        // amount counted twice would fail.
        const QStringList buckets{"FDBLCur", "FDBLCur30", "FDBL0_30", "FDBL30_60", "FDBL60_90", "FDBL90_120", "fdbl120"};
        auto r = con.exec(QStringLiteral("select %1 from SP_Cwgl_YfkZlfx('2025-06-30', '采购入库', '按供应商')").arg(buckets.join(u',')));
        QVERIFY(r.next());
        for (int i = 0; i < buckets.size(); ++i)
            QCOMPARE(r.value(i).toDouble(), buckets[i] == bucket ? 90.0 : 0.0);
    }

    void notInvoicedTolerance_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("invoiced");
        QTest::addColumn<bool>("listed");
        // A line stays listed while its invoiced quantity, rounded to two decimals, is below
        // quantity × tolerance. 99.996 rounds to 100.00 and is done, 99.99 is not. With a
        // tolerance of 1.02 the limit is 102, so 101 of 100 is still listed.
        QTest::newRow("99.996 rounds to 100: done") << 1.0 << 99.996 << false;
        QTest::newRow("99.99 of 100: listed") << 1.0 << 99.99 << true;
        QTest::newRow("95 at 0.95: done") << 0.95 << 95.0 << false;
        QTest::newRow("94.99 at 0.95: listed") << 0.95 << 94.99 << true;
        QTest::newRow("101 at 1.02 (over-invoicing allowed): listed") << 1.02 << 101.0 << true;
        QTest::newRow("102 at 1.02: done") << 1.02 << 102.0 << false;
    }
    void notInvoicedTolerance()
    {
        SERVER_DB;
        QFETCH(double, tolerance);
        QFETCH(double, invoiced);
        QFETCH(bool, listed);
        settlefixture::Session session(con);
        LoginDate = QDate(2025, 6, 20);
        // The tolerance is a global the report reads, so it is set before the window is opened.
        OpenItemTolerance = tolerance;
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        seedSupplier(con);
        addReceipt(con, QStringLiteral("RKD202506000001"), 100, QStringLiteral("2025-06-02"), QStringLiteral("2025-06-05"));
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202506000001"), true), 0);
        // Writes the invoiced quantity straight to the line, without an invoice. The database
        // holds this one line only, so no condition is needed.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fdblKpQuantity = :k"), {{QStringLiteral("k"), invoiced}});
        auto *w = openReport<TFinan_NotInvoiced_ListRepFrm>("TFinan_NotInvoiced_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(column(w->listQuery(), "RKD").contains(QStringLiteral("RKD202506000001")), listed);
        w->close();
    }

    // "调整" needs the right; No keeps the line; Yes closes it and logs the open quantity; the list
    // keeps the row until refresh; the purchase invoice's picker no longer offers the receipt.
    void notInvoicedClose()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        LoginDate = QDate(2025, 6, 20);
        OpenItemTolerance = 1;
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        seedSupplier(con);
        addReceipt(con, QStringLiteral("RKD202506000001"), 100, QStringLiteral("2025-06-02"), QStringLiteral("2025-06-05"));
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202506000001"), true), 0);
        // Of the 100 pieces 50 are invoiced, and the 10 in fdblxs2 are taken off too. That leaves
        // 100 - 50 - 10 = 40, the quantity the log entry must name.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fdblKpQuantity = 50, fdblxs2 = 10"));
        QStringList log;
        // Collects the log texts in the test, so the wording and the number of entries can be
        // compared.
        SetOperationLogWriter([&log](const QString &t) { log << t; });
        ScriptedDialogService dlg;
        const purchase::InvoiceSource source = purchase::InvoiceSource::Receipts;
        // Runs the purchase invoice's own picker statement for S1 and counts what it offers. It is
        // asked before and after the close, to show that the close reaches the picker and not just
        // this report.
        auto offered = [&] {
            return scalar(con, QStringLiteral("select count(*) from (") + purchase::OpenReceiptsSql(source) + u')' + QStringLiteral(" x"),
                          {{QStringLiteral("supplier"), QStringLiteral("S1")}, {QStringLiteral("tolerance"), 1.0}})
                .toInt();
        };
        QCOMPARE(offered(), 1);
        {
            // Without Wq_rkd_wkpAct there is no "调整".
            Rights none({});
            auto *w = openReport<TFinan_NotInvoiced_ListRepFrm>("TFinan_NotInvoiced_ListRepFrm");
            QVERIFY(w);
            // Opens the menu by hand because chooseMenuItem insists on the item being visible, and
            // here it must not be.
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), w->DBGridEh1->mapToGlobal(QPoint(40, 40)));
            QApplication::sendEvent(w->DBGridEh1, &e);
            QVERIFY(!w->N1->isVisible());
            w->PopupMenu1->close();
            // Waits until the closed window is really destroyed while its main window still
            // exists. The next open then has to build a new window, which sees the new rights.
            QPointer<QWidget> gone(w);
            w->close();
            QTRY_VERIFY(!gone);
        }
        Rights rights({QStringLiteral("Wq_rkd_wkpAct")});
        auto *w = openReport<TFinan_NotInvoiced_ListRepFrm>("TFinan_NotInvoiced_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(column(w->listQuery(), "RKD"), QStringList{"RKD202506000001"});
        dlg.answerYesNo(false);
        chooseMenuItem(w->DBGridEh1, w->PopupMenu1, w->N1);
        // After No nothing may have been written; the same menu item is then used again with Yes.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Base_WqClose")).toInt(), 0);
        dlg.answerYesNo(true);
        chooseMenuItem(w->DBGridEh1, w->PopupMenu1, w->N1);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::YesNo),
                 (QStringList{"此操作不可恢复，确定调整吗？", "此操作不可恢复，确定调整吗？"}));
        // The close is recorded by kind, bill and line number, so it applies to a single receipt
        // line and not to the whole bill.
        QCOMPARE(scalar(con, QStringLiteral("select fstrKind || ':' || fstrBill || ':' || fintLine from Base_WqClose")).toString(),
                 QStringLiteral("RKD:RKD202506000001:1"));
        QCOMPARE(log, QStringList{"未开票入库单调整：RKD202506000001 供应商一 调整前未开票数量为：40"});
        // Not reloaded: the row stays until refresh.
        QCOMPARE(column(w->listQuery(), "RKD").size(), 1);
        // The refresh button runs the report again, and only now does the closed line drop out of
        // the list.
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QVERIFY(column(w->listQuery(), "RKD").isEmpty());
        QCOMPARE(offered(), 0);
        w->close();
    }

    // The uncleared list of every supplier at the closing date; "调整" (right WqyfAct) hands the
    // row's item to the open-item adjustment; an adjustment row has no such item.
    void unclearedAdjust()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        LoginDate = QDate(2025, 6, 28);
        // Login on June 28 is past the closing day of 26, so the list closes on July 26. The two
        // receipts below are settled on July 20 and July 27, one on each side of it.
        ReconcileDay = QStringLiteral("26");
        PaymentSourceType = QStringLiteral("采购入库");
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        seedSupplier(con);
        addReceipt(con, QStringLiteral("RKD202506000001"), 100, QStringLiteral("2025-06-02"), QStringLiteral("2025-07-20"));
        addReceipt(con, QStringLiteral("RKD202506000002"), 10, QStringLiteral("2025-06-03"), QStringLiteral("2025-07-27"));
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202506000001"), true), 0);
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202506000002"), true), 0);
        Rights rights({QStringLiteral("WqyfAct")});
        ScriptedDialogService dlg;
        auto *w = openReport<TFinan_NotPaymentDocu_ListRepFrm>("TFinan_NotPaymentDocu_ListRepFrm");
        QVERIFY(w);
        // Closing date 2025-07-26: the receipt settled on the 27th is not due yet.
        QCOMPARE(w->Label1->text(), QStringLiteral(" 结帐日期为 2025-07-26"));
        // The row with the empty number is the supplier's opening. It comes first, so the receipt
        // is row 1, which the click below relies on.
        QCOMPARE(column(w->listQuery(), "DJH"), (QStringList{"", "RKD202506000001"}));
        QVariantMap handed;
        // The handler runs while the adjustment window is open and reads what the list has handed
        // to it. Returning 0 ends the dialog without carrying out an adjustment.
        dlg.onModal([&](QWidget *win) {
            for (const char *p : {"AdjustSourceType", "AdjustBillNo", "AdjustPartyId", "AdjustAmount"})
                handed.insert(QLatin1String(p), win->property(p));
            return 0;
        });
        // Makes the receipt's row the current one, as "调整" works on that row. Without the click
        // the opening could be the one handed over.
        testsupport::clickCell(w->DBGridEh1, 1, QStringLiteral("fstrSupplyName"));
        chooseMenuItem(w->DBGridEh1, w->PopupMenu1, w->N1);
        QCOMPARE(handed.value(QStringLiteral("AdjustSourceType")).toString(), QStringLiteral("采购入库"));
        QCOMPARE(handed.value(QStringLiteral("AdjustBillNo")).toString(), QStringLiteral("RKD202506000001"));
        QCOMPARE(handed.value(QStringLiteral("AdjustPartyId")).toString(), QStringLiteral("S1"));
        // The whole open amount of the receipt, 100 × 9, since nothing has been paid on it.
        QCOMPARE(handed.value(QStringLiteral("AdjustAmount")).toDouble(), 900.0);
        w->close();
    }

    // The summary opens on its first mode, "按供应商", listing every supplier (not empty);
    // "统计方式" drops down its two modes; "按采购人员" lists by buyer; "按供应商" lists the supplier
    // with its code and name; the name filter keeps the names containing the text; a changed
    // date clears the mode and refresh then lists nothing; a double click opens the statement.
    void summaryModes()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        LoginDate = QDate(2025, 6, 20);
        // The summary takes its dates from the login period. The statement opened by the double
        // click shows the same two dates in its heading.
        PeriodStartDate = QDate(2025, 6, 1);
        PeriodEndDate = QDate(2025, 6, 30);
        PaymentSourceType = QStringLiteral("采购入库");
        schema::ensureAccountPeriods(con, QDate(2025, 6, 10));
        seedSupplier(con);
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrCgName) values ('S2', '另一家', '采购乙')"));
        // S2 has 70 and nothing un-invoiced, so its payable is 70 on either basis.
        con.execute(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                                   "values ('S2', '另一家', 70, 0, 70, 70)"));
        addReceipt(con, QStringLiteral("RKD202506000001"), 100, QStringLiteral("2025-06-02"), QStringLiteral("2025-06-05"));
        QCOMPARE(calc(con, QStringLiteral("RKD"), QStringLiteral("RKD202506000001"), true), 0);
        ScriptedDialogService dlg;
        auto *w = openReport<TFinan_APStatistics_ListRepFrm>("TFinan_APStatistics_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(w->ModeEdt->text(), QStringLiteral("按供应商"));
        QCOMPARE(column(w->listQuery(), "FSTRCID"), (QStringList{"S2", "S1"}));
        // S2 has its opening only; S1 has 600 + 900 = 1500 on the receipt basis.
        QCOMPARE(column(w->listQuery(), "FDBLSQMYF"), (QStringList{"70.00", "1500.00"}));
        QTest::mouseClick(w->ModeBtn, Qt::LeftButton);
        QTRY_VERIFY(w->sListBox->isVisible());
        QCOMPARE(w->sListBox->count(), 2);
        const QListWidgetItem *byBuyer = w->sListBox->findItems(QStringLiteral("按采购人员"), Qt::MatchExactly).value(0);
        QVERIFY(byBuyer);
        // Clicks the entry's place in the list's viewport, since the item rectangles are in
        // viewport coordinates. The choice takes effect at once, without a press of the refresh
        // button.
        QTest::mouseClick(w->sListBox->viewport(), Qt::LeftButton, {}, w->sListBox->visualItemRect(byBuyer).center());
        QCOMPARE(w->ModeEdt->text(), QStringLiteral("按采购人员"));
        // A row by buyer has no supplier name, so that column is hidden in this mode; going back
        // to "按供应商" has to show it again.
        QVERIFY(!w->DBGridEh1->columnByField(QStringLiteral("FSTRCNAME"))->isVisible());
        QTest::mouseClick(w->ModeBtn, Qt::LeftButton);
        QTRY_VERIFY(w->sListBox->isVisible());
        const QListWidgetItem *bySupplier = w->sListBox->findItems(QStringLiteral("按供应商"), Qt::MatchExactly).value(0);
        QVERIFY(bySupplier);
        QTest::mouseClick(w->sListBox->viewport(), Qt::LeftButton, {}, w->sListBox->visualItemRect(bySupplier).center());
        QVERIFY(!w->sListBox->isVisible());
        QCOMPARE(w->ModeEdt->text(), QStringLiteral("按供应商"));
        QCOMPARE(column(w->listQuery(), "FSTRCID"), (QStringList{"S2", "S1"}));
        QVERIFY(w->DBGridEh1->columnByField(QStringLiteral("FSTRCNAME"))->isVisible());
        QCOMPARE(column(w->listQuery(), "FDBLSQMYF"), (QStringList{"70.00", "1500.00"}));
        QVERIFY(w->SupplierPnl->isVisible());
        // Keys go to the focused widget of the active window, so the window is activated before
        // anything is typed into the filter.
        QVERIFY(testsupport::activate(w));
        QTest::mouseClick(w->SupplierEdt, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w->SupplierEdt);
        testsupport::typeKeys(QStringLiteral("供应商"));
        // The filter works while typing: "供应商" is part of the name of S1 and not of 另一家.
        QCOMPARE(column(w->listQuery(), "FSTRCID"), QStringList{"S1"});

        // A double click on the row opens its statement over the summary's dates.
        QStringList statementRows;
        QString heading;
        // The statement opens as a modal window, so it can only be read from inside this handler.
        // The rows and the heading are copied out before it is closed and compared after the
        // double click has returned.
        dlg.onModal([&](QWidget *win) {
            auto *s = qobject_cast<TFinan_SupplierContact_ListRepFrm *>(win);
            if (!s)
                return 0;
            // The months box is the user's kept setting; this statement runs over the summary's dates.
            s->MonthsChk->setChecked(false);
            s->show();
            statementRows = column(s->listQuery(), "billtype");
            heading = s->Label1->text();
            s->close();
            return 1;
        });
        widgets::GridView *v = w->DBGridEh1->view();
        // The name filter is still on, so row 0 is S1.
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 2)).center());
        QCOMPARE(heading, QStringLiteral("日期从 2025-06-01 到 2025-06-30"));
        // The opening, the one receipt, and a closing row without a type.
        QCOMPARE(statementRows, (QStringList{"期初余额", "采购入库", ""}));

        // A changed date clears the mode; refresh then lists nothing.
        w->StartDtp->setFocus();
        // The Up key changes the date in the editor as a user would, so the editor's own change
        // signal is what clears the mode.
        QTest::keyClick(w->StartDtp, Qt::Key_Up);
        QVERIFY(w->ModeEdt->text().isEmpty());
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QVERIFY(column(w->listQuery(), "FSTRCID").isEmpty());
        w->close();
    }

    // The statement: an empty supplier loads nothing; the months box with N = 3 on 2024-05-20
    // covers 2024-02-01 to 2024-05-21; "不显示明细" keeps the dated rows.
    void statementRange()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        LoginDate = QDate(2024, 5, 20);
        PaymentSourceType = QStringLiteral("采购入库");
        schema::ensureAccountPeriods(con, QDate(2024, 2, 10));
        seedSupplier(con);
        // Made on February 1, the first day of the range, so it must appear as a row. The next
        // receipt is made one day earlier and must go into the opening, although both are settled
        // on the same day.
        addReceipt(con, QStringLiteral("RKD202402000001"), 10, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-05"));
        addReceipt(con, QStringLiteral("RKD202401000001"), 20, QStringLiteral("2024-01-31"), QStringLiteral("2024-02-05"));
        // The receipts are marked as audited directly, not through calc, whose period and audit
        // time belong to June 2025.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseMaster set fbitIsCheck = 1"));
        auto *w = qobject_cast<TFinan_SupplierContact_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TFinan_SupplierContact_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Without a supplier the window may show itself but must not run the report.
        QVERIFY(!w->listQuery()->isActive());
        // The report loads when the window is shown, so it is hidden before the supplier is set
        // and shown again afterwards.
        w->hide();
        w->setProperty("SupplierId", QStringLiteral("S1"));
        // These dates are set so that the ticked months box has something to override: the heading
        // must show its range and not May 1 to May 31.
        w->setProperty("StartDateText", QStringLiteral("2024-05-01"));
        w->setProperty("EndDateText", QStringLiteral("2024-05-31"));
        // The box and N are kept between sessions: tick it when it is not, and type N over what is there.
        if (!w->MonthsChk->isChecked())
            QTest::mouseClick(w->MonthsChk, Qt::LeftButton, {}, QPoint(6, w->MonthsChk->height() / 2));
        QVERIFY(w->MonthsChk->isChecked());
        QTest::mouseClick(w->MonthsEdt, Qt::LeftButton);
        // Selects the old text so that the typed 3 replaces it and is not added to it.
        QTest::keyClick(w->MonthsEdt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->MonthsEdt, QStringLiteral("3"));
        w->show();
        QCOMPARE(w->Label1->text(), QStringLiteral("日期从 2024-02-01 到 2024-05-21"));
        // The receipt of 2024-01-31 is in the opening row: 600 + 180.
        QCOMPARE(column(w->listQuery(), "BILLNO"), (QStringList{"", "RKD202402000001", ""}));
        // The opening is 600 + 20 × 9 = 780, and the receipt of February 1 adds 10 × 9 to reach
        // 870. The last row has no balance.
        QCOMPARE(column(w->listQuery(), "QMMONEY"), (QStringList{"780.00", "870.00", ""}));
        QTest::mouseClick(w->NoDetailChk, Qt::LeftButton, {}, QPoint(6, w->NoDetailChk->height() / 2));
        // Only the closing row without a type goes; the opening and the receipt stay.
        QCOMPARE(column(w->listQuery(), "billtype"), (QStringList{"期初余额", "采购入库"}));
        // The box is kept for the next session: leave it cleared.
        QTest::mouseClick(w->MonthsChk, Qt::LeftButton, {}, QPoint(6, w->MonthsChk->height() / 2));
        QVERIFY(!w->MonthsChk->isChecked());
        w->close();
    }
};

// Registers the class with the test runner. The moc file is included below because a Q_OBJECT
// class declared in a .cpp file needs its generated code in the same unit.
TAVREL_TEST(PayablesReportsTest);
#include "PayablesReportsTest.moc"
