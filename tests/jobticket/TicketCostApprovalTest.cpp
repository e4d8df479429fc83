// The job ticket's cost total and cost approval at save, the approvers' answer on the server, the
// production manager's release and the two print formats with their preview buttons, driven
// through the window's buttons and menus on the full edition's shipped schema.
#include "core/Approvals.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketCost_Rules.h"
#include "jobticket/Manu_TicketParts.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/DbError.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/jobticket/TicketDriving.h"
#include "tests/jobticket/TicketRights.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <cmath>

using testsupport::ScratchDb;
using ticketdriving::answerName;
using ticketdriving::clickPart;
using ticketdriving::typeInto;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
QString sourceFile(const QString &relative)
{
    return QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(relative);
}

QString golden(const QString &name)
{
    QFile f(sourceFile(QStringLiteral("tests/jobticket/golden/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(name);
}

int number(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toInt() : -1;
}
double figure(db::Connection &con, const QString &sql, const QString &gzd)
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    return r.next() ? r.value(0).toDouble() : -1;
}

// The requester 测试员 (200), the approver 审批甲 (201) in the one phase of the job-ticket models.
void seedWorld(db::Connection &con, int models, const QString &percent)
{
    con.execute(QStringLiteral("delete from UserTable"));
    con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) values "
                               "(200, '测试员', '测试员', 'hash', 'U'), (201, '审批甲', '审批甲', 'hash', 'U')"));
    con.execute(QStringLiteral("insert into CheckProcessMaster (CPD, fstrProcessName, FdblNeedPeople) values ('CPD1', '主管', 1)"));
    con.execute(QStringLiteral("insert into CheckProcessDetail (CPD, fintOrder, fstrUserName, FstrDepartment, fstr1) values "
                               "('CPD1', 1, '审批甲', '', '201')"));
    for (int i = 1; i <= models; ++i) {
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, fbitGzd, FstrValue1) values "
                                   "(:m, :n, 1, 1, :v)"),
                    {{QStringLiteral("m"), QStringLiteral("G%1").arg(i)},
                     {QStringLiteral("n"), QStringLiteral("工单成本审批%1").arg(i)},
                     {QStringLiteral("v"), percent}});
        con.execute(QStringLiteral("insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, fstr1) values (:m, 1, '主管', 'CPD1')"),
                    {{QStringLiteral("m"), QStringLiteral("G%1").arg(i)}});
    }
    // An inactive model and one of another bill type never count.
    con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, fbitGzd, FstrValue1) values "
                               "('X1', '停用', 0, 1, '0'), ('X2', '订单', 1, 0, '0')"));
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C01', '华彩包装')"));
    LoginUserId = QStringLiteral("200");
    LoginUserName = QStringLiteral("测试员");
}

// Rows the process and part commands store: prepress "kind:cost", printing and post-press costs,
// the parts' paper costs.
void seedCosts(db::Connection &con, const QString &gzd, const QStringList &prepress, const QList<double> &printing,
               const QList<double> &post, const QList<double> &parts)
{
    int i = 0;
    for (const QString &p : prepress)
        con.execute(QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fstr8, fdblCostMoney, fstrBj) "
                                   "values (:g, :o, '菲林', :k, :c, '封面')"),
                    {{QStringLiteral("g"), gzd}, {QStringLiteral("o"), ++i}, {QStringLiteral("k"), p.section(u':', 0, 0)},
                     {QStringLiteral("c"), p.section(u':', 1).toDouble()}});
    for (double c : printing)
        con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstrgy, fdblCostMoney, fstrBj) values (:g, :o, '四色', :c, '封面')"),
                    {{QStringLiteral("g"), gzd}, {QStringLiteral("o"), ++i}, {QStringLiteral("c"), c}});
    for (double c : post)
        con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fstrGx, fdblCostMoney, fstrBj) values (:g, :o, '覆膜', :c, '封面')"),
                    {{QStringLiteral("g"), gzd}, {QStringLiteral("o"), ++i}, {QStringLiteral("c"), c}});
    for (double c : parts)
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl14) values (:g, :o, :b, :c)"),
                    {{QStringLiteral("g"), gzd}, {QStringLiteral("o"), ++i}, {QStringLiteral("b"), QStringLiteral("部件%1").arg(i)},
                     {QStringLiteral("c"), c}});
}

// A new ticket with one line of the given amount.
QString newTicket(TManu_Printing_DocuFrm &w, double money)
{
    w.master()->append();
    w.AddItmClick();
    db::DataSet &d = *w.detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C01"));
    d.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("华彩包装"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
    d.setValue(QStringLiteral("fdblProductQuantity"), 1000);
    d.setValue(QStringLiteral("FdblProductMoney"), money);
    d.post();
    return w.ticketNo();
}

// Answers the approval window: what it shows is kept, the temporary pass ticked as asked, then
// a click on 确定 (confirm) or 取消.
struct PopAnswer
{
    bool shown = false;
    QStringList rows; // "model|remark"
};
void answerPop(ScriptedDialogService &dlg, PopAnswer &seen, bool confirm, bool temporary = false)
{
    dlg.onModal([&seen, confirm, temporary](QWidget *w) {
        auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(w);
        if (!pop)
            return 0;
        seen.shown = true;
        for (int r = 0; r < pop->TempQry->recordCount(); ++r) {
            pop->TempQry->moveTo(r);
            seen.rows << pop->TempQry->value(QStringLiteral("fstrCheckMbName")).toString() + QLatin1Char('|')
                             + pop->TempQry->value(QStringLiteral("fstrmemo")).toString();
        }
        if (temporary)
            QTest::mouseClick(pop->CheckBox1, Qt::LeftButton, {}, QPoint(4, pop->CheckBox1->height() / 2));
        QTest::mouseClick(confirm ? pop->ConfirmBtn : pop->SpeedButton1, Qt::LeftButton);
        return pop->result();
    });
}

// The save button, its question answered yes; then the approval window as answered.
void save(TManu_Printing_DocuFrm &w, ScriptedDialogService &dlg, const std::function<void()> &approvalAnswer = {})
{
    dlg.answerYesNo(true);
    if (approvalAnswer)
        approvalAnswer();
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
}

// Opens the function menu with the mouse and clicks one of its items.
void clickFunItem(TManu_Printing_DocuFrm &w, QAction *item)
{
    QTest::mouseClick(w.FunBtn, Qt::LeftButton);
    QTRY_VERIFY(w.FunPop->isVisible());
    QTest::mouseClick(w.FunPop, Qt::LeftButton, {}, w.FunPop->actionGeometry(item).center());
}

// The open answer row of the approver for the ticket.
approval::Answer approverAnswer(db::Connection &con, const QString &gzd, const QString &check)
{
    approval::Answer a;
    auto r = con.exec(QStringLiteral("select SMD, fstrJdid, fstrmbid from Base_SendReplyDetail where fstrBillNumber = :g "
                                     "and fstrToUserID = '201' and fstrAnswer is null"),
                      {{QStringLiteral("g"), gzd}});
    if (r.next()) {
        a.smd = r.value(0).toString();
        a.phaseId = r.value(1).toString();
        a.modelId = r.value(2).toString();
    }
    a.userId = QStringLiteral("201");
    a.billNo = gzd;
    a.check = check;
    a.memo = QStringLiteral("同意");
    return a;
}

// The operation log rows written while it lives.
struct LogCapture
{
    QStringList texts;
    LogCapture()
    {
        SetOperationLogWriter([this](const QString &t) { texts << t; });
    }
    ~LogCapture() { SetOperationLogWriter(nullptr); }
};

struct Options
{
    explicit Options(const QMap<QString, QString> &on)
    {
        for (auto it = on.cbegin(); it != on.cend(); ++it)
            OptionList.insert(it.key(), it.value());
        keys = on.keys();
    }
    ~Options()
    {
        for (const QString &k : keys)
            OptionList.remove(k);
    }
    QStringList keys;
};

// T1: a line of an order line costed with two processes, two parts with their rows in every set
// (a part's rows together, the part named once where they start), a post-press row naming a
// material for each part.
void seedPrintTicket(db::Connection &con, int fbit5, int fbit4, int namedRows)
{
    const auto exec = [&con](const char *sql) { con.execute(QString::fromUtf8(sql)); };
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fdatMakeDate, fstrMakePerson, fstrCustomerName, "
                               "fstrManualID, fstrFlow, FBIT5, fbit4, fdbl2, fbitPrint, fstr1) values ('T1', '未定', '工单', "
                               "'2026-03-02 09:00:00', '测试员', '华彩包装', 'M-1', '菲林  印刷  覆膜  ', :a, :b, :n, 0, '加急')"),
                {{QStringLiteral("a"), fbit5}, {QStringLiteral("b"), fbit4}, {QStringLiteral("n"), namedRows}});
    exec("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductName, fstrProductStyle, "
         "fdblProductQuantity, fstrproductUnit, fdatJhdate, fstrYWD, fstrYwdXh) values "
         "('T1', 1, 'C01', '华彩包装', '画册', 'A4', 1000, '本', '2026-03-20 00:00:00', 'Y1', '1')");
    exec("insert into Sale_YWDGx (YWD, fstrYWDXh, fstrGx) values ('Y1', '1', '菲林'), ('Y1', '1', '覆膜'), ('Y1', '1', '')");
    exec("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('T1', 1, '封面'), ('T1', 2, '内页')");
    exec("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductName, fstrProductStyle, fstrSjStyle, FdblKs, "
         "fdblActiveQuantity, fdblSfQuantity, fdblProductQuantity, fstrproductUnit) values "
         "('T1', 1, '封面', '157g铜版纸', '787*1092', '546*787', 2, 500, 50, 275, '张'), "
         "('T1', 2, '内页', '105g铜版纸', '787*1092', '546*787', 2, 4000, 200, 2100, '张')");
    exec("insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fstr8, fstr1, fstrBj) values "
         "('T1', 1, '菲林', '新', '4色', '封面'), ('T1', 2, 'CTP版', '新', '4块', '封面'), ('T1', 3, '菲林', '旧', '1色', '内页')");
    exec("insert into WorkBillPGx (GZD, fintOrder, Fstrgy, Fstrjt, Fstrys, fstr4, fstrBj) values "
         "('T1', 1, '四色', '海德堡四色机', '4+0', '追样', '封面'), ('T1', 2, '单色', '海德堡四色机', '1+1', '', '内页')");
    exec("insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrStyle, fstrGxMemo1, FstrMemo, fstrProductName, fstrProductStyle, "
         "fdblProductQuantity, fstrproductUnit, fstrBj) values "
         "('T1', 1, '覆膜', '光膜', '单面', '覆膜机', '光膜', '1200mm', 300, '平方米', '封面'), "
         "('T1', 2, '压痕', '', '对折', '', '', '', 0, '', '封面'), "
         "('T1', 3, '胶装', '', '', '', '热熔胶', '', 5, '千克', '内页-书芯')");
}

// Opens the function menu, clicks a print format and hands its preview to look.
bool previewFormat(TManu_Printing_DocuFrm &w, ScriptedDialogService &dlg, QAction *item,
                   const std::function<void(rpt::TReportPreviewFrm *)> &look)
{
    bool shown = false;
    dlg.onModal([&](QWidget *win) {
        auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(win);
        if (!preview)
            return 0;
        shown = true;
        look(preview);
        return 0;
    });
    clickFunItem(w, item);
    return shown;
}

// Opens T1 in the window on screen, active.
bool openPrintTicket(TManu_Printing_DocuFrm &w)
{
    w.OpenBill(QStringLiteral("T1"));
    w.show();
    return testsupport::activate(&w);
}

struct PrintFolder
{
    PrintFolder()
    {
        sys::setProgramFolder(testsupport::privateCopyOf(sourceFile(QStringLiteral("resources"))));
        PrintHeading = QStringLiteral("测试印刷厂");
        CompanyAddress = QStringLiteral("深圳市宝安区");
        CompanyPhone1 = QStringLiteral("0755-1234");
        CompanyPhone2.clear();
        CompanyFax.clear();
    }
    ~PrintFolder() { sys::setProgramFolder({}); }
};
} // namespace

#define COST_ENV(models, percent)                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seedWorld(con, models, percent);                                                                                   \
    ClearWindowRegistry();                                                                                             \
    RegisterApprovalHandOffWindow();                                                                                   \
    ScriptedDialogService dlg;                                                                                         \
    TicketRights rights

class TicketCostApprovalTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // The cost of the stored rows against the sales amount, with the approval models in force.
    void costAtSave_data()
    {
        QTest::addColumn<QStringList>("prepress");
        QTest::addColumn<QList<double>>("printing");
        QTest::addColumn<QList<double>>("post");
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<double>("sales");
        QTest::addColumn<int>("models");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("optionOn");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("memo"); // empty: no approval asked
        QTest::newRow("新 counts, 旧 and 自带 do not")
            << QStringList{"新:100", "旧:50", "自带:30"} << QList<double>{200} << QList<double>{50} << QList<double>{80} << 1000.0
            << 1 << "10" << true << 430.0 << "";
        // A row without cost adds nothing and the rows after it still count.
        QTest::newRow("zero rows")
            << QStringList{"新:0", "新:40"} << QList<double>{0, 60} << QList<double>{0, 25} << QList<double>{} << 100.0 << 1 << "10"
            << true << 125.0 << "差值为25";
        QTest::newRow("parts' paper") << QStringList{} << QList<double>{} << QList<double>{} << QList<double>{70.5, 40} << 100.0 << 1
                                      << "10" << true << 110.5 << "差值为10.5";
        QTest::newRow("sales 0") << QStringList{} << QList<double>{10} << QList<double>{} << QList<double>{} << 0.0 << 1 << "50"
                                 << true << 10.0 << "差值为10";
        QTest::newRow("difference equal to the allowance")
            << QStringList{} << QList<double>{110} << QList<double>{} << QList<double>{} << 100.0 << 1 << "10" << true << 110.0 << "";
        QTest::newRow("no model") << QStringList{} << QList<double>{500} << QList<double>{} << QList<double>{} << 100.0 << 0 << "10"
                                  << true << 500.0 << "";
        QTest::newRow("two models") << QStringList{} << QList<double>{500} << QList<double>{} << QList<double>{} << 100.0 << 2
                                    << "10" << true << 500.0 << "";
        QTest::newRow("approval off") << QStringList{} << QList<double>{500} << QList<double>{} << QList<double>{} << 100.0 << 1
                                      << "10" << false << 500.0 << "";
    }
    void costAtSave()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        QFETCH(QStringList, prepress);
        QFETCH(QList<double>, printing);
        QFETCH(QList<double>, post);
        QFETCH(QList<double>, parts);
        QFETCH(double, sales);
        QFETCH(int, models);
        QFETCH(QString, percent);
        QFETCH(bool, optionOn);
        QFETCH(double, cost);
        QFETCH(QString, memo);
        COST_ENV(models, percent);
        Options options({{QStringLiteral("XsCbm10"), optionOn ? QStringLiteral("-1") : QStringLiteral("0")}});
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = newTicket(w, sales);
        seedCosts(con, no, prepress, printing, post, parts);
        PopAnswer seen;
        save(w, dlg, [&] {
            if (!memo.isEmpty())
                answerPop(dlg, seen, false);
        });
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(figure(con, QStringLiteral("select fdbl1 from WorkBillMaster where GZD = :g"), no), cost);
        QCOMPARE(w.CostEdt->text().toDouble(), cost);
        QCOMPARE(seen.shown, !memo.isEmpty());
        // Refused or not asked: a cancelled approval leaves the ticket unapproved and sends nothing.
        QCOMPARE(number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}),
                 memo.isEmpty() ? 1 : 0);
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest")), 0);
        if (!memo.isEmpty())
            QCOMPARE(seen.rows, QStringList{QStringLiteral("工单成本审批1|") + memo});
    }

    // Only the save command works the cost and asks for approval. A "no" to the save question
    // stores nothing; the part add that stores the new ticket, a part save, copy and delete leave
    // the cost and the approval as they are and show no approval window; then the save command
    // works the cost of what they stored, once. Sales 100 allow a cost of 110 (10 %).
    void partCommandsLeaveCost()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        COST_ENV(1, QStringLiteral("10"));
        Options options({{QStringLiteral("XsCbm10"), QStringLiteral("-1")}, {QStringLiteral("YbszCbm8"), QStringLiteral("0")},
                         {QStringLiteral("YbszCbm6"), QStringLiteral("0")}, {QStringLiteral("YbszCbm5"), QStringLiteral("0")}});
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        const QString no = newTicket(w, 100);
        // A printing row of 60 and the part 内页 with its paper cost 80 wait under the new number.
        con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstrgy, fdblCostMoney, fstrBj) values (:g, 1, '四色', 60, '内页')"),
                    {{QStringLiteral("g"), no}});
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl14, fdbl3) values (:g, 9, '内页', 80, 1000)"),
                    {{QStringLiteral("g"), no}});
        auto stored = [&] { return figure(con, QStringLiteral("select coalesce(fdbl1, 0) from WorkBillMaster where GZD = :g"), no); };
        auto approved = [&] { return number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}); };
        auto requests = [&] { return number(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :g"), {{QStringLiteral("g"), no}}); };
        auto popsShown = [&] {
            int n = 0;
            for (const QString &t : dlg.texts(Kind::Modal))
                n += t == QLatin1String("TUserDefine_CheckPopFrm") ? 1 : 0;
            return n;
        };

        dlg.answerYesNo(false);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(number(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}), 0);

        // The add stores the new ticket as it starts: approved, no cost worked (60 + 80 = 140
        // would be over), nothing asked.
        typeInto(w.Parts->Panel->ComboBox18, QStringLiteral("封面"));
        QTest::mouseClick(w.Parts->Panel->SpeedButton7, Qt::LeftButton);
        QCOMPARE(number(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}), 1);
        QCOMPARE(stored(), 0.0);
        QCOMPARE(approved(), 1);

        // 内页 saved as customer-supplied material.
        clickPart(w, QStringLiteral("内页"));
        TManu_TicketPartPanel *p = w.Parts->Panel;
        QTest::mouseClick(p->CheckBox5, Qt::LeftButton);
        for (auto [box, text] : {std::pair{p->KlWidEdt, "1092"}, {p->KlLenEdt, "787"}, {p->PwidEdt, "546"},
                                 {p->PlenEdt, "787"}, {p->PqtyEdt, "1000"}, {p->KlQtyEdt, "520"}})
            typeInto(box, QString::fromLatin1(text));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QCOMPARE(stored(), 0.0);
        QCOMPARE(approved(), 1);

        // 封面 given a paper cost of 55 (60 + 55 + 55 = 170 after the copy), copied, then deleted.
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl14) values (:g, 10, '封面', 55)"),
                    {{QStringLiteral("g"), no}});
        clickPart(w, QStringLiteral("封面"));
        answerName(dlg, QStringLiteral("C"));
        w.Parts->CopyItm->trigger();
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(number(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = 'C'"),
                        {{QStringLiteral("g"), no}}),
                 1);
        QCOMPARE(stored(), 0.0);
        QCOMPARE(approved(), 1);
        w.Parts->DeleteItm->trigger();
        QCOMPARE(stored(), 0.0);
        QCOMPARE(approved(), 1);
        QCOMPARE(popsShown(), 0);
        QCOMPARE(requests(), 0);

        // The save command works the cost of what the commands stored (over 110), asks once and
        // is refused.
        const double cost = jobticket::TicketCost(con, no);
        QVERIFY(cost > 110);
        PopAnswer saved;
        save(w, dlg, [&] { answerPop(dlg, saved, false); });
        QVERIFY(saved.shown);
        QCOMPARE(saved.rows.size(), 1);
        QCOMPARE(popsShown(), 1);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(stored(), cost);
        QCOMPARE(approved(), 0);
        QCOMPARE(w.CostEdt->text().toDouble(), cost);
        QCOMPARE(dlg.pending(), 0);

        // A part command after it leaves the refused approval and the cost as the save left them.
        clickPart(w, QStringLiteral("C"));
        answerName(dlg, QStringLiteral("D"));
        w.Parts->CopyItm->trigger();
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(stored(), cost);
        QCOMPARE(approved(), 0);
        QCOMPARE(popsShown(), 1);
        QCOMPARE(requests(), 0);
    }

    // The demo ticket awaiting cost approval was handed to its approver after its cost was
    // worked out, as its save hands it on: the hand-off's remark is the difference of the cost
    // it holds to its sales amount, and the approver's yes approves it.
    void demoTicketAwaitingApproval()
    {
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        QString gzd, memo;
        double cost = 0, sales = 0;
        {
            auto r = con.exec(QStringLiteral("select t.GZD, t.fdbl1, t.fdblBillMoney, h.fstrmemo from WorkBillMaster t "
                                             "join Base_CheckTemp h on h.fstrBillNumber = t.GZD where coalesce(t.FBIT5, 0) = 0"));
            QVERIFY(r.next());
            gzd = r.value(0).toString().trimmed();
            cost = r.value(1).toDouble();
            sales = r.value(2).toDouble();
            memo = r.value(3).toString();
            QVERIFY2(!r.next(), "one demo ticket awaits cost approval");
        }
        const QVariantMap g{{QStringLiteral("g"), gzd}};
        QVERIFY(cost > sales * 1.1);
        // The remark names the difference of the cost the ticket holds, to the cent.
        QCOMPARE(memo, QStringLiteral("差值为") + QString::number(std::round((cost - sales) * 100) / 100, 'g', 15));
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :g and fstrState = '审批中'"), g), 1);
        approval::Answer a;
        {
            auto r = con.exec(QStringLiteral("select SMD, fstrJdid, fstrmbid, fstrToUserID from Base_SendReplyDetail "
                                             "where fstrBillNumber = :g and fstrAnswer is null"),
                              g);
            QVERIFY(r.next());
            a.smd = r.value(0).toString();
            a.phaseId = r.value(1).toString();
            a.modelId = r.value(2).toString();
            a.userId = r.value(3).toString().trimmed();
        }
        a.billNo = gzd;
        a.check = QStringLiteral("1");
        a.memo = QStringLiteral("同意");
        QString told;
        try {
            told = approval::SendAnswer(con, a);
        } catch (const db::DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(told, QString());
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :g and fstrState = '已批准'"), g), 1);
        QCOMPARE(number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = :g"), g), 1);
    }

    // A ticket starts cost approved, in the schema as in the window: a row written without the
    // flag is approved, and no demo ticket that never went through cost approval is unapproved,
    // so with cost approval switched off every demo ticket prints.
    void ticketsStartApproved()
    {
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus) values ('NEW01', '未定')"));
        QCOMPARE(number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = 'NEW01'")), 1);
        QVERIFY(number(con, QStringLiteral("select count(*) from WorkBillMaster")) > 10);
        QCOMPARE(number(con, QStringLiteral("select count(*) from WorkBillMaster t where coalesce(t.FBIT5, 0) = 0 "
                                            "and not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = t.GZD) "
                                            "and not exists (select 1 from Base_CheckTemp h where h.fstrBillNumber = t.GZD)")),
                 0);
    }

    // Confirmed: the request goes to the approver once the ticket is stored; the approver's pass
    // makes the ticket approved, a refusal leaves it unapproved. Other tickets' hand-off rows stay.
    void approversAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("approved");
        QTest::newRow("passed") << "1" << 1;
        QTest::newRow("refused") << "0" << 0;
    }
    void approversAnswer()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        QFETCH(QString, answer);
        COST_ENV(1, "10");
        Options options({{QStringLiteral("XsCbm10"), QStringLiteral("-1")}});
        con.execute(QStringLiteral("insert into Base_CheckTemp (fstrBillNumber, fstrCheckMbid, fstrCheckMbName) values ('OTHER', 'G1', '别的单')"));
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = newTicket(w, 100);
        seedCosts(con, no, {}, {300}, {}, {});
        PopAnswer seen;
        save(w, dlg, [&] { answerPop(dlg, seen, true); });
        QVERIFY(seen.shown);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(w.master()->value(QStringLiteral("FBIT5")).toInt(), 0);
        QCOMPARE(number(con, QStringLiteral("select count(*) from Base_CheckTemp where fstrBillNumber = 'OTHER'")), 1);
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :g and fstrState = '审批中'"),
                        {{QStringLiteral("g"), no}}),
                 1);
        const approval::Answer a = approverAnswer(con, no, answer);
        QVERIFY(!a.smd.isEmpty());
        approval::SendAnswer(con, a);
        QCOMPARE(number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}),
                 QTest::currentDataTag() == QByteArray("passed") ? 1 : 0);
        // The ticket is approved, never finished, by the answer.
        QCOMPARE(number(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}),
                 0);
    }

    // The cost approval answers for the ticket as it was approved: the request records the
    // ticket (its header table and digest); once the sale is cut after the approval the ticket's
    // audit asks again, while the ticket left as approved audits on it (the approval's own mark on
    // the ticket changing nothing).
    void costApprovalBindsTheTicket_data()
    {
        QTest::addColumn<bool>("saleCut");
        QTest::newRow("left as approved") << false;
        QTest::newRow("sale cut") << true;
    }
    void costApprovalBindsTheTicket()
    {
        testsupport::ownScratchDbForNextRow();
        QFETCH(bool, saleCut);
        COST_ENV(1, "10");
        Options options({{QStringLiteral("XsCbm10"), QStringLiteral("-1")}});
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = newTicket(w, 1500);
        seedCosts(con, no, {}, {1845}, {}, {});
        PopAnswer seen;
        save(w, dlg, [&] { answerPop(dlg, seen, true); });
        QVERIFY(seen.shown);
        const QVariantMap g{{QStringLiteral("g"), no}};
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :g "
                                            "and fstrMasterTable = 'WorkBillMaster' and fstrBillDigest is not null"), g),
                 1);
        approval::SendAnswer(con, approverAnswer(con, no, QStringLiteral("1")));
        QCOMPARE(number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = :g"), g), 1);
        if (saleCut) {
            con.execute(QStringLiteral("update WorkbillProduct set FdblProductMoney = 100 where GZD = :g"), g);
            con.execute(QStringLiteral("update WorkBillMaster set fdblBillMoney = 100 where GZD = :g"), g);
        }
        auto r = con.exec(QStringLiteral("select returnstr from SP_CALC_GZD(flag => '1', kjqj => :k, djh => :g, checkperson => :p, "
                                         "checkdate => localtimestamp(0), returnstr => ''::varchar)"),
                          {{QStringLiteral("g"), no}, {QStringLiteral("k"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))},
                           {QStringLiteral("p"), LoginUserName}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), saleCut ? QStringLiteral("[G1]工单成本审批1|") : QString());
        r.finish();
        QCOMPARE(number(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from WorkBillMaster where GZD = :g"), g), saleCut ? 0 : 1);
    }

    // The temporary pass: the ticket is stored approved and the running request marked passed
    // for now; the ticket is not finished by it.
    void temporaryPass()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        COST_ENV(1, "10");
        Options options({{QStringLiteral("XsCbm10"), QStringLiteral("-1")}, {QStringLiteral("YbszCbm16"), QStringLiteral("-1")}});
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = newTicket(w, 100);
        seedCosts(con, no, {}, {300}, {}, {});
        PopAnswer seen;
        save(w, dlg, [&] { answerPop(dlg, seen, true, true); });
        QVERIFY(seen.shown);
        QCOMPARE(number(con, QStringLiteral("select FBIT5 from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}), 1);
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :g and fbitTempPass = 1 "
                                            "and fstrState = '审批中' and fstrTempPerson = '测试员'"),
                        {{QStringLiteral("g"), no}}),
                 1);
        QCOMPARE(number(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}),
                 0);
    }

    // A save refused by its own rules after the approval was confirmed sends nothing.
    void refusedSaveSendsNothing()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        COST_ENV(1, "10");
        Options options({{QStringLiteral("XsCbm10"), QStringLiteral("-1")}});
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = newTicket(w, 100);
        seedCosts(con, no, {}, {300}, {}, {});
        // Another workstation stores a ticket under the number meanwhile.
        PopAnswer seen;
        dlg.answerYesNo(true);
        dlg.onModal([&](QWidget *win) {
            auto *pop = qobject_cast<TUserDefine_CheckPopFrm *>(win);
            if (!pop)
                return 0;
            seen.shown = true;
            con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus) values (:g, '未定')"), {{QStringLiteral("g"), no}});
            QTest::mouseClick(pop->ConfirmBtn, Qt::LeftButton);
            return pop->result();
        });
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY(seen.shown);
        QVERIFY(w.master()->isEditing());
        QCOMPARE(number(con, QStringLiteral("select count(*) from CheckBillRequest")), 0);
        QCOMPARE(number(con, QStringLiteral("select count(*) from Base_SendReplyDetail")), 0);
    }

    // The manager's release: offered with the option, the right and an unfinished ticket; stored
    // and logged, "审核成功" only then; gone from the menu once done.
    void managerAudit_data()
    {
        QTest::addColumn<bool>("optionOn");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << true << true << false << true;
        QTest::newRow("option off") << false << true << false << false;
        QTest::newRow("no right") << true << false << false << false;
        QTest::newRow("finished ticket") << true << true << true << false;
    }
    void managerAudit()
    {
        QFETCH(bool, optionOn);
        QFETCH(bool, right);
        QFETCH(bool, finished);
        QFETCH(bool, offered);
        COST_ENV(0, "10");
        Options options({{QStringLiteral("YbszCbm21"), optionOn ? QStringLiteral("-1") : QStringLiteral("0")}});
        TicketRights own(right ? QStringList{} : QStringList{QStringLiteral("Manu_Printing_DocuFrm_ManagerCheckAct")});
        LogCapture log;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = newTicket(w, 100);
        save(w, dlg);
        if (finished)
            testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 1, fstrStatus = '已审核' where GZD = :g"),
                        {{QStringLiteral("g"), no}});
        w.OpenBill(no);
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.FunBtn, Qt::LeftButton);
        QTRY_VERIFY(w.FunPop->isVisible());
        QCOMPARE(w.ManagerCheckItm->isVisible(), offered);
        if (!offered) {
            w.FunPop->hide();
            return;
        }
        QTest::mouseClick(w.FunPop, Qt::LeftButton, {}, w.FunPop->actionGeometry(w.ManagerCheckItm).center());
        QCOMPARE(dlg.texts(Kind::Message).value(dlg.texts(Kind::Message).size() - 1), QStringLiteral("审核成功"));
        QCOMPARE(number(con, QStringLiteral("select fbit4 from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), no}}), 1);
        QCOMPARE(QueryString(QStringLiteral("select fstrPrintID from WorkBillMaster where GZD = :g"), QStringLiteral("fstrPrintID"),
                             {{QStringLiteral("g"), no}}),
                 QStringLiteral("测试员"));
        QCOMPARE(log.texts, QStringList{QStringLiteral("单据审核") + no});
        QVERIFY(w.master()->value(QStringLiteral("fbit4")).toBool());
        // Released meanwhile on another workstation: nothing stored, no success.
        con.execute(QStringLiteral("update WorkBillMaster set fstrPrintID = '别人' where GZD = :g"), {{QStringLiteral("g"), no}});
        const int shown = int(dlg.texts(Kind::Message).size());
        clickFunItem(w, w.ManagerCheckItm);
        QVERIFY(!dlg.texts(Kind::Message).mid(shown).contains(QStringLiteral("审核成功")));
        QCOMPARE(QueryString(QStringLiteral("select fstrPrintID from WorkBillMaster where GZD = :g"), QStringLiteral("fstrPrintID"),
                             {{QStringLiteral("g"), no}}),
                 QStringLiteral("别人"));
    }

    // Both formats print the ticket through their templates: lines, sets by part with the part
    // named once per part, materials and post-press materials (format 2); printing marks it.
    void printFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("golden");
        QTest::newRow("format 1") << 1 << "print_format1.txt";
        QTest::newRow("format 2") << 2 << "print_format2.txt";
    }
    void printFormats()
    {
        QFETCH(int, format);
        QFETCH(QString, golden);
        COST_ENV(0, "10");
        PrintFolder folder;
        seedPrintTicket(con, 1, 0, 2);
        TManu_Printing_DocuFrm w;
        QVERIFY(openPrintTicket(w));
        QString dump;
        QStringList unknown;
        bool printed = false;
        QTemporaryDir out;
        QVERIFY(previewFormat(w, dlg, format == 1 ? w.Print1Itm : w.Print2Itm, [&](rpt::TReportPreviewFrm *p) {
            dump = p->prepared().dump();
            unknown = p->prepared().unknownNames;
            QVERIFY(!p->zoomAndDesignOnly());
            printed = p->printToPdfFile(QDir(out.path()).filePath(QStringLiteral("t1.pdf")));
        }));
        if (qEnvironmentVariableIsSet("TAVREL_WRITE_GOLDEN")) {
            QFile f(sourceFile(QStringLiteral("tests/jobticket/golden/") + golden));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dump.toUtf8());
        }
        QCOMPARE(dump, ::golden(golden));
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u',')));
        QVERIFY(printed);
        QCOMPARE(number(con, QStringLiteral("select fbitPrint from WorkBillMaster where GZD = 'T1'")), 1);
        QVERIFY(w.master()->value(QStringLiteral("fbitPrint")).toBool());
    }

    // Printed through its window, an open ticket's product lines lock there at once for a user
    // who is not a super user; a super user keeps them open.
    void printingLocksTheLines_data()
    {
        QTest::addColumn<bool>("superUser");
        QTest::newRow("clerk") << false;
        QTest::newRow("super user") << true;
    }
    void printingLocksTheLines()
    {
        QFETCH(bool, superUser);
        COST_ENV(0, "10");
        PrintFolder folder;
        seedPrintTicket(con, 1, 0, 2);
        IsSuperUser = superUser;
        const auto reset = qScopeGuard([] { IsSuperUser = false; });
        TManu_Printing_DocuFrm w;
        QVERIFY(openPrintTicket(w));
        QVERIFY(!w.DBGridEh1->isReadOnly());
        QTemporaryDir out;
        bool printed = false;
        QVERIFY(previewFormat(w, dlg, w.Print1Itm, [&](rpt::TReportPreviewFrm *p) {
            printed = p->printToPdfFile(QDir(out.path()).filePath(QStringLiteral("t1.pdf")));
        }));
        QVERIFY(printed);
        QCOMPARE(number(con, QStringLiteral("select fbitPrint from WorkBillMaster where GZD = 'T1'")), 1);
        QCOMPARE(w.DBGridEh1->isReadOnly(), !superUser);
    }

    // Format 2 with a part ticked lists only that part's post-press materials.
    void postMaterialsOfTickedPart()
    {
        COST_ENV(0, "10");
        PrintFolder folder;
        seedPrintTicket(con, 1, 0, 2);
        TManu_Printing_DocuFrm w;
        QVERIFY(openPrintTicket(w));
        QListWidgetItem *inner = w.PartChk->findItems(QStringLiteral("内页"), Qt::MatchExactly).value(0);
        QVERIFY(inner);
        QTest::mouseClick(w.PartChk->viewport(), Qt::LeftButton, {}, w.PartChk->visualItemRect(inner).center());
        QCOMPARE(inner->checkState(), Qt::Checked);
        QStringList materials;
        QVERIFY(previewFormat(w, dlg, w.Print2Itm, [&](rpt::TReportPreviewFrm *p) {
            // The rows the format's post-press materials print.
            if (auto *q = w.findChild<db::Query *>(QStringLiteral("PrintPostMatQry")))
                for (int r = 0; r < q->recordCount(); ++r)
                    materials << q->valueAt(r, q->fieldIndex(QStringLiteral("fstrProductName"))).toString();
            QVERIFY(p->printToPdfFile(QDir(QDir::tempPath()).filePath(QStringLiteral("t1-part.pdf"))));
        }));
        // The film of 封面 is left out; the glue of 内页-书芯 is 内页's.
        QCOMPARE(materials, QStringList{QStringLiteral("热熔胶")});
        // Printing unticks the parts.
        for (int i = 0; i < w.PartChk->count(); ++i)
            QCOMPARE(w.PartChk->item(i)->checkState(), Qt::Unchecked);
    }

    // The preview offers every button only for a printable ticket with the print right; else
    // zoom and design alone, and nothing prints. Designing also takes the right to design reports.
    void printRights_data()
    {
        QTest::addColumn<int>("fbit5");
        QTest::addColumn<int>("fbit4");
        QTest::addColumn<bool>("managerAudit");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("full");
        QTest::newRow("approved") << 1 << 0 << false << true << true;
        QTest::newRow("cost not approved") << 0 << 0 << false << true << false;
        QTest::newRow("manager audit on, not released") << 1 << 0 << true << true << false;
        QTest::newRow("manager audit on, released") << 1 << 1 << true << true << true;
        QTest::newRow("no print right") << 1 << 0 << false << false << false;
        QTest::newRow("no design right") << 1 << 0 << false << true << true;
    }
    void printRights()
    {
        QFETCH(int, fbit5);
        QFETCH(int, fbit4);
        QFETCH(bool, managerAudit);
        QFETCH(bool, right);
        QFETCH(bool, full);
        COST_ENV(0, "10");
        PrintFolder folder;
        Options options({{QStringLiteral("YbszCbm21"), managerAudit ? QStringLiteral("-1") : QStringLiteral("0")}});
        const bool designRight = QByteArray(QTest::currentDataTag()) != "no design right";
        TicketRights own(right ? designRight ? QStringList{} : QStringList{QStringLiteral("Base_ReportDesignAct")}
                               : QStringList{QStringLiteral("Manu_Printing_DocuFrm_PrintAct")});
        seedPrintTicket(con, fbit5, fbit4, 2);
        TManu_Printing_DocuFrm w;
        QVERIFY(openPrintTicket(w));
        bool printed = false;
        QVERIFY(previewFormat(w, dlg, w.Print1Itm, [&](rpt::TReportPreviewFrm *p) {
            QCOMPARE(p->zoomAndDesignOnly(), !full);
            QCOMPARE(p->PrintBtn->isHidden(), !full);
            QCOMPARE(p->ExitBtn->isHidden(), !full);
            QVERIFY(!p->ZoomCmb->isHidden());
            QVERIFY(!p->DesignBtn->isHidden());
            // The layout is shared: 设计 takes the right to design reports too.
            QCOMPARE(p->DesignBtn->isEnabled(), right && designRight);
            QVERIFY(p->pageCount() > 0);
            printed = p->printToPdfFile(QDir(QDir::tempPath()).filePath(QStringLiteral("t1-rights.pdf")));
        }));
        QCOMPARE(printed, full);
        QCOMPARE(number(con, QStringLiteral("select fbitPrint from WorkBillMaster where GZD = 'T1'")), full ? 1 : 0);
    }

    // With the process check on, a ticket with more named process rows than its order line is
    // refused before any preview; as many are printed.
    void processCheck_data()
    {
        QTest::addColumn<int>("namedRows");
        QTest::addColumn<bool>("refused");
        QTest::newRow("more than the order line") << 3 << true;
        QTest::newRow("as many") << 2 << false;
    }
    void processCheck()
    {
        QFETCH(int, namedRows);
        QFETCH(bool, refused);
        COST_ENV(0, "10");
        PrintFolder folder;
        Options options({{QStringLiteral("YbszCbm15"), QStringLiteral("-1")}});
        seedPrintTicket(con, 1, 0, namedRows);
        TManu_Printing_DocuFrm w;
        QVERIFY(openPrintTicket(w));
        if (refused) {
            clickFunItem(w, w.Print2Itm);
            QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("工序多于销售订单工序")});
            QCOMPARE(number(con, QStringLiteral("select fbitPrint from WorkBillMaster where GZD = 'T1'")), 0);
            return;
        }
        QVERIFY(previewFormat(w, dlg, w.Print2Itm, [](rpt::TReportPreviewFrm *) {}));
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
    }
};

TAVREL_TEST(TicketCostApprovalTest);
#include "TicketCostApprovalTest.moc"
