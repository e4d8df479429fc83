#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DisplayParameters.h"
#include "login/SimpleData.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "shell/UserDefine_CheckModelUnt.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "shell/UserDefine_SendMsgUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "platform/widgets/DbComboBox.h"
#include <QDateTime>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QTest>

using testsupport::ScratchDb;
using namespace docfixture;
using Kind = ScriptedDialogService::Kind;

namespace {
const QString Requester = QStringLiteral("测试员"); // the fixture's login user

// Users, staff, one phase of two approvers needing `need` approvals, and model M1 on the
// fixture's bill type with the condition 单据总额(元) > 3 (a bill of two lines of 2 qualifies).
struct World
{
    explicit World(db::Connection &c, int need = 2) : con(c)
    {
        con.execute(QStringLiteral("delete from UserTable"));
        const char *users[][2] = {{"200", "测试员"}, {"201", "审批甲"}, {"202", "审批乙"}, {"203", "外人"}, {"204", "财务丙"}};
        for (auto &u : users)
            con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) "
                                       "values (:id, :n, :n, 'hash', 'U')"),
                        {{QStringLiteral("id"), QString::fromLatin1(u[0]).toInt()}, {QStringLiteral("n"), QString::fromUtf8(u[1])}});
        con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values "
                                   "('C1', '测试员', '销售部'), ('C4', '财务丙', '财务部')"));
        con.execute(QStringLiteral("insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('TSD', 'FbitSellOrder', '测试单')"));
        con.execute(QStringLiteral("insert into CheckProcessMaster (CPD, fstrProcessName, FdblNeedPeople) values ('CPD1', '主管', :n)"),
                    {{QStringLiteral("n"), need}});
        con.execute(QStringLiteral("insert into CheckProcessDetail (CPD, fintOrder, fstrUserName, FstrDepartment, fstr1) values "
                                   "('CPD1', 1, '审批甲', '', '201'), ('CPD1', 2, '审批乙', '', '202'), ('CPD1', 3, '', '仓储部', '')"));
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellOrder, FbitChoose1, FstrItem1, "
                                   "FstrCode1, FstrValue1) values ('M1', '大单审批', 1, 1, 1, '单据总额(元)', '大于', '3')"));
        con.execute(QStringLiteral("insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, fstr1) values ('M1', 1, '主管', 'CPD1')"));
        approval::SetApprovalFigures(QStringLiteral("TSD"), [](db::Connection &c, const QString &no) {
            auto r = c.exec(QStringLiteral("select coalesce(sum(fdblQuantity), 0) from TestBillDetail where TSD = :n"),
                            {{QStringLiteral("n"), no}});
            return QVariantMap{{QStringLiteral("单据总额(元)"), r.next() ? r.value(0) : QVariant()}};
        });
        LoginUserId = QStringLiteral("200"); // the requester, 测试员
        ClearWindowRegistry();
        RegisterApprovalWindows();
    }
    ~World()
    {
        approval::SetApprovalFigures(QStringLiteral("TSD"), nullptr);
        ClearWindowRegistry();
    }
    int n(const QString &sql, const QVariantMap &p = {}) { return count(con, sql, p); }
    db::Connection &con;
};

// A saved bill with lines of quantity 2; the save asks whether to audit, and the audit runs.
QString saveBill(TTest_Bill_DocuFrm &w, ScriptedDialogService &dlg, int lines, const std::function<void()> &handOff = {})
{
    w.master()->append();
    for (int i = 0; i < lines; ++i) {
        w.AddItmClick();
        setLine(*w.detail(), QStringLiteral("P%1").arg(i), 2, QDate(2030, 1, 15));
    }
    dlg.answerYesNo(true);
    if (handOff)
        handOff();
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("TSD")).toString().trimmed();
}

bool audited(db::Connection &con, const QString &no)
{
    return count(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from TestBillMaster where TSD = :n"), {{QStringLiteral("n"), no}}) != 0;
}

// Answers the hand-off window: a remark on every row, the temporary pass as asked, then 确定.
void confirmHandOff(ScriptedDialogService &dlg, QStringList *models, bool temporary = false)
{
    dlg.onModal([models, temporary](QWidget *w) {
        auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(w);
        if (!pop)
            return 0;
        for (int r = 0; r < pop->TempQry->recordCount(); ++r) {
            pop->TempQry->moveTo(r);
            if (models)
                *models << pop->TempQry->value(QStringLiteral("fstrCheckMbName")).toString();
            pop->TempQry->edit();
            pop->TempQry->setValue(QStringLiteral("fstrmemo"), QStringLiteral("请批准"));
            pop->TempQry->post();
        }
        pop->CheckBox1->setChecked(temporary);
        pop->ConfirmBtnClick();
        return pop->result();
    });
}

// The approval message user received for the bill, and whether the user's reply row is open.
QString requestOf(db::Connection &con, const QString &user, const QString &bill)
{
    auto r = con.exec(QStringLiteral("select SMD from Base_SendMsgMaster where fstr3 = :u and fstr2 = :b and fstr5 = '2' "
                                     "and fbitSentCopy = 0 order by fintID desc"),
                      {{QStringLiteral("u"), user}, {QStringLiteral("b"), bill}});
    return r.next() ? r.value(0).toString() : QString();
}

// The audit command as the user gives it: the simple edition's button, the full edition's
// function-menu item (its action); an un-audit's question is answered yes. The window's commands
// are brought up to its bill first, as they stand by the time a person clicks (a reloaded bill's
// update waits for the event loop): the button must then be there to click.
void auditCommand(TTest_Bill_DocuFrm &w, ScriptedDialogService &dlg)
{
    QCoreApplication::sendPostedEvents();
    if (w.master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0)
        dlg.answerYesNo(true);
    if (w.CheckBtn) {
        QVERIFY2(w.CheckBtn->isEnabled(), qPrintable(w.CheckBtn->text()));
        QTest::mouseClick(w.CheckBtn, Qt::LeftButton);
    } else {
        w.CheckAct->trigger();
    }
}

QString userIdOf(const QString &user)
{
    auto r = CON().exec(QStringLiteral("select IdUser from UserTable where LoginName = :u"), {{QStringLiteral("u"), user}});
    return r.next() ? r.value(0).toString() : QString();
}

// Answers as user through the answer window; false when nothing was recorded.
bool answerAs(const QString &user, const QString &smd, int choice, const QString &memo)
{
    const QString saved = LoginUserName, savedId = LoginUserId;
    LoginUserName = user;
    LoginUserId = userIdOf(user);
    auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
    info->MessageNo = smd;
    info->loadMessage();
    info->AnswerCbx->setCurrentIndex(choice);
    info->AnswerMemoEdt->setText(memo);
    const bool ok = info->AddBtnClick();
    LoginUserName = saved;
    LoginUserId = savedId;
    return ok;
}

// The open approval message the user (by id) holds for the model of the bill.
QString requestOfModel(db::Connection &con, const QString &userId, const QString &bill, const QString &mbd)
{
    auto r = con.exec(QStringLiteral("select SMD from Base_SendReplyDetail where fstrToUserID = :u and fstrBillNumber = :b "
                                     "and fstrmbid = :m and fstrAnswer is null and coalesce(fbitClosed, 0) = 0 order by fintID desc"),
                      {{QStringLiteral("u"), userId}, {QStringLiteral("b"), bill}, {QStringLiteral("m"), mbd}});
    return r.next() ? r.value(0).toString() : QString();
}

// Cancels the hand-off window the audit after a save opens.
void cancelHandOff(ScriptedDialogService &dlg)
{
    dlg.onModal([](QWidget *win) {
        auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(win);
        if (!pop)
            return 0;
        pop->SpeedButton1->click();
        return pop->result();
    });
}

// The bill's first line raised far beyond what was handed off and the bill saved again, the
// hand-off its save offers cancelled.
void growFirstLineAndSave(TTest_Bill_DocuFrm &w, ScriptedDialogService &dlg, const QString &no)
{
    w.ReloadBill(no);
    w.master()->edit();
    w.detail()->moveTo(0);
    w.detail()->edit();
    w.detail()->setValue(QStringLiteral("fdblQuantity"), 9999999);
    w.detail()->post();
    dlg.answerYesNo(true);
    cancelHandOff(dlg);
    w.DataSetPost1Execute();
}
} // namespace

// The requester holds the audit right of the fixture's bill window, which the simple edition's
// button asks before an un-audit.
struct AuditRight
{
    QWidget main;
    AuditRight()
    {
        (new QAction(QStringLiteral("Test_Bill_DocuFrm_CheckAct"), &main))->setObjectName(QStringLiteral("Test_Bill_DocuFrm_CheckAct"));
        SetMainWindow(&main);
    }
    ~AuditRight() { SetMainWindow(nullptr); }
};

// The function's work on the program's database of the engine, its test tables included, rolled
// back when it ends.
#define APPROVAL_ENV(need)                                                                                             \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                         \
    db::Connection &con = sdb.con();                                                                                   \
    createTables(con);                                                                                                 \
    Session session(con);                                                                                              \
    World world(con, need);                                                                                            \
    ScriptedDialogService dlg;                                                                                         \
    AuditRight auditRight;                                                                                             \
    TTest_Bill_DocuFrm w

class ApprovalsTest : public QObject
{
    Q_OBJECT
private slots:
    void conditions_data()
    {
        QTest::addColumn<QVariant>("figure");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("holds");
        QTest::newRow("大于 yes") << QVariant(10.5) << "大于" << "10" << true;
        QTest::newRow("大于 equal") << QVariant(10) << "大于" << "10" << false;
        QTest::newRow("大于等于 equal") << QVariant(10) << "大于等于" << "10" << true;
        QTest::newRow("小于 yes") << QVariant(-1) << "小于" << "0" << true;
        QTest::newRow("小于 no") << QVariant(3) << "小于" << "3" << false;
        QTest::newRow("小于等于 equal") << QVariant(3) << "小于等于" << "3.0" << true;
        QTest::newRow("等于") << QVariant(2.5) << "等于" << "2.5" << true;
        QTest::newRow("等于 no") << QVariant(2.5) << "等于" << "2" << false;
        QTest::newRow("不等于") << QVariant(1) << "不等于" << "2" << true;
        QTest::newRow("不等于 no") << QVariant(2) << "不等于" << "2" << false;
        QTest::newRow("range inside") << QVariant(15) << "在范围内" << "10~20" << true;
        QTest::newRow("range bound") << QVariant(20) << "在范围内" << "10-20" << true;
        QTest::newRow("range reversed") << QVariant(15) << "在范围内" << "20,10" << true;
        QTest::newRow("range negative") << QVariant(-5) << "在范围内" << "-10至0" << true;
        QTest::newRow("range outside") << QVariant(21) << "在范围内" << "10~20" << false;
        QTest::newRow("not in range") << QVariant(21) << "不在范围内" << "10～20" << true;
        QTest::newRow("not in range inside") << QVariant(10) << "不在范围内" << "10~20" << false;
        QTest::newRow("range malformed") << QVariant(15) << "在范围内" << "10" << false;
        QTest::newRow("value not a number") << QVariant(15) << "大于" << "十" << false;
        QTest::newRow("no figure") << QVariant() << "小于" << "10" << false;
        QTest::newRow("unknown comparison") << QVariant(15) << "约等于" << "15" << false;
    }
    void conditions()
    {
        QFETCH(QVariant, figure);
        QFETCH(QString, code);
        QFETCH(QString, value);
        QFETCH(bool, holds);
        QCOMPARE(approval::ConditionHolds(figure, code, value), holds);
        // The server evaluates the same way.
        if (!testsupport::postgresAvailable())
            return;
        static ScratchDb *pg = nullptr;
        if (!pg)
            pg = new ScratchDb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(pg->ok(), qPrintable(pg->error()));
        auto r = pg->con().exec(QStringLiteral("select approval_condition(cast(:x as numeric), :c, :v)"),
                                {{QStringLiteral("x"), figure.isValid() ? figure.toString() : QVariant()},
                                 {QStringLiteral("c"), code},
                                 {QStringLiteral("v"), value}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toBool(), holds);
    }

    // Which models apply: bill type, active flag, conditions, initiators, approved requests.
    void whichModelsApply_data() { testsupport::addEngineRows(); }
    void whichModelsApply()
    {
        // A database of its own: the function reads on after the server refused a statement.
        testsupport::ownScratchDbForNextRow();
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        const approval::Bill bill{QStringLiteral("TSD"), QStringLiteral("B1"), Requester, session.periodOf(QDate::currentDate()),
                                  QStringLiteral("TestBillMaster"), QStringLiteral("fstrState")};
        const QVariantMap big{{QStringLiteral("单据总额(元)"), 4}}, small{{QStringLiteral("单据总额(元)"), 3}};
        QCOMPARE(approval::ApplicableModels(con, bill, big), QStringLiteral("[M1]大单审批|"));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = 'B1' and fstrState = '待送审'")), 1);
        QCOMPARE(approval::ApplicableModels(con, bill, small), QString());
        // A condition the bill supplies no figure for stops the audit, naming the condition.
        try {
            approval::ApplicableModels(con, bill, {});
            QFAIL("a condition without its figure let the bill pass");
        } catch (const db::DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("单据总额(元)")), qPrintable(e.message()));
        }
        approval::Bill other = bill;
        other.code = QStringLiteral("XYZ");
        QCOMPARE(approval::ApplicableModels(con, other, big), QString());
        // Another model of the same type without conditions applies to any bill of it.
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellOrder) values ('M2', '全部', 1, 1)"));
        QCOMPARE(approval::ApplicableModels(con, bill, small), QStringLiteral("[M2]全部|"));
        // Initiators: a named person, or a department of the requester's staff record.
        con.execute(QStringLiteral("insert into CheckMBUserDetail (MBD, FintUserOrder, FstrUserName, FstrDepartMent) "
                                   "values ('M2', 1, '别人', '')"));
        QCOMPARE(approval::ApplicableModels(con, bill, small), QString());
        con.execute(QStringLiteral("insert into CheckMBUserDetail (MBD, FintUserOrder, FstrUserName, FstrDepartMent) "
                                   "values ('M2', 2, '', '销售部')"));
        QCOMPARE(approval::ApplicableModels(con, bill, small), QStringLiteral("[M2]全部|"));
        // Inactive models and models of other bill types never apply.
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0 where MBD = 'M2'"));
        con.execute(QStringLiteral("update CheckMBMaster set FbitSellOrder = 0, FbitCgOrder = 1 where MBD = 'M1'"));
        QCOMPARE(approval::ApplicableModels(con, bill, big), QString());
        // A request marked approved without the bill it approved (no such bill here) does not
        // let the audit pass: an approval holds only for the bill as it was handed off.
        con.execute(QStringLiteral("update CheckMBMaster set FbitSellOrder = 1, FbitCgOrder = 0 where MBD = 'M1'"));
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = '已批准' where fstrBillNumber = 'B1' and MBD = 'M1'"));
        QCOMPARE(approval::ApplicableModels(con, bill, big), QStringLiteral("[M1]大单审批|"));
    }

    // The audit stops, the hand-off sends the requests, the answers complete the audit.
    void approvedEndToEnd_data() { testsupport::addEngineRows(); }
    void approvedEndToEnd()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(2);
        QStringList offered;
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, &offered); });
        QCOMPARE(offered, QStringList{QStringLiteral("大单审批")});
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_CheckTemp where fstrBillNumber = :b and fstrmemo = '请批准'"),
                         {{QStringLiteral("b"), no}}),
                 1);
        // A department without users is reported, not dropped silently.
        QVERIFY(dlg.texts(Kind::Message).join(u'\n').contains(QStringLiteral("部门\"仓储部\"没有用户")));
        const QString smd = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!smd.isEmpty());
        QCOMPARE(requestOf(con, QStringLiteral("审批乙"), no), smd);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail where SMD = :s and fstrAnswer is null"),
                         {{QStringLiteral("s"), smd}}),
                 2);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendMsgMaster where SMD = :s and fstrContent = '请批准'"),
                         {{QStringLiteral("s"), smd}}),
                 3); // the requester's sent copy and the two approvers' copies

        // The message's bill row names the requester and the bill's date.
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendDataDetail where SMD = :s and fstrSendUserID = '200' "
                                        "and fstrSendUser = :r and FDatBillDate is not null"),
                         {{QStringLiteral("s"), smd}, {QStringLiteral("r"), Requester}}),
                 1);
        // The answer window shows the request to the approver.
        LoginUserName = QStringLiteral("审批甲");
        LoginUserId = QStringLiteral("201");
        {
            // The message the approver opens offers the way to answer it.
            TUserDefine_MsgDetailFrm opened;
            opened.showCopy(world.n(QStringLiteral("select fintID from Base_SendMsgMaster where SMD = :s and fstrOwnerID = '201'"),
                                    {{QStringLiteral("s"), smd}}));
            QVERIFY(opened.AnswerBtn->isVisibleTo(&opened));
        }
        auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
        info->MessageNo = smd;
        info->loadMessage();
        QCOMPARE(info->BillNoEdt->text(), no);
        QCOMPARE(info->ModelEdt->text(), QStringLiteral("大单审批"));
        QCOMPARE(info->PhaseEdt->text(), QStringLiteral("主管"));
        QCOMPARE(info->UserEdt->text(), Requester);
        LoginUserName = Requester;
        LoginUserId = QStringLiteral("200");

        // Only holders of an open reply row may answer; each answer given is in the operation log.
        InstallSimpleOperationLog();
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        QVERIFY(!answerAs(QStringLiteral("外人"), smd, 1, QStringLiteral("我也同意")));
        QVERIFY(answerAs(QStringLiteral("审批甲"), smd, 1, QStringLiteral("同意")));
        QVERIFY(!answerAs(QStringLiteral("审批甲"), smd, 1, QStringLiteral("再次同意"))); // answered already
        QVERIFY(!audited(con, no)); // one of two approvals
        QVERIFY(answerAs(QStringLiteral("审批乙"), smd, 1, QStringLiteral("同意")));
        QVERIFY(audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '已批准'"),
                         {{QStringLiteral("b"), no}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendMsgMaster where fstr3 = :u and fstr2 = :b and fstr5 = '3' "
                                        "and fbitSentCopy = 0"),
                         {{QStringLiteral("u"), Requester}, {QStringLiteral("b"), no}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail where SMD = :s and fstrMemo = '同意'"),
                         {{QStringLiteral("s"), smd}}),
                 2);
        QCOMPARE(world.n(QStringLiteral("select count(*) from UCLog where MSG = :m"), {{QStringLiteral("m"), QStringLiteral("审批回复：") + no + QStringLiteral(" 已批准 同意")}}),
                 2);
        QCOMPARE(world.n(QStringLiteral("select count(*) from UCLog where MSG like '审批回复：%'")), 2); // the refused ones are not
    }

    // The answer window's history names, under 审批人, who answered each reply row: the one who
    // answered, and nobody yet on the row still waiting for its approver.
    void historyNamesWhoAnswered_data() { testsupport::addEngineRows(); }
    void historyNamesWhoAnswered()
    {
        APPROVAL_ENV(2);
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        const QString smd = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!smd.isEmpty());
        QVERIFY(answerAs(QStringLiteral("审批甲"), smd, 1, QStringLiteral("同意")));
        LoginUserName = QStringLiteral("审批乙");
        LoginUserId = userIdOf(LoginUserName);
        auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
        info->MessageNo = smd;
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        info->loadMessage();
        QTest::mouseClick(info->Image1, Qt::LeftButton);
        QVERIFY(info->HistoryGrd->isVisible());
        widgets::DataGrid *g = info->HistoryGrd;
        const int who = g->columnIndex(g->columnByField(QStringLiteral("fstrReplyUser")));
        QVERIFY2(who >= 0, "no 审批人 column of who answered");
        QCOMPARE(g->column(who)->title(), QStringLiteral("审批人"));
        QStringList shown;
        for (int r = 0; r < g->view()->model()->rowCount(); ++r)
            shown << g->view()->model()->index(r, who).data().toString().trimmed();
        shown.sort();
        QCOMPARE(shown, (QStringList{QString(), QStringLiteral("审批甲")}));
        info->hide();
        LoginUserName = Requester;
        LoginUserId = QStringLiteral("200");
    }

    // A refusal ends the request; the bill stays unaudited until it is handed off again.
    void refusal_data() { testsupport::addEngineRows(); }
    void refusal()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        const QString smd = requestOf(con, QStringLiteral("审批乙"), no);
        QVERIFY(answerAs(QStringLiteral("审批乙"), smd, 0, QStringLiteral("价格太低")));
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '未批准'"),
                         {{QStringLiteral("b"), no}}),
                 1);
        // The other approver's row is closed: a late approval is refused.
        QVERIFY(!answerAs(QStringLiteral("审批甲"), smd, 1, QString()));
        QVERIFY(!audited(con, no));
        // A new audit hands the bill off again; one approval (of one needed) completes it.
        confirmHandOff(dlg, nullptr);
        w.ReloadBill(no);
        w.CheckActExecute();
        const QString again = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(again != smd);
        QVERIFY(answerAs(QStringLiteral("审批甲"), again, 1, QStringLiteral("可以")));
        QVERIFY(audited(con, no));
    }

    // The last yes whose audit the bill refuses (its period closed meanwhile, a model made active
    // since the hand-off) stays recorded, and the approver is told in the answer window why the
    // bill is still open; the requester's result message says the same.
    void refusedAuditIsTold_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            QTest::addRow("%s closed period", engine) << int(dialect) << "closed" << "本月已经结帐,请重新选择登录日期";
            QTest::addRow("%s model made active", engine) << int(dialect) << "model" << "还需审批:全部";
        }
    }
    void refusedAuditIsTold()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        APPROVAL_ENV(1);
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        const QString smd = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!smd.isEmpty());
        if (cause == QLatin1String("closed"))
            con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = :u where fdatStart <= :d and fdatEnd >= :d"),
                        {{QStringLiteral("u"), db::dialect::trueFlag(con.dialect())},
                         {QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
        else
            con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellOrder) values ('M2', '全部', 1, 1)"));
        const int shown = int(dlg.texts(Kind::Message).size());

        // The approver opens the request, chooses 已批准, types a remark and confirms.
        LoginUserName = QStringLiteral("审批甲");
        LoginUserId = QStringLiteral("201");
        auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
        info->MessageNo = smd;
        QVERIFY(testsupport::activate(info));
        QCOMPARE(info->BillNoEdt->text(), no);
        info->AnswerCbx->setFocus();
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Down);
        QCOMPARE(info->AnswerCbx->currentText(), QStringLiteral("已批准"));
        info->AnswerMemoEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("同意"));
        QTest::mouseClick(info->AddBtn, Qt::LeftButton);
        LoginUserName = Requester;
        LoginUserId = QStringLiteral("200");

        const QString notice = QStringLiteral("已批准,但单据审核未通过: ") + reason;
        QCOMPARE(dlg.texts(Kind::Message).mid(shown), QStringList{notice});
        QVERIFY(!info->isVisible()); // the answer went through
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail where SMD = :s and fstrAnswer = '1' "
                                        "and fstrMemo = '同意'"),
                         {{QStringLiteral("s"), smd}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and MBD = 'M1' "
                                        "and fstrState = '已批准'"),
                         {{QStringLiteral("b"), no}}),
                 1);
        auto r = con.exec(QStringLiteral("select fstrContent from Base_SendMsgMaster where fstr3 = :u and fstr2 = :b and fstr5 = '3' "
                                         "and fbitSentCopy = 0"),
                          {{QStringLiteral("u"), Requester}, {QStringLiteral("b"), no}});
        QVERIFY(r.next());
        QVERIFY2(r.value(0).toString().endsWith(notice), qPrintable(r.value(0).toString()));
    }

    // Users are told apart by id: another user with an approver's display name may neither see
    // nor answer the approver's request, and the result goes to the requester, not to a namesake.
    void namesakes_data() { testsupport::addEngineRows(); }
    void namesakes()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) values "
                                   "(205, '审批甲', 'spj2', 'hash', 'U'), (206, '测试员', 'csy2', 'hash', 'U')"));
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        const QString smd = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!smd.isEmpty());
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrRequesterID = '200'"),
                         {{QStringLiteral("b"), no}}),
                 1);
        // The namesake opens the message: no reply row of his, and his answer is refused.
        LoginUserName = QStringLiteral("审批甲");
        LoginUserId = QStringLiteral("205");
        auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
        info->MessageNo = smd;
        info->loadMessage();
        QCOMPARE(info->PhaseEdt->text(), QString());
        LoginUserName = Requester;
        LoginUserId = QStringLiteral("200");
        QVERIFY(!answerAs(QStringLiteral("spj2"), smd, 1, QStringLiteral("冒名同意")));
        QVERIFY(!audited(con, no));
        QVERIFY(answerAs(QStringLiteral("审批甲"), smd, 1, QStringLiteral("同意")));
        QVERIFY(audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail where SMD = :s and fstrAnswer = '1' "
                                        "and fstrToUserID = '201'"),
                         {{QStringLiteral("s"), smd}}),
                 1);
    }

    // An approved bill that is un-audited and changed is approved again before its next audit.
    void unauditAsksAgain_data() { testsupport::addEngineRows(); }
    void unauditAsksAgain()
    {
        APPROVAL_ENV(1);
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        QVERIFY(answerAs(QStringLiteral("审批甲"), requestOf(con, QStringLiteral("审批甲"), no), 1, QStringLiteral("同意")));
        QVERIFY(audited(con, no));
        w.ReloadBill(no);
        auditCommand(w, dlg); // 消审单据
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '已批准'"),
                         {{QStringLiteral("b"), no}}),
                 0);
        // The bill grows far beyond what was approved; its audit asks the approvers again.
        con.execute(QStringLiteral("update TestBillDetail set fdblQuantity = 9999999 where TSD = :b"), {{QStringLiteral("b"), no}});
        w.ReloadBill(no);
        QStringList offered;
        confirmHandOff(dlg, &offered);
        auditCommand(w, dlg); // 单据审核
        QCOMPARE(offered, QStringList{QStringLiteral("大单审批")});
        QVERIFY(!audited(con, no));
        const QString again = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(answerAs(QStringLiteral("审批甲"), again, 1, QStringLiteral("大单也同意")));
        QVERIFY(audited(con, no));
    }

    // A temporary pass is withdrawn by an un-audit too: late answers to it are refused.
    void unauditClosesTemporaryPass_data() { testsupport::addEngineRows(); }
    void unauditClosesTemporaryPass()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(2);
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm16', '-1')"));
        OptionList.insert(QStringLiteral("YbszCbm16"), QStringLiteral("-1"));
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr, true); });
        QVERIFY(audited(con, no));
        const QString smd = requestOf(con, QStringLiteral("审批甲"), no);
        w.ReloadBill(no);
        auditCommand(w, dlg);
        QVERIFY(!audited(con, no));
        QVERIFY(!answerAs(QStringLiteral("审批甲"), smd, 1, QString()));
        QStringList offered;
        confirmHandOff(dlg, &offered);
        w.ReloadBill(no);
        auditCommand(w, dlg);
        QCOMPARE(offered, QStringList{QStringLiteral("大单审批")});
        QVERIFY(!audited(con, no));
    }

    void temporaryPass_data() { testsupport::addEngineRows(); }
    void temporaryPass()
    {
        APPROVAL_ENV(2);
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm16', '-1')"));
        OptionList.insert(QStringLiteral("YbszCbm16"), QStringLiteral("-1"));
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr, true); });
        QVERIFY(audited(con, no));
        // The requests stay open for the approvers.
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '审批中' "
                                        "and fbitTempPass <> 0 and fstrTempPerson = :p"),
                         {{QStringLiteral("b"), no}, {QStringLiteral("p"), Requester}}),
                 1);
        QVERIFY(answerAs(QStringLiteral("审批甲"), requestOf(con, QStringLiteral("审批甲"), no), 1, QString()));
    }

    // A temporary pass whose audit the bill refuses (the month closed on another workstation while
    // the requester typed the remarks) sends the requests and says why the bill stays open.
    void temporaryPassRefusedIsTold_data() { testsupport::addEngineRows(); }
    void temporaryPassRefusedIsTold()
    {
        APPROVAL_ENV(2);
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm16', '-1')"));
        OptionList.insert(QStringLiteral("YbszCbm16"), QStringLiteral("-1"));
        const QString no = saveBill(w, dlg, 2, [&] {
            dlg.onModal([&con](QWidget *win) {
                auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(win);
                if (!pop)
                    return 0;
                con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = :u where fdatStart <= :d and fdatEnd >= :d"),
                            {{QStringLiteral("u"), db::dialect::trueFlag(con.dialect())},
                             {QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
                pop->TempQry->first();
                pop->TempQry->edit();
                pop->TempQry->setValue(QStringLiteral("fstrmemo"), QStringLiteral("请批准"));
                pop->TempQry->post();
                pop->CheckBox1->setChecked(true);
                QTest::mouseClick(pop->ConfirmBtn, Qt::LeftButton);
                return pop->result();
            });
        });
        QVERIFY(!audited(con, no));
        QVERIFY(!requestOf(con, QStringLiteral("审批甲"), no).isEmpty());
        QVERIFY2(dlg.texts(Kind::Message).contains(QStringLiteral("临时审核未通过: 本月已经结帐,请重新选择登录日期")),
                 qPrintable(dlg.texts(Kind::Message).join(u'|')));
    }

    void modelNotApplying_data() { testsupport::addEngineRows(); }
    void modelNotApplying()
    {
        APPROVAL_ENV(2);
        const QString no = saveBill(w, dlg, 1); // a total of 2: the condition (> 3) does not hold
        QVERIFY(audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_CheckTemp where fstrBillNumber = :b"), {{QStringLiteral("b"), no}}), 0);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail")), 0);
    }

    // Remarks are required; a cancelled hand-off sends nothing and leaves the bill in edit.
    void handOffWindow_data() { testsupport::addEngineRows(); }
    void handOffWindow()
    {
        APPROVAL_ENV(2);
        const QString no = saveBill(w, dlg, 2, [&] {
            dlg.onModal([](QWidget *win) {
                auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(win);
                pop->ConfirmBtnClick(); // no remark yet
                pop->SpeedButton1->click();
                return pop->result();
            });
        });
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("备注不为空")});
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail")), 0);
        QCOMPARE(w.master()->state(), db::DataSet::State::Edit);
    }

    // A bill whose hand-off was cancelled stays open for change as it was stored: closing it
    // untouched asks nothing (the clerk was asked to save what was already saved), an Escape
    // pressed before included.
    void closingAfterCancelledHandOff_data() { testsupport::addEngineRows(); }
    void closingAfterCancelledHandOff()
    {
        APPROVAL_ENV(2);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString no = saveBill(w, dlg, 2, [&] { cancelHandOff(dlg); });
        QVERIFY(!no.isEmpty());
        QCOMPARE(w.master()->state(), db::DataSet::State::Edit);
        const int asked = int(dlg.texts(Kind::YesNoCancel).size());
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
        QCOMPARE(dlg.texts(Kind::YesNoCancel).mid(asked), QStringList{});
        QVERIFY(!w.isVisible());
    }

    // The hand-off window shown for real and answered with clicks: sent once, the bill changed
    // and saved (the request withdrawn), the hand-off that save offers cancelled. The bill stays
    // open and nothing is left modal: another window's menu still answers a click.
    void cancelledHandOffLeavesNothingModal_data() { testsupport::addEngineRows(); }
    void cancelledHandOffLeavesNothingModal()
    {
        APPROVAL_ENV(2);
        dlg.allowRealModalShows(true);
        QMainWindow other;
        QMenu *menu = other.menuBar()->addMenu(QStringLiteral("期初设置"));
        QAction *item = menu->addAction(QStringLiteral("审核流程"));
        QSignalSpy triggered(item, &QAction::triggered);
        other.resize(400, 200);
        // Through the window system, as a person's click comes: a window a modal one blocks
        // takes none.
        const auto clickMenu = [&] {
            const QPoint at = other.menuBar()->mapTo(&other, other.menuBar()->actionGeometry(menu->menuAction()).center());
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, at);
        };
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        ModalDriver driver;
        driver.whenShown(QStringLiteral("TUserDefine_CheckPopFrm"), [&driver](QWidget *win) {
            auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(win);
            for (int r = 0; r < pop->TempQry->recordCount(); ++r)
                testsupport::typeIntoCell(pop->EdtGrd, r, QStringLiteral("fstrmemo"), QStringLiteral("请批准"));
            driver.click(QStringLiteral("ConfirmBtn"))(win);
        });
        const QString no = saveBill(w, dlg, 2);
        QVERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!requestOf(con, QStringLiteral("审批甲"), no).isEmpty());

        driver.whenShown(QStringLiteral("TUserDefine_CheckPopFrm"), driver.click(QStringLiteral("SpeedButton1")));
        w.ReloadBill(no);
        w.master()->edit();
        w.detail()->moveTo(0);
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fdblQuantity"), 9999999);
        w.detail()->post();
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QVERIFY2(driver.finished(), driver.report().constData());
        QVERIFY2(dlg.texts(Kind::Plain).join(u'|').contains(QStringLiteral("单据已修改,已撤回审批")),
                 qPrintable(dlg.texts(Kind::Plain).join(u'|')));

        QVERIFY(w.isVisible());
        QCOMPARE(w.master()->state(), db::DataSet::State::Edit);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(other.isEnabled());
        clickMenu();
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_COMPARE(triggered.count(), 1);
    }

    // A phase without approvers stops the hand-off with a message; nothing is sent.
    void phaseWithoutApprovers_data() { testsupport::addEngineRows(); }
    void phaseWithoutApprovers()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        con.execute(QStringLiteral("delete from CheckProcessDetail where fstr1 <> ''"));
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendMsgMaster")), 0);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrState = '审批中'")), 0);
    }

    // A condition value typed as a person types it: one that does not read for its comparison
    // ("1,000", "1000元") is refused with its message when the user leaves it, and the save
    // refuses it too, keeping the stored value; a number or a range is stored.
    // The 条件 page: the comparison column is titled for what it holds, and each row's
    // comparison list opens under its own box.
    void modelConditionComparisonList()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        QVERIFY(model);
        model->prepare();
        QVERIFY(model->locateModel(QStringLiteral("M1")));
        // Widened as a clerk may widen it: the boxes keep their size, the list stays at the arrow.
        model->resize(1300, 700);
        QVERIFY(testsupport::activate(model));
        QTabBar *tabs = model->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QCOMPARE(model->PageControl1->currentIndex(), 3);
        QStringList heads;
        for (QLabel *l : model->ConditionPnl->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            heads << l->text();
        QCOMPARE(heads, (QStringList{QStringLiteral("选择"), QStringLiteral("条款"), QStringLiteral("比较"), QStringLiteral("值")}));
        for (int i : {0, 5}) {
            QComboBox *code = model->CodeBoxes[i];
            QVERIFY(code->isVisible());
            QVERIFY(code->isEnabled());
            // The list opens on a press on the box's arrow.
            QTest::mousePress(code, Qt::LeftButton, {}, QPoint(code->width() - 8, code->height() / 2));
            QWidget *popup = code->view()->window();
            QTRY_VERIFY(popup->isVisible());
            const QRect box(code->mapToGlobal(QPoint(0, 0)), code->size());
            const QRect list = popup->geometry();
            code->hidePopup();
            // As wide as its longest comparison needs: the arrow the clerk presses sits at the
            // right end of the words, not far off across the page.
            int widest = 0;
            for (int k = 0; k < code->count(); ++k)
                widest = std::max(widest, code->fontMetrics().horizontalAdvance(code->itemText(k)));
            QVERIFY2(code->width() <= widest + 60, qPrintable(QStringLiteral("a box of %1 px for texts of %2 px").arg(code->width()).arg(widest)));
            QVERIFY2(std::abs(list.left() - box.left()) <= 4 && list.right() >= box.right() - 4,
                     qPrintable(QStringLiteral("row %1: box at x %2..%3, list at x %4..%5")
                                    .arg(i + 1).arg(box.left()).arg(box.right()).arg(list.left()).arg(list.right())));
        }
    }

    void modelConditionValueTyped_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted and stored
        const QString notNumber = QStringLiteral("条件\"单据总额(元)\"的值\"%1\"不是数字,请只输入数字,例如 1000(不带逗号和单位)");
        for (const auto &[engine, name] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            QTest::addRow("%s thousands comma", name) << int(engine) << QStringLiteral("大于") << QStringLiteral("1,000")
                                                      << notNumber.arg(QStringLiteral("1,000"));
            QTest::addRow("%s unit", name) << int(engine) << QStringLiteral("大于") << QStringLiteral("1000元")
                                           << notNumber.arg(QStringLiteral("1000元"));
            QTest::addRow("%s number", name) << int(engine) << QStringLiteral("大于") << QStringLiteral("1000.5") << QString();
            QTest::addRow("%s range", name) << int(engine) << QStringLiteral("在范围内") << QStringLiteral("100~200") << QString();
            QTest::addRow("%s number for a range", name)
                << int(engine) << QStringLiteral("在范围内") << QStringLiteral("100")
                << QStringLiteral("条件\"单据总额(元)\"的值\"100\"不是数值范围,请输入两个数字,例如 100~200");
        }
    }
    void modelConditionValueTyped()
    {
        QFETCH(QString, comparison);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        con.execute(QStringLiteral("update CheckMBMaster set FstrCode1 = :c, FstrValue1 = '3' where MBD = 'M1'"),
                    {{QStringLiteral("c"), comparison}});
        auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        QVERIFY(model);
        model->prepare();
        QVERIFY(model->locateModel(QStringLiteral("M1")));
        QVERIFY(testsupport::activate(model));
        QTabBar *tabs = model->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QCOMPARE(model->PageControl1->currentIndex(), 3);
        QLineEdit *value = model->ValueEdits[0];
        QVERIFY(value->isVisible());
        QTest::mouseClick(value, Qt::LeftButton);
        QVERIFY2(value->hasFocus(), qPrintable(testsupport::focusName()));
        testsupport::pressKey(Qt::Key_End);
        testsupport::pressKey(Qt::Key_Backspace);
        testsupport::typeKeys(typed);
        testsupport::pressKey(Qt::Key_Tab); // leaves the value
        const QStringList left = dlg.texts(Kind::Message);
        if (message.isEmpty()) {
            QCOMPARE(left, QStringList());
        } else {
            QCOMPARE(left, QStringList{message});
            QVERIFY2(value->hasFocus(), qPrintable(testsupport::focusName())); // back to be mended
        }
        QVERIFY(model->SaveBtn->isVisible());
        QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        const QString stored = [&] {
            auto r = con.exec(QStringLiteral("select FstrValue1 from CheckMBMaster where MBD = 'M1'"));
            return r.next() ? r.value(0).toString().trimmed() : QString();
        }();
        if (message.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            QCOMPARE(stored, typed);
        } else {
            QCOMPARE(dlg.texts(Kind::Message), (QStringList{message, message}));
            QCOMPARE(stored, QStringLiteral("3"));
            QVERIFY(model->MasterQry->isEditing()); // the typing stays to be mended
            model->MasterQry->cancel();
        }
        model->hide();
    }

    // An approval is for the bill as it was handed off. An answer about a bill changed since is
    // recorded but audits nothing: the request waits for a new hand-off and the requester is
    // told. A granted request of a bill changed since no longer counts: the next audit asks
    // again, and the approvals of the bill as it stands audit it, the approver as its checker.
    void changedUnderApproval_data() { testsupport::addEngineRows(); }
    void changedUnderApproval()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellOrder) values ('M2', '全部', 1, 1)"));
        con.execute(QStringLiteral("insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, fstr1) values ('M2', 1, '主管', 'CPD1')"));
        QStringList offered;
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, &offered); });
        QCOMPARE(offered.size(), 2);
        QVERIFY(answerAs(QStringLiteral("审批甲"), requestOfModel(con, QStringLiteral("201"), no, QStringLiteral("M1")), 1,
                         QStringLiteral("同意")));
        QVERIFY(!audited(con, no)); // M2 still runs
        // The bill grows far beyond what was handed off while M2 is asked.
        con.execute(QStringLiteral("update TestBillDetail set fdblQuantity = 9999999 where TSD = :b"), {{QStringLiteral("b"), no}});
        const QString m2 = requestOfModel(con, QStringLiteral("201"), no, QStringLiteral("M2"));
        QVERIFY(answerAs(QStringLiteral("审批甲"), m2, 1, QStringLiteral("同意")));
        QVERIFY(!audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendReplyDetail where SMD = :s and fstrAnswer = '1'"),
                         {{QStringLiteral("s"), m2}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and MBD = 'M2' "
                                        "and fstrState = '待送审'"),
                         {{QStringLiteral("b"), no}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_SendMsgMaster where fstr3 = :u and fstr2 = :b and fstr5 = '3' "
                                        "and fbitSentCopy = 0 and fstrTitle like '单据已修改%'"),
                         {{QStringLiteral("u"), Requester}, {QStringLiteral("b"), no}}),
                 1);
        QVERIFY(!answerAs(QStringLiteral("审批乙"), m2, 1, QString())); // closed with it
        // M1 was granted for the bill before the change: both are asked again.
        offered.clear();
        confirmHandOff(dlg, &offered);
        w.ReloadBill(no);
        auditCommand(w, dlg);
        offered.sort();
        QCOMPARE(offered, (QStringList{QStringLiteral("全部"), QStringLiteral("大单审批")}));
        QVERIFY(!audited(con, no));
        QVERIFY(answerAs(QStringLiteral("审批乙"), requestOfModel(con, QStringLiteral("202"), no, QStringLiteral("M1")), 1,
                         QStringLiteral("大单也同意")));
        QVERIFY(!audited(con, no));
        QVERIFY(answerAs(QStringLiteral("审批乙"), requestOfModel(con, QStringLiteral("202"), no, QStringLiteral("M2")), 1,
                         QStringLiteral("同意")));
        QVERIFY(audited(con, no));
        QCOMPARE(world.n(QStringLiteral("select count(*) from TestBillMaster where TSD = :b and fstrCheckPerson = '审批乙'"),
                         {{QStringLiteral("b"), no}}),
                 1);
    }

    // A request made by a hand-off without an audit before it (as the job ticket's cost check
    // makes one at its save) records the bill it asks for: the header table of the model's kind
    // that holds it and its digest. Approved, it stands while the bill is as approved, and a bill
    // changed since is no longer the bill approved.
    void handOffWithoutAuditBinds_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("changed");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (bool changed : {false, true})
                QTest::addRow("%s/%s", engine, changed ? "changed" : "as approved") << int(dialect) << changed;
    }
    void handOffWithoutAuditBinds()
    {
        QFETCH(bool, changed);
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        con.execute(QStringLiteral("update CheckBillKind set fstrMasterTable = 'TestBillMaster', fstrStateField = 'fstrState' "
                                   "where fstrBillCode = 'TSD'"));
        con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState, fbitIsCheck) values ('H1', '未定', 0)"));
        con.execute(QStringLiteral("insert into TestBillDetail (TSD, fintOrder, fstrStyle, fdblQuantity) values ('H1', 1, 'P1', 2)"));
        con.execute(QStringLiteral("insert into Base_CheckTemp (fstrBillNumber, fstrCheckMbid, fstrCheckMbName) values ('H1', 'M1', '大单审批')"));
        approval::SendRequests(con, QStringLiteral("200"), QStringLiteral("H1"));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = 'H1' "
                                        "and fstrMasterTable = 'TestBillMaster' and fstrBillDigest is not null")),
                 1);
        QVERIFY(answerAs(QStringLiteral("审批甲"), requestOf(con, QStringLiteral("审批甲"), QStringLiteral("H1")), 1, QStringLiteral("同意")));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = 'H1' and fstrState = '已批准'")), 1);
        if (changed)
            con.execute(QStringLiteral("update TestBillDetail set fdblQuantity = 9999999 where TSD = 'H1'"));
        QCOMPARE(approval::BillChanged(con, QStringLiteral("H1")), changed ? QStringLiteral("大单审批") : QString());
    }

    // What others write on a bill (the columns ApprovalWrittenBack lists) is not what was
    // approved: the granted request of an audited bill stands when only such a column changed,
    // and is withdrawn when what a person entered changed.
    void writtenBackLeavesTheApproval_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stands");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            QTest::addRow("%s/written back", engine) << int(dialect) << "update TestBillDetail set fstrMemo = '0' where TSD = :b" << true;
            QTest::addRow("%s/entered", engine) << int(dialect) << "update TestBillDetail set fstrStyle = 'P9' where TSD = :b" << false;
        }
    }
    void writtenBackLeavesTheApproval()
    {
        QFETCH(QString, change);
        QFETCH(bool, stands);
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        con.execute(QStringLiteral("insert into ApprovalWrittenBack (fstrTable, fstrColumn) values ('TestBillDetail', 'fstrMemo')"));
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        QVERIFY(answerAs(QStringLiteral("审批甲"), requestOf(con, QStringLiteral("审批甲"), no), 1, QStringLiteral("同意")));
        QVERIFY(audited(con, no));
        con.execute(change, {{QStringLiteral("b"), no}});
        QCOMPARE(approval::BillChanged(con, no).isEmpty(), stands);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '已批准'"),
                         {{QStringLiteral("b"), no}}),
                 stands ? 1 : 0);
    }

    // A save that changes a bill under approval withdraws its requests and says so; a save that
    // changes nothing keeps them; a deleted open bill takes its requests with it.
    void saveAndDeleteUnderApproval_data() { testsupport::addEngineRows(); }
    void saveAndDeleteUnderApproval()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        const QString smd = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!smd.isEmpty());
        const QString inFlight = QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b "
                                                "and fstrState = '审批中'");
        const QVariantMap bill{{QStringLiteral("b"), no}};
        // Saved again as it was: the request runs on.
        const int before = dlg.texts(Kind::Plain).size();
        w.ReloadBill(no);
        w.master()->edit();
        dlg.answerYesNo(true);
        cancelHandOff(dlg);
        w.DataSetPost1Execute();
        QCOMPARE(world.n(inFlight, bill), 1);
        QCOMPARE(dlg.texts(Kind::Plain).size(), before);
        // A line changed: the request is withdrawn, the user told, the approver's answer refused.
        growFirstLineAndSave(w, dlg, no);
        QVERIFY2(dlg.texts(Kind::Plain).join(u'|').contains(QStringLiteral("单据已修改,已撤回审批:大单审批")),
                 qPrintable(dlg.texts(Kind::Plain).join(u'|')));
        QCOMPARE(world.n(inFlight, bill), 0);
        QVERIFY(!answerAs(QStringLiteral("审批甲"), smd, 1, QStringLiteral("同意")));
        QVERIFY(!audited(con, no));
        // Deleted: nothing of its approval is left for a bill drawing the number again.
        w.ReloadBill(no);
        dlg.answerYesNo(true);
        w.DelBillActExecute();
        QCOMPARE(world.n(QStringLiteral("select count(*) from TestBillMaster where TSD = :b"), bill), 0);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b"), bill), 0);
        QCOMPARE(world.n(QStringLiteral("select count(*) from Base_CheckTemp where fstrBillNumber = :b"), bill), 0);
    }

    // A request that no longer waits for the approver says where it stands and takes no answer:
    // withdrawn by a change of the bill (and, handed off anew, beside the live one in the inbox),
    // its bill deleted. One withdrawn while its window was open is refused with a plain message.
    void withdrawnRequestShowsItsState_data() { testsupport::addEngineRows(); }
    void withdrawnRequestShowsItsState()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        APPROVAL_ENV(1);
        ApplyDisplayParametersToWidgets(); // a refusal in a window goes to the program's box
        const QString no = saveBill(w, dlg, 2, [&] { confirmHandOff(dlg, nullptr); });
        const QString first = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!first.isEmpty());
        const auto asApprover = [&](const std::function<void()> &f) {
            const QString savedName = LoginUserName, savedId = LoginUserId;
            LoginUserName = QStringLiteral("审批甲");
            LoginUserId = QStringLiteral("201");
            f();
            LoginUserName = savedName;
            LoginUserId = savedId;
        };
        const auto copyOf = [&](const QString &smd) {
            return world.n(QStringLiteral("select fintID from Base_SendMsgMaster where SMD = :s and fstrOwnerID = '201'"),
                           {{QStringLiteral("s"), smd}});
        };
        // What the approver sees of a message: the inbox's state, the detail window's 审批 button,
        // the answer window's state and whether it takes an answer.
        struct Seen
        {
            QString listed, shown;
            bool answerButton = false, answerable = false;
        };
        const auto seen = [&](const QString &smd) {
            Seen out;
            asApprover([&] {
                TUserDefine_SendMsgFrm list;
                list.showInbox();
                for (int r = 0; r < list.MasterQry->recordCount(); ++r) {
                    list.MasterQry->moveTo(r);
                    if (list.MasterQry->value(QStringLiteral("SMD")).toString() == smd)
                        out.listed = list.MasterQry->value(QStringLiteral("fstrState")).toString();
                }
                TUserDefine_MsgDetailFrm opened;
                opened.showCopy(copyOf(smd));
                out.answerButton = opened.AnswerBtn->isVisibleTo(&opened);
                auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
                info->MessageNo = smd;
                info->loadMessage();
                out.shown = info->StateEdt->text();
                out.answerable = info->AddBtn->isEnabled() && info->AnswerCbx->isEnabled();
            });
            return out;
        };
        Seen live = seen(first);
        QCOMPARE(live.listed, QStringLiteral("审批中"));
        QCOMPARE(live.shown, QStringLiteral("审批中"));
        QVERIFY(live.answerButton && live.answerable);

        // The approver opens the answer window; meanwhile the requester changes a line.
        auto *info = qobject_cast<TUserDefine_CheckInfoFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm")));
        asApprover([&] {
            info->MessageNo = first;
            info->loadMessage();
        });
        growFirstLineAndSave(w, dlg, no);
        const qsizetype shownBefore = dlg.texts(Kind::Message).size();
        asApprover([&] {
            info->AnswerCbx->setCurrentIndex(1);
            QTest::mouseClick(info->AddBtn, Qt::LeftButton);
        });
        QCOMPARE(dlg.texts(Kind::Message).mid(shownBefore), QStringList{QStringLiteral("您没有此消息待回复的审批")});
        QCOMPARE(info->StateEdt->text(), QStringLiteral("已撤回"));
        QVERIFY(!info->AddBtn->isEnabled());

        const Seen withdrawn = seen(first);
        QCOMPARE(withdrawn.listed, QStringLiteral("已撤回"));
        QCOMPARE(withdrawn.shown, QStringLiteral("已撤回"));
        QVERIFY(!withdrawn.answerButton && !withdrawn.answerable);

        // Audited again: a new request beside the withdrawn one; only the new one is live.
        confirmHandOff(dlg, nullptr);
        w.ReloadBill(no);
        auditCommand(w, dlg);
        const QString second = requestOf(con, QStringLiteral("审批甲"), no);
        QVERIFY(!second.isEmpty() && second != first);
        QCOMPARE(seen(second).listed, QStringLiteral("审批中"));
        QCOMPARE(seen(first).listed, QStringLiteral("已撤回"));

        // The bill deleted: its request goes with it, and the message says so.
        w.ReloadBill(no);
        dlg.answerYesNo(true);
        w.DelBillActExecute();
        const Seen deleted = seen(second);
        QCOMPARE(deleted.listed, QStringLiteral("单据已删除"));
        QCOMPARE(deleted.shown, QStringLiteral("单据已删除"));
        QVERIFY(!deleted.answerButton && !deleted.answerable);
    }

    // A condition the engine cannot read stops the audit, naming the model and the condition,
    // as a figure the bill lacks does; it never lets the bill pass unasked.
    void unreadableCondition_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QVariant>("comparison");
        QTest::addColumn<QVariant>("value");
        const struct
        {
            const char *name;
            QVariant comparison, value;
        } rows[] = {{"value with a unit", QStringLiteral("大于"), QStringLiteral("0元")},
                    {"value in exponent form", QStringLiteral("大于"), QStringLiteral("1e1")},
                    {"empty value", QStringLiteral("大于"), QString()},
                    {"unknown comparison", QStringLiteral("超过"), QStringLiteral("3")},
                    {"no comparison", QVariant(), QStringLiteral("3")}};
        for (const auto &r : rows) {
            QTest::addRow("sqlite %s", r.name) << int(db::Dialect::SQLite) << r.comparison << r.value;
            QTest::addRow("postgres %s", r.name) << int(db::Dialect::PostgreSQL) << r.comparison << r.value;
        }
    }
    void unreadableCondition()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the server refused
        QFETCH(QVariant, comparison);
        QFETCH(QVariant, value);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        con.execute(QStringLiteral("update CheckMBMaster set FstrCode1 = :c, FstrValue1 = :v where MBD = 'M1'"),
                    {{QStringLiteral("c"), comparison}, {QStringLiteral("v"), value}});
        const approval::Bill bill{QStringLiteral("TSD"), QStringLiteral("B1"), Requester, session.periodOf(QDate::currentDate()),
                                  QStringLiteral("TestBillMaster"), QStringLiteral("fstrState")};
        try {
            const QString models = approval::ApplicableModels(con, bill, {{QStringLiteral("单据总额(元)"), 4}});
            QFAIL(qPrintable(QStringLiteral("the audit passed with \"%1\"").arg(models)));
        } catch (const db::DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("[APPROVAL_CONDITION]"))
                         && e.message().contains(QStringLiteral("大单审批")) && e.message().contains(QStringLiteral("单据总额(元)")),
                     qPrintable(e.message()));
        }
    }

    // On the demo company, through the functions the hand-off and the answer window call: a
    // sales order of 150,000 handed to 大额销售订单 and raised to 9,999,999 while it is asked is
    // not audited by the approver's yes; asked again at its new amount, the yes audits it with
    // the approver as its checker, and the request matches the audited order.
    void demoOrderChangedUnderApproval()
    {
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        Session session(con);
        const QString no = QStringLiteral("YWDT00001");
        const QString model = QStringLiteral("MBD000000000001");
        const QVariantMap p{{QStringLiteral("b"), no}};
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 1 where MBD = :m"), {{QStringLiteral("m"), model}});
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) "
                                   "values (951, '销售甲', 'xsj', 'hash', 'U')"));
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fstr5, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCustomerID, "
                                   "fstrCustomerName, fdblBillMoney, fdbl3) select :b, '未定', 0, '销售甲', localtimestamp(0), "
                                   "fstrCustomerID, fstrCustomerName, 150000, 0 from Customer order by fstrCustomerID limit 1"),
                    p);
        con.execute(QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintName, fstrPrintQuantity, fdblPrintPrice, "
                                   "fdblMoney) values (:b, 1, '彩盒', 1000, 150, 150000)"),
                    p);
        LoginUserName = QStringLiteral("销售甲");
        LoginUserId = QStringLiteral("951");
        const auto audit = [&] {
            BillAuditRequest r;
            r.billType = QStringLiteral("YWD");
            r.billNo = no;
            r.flag = QStringLiteral("1");
            r.periodId = CurrentPeriodId;
            r.checkPerson = LoginUserName;
            r.checkDate = LoginDate;
            return ServerBillAudit(r).answer;
        };
        const auto handOff = [&] {
            const QString models = audit();
            QCOMPARE(models, QStringLiteral("[MBD000000000001]大额销售订单|"));
            WriteApprovalModels(con, no, models);
            con.execute(QStringLiteral("update Base_CheckTemp set fstrmemo = '请批准' where fstrBillNumber = :b"), p);
            approval::SendRequests(con, LoginUserId, no);
        };
        const auto answer = [&] {
            auto r = con.exec(QStringLiteral("select SMD, fstrJdid from Base_SendReplyDetail where fstrBillNumber = :b "
                                             "and fstrToUserID = '1' and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                              p);
            QVERIFY(r.next());
            approval::Answer a{QStringLiteral("1"), no, r.value(0).toString(), r.value(1).toString(), model,
                               QStringLiteral("1"), QStringLiteral("同意")};
            r.finish();
            approval::SendAnswer(con, a);
        };
        const QString checked = QStringLiteral("select count(*) from OperationMaster where YWD = :b and coalesce(fbitIsCheck, 0) <> 0");
        handOff();
        con.execute(QStringLiteral("update OperationDetail set fstrPrintQuantity = 66666.66, fdblMoney = 9999999 where YWD = :b"), p);
        con.execute(QStringLiteral("update OperationMaster set fdblBillMoney = 9999999 where YWD = :b"), p);
        answer();
        QCOMPARE(count(con, checked, p), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '待送审'"), p),
                 1);
        handOff();
        answer();
        QCOMPARE(count(con, checked, p), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationMaster where YWD = :b and fstrCheckPerson = 'Admin'"), p), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b and fstrState = '已批准' "
                                           "and fstrBillDigest = approval_bill_digest(fstrMasterTable, fstrBillNumber, fstrStateField)"),
                       p),
                 1);
    }

    // The model and phase windows store what they show.
    void modelAndPhaseWindows_data() { testsupport::addEngineRows(); }
    void modelAndPhaseWindows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        auto *phase = qobject_cast<TUserDefine_CheckPhaseListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPhaseListFrm")));
        phase->prepare();
        phase->MasterQry->append();
        phase->MasterQry->setValue(QStringLiteral("fstrProcessName"), QStringLiteral("财务"));
        QVERIFY(!phase->DataSetPost1Execute());
        QCOMPARE(dlg.texts(Kind::Message).last(), GetRequiredMsg(QStringLiteral("批准人数")));
        phase->MasterQry->setValue(QStringLiteral("FdblNeedPeople"), 1);
        phase->DetailQry->append();
        phase->DetailQry->setValue(QStringLiteral("fstr1"), QStringLiteral("204"));
        phase->DetailQry->setValue(QStringLiteral("fstrUserName"), QStringLiteral("财务丙"));
        phase->DetailQry->post();
        phase->DetailQry->append(); // an empty row is not stored
        const bool posted = phase->DataSetPost1Execute();
        QVERIFY2(posted, qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString cpd = phase->MasterQry->value(QStringLiteral("CPD")).toString();
        QVERIFY(cpd.startsWith(QStringLiteral("CPD")));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckProcessDetail where CPD = :c and fstr1 = '204' and fintOrder = 1"),
                         {{QStringLiteral("c"), cpd}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckProcessDetail where CPD = :c"), {{QStringLiteral("c"), cpd}}), 1);

        auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        model->prepare();
        model->MasterQry->append();
        QCOMPARE(model->MasterQry->value(QStringLiteral("FstrItem6")).toString(), QStringLiteral("单据总额(元)"));
        QVERIFY(!model->showConditions()); // no bill type yet
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请凭证中选择单据"));
        // Clicks as the window system delivers them (the press gives the focus first): a click in
        // the initiator grid before the name is typed asks for it once and puts the focus on it;
        // a click on a page's tab asks and shows the page.
        QVERIFY(testsupport::activate(model));
        model->fstrMBName->setFocus();
        QTabBar *tabs = model->PageControl1->tabBar();
        const auto press = [model](QWidget *target, QPoint at) {
            QTest::mouseClick(model->windowHandle(), Qt::LeftButton, {}, target->mapTo(model, at));
            QApplication::processEvents();
        };
        const QStringList askedOnce{GetRequiredMsg(QStringLiteral("名称"))};
        int before = dlg.texts(Kind::Message).size();
        press(model->UserGrd->view()->viewport(), QPoint(40, 10));
        QCOMPARE(dlg.texts(Kind::Message).mid(before), askedOnce);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(model->fstrMBName));
        before = dlg.texts(Kind::Message).size();
        press(tabs, tabs->tabRect(2).center());
        QCOMPARE(dlg.texts(Kind::Message).mid(before), askedOnce);
        QCOMPARE(model->PageControl1->currentIndex(), 2);
        // The name typed, 条件 without a bill type keeps the page shown.
        press(model->fstrMBName, QPoint(10, 5));
        testsupport::typeKeys(QStringLiteral("采购审批"));
        press(tabs, tabs->tabRect(3).center());
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请凭证中选择单据"));
        QCOMPARE(model->PageControl1->currentIndex(), 2);
        // 送货单, then 采购订单: only 采购订单 stays ticked.
        press(tabs, tabs->tabRect(1).center());
        QCOMPARE(model->PageControl1->currentIndex(), 1);
        QCheckBox *delivery = model->KindBoxes[6];
        QCheckBox *purchase = model->KindBoxes[0];
        QCOMPARE(delivery->text(), QStringLiteral("送货单"));
        QCOMPARE(purchase->text(), QStringLiteral("采购订单"));
        press(delivery, QPoint(8, delivery->height() / 2));
        QVERIFY(delivery->isChecked());
        press(purchase, QPoint(8, purchase->height() / 2));
        QVERIFY(purchase->isChecked());
        QVERIFY(!delivery->isChecked());
        press(tabs, tabs->tabRect(3).center());
        QCOMPARE(model->PageControl1->currentIndex(), 3);
        QCOMPARE(model->ItemEdits[4]->text(), QStringLiteral("偏离工单数量"));
        QVERIFY(!model->ChooseBoxes[5]->isVisibleTo(model));
        model->LevelQry->append();
        model->LevelQry->setValue(QStringLiteral("FstrLevel"), QStringLiteral("财务"));
        model->LevelQry->setValue(QStringLiteral("fstr1"), cpd);
        model->LevelQry->post();
        QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        QVERIFY2(!model->isVisible(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(model->MasterQry->value(QStringLiteral("fstrMBName")).toString(), QStringLiteral("采购审批"));
        const QString mbd = model->MasterQry->value(QStringLiteral("MBD")).toString();
        QVERIFY(mbd.startsWith(QStringLiteral("MBD")));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBMaster where MBD = :m and FbitCgOrder <> 0 and FbitSellJiaoHuo = 0"),
                         {{QStringLiteral("m"), mbd}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBLevelDetail where MBD = :m and fstr1 = :c"),
                         {{QStringLiteral("m"), mbd}, {QStringLiteral("c"), cpd}}),
                 1);
        // A phase a model uses cannot be deleted.
        QVERIFY(phase->locatePhase(cpd));
        phase->DataSetDelete1Execute();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("已被审核模板调用,不能删除"));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckProcessMaster where CPD = :c"), {{QStringLiteral("c"), cpd}}), 1);
        // A model goes with its phases rows.
        QVERIFY(model->locateModel(mbd));
        model->DataSetDelete1Execute();
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBLevelDetail where MBD = :m"), {{QStringLiteral("m"), mbd}}), 0);
        // 保存 stores the model and closes the window.
        model->show();
        model->MasterQry->append();
        model->MasterQry->setValue(QStringLiteral("fstrMBName"), QStringLiteral("报价审批"));
        model->chooseKind(4);
        QVERIFY(model->SaveBtn->isVisibleTo(model));
        QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBMaster where fstrMBName = '报价审批'")), 1);
        QVERIFY(!model->isVisible());
    }

    // Every save and delete of a model or phase writes one log line after it is stored, naming
    // it; a save that ticks or clears 激活 says so. A refused save writes none.
    void modelAndPhaseChangesAreLogged_data() { testsupport::addEngineRows(); }
    void modelAndPhaseChangesAreLogged()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        QStringList logged;
        SetOperationLogWriter([&](const QString &t) {
            // Written after the change: the model or phase it names is there (or gone) already.
            const int models = world.n(QStringLiteral("select count(*) from CheckMBMaster"));
            const int phases = world.n(QStringLiteral("select count(*) from CheckProcessMaster"));
            logged << QStringLiteral("%1 [%2/%3]").arg(t).arg(models).arg(phases);
        });
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        auto *phase = qobject_cast<TUserDefine_CheckPhaseListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPhaseListFrm")));
        phase->prepare();
        phase->MasterQry->append();
        phase->MasterQry->setValue(QStringLiteral("fstrProcessName"), QStringLiteral("财务"));
        QVERIFY(!phase->DataSetPost1Execute()); // no number of approvers: refused, nothing logged
        QVERIFY(logged.isEmpty());
        phase->MasterQry->setValue(QStringLiteral("FdblNeedPeople"), 1);
        QVERIFY(phase->DataSetPost1Execute());
        const QString cpd = phase->MasterQry->value(QStringLiteral("CPD")).toString().trimmed();
        QCOMPARE(logged, QStringList{QStringLiteral("保存审核阶段：%1 财务 [1/2]").arg(cpd)});

        auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        model->prepare();
        model->show();
        QVERIFY(testsupport::activate(model));
        model->MasterQry->append();
        model->fstrMBName->setFocus();
        testsupport::typeKeys(QStringLiteral("报价审批"));
        model->chooseKind(4);
        QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        const QString mbd = model->MasterQry->value(QStringLiteral("MBD")).toString().trimmed();
        QCOMPARE(logged.mid(1), QStringList{QStringLiteral("保存审核模板：%1 报价审批 [2/2]").arg(mbd)});
        // 激活 ticked by a click and saved: the activation is what the line says.
        QVERIFY(model->locateModel(mbd));
        model->show();
        QVERIFY(testsupport::activate(model));
        QTest::mouseClick(model->FbitJiHuo, Qt::LeftButton, {}, QPoint(8, model->FbitJiHuo->height() / 2));
        QVERIFY(model->MasterQry->isEditing());
        QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        QCOMPARE(logged.mid(2), QStringList{QStringLiteral("激活审核模板：%1 报价审批 [2/2]").arg(mbd)});
        QVERIFY(model->locateModel(mbd));
        model->DataSetDelete1Execute();
        QCOMPARE(logged.mid(3), QStringList{QStringLiteral("删除审核模板：%1 报价审批 [1/2]").arg(mbd)});
        QVERIFY(phase->locatePhase(cpd));
        phase->DataSetDelete1Execute();
        QCOMPARE(logged.mid(4), QStringList{QStringLiteral("删除审核阶段：%1 财务 [1/1]").arg(cpd)});
    }

    // A new model without its name: Tab from the top into the pages asks for the name once and
    // leaves the focus where Tab took it; moving on inside the pages asks nothing more, and the
    // phase grid has no guard of its own. A new phase without its name: entering its approver
    // grid, by Tab or by a click, asks for the name and puts the focus on it.
    void nameGuardsByKeysAndClicks_data() { testsupport::addEngineRows(); }
    void nameGuardsByKeysAndClicks()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        const QString required = GetRequiredMsg(QStringLiteral("名称"));

        auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        model->prepare();
        model->MasterQry->append();
        model->show();
        QVERIFY(testsupport::activate(model));
        model->fstrMBName->setFocus();
        for (int i = 0; i < 6 && !model->PageControl1->isAncestorOf(QApplication::focusWidget()); ++i)
            testsupport::pressKey(Qt::Key_Tab);
        QWidget *entered = QApplication::focusWidget();
        QVERIFY(model->PageControl1->isAncestorOf(entered));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{required});
        QCOMPARE(QApplication::focusWidget(), entered);
        model->PageControl1->setCurrentIndex(2); // 阶段
        model->LevelGrd->view()->setFocus(Qt::TabFocusReason);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{required});
        model->MasterQry->cancel();
        model->hide();

        auto *phase = qobject_cast<TUserDefine_CheckPhaseListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPhaseListFrm")));
        phase->prepare();
        phase->MasterQry->append();
        phase->show();
        QVERIFY(testsupport::activate(phase));
        phase->fstrProcessName->setFocus();
        for (int i = 0; i < 6 && !phase->EdtGrd->isAncestorOf(QApplication::focusWidget()) && dlg.texts(Kind::Message).size() < 2; ++i)
            testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(dlg.texts(Kind::Message), (QStringList{required, required}));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(phase->fstrProcessName));
        QWidget *cells = phase->EdtGrd->view()->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(dlg.texts(Kind::Message), (QStringList{required, required, required}));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(phase->fstrProcessName));
        // Named, the grid is entered freely.
        phase->fstrProcessName->setFocus();
        testsupport::typeKeys(QStringLiteral("财务"));
        QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(dlg.texts(Kind::Message).size(), 3);
        QVERIFY(phase->EdtGrd->isAncestorOf(QApplication::focusWidget()));
        phase->MasterQry->cancel();
        phase->hide();
    }

    // 新增 of the model list opens a new, empty model (never the last one stored, which an edit
    // would overwrite). Its initiator and phase grids offer five empty rows to type in; the rows
    // left empty are not stored, and 保存 closes the window. Viewing a stored model offers the
    // same empty rows and stores nothing by them.
    void newModelFromTheList_data() { testsupport::addEngineRows(); }
    void newModelFromTheList()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        dlg.allowRealModalShows(true);
        auto *list = qobject_cast<TUserDefine_CheckModelListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelListFrm")));
        QVERIFY(list);
        list->show();
        QVERIFY(testsupport::activate(list));
        auto *newBtn = list->findChild<QToolButton *>(QStringLiteral("sbtn_new"));
        QVERIFY(newBtn);
        struct Seen
        {
            int state = -1;
            QString name;
            int users = -1;
            int phases = -1;
        } seen;
        TUserDefine_CheckModelFrm *shown = nullptr;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TUserDefine_CheckModelFrm"), [&](QWidget *w) {
            auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(w);
            shown = model;
            seen = {int(model->MasterQry->state()), model->fstrMBName->text(), model->UserQry->recordCount(),
                    model->LevelQry->recordCount()};
            QTest::mouseClick(model->fstrMBName, Qt::LeftButton);
            testsupport::typeKeys(QStringLiteral("新模板"));
            QTabBar *tabs = model->PageControl1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            testsupport::typeIntoCell(model->UserGrd, 1, QStringLiteral("FstrDepartMent"), QStringLiteral("销售部"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QTest::mouseClick(model->KindBoxes[4], Qt::LeftButton, {}, QPoint(8, model->KindBoxes[4]->height() / 2)); // 报价单
            QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        });
        QTest::mouseClick(newBtn, Qt::LeftButton);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(seen.state, int(db::DataSet::State::Insert));
        QCOMPARE(seen.name, QString());
        QCOMPARE(seen.users, 5);
        QCOMPARE(seen.phases, 5);
        QVERIFY(shown && !shown->isVisible());
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBMaster where MBD = 'M1' and fstrMBName = '大单审批' "
                                        "and FbitSellOrder <> 0 and FbitSellBaoJia = 0")),
                 1);
        auto r = con.exec(QStringLiteral("select MBD from CheckMBMaster where fstrMBName = '新模板' and FbitSellBaoJia <> 0"));
        QVERIFY(r.next());
        const QString mbd = r.value(0).toString();
        QVERIFY(mbd != QLatin1String("M1"));
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBUserDetail where MBD = :m"), {{QStringLiteral("m"), mbd}}), 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBUserDetail where MBD = :m and FintUserOrder = 1 "
                                        "and FstrDepartMent = '销售部'"),
                         {{QStringLiteral("m"), mbd}}),
                 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBLevelDetail where MBD = :m"), {{QStringLiteral("m"), mbd}}), 0);

        // A stored model: its one phase, then the five empty rows; closing stores nothing.
        ModalDriver viewing;
        viewing.whenShown(QStringLiteral("TUserDefine_CheckModelFrm"), [&](QWidget *w) {
            auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(w);
            seen = {int(model->MasterQry->state()), model->fstrMBName->text(), model->UserQry->recordCount(),
                    model->LevelQry->recordCount()};
            QTest::mouseClick(model->cancelBtn, Qt::LeftButton);
        });
        auto *m1 = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        m1->showModel(QStringLiteral("M1"));
        QTRY_VERIFY2(viewing.finished(), viewing.report().constData());
        QCOMPARE(seen.state, int(db::DataSet::State::Browse));
        QCOMPARE(seen.name, QStringLiteral("大单审批"));
        QCOMPARE(seen.users, 5);
        QCOMPARE(seen.phases, 6);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBLevelDetail where MBD = 'M1'")), 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBUserDetail where MBD = 'M1'")), 0);
        list->hide();
    }

    // The model window carries 保存, 取消 and 删除 whatever the model's state: 保存 on a model
    // looked at closes it, and 取消 on a model being entered asks whether to keep it.
    void modelWindowButtons_data() { testsupport::addEngineRows(); }
    void modelWindowButtons()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        dlg.allowRealModalShows(true);
        struct Seen
        {
            bool save = false, add = true, del = false;
            QString cancel;
        } seen;
        ModalDriver viewing;
        viewing.whenShown(QStringLiteral("TUserDefine_CheckModelFrm"), [&](QWidget *w) {
            auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(w);
            seen = {model->SaveBtn->isVisible(), model->AddBtn->isVisible(), model->DelBtn->isVisible(), model->cancelBtn->text()};
            QTest::mouseClick(model->SaveBtn, Qt::LeftButton);
        });
        auto *model = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
        model->showModel(QStringLiteral("M1"));
        QTRY_VERIFY2(viewing.finished(), viewing.report().constData());
        QVERIFY(seen.save);
        QVERIFY(!seen.add);
        QVERIFY(seen.del);
        QCOMPARE(seen.cancel, QStringLiteral("取消"));
        QVERIFY(!model->isVisible());
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBMaster where MBD = 'M1' and fstrMBName = '大单审批'")), 1);

        auto *list = qobject_cast<TUserDefine_CheckModelListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelListFrm")));
        list->show();
        QVERIFY(testsupport::activate(list));
        const int models = world.n(QStringLiteral("select count(*) from CheckMBMaster"));
        ModalDriver entering;
        entering.whenShown(QStringLiteral("TUserDefine_CheckModelFrm"), [&](QWidget *w) {
            auto *m = qobject_cast<TUserDefine_CheckModelFrm *>(w);
            seen = {m->SaveBtn->isVisible(), m->AddBtn->isVisible(), m->DelBtn->isVisible(), m->cancelBtn->text()};
            QTest::mouseClick(m->fstrMBName, Qt::LeftButton);
            testsupport::typeKeys(QStringLiteral("临时模板"));
            dlg.answerYesNoCancel(AnswerNo);
            QTest::mouseClick(m->cancelBtn, Qt::LeftButton);
        });
        QTest::mouseClick(list->findChild<QToolButton *>(QStringLiteral("sbtn_new")), Qt::LeftButton);
        QTRY_VERIFY2(entering.finished(), entering.report().constData());
        QVERIFY(seen.save);
        QVERIFY(!seen.add);
        QCOMPARE(dlg.texts(Kind::YesNoCancel), QStringList{QStringLiteral("当前数据正在编辑，保存吗？")});
        QVERIFY(!model->isVisible());
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckMBMaster")), models);
        list->hide();
    }

    // 新增 of the phase list opens a new phase whose approver grid offers empty rows to type in,
    // as the model window's grids do; a department typed into the first is the phase's one
    // approver row, the rows left empty are not stored, and 保存 closes the window.
    void newPhaseFromTheList_data() { testsupport::addEngineRows(); }
    void newPhaseFromTheList()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        World world(con);
        ScriptedDialogService dlg;
        dlg.allowRealModalShows(true);
        auto *list = qobject_cast<TUserDefine_CheckPhaseFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPhaseFrm")));
        QVERIFY(list);
        list->show();
        QVERIFY(testsupport::activate(list));
        auto *newBtn = list->findChild<QToolButton *>(QStringLiteral("sbtn_new"));
        QVERIFY(newBtn);
        int offered = -1;
        bool typed = false;
        TUserDefine_CheckPhaseListFrm *shown = nullptr;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TUserDefine_CheckPhaseListFrm"), [&](QWidget *w) {
            shown = qobject_cast<TUserDefine_CheckPhaseListFrm *>(w);
            offered = shown->DetailQry->recordCount();
            QTest::mouseClick(shown->fstrProcessName, Qt::LeftButton);
            testsupport::typeKeys(QStringLiteral("复核"));
            QTest::mouseClick(shown->FdblNeedPeople, Qt::LeftButton);
            testsupport::typeKeys(QStringLiteral("1"));
            typed = testsupport::typeIntoCell(shown->EdtGrd, 0, QStringLiteral("FstrDepartment"), QStringLiteral("财务部"));
            QTest::mouseClick(shown->SaveBtn, Qt::LeftButton);
            if (shown->isVisible()) // still open: it is told to go as a clerk closes it
                shown->cancelBtn->click();
        });
        QTest::mouseClick(newBtn, Qt::LeftButton);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(offered, 5);
        QVERIFY(typed);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        QVERIFY(shown && !shown->isVisible());
        auto r = con.exec(QStringLiteral("select CPD from CheckProcessMaster where fstrProcessName = '复核'"));
        QVERIFY(r.next());
        const QString cpd = r.value(0).toString();
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckProcessDetail where CPD = :c"), {{QStringLiteral("c"), cpd}}), 1);
        QCOMPARE(world.n(QStringLiteral("select count(*) from CheckProcessDetail where CPD = :c and fintOrder = 1 "
                                        "and FstrDepartment = '财务部'"),
                         {{QStringLiteral("c"), cpd}}),
                 1);
        list->hide();
    }

    // The model list and the phase list carry 增加 and 退出; 退出 closes the list (both read
    // their rows again on every showing, so they need no refresh of their own).
    void approvalListButtons_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        for (const char *w : {"TUserDefine_CheckModelListFrm", "TUserDefine_CheckPhaseFrm"})
            QTest::newRow(w) << int(db::Dialect::PostgreSQL) << QString::fromLatin1(w);
    }
    void approvalListButtons()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, window);
        Session session(sdb.con());
        World world(sdb.con());
        ScriptedDialogService dlg;
        QPointer<QWidget> list = EnsureRegisteredWindow(window);
        QVERIFY(list);
        list->show();
        QVERIFY(testsupport::activate(list));
        auto *newBtn = list->findChild<QToolButton *>(QStringLiteral("sbtn_new"));
        auto *exitBtn = list->findChild<QToolButton *>(QStringLiteral("sbtn_refresh"));
        QVERIFY(newBtn && exitBtn);
        QCOMPARE(newBtn->text(), QStringLiteral("增加"));
        QCOMPARE(exitBtn->text(), QStringLiteral("退出"));
        QTest::mouseClick(exitBtn, Qt::LeftButton);
        QTRY_VERIFY(!list || !list->isVisible());
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
    }
};

TAVREL_TEST(ApprovalsTest);
#include "ApprovalsTest.moc"
