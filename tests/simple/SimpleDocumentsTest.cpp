// The simple edition's documents typed as an office types them: a requisition made by hand, the
// delivery note's first line, Tab through the line grids.
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "tests/simple/SimpleTicketFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDialog>
#include <QPushButton>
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

// The next picker shown: its first row ticked (a ticking picker) or current, then OK; the
// document is in front again afterwards, as after a modal dialog.
void pickFirstRow(ScriptedDialogService &dlg, QWidget *doc)
{
    dlg.onModal([doc](QWidget *picker) {
        auto *ok = picker->findChild<QPushButton *>(QStringLiteral("BtnOk"));
        if (!ok)
            return int(QDialog::Rejected);
        testsupport::activate(picker);
        if (auto *grid = picker->findChild<widgets::DataGrid *>(QStringLiteral("SelGrd")))
            testsupport::clickCell(grid, 0, grid->column(0)->fieldName());
        QTest::mouseClick(ok, Qt::LeftButton);
        picker->hide();
        testsupport::activate(doc);
        return int(QDialog::Accepted);
    });
}

QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

} // namespace

class SimpleDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    // A requisition made by hand for a sized paper: the picker gives no size, the size cell's
    // drop-down offers the paper's stock sizes; the chosen one converts the typed sheets and the
    // bill is saved.
    void requisitionSizeFromStock()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrOhName) "
                                   "values ('M1', '铜版纸128g', '889*1194', '01', '纸仓')"));
        con.execute(QStringLiteral("insert into Warehouse (WhCode, WhName) values ('01', '纸仓')"));
        ScriptedDialogService dlg;
        auto *req = RegisteredDocumentWindow(QStringLiteral("TStora_RecMater_DocuFrm"));
        QVERIFY(req);
        QVERIFY(testsupport::activate(req));
        QVERIFY(req->master()->append());
        widgets::DataGrid *g = req->DBGridEh1;
        pickFirstRow(dlg, req);
        QVERIFY(testsupport::clickCellButton(g, 0, QStringLiteral("fstrProductID")));
        const db::DataSet &d = *req->detail();
        QCOMPARE(at(d, 0, "fstrProductID").toString(), QStringLiteral("M1"));
        QVERIFY(testsupport::clickCellButton(g, 0, QStringLiteral("fstrProductStyle")));
        // The drop-down has the focus, on its first size; Down and Enter take the second.
        QWidget *drop = QApplication::focusWidget();
        QVERIFY2(drop && !g->isAncestorOf(drop) && drop->window() != req->window(), qPrintable(testsupport::focusName()));
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QCOMPARE(req->detail()->value(QStringLiteral("fstrProductStyle")).toString(), QStringLiteral("889*1194"));
        QVERIFY(testsupport::typeIntoCell(g, 0, QStringLiteral("fdbl5"), QStringLiteral("1000")));
        QCOMPARE(QString::number(at(d, 0, "fdblProductQuantity").toDouble(), 'g', 10), QStringLiteral("0.08491728"));
        pickFirstRow(dlg, req);
        QVERIFY(testsupport::clickCellButton(g, 0, QStringLiteral("fstrWarehouseName")));
        dlg.answerYesNo(true);
        QTest::mouseClick(req->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!req->master()->isEditing(), qPrintable(lastMessage(dlg)));
        QCOMPARE(count(con, QStringLiteral("select count(*) from DrawMatDetail where fstrProductStyle = :no"), QStringLiteral("889*1194")),
                 1);
        req->close();
    }

    // The ticket's material size from the purchase sizes: the choice fills width and length,
    // not the size's name.
    void ticketSizeFromPurchaseSizes()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblWidth, fdblLength) values "
                                   "('大度', '采购', 889, 1194), ('正度', '采购', 787, 1092), ('卷筒', '其它', 1, 1)"));
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(w && testsupport::activate(w));
        QVERIFY(testsupport::clickCellButton(w->DBGridEh1, 0, QStringLiteral("FstrMatWidth")));
        QWidget *drop = QApplication::focusWidget();
        QVERIFY2(drop && drop->window() != w->window(), qPrintable(testsupport::focusName()));
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QCOMPARE(w->detail()->value(QStringLiteral("FstrMatWidth")).toString(), QStringLiteral("787"));
        QCOMPARE(w->detail()->value(QStringLiteral("FstrMatLength")).toString(), QStringLiteral("1092"));
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // A note started with 新增 opens on one blank line to type into.
    void deliveryNoteOpensOnBlankLine()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        auto *note = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
        QVERIFY(note);
        QVERIFY(testsupport::activate(note));
        QVERIFY(note->addBtn->isVisible());
        QTest::mouseClick(note->addBtn, Qt::LeftButton);
        QCOMPARE(note->master()->state(), db::DataSet::State::Insert);
        QCOMPARE(note->detail()->recordCount(), 1);
        QCOMPARE(note->DBGridEh1->currentRow(), 0);
        dlg.answerYesNoCancel(AnswerNo);
        note->close();
    }

    // Tab from a figure goes on to the next cell that takes one, over the shown-only columns
    // (the ticket's delivered quantity, the note's unit); the figure typed next is kept there.
    void tabGoesToEditableCell_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("工单 生产数") << QStringLiteral("TManu_Printing_DocuFrm") << QStringLiteral("fdblProductQuantity")
                                 << QStringLiteral("FstrGx");
        QTest::newRow("送货单 赠送数量") << QStringLiteral("TMarket_DeliverGoods_DocuFrm") << QStringLiteral("fstrobligate2")
                                    << QStringLiteral("fdblProductPrice");
    }
    void tabGoesToEditableCell()
    {
        QFETCH(QString, window);
        QFETCH(QString, from);
        QFETCH(QString, to);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        auto *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        QVERIFY(testsupport::activate(doc));
        QTest::mouseClick(doc->addBtn, Qt::LeftButton);
        QVERIFY(doc->master()->state() == db::DataSet::State::Insert);
        QCOMPARE(doc->detail()->recordCount(), 1);
        // The note's lines are typed for a customer.
        if (auto *customer = doc->findChild<QToolButton *>(QStringLiteral("CustomerBtn"))) {
            pickFirstRow(dlg, doc);
            QTest::mouseClick(customer, Qt::LeftButton);
            QVERIFY2(!doc->master()->value(QStringLiteral("fstrCustomerID")).toString().isEmpty(),
                     qPrintable(dlg.texts(Kind::Message).join(u'|')));
        }
        widgets::DataGrid *g = doc->DBGridEh1;
        QVERIFY(testsupport::typeIntoCell(g, 0, from, QStringLiteral("7")));
        QVERIFY2(g->column(g->currentColumn())->fieldName() == to,
                 qPrintable(g->column(g->currentColumn())->fieldName() + u'|' + dlg.texts(Kind::Message).join(u'|')));
        testsupport::typeKeys(QStringLiteral("8"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(doc->detail()->value(to).toString(), QStringLiteral("8"));
        dlg.answerYesNoCancel(AnswerNo);
        doc->close();
    }
};

TAVREL_TEST(SimpleDocumentsTest);
#include "SimpleDocumentsTest.moc"
