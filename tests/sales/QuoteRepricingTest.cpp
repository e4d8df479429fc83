// The quotation's alternative quantities repriced in the real window, on PostgreSQL with the demo
// company: a line whose outsourced part is made in the content editor (processing cost 0.35, so
// the outsourcing row's quantity = cost x line quantity, price 1), the quantity typed into
// "多数量报价" and the amount box entered with the mouse; the amounts are worked out by hand.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/ContentEditorDriving.h"
#include "tests/sales/OrderFixture.h"
#include "tests/sales/QuoteOrderFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

class QuoteRepricingTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { OptionList.clear(); }

    void outsourcedPartRepricedFromItsCost_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("price");
        // Line 2 costed for 2000; processing cost 0.35 stored as 700 at price 1; material 0 (no cuts).
        QTest::newRow("5000 in the first box") << 0 << "5000" << 1750.0 << 0.35;
        QTest::newRow("500 in the third box") << 2 << "500" << 175.0 << 0.35;
    }
    void outsourcedPartRepricedFromItsCost()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(int, box);
        QFETCH(QString, quantity);
        QFETCH(double, amount);
        QFETCH(double, price);
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        ScriptedDialogService dlg;
        const QString no = QStringLiteral("BGJ202612000009");
        quotefixture::insertQuotation(con, no, QStringLiteral("KH0001"), {{1000, 1, 1000}, {2000, 0.35, 700}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update BGJMaster set fstr4 = '未定', fbitIsCheck = 0 where BGJ = :n"), {{"n", no}});
        TMarket_Quotation_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(no);
        QVERIFY(w.MultiQtyGrp->isEnabled());
        // The second line's part "内衬" made outsourced in the content editor, as a person does.
        const int made = contentdriving::inEditor(w, dlg, [](contentdriving::Editor &e) {
            contentdriving::addPart(e, QStringLiteral("内衬"));
            QTest::mouseClick(e.CheckBox4, Qt::LeftButton, {}, QPoint(5, e.CheckBox4->height() / 2));
            contentdriving::typeInto(e.DBNumberEditEh4, QStringLiteral("0.35"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        }, 1);
        QCOMPARE(made, int(QDialog::Accepted));
        QCOMPARE(orderfixture::count(con, QStringLiteral("select count(*) from BJDYqGx where BGJ = :n and fstrBjdXh = '2' and fstrGx = '发外加工' "
                                           "and fdblMoney = 700"),
                       {{"n", no}}),
                 1);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble(), 700.0);
        // The person stands on the second line, whose part is outsourced.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 1, QStringLiteral("fstrProductName")));
        QTest::mouseClick(w.QtyEdt[box], Qt::LeftButton);
        QTRY_VERIFY(w.QtyEdt[box]->hasFocus());
        w.QtyEdt[box]->selectAll();
        testsupport::typeKeys(quantity);
        QCOMPARE(w.QtyEdt[box]->text(), quantity);
        QTest::mouseClick(w.MoneyEdt[box], Qt::LeftButton);
        QTRY_VERIFY(w.MoneyEdt[box]->hasFocus());
        const QString money = QStringLiteral("fdblProductMonney%1").arg(box + 1);
        QTRY_COMPARE(w.detail()->value(money).toDouble(), amount);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductPrice%1").arg(box + 1)).toDouble(), price);
        QCOMPARE(w.detail()->value(QStringLiteral("fintOrder")).toInt(), 2);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
    }
};

TAVREL_TEST(QuoteRepricingTest);
#include "QuoteRepricingTest.moc"
