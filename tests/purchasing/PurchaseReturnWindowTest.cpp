// The purchase return window as a person uses it: the receipt's push and drill, the pull of
// ticked receipt lines, the supplier refused once lines have a material, typed lines and
// discount, and the save that audits at once.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Choice_InStorage1Frm.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_ReturnGoods_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace purchasefixture;
using Kind = ScriptedDialogService::Kind;

namespace {

#define WINDOW_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg;                                                                                         \
    RegisterPurchasingWindows()

// An audited receipt of lines 40 and 5 at 2 (90 in all) with its contact, telephone, buyer,
// delivery mode, memo and a discount of 4.5 on its header.
void auditedReceipt(db::Connection &con, const QString &no)
{
    insertReceipt(con, no, QString(), {{0, 40}, {0, 5}});
    con.execute(QStringLiteral("update IWarehouseMaster set fstrManualID = '何经理', Fstrobligate1 = '0769-1', "
                               "FstrStockDepartName = '陈静', FstrStockDepartID = 'E1', fstr2 = '自提', fstrMemo = '首批', "
                               "fdbl1 = 90, fdbl3 = 5, fdbl4 = 4.5, fdblWbMoney = 85.5 where RKD = :no"),
                {{QStringLiteral("no"), no}});
    con.execute(QStringLiteral("update IWarehouseDetail set fdblWBMoney = fdblProductMoney, fdblslMoney = fdblslRMBMoney "
                               "where RKD = :no"),
                {{QStringLiteral("no"), no}});
    QCOMPARE(audit(QStringLiteral("RKD"), no, true), 0);
}

QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

QString text(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}

double number(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}

double lineNumber(const db::DataSet &d, int row, const char *field)
{
    return d.valueAt(row, d.fieldIndex(QLatin1String(field))).toDouble();
}

// Types into a header or footer edit as a person does: a click into it, Ctrl+A over what it
// holds, then the keys.
void typeInto(QWidget *edit, const QString &keys)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(keys);
}

// A line whose material was picked: code, name, units and 13 % tax, nothing typed yet.
void pickedLine(TPurc_ReturnGoods_DocuFrm &w)
{
    db::DataSet &d = *w.detail();
    d.moveTo(0);
    d.edit();
    d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M1"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("胶水"));
    d.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fstr5"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fdblsl"), 13.0);
    d.setValue(QStringLiteral("fstrgrrz"), QStringLiteral("J13"));
    d.post();
}

const purchase::LineFieldNames &names(const TPurc_ReturnGoods_DocuFrm &w)
{
    return w.names;
}

bool unitButtonShown(const TPurc_ReturnGoods_DocuFrm &w)
{
    for (int i = 0; i < w.DBGridEh1->columnCount(); ++i)
        if (widgets::GridColumn *c = w.DBGridEh1->column(i); c->fieldName() == w.names.countUnit)
            return !c->editButtons().isEmpty() && c->editButtons().first().visible;
    return false;
}

// A new return being made, shown and active; with the supplier S001 when withSupplier.
void newReturn(TPurc_ReturnGoods_DocuFrm &w, bool withSupplier)
{
    QVERIFY(testsupport::activate(&w));
    QVERIFY(w.master()->append());
    if (withSupplier) {
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
    }
}

// The line's unit, tax-code and header drop-downs: none shown.
bool dropDownsHidden(const TPurc_ReturnGoods_DocuFrm &w)
{
    return !w.ListGrd->isVisible() && !w.ListBox->isVisible();
}

// The pushed return as it is shown: the receipt's header and full lines. The first line goes back
// with 10 of its 40, the discount rate is typed with a decimal point, and the save button audits.
void lowerAndSave(ScriptedDialogService &dlg, TPurc_ReturnGoods_DocuFrm &r, const QString &receiptNo)
{
    const db::DataSet &m = *r.master();
    const db::DataSet &d = *r.detail();
    QCOMPARE(m.state(), db::DataSet::State::Insert);
    QCOMPARE(text(m, "fstrSrcId"), receiptNo);
    QCOMPARE(text(m, "fstrManualID"), QStringLiteral("0769-1"));
    QCOMPARE(text(m, "Fstrobligate1"), QStringLiteral("何经理"));
    QCOMPARE(text(m, "fstr1"), QStringLiteral("陈静"));
    QCOMPARE(text(m, "Fstr2"), QStringLiteral("E1"));
    QCOMPARE(text(m, "fstrMemo"), QStringLiteral("首批 基于105"));
    QCOMPARE(d.recordCount(), 2);
    QCOMPARE(lineNumber(d, 0, "fdblProductQuantity"), 40.0);
    QCOMPARE(lineNumber(d, 0, "fdblProductMoney"), 80.0);
    QCOMPARE(lineNumber(d, 1, "fdblProductQuantity"), 5.0);
    QCOMPARE(d.valueAt(1, d.fieldIndex(QStringLiteral("fstrSrcIdOrder"))).toString(), QStringLiteral("2"));
    QVERIFY(testsupport::activate(&r));
    QVERIFY(testsupport::typeIntoCell(r.DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("10")));
    QVERIFY(testsupport::typeIntoCell(r.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("10")));
    QCOMPARE(lineNumber(d, 0, "fdblProductMoney"), 20.0);
    typeInto(r.DiscountRateEdt, QStringLiteral("2.5"));
    QCOMPARE(number(m, "fdbl3"), 2.5);
    QCOMPARE(number(m, "fdbl4"), 0.75);
    dlg.answerYesNo(true);
    QTest::mouseClick(r.SpeedButton3, Qt::LeftButton);
    QVERIFY2(!r.master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
}

} // namespace

class PurchaseReturnWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // The receipt's copy-to "采购退货" opens a new return with the receipt's header and every line
    // at its full quantity and money; the user lowers a line, types a discount rate of 2.5 and
    // saves, which audits the return. A second push asks first; "下查" opens the return.
    void pushFromReceipt()
    {
        WINDOW_ENV;
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, "
                                   "fdblXs, fdblmcgsl) values ('M9', '材料', '张', '张', 0, 1)"));
        const QString no = QStringLiteral("RKD202512000105");
        auditedReceipt(con, no);
        TPurc_InStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(no);
        QVERIFY(w.N_Purc_ReturnGoods_DocuFrm && w.DownReturnItm);
        QString returnNo;
        bool checked = false;
        dlg.onModal([&](QWidget *win) -> int {
            if (auto *r = qobject_cast<TPurc_ReturnGoods_DocuFrm *>(win)) {
                lowerAndSave(dlg, *r, no);
                returnNo = text(*r->master(), "RIW");
                checked = true;
            }
            return int(QDialog::Rejected);
        });
        w.N_Purc_ReturnGoods_DocuFrm->trigger();
        QVERIFY(checked);
        QVERIFY(!returnNo.isEmpty());
        QCOMPARE(state(con, QStringLiteral("REIWarehouseMaster"), QStringLiteral("RIW"), QStringLiteral("fstr4"), returnNo),
                 QStringLiteral("已审核:1"));
        QCOMPARE(QueryFloat(QStringLiteral("select fdbl3 as v from REIWarehouseMaster where RIW = :no"), QStringLiteral("v"),
                            {{QStringLiteral("no"), returnNo}}),
                 2.5);
        QCOMPARE(QueryFloat(QStringLiteral("select fdblBillMoney as v from REIWarehouseMaster where RIW = :no"),
                            QStringLiteral("v"), {{QStringLiteral("no"), returnNo}}),
                 29.25);
        QCOMPARE(openAmounts(con, no), QStringLiteral("60.75/60.75"));
        QCOMPARE(QueryFloat(QStringLiteral("select fdblxs2 as v from IWarehouseDetail where RKD = :no and fintOrder = 1"),
                            QStringLiteral("v"), {{QStringLiteral("no"), no}}),
                 10.0);

        // Pushing again asks first; no stops it.
        dlg.answerYesNo(false);
        w.N_Purc_ReturnGoods_DocuFrm->trigger();
        QCOMPARE(dlg.texts(Kind::YesNo).last(),
                 QStringLiteral("此入库单已有退货,单据号：%1 ,继续做退货单吗？").arg(returnNo));
        // "下查" opens the return.
        QString opened;
        dlg.onModal([&](QWidget *win) {
            if (auto *r = qobject_cast<TPurc_ReturnGoods_DocuFrm *>(win))
                opened = text(*r->master(), "RIW");
            return int(QDialog::Rejected);
        });
        w.DownReturnItm->trigger();
        QCOMPARE(opened, returnNo);
        QCOMPARE(dlg.pending(), 0);
    }

    // A receipt without a return: "下查" says so.
    void drillWithoutReturn()
    {
        WINDOW_ENV;
        auditedReceipt(con, QStringLiteral("RKD1"));
        TPurc_InStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(QStringLiteral("RKD1"));
        w.DownReturnItm->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的采购退货"));
    }

    // The pull needs the supplier; it offers the supplier's audited receipts, replaces the lines
    // by the ticked one at its full quantity with money worked out, and keeps the receipt's
    // header totals until the save recomputes them from the line (the discount amount stays,
    // the rate follows). The supplier cannot be changed once a line has a material.
    void pullFromReceipt()
    {
        WINDOW_ENV;
        const QString no = QStringLiteral("RKD202512000108");
        auditedReceipt(con, no);
        TPurc_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.InStorageItm->trigger();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'供应商'不能为空"));
        // A typed code is looked up as the box is left: the supplier stands in the table.
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S001', '供应商一')"));
        typeInto(w.SupplierEdt, QStringLiteral("S001"));
        typeInto(w.SupplierNameEdt, QStringLiteral("供应商一"));
        QCOMPARE(text(*w.master(), "fstrSupplyID"), QStringLiteral("S001"));
        QStringList offered;
        QString numberTitle;
        int numberWidth = 0, numberNeeds = -1;
        dlg.onModal([&](QWidget *win) {
            auto *p = qobject_cast<TChoice_InStorage1Frm *>(win);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            for (int r = 0; r < p->SelQry->recordCount(); ++r)
                offered << p->SelQry->valueAt(r, p->SelQry->fieldIndex(QStringLiteral("RKD"))).toString().trimmed();
            // The receipt number is a column of its own, wide enough to read.
            if (const widgets::GridColumn *c = p->SelGrd->columnByField(QStringLiteral("RKD")); c && c->isVisible()) {
                numberTitle = c->title();
                numberWidth = c->width();
                numberNeeds = p->SelGrd->fontMetrics().horizontalAdvance(no);
            }
            testsupport::clickCell(p->SelGrd, 0, QStringLiteral("RKD"));
            // The second line is ticked with the space bar.
            testsupport::clickCell(p->LineGrd, 1, QStringLiteral("fstrProductName"));
            testsupport::pressKey(Qt::Key_Space);
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            return p->result();
        });
        w.InStorageItm->trigger();
        QCOMPARE(offered, QStringList{no});
        QCOMPARE(numberTitle, QStringLiteral("入库单号"));
        QVERIFY2(numberWidth > numberNeeds, qPrintable(QStringLiteral("%1 <= %2").arg(numberWidth).arg(numberNeeds)));
        const db::DataSet &m = *w.master();
        const db::DataSet &d = *w.detail();
        QCOMPARE(d.recordCount(), 1);
        QCOMPARE(lineNumber(d, 0, "fdblProductQuantity"), 5.0);
        QCOMPARE(lineNumber(d, 0, "fdblProductMoney"), 10.0);
        QCOMPARE(lineNumber(d, 0, "fdblWBMoney"), 10.0);
        QCOMPARE(lineNumber(d, 0, "fdblslMoney"), 1.15);
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstrSrcIdOrder"))).toString(), QStringLiteral("2"));
        QCOMPARE(text(m, "fstrMemo"), QStringLiteral("首批 基于入库单 108"));
        QCOMPARE(text(m, "Fstrobligate1"), QStringLiteral("何经理"));
        QCOMPARE(text(m, "fstrManualID"), QStringLiteral("0769-1"));
        QCOMPARE(text(m, "fstr1"), QStringLiteral("陈静"));
        QCOMPARE(text(m, "fstrJHfs"), QStringLiteral("自提"));
        // The header is the line taken from the pull on, as the save works it out (the receipt's
        // discount amount kept), not the whole receipt's until the save.
        QCOMPARE(number(m, "fdbl1"), 10.0);
        QCOMPARE(number(m, "fdbl4"), 4.5);
        QCOMPARE(number(m, "fdbl3"), 45.0);
        QCOMPARE(number(m, "fdblWbMoney"), 5.5);

        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("SupplierBtn")), Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("已经输入物料,不能更换供应商"));
        QCOMPARE(text(m, "fstrSupplyID"), QStringLiteral("S001"));

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString returnNo = text(m, "RIW");
        QCOMPARE(state(con, QStringLiteral("REIWarehouseMaster"), QStringLiteral("RIW"), QStringLiteral("fstr4"), returnNo),
                 QStringLiteral("已审核:1"));
        QCOMPARE(number(m, "fdbl1"), 10.0);
        QCOMPARE(number(m, "fdbl4"), 4.5);
        QCOMPARE(number(m, "fdbl3"), 45.0);
        QCOMPARE(number(m, "fdblWbMoney"), 5.5);
        QCOMPARE(openAmounts(con, no), QStringLiteral("84.5/84.5"));
    }

    void typing_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("amount");
        QTest::newRow("10 x 5 at rate 2") << 2.0 << "10" << "5" << 50.0 << 25.0;
        QTest::newRow("rate 0 counts as 1") << 0.0 << "10" << "5" << 50.0 << 50.0;
        QTest::newRow("3 x 1.5 at rate 1") << 1.0 << "3" << "1.5" << 4.5 << 4.5;
    }
    // A line typed by hand: the money is quantity × price, the amount that money in the
    // return's currency.
    void typing()
    {
        QFETCH(double, rate);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        WINDOW_ENV;
        TPurc_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        w.master()->setValue(QStringLiteral("fdblRMBHL"), rate);
        pickedLine(w);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), quantity));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"), price));
        QTEST(lineNumber(*w.detail(), 0, "fdblProductMoney"), "money");
        QTEST(lineNumber(*w.detail(), 0, "fdblWBMoney"), "amount");
        QTEST(number(*w.master(), "fdbl1"), "amount");
        // The price before tax and the tax are worked out, not shown.
        for (int i = 0; i < w.DBGridEh1->columnCount(); ++i) {
            widgets::GridColumn *c = w.DBGridEh1->column(i);
            const bool hidden = c->fieldName() == QLatin1String("fdblbhsPrice") || c->fieldName() == QLatin1String("fdblslMoney");
            QVERIFY2(c->isVisible() != hidden, qPrintable(c->fieldName()));
        }
    }

    void discount_data()
    {
        QTest::addColumn<bool>("byRate");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        QTest::newRow("rate 2.5") << true << "2.5" << "2.5" << 2.5 << 1.25 << 48.75;
        QTest::newRow("letters and a second point dropped") << true << "2a.5." << "2.5" << 2.5 << 1.25 << 48.75;
        QTest::newRow("rate 10") << true << "10" << "10" << 10.0 << 5.0 << 45.0;
        QTest::newRow("amount 5") << false << "5" << "5" << 10.0 << 5.0 << 45.0;
    }
    // The discount typed as a rate or an amount gives the other figure and the total; the rate
    // takes digits and one decimal point only.
    void discount()
    {
        QFETCH(bool, byRate);
        QFETCH(QString, keys);
        WINDOW_ENV;
        TPurc_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        pickedLine(w);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("10")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("5")));
        widgets::DbEdit *edit = byRate ? w.DiscountRateEdt : w.DiscountEdt;
        typeInto(edit, keys);
        QTEST(edit->text(), "shown");
        QTEST(number(*w.master(), "fdbl3"), "rate");
        QTEST(number(*w.master(), "fdbl4"), "discount");
        QTEST(number(*w.master(), "fdblWbMoney"), "total");
    }

    void supplierFirst_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("withSupplier");
        QTest::addColumn<QString>("focus");
        QTest::newRow("grid without supplier") << "grid" << false << "fstrSupplyIDEdt";
        QTest::newRow("other page without supplier") << "fstr7Edt" << false << "fstrSupplyNameEdt";
        QTest::newRow("discount rate without supplier") << "fdbl3Edt" << false << "fstrSupplyNameEdt";
        QTest::newRow("discount without supplier") << "fdbl4Edt" << false << "fstrSupplyNameEdt";
        QTest::newRow("total without supplier") << "fdblWbMoneyEdt" << false << "fstrSupplyNameEdt";
        QTest::newRow("grid with supplier") << "grid" << true << "";
        QTest::newRow("total with supplier") << "fdblWbMoneyEdt" << true << "";
    }
    // Entering the lines, the other page or a typed total of a new return before its supplier
    // warns and sends the focus back to the supplier; with a supplier nothing is said.
    void supplierFirst()
    {
        QFETCH(QString, area);
        QFETCH(bool, withSupplier);
        QFETCH(QString, focus);
        WINDOW_ENV;
        TPurc_ReturnGoods_DocuFrm w;
        newReturn(w, withSupplier);
        const int before = dlg.texts(Kind::Message).size();
        if (area == QLatin1String("grid")) {
            testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"));
        } else {
            if (area == QLatin1String("fstr7Edt"))
                QTest::mouseClick(w.SecondTabImg, Qt::LeftButton);
            auto *edit = w.findChild<QWidget *>(area);
            QVERIFY(edit);
            QVERIFY(edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        if (focus.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message).size(), before);
            return;
        }
        QCOMPARE(dlg.texts(Kind::Message).size(), before + 1);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'供应商'不能为空"));
        QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == focus,
                 qPrintable(testsupport::focusName()));
    }

    void taxCode_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("exTax");
        QTest::addColumn<double>("amount");
        QTest::newRow("first code, 13 %") << 0 << "J13" << 13.0 << "11.3" << 10.0 << 22.6;
        QTest::newRow("second code, 6 %") << 1 << "J06" << 6.0 << "10.6" << 10.0 << 21.2;
    }
    // The tax-code button of a line with a material lists the purchase tax codes; a click on one
    // sets the line's code and rate, its price before tax and its money.
    void taxCode()
    {
        QFETCH(int, row);
        QFETCH(QString, price);
        WINDOW_ENV;
        con.execute(QStringLiteral(
            "insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) values "
            "('1', 'J13', '进项税', '进项13', 13), ('2', 'J06', '进项税', '进项6', 6), ('3', 'X13', '销项税', '销项', 13)"));
        TPurc_ReturnGoods_DocuFrm w;
        newReturn(w, true);
        // A line without a material has no tax code to choose.
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 1, QStringLiteral("fstrgrrz")));
        QVERIFY(dropDownsHidden(w));
        pickedLine(w);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, names(w).count, QStringLiteral("2")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("2")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"), price));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrgrrz")));
        QVERIFY(w.ListGrd->isVisible());
        QVERIFY(w.ListGrd->dataSet());
        QCOMPARE(w.ListGrd->dataSet()->recordCount(), 2); // the sales code is not offered
        QVERIFY(testsupport::clickCell(w.ListGrd, row, QStringLiteral("fstr1")));
        QVERIFY(dropDownsHidden(w));
        const db::DataSet &d = *w.detail();
        QCOMPARE(d.currentRow(), 0);
        QTEST(text(d, "fstrgrrz"), "code");
        QTEST(number(d, "fdblsl"), "rate");
        QTEST(number(d, "fdblbhsPrice"), "exTax");
        QTEST(number(d, "fdblWBMoney"), "amount");
    }

    void auxUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("quantity");
        QTest::newRow("purchase unit, factor 2") << "令" << 6.0;
        QTest::newRow("packing unit, factor 5") << "件" << 15.0;
    }
    // The unit button lists the material's purchase and packing units; a click on one sets the
    // unit and the quantity from the count by its factor. A line measured by area has no button.
    void auxUnit()
    {
        QFETCH(QString, unit);
        WINDOW_ENV;
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, "
                                   "fstrCgBzUnit, fdblXs, fdblmcgsl, fdblCgBz) values ('M1', '胶水', '个', '令', '件', 0, 2, 5)"));
        TPurc_ReturnGoods_DocuFrm w;
        newReturn(w, true);
        pickedLine(w);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, names(w).count, QStringLiteral("3")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("2")));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, names(w).countUnit));
        QVERIFY(w.ListBox->isVisible());
        const QList<QListWidgetItem *> items = w.ListBox->findItems(unit, Qt::MatchExactly);
        QCOMPARE(w.ListBox->count(), 2);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(w.ListBox->viewport(), Qt::LeftButton, {}, w.ListBox->visualItemRect(items.first()).center());
        QVERIFY(dropDownsHidden(w));
        const db::DataSet &d = *w.detail();
        QCOMPARE(text(d, "fstr5"), unit);
        QTEST(number(d, "fdblProductQuantity"), "quantity");
        QFETCH(double, quantity);
        QCOMPARE(number(d, "fdblWBMoney"), quantity * 2);

        // A line measured by area: the button is hidden and its shortcut lists nothing.
        db::DataSet &e = *w.detail();
        e.edit();
        e.setValue(QStringLiteral("fstrjcdw"), QStringLiteral(" m2 "));
        e.post();
        QVERIFY(!unitButtonShown(w));
        QVERIFY(!testsupport::clickCellButton(w.DBGridEh1, 0, names(w).countUnit));
        QVERIFY(dropDownsHidden(w));
        e.edit();
        e.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
        e.post();
        QVERIFY(unitButtonShown(w));
    }

    void clickElsewhere_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("header edit") << "fstrSupplyNameEdt";
        QTest::newRow("header label") << "label";
        QTest::newRow("window") << "window";
        QTest::newRow("lines") << "grid";
    }
    // An open drop-down goes when the user clicks anywhere else on the window.
    void clickElsewhere()
    {
        QFETCH(QString, target);
        WINDOW_ENV;
        con.execute(QStringLiteral("insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, "
                                   "fdblRevenueRate) values ('1', 'J13', '进项税', '进项13', 13)"));
        TPurc_ReturnGoods_DocuFrm w;
        newReturn(w, true);
        pickedLine(w);
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrgrrz")));
        QVERIFY(w.ListGrd->isVisible());
        if (target == QLatin1String("grid")) {
            QVERIFY(testsupport::clickCell(w.DBGridEh1, 2, QStringLiteral("fstr1")));
        } else if (target == QLatin1String("window")) {
            QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(w.width() - 2, w.height() - 2));
        } else {
            QWidget *at = target == QLatin1String("label") ? static_cast<QWidget *>(w.HeaderPnl->findChild<QLabel *>())
                                                             : w.findChild<QWidget *>(target);
            QVERIFY(at);
            QTest::mouseClick(at, Qt::LeftButton);
        }
        QVERIFY(dropDownsHidden(w));
        // Nothing was chosen: the line keeps its code.
        const db::DataSet &d = *w.detail();
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstrgrrz"))).toString().trimmed(), QStringLiteral("J13"));
    }
};

TAVREL_TEST(PurchaseReturnWindowTest);
#include "PurchaseReturnWindowTest.moc"
