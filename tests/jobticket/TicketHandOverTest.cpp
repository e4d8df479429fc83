// The job ticket's materials page and its hand-overs: materials added, picked and deleted by
// hand; the requisition ("领料单") with each material converted into its stock unit; the delivery
// note ("送货单") and the finished-goods receipt ("成品入库单") of the current product line. The
// targets are the stores' and sales' own windows, reached through the registry.
#include "database/Schema.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketHandOver_Rules.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "sales/SalesWindows.h"
#include "stores/StoresWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
struct Rights
{
    // Parent of the actions: it makes them findable as its children and deletes them with it.
    QWidget main;
    explicit Rights(bool edit = true)
    {
        for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_DelAct", "Manu_Printing_DocuFrm_AddAct",
                              "Manu_Printing_DocuFrm_CheckAct", "Manu_Printing_DocuFrm_PrintAct",
                              "Market_DeliverGoods_DocuFrm_AddAct", "Stora_RecMater_DocuFrm_AddAct",
                              "Stora_ProductInStorage_DocuFrm_AddAct"}) {
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
            act->setEnabled(edit || QLatin1String(a) != QLatin1String("Manu_Printing_DocuFrm_EditAct"));
        }
        SetMainWindow(&main);
    }
    // The body runs before the member widget is destroyed, so the service never holds a pointer to
    // a dead main window.
    ~Rights() { SetMainWindow(nullptr); }
};

// First column of the first row. A statement without rows gives an invalid QVariant, which reads
// as 0 or as an empty string in the comparisons.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// Customer C01 (pays per bill in 30 days, tax 13 under "VAT13", currency by its name "人民币"),
// materials kept in kilograms, tonnes, square metres and pieces, and the audited ticket G1 with
// one product line (1000 to make at 0.5, 200 delivered) and its materials.
void seed(db::Connection &con)
{
    // The figures are chosen to be told apart: 1200 in fdblYwdQty, 1000 to make and 200 delivered,
    // so a target filled from the wrong column shows it. The opening stock is quantity times
    // price, as in 5 tonnes at 8000 = 40000. M5 has the size "787*" on purpose, with its second
    // measure left out. The ticket starts audited; a test that edits it must reopen it first.
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, fstrenglish, Fstrobligate2, Fstrfymc, fintDate, fdbl4, "
        "  fstrCWTaxGroup, fdbl5, fstrPaymentCondition, fstOfficePhotoNumber) values "
        "  ('C01', '华彩包装', '', '张业务', '按单据付款', 30, 0, 'VAT13', 13, 'P30', '0571-1');\n"
        "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, fstrProductInPrice) values "
        "  ('M1', '铜版纸', 'kg', 'kg', 80, 8), ('M2', '白板纸', '吨', '吨', 80, 8000), ('M3', '不干胶', 'm2', 'm2', 0, 2), "
        "  ('M4', '胶水', '个', '个', 0, 3), ('M5', '卷筒纸', 'kg', 'kg', 80, 8);\n"
        "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, fstrOhID, fstrohname, "
        "  fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
        "  ('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 5000, 5000, 40000), "
        "  ('M2', '白板纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '吨', 5000, 5, 40000), "
        "  ('M3', '不干胶', '50*70', '', '张', '01', '原料仓', '2020-01-01 00:00:00', 'm2', 5000, 500, 1000), "
        "  ('M4', '胶水', '500ml', '', '个', '01', '原料仓', '2020-01-01 00:00:00', '个', 5000, 5000, 15000), "
        "  ('M5', '卷筒纸', '787*', '', '卷', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 5000, 5000, 40000);\n"
        "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, "
        "  fstrManualID, fdatMakeDate) values ('G1', '已审核', '工单', 1, 'C01', '华彩包装', 'MW-1', '2024-03-01 00:00:00');\n"
        "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, "
        "  fstrProductStyle, fstrproductUnit, fstr5, fdblYwdQty, fdblProductQuantity, fdblProductPrice, FdblProductMoney, "
        "  Fdbl1, Fdbl3, FstrMemo) values "
        "  ('G1', 1, 'C01', '华彩包装', 'CP1', '彩盒', '100*80', '个', 'PO-7', 1200, 1000, 0.5, 500, 1000, 200, '加急');\n"));
}

void addMaterials(db::Connection &con)
{
    // One row for each way of converting: sheets to kilograms (M1), sheets to tonnes (M2), sheets
    // to square metres (M3), a quantity that stays as it is (M4) and a size that cannot be worked
    // out (M5). The rows belong to two parts, 盒身 and 标签, which the test of all copy-to items
    // relies on.
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFwzd, fstrProductID, fstrProductName, fstrProductStyle, "
        "  fdblProductQuantity, fstrproductUnit) values "
        "  ('G1', 1, '盒身', 1, 'M1', '铜版纸', '787*1092', 1000, '张'), "
        "  ('G1', 2, '盒身', 1, 'M2', '白板纸', '787*1092', 1000, '张'), "
        "  ('G1', 3, '标签', 1, 'M3', '不干胶', '50*70', 200, '张'), "
        "  ('G1', 4, '盒身', 1, 'M4', '胶水', '500ml', 20.4, '瓶'), "
        "  ('G1', 5, '盒身', 1, 'M5', '卷筒纸', '787*', 10, '卷');\n"));
}
} // namespace

// This is a macro and not a function because QSKIP and QVERIFY2 return from the function they
// stand in, which has to be the test itself. It also declares sdb, con, session and dlg as locals
// of the test, so they outlive the windows created after it. The guard empties the window registry
// and the options at the end of the test, also when a check fails half way; register windows and
// set options only after this line.
#define HANDOVER_ENV                                                                                                   \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seed(con);                                                                                                         \
    ScriptedDialogService dlg;                                                                                         \
    auto unregister = qScopeGuard([] {                                                                                 \
        ClearWindowRegistry();                                                                                         \
        OptionList.clear();                                                                                            \
    })

class TicketHandOverTest : public QObject
{
    Q_OBJECT
private slots:
    // "增加" on an open ticket appends a row for the ticked part; the "+" of "材料" takes the
    // picked material; the save stores it; a row left without material goes; "删除" removes.
    void materialsByHand()
    {
        HANDOVER_ENV;
        Rights rights;
        // The seeded ticket is audited and takes no changes, so it is reopened before the window
        // loads it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fstrStatus = '未定', fbitIsCheck = 0 where GZD = 'G1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('G1', 1, '封面'), ('G1', 2, '内页')"));
        // The order number 7 leaves a gap: the next row must get 8, one past the highest number,
        // where counting the rows would give 2.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fstrProductName) "
                                   "values ('G1', 7, 'M4', '胶水')"));
        // The material pick opens its window by this registered name, so the registration has to
        // come before the click on the cell button.
        RegisterWindow(QStringLiteral("TChoice_SelProductFrm"), WindowKind::Picker, [] { return new TChoice_SelProductFrm; });
        TManu_Printing_DocuFrm w;
        w.OpenBill(QStringLiteral("G1"));
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.MatDelItm->isVisible());
        // The materials page, as the person clicks its tab.
        QTabBar *tabs = w.PageControl1->tabBar();
        // A real click on the second tab, at the centre of its rectangle in the tab bar's own
        // coordinates. The grid has to be on the page in front before its cell button can be
        // clicked further down.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(w.PageControl1->currentWidget()->findChild<widgets::DataGrid *>(), w.MatGrd);
        // List rows count from 0, so item 1 is the second part, 内页. The new material row must take
        // its part from this tick.
        w.PartChk->item(1)->setCheckState(Qt::Checked);
        w.MatAddItm->trigger();
        db::DataSet &mat = *w.MatQry;
        // The row is still being inserted at this point, so the values checked next are the
        // defaults set by the append itself, before anything is typed or posted.
        QCOMPARE(mat.state(), State::Insert);
        QCOMPARE(mat.value(QStringLiteral("Fstr2")).toString(), QStringLiteral("内页"));
        QCOMPARE(mat.value(QStringLiteral("fintOrder")).toInt(), 8);
        QCOMPARE(mat.value(QStringLiteral("fbitFwzd")).toInt(), 1);
        QCOMPARE(mat.value(QStringLiteral("fbitFw")).toInt(), 0);
        // Adding a material must also put the ticket's header into edit, although no header field
        // was changed.
        QVERIFY(w.master()->isEditing());
        // The handler is set before the click because the picker runs modally inside it. What the
        // handler returns becomes the dialog's result; 0 stands for a cancelled pick and is
        // returned for a wrong window, a failed activation or a missing M1.
        dlg.onModal([](QWidget *win) {
            auto *p = qobject_cast<TChoice_SelProductFrm *>(win);
            if (!p)
                return 0;
            // The picker is shown and activated for real, since the OK button gets a mouse click
            // and not a direct call.
            p->show();
            if (!testsupport::activate(p) || !p->dataSet()->locate(QStringLiteral("fstrProductID"), QStringLiteral("M1")))
                return 0;
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            p->hide();
            // The result was set by the click on OK; passing it on lets the caller see the same
            // outcome as from a person's pick.
            return p->result();
        });
        QVERIFY2(testsupport::clickCellButton(w.MatGrd, mat.currentRow(), QStringLiteral("fstrProductName")),
                 qPrintable(testsupport::focusName()));
        QCOMPARE(mat.value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("铜版纸"));
        // A second row is started and left without material.
        w.MatAddItm->trigger();
        QCOMPARE(mat.value(QStringLiteral("fintOrder")).toInt(), 9);
        // Posting keeps the empty row 9 in the data set, so that it is the save that has to deal
        // with it and not a cancelled insert.
        mat.post();
        // The answer must be in place before the save, as a question would be asked inside that
        // call.
        dlg.answerYesNo(true);
        w.SaveCommand();
        QCOMPARE(w.master()->state(), State::Browse);
        // The filter on fintOrder above 7 leaves out the M4 row put in at the start. What remains
        // is the picked material with its part and its number, M1:内页:8.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrProductID || ':' || Fstr2 || ':' || fintOrder, ',' order by fintOrder) "
                                            "from WorkBillDetail where GZD = 'G1' and fintOrder > 7"))
                     .toString(),
                 QStringLiteral("M1:内页:8"));
        // "删除" takes the current row away.
        QVERIFY(mat.locate(QStringLiteral("fstrProductID"), QStringLiteral("M4")));
        w.MatDelItm->trigger();
        dlg.answerYesNo(true);
        w.SaveCommand();
        // Counted in the database after the save, since a row gone from the grid alone would not
        // prove that it was deleted.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = 'G1' and fstrProductID = 'M4'")).toInt(), 0);
    }

    // On a finished ticket the materials take no pick and "增加" does nothing; without the edit
    // right "删除" is not offered.
    void materialsOfFinishedTicket()
    {
        HANDOVER_ENV;
        // The ticket keeps its audited state from the seed here, and the edit right is taken away
        // as well.
        Rights rights(false);
        addMaterials(con);
        RegisterWindow(QStringLiteral("TChoice_SelProductFrm"), WindowKind::Picker, [] { return new TChoice_SelProductFrm; });
        TManu_Printing_DocuFrm w;
        w.OpenBill(QStringLiteral("G1"));
        QVERIFY(testsupport::activate(&w));
        QVERIFY(!w.MatDelItm->isVisible());
        // The count is taken from the loaded grid, so the check holds whatever number of materials
        // the ticket has.
        const int rows = w.MatQry->recordCount();
        w.MatAddItm->trigger();
        QCOMPARE(w.MatQry->recordCount(), rows);
        // Called directly, without the cell button, so the refusal is proved to sit in the method
        // itself. It must tell the person to take back the audit first, and it must not leave the
        // header in edit.
        w.MaterialPick();
        QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("不能修改，请先消审单据"));
        QCOMPARE(w.master()->state(), State::Browse);
    }

    // "领料单": one line per material in the stock unit (a size without its width leaves the
    // quantity empty and the hand-over goes on); the bill is saved, and a second push asks.
    void requisition()
    {
        HANDOVER_ENV;
        Rights rights;
        addMaterials(con);
        // The size of a self-adhesive material is read in centimetres: 50*70 is 0.5 m by 0.7 m.
        // The option and the global are both set before the ticket window is created.
        OptionList.insert(QStringLiteral("XsCbm14"), QStringLiteral("cm"));
        AdhesiveMaterialUnit = QStringLiteral("cm");
        RegisterStoresWindows();
        TManu_Printing_DocuFrm w;
        w.OpenBill(QStringLiteral("G1"));
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.RequisitionItm->isVisible());
        QStringList lines;
        QString savedNo;
        // Runs while the trigger below is waiting for the modal bill. It works in three steps:
        // note the lines as pushed, fill in the quantity that is missing, then save. The order
        // matters, because the lines must be noted before M5 is changed.
        dlg.onModal([&](QWidget *win) {
            auto *bill = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (!bill)
                return 0;
            db::DataSet &d = *bill->detail();
            for (int r = 0; r < d.recordCount(); ++r) {
                d.moveTo(r);
                // Rows without a material, such as a blank entry row, are not part of what was
                // pushed.
                if (d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
                    continue;
                const QVariant q = d.value(QStringLiteral("fdblProductQuantity"));
                // Ten significant digits keep 0.06875232 whole and drop the tail of binary
                // rounding, so the lines can be compared as text.
                lines << d.value(QStringLiteral("fstrProductID")).toString().trimmed() + QLatin1Char(':')
                             + (q.isNull() ? QStringLiteral("-") : QString::number(q.toDouble(), 'g', 10)) + QLatin1Char(':')
                             + d.value(QStringLiteral("fstr5")).toString().trimmed() + QLatin1Char(':')
                             + d.value(QStringLiteral("fstrjch")).toString().trimmed() + QLatin1Char(':')
                             + d.value(QStringLiteral("fstrslx")).toString().trimmed();
            }
            // What cannot be read is the person's to fill in before the save.
            for (int r = 0; r < d.recordCount(); ++r) {
                d.moveTo(r);
                if (d.value(QStringLiteral("fstrProductID")).toString().trimmed() == QLatin1String("M5")) {
                    // The field can only be set between edit and post; the post writes it to the
                    // row before the loop moves on.
                    d.edit();
                    d.setValue(QStringLiteral("fdblProductQuantity"), 5.0);
                    d.post();
                }
            }
            dlg.answerYesNo(true);
            bill->DataSetPost1Execute();
            // A header still in edit after the save means the save was refused. The number then
            // stays empty, and the check after the push fails with the messages that were shown.
            savedNo = bill->master()->isEditing() ? QString()
                                                  : bill->master()->value(QStringLiteral("LLD")).toString().trimmed();
            return 0;
        });
        w.RequisitionItm->trigger();
        // M1: 0.787 m x 1.092 m x 80 g x 1000 sheets = 68752.32 g, or 68.75232 kg. M2 is the same
        // paper kept in tonnes, so 0.06875232. M3: 0.5 m x 0.7 m x 200 sheets = 70 square metres.
        // M4 keeps its 20.4, but the line shows 个 where the ticket row says 瓶. M5 has no second
        // measure and so no quantity, yet its line is there.
        QCOMPARE(lines, (QStringList{"M1:68.75232:张:盒身:彩盒", "M2:0.06875232:张:盒身:彩盒", "M3:70:张:标签:彩盒",
                                     "M4:20.4:个:盒身:彩盒", "M5:-:卷:盒身:彩盒"}));
        QVERIFY2(!savedNo.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        // All five lines must be stored with the ticket's number, M5 included, now that its
        // quantity is filled in.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Kcgl_LLD_View where fdstr1 = 'G1'")).toInt(), 5);
        // The first material was drawn already: the next push asks, and No stops it.
        const int shown = dlg.texts(Kind::Modal).size();
        dlg.answerYesNo(false);
        w.RequisitionItm->trigger();
        // The question names the bill saved a moment ago, which ties the warning to that earlier
        // push.
        QVERIFY(dlg.texts(Kind::YesNo).last().startsWith(QStringLiteral("此物料已经领用，单号为:") + savedNo));
        // An unchanged count of modal windows proves that No stopped the push before a second bill
        // was opened.
        QCOMPARE(dlg.texts(Kind::Modal).size(), shown);
    }

    // Every copy-to item of a ticket whose product is made of two parts (盒身 and 标签, each with
    // its materials): what each target carries per item is what the stored ticket gives it. The
    // note takes the product once with what is left to deliver, the receipt and a copy its line
    // once, the requisition each material row once (in the material's own stock unit).
    void everyPushCarriesTheProductOnce()
    {
        HANDOVER_ENV;
        Rights rights;
        addMaterials(con);
        LoginDate = QDate(2024, 3, 10);
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterSalesWindows();
        RegisterStoresWindows();
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1")); // delivery by job ticket
        OptionList.insert(QStringLiteral("XsCbm14"), QStringLiteral("cm"));
        AdhesiveMaterialUnit = QStringLiteral("cm");
        // Guards the test itself: with a single part, a push that repeated the product for each
        // part would give the same result as a correct one.
        QCOMPARE(scalar(con, QStringLiteral("select count(distinct Fstr2) from WorkBillDetail where GZD = 'G1'")).toInt(), 2);
        // Per target: the statement giving item and figure from the stored ticket, and the
        // column of the target's lines summed per item ("" counts the lines).
        struct Carry
        {
            // The statement must return the item in its first column and the figure in its second.
            QString sql;
            const char *column;
        };
        // Keyed by the object name of the menu action. With the seed the expected figures are
        // CP1=800 for the note (1000 less 200 delivered), CP1=1000 for the receipt and the copy,
        // and 1 for each of M1 to M5 on the requisition. A new copy-to item needs an entry here,
        // or the loop below fails on it.
        const QMap<QString, Carry> members{
            {QStringLiteral("N_Market_DeliverGoods_DocuFrm"),
             {QStringLiteral("select fstrProductID, fdblProductQuantity - coalesce(Fdbl3, 0) from WorkbillProduct where GZD = 'G1'"),
              "fdblProductQuantity"}},
            // The push takes the line's whole quantity, as the ticket shows it.
            {QStringLiteral("N_Stora_ProductInStorage_DocuFrm"),
             {QStringLiteral("select fstrProductID, fdblProductQuantity from WorkbillProduct where GZD = 'G1'"), "fdblProductQuantity"}},
            {QStringLiteral("N_Stora_RecMater_DocuFrm"),
             {QStringLiteral("select fstrProductID, count(*) from WorkBillDetail where GZD = 'G1' group by fstrProductID"), ""}},
            {QStringLiteral("N_Manu_Printing_DocuFrm"),
             {QStringLiteral("select fstrProductID, fdblProductQuantity from WorkbillProduct where GZD = 'G1'"), "fdblProductQuantity"}},
        };
        // Sums one column per item over all lines, so a product carried twice shows as a doubled
        // figure: 1600 in place of 800.
        const auto carried = [](db::DataSet &d, const char *column) {
            QMap<QString, double> out;
            for (int r = 0; r < d.recordCount(); ++r) {
                d.moveTo(r);
                const QString item = d.value(QStringLiteral("fstrProductID")).toString().trimmed();
                // An empty column name starts with the terminating zero, which counts as false, so
                // each line then adds 1. A new key in the map starts at 0.
                if (!item.isEmpty())
                    out[item] += *column ? d.value(QLatin1String(column)).toDouble() : 1.0;
            }
            return out;
        };
        const auto text = [](const QMap<QString, double> &figures) {
            QStringList out;
            for (auto it = figures.cbegin(); it != figures.cend(); ++it)
                out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
            return out.join(u',');
        };
        TManu_Printing_DocuFrm w;
        w.OpenBill(QStringLiteral("G1"));
        QVERIFY(testsupport::activate(&w));
        int reached = 0;
        for (QAction *item : w.CopyToPop->actions()) {
            if (item->isSeparator())
                continue;
            const QString name = item->objectName();
            // An item without an entry stops the test, so nothing added to the menu can go
            // unchecked.
            QVERIFY2(members.contains(name), qPrintable(QStringLiteral("copy-to item %1 (%2) is not checked").arg(name, item->text())));
            const Carry c = members.value(name);
            QMap<QString, double> expected, got;
            // Read before the push, so the expectation comes from the ticket as stored and not
            // from anything the push may write.
            auto q = con.exec(c.sql);
            while (q.next())
                if (q.value(1).toDouble() > 0)
                    expected[q.value(0).toString().trimmed()] += q.value(1).toDouble();
            bool shown = false;
            const bool copy = name == QLatin1String("N_Manu_Printing_DocuFrm");
            // The copy shows its result in the ticket's own window, so only the other targets get
            // a handler. It captures locals of this loop pass by reference and has to run inside
            // the trigger below.
            if (!copy)
                dlg.onModal([&](QWidget *win) {
                    auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
                    if (!doc)
                        return 0;
                    got = carried(*doc->detail(), c.column);
                    shown = true;
                    // The target is only looked at: cancelling keeps it from being stored, so the
                    // ticket's figures stay the same for the items that follow.
                    if (doc->master()->isEditing())
                        doc->master()->cancel();
                    return 0;
                });
            // Opened anew for each item, because the copy leaves the window on the new ticket and
            // not on G1.
            w.OpenBill(QStringLiteral("G1"));
            item->trigger();
            if (copy) {
                // The copy is stored under a number of its own and opens in the ticket's window.
                shown = w.master()->value(QStringLiteral("GZD")).toString().trimmed() != QLatin1String("G1");
                got = carried(*w.detail(), c.column);
                if (w.master()->isEditing())
                    w.master()->cancel();
            }
            QVERIFY2(shown, qPrintable(name + QStringLiteral(": ") + dlg.texts(Kind::Message).join(u'|')));
            // The comparison is exact, which is sound here because the figures are whole numbers.
            // It fails on an item too many as well as on one missing.
            QVERIFY2(got == expected,
                     qPrintable(QStringLiteral("%1: carried %2, the ticket gives %3").arg(name, text(got), text(expected))));
            ++reached;
        }
        qInfo("copy-to items checked: %d of %d", reached, int(members.size()));
        // Catches the opposite case: a target listed above whose action is gone from the menu.
        QCOMPARE(reached, int(members.size()));
    }

    // "送货单" (offered when the plant delivers by job ticket): the header from the customer card,
    // the settlement date of its terms, and one line with what is still to deliver.
    void deliveryNote_data()
    {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("lineMoney");
        QTest::addColumn<double>("price");
        // 1000 to make less 200 delivered leaves 800, and 800 x 0.5 = 400.
        QTest::newRow("part delivered: the rest at the line's price") << 200.0 << 800.0 << 400.0 << 500.0 << 0.5;
        QTest::newRow("nothing delivered: the line's amount") << 0.0 << 1000.0 << 500.0 << 500.0 << 0.5;
        // A line amount the price does not give again (worked out from a quotation): the rest
        // carries its share of it, so the notes add up to the line.
        QTest::newRow("worked-out amount: the rest's share") << 200.0 << 800.0 << 402.4 << 503.0 << 0.503;
    }
    void deliveryNote()
    {
        QFETCH(double, delivered);
        QFETCH(double, quantity);
        QFETCH(double, money);
        QFETCH(double, lineMoney);
        QFETCH(double, price);
        HANDOVER_ENV;
        Rights rights;
        // Replaces the delivered quantity and the amount from the seed by those of the data row.
        // The price stays at 0.5 in all three cases.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl3 = :d, FdblProductMoney = :m where GZD = 'G1'"),
                    {{"d", delivered}, {"m", lineMoney}});
        LoginDate = QDate(2024, 3, 10);
        // The note is audited at its save: the login day lies in an account period.
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterSalesWindows();
        {
            // Without the option the note must not be offered. The window lives in a block of its
            // own and is gone before the option is set; a new one is then opened under the new
            // setting.
            TManu_Printing_DocuFrm other;
            other.OpenBill(QStringLiteral("G1"));
            QVERIFY(testsupport::activate(&other));
            QVERIFY(!other.DeliveryItm->isVisible());
        }
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1"));
        OptionList.insert(QStringLiteral("YbszCbm43"), QStringLiteral("手工单号"));
        TManu_Printing_DocuFrm w;
        w.OpenBill(QStringLiteral("G1"));
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.DeliveryItm->isVisible());
        QVariantMap head, line;
        QString savedNo;
        // Header and line are copied out before the save, so the checks see what the push filled
        // in and not what the save may add.
        dlg.onModal([&](QWidget *win) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (!note)
                return 0;
            for (const char *f : {"fstrCustomerID", "fstrCustomerName", "fstrSalePerson", "fstrFkMode", "fstrRevPersonTel",
                                  "fdatJsdate", "fdblRMBHL", "fstr2", "fstr3", "fstr4", "fdbl1", "fdbl5"})
                head.insert(QLatin1String(f), note->master()->value(QLatin1String(f)));
            db::DataSet &d = *note->detail();
            // The pushed line is read from the last row of the note.
            d.last();
            for (const char *f : {"fstrProductID", "fstrProductBatch", "fstr4", "fstrse", "FstrSrcId", "fstrSrcType", "fdblsl",
                                  "fstrgrrz", "fdblProductQuantity", "fdblProductPrice", "fdblProductMoney", "Fdbljs", "FSTRMEMO"})
                line.insert(QLatin1String(f), d.value(QLatin1String(f)));
            dlg.answerYesNo(true);
            note->DataSetPost1Execute();
            savedNo = note->master()->isEditing() ? QString() : note->master()->value(QStringLiteral("CKD")).toString().trimmed();
            return 0;
        });
        w.DeliveryItm->trigger();
        QCOMPARE(head.value("fstrCustomerID").toString(), QStringLiteral("C01"));
        QCOMPARE(head.value("fstrCustomerName").toString(), QStringLiteral("华彩包装"));
        QCOMPARE(head.value("fstrSalePerson").toString(), QStringLiteral("张业务"));
        QCOMPARE(head.value("fstrRevPersonTel").toString(), QStringLiteral("0571-1"));
        // Login day 10 March plus the customer's 30 days gives 9 April 2024.
        QCOMPARE(head.value("fdatJsdate").toDate(), QDate(2024, 4, 9)); // per bill: 30 days on
        QCOMPARE(head.value("fdblRMBHL").toDouble(), 1.0);
        QCOMPARE(head.value("fstr2").toString(), QStringLiteral("G1"));
        QCOMPARE(head.value("fstr3").toString(), QStringLiteral("GZD"));
        QCOMPARE(head.value("fstr4").toString(), QStringLiteral("基于工单G1"));
        // The note has this one line, so the header's total equals the line's amount.
        QCOMPARE(head.value("fdbl1").toDouble(), money);
        QCOMPARE(line.value("fstrProductID").toString(), QStringLiteral("CP1"));
        QCOMPARE(line.value("fstrProductBatch").toString(), QStringLiteral("PO-7"));
        QCOMPARE(line.value("fstr4").toString(), QStringLiteral("MW-1"));
        QCOMPARE(line.value("fstrse").toString(), QStringLiteral("MW-1"));
        QCOMPARE(line.value("FstrSrcId").toString(), QStringLiteral("G1"));
        QCOMPARE(line.value("fstrSrcType").toString(), QStringLiteral("GZD"));
        // Rate and tax group both come from the customer card, as the ticket line has neither.
        QCOMPARE(line.value("fdblsl").toDouble(), 13.0);
        QCOMPARE(line.value("fstrgrrz").toString(), QStringLiteral("VAT13"));
        QCOMPARE(line.value("fdblProductQuantity").toDouble(), quantity);
        QCOMPARE(line.value("fdblProductPrice").toDouble(), price);
        QCOMPARE(line.value("fdblProductMoney").toDouble(), money);
        // The amount includes the tax, so the tax is 13/113 of it, rounded to cents: for 400 it is
        // 46.0177, so 46.02; for 402.4 it is 46.2938, so 46.29.
        QCOMPARE(line.value("Fdbljs").toDouble(), std::round(13 * money / 113 * 100) / 100);
        QCOMPARE(line.value("FSTRMEMO").toString(), QStringLiteral("加急"));
        QVERIFY2(!savedNo.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        // Read back from the stored note, to prove that the save kept the quantity of the push.
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductQuantity from OWarehouseDetail where CKD = :c"), {{"c", savedNo}})
                     .toDouble(),
                 quantity);
    }

    // The settlement date of a monthly term moves one month more after the reconciliation day.
    void deliverySettlementDate_data()
    {
        QTest::addColumn<QDate>("login");
        QTest::addColumn<QDate>("expected");
        // The terms are one month and day 25. From 26 March that gives 25 April; the 27th is past
        // the reconciliation day, so one more month makes it 25 May. The two rows stand on either
        // side of the limit, and day 26 itself still counts as in time.
        QTest::newRow("27th, past day 26") << QDate(2024, 3, 27) << QDate(2024, 5, 25);
        QTest::newRow("26th") << QDate(2024, 3, 26) << QDate(2024, 4, 25);
    }
    void deliverySettlementDate()
    {
        QFETCH(QDate, login);
        HANDOVER_ENV;
        // Turns the customer into one on monthly terms: fdbl4 holds the months and fintDate the
        // day of the month. The currency is given by its name and must be found in Bbtype by that
        // name.
        con.execute(QStringLiteral("update Customer set Fstrfymc = '月结', fdbl4 = 1, fintDate = 25, fstrBbtype = '美元' "
                                   "where fstrCustomerID = 'C01'"));
        con.execute(QStringLiteral("insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('02', '美元', 'USD', 0)"));
        RegisterSalesWindows();
        auto *note = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
        // The rule writes into the note's current header row, so a new row has to be opened before
        // the call.
        QVERIFY(note && note->master()->append());
        // Login day and reconciliation day are handed in through the context, so the dates can be
        // tested without a ticket window or the global login date.
        jobticket::DeliveryContext ctx;
        ctx.loginDate = login;
        ctx.reconcileDay = 26;
        // The rule is called on its own, with the rows of ticket G1 and its product line number 1
        // as the push would give them.
        jobticket::FillDeliveryFromTicketLine(con, jobticket::TicketHeaderRow(con, QStringLiteral("G1")),
                                              jobticket::TicketLineRow(con, QStringLiteral("G1"), 1), *note->master(),
                                              *note->detail(), ctx);
        QTEST(note->master()->value(QStringLiteral("fdatJsdate")).toDate(), "expected");
        // The currency comes from the customer; a rate of 0 counts as 1.
        QCOMPARE(note->master()->value(QStringLiteral("fstrManualID")).toString(), QStringLiteral("USD"));
        QCOMPARE(note->master()->value(QStringLiteral("fdblRMBHL")).toDouble(), 1.0);
        // Ends the open insert, so nothing of the note is stored.
        note->master()->cancel();
    }

    // "成品入库单": the receipt's line takes the ticket's current product line.
    void finishedGoodsReceipt()
    {
        HANDOVER_ENV;
        Rights rights;
        RegisterStoresWindows();
        TManu_Printing_DocuFrm w;
        w.OpenBill(QStringLiteral("G1"));
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.ReceiptItm->isVisible());
        QVariantMap line;
        QPoint at;
        dlg.onModal([&](QWidget *win) {
            auto *receipt = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (!receipt)
                return 0;
            // Taken while the receipt is open: its offset from the ticket window, which must be 20
            // pixels to the right and 20 down.
            at = win->pos() - w.pos();
            db::DataSet &d = *receipt->detail();
            d.first();
            for (const char *f : {"fstrProductID", "fstrProductName", "fstrProductStyle", "fdblxs1", "Fdbl1",
                                  "fdblProductQuantity", "fdblProductPrice", "fstr1"})
                line.insert(QLatin1String(f), d.value(QLatin1String(f)));
            // The values are already copied into the map, so the receipt can be dropped without
            // being saved.
            receipt->master()->cancel();
            return 0;
        });
        w.ReceiptItm->trigger();
        QCOMPARE(at, QPoint(20, 20));
        QCOMPARE(line.value("fstrProductID").toString(), QStringLiteral("CP1"));
        QCOMPARE(line.value("fstrProductName").toString(), QStringLiteral("彩盒"));
        QCOMPARE(line.value("fstrProductStyle").toString(), QStringLiteral("100*80"));
        // The two quantities of the ticket line must stay apart: 1200 from fdblYwdQty here, 1000
        // to make in the next two checks.
        QCOMPARE(line.value("fdblxs1").toDouble(), 1200.0);
        QCOMPARE(line.value("Fdbl1").toDouble(), 1000.0);
        // The full 1000, not the 800 of the delivery note: what was delivered does not reduce what
        // is received.
        QCOMPARE(line.value("fdblProductQuantity").toDouble(), 1000.0);
        QCOMPARE(line.value("fdblProductPrice").toDouble(), 0.5);
        QCOMPARE(line.value("fstr1").toString(), QStringLiteral("G1"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class; without it the test would not link.
TAVREL_TEST(TicketHandOverTest);
#include "TicketHandOverTest.moc"
