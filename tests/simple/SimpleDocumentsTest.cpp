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
};

TAVREL_TEST(SimpleDocumentsTest);
#include "SimpleDocumentsTest.moc"
