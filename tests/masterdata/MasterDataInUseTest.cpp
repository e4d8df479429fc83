// Master data that documents name is not deleted, on the demo company and both engines: the
// staff card, the process item card, the machine list of the base-settings editor and the die
// card refuse with the first use found (and ask before a delete that may go), and the server
// refuses the same delete from any caller.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "login/SimpleData.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_BaseSetEdtFrm.h"
#include "masterdata/BaseData_KnifeModel.h"
#include "masterdata/BaseData_Staff.h"
#include "masterdata/BaseData_StaffRules.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
int count(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toInt() : -1;
}

// A staff member, a priced item, a machine and a die no document names, beside the demo's.
void addUnused(db::Connection &con)
{
    con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('098', '备用员工', '生产部')"));
    con.execute(QStringLiteral("insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1) values ('04', '印刷', '备用印刷', '按千印')"));
    con.execute(QStringLiteral("insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0098', '备用机台', '印刷设备'), "
                               "('0099', '备用模切机', '')"));
    con.execute(QStringLiteral("insert into Dminfo (Dmid, fstrType, fstrGA, fstrlength) values ('BY-0001', '刀版', '备用', '100*100')"));
}

enum class What { Staff, ProcessItem, Machine, Die };

struct Case
{
    const char *name;
    What what;
    const char *key;        // the staff code, item name, machine name or die number
    const char *used;       // the message of the refusal; empty: the delete asks and goes
    const char *usedSimple; // the same on the simple edition's demo, which has other documents
    const char *plant = ""; // a use written first (%2: the outsourced ticket both demos have)
};
// The operation-log line a delete that went writes, per kind (%1: the key).
const char *const kDeleteLog[] = {"删除员工：%1 备用员工", "删除工序：%1", "删除生产设备：%1", "删除刀模：%1"};
const Case kCases[] = {
    // 王芳 is the salesman of customer KH0002, of orders, delivery notes and job tickets.
    {"staff in use", What::Staff, "003", "员工已被系统调用,详情:客户 KH0002", "员工已被系统调用,详情:客户 KH0002"},
    {"staff unused", What::Staff, "098", "", ""},
    // The demo's first quotation and its outsourced ticket, named by the demo's own month rule.
    {"process item in use", What::ProcessItem, "四色印刷", "工序已被系统调用,详情:报价单 单号%1", "工序已被系统调用,详情:工单 单号%2"},
    {"process item unused", What::ProcessItem, "备用印刷", "", ""},
    // The press prints the demo's first ticket (the simple demo's outsourced one).
    {"machine in use", What::Machine, "海德堡四色机", "设备已被系统调用,详情:工单 单号%3", "设备已被系统调用,详情:工单 单号%2"},
    {"machine on an output row", What::Machine, "备用模切机", "设备已被系统调用,详情:产量上报 工单号%2",
     "设备已被系统调用,详情:产量上报 工单号%2",
     "insert into WorkerQty (wwd, FstrTeamID, fstrWorkerName, Fstrgx, Fstr1, Fstr4, Fdblqty) "
     "values ('0000009901', '%2', '王师傅', '模切', '袋身', '备用模切机', 300)"},
    {"machine unused", What::Machine, "备用机台", "", ""},
    // The first ticket's die row names the tea box die; the simple demo's tickets have no die rows.
    {"die in use", What::Die, "KH0001-0001", "刀模已被系统调用,详情:工单 单号%3", ""},
    {"die on a ticket's die row", What::Die, "KH0002-0002", "刀模已被系统调用,详情:工单 单号%2", "刀模已被系统调用,详情:工单 单号%2",
     "insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstr3, fstr8, fstr10, fstr11, fstr1, Fstrbz, fdbl1) "
     "values ('%2', 9, 0, '刀模', '刀模', '旧', 'KH0002-0002', '200*150*80', '200*150*80', '天地盖 (刀模编号:KH0002-0002)', 1)"},
    {"die unused", What::Die, "BY-0001", "", ""},
};

QString demoBills(QString text)
{
    return text.replace(QStringLiteral("%1"), testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000001")))
        .replace(QStringLiteral("%3"), testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000001")));
}

// The outsourced ticket's number is drawn from the counter as the demo is made: it is found by
// its manual number.
QString outsourcedTicket(db::Connection &con, QString text)
{
    auto r = con.exec(QStringLiteral("select GZD from WorkBillMaster where fstrManualID = 'MW-2503'"));
    const QString no = r.next() ? r.value(0).toString() : QString();
    return text.replace(QStringLiteral("%2"), no);
}

void addCaseRows()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("plant");
    for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
        for (const Case &c : kCases)
            QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", c.name)
                << d << int(c.what) << QString::fromUtf8(c.key)
                << demoBills(QString::fromUtf8(d == int(db::Dialect::SQLite) ? c.usedSimple : c.used))
                << demoBills(QString::fromUtf8(c.plant));
}

const char *const kStoredSql[] = {
    "select count(*) from clerkinfo where fstrClerkID = :k",
    "select count(*) from gxprice where fstrGxName2 = :k",
    "select count(*) from SaleType where fstrMachinName = :k",
    "select count(*) from Dminfo where Dmid = :k",
};
const char *const kDeleteSql[] = {
    "delete from clerkinfo where fstrClerkID = :k",
    "delete from gxprice where fstrGxName2 = :k",
    "delete from SaleType where fstrMachinName = :k",
    "delete from Dminfo where Dmid = :k",
};
const char *const kRaised[] = {
    "[CLERK_IN_USE] 员工已被系统调用,不好删除",
    "[PROCESS_IN_USE] 工序已被系统调用,不好删除",
    "[MACHINE_IN_USE] 设备已被系统调用,不好删除",
    "[DIE_IN_USE] 刀模已被系统调用,不好删除",
};

int stored(db::Connection &con, What what, const QString &key)
{
    return count(con, QString::fromUtf8(kStoredSql[int(what)]), {{QStringLiteral("k"), key}});
}

// The outsourced ticket stands audited: a row planted under it goes on the audit road.
void plantUse(db::Connection &con, const QString &plant)
{
    if (!plant.isEmpty())
        testsupport::executeOnAuditRoad(con, plant);
}

// The base-settings editor on its machine list, the machine's row clicked, then 删除.
void deleteMachine(db::Connection &con, const QString &name, ScriptedDialogService &dlg, bool answerYes)
{
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    RegisterMasterDataWindows();
    TBaseData_BaseSetEdtFrm *editor = nullptr;
    dlg.onModal([&editor](QWidget *w) {
        if (auto *f = qobject_cast<TBaseData_BaseSetEdtFrm *>(w)) {
            editor = f;
            return testsupport::activate(f) ? 0 : -1;
        }
        return int(QDialog::Rejected);
    });
    OpenRegisteredWindow(QStringLiteral("TBaseData_BaseSetEdtFrm"));
    QVERIFY(editor);
    QTreeWidgetItem *item = editor->treeItem(QStringLiteral("生产设备"));
    QVERIFY(item);
    QTest::mouseClick(editor->TreeView1->viewport(), Qt::LeftButton, {}, editor->TreeView1->visualItemRect(item).center());
    QCOMPARE(editor->currentList(), QStringLiteral("生产设备"));
    db::Query *q = editor->query();
    int row = -1;
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->valueAt(r, q->fieldIndex(QStringLiteral("fstrMachinName"))).toString().trimmed() == name)
            row = r;
    QVERIFY2(row >= 0, qPrintable(name));
    QVERIFY(testsupport::clickCell(editor->grid(), row, QStringLiteral("fstrMachinName")));
    if (answerYes)
        dlg.answerYesNo(true);
    QTest::mouseClick(editor->DelBtn, Qt::LeftButton);
}

// The die list, the die's row double-clicked, then 删除 on its card.
void deleteDie(const QString &number)
{
    QPointer<TBaseData_KnifeModel_ListFrm> list = new TBaseData_KnifeModel_ListFrm;
    list->show();
    QVERIFY(testsupport::activate(list));
    ModalDriver driver;
    driver.whenShown(QStringLiteral("BaseData_knifemodel_DocuFrm"), [](QWidget *w) {
        auto *card = static_cast<TBaseData_knifemodel_DocuFrm *>(w);
        QTest::mouseClick(card->DelBtn, Qt::LeftButton);
        if (card->isVisible())
            QTest::mouseClick(card->cancelBtn, Qt::LeftButton);
    });
    QVERIFY(list->DmInfoQry->locate(QStringLiteral("Dmid"), number));
    widgets::GridView *v = list->DBGridEh1->view();
    QVERIFY(testsupport::clickCell(list->DBGridEh1, list->DmInfoQry->currentRow(), QStringLiteral("Dmid")));
    const QModelIndex idx = v->model()->index(list->DmInfoQry->currentRow(), list->DBGridEh1->currentColumn());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(idx).center());
    QTRY_VERIFY2(driver.finished(), driver.report().constData());
    delete list.data();
}
} // namespace

class MasterDataInUseTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        staff::ReleaseClerkDataSet();
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
    }

    // 删除 on the card: a record in use stays with the first use named; one unused goes after
    // the question.
    // A delete that went is in the operation log once it is committed; a refused one is not.
    void cardDelete_data() { addCaseRows(); }
    void cardDelete()
    {
        QFETCH(int, what);
        QFETCH(QString, key);
        QFETCH(QString, used);
        QFETCH(QString, plant);
        testsupport::ownScratchDbForNextRow(); // the delete commits, and its log line with it
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        used = outsourcedTicket(con, used);
        plant = outsourcedTicket(con, plant);
        SetCommonConnection(&con);
        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        const auto logged = [&con] {
            QStringList out;
            for (auto r = con.exec(QStringLiteral("select MSG from UCLog where MSG like '删除%' order by fintID")); r.next();)
                out << r.value(0).toString();
            return out;
        };
        const QStringList before = logged();
        addUnused(con);
        plantUse(con, plant);
        QCOMPARE(stored(con, What(what), key), 1);
        ScriptedDialogService dlg;
        dlg.allowRealModalShows(true);
        // The editor's own opening takes the first scripted window; the question comes after it.
        if (used.isEmpty() && What(what) != What::Machine)
            dlg.answerYesNo(true);
        switch (What(what)) {
        case What::Staff: {
            RegisterStaffWindows();
            auto *card = qobject_cast<TBaseData_Staff_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_Staff_DocuFrm")));
            QVERIFY(card);
            card->setProperty("ClerkId", key);
            QVERIFY(testsupport::activate(card));
            QCOMPARE(card->IdEdt->text(), key);
            QTest::mouseClick(card->DelBtn, Qt::LeftButton);
            card->close();
            break;
        }
        case What::ProcessItem: {
            TBaseData_TechnicsManage_DocuFrm card;
            card.ProcessId = QStringLiteral("04");
            card.ProcessName = QStringLiteral("印刷");
            card.ProcessStage = QStringLiteral("印刷");
            card.ItemName = key;
            card.OpenItem();
            QVERIFY(testsupport::activate(&card));
            QCOMPARE(card.ItemQry->value(QStringLiteral("fstrGxName2")).toString().trimmed(), key);
            QTest::mouseClick(card.DelBtn, Qt::LeftButton);
            break;
        }
        case What::Machine:
            deleteMachine(con, key, dlg, used.isEmpty());
            break;
        case What::Die:
            deleteDie(key);
            break;
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dlg.pending(), 0);
        QVERIFY(!con.inTransaction());
        if (used.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("确定删除吗？")});
            QCOMPARE(stored(con, What(what), key), 0);
            QCOMPARE(logged(), before + QStringList{QString::fromUtf8(kDeleteLog[what]).arg(key)});
        } else {
            QCOMPARE(dlg.texts(Kind::Message), QStringList{used});
            QCOMPARE(dlg.texts(Kind::YesNo), QStringList());
            QCOMPARE(stored(con, What(what), key), 1);
            QCOMPARE(logged(), before);
        }
    }

    // The same delete from any caller: the server refuses what is in use and deletes the rest.
    void serverDelete_data() { addCaseRows(); }
    void serverDelete()
    {
        QFETCH(int, what);
        QFETCH(QString, key);
        QFETCH(QString, used);
        QFETCH(QString, plant);
        testsupport::ownScratchDbForNextRow(); // reads on after the refused statement
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        used = outsourcedTicket(con, used);
        plant = outsourcedTicket(con, plant);
        addUnused(con);
        plantUse(con, plant);
        QString raised;
        try {
            con.execute(QString::fromUtf8(kDeleteSql[what]), {{QStringLiteral("k"), key}});
        } catch (const db::DbError &e) {
            raised = e.message();
        }
        if (used.isEmpty()) {
            QCOMPARE(raised, QString());
            QCOMPARE(stored(con, What(what), key), 0);
        } else {
            QVERIFY2(raised.startsWith(QString::fromUtf8(kRaised[what])), qPrintable(raised));
            QCOMPARE(stored(con, What(what), key), 1);
        }
    }
};

TAVREL_TEST(MasterDataInUseTest);
#include "MasterDataInUseTest.moc"
