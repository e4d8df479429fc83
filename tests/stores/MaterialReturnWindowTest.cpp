/*
 * Drives the material return window, and the requisition window beside it, with real clicks and
 * keys on a scratch database, then compares what the windows show with what reaches the tables.
 * WINDOW_ENV sets up connection, login and scripted dialogs, and seed supplies materials, stock, a
 * ticket and an audited requisition. pickedLine and typeCell fill the first bill line, a click on
 * SpeedButton3 saves and audits it, and movements and ledgerStock read back what was booked.
 * Answers must be scripted before the click that raises the dialog. Session owns process-wide
 * state, so windows have to be gone before it ends.
 */
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/OperationDocuListFrm.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "stores/Stora_QuitMater_DocuUnt.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The material return window (full edition): lines picked from a job ticket that was issued
// material, counts typed, the save's refusals, and the audit, un-audit and audit again with the
// stock movements in the database.

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// Sets the global connection, edition, login and window registry for one test and takes them down
// again in the destructor. The connection is held by address, so it has to outlive the session.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The edition follows the engine: SQLite runs as the simple edition, anything else as the
        // full one. The registers test relies on this when it expects the returns list to be
        // unregistered on SQLite.
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // The period is the login month, so a login on 9 March 2024 gives "202403". seed passes
        // this same value to the audit function, so the date has to be set before it.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterStoresWindows();
        RegisterMaterialPickers();
    }
    // Clears the registry first and the common connection last, so that the steps in between still
    // run with a connection set. The edition goes back to Full whichever engine the test ran on.
    ~Session()
    {
        ClearWindowRegistry();
        SetBillAuditStep(nullptr);
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

void postgresRows()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
}

// Declares the locals sdb, con, session and dlg that the test bodies use by name. The order
// matters: locals are destroyed in reverse, so windows created after this line go first, then the
// dialogs, then the session with its connection still open. The last line has no semicolon; the
// place of use supplies it.
#define WINDOW_ENV                                                                                                     \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg

// With no message shown this gives an empty string instead of calling last() on an empty list, so
// a comparison fails with readable text.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Returns the first column of the first row. Without a row the result is an invalid QVariant,
// which converts to 0 or to empty text.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// Materials M1 (sheets weighed at 157 g, base unit kg, cost 8) and M2 (plain, 个, cost 3) in
// warehouse 01 (M1: 50, M2: 500); an open job ticket G1 needing 100 of M1 and 20 of M2; an
// audited requisition R1 that issued the 20 of M2 to G1 (serial "000000" of its type) and, with
// earlierReturn, a return T0 that already took some M1 back from G1.
void seed(db::Connection &con, bool earlierReturn = true)
{
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                               "fstrProductInPrice) values ('M1', '铜版纸', 'kg', 'kg', 157, 8), "
                               "('M2', '胶水', '个', '个', 0, 3)"));
    // The opening values agree with the product costs, 50 * 8 = 400 and 500 * 3 = 1500, so a
    // movement valued at cost keeps the unit price unchanged.
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                               "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                               "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 50, 50, 400), "
                               "('M2', '胶水', '', '', '个', '01', '原料仓', '2020-01-01 00:00:00', '个', 500, 500, 1500)"));
    // The manual number and the customer name on this ticket are what pickFromTicket later expects
    // in fstrxsdd and fstrcogm of the picked lines.
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrCustomerName, fstrManualID, fdatMakeDate) "
                               "values ('G1', 0, '美味食品', 'MW-1', :d)"),
                {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName) values ('G1', 1, '月饼礼盒')"));
    // M1 is needed in sheets (张) although its base unit is kg, so picking it requires a conversion
    // by size and weight. M2 is needed in its own base unit and passes through unchanged.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fdblProductQuantity, fstrproductUnit) values "
                               "('G1', 1, '盒身', 'M1', '铜版纸', '787*1092', 100, '张'), "
                               "('G1', 2, '盒身', 'M2', '胶水', '', 20, '个')"));
    // The column list is shared by the requisition line and the return line, so both value lists
    // below must keep this order.
    const QString lineColumns = QStringLiteral(
        "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fdbl5, fdblProductQuantity, "
        "fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName, fstr1) values ");
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck) values "
                               "('R1', '生产领料', 0, '未定', 0)"));
    con.execute(lineColumns + QStringLiteral("('R1', 1, 'M2', '胶水', 20, 20, 3, 60, '01', '原料仓', 'G1')"));
    if (earlierReturn) {
        // T0 differs from R1 in its type, in the red flag of 1 and in the negative money on its
        // line. It stays unaudited and books no movement, yet it is enough to make the picker ask
        // about M1.
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck) "
                                   "values ('T0', '生产退料', 1, '未定', 0)"));
        con.execute(lineColumns + QStringLiteral("('T0', 1, 'M1', '铜版纸', 1, 1, 8, -8, '01', '原料仓', 'G1')"));
    }
    // Audits R1 in the database, where a return value of 0 means success. This books the 20 of M2
    // out, so its ledger stock becomes 500 - 20 = 480, the figure auditCycle starts from.
    auto r = con.exec(QStringLiteral("select return_value from SP_CALC_LLD('1', :p, 'R1', 'admin', :d)"),
                      {{QStringLiteral("p"), CurrentPeriodId}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    QVERIFY(r.next() && r.value(0).toInt() == 0);
}

// The line a stock pick leaves (the picker's "物料库" page): material, size, units, weight,
// warehouse and stock; the count is typed next.
void pickedLine(db::DataSet &d, const QString &material, const QString &size, bool warehouse = true)
{
    const bool weighed = material == QLatin1String("M1");
    d.moveTo(0);
    d.edit();
    d.setValue(QStringLiteral("fstrProductID"), material);
    d.setValue(QStringLiteral("fstrProductName"), weighed ? QStringLiteral("铜版纸") : QStringLiteral("胶水"));
    d.setValue(QStringLiteral("fstrProductStyle"), size);
    d.setValue(QStringLiteral("fstrjcdw"), weighed ? QStringLiteral("kg") : QStringLiteral("个"));
    d.setValue(QStringLiteral("fstrProductUnit"), weighed ? QStringLiteral("kg") : QStringLiteral("个"));
    d.setValue(QStringLiteral("fstr5"), weighed ? QStringLiteral("件") : QStringLiteral("个"));
    // A weight of 157 makes the quantity depend on the size, while 0 makes it equal to the count.
    d.setValue(QStringLiteral("fdblkcz"), weighed ? 157.0 : 0.0);
    // The stock shown is kept at 5, below counts such as 30, so a stock limit would be noticed if
    // it applied to returns.
    d.setValue(QStringLiteral("fdblxs1"), 5.0);
    if (warehouse) {
        d.setValue(QStringLiteral("fstrWarehouseID"), QStringLiteral("01"));
        d.setValue(QStringLiteral("fstrWarehouseName"), QStringLiteral("原料仓"));
    }
    d.post();
}

// Types text into a line cell with real keys and leaves it with Tab.
bool typeCell(TStora_RecMater_DocuFrm &w, const QString &field, const QString &text)
{
    if (!testsupport::clickCell(w.DBGridEh1, 0, field))
        return false;
    testsupport::typeKeys(text);
    testsupport::pressKey(Qt::Key_Tab);
    return true;
}

// The comparison ignores case because field names are spelled with differing case, such as
// fstrProductUnit and fstrproductUnit.
bool hasColumn(TStora_RecMater_DocuFrm &w, const QString &field)
{
    for (int i = 0; i < w.DBGridEh1->columnCount(); ++i)
        if (w.DBGridEh1->column(i)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Reads a given row by index. A null value comes back as 0, so a test for null has to look at the
// raw value instead.
double lineValue(TStora_RecMater_DocuFrm &w, int row, const char *field)
{
    return w.detail()->valueAt(row, w.detail()->fieldIndex(QLatin1String(field))).toDouble();
}

// Trims trailing padding and turns null into empty text, which lets a blank line be recognised by
// its empty material.
QString lineText(TStora_RecMater_DocuFrm &w, int row, const char *field)
{
    return w.detail()->valueAt(row, w.detail()->fieldIndex(QLatin1String(field))).toString().trimmed();
}

QString billNo(TStora_RecMater_DocuFrm &w)
{
    return w.master()->value(QStringLiteral("LLD")).toString().trimmed();
}

// The movements a bill's audit booked: count of rows, quantity, count and value.
QString movements(db::Connection &con, const QString &no)
{
    auto r = con.exec(QStringLiteral("select count(*), coalesce(sum(fdblSl), 0), coalesce(sum(fdblJs), 0), "
                                     "coalesce(sum(fdblMoney), 0) from Kcgl_CalcKc where fstrBillType = 'LLD' "
                                     "and fstrBillNo = :no"),
                      {{QStringLiteral("no"), no}});
    if (!r.next())
        return {};
    return QStringLiteral("rows=%1 qty=%2 count=%3 value=%4")
        .arg(r.value(0).toInt())
        .arg(RoundToDecimals(r.value(1).toDouble(), 6))
        .arg(RoundToDecimals(r.value(2).toDouble(), 6))
        .arg(RoundToDecimals(r.value(3).toDouble(), 6));
}

// Adds the opening stock and the signed sum of all movements of the material. For M2 after seed
// that is 500 + (-20) = 480. Each part is coalesced on its own, since a null on either side would
// make the whole sum null.
double ledgerStock(db::Connection &con, const QString &material)
{
    return scalar(con, QStringLiteral("select (select coalesce(sum(fdblQcsl), 0) from StockInit where FSTRPRODUCTID = :m) "
                                      "+ (select coalesce(sum(fdblSl), 0) from Kcgl_CalcKc where fstrProductID = :m)"),
                  {{QStringLiteral("m"), material}})
        .toDouble();
}

} // namespace

// A slot ending in _data fills the rows for the slot of the same name without the suffix, which
// then runs once for each row with its own WINDOW_ENV. A failed check returns from the slot at
// once, so the later steps of a slot can count on the earlier ones.
class MaterialReturnWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void newReturn_data() { postgresRows(); }
    // A new return: a red bill of type "生产退料" with six blank lines, its own columns (no
    // stock, operator or reason) and header (no type, department or issuer).
    void newReturn()
    {
        WINDOW_ENV;
        TStora_QuitMater_DocuFrm w;
        QCOMPARE(w.objectName(), QStringLiteral("Stora_QuitMater_DocuFrm"));
        QVERIFY(w.isReturn());
        // Appending the master also creates the blank detail lines, so the count of 6 is checked
        // without touching the detail itself.
        QVERIFY(w.master()->append());
        QCOMPARE(w.detail()->recordCount(), 6);
        QCOMPARE(w.master()->value(QStringLiteral("fstrManualID")).toString(), QStringLiteral("生产退料"));
        QCOMPARE(w.master()->value(QStringLiteral("fbitRedOrBlue")).toInt(), 1);
        QCOMPARE(w.master()->value(QStringLiteral("fstrMakePerson")).toString(), LoginUserName);
        // The field name is passed as the failure message, so a failing loop tells which column
        // was wrong.
        for (const char *f : {"fdblxs1", "fstrWorkBillID", "fstrMemo"})
            QVERIFY2(!hasColumn(w, QLatin1String(f)), f);
        for (const char *f : {"fdbl5", "fstrWarehouseName", "fstrXh", "fstr1", "fstrxsdd"})
            QVERIFY2(hasColumn(w, QLatin1String(f)), f);
        QVERIFY(w.DrawerBtn);
        QVERIFY(!w.TypeBtn);
        QVERIFY(!w.IssuerBtn);
        // Drops the unsaved bill so that the window is destroyed without a pending edit.
        w.master()->cancel();
    }

    void pickFromTicket_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("again");
        QTest::addColumn<QStringList>("materials");
        // Going on keeps both ticket materials in order. Skipping leaves out M1, so M2 moves up to
        // the first line.
        QTest::newRow("postgres/returned before, go on") << int(db::Dialect::PostgreSQL) << true << QStringList{"M1", "M2"};
        QTest::newRow("postgres/returned before, skip") << int(db::Dialect::PostgreSQL) << false << QStringList{"M2"};
    }
    // The material button's picker on the job ticket: the material already returned from this
    // ticket asks; the lines get the ticket's data, no stock (and no stock message, though M1's
    // stock is below the need) and negative money at cost.
    void pickFromTicket()
    {
        QFETCH(bool, again);
        QFETCH(QStringList, materials);
        WINDOW_ENV;
        seed(con);
        TStora_QuitMater_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // The handler is installed before the click because the picker is modal and takes over
        // until it is closed. Any other window, a picker not in ticket mode or a missing ticket G1
        // ends in Rejected, which leaves the lines empty and fails the checks below.
        dlg.onModal([](QWidget *win) {
            auto *p = qobject_cast<TChoice_MaterialsFrm *>(win);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            if (!p->jobTicketMode() || !p->TicketQry->locate(QStringLiteral("GZD"), QStringLiteral("G1")))
                return int(QDialog::Rejected);
            // locate moves only the data set's record, so the cell is also clicked to make the
            // choice in the grid as a user would.
            testsupport::clickCell(p->TicketGrd, p->TicketQry->currentRow(), QStringLiteral("GZD"));
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            return p->result();
        });
        dlg.answerYesNo(again);
        // The material cell's "+" opens the picker.
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductID")));
        // Exactly one question is expected although the ticket has two materials, since only M1
        // appears on the earlier return T0.
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("此物料已经退，单号为:T0,是否继续退料？")});
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        for (int i = 0; i < materials.size(); ++i) {
            QCOMPARE(lineText(w, i, "fstrProductID"), materials[i]);
            QCOMPARE(lineText(w, i, "fstr1"), QStringLiteral("G1"));
            QCOMPARE(lineText(w, i, "fstrxsdd"), QStringLiteral("MW-1"));
            QCOMPARE(lineText(w, i, "fstrcogm"), QStringLiteral("美味食品"));
            QCOMPARE(lineText(w, i, "fstrWarehouseName"), QStringLiteral("原料仓"));
            // Looks at the raw value because lineValue would turn a null into 0 and hide the
            // difference between no stock shown and a stock of zero.
            QVERIFY(w.detail()->valueAt(i, w.detail()->fieldIndex(QStringLiteral("fdblxs1"))).isNull());
            const double price = materials[i] == QLatin1String("M1") ? 8.0 : 3.0;
            QCOMPARE(lineValue(w, i, "fdblProductPrice"), price);
            // Money is the negative of price times quantity, so adding the product back gives
            // zero. For M2 that is -60 + 3 * 20 = 0.
            QVERIFY(qAbs(lineValue(w, i, "fdblProductMoney") + price * lineValue(w, i, "fdblProductQuantity")) < 1e-9);
        }
        // M2 is the second line when M1 was taken again and the first when it was skipped.
        const int m2 = int(materials.indexOf(QStringLiteral("M2")));
        QCOMPARE(lineValue(w, m2, "fdbl5"), 20.0);
        QCOMPARE(lineValue(w, m2, "fdblProductQuantity"), 20.0);
        QCOMPARE(lineValue(w, m2, "fdblProductMoney"), -60.0);
        // The need of 100 sheets becomes kilograms: 0.787 * 1.092 * 157 / 1000 = 0.134926 kg a
        // sheet, so 13.492643 kg for 100.
        if (again)
            QVERIFY(qAbs(lineValue(w, 0, "fdblProductQuantity") - 13.492643) < 1e-6);
        // The line after the last picked one must still be blank, which shows that a skipped
        // material leaves neither a gap nor a stray line.
        QVERIFY(lineText(w, int(materials.size()), "fstrProductID").isEmpty());
    }

    void typing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("size");
        // Each step is "field=text" and the steps run in order. The order is part of the cases,
        // because the unit and the quantity depend on which value was typed last.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("line");
        const int pg = int(db::Dialect::PostgreSQL);
        QTest::newRow("plain count") << pg << "M2" << "" << QStringList{"fdbl5=30"} << "count=30 qty=30 unit=个";
        QTest::newRow("weighed count: sheets") << pg << "M1" << "787*1092" << QStringList{"fdbl5=100"}
                                               << "count=100 qty=13.492643 unit=张";
        // A size without a numeric width gives no area, so the quantity is 0 and the unit becomes
        // a roll (卷) instead of a sheet (张). The save still accepts the line, as the count is not
        // zero.
        QTest::newRow("weighed count, size no number: a roll") << pg << "M1" << "大度*1092" << QStringList{"fdbl5=100"}
                                                               << "count=100 qty=0 unit=卷";
        // The count is converted while the size is still numeric. Typing the other size afterwards
        // changes the unit to a roll but leaves the 13.492643 already calculated.
        QTest::newRow("typed size no number: a roll") << pg << "M1" << "787*1092"
                                                      << QStringList{"fdbl5=100", "fstrProductStyle=正度*1092"}
                                                      << "count=100 qty=13.492643 unit=卷";
        // The reverse order: once the size is numeric, the count typed after it is converted as
        // usual and the unit is a sheet.
        QTest::newRow("typed size, then count") << pg << "M1" << "大度*1092"
                                                << QStringList{"fstrProductStyle=787*1092", "fdbl5=100"}
                                                << "count=100 qty=13.492643 unit=张";
    }
    // Counts and sizes typed with real keys; the save audits: the stored line has negative
    // money at cost, the movement brings the quantity back in at the positive value.
    void typing()
    {
        QFETCH(QString, material);
        QFETCH(QString, size);
        QFETCH(QStringList, steps);
        QFETCH(QString, line);
        WINDOW_ENV;
        seed(con);
        TStora_QuitMater_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        pickedLine(*w.detail(), material, size);
        for (const QString &step : steps) {
            // Splits at the first equals sign; everything after it is typed as it stands,
            // including the asterisk in a size.
            const int eq = int(step.indexOf(u'='));
            QVERIFY2(typeCell(w, step.left(eq), step.mid(eq + 1)), qPrintable(step));
        }
        // Formats window values and stored values the same way, so both compare with one expected
        // string. The precision of 12 is needed because the default of 6 significant digits would
        // print 13.492643 as 13.4926.
        auto shown = [](const QVariant &count, const QVariant &qty, const QVariant &unit) {
            return QStringLiteral("count=%1 qty=%2 unit=%3")
                .arg(QString::number(count.toDouble(), 'g', 12), QString::number(RoundToDecimals(qty.toDouble(), 6), 'g', 12),
                     unit.toString().trimmed());
        };
        db::DataSet &d = *w.detail();
        d.moveTo(0);
        QCOMPARE(shown(d.value(QStringLiteral("fdbl5")), d.value(QStringLiteral("fdblProductQuantity")), d.value(QStringLiteral("fstr5"))),
                 line);
        // The save asks a yes/no question, so the answer has to be waiting before the click.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // Leaving the edit state is the sign that the save went through. If it did not, the last
        // message shown gives the reason.
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString no = billNo(w);
        auto r = con.exec(QStringLiteral("select fdbl5, fdblProductQuantity, fstr5, fdblProductPrice, fdblProductMoney "
                                         "from DrawMatDetail where LLD = :no and fintOrder = 1"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        QCOMPARE(shown(r.value(0), r.value(1), r.value(2)), line);
        const double qty = r.value(1).toDouble(), price = r.value(3).toDouble();
        QCOMPARE(price, material == QLatin1String("M1") ? 8.0 : 3.0);
        // The stored money is negative, so adding quantity times price gives zero within the
        // tolerance: for 30 of M2, -90 + 30 * 3 = 0.
        QVERIFY(qAbs(r.value(4).toDouble() + qty * price) < 1e-5);
        // The expected text is built with the same rounding and number formatting as in movements,
        // so the two strings can be compared directly. The value takes the absolute money, since
        // the stored line is negative while the movement is positive.
        QCOMPARE(movements(con, no), QStringLiteral("rows=1 qty=%1 count=%2 value=%3")
                                         .arg(RoundToDecimals(qty, 6))
                                         .arg(r.value(0).toDouble())
                                         .arg(RoundToDecimals(qAbs(r.value(4).toDouble()), 6)));
    }

    void refusals_data() { postgresRows(); }
    // The save refuses a return without a material, a line without warehouse, a count of 0;
    // the requisition's stock limit does not apply to a return.
    void refusals()
    {
        WINDOW_ENV;
        seed(con);
        // Switched on before the window exists, so that the last save of this test proves
        // something: with the limit off, returning 30 against a shown stock of 5 would pass in any
        // case.
        LimitIssueByStock = true;
        TStora_QuitMater_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'主体内容'不能为空"));
        // A refused save leaves the bill in edit, so each following step repairs the same first
        // row and meets the next refusal. Here the material is present and only the warehouse is
        // lacking.
        pickedLine(*w.detail(), QStringLiteral("M2"), QString(), false);
        QVERIFY(typeCell(w, QStringLiteral("fdbl5"), QStringLiteral("30")));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'仓库'不能为空"));
        // Writes the row again with its warehouse. The count of 30 from the step before is still
        // there, so 0 has to be typed over it to reach the refusal of the count.
        pickedLine(*w.detail(), QStringLiteral("M2"), QString());
        QVERIFY(typeCell(w, QStringLiteral("fdbl5"), QStringLiteral("0")));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'辅助数量'不能为空"));
        QVERIFY(w.master()->isEditing());
        // 30 returned against a stock shown of 5: no limit.
        QVERIFY(typeCell(w, QStringLiteral("fdbl5"), QStringLiteral("30")));
        // The earlier refusals remain in the message list, so the accepted save is checked by the
        // list not growing rather than by its being empty.
        const int shownBefore = int(dlg.texts(Kind::Message).size());
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        QCOMPARE(int(dlg.texts(Kind::Message).size()), shownBefore);
        QCOMPARE(movements(con, billNo(w)), QStringLiteral("rows=1 qty=30 count=30 value=90"));
        LimitIssueByStock = false;
    }

    void registers_data() { testsupport::addEngineRows(); }
    // The two registers over the one table: the requisitions' lists requisitions only, the
    // returns' one row per return line, each opening its own window.
    void registers()
    {
        WINDOW_ENV;
        // Audited bills of the login day: the lists' default window.
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck, fdatMakeDate) values "
                                   "('R1', '生产领料', 0, '已审核', :a, :d), ('R2', '材料报废', 0, '已审核', :a, :d), "
                                   "('T1', '生产退料', 1, '已审核', :a, :d)"),
                    {{QStringLiteral("a"), db::dialect::trueFlag(con.dialect())}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(9, 0))}});
        // T1 has two lines where the others have one, so finding T1 twice shows that the returns
        // list counts lines and not bills.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdbl5) values "
                                   "('R1', 1, 'M1', 1), ('R2', 1, 'M1', 1), ('T1', 1, 'M1', 1), ('T1', 2, 'M2', 2)"));
        // Opens a registered list by class name and collects its bill numbers in display order. A
        // window of another type gives an empty list, which then fails the comparison.
        auto listed = [](const char *cls) {
            QStringList out;
            auto *list = qobject_cast<TVazozodarir_OperationDocuListFrm *>(EnsureRegisteredWindow(QLatin1String(cls)));
            if (!list)
                return out;
            list->show();
            for (int r = 0; r < list->AllDbs->recordCount(); ++r)
                out << list->AllDbs->valueAt(r, list->AllDbs->fieldIndex(QStringLiteral("LLD"))).toString().trimmed();
            list->close();
            return out;
        };
        // The expected lists fix the order of the rows as well as their content.
        QCOMPARE(listed("TStora_RecMater_ListDetailFrm"), (QStringList{"R1", "R2"}));
        // The simple edition lists no returns.
        if (con.dialect() == db::Dialect::SQLite) {
            QVERIFY(!IsWindowRegistered(QStringLiteral("TStora_QuitMater_ListDetailFrm")));
            return;
        }
        QCOMPARE(listed("TStora_QuitMater_ListDetailFrm"), (QStringList{"T1", "T1"}));
        auto *returns = qobject_cast<TVazozodarir_OperationDocuListFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_QuitMater_ListDetailFrm")));
        QVERIFY(returns);
        // The class name held by the list must lead to the return window, not to the requisition
        // window it derives from; the cast in the last check proves that the created form really
        // is that type.
        QCOMPARE(returns->DocumentFormClass, QStringLiteral("TStora_QuitMater_DocuFrm"));
        QCOMPARE(returns->addRightName(), QStringLiteral("Stora_QuitMater_DocuFrm_AddAct"));
        QVERIFY(qobject_cast<TStora_QuitMater_DocuFrm *>(returns->DocumentForm()));
    }

    void auditCycle_data() { postgresRows(); }
    // Audit by the save, un-audit, audit again: the movement comes and goes with the audit; a
    // window that still shows the old state is refused; the serials of returns run on their
    // own; a requisition window open beside it saves its lines into the same table.
    void auditCycle()
    {
        WINDOW_ENV;
        // Seeded without T0, so the return saved below is the first one in the tables and its
        // serial can be checked from the start.
        seed(con, false);
        const double stockBefore = ledgerStock(con, QStringLiteral("M2"));
        QCOMPARE(stockBefore, 480.0);
        // A requisition window open beside the return's, both with a new bill.
        TStora_RecMater_DocuFrm issue;
        QVERIFY(testsupport::activate(&issue));
        QVERIFY(issue.master()->append());
        TStora_QuitMater_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        pickedLine(*w.detail(), QStringLiteral("M2"), QString());
        QVERIFY(typeCell(w, QStringLiteral("fdbl5"), QStringLiteral("10")));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString no = billNo(w);
        // The first return: the returns' first serial, whatever the requisitions took.
        QCOMPARE(w.master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("000000"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrWorkPeriod")).toString().trimmed(), QStringLiteral("已审核"));
        // 10 returned at cost 3 are stored as -30 on the line, while the movement just below
        // carries +30.
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductMoney from DrawMatDetail where LLD = :no"), {{"no", no}}).toDouble(),
                 -30.0);
        QCOMPARE(movements(con, no), QStringLiteral("rows=1 qty=10 count=10 value=30"));
        QCOMPARE(ledgerStock(con, QStringLiteral("M2")), stockBefore + 10);

        // A second window on the audited return.
        TStora_QuitMater_DocuFrm stale;
        stale.OpenBill(no);
        QVERIFY(stale.master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0);

        dlg.answerYesNo(true); // the un-audit asks first
        w.CheckAct->trigger();
        QCOMPARE(w.master()->value(QStringLiteral("fstrWorkPeriod")).toString().trimmed(), QStringLiteral("未定"));
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from DrawMatMaster where LLD = :no"), {{"no", no}}).toInt(), 0);
        // The un-audit removes the movement row altogether instead of booking an opposite one, so
        // the count of rows is 0 and not 2.
        QCOMPARE(movements(con, no), QStringLiteral("rows=0 qty=0 count=0 value=0"));
        QCOMPARE(ledgerStock(con, QStringLiteral("M2")), stockBefore);
        w.master()->cancel();

        // The stale window's un-audit finds nothing to undo and is refused.
        dlg.answerYesNo(true); // the un-audit asks first
        stale.CheckAct->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("=====操作失败,请检查数据输入是否正确====="));
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from DrawMatMaster where LLD = :no"), {{"no", no}}).toInt(), 0);

        // Opened again on the open bill, then audited by the first window: its second audit is refused.
        stale.OpenBill(no);
        w.CheckAct->trigger();
        QCOMPARE(w.master()->value(QStringLiteral("fstrWorkPeriod")).toString().trimmed(), QStringLiteral("已审核"));
        QCOMPARE(movements(con, no), QStringLiteral("rows=1 qty=10 count=10 value=30"));
        // The refusal has the same text as the one before, so comparing the last message alone
        // would pass without a new one. The count has to grow by exactly one.
        const int shown = int(dlg.texts(Kind::Message).size());
        stale.CheckAct->trigger();
        QCOMPARE(int(dlg.texts(Kind::Message).size()), shown + 1);
        QCOMPARE(lastMessage(dlg), QStringLiteral("=====操作失败,请检查数据输入是否正确====="));
        // Still a single row: the refused second audit has not booked the 10 again.
        QCOMPARE(movements(con, no), QStringLiteral("rows=1 qty=10 count=10 value=30"));
        QCOMPARE(ledgerStock(con, QStringLiteral("M2")), stockBefore + 10);

        // The requisition beside it: its own serial and lines, the return's untouched.
        QVERIFY(testsupport::activate(&issue));
        pickedLine(*issue.detail(), QStringLiteral("M2"), QString());
        QVERIFY(typeCell(issue, QStringLiteral("fdbl5"), QStringLiteral("4")));
        dlg.answerYesNo(true);
        QTest::mouseClick(issue.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!issue.master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString issued = billNo(issue);
        // R1 took 000000, so this is the second requisition serial; the return saved in between
        // has not moved the requisitions' run.
        QCOMPARE(issue.master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("000001"));
        // One line for each of the two bills. A save that replaced the other window's line or
        // wrote its own twice would change the total.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from DrawMatDetail where LLD in (:a, :b)"),
                        {{"a", no}, {"b", issued}})
                     .toInt(),
                 2);
        QCOMPARE(movements(con, issued), QStringLiteral("rows=1 qty=-4 count=-4 value=-12"));

        // The next return takes the next return serial.
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        pickedLine(*w.detail(), QStringLiteral("M2"), QString());
        QVERIFY(typeCell(w, QStringLiteral("fdbl5"), QStringLiteral("2")));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        // The same 000001 as the requisition above, because returns and requisitions are numbered
        // separately and this is the second return.
        QCOMPARE(w.master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("000001"));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc include has to stay after its
// definition.
TAVREL_TEST(MaterialReturnWindowTest);
#include "MaterialReturnWindowTest.moc"
