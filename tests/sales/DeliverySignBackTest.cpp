// The delivery note's sign-back (full edition): recording an acknowledgement from the list of notes
// awaiting one, through the acknowledgement dialog typed into as a person does ("'送货人'不能为空",
// "已签收", "无签收", the deliverers' list), and a reason from the list of unsigned ones.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "sales/Market_SignBack_ListUnt.h"
#include "sales/SalesWindows.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace deliveryfixture;

namespace {
// Plays the whole life of an acknowledgement against a PostgreSQL scratch database: two audited
// notes are listed, one is acknowledged as signed and one as unsigned, and the unsigned one then
// gets its reason in a second list. A double click on a list row opens a dialog, which a script
// handed to the dialog service beforehand fills in with mouse and keys. After each dialog the
// stored note is read back as one joined string, so a column changed by mistake shows up too. The
// steps depend on each other and on when a list is refreshed.
void auditedNotes(db::Connection &con)
{
    for (const char *no : {"CKD1", "CKD2", "CKD3"})
        insertNote(con, QLatin1String(no), {{QStringLiteral("CP1"), 10}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 1, fstr9 = '重点客户'"));
    // CKD3 goes back to unaudited so that the list has a note to leave out.
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'CKD3'"));
}

QStringList notes(db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("CKD"))).toString().trimmed();
    return out;
}

// A double click on a cell as the mouse makes it: a click, then the second press.
void doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    // The click has to come first: it moves the grid's current column to the field, and the
    // rectangle below is taken from that column. A QVERIFY that fails here leaves this helper, not
    // the calling test.
    QVERIFY(testsupport::clickCell(grid, row, field));
    widgets::GridView *v = grid->view();
    const QRect r = v->visualRect(v->model()->index(row, grid->currentColumn()));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

QString row(db::Connection &con, const QString &ckd)
{
    // The columns come back joined by '|' in this order, with a NULL flag read as 0: deliverer,
    // acknowledgement text, acknowledged, unsigned, reason given, reason, customer attribute. The
    // loop's 7 must match the select list. An unknown note gives an empty string.
    auto r = con.exec(QStringLiteral("select fstrHZSignMan, fstrhzcontent, coalesce(fbitReply, 0), coalesce(fbitwq2, 0), "
                                     "coalesce(fbitwq1, 0), fstrReplyReason, fstr9 from OWarehouseMaster where CKD = :no"),
                      {{QStringLiteral("no"), ckd}});
    if (!r.next())
        return {};
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << r.value(i).toString();
    return out.join(u'|');
}
} // namespace

class DeliverySignBackTest : public QObject
{
    Q_OBJECT
private slots:
    void acknowledgementAndReason()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        auditedNotes(con);
        // Just one of the two entries, the 'HZD' one, may appear in the deliverers' list; the
        // script below gives up when it finds another count.
        con.execute(QStringLiteral("insert into BzStyle (BzCode, BzName) values ('HZD', '陈师傅'), ('CKD', '内销')"));
        ClearWindowRegistry();
        RegisterSalesWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // A reference to the window's own dataset, so the later checks see what the window holds
        // without running a query of their own.
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(notes(rows), (QStringList{"CKD1", "CKD2"}));

        // First use: confirming without a deliverer is refused; the deliverer picked from the list.
        int step = 0;
        // Set before the double click, because the dialog runs inside it. Returning 0 gives up
        // early, and step then tells how far the script came.
        dlg.onModal([&](QWidget *window) {
            auto *d = qobject_cast<TMarket_receipt_DocuFrm *>(window);
            if (!d)
                return 0;
            d->show();
            testsupport::activate(d);
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
            ++step;
            d->SendGoodEdt->setFocus();
            QTest::keyClick(d->SendGoodEdt, Qt::Key_F2);
            if (!d->sListGrd->isVisible() || d->sListGrd->dataSet()->recordCount() != 1)
                return 0;
            testsupport::clickCell(d->sListGrd, 0, QStringLiteral("BzName"));
            ++step;
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
            d->hide();
            return d->result();
        });
        doubleClickCell(w->DBGridEh1, 0, QStringLiteral("fstrCustomerName"));
        QCOMPARE(step, 2);
        // One message in all: the first OK was refused and the second, with a deliverer, accepted.
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{"'送货人'不能为空"});
        QCOMPARE(row(con, QStringLiteral("CKD1")), QStringLiteral("陈师傅||1|0|0||重点客户"));
        // Without a refresh the note stays listed; a refresh takes it away.
        QCOMPARE(rows.recordCount(), 2);

        // Second use: the dialog keeps the deliverer; "无签收" marks the acknowledgement unsigned.
        dlg.onModal([&](QWidget *window) {
            auto *d = qobject_cast<TMarket_receipt_DocuFrm *>(window);
            if (!d)
                return 0;
            d->show();
            testsupport::activate(d);
            QTest::mouseClick(d->RadioButton3, Qt::LeftButton);
            // No focus is set here: the keys go where the click on the radio button left it, and
            // they land behind the text 无签收.
            testsupport::typeKeys(QStringLiteral(",收货人不在"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
            d->hide();
            return d->result();
        });
        // CKD2 is still row 1, because the list has not been refreshed since CKD1 was
        // acknowledged.
        doubleClickCell(w->DBGridEh1, 1, QStringLiteral("fstrCustomerName"));
        QCOMPARE(row(con, QStringLiteral("CKD2")), QStringLiteral("陈师傅|无签收,收货人不在|1|1|0||重点客户"));
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        QVERIFY(rows.isEmpty());
        w->close();

        // The unsigned one waits for its reason; the reason leaves the customer attribute alone.
        auto *r = qobject_cast<TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_ReplyNoSign_ListRepFrm")));
        r->show();
        QVERIFY(QTest::qWaitForWindowExposed(r));
        // CKD1 is not listed, its unsigned flag having stayed 0.
        QCOMPARE(notes(*r->listQuery()), QStringList{"CKD2"});
        dlg.onModal([&](QWidget *window) {
            auto *d = qobject_cast<TMarket_ReasonFrm *>(window);
            if (!d)
                return 0;
            d->show();
            testsupport::activate(d);
            d->Memo1->setFocus();
            testsupport::typeKeys(QStringLiteral("仓库已补签"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
            d->hide();
            return d->result();
        });
        doubleClickCell(r->DBGridEh1, 0, QStringLiteral("fstrCustomerName"));
        // Compared with the row before, the reason is filled in and its flag goes from 0 to 1; the
        // rest must be unchanged.
        QCOMPARE(row(con, QStringLiteral("CKD2")), QStringLiteral("陈师傅|无签收,收货人不在|1|1|1|仓库已补签|重点客户"));
        QTest::mouseClick(r->sbtn_print, Qt::LeftButton);
        QVERIFY(r->listQuery()->isEmpty());
        r->close();
    }
};

TAVREL_TEST(DeliverySignBackTest);
#include "DeliverySignBackTest.moc"
