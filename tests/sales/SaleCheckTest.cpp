// The sales statement and the open bills: the two server functions over a small fixture worked by
// hand (day edges, un-audited and other customers' bills, returns negative, both receivables bases,
// customer class, visibility, a receipt audited, un-audited and audited again), and the windows as
// a person works them: the customer dialog typed and confirmed, the statement's filter, cancel and
// print header; the open bills' search, arrow, "调整" item and refresh.
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/MasterDataWindows.h"
#include "core/CoreWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/export/GridPrinter.h"
#include "tests/support/PrintedText.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_NotSquare_DueReceivable_ListRepUnt.h"
#include "sales/Market_SaleCheck_ListRepUnt.h"
#include "sales/Market_SaleCheck_Rules.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

// Sets up a database test and leaves its parts as locals the slot uses by name, such as con and
// dlg. QSKIP and QVERIFY2 return from the function they stand in, so this has to be a macro
// expanded in a void slot and cannot be a helper function. The locals are destroyed in reverse
// order, so the scratch database, declared first, outlives the session and the dialogs that depend
// on it. The last line has no semicolon; the caller writes it.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    schema::ensureAccountPeriods(con, QDate(2026, 3, 1));                                                              \
    ScriptedDialogService dlg;                                                                                         \
    seed(con)

namespace {
// With a parenthesis after it, u8 is a call of this function; straight before a quote it would be
// the language's own literal prefix.
QString u8(const char *s) { return QString::fromUtf8(s); }
// The fixture stands bills audited with their lines: on the audit road.
void run(db::Connection &con, const char *sql) { testsupport::executeOnAuditRoad(con, QString::fromUtf8(sql)); }

// C1 华南食品 (class 普通直接客户) and C2 康宁药业 (class VIP金卡).
// Notes: CKD1 C1 03-01 00:00 (P1 10 × 10 = 100, P2 5 × 2 = 10), CKD2 C1 03-31 23:59 (P1 3 × 10 = 30),
//        CKD3 C1 un-audited 500, CKD4 C1 04-01 00:00 40, CKD5 C2 03-10 70; open figure fdblwq2 as audited.
// Return: ROW1 C1 03-20 (P1 2 × 10 = 20), naming no note (its own open −20).
// Invoices: SSD1 C1 03-01 100 open, SSD2 C1 80 fully received, SSD3 un-audited, SSD4 C2 03-31 23:59 50,
//           SSD5 C1 04-01 00:00 90.
void seed(db::Connection &con)
{
    // Both customers hang under this one sort, so it cannot tell them apart. The class tests work
    // on Fstr1, which differs between them.
    run(con, "insert into CustomerSort (CustomerSortID, CustomerSortName) values ('S1', '食品类')");
    // C1 has a contact, two phone numbers and an address, C2 has them empty. statementWindow
    // prints a header for both and so covers the filled and the blank form.
    run(con, "insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, Fstr1, fstrCustomerContactName, fstOfficePhotoNumber, "
             "fstShoujiNumber, fstrCustomerAddressName, FbitDongJie) values "
             "('C1', 'S1', '客户', '华南食品', '普通直接客户', '黄小姐', '0755-1234', '139001', '深圳南山', 0), "
             "('C2', 'S1', '客户', '康宁药业', 'VIP金卡', '', '', '', '', 0)");
    // The times sit on the day edges: CKD2 at 23:59 still belongs to March, CKD4 one minute later
    // to April. CKD2's fdatJsdate lies a month after its fdatMakeDate, which shows that the open
    // list goes by the make date.
    run(con, "insert into OWarehouseMaster (CKD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
             "fdblwq2, fdblwq3, fdatJsdate) values "
             "('CKD1', '2026-03-01 00:00', 1, 'C1', '华南食品', 110, 110, 110, '2026-03-01'), "
             "('CKD2', '2026-03-31 23:59', 1, 'C1', '华南食品', 30, 30, 30, '2026-04-30'), "
             "('CKD3', '2026-03-15 10:00', 0, 'C1', '华南食品', 500, 0, 0, null), "
             "('CKD4', '2026-04-01 00:00', 1, 'C1', '华南食品', 40, 40, 40, '2026-04-01'), "
             "('CKD5', '2026-03-10 08:00', 1, 'C2', '康宁药业', 70, 70, 70, '2026-03-10')");
    run(con, "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblProductPrice, "
             "fdblProductQuantity, fdblProductMoney, fstrproductUnit, fstrMemo) values "
             "('CKD1', 2, 'P2', '说明书', 'A4', 2, 5, 10, '张', null), ('CKD1', 1, 'P1', '月饼礼盒', '大', 10, 10, 100, '盒', '首批'), "
             "('CKD2', 1, 'P1', '月饼礼盒', '大', 10, 3, 30, '盒', null), ('CKD3', 1, 'P1', '月饼礼盒', '大', 10, 50, 500, '盒', null), "
             "('CKD4', 1, 'P1', '月饼礼盒', '大', 10, 4, 40, '盒', null), ('CKD5', 1, 'P9', '药盒', '', 7, 10, 70, '个', null)");
    // The bill's amount is stored positive and only fdblwq2 negative. The statement itself has to
    // turn the return's line amounts and quantities negative, 20 into -20 and 2 into -2.
    run(con, "insert into ReOWarehouseMaster (ROW, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblwq2) "
             "values ('ROW1', '2026-03-20 09:00', 1, 'C1', '华南食品', 20, -20)");
    run(con, "insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblProductPrice, "
             "fdblProductQuantity, fdblProductMoney, fstrproductUnit) values ('ROW1', 1, 'P1', '月饼礼盒', '大', 10, 2, 20, '盒')");
    // An invoice is open by fdblBillMoney less fdblSkMoney: SSD1 by 100 − 0 = 100, SSD2 by 80 − 80
    // = 0, which keeps SSD2 off the list.
    run(con, "insert into SaleBillMaster (SSD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblSkMoney, "
             "fdatjsDate) values "
             "('SSD1', '2026-03-01 00:00', 1, 'C1', '华南食品', 100, 0, '2026-04-15'), "
             "('SSD2', '2026-03-02 00:00', 1, 'C1', '华南食品', 80, 80, '2026-03-02'), "
             "('SSD3', '2026-03-03 00:00', 0, 'C1', '华南食品', 500, 0, null), "
             "('SSD4', '2026-03-31 23:59', 1, 'C2', '康宁药业', 50, 0, '2026-03-31'), "
             "('SSD5', '2026-04-01 00:00', 1, 'C1', '华南食品', 90, 0, '2026-04-01')");
}

// Fixed two decimals let amounts be compared as text, without rounding noise: 10 becomes 10.00.
QString num(const QVariant &v) { return QString::number(v.toDouble(), 'f', 2); }

// Each row as the fields given, joined by "|".
QStringList rowsOf(db::DataSet &q, const QStringList &fields)
{
    // This moves the data set's current row and leaves it on the last one. A test that afterwards
    // acts on the current row has to choose its row again, as openBillsWindow does with a click.
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = q.value(f);
            // Doubles get two decimals; other types keep their own text, so the line order in
            // statementLines reads 1 and not 1.00. Trimming takes off blanks around a text, and a
            // null comes out as an empty cell.
            cells << (v.typeId() == QMetaType::Double ? num(v) : v.toString().trimmed());
        }
        out << cells.join(u'|');
    }
    return out;
}

// Runs the open-bills statement and gives rows such as SSD1|100.00 in the order of the query. An
// empty class or customer code sets no limit.
QStringList listOpenBills(db::Connection &con, const QString &cls, const QString &cid, const QDate &day)
{
    const salecheck::Statement s = salecheck::OpenBillsStatement(cls, cid, day);
    db::Query q(&con, s.sql);
    // The statement carries its values apart from the SQL; they must be bound before the query is
    // opened.
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return rowsOf(q, {QStringLiteral("DJH"), QStringLiteral("fdblwq")});
}

// Chooses whether receivables are kept on invoices or on delivery notes. The upsert works whether
// or not the row exists already. Tests that do not call this expect invoices in the open list.
void setBasis(db::Connection &con, const char *basis)
{
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', :b) "
                               "on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls"),
                {{QStringLiteral("b"), QString::fromUtf8(basis)}});
}

// A receipt of 60 written off the bill, with its one money line; audited or un-audited by flag.
void receipt(db::Connection &con, const QString &skd, const QString &kind, const QString &bill)
{
    // The master starts un-audited, so the receipt does not touch the bill until audit() is called
    // with flag 1.
    con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fbitFk, fdbl4, "
                               "fdblBillMoney, fbitIsCheck, fstrMakePerson, fdatMakeDate) values "
                               "(:skd, '客户', 'C1', '华南食品', 0, 0, 60, 0, '测试员', '2026-03-25 08:00')"),
                {{QStringLiteral("skd"), skd}});
    // The line names its bill by kind and number. Its fdblBillMoney is 100 even when the test
    // settles the note of 110, yet 50 is expected to stay open: the 60 in fdblSkMoney is what
    // counts, not the amount repeated here.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblBillMoney, fdblBalanceMoney, "
                               "fdblSkMoney) values (:skd, 1, :kind, :bill, 100, 100, 60)"),
                {{QStringLiteral("skd"), skd}, {QStringLiteral("kind"), kind}, {QStringLiteral("bill"), bill}});
    con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, CwName, CwBankName, CwInMoney, CwOutMoney) values "
                               "(:skd, '2026-03-25 08:00', '现金', '', 60, 0)"),
                {{QStringLiteral("skd"), skd}});
}

// Audits the receipt with flag 1 and un-audits it with flag 0. The answer is the return value
// joined with its message, so success without a message reads "0" and a refusal shows its reason
// in the failed comparison.
QString audit(db::Connection &con, const QString &skd, const char *flag)
{
    // The period 202603 matches the receipt's date of 25 March and is among the account periods
    // PG_ENV opens from 1 March 2026.
    auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_SKD(:f, '202603', :skd, '测试员', "
                                     "timestamp '2026-03-25 08:00')"),
                      {{QStringLiteral("f"), QString::fromLatin1(flag)}, {QStringLiteral("skd"), skd}});
    return r.next() ? r.value(0).toString() + r.value(1).toString() : QStringLiteral("no answer");
}

// Reads the sum as the grid displays it, so the tests check the footer's formatting together with
// its value.
QString footer(widgets::DataGrid *g, const char *field)
{
    return g->footerDisplayText(g->columnIndex(g->columnByField(QLatin1String(field))));
}

// Types a date into a date edit section by section, as a person does.
void typeDate(QDateEdit *edit, const QDate &d)
{
    // Typing starts in the first section. The edit moves on by itself when a section is full, so
    // 20260331 fills year, month and day without separators. This needs a display format with the
    // year first and two-digit months and days.
    edit->setFocus();
    edit->setCurrentSectionIndex(0);
    testsupport::typeKeys(d.toString(QStringLiteral("yyyyMMdd")));
}

// Selecting the old text first makes the typed text replace it instead of being added to it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    testsupport::typeKeys(text);
}

// The customer picker's handler: clicks the row of that code and confirms.
std::function<int(QWidget *)> pickCustomer(const QString &code)
{
    // The code is captured by value because the handler runs later, when the caller's temporary
    // string is gone. A dialog of another type, or a code that is not listed, ends in Rejected, so
    // a wrong dialog shows up as a customer that was not picked.
    return [code](QWidget *w) {
        auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        if (!picker)
            return int(QDialog::Rejected);
        picker->show();
        widgets::DataGrid *grid = picker->SelGrd;
        db::DataSet *ds = picker->dataSet();
        for (int r = 0; ds && r < ds->recordCount(); ++r)
            if (ds->valueAt(r, ds->fieldIndex(QStringLiteral("fstrCustomerID"))).toString().trimmed() == code) {
                // The row is chosen by a real click in the grid, as a person does it.
                // customerPickerByKeys moves the data set directly instead.
                testsupport::clickCell(grid, r, QStringLiteral("fstrCustomerName"));
                // The picker was shown here by hand, so it is hidden by hand before the result is
                // given back.
                w->hide();
                return int(QDialog::Accepted);
            }
        w->hide();
        return int(QDialog::Rejected);
    };
}
} // namespace

// Checks the same fixture at two levels: the SQL statements run directly, and the windows worked
// by keys and clicks. Windows are made by name through the registry, which is filled before each
// test and emptied after it. Modal dialogs are answered by a handler set on dlg just before the
// action that opens them.
class SaleCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Clearing first gives each test the same set of windows, whatever was registered before.
        ClearWindowRegistry();
        RegisterCoreWindows();
        RegisterMasterDataWindows();
        RegisterSalesWindows();
    }
    // Also drops the plain widget that openBillsWindow registers under a window's name, so no
    // later test meets it.
    void cleanup() { ClearWindowRegistry(); }

    // Two dialogs times two shortcuts. Key and modifiers travel as int and are cast back to the Qt
    // types in the test.
    void customerPickerByKeys_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("sales analysis, F2") << "TFinan_MarketAnalysisFrm" << int(Qt::Key_F2) << int(Qt::NoModifier);
        QTest::newRow("sales analysis, Alt+Down") << "TFinan_MarketAnalysisFrm" << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("statement, F2") << "TChoice_Customer1Frm" << int(Qt::Key_F2) << int(Qt::NoModifier);
        QTest::newRow("statement, Alt+Down") << "TChoice_Customer1Frm" << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    // F2 or Alt+Down typed in the customer code opens the customer picker, as its button does; the
    // picked customer fills code and name.
    void customerPickerByKeys()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PG_ENV;
        QWidget *w = EnsureRegisteredWindow(dialog);
        QVERIFY(w);
        w->show();
        QVERIFY(testsupport::activate(w));
        auto *code = w->findChild<QLineEdit *>(QStringLiteral("CidEdt"));
        auto *name = w->findChild<QLineEdit *>(QStringLiteral("DBEditEh1"));
        QVERIFY(code && name);
        // Collects the name of every dialog that opens. Comparing the whole list shows that one
        // key press opened the picker once and opened nothing else.
        QStringList opened;
        dlg.onModal([&](QWidget *p) {
            opened << p->objectName();
            auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(p);
            if (!picker)
                return int(QDialog::Rejected);
            picker->show();
            // Puts the picker's data set on C2's row before accepting; the code and name checked
            // below come from that row.
            for (int r = 0; r < picker->dataSet()->recordCount(); ++r)
                if (picker->dataSet()->valueAt(r, picker->dataSet()->fieldIndex(QStringLiteral("fstrCustomerID"))).toString().trimmed()
                    == QStringLiteral("C2"))
                    picker->dataSet()->moveTo(r);
            return int(QDialog::Accepted);
        });
        // The key goes to the widget with the focus, so the code box must have it before the
        // press.
        code->setFocus();
        testsupport::pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(opened, QStringList{QStringLiteral("Choice_CustomerFrm")});
        QCOMPARE(code->text(), QStringLiteral("C2"));
        QCOMPARE(name->text(), u8("康宁药业"));
        w->close();
    }

    // The statement: the customer's audited note and return lines of the days, by date, bill and
    // line; returns negative; nothing for an empty or unseen customer.
    void statementLines_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("expected");
        // By date the return of 20 March falls between the notes of 1 and 31 March. CKD3 is
        // missing as un-audited and CKD4 because it was made at 00:00 on 1 April.
        const QStringList march{u8("CKD1|1|100.00|10.00"), u8("CKD1|2|10.00|5.00"), u8("ROW1|1|-20.00|-2.00"),
                                u8("CKD2|1|30.00|3.00")};
        QTest::newRow("March, dots") << u8("C1") << u8("2026.03.01") << u8("2026.03.31") << march;
        // Both separators must give the same lines: the customer dialog hands over dates with
        // dots, the statement's filter dates with dashes.
        QTest::newRow("March, dashes") << u8("C1") << u8("2026-03-01") << u8("2026-03-31") << march;
        // With start and end on one day the whole day counts, including a note made at exactly
        // 00:00.
        QTest::newRow("first day only") << u8("C1") << u8("2026.03.01") << u8("2026.03.01")
                                        << QStringList{u8("CKD1|1|100.00|10.00"), u8("CKD1|2|10.00|5.00")};
        QTest::newRow("April's first day") << u8("C1") << u8("2026.04.01") << u8("2026.04.30")
                                           << QStringList{u8("CKD4|1|40.00|4.00")};
        QTest::newRow("other customer") << u8("C2") << u8("2026.03.01") << u8("2026.03.31") << QStringList{u8("CKD5|1|70.00|10.00")};
        // An empty customer code means no lines here, unlike in the open bills, where it means all
        // customers.
        QTest::newRow("no customer") << QString() << u8("2026.03.01") << u8("2026.03.31") << QStringList();
    }
    void statementLines()
    {
        QFETCH(QString, cid);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, expected);
        PG_ENV;
        const salecheck::Statement s = salecheck::CheckStatement(cid, start, end);
        db::Query q(&con, s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QCOMPARE(rowsOf(q, {QStringLiteral("BillNo"), QStringLiteral("FINTORDER"), QStringLiteral("fdblProductMoney"),
                            QStringLiteral("fdblProductQuantity")}),
                 expected);
        // A user limited to C2 has no statement of C1.
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('1', 'C2', '康宁药业')"));
        // The filter flag alone is not enough to limit a user: a super user sees everything, so
        // that flag has to be off as well.
        CustomerFilterOn = true;
        IsSuperUser = false;
        // The statement is built again after the flags are set, so the limit holds whether it sits
        // in the SQL or in the parameters.
        const salecheck::Statement limited = salecheck::CheckStatement(cid, start, end);
        db::Query q2(&con, limited.sql);
        for (auto it = limited.params.cbegin(); it != limited.params.cend(); ++it)
            q2.setParam(it.key(), it.value());
        q2.open();
        // C2 keeps the same number of lines as without the limit. C1's rows drop to 0, and the row
        // without a customer was empty before.
        QCOMPARE(q2.recordCount(), cid == u8("C2") ? int(expected.size()) : 0);
    }

    // The open bills at the settle day: notes or invoices of the basis whose open amount is not 0.
    void openBills_data()
    {
        // The expected lists are in date order and not by number: on the notes basis CKD5 of 10
        // March comes before CKD2 of 31 March.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("expected");
        const QDate end(2026, 3, 31);
        // SSD2 is left out as fully received, SSD3 as un-audited and SSD5 as made a day later.
        QTest::newRow("invoices") << u8("销售发票") << QString() << QString() << end
                                  << QStringList{u8("SSD1|100.00"), u8("SSD4|50.00")};
        // SSD4, made on 31 March at 23:59, drops out one day earlier. SSD1 stays although its
        // fdatjsDate is 15 April, so that date does not limit the list.
        QTest::newRow("the day before") << u8("销售发票") << QString() << QString() << QDate(2026, 3, 30)
                                        << QStringList{u8("SSD1|100.00")};
        QTest::newRow("April") << u8("销售发票") << QString() << QString() << QDate(2026, 4, 1)
                               << QStringList{u8("SSD1|100.00"), u8("SSD4|50.00"), u8("SSD5|90.00")};
        QTest::newRow("class") << u8("销售发票") << u8("VIP金卡") << QString() << end << QStringList{u8("SSD4|50.00")};
        // Class and customer must both match. C2 is of the VIP class, so asking for it under the
        // other class gives nothing.
        QTest::newRow("class and customer") << u8("销售发票") << u8("普通直接客户") << u8("C2") << end << QStringList();
        QTest::newRow("one customer") << u8("销售发票") << QString() << u8("C1") << end << QStringList{u8("SSD1|100.00")};
        // The return naming no note is an open item, but not a bill this list holds.
        QTest::newRow("notes") << u8("送货单") << QString() << QString() << end
                               << QStringList{u8("CKD1|110.00"), u8("CKD5|70.00"), u8("CKD2|30.00")};
    }
    void openBills()
    {
        QFETCH(QString, basis);
        QFETCH(QString, cls);
        QFETCH(QString, cid);
        QFETCH(QDate, day);
        QFETCH(QStringList, expected);
        PG_ENV;
        // The basis is read from the database, so it has to be stored before the list is asked
        // for.
        setBasis(con, basis.toUtf8().constData());
        QCOMPARE(listOpenBills(con, cls, cid, day), expected);
    }

    // A user limited to some customers sees only their open bills.
    void openBillsVisibility()
    {
        PG_ENV;
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('1', 'C2', '康宁药业')"));
        CustomerFilterOn = true;
        IsSuperUser = false;
        QCOMPARE(listOpenBills(con, {}, {}, QDate(2026, 3, 31)), QStringList{u8("SSD4|50.00")});
        // The filter flag and the CustomerPower row stay as they are; being super user alone
        // brings both invoices back.
        IsSuperUser = true;
        QCOMPARE(listOpenBills(con, {}, {}, QDate(2026, 3, 31)).size(), 2);
    }

    // A receipt of 60 on the 100 invoice, and on the 110 note on the delivery basis: audited the
    // bill is open by the rest, un-audited by all of it again, re-audited by the rest.
    void receiptFollows_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The receipt is 60 in both rows: 100 − 60 = 40 for the invoice and 110 − 60 = 50 for the
        // note.
        QTest::newRow("invoice") << u8("销售发票") << u8("SSD1") << u8("SSD1|100.00") << u8("SSD1|40.00");
        QTest::newRow("note") << u8("送货单") << u8("CKD1") << u8("CKD1|110.00") << u8("CKD1|50.00");
    }
    void receiptFollows()
    {
        QFETCH(QString, basis);
        QFETCH(QString, bill);
        QFETCH(QString, before);
        QFETCH(QString, after);
        PG_ENV;
        setBasis(con, basis.toUtf8().constData());
        // The basis name doubles as the receipt line's kind of bill, because both use the same
        // words.
        receipt(con, QStringLiteral("SKD1"), basis, bill);
        const QDate day(2026, 3, 31);
        // The receipt is stored by now but not audited, so the bill is still open in full.
        // value(0) gives an empty string for an empty list, which fails the comparison instead of
        // crashing.
        QCOMPARE(listOpenBills(con, {}, u8("C1"), day).value(0), before);
        QCOMPARE(audit(con, QStringLiteral("SKD1"), "1"), QStringLiteral("0"));
        QCOMPARE(listOpenBills(con, {}, u8("C1"), day).value(0), after);
        QCOMPARE(audit(con, QStringLiteral("SKD1"), "0"), QStringLiteral("0"));
        QCOMPARE(listOpenBills(con, {}, u8("C1"), day).value(0), before);
        // Auditing a second time shows that the un-audit took everything back: the invoice must
        // stand at 40 again, not at 100 − 120 = -20.
        QCOMPARE(audit(con, QStringLiteral("SKD1"), "1"), QStringLiteral("0"));
        QCOMPARE(listOpenBills(con, {}, u8("C1"), day).value(0), after);
    }

    // The menu's dialog typed and confirmed opens the statement over it; the statement's filter,
    // its cancel, and the printed header of each.
    void statementWindow()
    {
        PG_ENV;
        // The company and period globals are set before the dialog is made, because it takes its
        // start date from the period; the text checked below shows this.
        CompanyName = u8("东莞印刷厂");
        PeriodStartDate = QDate(2026, 3, 1);
        PeriodEndDate = QDate(2026, 3, 31);
        auto *dialog = qobject_cast<TChoice_Customer1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Customer1Frm")));
        QVERIFY(dialog);
        QVERIFY(testsupport::activate(dialog));
        QCOMPARE(dialog->StartDtp->text(), u8("2026.03.01"));
        typeInto(dialog->CidEdt, u8("C1"));
        typeInto(dialog->DBEditEh1, u8("华南食品"));
        typeDate(dialog->EndDtp, QDate(2026, 3, 31));

        // The handlers only collect values, and the comparisons follow after the click has
        // returned. QCOMPARE leaves its function with a plain return, which does not fit a lambda
        // that returns int.
        QString heading, customer, total;
        QStringList lines, printed, printedLeft, printedHeading, filtered, printedAfter;
        bool titlesBelow = false;
        // No list has -1 rows, so the value also shows up a handler that never ran.
        int afterCancel = -1;
        ScriptedDialogService &d = dlg;
        // The statement opens as a modal window while the dialog's button is being clicked, so its
        // print, cancel and filter steps all have to run inside this handler.
        dlg.onModal([&](QWidget *w) {
            auto *s = qobject_cast<TMarket_SaleCheck_ListRepFrm *>(w);
            if (!s)
                return 0;
            s->show();
            testsupport::activate(s);
            heading = s->Label1->text();
            customer = s->CustomerLbl->text();
            lines = rowsOf(*s->CustomerDzbQry, {QStringLiteral("BillType"), QStringLiteral("BillNo"),
                                                QStringLiteral("fdblProductMoney")});
            // 100 + 10 − 20 + 30 = 120: the footer takes the return off.
            total = footer(s->DBGridEh1, "fdblProductMoney");
            d.onModal([&](QWidget *p) {
                auto *preview = qobject_cast<gridexport::GridPreviewDialog *>(p);
                if (!preview)
                    return 0;
                printed = preview->gridPrinter().setup().headerLines;
                printedLeft = preview->gridPrinter().setup().headerLeftLines;
                // The heading as it comes out on an A4 page (96 dpi, 10 mm margins).
                gridexport::GridPrinter &gp = preview->gridPrinter();
                // The printable area is 190 by 277 mm; at 96 dots to 25.4 mm that is 718 by 1047
                // pixels.
                const QSize page(718, 1047);
                // The page division must be worked out for this size before page 0 can be painted.
                gp.layout(page);
                printedHeading = testsupport::PrintedHeading(
                    page, [&](QPainter &painter) { gp.paintPage(painter, 0, page); }, QStringLiteral("#"), &titlesBelow);
                return 0;
            });
            s->actPrint->trigger();
            // A cancelled filter changes nothing.
            d.onModal([](QWidget *) { return int(QDialog::Rejected); });
            s->actSearch->trigger();
            afterCancel = s->CustomerDzbQry->recordCount();
            // The filter: another customer picked and other days typed.
            d.onModal([&](QWidget *f) {
                auto *c = qobject_cast<TSyst_ConditionFiltrate1Frm *>(f);
                if (!c)
                    return 0;
                c->show();
                testsupport::activate(c);
                typeDate(c->startDtp, QDate(2026, 3, 1));
                typeDate(c->endDtp, QDate(2026, 3, 31));
                // The picker opens from inside the filter dialog, so its handler must be in place
                // before the button is clicked.
                d.onModal(pickCustomer(u8("C2")));
                QTest::mouseClick(c->Edit2Btn, Qt::LeftButton);
                c->hide();
                return int(QDialog::Accepted);
            });
            s->actSearch->trigger();
            filtered = rowsOf(*s->CustomerDzbQry, {QStringLiteral("BillNo"), QStringLiteral("FstrCustomername")});
            // Heading and customer label are added to the rows, so one comparison covers the list
            // and the texts above it.
            filtered << s->Label1->text() << s->CustomerLbl->text();
            d.onModal([&](QWidget *p) {
                if (auto *preview = qobject_cast<gridexport::GridPreviewDialog *>(p))
                    printedAfter = preview->gridPrinter().setup().headerLines;
                return 0;
            });
            s->actPrint->trigger();
            s->close();
            return 0;
        });
        // The whole script above runs during this click; when it returns, the collected values are
        // ready.
        QTest::mouseClick(dialog->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(heading, u8("日期从 2026.03.01 到 2026.03.31"));
        QCOMPARE(customer, u8("华南食品"));
        QCOMPARE(lines, (QStringList{u8("送货单|CKD1|100.00"), u8("送货单|CKD1|10.00"), u8("退货单|ROW1|-20.00"),
                                     u8("送货单|CKD2|30.00")}));
        QCOMPARE(total, QStringLiteral("120.00"));
        QCOMPARE(afterCancel, 4);
        // The title uses the customer's name and not CompanyName. Six lines are set up, two of
        // them empty; the empty ones vanish on the painted page, where four remain.
        QCOMPARE(printed, (QStringList{u8("华南食品对帐表"), QString(), u8("(2026.03.01----2026.03.31)"),
                                       u8("联系人:黄小姐 0755-1234 139001"), u8("地址:深圳南山"), QString()}));
        // Three empty lines at the left of the header print nothing; the centre lines stand above the grid.
        QCOMPARE(printedLeft, (QStringList{QString(), QString(), QString()}));
        QCOMPARE(printedHeading.join(u'|'), (QStringList{u8("C 华南食品对帐表"), u8("C (2026.03.01----2026.03.31)"),
                                              u8("C 联系人:黄小姐 0755-1234 139001"), u8("C 地址:深圳南山")}.join(u'|')));
        QVERIFY(titlesBelow);
        // The dates now carry dashes because they come from the filter; the dialog's dates had
        // dots.
        QCOMPARE(filtered, (QStringList{u8("CKD5|康宁药业"), u8("日期从 2026-03-01 到 2026-03-31"), u8("康宁药业")}));
        QCOMPARE(printedAfter.value(0), u8("康宁药业对帐表"));
        QCOMPARE(printedAfter.value(2), u8("(2026-03-01----2026-03-31)"));
        // C2 has no contact or phone numbers, so only the two blanks that separate the three
        // values are left.
        QCOMPARE(printedAfter.value(3), u8("联系人:  "));
        // The dialog stays, with the customer last entered.
        QVERIFY(dialog->isVisible());
        // Choosing C2 in the statement's filter does not reach back into the dialog, which still
        // holds C1.
        QCOMPARE(dialog->CidEdt->text(), u8("C1"));
        dialog->close();
    }

    // Confirming without a customer lists nothing and prints a header starting with "对帐表".
    void statementWithoutCustomer()
    {
        PG_ENV;
        auto *s = new TMarket_SaleCheck_ListRepFrm;
        // The days are set directly, without the dialog, and before the window is activated, so
        // the list it loads can use them. The customer is left unset on purpose.
        s->CondStart = u8("2026.03.01");
        s->CondEnd = u8("2026.03.31");
        QVERIFY(testsupport::activate(s));
        QCOMPARE(s->CustomerDzbQry->recordCount(), 0);
        QStringList printed;
        dlg.onModal([&](QWidget *p) {
            if (auto *preview = qobject_cast<gridexport::GridPreviewDialog *>(p))
                printed = preview->gridPrinter().setup().headerLines;
            return 0;
        });
        s->actPrint->trigger();
        QCOMPARE(printed.value(0), u8("对帐表"));
        // The address line keeps its place and its label even when no customer supplies the text.
        QCOMPARE(printed.value(4), u8("地址:"));
        s->close();
    }

    // The open bills: the login day's list; a search by customer and class, then with the name
    // cleared; the arrow opens the invoice, other columns nothing; "调整" with the right only,
    // filled from the row; the refresh lists everyone again under a heading without a name.
    void openBillsWindow()
    {
        PG_ENV;
        // The initial list and the heading use the login date as their day, so it is set before
        // the window is made.
        LoginDate = QDate(2026, 3, 31);
        QWidget main;
        auto *right = new QAction(&main);
        // The window finds the right by this object name under the main window; whether the action
        // is enabled decides if "调整" is shown.
        right->setObjectName(QStringLiteral("WqysAct"));
        SetMainWindow(&main);
        QVariantMap adjusted;
        // A plain widget answers to this window name. It accepts the adjustment's values as
        // dynamic properties, which the handler below can read without the real window.
        RegisterWindow(QStringLiteral("TFinan_NotSettleReceivable_DocuFrm"), WindowKind::Edit, [] { return new QWidget; });
        auto *w = qobject_cast<TMarket_NotSquare_DueReceivable_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_NotSquare_DueReceivable_ListRepFrm")));
        QVERIFY(w);
        QVERIFY(testsupport::activate(w));
        QCOMPARE(w->windowTitle(), u8("未回款单据"));
        // The heading is the customer's name, a blank and the day, so without a customer it starts
        // with the blank.
        QCOMPARE(w->Label12->text(), u8(" 结帐日期为 2026-03-31"));
        QCOMPARE(rowsOf(*w->OWQry, {QStringLiteral("DJH"), QStringLiteral("fdblwq")}),
                 (QStringList{u8("SSD1|100.00"), u8("SSD4|50.00")}));
        QCOMPARE(footer(w->DBGridEh1, "fdblwq"), QStringLiteral("150.00"));
        QVERIFY(w->MenuItem4->isVisible());

        // Search: 康宁药业 of the VIP class at 03-31.
        dlg.onModal([&](QWidget *f) {
            auto *c = qobject_cast<TSyst_ConditionFiltrate2Frm *>(f);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            dlg.onModal(pickCustomer(u8("C2")));
            QTest::mouseClick(c->Edit2Btn, Qt::LeftButton);
            // The class is chosen by typing, so the box needs the focus. Customer and class then
            // both point to C2, which leaves SSD4.
            c->ComboBox1->setFocus();
            testsupport::typeKeys(u8("VIP金卡"));
            c->hide();
            return int(QDialog::Accepted);
        });
        w->actSearch->trigger();
        QCOMPARE(rowsOf(*w->OWQry, {QStringLiteral("DJH")}), QStringList{u8("SSD4")});
        QCOMPARE(w->Label12->text(), u8("康宁药业 结帐日期为 2026-03-31"));
        // The question mark cannot come from the dialog. It keeps a handler that never ran from
        // passing for an empty class box.
        QString classShown = QStringLiteral("?");
        // The name cleared: every customer, whoever was picked before; the class box left empty.
        dlg.onModal([&](QWidget *f) {
            auto *c = qobject_cast<TSyst_ConditionFiltrate2Frm *>(f);
            if (!c)
                return 0;
            c->show();
            testsupport::activate(c);
            // Read while the dialog is open; it shows that the class typed in the search before is
            // not carried over.
            classShown = c->ComboBox1->currentText();
            c->hide();
            return int(QDialog::Accepted);
        });
        w->actSearch->trigger();
        QCOMPARE(classShown, QString());
        // The customer picked in the search before must be gone too, or the list would still hold
        // one bill instead of two.
        QCOMPARE(w->CondId, QString());
        QCOMPARE(w->OWQry->recordCount(), 2);

        // A press on the bill number opens nothing; on the arrow the invoice opens with its number.
        int shown = 0;
        QString opened;
        dlg.onModal([&](QWidget *doc) {
            ++shown;
            if (auto *inv = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc))
                opened = inv->objectName() + u':' + inv->master()->value(QStringLiteral("SSD")).toString();
            return 0;
        });
        // Row 1 is the second bill, SSD4. The same row is clicked twice in different columns, so
        // the column alone makes the difference.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QStringLiteral("DJH")));
        QCOMPARE(shown, 0);
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QStringLiteral("PicArr")));
        QCOMPARE(shown, 1);
        // Only the end is compared: the bill number has to match, while the form's object name in
        // front of it is left open.
        QVERIFY2(opened.endsWith(u8(":SSD4")), qPrintable(opened));

        // "调整" fills the adjustment from the row.
        dlg.onModal([&](QWidget *a) {
            // The values are copied while the window exists; after the handler returns it may be
            // gone.
            for (const char *p : {"AdjustSourceType", "AdjustBillNo", "AdjustPartyId", "AdjustAmount", "AdjustDate"})
                adjusted.insert(QLatin1String(p), a->property(p));
            return 0;
        });
        // The menu item works on the current row. The clicks above left SSD4 current, so SSD1 has
        // to be chosen first.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("DJH")));
        w->MenuItem4->trigger();
        QCOMPARE(adjusted.value(QStringLiteral("AdjustSourceType")).toString(), u8("销售发票"));
        QCOMPARE(adjusted.value(QStringLiteral("AdjustBillNo")).toString(), u8("SSD1"));
        QCOMPARE(adjusted.value(QStringLiteral("AdjustPartyId")).toString(), u8("C1"));
        QCOMPARE(adjusted.value(QStringLiteral("AdjustAmount")).toString(), u8("100.00"));
        // The date handed over is the invoice's fdatjsDate of 15 April, not its make date of 1
        // March.
        QCOMPARE(adjusted.value(QStringLiteral("AdjustDate")).toString(), u8("2026-04-15"));

        // The refresh: the initial list again, the heading without the searched customer.
        dlg.onModal([&](QWidget *f) {
            auto *c = qobject_cast<TSyst_ConditionFiltrate2Frm *>(f);
            if (c) {
                c->show();
                dlg.onModal(pickCustomer(u8("C1")));
                QTest::mouseClick(c->Edit2Btn, Qt::LeftButton);
                c->hide();
            }
            return int(QDialog::Accepted);
        });
        w->actSearch->trigger();
        // The list is narrowed to SSD1 first; otherwise the two rows after the refresh would prove
        // nothing.
        QCOMPARE(w->OWQry->recordCount(), 1);
        // Despite its name this button reloads the list here; the row count and the heading below
        // both go back to the start.
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QCOMPARE(w->OWQry->recordCount(), 2);
        QCOMPARE(w->Label12->text(), u8(" 结帐日期为 2026-03-31"));
        w->close();
        // Deferred deletions wait for the event loop, which does not run inside a slot. Sending
        // them now really removes the closed window, so the next request by name does not meet it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Without the right there is no "调整".
        right->setEnabled(false);
        auto *w2 = qobject_cast<TMarket_NotSquare_DueReceivable_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_NotSquare_DueReceivable_ListRepFrm")));
        QVERIFY(testsupport::activate(w2));
        QVERIFY(!w2->MenuItem4->isVisible());
        w2->close();
        // main is a local variable and is destroyed at the end of this slot, so the global pointer
        // to it must be cleared first.
        SetMainWindow(nullptr);
    }
};

TAVREL_TEST(SaleCheckTest);
#include "SaleCheckTest.moc"
