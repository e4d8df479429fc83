#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "jobticket/Manu_TicketList_Rules.h"
#include "sales/Manu_TicketOpenTasks_ListUnt.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "stores/Stora_ProductInStorage_Rules.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "tests/simple/SimpleTicketFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QMap>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace simplefixture;

namespace {

QVariant at(const db::DataSet &ds, int row, const char *field)
{
    return ds.valueAt(row, ds.fieldIndex(QLatin1String(field)));
}

// Runs the next modal show of a target window: reads what it holds, then closes it unsaved.
template<class F>
void onTarget(ScriptedDialogService &dlg, F &&read)
{
    dlg.onModal([read](QWidget *w) {
        auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
        if (doc)
            read(*doc);
        if (doc && doc->master()->isEditing())
            doc->master()->cancel();
        return 0;
    });
}

// "item=figure,..." of a map of figures by item.
QString itemFigures(const QMap<QString, double> &figures)
{
    QStringList out;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return out.join(u',');
}

} // namespace

class SimpleHandOverTest : public QObject
{
    Q_OBJECT
private slots:
    // Three lines, one delivered in part: three delivery lines, the partial one with the rest at
    // the line price; a monthly term of day 31 into April gives 28 April; the line already on an
    // audited note is asked about first.
    void delivery()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con, QDate(2026, 3, 10));
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1")); // delivery by job ticket
        storeTicket(con, QStringLiteral("T1"), false);
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID) values ('CKD9', -1, 'C1');\n"
                                         "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId, fstrProductID, fdblProductPrice) "
                                         "values ('CKD9', 1, 'T1', 'P1', 0.5);\n"));
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("T1"));
        QVERIFY(testsupport::activate(w));

        // "No" to the repeat question ends the command before any window is touched.
        dlg.answerYesNo(false);
        w->DeliveryItm->trigger();
        QCOMPARE(dlg.texts(Kind::YesNo).value(0), QStringLiteral("此单据已经送货，单号为:CKD9,是否继续送货？"));
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());

        QStringList lines;
        QDate settle;
        QString source, kind;
        dlg.answerYesNo(true);
        onTarget(dlg, [&](TVazozodarir_OperationDocuFrm &note) {
            const db::DataSet &d = *note.detail();
            for (int r = 0; r < d.recordCount(); ++r)
                lines << QStringLiteral("%1:%2:%3:%4")
                             .arg(at(d, r, "fstrProductID").toString())
                             .arg(at(d, r, "fdblProductQuantity").toDouble())
                             .arg(at(d, r, "fddbl1").toDouble())
                             .arg(at(d, r, "FstrSrcId").toString());
            settle = note.master()->value(QStringLiteral("fdatJsdate")).toDate();
            source = note.master()->value(QStringLiteral("fstr4")).toString();
            kind = at(d, 0, "fstrSrcType").toString();
        });
        w->DeliveryItm->trigger();
        // Line 3 is P1's inner part: the product goes over once, with what is left to deliver.
        QCOMPARE(lines, (QStringList{"P1:600:300:T1", "P2:200:90:T1"}));
        QCOMPARE(settle, QDate(2026, 4, 28));
        QCOMPARE(source, QStringLiteral("基于工单T1"));
        QCOMPARE(kind, QStringLiteral("GZD"));
        // The ticket itself is unchanged.
        QCOMPARE(figure(con, QStringLiteral("select fdbl3 from WorkbillProduct where GZD = :no and fintOrder = 1"), QStringLiteral("T1")), 400.0);
        w->close();
    }

    // A ticket typed in its window stores no line amount: the delivery note and the receipt
    // take quantity times price (1,000 at the last delivered 0.5 is 500), and the note's header
    // total is its lines' sum.
    void typedTicketAmounts_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("送货单") << QStringLiteral("delivery");
        QTest::newRow("成品入库") << QStringLiteral("receipt");
    }
    void typedTicketAmounts()
    {
        QFETCH(QString, target);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1")); // delivery by job ticket
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID, fdatMakeDate) "
                                         "values ('CKD8', -1, 'C1', '2026-01-05 08:00:00');\n"
                                         "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId, fstrProductID, fdblProductPrice) "
                                         "values ('CKD8', 1, 'OLD', 'P1', 0.5);\n"));
        ScriptedDialogService dlg;
        const QString no = typeTicket(dlg, {TypedLine{QStringLiteral("封面"), QStringLiteral("1000"), QStringLiteral("787"),
                                                      QStringLiteral("1092"), QStringLiteral("500")}});
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(figure(con, QStringLiteral("select fdblProductPrice from WorkbillProduct where GZD = :no"), no), 0.5);
        auto *w = qobject_cast<simple::TManu_Printing_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm")));
        QVERIFY(w);
        QStringList lines;
        double header = -1;
        onTarget(dlg, [&](TVazozodarir_OperationDocuFrm &doc) {
            const db::DataSet &d = *doc.detail();
            for (int r = 0; r < d.recordCount(); ++r) {
                if (target == QLatin1String("delivery"))
                    lines << QStringLiteral("%1:%2:%3:%4")
                                 .arg(at(d, r, "fdblProductQuantity").toDouble())
                                 .arg(at(d, r, "fddbl1").toDouble())
                                 .arg(at(d, r, "fdblProductMoney").toDouble())
                                 .arg(at(d, r, "Fdbljs").toDouble());
                else
                    lines << QStringLiteral("%1:%2:%3")
                                 .arg(at(d, r, "fddblProductQuantity").toDouble())
                                 .arg(at(d, r, "fdblProductPrice").toDouble())
                                 .arg(at(d, r, "fdblProductMoney").toDouble());
            }
            header = doc.master()->value(QStringLiteral("fdbl1")).toDouble();
        });
        if (target == QLatin1String("delivery")) {
            w->DeliveryItm->trigger();
            QCOMPARE(lines, QStringList{QStringLiteral("1000:500:500:0")});
            QCOMPARE(header, 500.0);
        } else {
            w->ReceiptItm->trigger();
            QCOMPARE(lines, QStringList{QStringLiteral("1000:0.5:500")});
        }
        w->close();
    }

    // Own paper in tons (factor 80, 787*1092, 1000 sheets) gives 0.06875232 t; the customer's own
    // material gives no line; every line names the ticket.
    void requisition()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        storeTicket(con, QStringLiteral("T2"), true);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("T2"));
        QVERIFY(testsupport::activate(w));
        QStringList lines;
        QString drawer;
        onTarget(dlg, [&](TVazozodarir_OperationDocuFrm &req) {
            const db::DataSet &d = *req.detail();
            for (int r = 0; r < d.recordCount(); ++r)
                lines << QStringLiteral("%1:%2:%3:%4:%5")
                             .arg(at(d, r, "fstrProductID").toString(), at(d, r, "fstrjch").toString(),
                                  QString::number(at(d, r, "fdblProductQuantity").toDouble(), 'g', 10), at(d, r, "fdstr1").toString(),
                                  at(d, r, "fstrWarehouseName").toString());
            drawer = req.master()->value(QStringLiteral("fstrDrawMatName")).toString();
        });
        w->RequisitionItm->trigger();
        QCOMPARE(lines, (QStringList{"M1:封面:0.06875232:T2:纸仓", "M1:内页:0.03437616:T2:纸仓"}));
        QCOMPARE(drawer, LoginUserName);
        w->close();
    }

    // A size that cannot be read leaves that line's quantity empty and the hand-over goes on: the
    // good line after it keeps its quantity, and the requisition is shown with both. The sheets
    // go over in sheets though the paper is kept in tons.
    void requisitionGoesOnPastBadSize()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        const QString no = typeTicket(dlg, {TypedLine{QStringLiteral("封面"), QStringLiteral("1000"), QStringLiteral("787"), QString(),
                                                      QStringLiteral("500")},
                                            TypedLine{QStringLiteral("内页"), QStringLiteral("1000"), QStringLiteral("787"),
                                                      QStringLiteral("1092"), QStringLiteral("1000")}});
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillProduct where GZD = :no"), no), 2);
        auto *w = qobject_cast<simple::TManu_Printing_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm")));
        QVERIFY(w);
        QStringList lines;
        onTarget(dlg, [&](TVazozodarir_OperationDocuFrm &req) {
            const db::DataSet &d = *req.detail();
            for (int r = 0; r < d.recordCount(); ++r) {
                const QVariant q = at(d, r, "fdblProductQuantity");
                lines << QStringLiteral("%1:%2:%3:%4%5")
                             .arg(at(d, r, "fstrjch").toString(), at(d, r, "fstrProductStyle").toString(),
                                  q.isNull() ? QStringLiteral("-") : QString::number(q.toDouble(), 'g', 10))
                             .arg(at(d, r, "fdbl5").toDouble())
                             .arg(at(d, r, "fstr5").toString());
            }
        });
        w->RequisitionItm->trigger();
        QCOMPARE(dlg.texts(Kind::Modal).last(), QStringLiteral("TStora_RecMater_DocuFrm"));
        QCOMPARE(lines, (QStringList{"封面:787*:-:500张", "内页:787*1092:0.06875232:1000张"}));
        w->close();
    }

    // A receipt line for each product with the ticket number (P1's two parts give one line); the
    // copy to a new ticket carries the lines with their delivered quantity and the post-press
    // rows under the new number.
    void receiptAndCopy()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        storeTicket(con, QStringLiteral("T3"), true);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("T3"));
        QVERIFY(testsupport::activate(w));
        QStringList lines;
        onTarget(dlg, [&](TVazozodarir_OperationDocuFrm &receipt) {
            const db::DataSet &d = *receipt.detail();
            for (int r = 0; r < d.recordCount(); ++r)
                lines << QStringLiteral("%1:%2:%3").arg(at(d, r, "fstrProductID").toString())
                             .arg(at(d, r, "fddblProductQuantity").toDouble())
                             .arg(at(d, r, "fstr1").toString());
        });
        w->ReceiptItm->trigger();
        QCOMPARE(lines, (QStringList{"P1:1000:T3", "P2:200:T3"}));

        w->NewTicketItm->trigger();
        QCOMPARE(w->master()->state(), db::DataSet::State::Insert);
        const QString copy = w->master()->value(QStringLiteral("GZD")).toString();
        QVERIFY(copy != QLatin1String("T3"));
        QCOMPARE(w->master()->value(QStringLiteral("fstrStatus")).toString(), QStringLiteral("未定"));
        QCOMPARE(w->detail()->recordCount(), 3);
        QCOMPARE(at(*w->detail(), 0, "fdblProductQuantity").toDouble(), 1000.0);
        QCOMPARE(at(*w->detail(), 0, "fdbl3").toDouble(), 400.0);
        QCOMPARE(at(*w->detail(), 0, "fdblCarriedDelivered").toDouble(), 400.0);
        QCOMPARE(w->PostQry->recordCount(), 1);
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :no and fstrGx = '覆膜'"), copy), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillProduct where GZD = :no"), copy), 3);
        QCOMPARE(figure(con, QStringLiteral("select fdblLSMoney from WorkbillProduct where GZD = :no and fintOrder = 1"), copy), 50.0);
        QCOMPARE(figure(con, QStringLiteral("select sum(coalesce(fdbl3, 0)) from WorkbillProduct where GZD = :no"), copy), 400.0);
        QCOMPARE(figure(con, QStringLiteral("select sum(fdblCarriedDelivered) from WorkbillProduct where GZD = :no"), copy), 400.0);
        QCOMPARE(figure(con, QStringLiteral("select fdbl3 from WorkbillProduct where GZD = :no and fintOrder = 1"), QStringLiteral("T3")),
                 400.0);
        w->close();
    }


    // A ticket of one product in two parts (a box's lid and its tray, 3,000 each), typed in its
    // window, finished and 2,000 of it delivered on a note pushed from it: the delivery plan
    // shows the product once, with its 2,000 delivered; the delivery note's ticket pickers and
    // the finished-goods receipt's ticket lines offer it once. A product's lowest line is where
    // the audits book its quantities.
    void listsShowTheProductOnce()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        OpenItemTolerance = 1;
        ScriptedDialogService dlg;
        const QString no = typeTicket(dlg, {TypedLine{QStringLiteral("封面"), QStringLiteral("3000"), QStringLiteral("787"),
                                                      QStringLiteral("1092"), QStringLiteral("500")},
                                            TypedLine{QStringLiteral("内页"), QStringLiteral("3000"), QStringLiteral("787"),
                                                      QStringLiteral("1092"), QStringLiteral("500")}});
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillProduct where GZD = :no"), no), 2);
        auto *w = qobject_cast<simple::TManu_Printing_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm")));
        QVERIFY(w);
        QCoreApplication::processEvents();
        dlg.answerYesNo(true);
        QTest::mouseClick(w->CheckBtn, Qt::LeftButton);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no and fbitIsCheck <> 0"), no), 1);
        QString refusal = QStringLiteral("no note");
        dlg.onModal([&](QWidget *win) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (!note)
                return 0;
            testsupport::activate(note);
            refusal.clear();
            if (!testsupport::typeIntoCell(note->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("2000")))
                refusal = QStringLiteral("the quantity cell took no typing");
            dlg.answerYesNo(true);
            dlg.answerYesNo(true);
            QTest::mouseClick(note->SpeedButton3, Qt::LeftButton);
            if (refusal.isEmpty() && !note->master()->value(QStringLiteral("fbitIsCheck")).toBool())
                refusal = QStringLiteral("not audited: ") + dlg.texts(Kind::Message).join(u'|');
            note->close();
            return 0;
        });
        w->DeliveryItm->trigger();
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        w->close();

        // The delivery plan as the main window opens it.
        for (const auto &[name, done] : {std::pair{"TManu_NotDeliverGoodsTechnologyBills_ListRepFrm", "3000/2000"}}) {
            auto *list = qobject_cast<TManu_TicketOpenTasks_ListRepFrm *>(EnsureRegisteredWindow(QLatin1String(name)));
            QVERIFY2(list, name);
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list));
            const bool delivery = QLatin1String(name).contains(QLatin1String("Deliver"));
            db::DataSet &rows = *list->listQuery();
            QStringList shown;
            for (int r = 0; r < rows.recordCount(); ++r)
                if (at(rows, r, "GZD").toString().trimmed() == no)
                    shown << QStringLiteral("%1/%2").arg(at(rows, r, "fdblProductQuantity").toDouble())
                                 .arg(at(rows, r, delivery ? "Fdbl3" : "Fdbl1").toDouble());
            QCOMPARE(shown, QStringList{QString::fromLatin1(done)});
            list->close();
        }
        // The pickers that offer the ticket's products.
        const auto rowsOf = [&con, &no](const QString &sql, const QVariantMap &params) {
            int n = 0;
            auto r = con.exec(sql, params);
            while (r.next())
                n += r.value(QStringLiteral("GZD")).toString().trimmed() == no;
            return n;
        };
        QCOMPARE(rowsOf(ticketlist::UndeliveredTicketsSql(false), {}), 1);
        QCOMPARE(rowsOf(delivery::OpenTicketsStatement(), {{QStringLiteral("customer"), QStringLiteral("C1")}}), 1);
        QCOMPARE(rowsOf(productreceipt::TicketItemsSql(), {{QStringLiteral("gzd"), no}}), 1);
    }

    // Every copy-to item of the ticket, over a ticket whose product P1 has two parts (1,000
    // pieces, 400 delivered, 300 received) beside P2 of one part: what each target carries per
    // item is what the stored ticket gives it. A note or a receipt takes each product once, at
    // what is left of it; the requisition each part's own paper at its sheets; a copy each line.
    void everyPushCarriesTheProductOnce()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1")); // delivery by job ticket
        const auto options = qScopeGuard([] { OptionList.remove(QStringLiteral("YbszCbm12")); });
        storeTicket(con, QStringLiteral("T4"), true);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl1 = 300 where GZD = 'T4' and fintOrder = 1"));
        // What each target is to carry, per item, worked out from the stored ticket: a product
        // is its lowest line of the item and size (where the audits book it).
        const QString product = QStringLiteral(
            "from WorkbillProduct w where w.GZD = 'T4' and w.fintOrder = (select min(p.fintOrder) from WorkbillProduct p "
            "where p.GZD = w.GZD and p.fstrProductID = w.fstrProductID and p.fstrProductStyle = w.fstrProductStyle)");
        const QMap<QString, QString> expectedSql{
            {QStringLiteral("N_Market_DeliverGoods_DocuFrm"),
             QStringLiteral("select w.fstrProductID, w.fdblProductQuantity - coalesce(w.fdbl3, 0) ") + product},
            {QStringLiteral("N_Stora_ProductInStorage_DocuFrm"),
             QStringLiteral("select w.fstrProductID, w.fdblProductQuantity - coalesce(w.Fdbl1, 0) ") + product},
            {QStringLiteral("N_Stora_RecMater_DocuFrm"),
             QStringLiteral("select FstrMatId, fdblMatQty from WorkbillProduct where GZD = 'T4' and FstrThing = '本厂纸'")},
            {QStringLiteral("N_Manu_Printing_DocuFrm"),
             QStringLiteral("select fstrProductID, fdblProductQuantity from WorkbillProduct where GZD = 'T4'")},
        };
        // The column of the target's lines that holds the carried figure.
        const QMap<QString, const char *> carried{{QStringLiteral("N_Market_DeliverGoods_DocuFrm"), "fdblProductQuantity"},
                                                  {QStringLiteral("N_Stora_ProductInStorage_DocuFrm"), "fddblProductQuantity"},
                                                  {QStringLiteral("N_Stora_RecMater_DocuFrm"), "fdbl5"},
                                                  {QStringLiteral("N_Manu_Printing_DocuFrm"), "fdblProductQuantity"}};
        const auto sums = [](const db::DataSet &d, const char *field) {
            QMap<QString, double> out;
            for (int r = 0; r < d.recordCount(); ++r) {
                const QString item = at(d, r, "fstrProductID").toString().trimmed();
                if (!item.isEmpty())
                    out[item] += at(d, r, field).toDouble();
            }
            return out;
        };
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("T4"));
        QVERIFY(testsupport::activate(w));
        int reached = 0;
        const QList<QAction *> items = w->CopyToPop->actions();
        for (QAction *item : items) {
            const QString name = item->objectName();
            if (item->isSeparator())
                continue;
            QVERIFY2(expectedSql.contains(name), qPrintable(QStringLiteral("copy-to item %1 (%2) is not checked").arg(name, item->text())));
            QMap<QString, double> expected;
            auto q = con.exec(expectedSql.value(name));
            while (q.next())
                if (q.value(1).toDouble() > 0)
                    expected[q.value(0).toString().trimmed()] += q.value(1).toDouble();
            QMap<QString, double> got;
            bool shown = false;
            // The copy opens in the ticket's own window; every other target is shown on its own.
            const bool copy = name == QLatin1String("N_Manu_Printing_DocuFrm");
            if (!copy)
                onTarget(dlg, [&](TVazozodarir_OperationDocuFrm &doc) {
                    got = sums(*doc.detail(), carried.value(name));
                    shown = true;
                });
            item->trigger();
            if (copy) {
                got = sums(*w->detail(), carried.value(name));
                shown = w->master()->state() == db::DataSet::State::Insert;
                w->master()->cancel();
                w->OpenBill(QStringLiteral("T4"));
            }
            QVERIFY2(shown, qPrintable(name));
            QVERIFY2(got == expected, qPrintable(QStringLiteral("%1: carried %2, the ticket gives %3")
                                                     .arg(name, itemFigures(got), itemFigures(expected))));
            ++reached;
        }
        qInfo("copy-to items checked: %d of %d", reached, int(expectedSql.size()));
        QCOMPARE(reached, int(expectedSql.size()));
        w->close();
    }

    // A ticket of 1,000 delivered 400 on an audited note, copied: the copy carries the 400, its
    // delivery push hands over the 600 left, and that note's audit brings the copy to 1,000. The
    // books agree: the copy's own deliveries are what it holds beyond the carried 400.
    void copyCarriesWhatWasDelivered()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1")); // delivery by job ticket
        const auto options = qScopeGuard([] { OptionList.remove(QStringLiteral("YbszCbm12")); });
        ScriptedDialogService dlg;
        const QString source = typeTicket(dlg, {TypedLine{QStringLiteral("封面"), QStringLiteral("1000"), QStringLiteral("787"),
                                                          QStringLiteral("1092"), QStringLiteral("500")}});
        QVERIFY2(!source.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        auto *w = qobject_cast<simple::TManu_Printing_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm")));
        QVERIFY(w);
        // A note is audited over a finished ticket only: the ticket shown is finished first, with
        // "单据完工" answered yes, once its saved state has reached the commands.
        const auto finish = [&](const QString &no) {
            QCoreApplication::processEvents();
            dlg.answerYesNo(true);
            QTest::mouseClick(w->CheckBtn, Qt::LeftButton);
            return count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no and fbitIsCheck <> 0"), no) == 1;
        };
        // The pushed note: its quantity as handed over, then (when typed) a new one, saved, which
        // audits it at once; what the note said instead when it was not audited.
        const auto deliver = [&](const QString &typed) {
            QString pushed;
            QString refusal;
            dlg.onModal([&, typed](QWidget *win) {
                auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
                if (!note)
                    return 0;
                testsupport::activate(note);
                pushed = QString::number(at(*note->detail(), 0, "fdblProductQuantity").toDouble());
                if (!typed.isEmpty() && !testsupport::typeIntoCell(note->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), typed))
                    refusal = QStringLiteral("the quantity cell took no typing");
                // "确定保存单据吗？", then "有金额为空的记录,确实保存吗?": the ticket's lines have no price.
                dlg.answerYesNo(true);
                dlg.answerYesNo(true);
                QTest::mouseClick(note->SpeedButton3, Qt::LeftButton);
                if (refusal.isEmpty() && !note->master()->value(QStringLiteral("fbitIsCheck")).toBool())
                    refusal = QStringLiteral("not audited: ") + dlg.texts(Kind::Message).join(u'|');
                note->close();
                return 0;
            });
            w->DeliveryItm->trigger();
            return refusal.isEmpty() ? pushed : refusal;
        };
        QVERIFY(finish(source));
        QCOMPARE(deliver(QStringLiteral("400")), QStringLiteral("1000"));
        QCOMPARE(figure(con, QStringLiteral("select fdbl3 from WorkbillProduct where GZD = :no"), source), 400.0);

        w->NewTicketItm->trigger();
        const QString copy = w->master()->value(QStringLiteral("GZD")).toString();
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QVERIFY2(w->master()->state() == db::DataSet::State::Browse, qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(figure(con, QStringLiteral("select fdbl3 from WorkbillProduct where GZD = :no"), copy), 400.0);
        QVERIFY(finish(copy));
        QCOMPARE(deliver(QString()), QStringLiteral("600"));
        QCOMPARE(figure(con, QStringLiteral("select fdbl3 from WorkbillProduct where GZD = :no"), copy), 1000.0);
        QCOMPARE(figure(con, QStringLiteral("select fdbl3 from WorkbillProduct where GZD = :no"), source), 400.0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from OWarehouseMaster where fbitIsCheck <> 0 and CKD <> :no"), QString()), 2);
        QCOMPARE(testsupport::checkLedgerInvariants(con, {QStringLiteral("delivered-on-ticket")}), QStringList());
        w->close();
    }
};

TAVREL_TEST(SimpleHandOverTest);
#include "SimpleHandOverTest.moc"
