// The sales order's copy-from "报价单" on PostgreSQL with the demo company: the quotation picker
// shown for real, quotations ticked with the mouse and the space key, their lines replacing the
// order's, each line's content staged, the totals with the fee tax; cancel and refusals.
#include "core/ColumnControl.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "sales/Choice_QuotationFrm.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/OrderFixture.h"
#include "tests/sales/QuoteOrderFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "core/TextUtils.h"
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using orderfixture::count;
using orderfixture::scalar;

// This is a macro because QSKIP and QVERIFY2 must return from the test itself, and because the
// test body uses the locals declared here. The globals are cleared before the sales windows are
// registered, so nothing from another test remains. Real modal shows are allowed since the picker
// is worked with mouse and keys. The last line has no semicolon; the place of use supplies it.
#define QPULL_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    OptionList.clear();                                                                                                \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    ScriptedDialogService dlg;                                                                                         \
    dlg.allowRealModalShows(true)

namespace {
// The picker lists these two after the demo company's own quotation, so kA is row 1 and kB row 2.
// The tests tick by these row numbers.
const QString kA = QStringLiteral("BGJ209912000001");
const QString kB = QStringLiteral("BGJ209912000002");

void seedQuotations(db::Connection &con)
{
    quotefixture::insertQuotation(con, kA, QStringLiteral("KH0001"), {{1000, 0.35, 350}, {500, 1.2, 600}});
    quotefixture::insertQuotation(con, kB, QStringLiteral("KH0001"), {{100, 2, 200}, {200, 2, 400}, {300, 2, 600}});
    quotefixture::insertContent(con, kA, 1);
    quotefixture::insertContent(con, kB, 2);
    // Not offered: a quotation closed for copying, and one of another customer.
    quotefixture::insertQuotation(con, QStringLiteral("BGJ209912000003"), QStringLiteral("KH0001"), {{1, 1, 1}});
    // insertQuotation writes fbitbillzf as 0, so the flag has to be set afterwards.
    con.execute(QStringLiteral("update BGJMaster set fbitbillzf = 1 where BGJ = 'BGJ209912000003'"));
    quotefixture::insertQuotation(con, QStringLiteral("BGJ209912000004"), QStringLiteral("KH0004"), {{1, 1, 1}});
}

// A new order for KH0001 whose header carries a fee tax of 10.
void newOrder(TMarket_Order_DocuFrm &w)
{
    w.show();
    // The order must be in insert state before the customer is taken and the fee is set. A failed
    // QVERIFY leaves just this helper, not the test that called it.
    w.master()->append();
    QVERIFY(w.TakeCustomer(QStringLiteral("KH0001")));
    w.master()->setValue(QStringLiteral("fdblFyS"), 10.0);
}

// Reads the picker's data set and not the grid, so it gives full numbers where the grid shows
// serials.
QStringList listed(TChoice_QuotationFrm *p)
{
    QStringList out;
    for (int r = 0; r < p->BgjQry->recordCount(); ++r)
        out << p->BgjQry->valueAt(r, p->BgjQry->fieldIndex(QStringLiteral("BGJ"))).toString().trimmed();
    return out;
}

// Compares without regard to case and gives -1 for a field without a column. Callers use the
// result as the column number in the view's model.
int columnOf(widgets::DataGrid *g, const char *field)
{
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i)->fieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void pull(TMarket_Order_DocuFrm &w)
{
    // The menu is not really opened; emitting the signal runs what would happen on opening, before
    // the item's visibility is checked.
    emit w.CopyFrmPop->aboutToShow();
    QVERIFY(w.N_Choice_QuotationFrm->isVisible());
    // Returns after the picker has closed, so a test that expects the picker must give its
    // ModalDriver the steps before calling pull.
    w.N_Choice_QuotationFrm->trigger();
}
} // namespace

class QuotePullTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this after each test function, also after a failed or skipped one, so options
    // and registered windows do not reach the next test.
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
    }

    void twoQuotationsGiveFiveLines()
    {
        QPULL_ENV;
        seedQuotations(con);
        TMarket_Order_DocuFrm w;
        newOrder(w);
        QStringList offered;
        ModalDriver driver;
        // The steps are handed over before pull, because they run while pull is waiting for the
        // picker.
        driver.whenShown(QStringLiteral("TChoice_QuotationFrm"), [&offered](QWidget *win) {
            auto *p = qobject_cast<TChoice_QuotationFrm *>(win);
            // The list is taken before anything is ticked. The closed quotation and the one of
            // KH0004 must be missing from it.
            offered = listed(p);
            // The user ticks both quotations: a click on the row, then the space key.
            for (int r = 1; r < 3; ++r) {
                testsupport::clickCell(p->SelGrd, r, QStringLiteral("fstrCustomerName"));
                testsupport::pressKey(Qt::Key_Space);
            }
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        });
        pull(w);
        // Checked before the results, since without the steps having run the list would be empty
        // and the order untouched.
        QVERIFY2(driver.finished(), driver.report().constData());
        // The demo's audited quotation of the customer comes first.
        QCOMPARE(offered, (QStringList{testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000001")), kA, kB}));
        db::DataSet &d = *w.detail();
        // kA's two lines and kB's three replace the six empty lines of the new order.
        QCOMPARE(d.recordCount(), 5);
        QStringList sources;
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(d.valueAt(r, d.fieldIndex(QStringLiteral("fintOrder"))).toInt(), r + 1);
            sources << d.valueAt(r, d.fieldIndex(QStringLiteral("fstr3"))).toString().right(1)
                           + d.valueAt(r, d.fieldIndex(QStringLiteral("fdbl4"))).toString();
        }
        QCOMPARE(sources, (QStringList{"11", "12", "21", "22", "23"}));
        // The first line: price 0.35 with amount 350 for 1000 at the customer's 17 %.
        auto at = [&d](const char *f) { return d.valueAt(0, d.fieldIndex(QLatin1String(f))).toDouble(); };
        // The price is compared with the amount over the quantity: 350 / 1000 = 0.35.
        QCOMPARE(at("fdblPrintPrice"), 0.35);
        QCOMPARE(at("fdblProductPrice2"), 0.35);
        QCOMPARE(at("fdblbhsPrice"), 0.35 / 1.17); // from the rate, not the price with tax
        QCOMPARE(at("fdblsf"), 350.0);
        QCOMPARE(at("fdblMoney"), 350.0);
        // The amount includes the tax, so the tax is 350 - 350 / 1.17 = 50.85.
        QCOMPARE(at("fdblslMoney"), 50.85);
        QCOMPARE(at("fdblwidth"), 1000.0);
        QCOMPARE(at("fdblsl"), 17.0);
        // Totals: 350 + 600 + 200 + 400 + 600, the tax of each line, and the header's fee tax.
        db::DataSet &m = *w.master();
        // The rounded taxes of the lines are added up, 50.85 + 87.18 + 29.06 + 58.12 + 87.18 =
        // 312.39, so fdbl5 is expected to be 322.39 with the fee's 10.
        double tax = 0;
        for (int r = 0; r < 5; ++r)
            tax += d.valueAt(r, d.fieldIndex(QStringLiteral("fdblslMoney"))).toDouble();
        // The fee tax of 10 goes into fdbl5 alone; both goods totals stay at 2150.
        QCOMPARE(m.value(QStringLiteral("fdbl1")).toDouble(), 2150.0);
        QCOMPARE(m.value(QStringLiteral("fdbl5")).toDouble(), RoundMoney(10 + tax));
        QCOMPARE(m.value(QStringLiteral("fdblWbMoney")).toDouble(), 2150.0);
        // Two quotation lines had content: four parts staged, under the order lines they went to.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(distinct fstrBJD || '/' || fstrBJDXh || '>' || fstrYWDXh, ',') "
                                            "from Sale_YWDControlGx where YWD = ''")).toString(),
                 kA + QStringLiteral("/1>1,") + kB + QStringLiteral("/2>4"));
        // Saved, the order's lines 1 and 4 hold the content and the staging is empty.
        w.master()->setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
        // The answer is given before the click, because a question would come up while the click
        // is still being handled.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // The number is read after the save, and the check below finds the order's rows by it.
        const QString no = w.master()->value(QStringLiteral("YWD")).toString().trimmed();
        // Browse state shows that the save went through. The states are compared as int so that a
        // failure prints their values.
        QCOMPARE(int(w.master()->state()), int(State::Browse));
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrYWDXh || fstrBj, ',' order by fstrYWDXh, fstrBj) "
                                            "from Sale_YWDControlGx where YWD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("1内页,1封面,4内页,4封面"));
        // The rows were moved to the order's number and not copied: none is left under the empty
        // one.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")), 0);
    }

    void cancelKeepsTheEmptyLines()
    {
        QPULL_ENV;
        seedQuotations(con);
        TMarket_Order_DocuFrm w;
        newOrder(w);
        // The starting point: a new order has six empty lines, and the same count must be found
        // after both pulls.
        QCOMPARE(w.detail()->recordCount(), 6);
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TChoice_QuotationFrm"), [](QWidget *win) {
            auto *p = qobject_cast<TChoice_QuotationFrm *>(win);
            // The row is really ticked before the cancel, so the test shows that a tick alone
            // changes nothing.
            testsupport::clickCell(p->SelGrd, 0, QStringLiteral("fstrCustomerName"));
            testsupport::pressKey(Qt::Key_Space);
            QTest::mouseClick(p->CancelBtn, Qt::LeftButton);
        });
        pull(w);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(w.detail()->recordCount(), 6);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")), 0);
        // Confirmed with nothing ticked: nothing changes either.
        driver.whenShown(QStringLiteral("TChoice_QuotationFrm"), [](QWidget *win) {
            // Here the picker is confirmed, so it is the missing tick and not the button that
            // leaves the lines alone.
            QTest::mouseClick(qobject_cast<TChoice_QuotationFrm *>(win)->BtnOk, Qt::LeftButton);
        });
        pull(w);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(w.detail()->recordCount(), 6);
    }

    // The picker shows each quotation by its serial and the current quotation's lines; a double
    // click on a line confirms.
    void pickerSerialsAndLineDoubleClick()
    {
        QPULL_ENV;
        seedQuotations(con);
        TMarket_Order_DocuFrm w;
        newOrder(w);
        QStringList serials, lineNames;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TChoice_QuotationFrm"), [&](QWidget *win) {
            auto *p = qobject_cast<TChoice_QuotationFrm *>(win);
            // The serial is made for display, so it is read from the view's model; BgjQry holds
            // the full number.
            const int bgj = columnOf(p->SelGrd, "BGJ");
            for (int r = 0; r < p->BgjQry->recordCount(); ++r)
                serials << p->SelGrd->view()->model()->index(r, bgj).data(Qt::DisplayRole).toString();
            // The click makes kB the current quotation and DetailQry follows it. The names are
            // therefore read after the click and before the picker closes.
            testsupport::clickCell(p->SelGrd, 2, QStringLiteral("fstrCustomerName"));
            testsupport::pressKey(Qt::Key_Space);
            for (int r = 0; r < p->DetailQry->recordCount(); ++r)
                lineNames << p->DetailQry->valueAt(r, p->DetailQry->fieldIndex(QStringLiteral("fstrProductName"))).toString();
            auto *v = p->detailGrideh->view();
            const int name = columnOf(p->detailGrideh, "fstrProductName");
            // An item view takes mouse events on its viewport, so the double click goes to the
            // middle of the second line's name cell there.
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(v->model()->index(1, name)).center());
        });
        pull(w);
        QVERIFY2(driver.finished(), driver.report().constData());
        // The demo's quotation and kA both end in 000001 and show "1"; kB ends in 000002 and shows
        // "2".
        QCOMPARE(serials, (QStringList{"1", "1", "2"}));
        QCOMPARE(lineNames, (QStringList{"彩盒1", "彩盒2", "彩盒3"}));
        QCOMPARE(w.detail()->recordCount(), 3);
        // The order line must name kB, the one ticked. The demo's quotation and kA were listed too
        // but left unticked.
        QCOMPARE(w.detail()->value(QStringLiteral("fstr3")).toString(), kB);
    }

    // A saved order pulled again: a line now taken from a quotation line without content keeps
    // none of the parts and processes the line of that number held before.
    void pullAgainReplacesTheLinesContent()
    {
        QPULL_ENV;
        seedQuotations(con);
        TMarket_Order_DocuFrm w;
        newOrder(w);
        ModalDriver driver;
        // The row numbers are captured by value, since the steps run later, inside pull, when the
        // caller's list is gone.
        const auto tick = [&driver](QList<int> rows) {
            driver.whenShown(QStringLiteral("TChoice_QuotationFrm"), [rows](QWidget *win) {
                auto *p = qobject_cast<TChoice_QuotationFrm *>(win);
                for (int r : rows) {
                    testsupport::clickCell(p->SelGrd, r, QStringLiteral("fstrCustomerName"));
                    testsupport::pressKey(Qt::Key_Space);
                }
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            });
        };
        tick({1});
        pull(w);
        QVERIFY2(driver.finished(), driver.report().constData());
        w.master()->setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("YWD")).toString().trimmed();
        // Lists parts and processes of the saved order together, with the line number in front.
        // "union all" keeps equal names, so a part that also has a process of its name shows up
        // twice. The lambda is used again after the second save, as the order keeps its number.
        const auto content = [&con, &no] {
            return scalar(con, QStringLiteral("select string_agg(fstrYWDXh || fstrBj, ',' order by fstrYWDXh, fstrBj) "
                                              "from (select fstrYWDXh, fstrBj from Sale_YWDControlGx where YWD = :n "
                                              "union all select fstrYWDXh, fstrBj from Sale_YWDGx where YWD = :n) c"),
                          {{"n", no}})
                .toString();
        };
        QCOMPARE(content(), QStringLiteral("1内页,1内页,1封面,1封面,1封面-正面"));
        // Un-audited and pulled again from the other quotation: its line 2 alone has content.
        dlg.answerYesNo(true);
        // The saved order is already audited, so this takes the audit back and puts the order into
        // edit state, where it can pull again.
        w.CheckAct->trigger();
        QCOMPARE(w.master()->state(), State::Edit);
        tick({2});
        pull(w);
        QVERIFY2(driver.finished(), driver.report().constData());
        // kB's three lines take the place of kA's two; they are not added to them.
        QCOMPARE(w.detail()->recordCount(), 3);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(int(w.master()->state()), int(State::Browse));
        QCOMPARE(content(), QStringLiteral("2内页,2内页,2封面,2封面,2封面-正面"));
    }

    // Refusals before the picker: no customer, no exchange rate; the lines stay.
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Each row clears one header field and names the one message that must follow.
        QTest::newRow("no customer") << "fstrCustomerName" << GetRequiredMsg(QStringLiteral("客户"));
        QTest::newRow("no rate") << "fdblRMBHL" << QStringLiteral("币别不为空");
    }
    void refusals()
    {
        QPULL_ENV;
        QFETCH(QString, field);
        QFETCH(QString, message);
        seedQuotations(con);
        TMarket_Order_DocuFrm w;
        newOrder(w);
        // The rate is a number and is set to 0, the name is set to an empty text. Both are wrapped
        // in QVariant so that the conditional has one type.
        w.master()->setValue(field, field == QLatin1String("fdblRMBHL") ? QVariant(0.0) : QVariant(QString()));
        pull(w);
        // The whole list is compared, so a second message after the first would fail as well.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{message});
        // An empty list of modal shows proves that the picker was not opened; no ModalDriver is
        // set up here to close it.
        QCOMPARE(dlg.texts(Kind::Modal), QStringList());
        QCOMPARE(w.detail()->recordCount(), 6);
    }
};

TAVREL_TEST(QuotePullTest);
#include "QuotePullTest.moc"
