// Master data that documents name is not deleted, on the demo company and both engines: the
// staff card and the process item card refuse with the first use found (and ask before a delete
// that may go), and the server refuses the same delete from any caller.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_Staff.h"
#include "masterdata/BaseData_StaffRules.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
int count(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toInt() : -1;
}

// A staff member and a priced item no document names, beside the demo's.
void addUnused(db::Connection &con)
{
    con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('098', '备用员工', '生产部')"));
    con.execute(QStringLiteral("insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1) values ('04', '印刷', '备用印刷', '按千印')"));
}

struct Case
{
    const char *name;
    bool staff;       // a staff member, else a priced process item
    const char *key;  // the staff code or the item name
    const char *used;       // the message of the refusal; empty: the delete asks and goes
    const char *usedSimple; // the same on the simple edition's demo, which has other documents
};
const Case kCases[] = {
    // 王芳 is the salesman of customer KH0002, of orders, delivery notes and job tickets.
    {"staff in use", true, "003", "员工已被系统调用,详情:客户 KH0002", "员工已被系统调用,详情:客户 KH0002"},
    {"staff unused", true, "098", "", ""},
    // The demo's first quotation and its outsourced ticket, named by the demo's own month rule.
    {"process item in use", false, "四色印刷", "工序已被系统调用,详情:报价单 单号%1", "工序已被系统调用,详情:工单 单号%2"},
    {"process item unused", false, "备用印刷", "", ""},
};

QString demoBills(QString text)
{
    return text.replace(QStringLiteral("%1"), testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000001")))
        .replace(QStringLiteral("%2"), testsupport::demoNo(QStringLiteral("4"), -21, QStringLiteral("000024")));
}

void addCaseRows()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("used");
    for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
        for (const Case &c : kCases)
            QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", c.name)
                << d << c.staff << QString::fromUtf8(c.key)
                << demoBills(QString::fromUtf8(d == int(db::Dialect::SQLite) ? c.usedSimple : c.used));
}

int stored(db::Connection &con, bool staff, const QString &key)
{
    return count(con,
                 staff ? QStringLiteral("select count(*) from clerkinfo where fstrClerkID = :k")
                       : QStringLiteral("select count(*) from gxprice where fstrGxName2 = :k"),
                 {{QStringLiteral("k"), key}});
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
    }

    // 删除 on the card: a record in use stays with the first use named; one unused goes after
    // the question.
    void cardDelete_data() { addCaseRows(); }
    void cardDelete()
    {
        QFETCH(bool, staff);
        QFETCH(QString, key);
        QFETCH(QString, used);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        addUnused(con);
        QCOMPARE(stored(con, staff, key), 1);
        ScriptedDialogService dlg;
        if (used.isEmpty())
            dlg.answerYesNo(true);
        if (staff) {
            RegisterStaffWindows();
            auto *card = qobject_cast<TBaseData_Staff_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_Staff_DocuFrm")));
            QVERIFY(card);
            card->setProperty("ClerkId", key);
            QVERIFY(testsupport::activate(card));
            QCOMPARE(card->IdEdt->text(), key);
            QTest::mouseClick(card->DelBtn, Qt::LeftButton);
            card->close();
        } else {
            TBaseData_TechnicsManage_DocuFrm card;
            card.ProcessId = QStringLiteral("04");
            card.ProcessName = QStringLiteral("印刷");
            card.ProcessStage = QStringLiteral("印刷");
            card.ItemName = key;
            card.OpenItem();
            QVERIFY(testsupport::activate(&card));
            QCOMPARE(card.ItemQry->value(QStringLiteral("fstrGxName2")).toString().trimmed(), key);
            QTest::mouseClick(card.DelBtn, Qt::LeftButton);
        }
        QCOMPARE(dlg.pending(), 0);
        if (used.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("确定删除吗？")});
            QCOMPARE(stored(con, staff, key), 0);
        } else {
            QCOMPARE(dlg.texts(Kind::Message), QStringList{used});
            QCOMPARE(dlg.texts(Kind::YesNo), QStringList());
            QCOMPARE(stored(con, staff, key), 1);
        }
    }

    // The same delete from any caller: the server refuses what is in use and deletes the rest.
    void serverDelete_data() { addCaseRows(); }
    void serverDelete()
    {
        QFETCH(bool, staff);
        QFETCH(QString, key);
        QFETCH(QString, used);
        testsupport::ownScratchDbForNextRow(); // reads on after the refused statement
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        addUnused(con);
        QString raised;
        try {
            con.execute(staff ? QStringLiteral("delete from clerkinfo where fstrClerkID = :k")
                              : QStringLiteral("delete from gxprice where fstrGxName2 = :k"),
                        {{QStringLiteral("k"), key}});
        } catch (const db::DbError &e) {
            raised = e.message();
        }
        if (used.isEmpty()) {
            QCOMPARE(raised, QString());
            QCOMPARE(stored(con, staff, key), 0);
        } else {
            QVERIFY2(raised.startsWith(staff ? QStringLiteral("[CLERK_IN_USE] 员工已被系统调用,不好删除")
                                             : QStringLiteral("[PROCESS_IN_USE] 工序已被系统调用,不好删除")),
                     qPrintable(raised));
            QCOMPARE(stored(con, staff, key), 1);
        }
    }
};

TAVREL_TEST(MasterDataInUseTest);
#include "MasterDataInUseTest.moc"
