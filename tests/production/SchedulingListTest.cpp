// The production scheduling list on PostgreSQL: its two kinds of rows, the generate command into a
// dispatch note and into the outsourcing order (a stand-in window of that class name on stand-in
// tables, as the order window is built beside this list), and rows leaving on audit.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_Dispatching_DocuUnt.h"
#include "production/Manu_ProduceBills_ByOrder_ListUnt.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/production/DispatchFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

using testsupport::ScratchDb;
using namespace dispatchfixture;
using Kind = ScriptedDialogService::Kind;

#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg;                                                                                         \
    seedTickets(con)

namespace {
// Rows in list order: in house G01 模切 (封面), G01 覆膜 (封面-2), G02 糊盒; outsourced G02 烫金.
void seedTickets(db::Connection &con)
{
    addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"));
    addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("模切"), QStringLiteral("封面"), 100);
    addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("覆膜"), QStringLiteral("封面-2"), 200);
    addTicket(con, QStringLiteral("G02"), true, QStringLiteral("乙"));
    addProcess(con, QStringLiteral("gx"), QStringLiteral("G02"), QStringLiteral("糊盒"), QStringLiteral("封面"), 300);
    addProcess(con, QStringLiteral("gx"), QStringLiteral("G02"), QStringLiteral("烫金"), QStringLiteral("封面"), 400, true);
}

QStringList column(const db::DataSet &ds, const char *field)
{
    QStringList out;
    const int idx = ds.fieldIndex(QLatin1String(field));
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, idx).toString().trimmed();
    return out;
}

// The outsourcing order as the list knows it: a document window of that class name.
class TStandIn_OutProcess_DocuFrm : public TVazozodarir_OperationDocuFrm
{
public:
    TStandIn_OutProcess_DocuFrm()
    {
        setObjectName(QStringLiteral("Manu_OutProcess_DocuFrm"));
        MasterDetailDataSet1->KeyField = QStringLiteral("WXD");
        MasterDetailDataSet1->MasterTableName = QStringLiteral("Scgl_WaixieMaster");
        MasterDetailDataSet1->TableStructor = {QStringLiteral("CREATE TABLE [#Scgl_WaixieDetail] (WXD varchar(15), fintOrder int)")};
        StateField = QStringLiteral("fstr4");
        DBGridEh1->addColumn(QStringLiteral("fintOrder"));
        DBGridEh1->addColumn(QStringLiteral("fstrProductName"));
        DBGridEh1->addColumn(QStringLiteral("fstr2"));
        FormCreate();
    }
};

} // namespace

class SchedulingListTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // Outsourced rows first; the radio buttons switch the kind; "全选" ticks every row.
    void kindsAndTicks()
    {
        PG_ENV;
        TManu_ProduceBills_ByOrder_ListFrm w;
        w.FormShow();
        QVERIFY(w.RadioButton1->isChecked());
        QCOMPARE(column(*w.listQuery(), "fstrGxName"), QStringList{QStringLiteral("烫金")});
        w.RadioButton2->setChecked(true);
        w.RadioClick();
        QCOMPARE(column(*w.listQuery(), "fstrGxName"),
                 (QStringList{QStringLiteral("模切"), QStringLiteral("覆膜"), QStringLiteral("糊盒")}));
        QCOMPARE(w.LeftTrew->rootItem(0)->childCount(), 3);
        w.CheckBox1->setChecked(true);
        w.CheckBox1Click();
        QCOMPARE(w.DBGridEh1->tickedCount(), 3);
        w.CheckBox1->setChecked(false);
        w.CheckBox1Click();
        QCOMPARE(w.DBGridEh1->tickedCount(), 0);
    }

    // Nothing ticked: "请选择工序", no window opens.
    void generateNothing()
    {
        PG_ENV;
        RegisterProductionWindows();
        TManu_ProduceBills_ByOrder_ListFrm w;
        w.FormShow();
        w.GenerateClick();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("请选择工序")});
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());
    }

    // A dispatch note of rows ticked out of order: header process from the focused row, lines in
    // list order each with its own process. Saved (and so audited) the rows leave the list; the
    // note's un-audit brings them back.
    void generateDispatch()
    {
        PG_ENV;
        RegisterProductionWindows();
        TManu_ProduceBills_ByOrder_ListFrm w;
        w.FormShow();
        w.RadioButton2->setChecked(true);
        w.RadioClick();
        w.DBGridEh1->setTicked(2, true);
        w.DBGridEh1->setTicked(0, true);
        w.listQuery()->moveTo(1);
        TManu_Dispatching_DocuFrm *note = nullptr;
        dlg.onModal([&](QWidget *win) {
            note = qobject_cast<TManu_Dispatching_DocuFrm *>(win);
            if (!note)
                return 0;
            // The note saves itself and audits at once.
            note->DataSetPost1Execute();
            return 0;
        });
        dlg.answerYesNo(true);
        w.GenerateClick();
        QVERIFY(note);
        QCOMPARE(note->master()->value(QStringLiteral("fstrGxName")).toString(), QStringLiteral("覆膜"));
        QCOMPARE(column(*note->detail(), "fstr4"), (QStringList{QStringLiteral("模切"), QStringLiteral("糊盒")}));
        QCOMPARE(column(*note->detail(), "fstrBianHao"), (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
        QCOMPARE(column(*note->detail(), "fdblPlanQuantity"), (QStringList{QStringLiteral("100"), QStringLiteral("300")}));
        QCOMPARE(note->master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("已审核"));
        // The rows the audited note took are out of the list, its tree and its ticks: the row not
        // taken is left, as reading the list again gives it.
        QCOMPARE(column(*w.listQuery(), "fstrGxName"), QStringList{QStringLiteral("覆膜")});
        QCOMPARE(w.LeftTrew->rootItem(0)->childCount(), 1);
        QCOMPARE(w.DBGridEh1->tickedCount(), 0);
        const QStringList kept = column(*w.listQuery(), "fstrSrcKey");
        w.RefreshClick();
        QCOMPARE(column(*w.listQuery(), "fstrSrcKey"), kept);
        note->CheckActExecute();
        QCOMPARE(note->master()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("未定"));
        w.RefreshClick();
        QCOMPARE(column(*w.listQuery(), "fstrGxName"),
                 (QStringList{QStringLiteral("模切"), QStringLiteral("覆膜"), QStringLiteral("糊盒")}));
        QCOMPARE(column(*w.listQuery(), "fdbl1"), (QStringList{QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("300")}));
    }

    // A note left unsaved takes nothing: the list is read again with every row.
    void generateUnsavedKeepsRows()
    {
        PG_ENV;
        RegisterProductionWindows();
        TManu_ProduceBills_ByOrder_ListFrm w;
        w.FormShow();
        w.RadioButton2->setChecked(true);
        w.RadioClick();
        w.DBGridEh1->setTicked(0, true);
        w.DBGridEh1->setTicked(1, true);
        TManu_Dispatching_DocuFrm *note = nullptr;
        dlg.onModal([&](QWidget *win) {
            note = qobject_cast<TManu_Dispatching_DocuFrm *>(win);
            return 0;
        });
        w.GenerateClick();
        QVERIFY(note);
        note->master()->cancel();
        QCOMPARE(column(*w.listQuery(), "fstrGxName"),
                 (QStringList{QStringLiteral("模切"), QStringLiteral("覆膜"), QStringLiteral("糊盒")}));
        QCOMPARE(w.DBGridEh1->tickedCount(), 0);
    }

    // An order of the ticked outsourced rows: a new order, nothing of its header written, one line
    // per row filled by the contract.
    void generateOutsourcing()
    {
        PG_ENV;
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("裱纸"), QStringLiteral("封面"), 500, true);
        RegisterWindow(QStringLiteral("TManu_OutProcess_DocuFrm"), WindowKind::Document,
                       [] { return new TStandIn_OutProcess_DocuFrm; });
        TManu_ProduceBills_ByOrder_ListFrm w;
        w.FormShow();
        QCOMPARE(column(*w.listQuery(), "fstrGxName"), (QStringList{QStringLiteral("裱纸"), QStringLiteral("烫金")}));
        w.DBGridEh1->setTicked(1, true);
        w.DBGridEh1->setTicked(0, true);
        TVazozodarir_OperationDocuFrm *order = nullptr;
        dlg.onModal([&](QWidget *win) {
            order = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            return 0;
        });
        w.GenerateClick();
        QVERIFY(order);
        QCOMPARE(order->master()->state(), db::DataSet::State::Insert);
        QVERIFY(order->master()->value(QStringLiteral("fstrSupplyName")).isNull());
        db::DataSet &lines = *order->detail();
        QCOMPARE(column(lines, "fstr2"), (QStringList{QStringLiteral("裱纸"), QStringLiteral("烫金")}));
        QCOMPARE(column(lines, "fstrSrcId"), (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
        QCOMPARE(column(lines, "fstrProductID"), (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
        QCOMPARE(column(lines, "fstrSrcType"), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        QCOMPARE(column(lines, "fstr5"), (QStringList{QStringLiteral("H-01"), QStringLiteral("H-02")}));
        QCOMPARE(column(lines, "fdblProductQuantity"), (QStringList{QStringLiteral("500"), QStringLiteral("400")}));
        QCOMPARE(column(lines, "fdblJiaoHuoQuantity"), (QStringList{QStringLiteral("500"), QStringLiteral("400")}));
        QCOMPARE(column(lines, "fdblProductMoney"), (QStringList{QStringLiteral("10"), QStringLiteral("10")}));
        QCOMPARE(column(lines, "fdbl4"), (QStringList{QStringLiteral("10"), QStringLiteral("10")}));
        QCOMPARE(column(lines, "fstr1"), (QStringList{QStringLiteral("封面"), QStringLiteral("封面")}));
        QCOMPARE(column(lines, "fstrProductName"), (QStringList{QStringLiteral("印件01"), QStringLiteral("印件02")}));
        QCOMPARE(column(lines, "fstrProductUnit"), (QStringList{QStringLiteral("张"), QStringLiteral("张")}));
        QVERIFY(column(lines, "fstrSrcKey").at(0).startsWith(QStringLiteral("WorkbillGx:")));
        lines.first();
        QCOMPARE(lines.value(QStringLiteral("fdblJiaoHuoTime")).toDateTime().date(), QDate(2025, 3, 1));
        order->master()->cancel();
    }
};

TAVREL_TEST(SchedulingListTest);
#include "SchedulingListTest.moc"
