// The simple edition's stock adjustment windows, typed into as a person does: opened from the
// stock queries' "库存调整", sheets converted to the stock unit, the stock queries showing the
// typed figures afterwards (and after a later audit), "增加" replacing a key's rows, a figure
// that is no number refused.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/SimpleData.h"
#include "platform/data/Connection.h"
#include "simple/Stora_QtyCheckUnt.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Replaces an edit's text by typing, as a person does after selecting it all.
void retype(QLineEdit *e, const QString &text)
{
    // typeKeys is handed only the text, not the edit, so the keys go by focus: the window has to
    // be active and the edit clicked before anything is typed.
    testsupport::activate(e->window());
    QTest::mouseClick(e, Qt::LeftButton);
    // Selecting all and deleting empties the edit first. Without it the new text would be inserted
    // where the click left the caret, in the middle of the old figure.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    testsupport::typeKeys(text);
}

// Gives the first column of the first row as text, or "none" when there is no row. Text comes back
// unchanged, so figures a query joins with || keep the database's own form, such as "3000.0".
// Other values are written with up to 10 significant digits, enough for 0.110003712, and a whole
// number has no decimals.
QString read(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    if (!r.next())
        return QStringLiteral("none");
    const QVariant v = r.value(0);
    return v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble(), 'g', 10);
}

} // namespace

// Qt Test runs init and cleanup around each test and around each of its data rows, so a row starts
// from the same seeded stock whatever the row before it typed. The tests drive the windows with
// mouse and keys, then read the result back from the stock views and tables by SQL. The
// connection, edition, login data, window registry and log writer are shared by the whole process,
// which is why cleanup puts them back.
class StockAdjustmentTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScratchDb> m_db;
    // Usable only between init and cleanup, as it dereferences m_db.
    db::Connection &con() { return m_db->con(); }

private slots:
    void init()
    {
        m_db = std::make_unique<ScratchDb>(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // The windows and the login code get no connection from the tests, so it is set here,
        // before anything below can use it.
        SetCommonConnection(&con());
        SetEdition(Edition::Simple);
        LoginUserName = u8("管理员");
        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        // A fixed day instead of today. It lies in the period 202603 that the audit below names,
        // and after the receipt seeded on 1 March. It has to be set before the account periods are
        // made, as they are made for this date.
        LoginDate = QDate(2026, 3, 12);
        schema::ensureAccountPeriods(con(), LoginDate);
        ClearWindowRegistry();
        RegisterStockAdjustmentWindows();
        // M1 weighs 128 g/m² and M2 has no weight, which decides whether sheets can be converted.
        // M1's stock comes from two places: 0.2 t and 2000 sheets of opening stock in StockInit,
        // and 0.1 t and 1000 sheets received in Kcgl_CalcKc. Together they are the 0.3 t and 3000
        // sheets the tests start from.
        for (const char *s : {
                 "insert into Product (fstrProductID, fstrProductName, fdblxs, fstrproductUnit) values ('M1', '双铜纸', 128, '吨')",
                 "insert into Product (fstrProductID, fstrProductName, fdblxs, fstrproductUnit) values ('M2', '胶水', 0, '桶')",
                 "insert into Warehouse (WhCode, WhName) values ('01', '主仓')",
                 "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrohname, fdblQcsl, fdbljs, fstrBatch, "
                 "fstrproductunit) values ('M1', '787*1092', '01', '主仓', 0.2, 2000, '张', '吨')",
                 "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, "
                 "fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs) values ('RKD', 'R0', 1, '2026-03-01 00:00:00', 'M1', "
                 "'787*1092', '', '01', '主仓', 0.1, 1000)"})
            con().execute(u8(s));
    }

    void cleanup()
    {
        ClearWindowRegistry();
        // The shared pointer is taken back while the database still exists; m_db is reset last, so
        // nothing shared points to a closed connection.
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
        SetOperationLogWriter(nullptr);
        ResetLoginContext();
        m_db.reset();
    }

    // Follows one figure the whole way: from the list's button to the modal window, from the typed
    // sheets to the stored opening, from there to the stock query, and at last through the audit
    // of a requisition.
    void listOpensAdjustmentAndStockShowsTypedFigure()
    {
        // 0.2 + 0.1 t and 2000 + 1000 sheets: the view adds the movements to the opening stock.
        QCOMPARE(read(con(), u8("select qmsl || '/' || qmjs from Stor_Mat_View where fstrProductID = 'M1'")), u8("0.3/3000.0"));
        ScriptedDialogService dialogs;
        TStora_MaterialStorage_ListRepFrm list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *adjust = list.findChild<QToolButton *>(QStringLiteral("AdjustBtn"));
        QVERIFY(adjust && adjust->isVisible());
        QCOMPARE(adjust->text(), u8("库存调整"));
        // The handler is set before the click because the modal window opens and is answered
        // inside that click. When a check fails it returns 0 without pressing OK, so no success
        // message appears and the message comparison below fails.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TStora_MatStorQtyCheckFrm *>(w);
            if (!f)
                return 0;
            // The window has to be shown before the checks: the children of a hidden window count
            // as not visible, so the check on MatBtn would pass whatever its state.
            f->show();
            // Opened on the row: changing it, the key locked, the figures as the query shows them.
            if (!f->EditRb->isChecked() || f->MatIdEdt->isEnabled() || f->MatBtn->isVisible() || f->SlEdt->text() != u8("0.3")
                || f->WhNameEdt->text() != u8("主仓") || f->JsUnitLbl->text() != u8("张")) {
                return 0;
            }
            // Only the sheets are typed. The quantity in tons has to follow from them by itself,
            // as SlEdt is not touched again before OK.
            retype(f->JsEdt, QStringLiteral("1000"));
            QTest::mouseClick(f->OkBtn, Qt::LeftButton);
            return 1;
        });
        QTest::mouseClick(adjust, Qt::LeftButton);
        // Nothing pending means the handler was used, so the button did open a modal window.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{u8("操作成功")});
        // 128 g/m² × 1000 sheets of 787 × 1092 mm in tons; the query shows what was typed.
        QCOMPARE(read(con(), u8("select round(qmsl, 9) || '/' || qmjs from Stor_Mat_View where fstrProductID = 'M1'")),
                 u8("0.110003712/1000.0"));
        // A requisition audited later draws from the typed figure.
        con().execute(u8("insert into DrawMatMaster (LLD, fstrWorkPeriod, fbitIsCheck, fbitRedOrBlue, fdatMakeDate) "
                         "values ('L1', '未定', 0, 0, '2026-03-12 00:00:00')"));
        // The line draws 0.01 t and 100 sheets, so 0.110003712 t and 1000 sheets become
        // 0.100003712 t and 900.
        con().execute(u8("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductStyle, fstrWarehouseName, "
                         "fstrWarehouseID, fdblProductQuantity, fdbl5) values ('L1', 1, 'M1', '787*1092', '主仓', '01', 0.01, 100)"));
        // The members are filled by position, so their order matters: bill type, bill number,
        // flag, period, checker, check date, master table and state field. The flag "1" audits;
        // "0" would take the audit back.
        BillAuditRequest r{QStringLiteral("LLD"), QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("202603"),
                           LoginUserName, LoginDate, QStringLiteral("DrawMatMaster"), QStringLiteral("fstrWorkPeriod"), {}};
        QCOMPARE(LocalBillAudit(con(), r).returnValue, 0);
        QCOMPARE(read(con(), u8("select round(qmsl, 9) || '/' || qmjs from Stor_Mat_View where fstrProductID = 'M1'")),
                 u8("0.100003712/900.0"));
    }

    // The quantity edit holds 7 before the sheets are typed, so an expected 7 means that the
    // sheets left it alone.
    void sheetsBecomeStockUnit_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        // 0.787 m × 1.092 m × 128 g/m² is 110.003712 g a sheet, so 1000 sheets weigh 110.003712
        // kg. The next row expects that figure in kilograms, this one a thousandth of it.
        QTest::newRow("tons") << "M1" << "787*1092" << u8("吨") << "0.110003712";
        QTest::newRow("kilograms") << "M1" << "787*1092" << u8("千克") << "110.003712";
        // With a style that holds no size at all, the sheet count itself becomes the quantity.
        QTest::newRow("no size") << "M1" << "A4" << u8("吨") << "1000";
        // A size with one side missing gives no area, and M2 below has no gram weight. In both
        // cases the typed quantity stays as it was.
        QTest::newRow("not a size") << "M1" << "787*" << u8("吨") << "7";
        QTest::newRow("no gram weight") << "M2" << "787*1092" << u8("吨") << "7";
    }

    void sheetsBecomeStockUnit()
    {
        QFETCH(QString, material);
        QFETCH(QString, size);
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        auto *f = qobject_cast<TStora_MatStorQtyCheckFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_MatStorQtyCheckFrm")));
        QVERIFY(f);
        // The window is given only the two units. The material and size are typed afterwards, as
        // the conversion looks at what the edits hold.
        f->fillFrom({{QStringLiteral("fstrBatch"), u8("张")}, {QStringLiteral("fstrProductUnit"), unit}});
        f->show();
        QTest::mouseClick(f->AddRb, Qt::LeftButton);
        // Adding unlocks the key that changing keeps locked; without this the material could not
        // be typed.
        QVERIFY(f->MatIdEdt->isEnabled() && f->MatBtn->isVisible());
        retype(f->MatIdEdt, material);
        retype(f->StyleEdt, size);
        // The 7 has to be typed before the sheets. Typed after them, it would overwrite the
        // converted quantity and each row would read 7.
        retype(f->SlEdt, QStringLiteral("7"));
        retype(f->JsEdt, QStringLiteral("1000"));
        QCOMPARE(f->SlEdt->text(), quantity);
        f->close();
    }

    // A second opening row is put under the seeded key, this one without a warehouse code, so that
    // adding has two rows to replace. The figure typed is the whole stock and is not added to what
    // is there.
    void addReplacesTheKeyRows()
    {
        con().execute(u8("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrohname, fdblQcsl) "
                         "values ('M1', '787*1092', '主仓', 5)"));
        ScriptedDialogService dialogs;
        auto *f = qobject_cast<TStora_MatStorQtyCheckFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_MatStorQtyCheckFrm")));
        f->fillFrom({{QStringLiteral("fstrBatch"), u8("张")}, {QStringLiteral("fstrProductUnit"), u8("吨")}});
        f->show();
        QTest::mouseClick(f->AddRb, Qt::LeftButton);
        retype(f->MatIdEdt, QStringLiteral("M1"));
        retype(f->StyleEdt, QStringLiteral("787*1092"));
        retype(f->WhNameEdt, u8("主仓"));
        retype(f->JsEdt, QStringLiteral("500"));
        // The quantity is typed after the sheets because typing sheets rewrites it: 500 sheets
        // alone would give 0.055001856 t. The 0.06 has to stand as typed.
        retype(f->SlEdt, QStringLiteral("0.06"));
        QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        QVERIFY(f->isVisible()); // adding keeps the window open
        QCOMPARE(read(con(), u8("select count(*) from StockInit where FSTRPRODUCTID = 'M1'")), QStringLiteral("1"));
        QCOMPARE(read(con(), u8("select qmsl || '/' || qmjs from Stor_Mat_View where fstrProductID = 'M1'")), u8("0.06/500.0"));
        // The log line carries the sheet count, 500, and not the 0.06 t.
        QCOMPARE(read(con(), u8("select count(*) from UCLog where MSG = '物料库存增加M1 787*1092修后数量:500'")),
                 QStringLiteral("1"));
        // A figure that is no number is refused before anything is written.
        retype(f->SlEdt, u8("零点一"));
        QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        // The list holds this refusal alone, so the successful add before it raised no message.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{u8("'数量'必须是数字")});
        QCOMPARE(read(con(), u8("select qmsl from Stor_Mat_View where fstrProductID = 'M1'")), u8("0.06"));
        f->close();
    }

    void countKeepsTheWorth_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("worth");
        QTest::addColumn<QString>("openingMoney");
        // 0.3 t held worth 1,500.00 (0.2 t opening at 1,000.00, 0.1 t received at 500.00).
        QTest::newRow("增加 what is held") << true << "0.3" << "1500" << "1000";
        QTest::newRow("修改 what is held") << false << "0.3" << "1500" << "1000";
        // The average cost is 1,500 / 0.3 = 5,000 a ton, so 0.15 t is worth 750. The receipt keeps
        // its 500, which leaves 250 for the opening.
        QTest::newRow("修改 to half") << false << "0.15" << "750" << "250";
        // Nothing held must be worth nothing. The receipt's 500 stays booked, so the opening goes
        // to -500 to cancel it.
        QTest::newRow("修改 to nothing") << false << "0" << "0" << "-500";
    }
    // A count typed into the adjustment moves the key's worth with its quantity at the key's
    // average cost: a count that finds what the books hold changes no money, and the opening
    // keeps its day, so no earlier day's stock loses it.
    void countKeepsTheWorth()
    {
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        QFETCH(QString, worth);
        QFETCH(QString, openingMoney);
        // The seeded rows carry no money or day, so both are given here: 1,000 for the opening and
        // 500 for the receipt. They have to be there before OK is clicked, as the average cost
        // comes from them.
        con().execute(u8("update StockInit set fdblQcje = 1000, fdatPdDate = '2026-01-01 00:00:00' where FSTRPRODUCTID = 'M1'"));
        con().execute(u8("update Kcgl_CalcKc set fdblMoney = 500 where fstrBillNo = 'R0'"));
        ScriptedDialogService dialogs;
        auto *f = qobject_cast<TStora_MatStorQtyCheckFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_MatStorQtyCheckFrm")));
        QVERIFY(f);
        // The row carries the full key, as one taken from the stock query does. Only the quantity
        // is typed below, also when adding, so the key has to come from here.
        f->fillFrom({{QStringLiteral("fstrProductID"), QStringLiteral("M1")}, {QStringLiteral("fstrproductstyle"), u8("787*1092")},
                     {QStringLiteral("fstrOhName"), u8("主仓")}, {QStringLiteral("qmjs"), 3000}, {QStringLiteral("qmsl"), 0.3},
                     {QStringLiteral("fstrBatch"), u8("张")}, {QStringLiteral("fstrProductUnit"), u8("吨")}});
        f->show();
        QTest::mouseClick(adding ? f->AddRb : f->EditRb, Qt::LeftButton);
        retype(f->SlEdt, typed);
        QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        QCOMPARE(read(con(), u8("select round(qmsl, 6) from Stor_Mat_View where fstrProductID = 'M1'")), typed == QLatin1String("0") ? u8("0") : typed);
        // The worth is the opening's money plus the movements' money. The opening is also read
        // alone below, to show that the change fell on it and not on the receipt.
        QCOMPARE(read(con(), u8("select round((select sum(fdblQcje) from StockInit where FSTRPRODUCTID = 'M1') + "
                                "(select sum(fdblMoney) from Kcgl_CalcKc where fstrProductID = 'M1'), 2)")),
                 worth);
        QCOMPARE(read(con(), u8("select round(sum(fdblQcje), 2) from StockInit where FSTRPRODUCTID = 'M1'")), openingMoney);
        QCOMPARE(read(con(), u8("select min(substr(fdatPdDate, 1, 10)) from StockInit where FSTRPRODUCTID = 'M1'")), u8("2026-01-01"));
        f->close();
    }

    void productFigureChangedAndDeleted()
    {
        // 300 of opening stock less the 105 that went out gives the 195 the window is filled with.
        con().execute(u8("insert into CpStockInit (fstrProductID, fstrproductstyle, fstrCustomerid, fstrproductname, Fdblqcsl) "
                         "values ('P1', 'S', 'CS0001', '彩盒', 300)"));
        con().execute(u8("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                         "fstrProductStyle, fstrCustomerID, fdblSl) values ('CKD', 'C0', 1, '2026-03-02 00:00:00', 'P1', 'S', "
                         "'CS0001', -105)"));
        ScriptedDialogService dialogs;
        auto *f = qobject_cast<TStora_MatProductQtyCheckFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TStora_MatProductQtyCheckFrm")));
        QVERIFY(f);
        f->fillFrom({{QStringLiteral("fstrCustomerID"), QStringLiteral("CS0001")},
                     {QStringLiteral("fstrCustomerName"), u8("甲印务")},
                     {QStringLiteral("fstrproductid"), QStringLiteral("P1")},
                     {QStringLiteral("fstrproductNAME"), u8("彩盒")},
                     {QStringLiteral("fstrproductstyle"), QStringLiteral("S")},
                     {QStringLiteral("qmjs"), 195},
                     {QStringLiteral("fstrProductUnit"), u8("个")}});
        f->show();
        QVERIFY(f->EditRb->isChecked() && !f->ProdIdEdt->isEnabled());
        retype(f->SlEdt, QStringLiteral("50"));
        QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{u8("操作成功")});
        QCOMPARE(read(con(), u8("select qmjs from Stor_Product_View where fstrproductid = 'P1'")), QStringLiteral("50"));
        QTest::mouseClick(f->DelRb, Qt::LeftButton);
        QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        // Deleting closes the window, while changing leaves it open for the next step, as the
        // clicks on DelRb and OkBtn above need.
        QVERIFY(!f->isVisible());
        QCOMPARE(read(con(), u8("select count(*) from CpStockInit")), QStringLiteral("0"));
    }
};

// The class is declared in this .cpp, so the moc output has to be included after it, or its
// meta-object would have no definition.
TAVREL_TEST(StockAdjustmentTest);
#include "StockAdjustmentTest.moc"
