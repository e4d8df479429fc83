// The base-settings editor driven as a person does: a click on a list in the tree, the command
// buttons, typing into the edit boxes and Enter. New codes, every list's checks, rows in use and
// system entries refused, banks with their balance row, fee types with their departments, and
// payment conditions that only their own window adds; on both engines and both editions.
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_BaseSetEdtFrm.h"
#include "masterdata/BaseData_ShareDep_DocuFrm.h"
#include "masterdata/MasterDataWindows.h"
#include "core/FormatSelFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// Stands for one session at the editor. The constructor sets up the program's shared state and
// opens the window, the helpers act on it with clicks and keys, and the destructor undoes the
// shared state. A failed check inside a helper leaves only that helper, so the calling test goes
// on with its next line.
struct Env
{
    // The edition and the common connection are set before the windows are registered and opened,
    // because the editor offers different lists in the two editions and reads its rows as it
    // opens.
    explicit Env(db::Connection &c, bool simple) : con(c)
    {
        SetEdition(simple ? Edition::Simple : Edition::Full);
        SetCommonConnection(&c);
        RegisterMasterDataWindows();
        // The handler has to be in place before OpenRegisteredWindow, since the window comes to it
        // from inside that call. It keeps the editor's pointer for the helpers. Any other window
        // arriving here is answered with Rejected, and editor then stays null.
        dlg.onModal([this](QWidget *w) {
            if (auto *f = qobject_cast<TBaseData_BaseSetEdtFrm *>(w)) {
                editor = f;
                return testsupport::activate(f) ? 0 : -1;
            }
            return int(QDialog::Rejected);
        });
        OpenRegisteredWindow(QStringLiteral("TBaseData_BaseSetEdtFrm"));
    }
    // The body runs before the members are destroyed, so the windows go while dlg and the
    // connection still exist. Setting the edition back to Full keeps a simple-edition row from
    // deciding what a later test sees.
    ~Env()
    {
        ClearWindowRegistry(); // the windows' queries go before the connection
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
    }

    // Clicks the middle of the entry's rectangle in the tree's viewport, so the list changes
    // through the tree's own selection handling and not by a direct call. The closing comparison
    // proves that the editor followed the click before the test touches any box of the new list.
    void choose(const QString &list)
    {
        QTreeWidgetItem *item = editor->treeItem(list);
        QVERIFY2(item, qPrintable(list));
        QTest::mouseClick(editor->TreeView1->viewport(), Qt::LeftButton, {},
                          editor->TreeView1->visualItemRect(item).center());
        QCOMPARE(editor->currentList(), list);
    }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A click on the box itself (a wide check box takes no click right of its text).
    void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // The next modal window goes to `other`.
    void expectModal()
    {
        // The lambda reads `other` when the window opens, not when it is installed. A test can
        // therefore set `other` once and call expectModal before each window, as inUse does with
        // the staff picker. With `other` empty the window is rejected.
        dlg.onModal([this](QWidget *w) { return other ? other(w) : int(QDialog::Rejected); });
    }
    // Clicks into the edit and types over what it holds.
    void type(const QString &field, const QString &text)
    {
        // The box must exist and be enabled, so a call also proves that the field is open for
        // typing. The click comes first because typeKeys is given no widget: the keys go where the
        // focus is. Select all and Backspace empty the box, so a stored "A1" replaced by "B2" ends
        // as "B2" and not as a mixture.
        QLineEdit *e = editor->edit(field);
        QVERIFY2(e && e->isEnabled(), qPrintable(field));
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        testsupport::typeKeys(text);
    }
    // Sends Return straight to the box without checking that it is enabled. What follows depends
    // on the field: in the last box of a list the tests expect a save, in an earlier one a move to
    // the next box.
    void enter(const QString &field) { QTest::keyClick(editor->edit(field), Qt::Key_Return); }
    // Finds the row by comparing trimmed text and then clicks it in the grid, so the current row
    // changes the way it does for a person. The scan does not stop at a match: with equal values
    // the last row wins, and the tests therefore look rows up by values that are unique in their
    // list.
    void selectRow(const QString &field, const QVariant &value)
    {
        db::Query *q = editor->query();
        int row = -1;
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->valueAt(r, q->fieldIndex(field)).toString().trimmed() == value.toString())
                row = r;
        QVERIFY2(row >= 0, qPrintable(value.toString()));
        QVERIFY(testsupport::clickCell(editor->grid(), row, editor->grid()->column(1)->fieldName()));
    }
    // The texts pile up over the whole life of Env, so this is the latest message and not
    // necessarily one from the latest click. Where two steps give the same message, a test has to
    // compare the number of texts as well, as inUse does.
    QString lastMessage() const
    {
        const QStringList t = dlg.texts(Kind::Message);
        return t.isEmpty() ? QString() : t.last();
    }
    // Returns the first column of the first row, or -1 when the statement gives no row, so that a
    // missing result is not mistaken for a count of 0.
    int count(const QString &sql, const QVariantMap &p = {})
    {
        auto r = con.exec(sql, p);
        return r.next() ? r.value(0).toInt() : -1;
    }
    QString text(const QString &sql, const QVariantMap &p = {})
    {
        auto r = con.exec(sql, p);
        return r.next() ? r.value(0).toString().trimmed() : QStringLiteral("<none>");
    }

    // Only a reference: the connection must outlive Env. The tests declare the scratch database
    // first, so it is destroyed last.
    db::Connection &con;
    ScriptedDialogService dlg;
    // Filled by the first modal handler and null until then. Env does not delete it, and it must
    // not be used once the window registry has been cleared.
    TBaseData_BaseSetEdtFrm *editor = nullptr;
    // The test's own answer to a modal window. It has no effect until expectModal has been called.
    std::function<int(QWidget *)> other;
};

// Works on the fee list only, because it looks for the column kmmc. The single click makes that
// column current, and currentColumn then gives the index whose rectangle receives the double
// click. The grid needs at least one row.
void doubleClickFirstRow(widgets::DataGrid *grid)
{
    QVERIFY(testsupport::clickCell(grid, 0, QStringLiteral("kmmc")));

    widgets::GridView *v = grid->view();
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier,
                       v->visualRect(v->model()->index(0, grid->currentColumn())).center());
}

// Gives four rows: "sqlite full", "sqlite simple", "postgres full" and "postgres simple". The
// tests using it fetch only `simple` themselves. Tests that do not depend on the edition use
// testsupport::addEngineRows instead and open the full one.
void addBothEditions()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("simple");
    for (const char *engine : {"sqlite", "postgres"})
        for (bool simple : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), simple ? "simple" : "full")))
                << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                << simple;
}

} // namespace

// QtTest pairs each test slot with the slot of the same name ending in _data and runs it once per
// data row. Each run creates its own Env on the scratch database, and seed rows are inserted
// before Env so that the editor finds them when it opens.
class BaseSettingsEditorTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every data row, also after a failed one, so a login context set
    // during one run does not reach the next.
    void cleanup() { ResetLoginContext(); }

    // The tree offers 17 lists in the full edition and 11 in the simple one, in their order.
    void lists_data() { addBothEditions(); }
    void lists()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, simple);
        Env env(sdb.con(), simple);
        QVERIFY(env.editor);
        QStringList captions;
        for (int i = 0; i < env.editor->TreeView1->topLevelItemCount(); ++i)
            captions << env.editor->TreeView1->topLevelItem(i)->text(0);
        // The full list without warehouses, banks, fee types, currencies, VIP grades and drivers:
        // 17 less 6 gives 11. The order matters, because the captions are compared as whole lists.
        const QStringList simpleOnes{"物料分类", "客户分类", "供应商分类", "客户属性", "部门设置", "职位设置",
                                     "生产设备", "结算方式", "税率设置", "销售人员", "付款条件"};
        const QStringList full{"物料分类", "客户分类", "供应商分类", "客户属性", "部门设置", "职位设置", "仓库设置",
                               "生产设备", "银行设置", "结算方式", "费用类型", "币别种类", "税率设置", "销售人员",
                               "付款条件", "VIP等级", "驾驶员"};
        QCOMPARE(captions, simple ? simpleOnes : full);
        // Nothing has been clicked yet, so this is the list the editor opens with, the first in
        // the tree.
        QCOMPARE(env.editor->currentList(), QStringLiteral("物料分类"));
        // The category code is the full edition's only.
        QCOMPARE(env.editor->edit(QStringLiteral("SortDefault")) != nullptr, !simple);
        // Every list's statement runs on the shipped schema.
        for (const QString &c : captions)
            env.choose(c);
    }

    // A new department in an empty table is 01, a job post 0001; Enter in a one-field list saves;
    // the next department is 02; an edit renames without a new code.
    void newCodes_data() { addBothEditions(); }
    void newCodes()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, simple);
        Env env(sdb.con(), simple);
        env.choose(QStringLiteral("部门设置"));
        // While browsing, the department box is closed; AddBtn opens it. Lists that behave
        // differently are covered by typingStartsAnEdit.
        QVERIFY(!env.editor->edit(QStringLiteral("DeptName"))->isEnabled());
        env.click(env.editor->AddBtn);
        // The blanks around the name are part of the test: the row is looked up below as '业务部'
        // without them, so they must be gone before it is stored.
        env.type(QStringLiteral("DeptName"), QStringLiteral(" 业务部 "));
        env.enter(QStringLiteral("DeptName"));
        // This works only if the Enter above has saved the first department and ended the insert.
        // The second row is saved with the button, so both ways of saving are covered.
        env.click(env.editor->AddBtn);
        env.type(QStringLiteral("DeptName"), QStringLiteral("财务部"));
        env.click(env.editor->SaveBtn);
        // Codes are counted per table and padded to the width of the list: departments have two
        // digits, 01 and then 02, while the first job post gets four, 0001.
        QCOMPARE(env.text(QStringLiteral("select DeptCode from Department where DeptName = '业务部'")), QStringLiteral("01"));
        QCOMPARE(env.text(QStringLiteral("select DeptCode from Department where DeptName = '财务部'")), QStringLiteral("02"));
        env.choose(QStringLiteral("职位设置"));
        env.click(env.editor->AddBtn);
        env.type(QStringLiteral("ZwName"), QStringLiteral("经理"));
        env.enter(QStringLiteral("ZwName"));
        QCOMPARE(env.text(QStringLiteral("select ZwCode from Zwb")), QStringLiteral("0001"));
        // No row is selected first, so the row just saved must still be the current one. The count
        // of 1 afterwards shows that the edit changed this row and did not add a second.
        env.click(env.editor->EditBtn);
        env.type(QStringLiteral("ZwName"), QStringLiteral("总经理"));
        env.enter(QStringLiteral("ZwName"));
        QCOMPARE(env.count(QStringLiteral("select count(*) from Zwb")), 1);
        QCOMPARE(env.text(QStringLiteral("select ZwName from Zwb where ZwCode = '0001'")), QStringLiteral("总经理"));
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Browse);
        // Holds for the whole run: none of the saves above may have shown a message.
        QVERIFY(env.dlg.texts(Kind::Message).isEmpty());
    }

    // The checks before a row is saved: each refusal shows its message, keeps the typed row and
    // writes nothing.
    void checks_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("typed"); // field=value
        QTest::addColumn<QString>("message");
        // One refusal per entry, with the edition it applies to. Values called taken or shared
        // match the rows that checks() inserts, for example the code ZZ of the supplier category
        // 纸张 or the account 6222 of 工商银行. Some entries carry blanks, as in " 直接客户", to show that
        // the comparison ignores them. In the simple edition a category or a machine has only its
        // name to type.
        const struct
        {
            const char *name;
            bool simple;
            const char *list;
            QStringList typed;
            QString message;
        } rows[] = {
            {"category name required", false, "物料分类", {"ProductSortName= ", "SortDefault=BZ"}, GetRequiredMsg("物料分类名称")},
            {"category code of one", false, "物料分类", {"ProductSortName=包装", "SortDefault=B"}, "物料分类代号长度应为2位"},
            {"category code of three", false, "客户分类", {"CustomerSortName=代理", "CustomerSortDh=DLX"}, "客户分类代号长度应为2位"},
            {"category code shared", false, "供应商分类", {"SupplySortName=外协", "SupplySortDh=ZZ"}, GetDuplicateMsg("ZZ")},
            {"category name taken", false, "客户分类", {"CustomerSortName= 直接客户", "CustomerSortDh=ZK"}, GetDuplicateMsg("直接客户")},
            {"simple category name taken", true, "客户分类", {"CustomerSortName=直接客户"}, GetDuplicateMsg("直接客户")},
            {"department taken", false, "部门设置", {"DeptName= 业务部 "}, GetDuplicateMsg("业务部")},
            {"job post required", true, "职位设置", {"ZwName="}, GetRequiredMsg("职位名称")},
            {"warehouse required", false, "仓库设置", {"WhName="}, GetRequiredMsg("仓库名称")},
            {"machine number required", false, "生产设备", {"fstrMachinName=海德堡"}, GetRequiredMsg("生产设备编号")},
            {"machine name taken", false, "生产设备", {"fstrMachinNo=J9", "fstrMachinName=四色机"}, GetDuplicateMsg("四色机")},
            {"simple machine name required", true, "生产设备", {"fstrMachinName="}, GetRequiredMsg("生产设备名称")},
            {"bank account required", false, "银行设置", {"BankName=农业银行"}, GetRequiredMsg("银行账号")},
            {"bank account taken", false, "银行设置", {"BankName=农业银行", "BankCount=6222"}, GetDuplicateMsg("6222")},
            {"settlement taken", true, "结算方式", {"SSName=现金"}, GetDuplicateMsg("现金")},
            {"fee required", false, "费用类型", {"kmmc="}, GetRequiredMsg("费用名称")},
            {"currency rate required", false, "币别种类", {"fstrBbName=美元"}, GetRequiredMsg("汇率")},
            {"tax code of one", true, "税率设置", {"fstr1=X"}, "税率代码长度应为2位"},
            {"tax type required", false, "税率设置", {"fstr1=X3"}, GetRequiredMsg("类型")},
            {"simple salesman required", true, "销售人员", {"fstrManName="}, GetRequiredMsg("销售人员名称")},
            {"driver required", false, "驾驶员", {"DriverName= "}, GetRequiredMsg("驾驶员")},
        };
        // 21 cases on two engines give 42 rows. The edition belongs to the case here, so
        // addBothEditions is not used.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(r.name))))
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << r.simple << QString::fromUtf8(r.list) << r.typed << r.message;
    }
    void checks()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, simple);
        QFETCH(QString, list);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        db::Connection &con = sdb.con();
        // One taken value for each duplicate case. The rows are there in the other cases too, so
        // every case starts from the same data, and they go in before the editor opens.
        for (const char *s : {"insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH')",
                              "insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0001', '纸张', 'ZZ')",
                              "insert into Department (DeptCode, DeptName) values ('01', '业务部')",
                              "insert into SaleType (fstrMachinNo, fstrMachinName) values ('J1', '四色机')",
                              "insert into Bank (Banks, BankName, BankCount) values ('01', '工商银行', '6222')",
                              "insert into SettleStyle (SSCode, SSName) values ('01', '现金')"})
            con.execute(QString::fromUtf8(s));
        Env env(con, simple);
        env.choose(list);
        db::Query *q = env.editor->query();
        // Taken before AddBtn, so that the row being typed is not part of the number.
        const int before = q->recordCount();
        env.click(env.editor->AddBtn);
        // An entry splits at its first "=": "BankCount=6222" types 6222 into BankCount. With
        // nothing after the sign, as in "ZwName=", the box is left untouched. "DriverName= " does
        // type one blank, and the editor must still report the name as missing.
        for (const QString &t : typed)
            if (!t.section(u'=', 1).isEmpty())
                env.type(t.section(u'=', 0, 0), t.section(u'=', 1));
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.lastMessage(), message);
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Insert);
        // Runs the list's statement again, so the count comes from stored rows and not from the
        // row still being typed. The mode is checked before this, while the refused insert is
        // undisturbed.
        Reopen(*q);
        QCOMPARE(q->recordCount(), before);
        env.click(env.editor->CancelBtn);
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Browse);
    }

    // Rows other data refer to: a category of a customer and a department of a staff member are
    // neither changed nor deleted; a warehouse with opening stock may be edited (its keeper) but
    // not renamed or deleted; a salesman that customers name by code is not deleted.
    void inUse_data() { testsupport::addEngineRows(); }
    void inUse()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // The references are of different kinds. The customer points to category 0001 and to
        // salesman 002 by code, the opening stock points to warehouse 01 by code, but the staff
        // member holds the department's name, 业务部, and not its code 01. A changed seed row must
        // keep these pairs equal, or the entry is no longer in use.
        for (const char *s : {"insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH')",
                              "insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName, Fstrobligate1) values ('KH0001', '0001', '美味', '002')",
                              "insert into Department (DeptCode, DeptName) values ('01', '业务部')",
                              "insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('001', '张伟', '业务部')",
                              "insert into Warehouse (WhCode, WhName, WhDirector) values ('01', '原料仓', '刘洋')",
                              "insert into StockInit (fstrOhID, fstrProductID) values ('01', 'M1')",
                              "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('002', '李明')"})
            con.execute(QString::fromUtf8(s));
        Env env(con, false);
        const QString used = GetInUseMsg(QStringLiteral("直接客户"));
        env.choose(QStringLiteral("客户分类"));
        env.click(env.editor->EditBtn);
        QCOMPARE(env.lastMessage(), used);
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Browse);
        env.click(env.editor->DelBtn);
        // One message from EditBtn and one from DelBtn. The text is the same both times, so only
        // the number proves that the deletion was refused as well.
        QCOMPARE(env.dlg.texts(Kind::Message).size(), 2);
        QCOMPARE(env.count(QStringLiteral("select count(*) from customersort")), 1);

        env.choose(QStringLiteral("部门设置"));
        // No answer to a question has been prepared: the refusal must come instead of the question
        // and not after it.
        env.click(env.editor->DelBtn);
        QCOMPARE(env.lastMessage(), GetInUseMsg(QStringLiteral("业务部")));

        env.choose(QStringLiteral("仓库设置"));
        env.click(env.editor->EditBtn);
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Edit);
        // The name is closed because the warehouse is in use, while the button beside the keeper
        // stays open. This is the difference from the category above, where the whole edit is
        // refused.
        QVERIFY(!env.editor->edit(QStringLiteral("WhName"))->isEnabled());
        QVERIFY(env.editor->button(QStringLiteral("WhDirector"))->isEnabled());
        // Plays the person choosing from the staff: the picker is put on clerk 001 and accepted,
        // and the editor takes the name from the record it stands on. If the clerk is not found
        // the window is rejected, the box keeps 刘洋 and the comparison below fails.
        env.other = [](QWidget *w) {
            auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
            if (!picker)
                return int(QDialog::Rejected);
            picker->show();
            const bool found = picker->dataSet()->locate(QStringLiteral("fstrClerkID"), QStringLiteral("001"));
            picker->hide();
            return found ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        env.expectModal();
        env.click(env.editor->button(QStringLiteral("WhDirector")));
        QCOMPARE(env.editor->edit(QStringLiteral("WhDirector"))->text(), QStringLiteral("张伟"));
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.text(QStringLiteral("select WhDirector from Warehouse where WhCode = '01'")), QStringLiteral("张伟"));
        env.click(env.editor->DelBtn);
        QCOMPARE(env.lastMessage(), GetInUseMsg(QStringLiteral("原料仓")));
        QCOMPARE(env.count(QStringLiteral("select count(*) from Warehouse")), 1);

        env.choose(QStringLiteral("销售人员"));
        env.click(env.editor->DelBtn);
        QCOMPARE(env.lastMessage(), GetInUseMsg(QStringLiteral("李明")));
        // A new salesman is picked from the staff: the staff id becomes the code.
        env.click(env.editor->AddBtn);
        // Needed again for the second picker. `other` still holds the lambda set for the warehouse
        // keeper, so the same clerk, 001, is chosen here.
        env.expectModal();
        env.click(env.editor->button(QStringLiteral("fstrManName")));
        QCOMPARE(env.editor->edit(QStringLiteral("fstrManName"))->text(), QStringLiteral("张伟"));
        env.type(QStringLiteral("fdblComAmount"), QStringLiteral("8"));
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.text(QStringLiteral("select fstrManName from Sale_SaleMan where fstrManCode = '001'")), QStringLiteral("张伟"));
        // Not named by any customer: deleted after the question.
        env.selectRow(QStringLiteral("fstrManCode"), QStringLiteral("001"));
        // The answer is queued before the click, because the question appears and must be answered
        // while the click is still being handled.
        env.dlg.answerYesNo(true);
        env.click(env.editor->DelBtn);
        QCOMPARE(env.dlg.texts(Kind::YesNo).last(), QStringLiteral("确定删除吗？"));
        // Two salesmen were stored, 002 from the seed and 001 from the picker. The one left is
        // 002, which the customer names.
        QCOMPARE(env.count(QStringLiteral("select count(*) from Sale_SaleMan")), 1);
    }

    // System entries: "现金", "承兑" and "承兑汇票" among the settlement methods, the tax codes
    // X0, X1, J0, J1 and the payment condition "现结" are neither changed nor deleted.
    void systemEntries_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("system");
        // The entries marked false, 支票, X3 and 开票后30天付款, are the counter-check: they go through
        // the same steps and must be editable and deletable, so a rule that refused everything
        // would fail here.
        const struct { const char *list, *field, *value; bool system; } rows[] = {
            {"结算方式", "SSName", "现金", true},    {"结算方式", "SSName", "承兑", true},
            {"结算方式", "SSName", "承兑汇票", true}, {"结算方式", "SSName", "支票", false},
            {"税率设置", "fstr1", "X1", true},       {"税率设置", "fstr1", "J0", true},
            {"税率设置", "fstr1", "X3", false},      {"付款条件", "PCName", "现结", true},
            {"付款条件", "PCName", "开票后30天付款", false},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QString::fromUtf8(r.value))))
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << QString::fromUtf8(r.list) << QString::fromUtf8(r.field) << QString::fromUtf8(r.value) << r.system;
    }
    void systemEntries()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, system);
        db::Connection &con = sdb.con();
        // Runs on through all three loops, so the codes differ: 01 to 04 for the settlement
        // methods, 0005 to 0009 for the tax codes, then 00010 and 00011 for the payment
        // conditions. The rows are found by name later, so the codes themselves do not matter.
        int n = 0;
        for (const char *s : {"现金", "承兑", "承兑汇票", "支票"})
            con.execute(QStringLiteral("insert into SettleStyle (SSCode, SSName) values (:c, :n)"),
                        {{"c", QStringLiteral("0%1").arg(++n)}, {"n", QString::fromUtf8(s)}});
        for (const char *s : {"X0", "X1", "J0", "J1", "X3"})
            con.execute(QStringLiteral("insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fdblRevenueRate) "
                                       "values (:c, :n, '销项税', 13)"),
                        {{"c", QStringLiteral("000%1").arg(++n)}, {"n", QString::fromUtf8(s)}});
        for (const char *s : {"现结", "开票后30天付款"})
            con.execute(QStringLiteral("insert into PaymentCondition (PCCode, PCName) values (:c, :n)"),
                        {{"c", QStringLiteral("000%1").arg(++n)}, {"n", QString::fromUtf8(s)}});
        Env env(con, false);
        env.choose(list);
        env.selectRow(field, value);
        env.click(env.editor->EditBtn);
        if (system) {
            QCOMPARE(env.lastMessage(), QStringLiteral("系统信息,不能修改,"));
            QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Browse);
        } else {
            // An ordinary entry goes into edit without a message. The edit is cancelled so that
            // the deletion below starts from browsing in both branches.
            QVERIFY(env.dlg.texts(Kind::Message).isEmpty());
            env.click(env.editor->CancelBtn);
        }
        const int before = env.editor->query()->recordCount();
        // Queued for system entries too. Their deletion must be refused before any question, so
        // the answer is still pending afterwards, which the check for 1 proves.
        env.dlg.answerYesNo(true);
        env.click(env.editor->DelBtn);
        if (system) {
            QCOMPARE(env.lastMessage(), QStringLiteral("系统信息,不能删除,"));
            QCOMPARE(env.dlg.pending(), 1);
            QCOMPARE(env.editor->query()->recordCount(), before);
        } else {
            QCOMPARE(env.editor->query()->recordCount(), before - 1);
        }
    }

    // A bank brings its balance row (none when one exists); a rename takes it along; deleting a
    // bank no journal row names deletes it; a bank a journal row names is not deleted.
    void banks_data() { testsupport::addEngineRows(); }
    void banks()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // Two starting positions: 建设银行 has a balance row with 500 but no bank yet, and 工商银行 is a
        // complete bank that a journal row names. The third position, a bank with neither, is
        // 农业银行, added below.
        con.execute(QStringLiteral("insert into CwBalance (CwName, Fdbl1, CwMoney) values ('建设银行', 0, 500)"));
        con.execute(QStringLiteral("insert into Bank (Banks, BankName, BankCount) values ('01', '工商银行', '1001')"));
        con.execute(QStringLiteral("insert into CwBalance (CwName, Fdbl1) values ('工商银行', 0)"));
        con.execute(QStringLiteral("insert into WasteBook (CwBankName) values ('工商银行')"));
        Env env(con, false);
        env.choose(QStringLiteral("银行设置"));
        // Adds a bank by keyboard: Enter in the name moves to the account, which the focus check
        // proves before the account is typed, and Enter in the account saves.
        auto add = [&](const QString &name, const QString &account) {
            env.click(env.editor->AddBtn);
            env.type(QStringLiteral("BankName"), name);
            env.enter(QStringLiteral("BankName"));
            QCOMPARE(testsupport::focusName(), QStringLiteral("QLineEdit/BankCountEdt"));
            QTest::keyClicks(env.editor->edit(QStringLiteral("BankCount")), account);
            env.enter(QStringLiteral("BankCount"));
        };
        // The letter in "20a02" must not be accepted, so the account is stored as 2002. The bank's
        // code follows the existing 01 and becomes 02.
        add(QStringLiteral("农业银行"), QStringLiteral("20a02"));
        QCOMPARE(env.text(QStringLiteral("select BankCount from Bank where BankName = '农业银行'")), QStringLiteral("2002"));
        QCOMPARE(env.text(QStringLiteral("select Banks from Bank where BankName = '农业银行'")), QStringLiteral("02"));
        QCOMPARE(env.count(QStringLiteral("select count(*) from CwBalance where CwName = '农业银行'")), 1);
        add(QStringLiteral("建设银行"), QStringLiteral("3003"));
        // Still one row, and the 500 is unchanged: the new bank takes over the balance row that
        // was there and neither adds a second nor resets the first.
        QCOMPARE(env.count(QStringLiteral("select count(*) from CwBalance where CwName = '建设银行'")), 1);
        QCOMPARE(env.text(QStringLiteral("select CwMoney from CwBalance where CwName = '建设银行'")).toDouble(), 500.0);
        // Renamed with its balance row.
        env.selectRow(QStringLiteral("BankName"), QStringLiteral("农业银行"));
        env.click(env.editor->EditBtn);
        env.type(QStringLiteral("BankName"), QStringLiteral("农商银行"));
        env.click(env.editor->SaveBtn);
        // The count over both names rules out a leftover under the old name, and the next line
        // shows that the single row carries the new one.
        QCOMPARE(env.count(QStringLiteral("select count(*) from CwBalance where CwName in ('农业银行', '农商银行')")), 1);
        QCOMPARE(env.count(QStringLiteral("select count(*) from CwBalance where CwName = '农商银行'")), 1);
        env.selectRow(QStringLiteral("BankName"), QStringLiteral("农商银行"));
        env.dlg.answerYesNo(true);
        env.click(env.editor->DelBtn);
        QCOMPARE(env.count(QStringLiteral("select count(*) from Bank where BankName = '农商银行'")), 0);
        QCOMPARE(env.count(QStringLiteral("select count(*) from CwBalance where CwName = '农商银行'")), 0);
        // Named by a journal row: its name stays locked, and it is not deleted.
        env.selectRow(QStringLiteral("BankName"), QStringLiteral("工商银行"));
        env.click(env.editor->EditBtn);
        // Editing as such is allowed for this bank, since the journal refers to it by name and
        // only a rename would break that link.
        QVERIFY(!env.editor->edit(QStringLiteral("BankName"))->isEnabled());
        env.click(env.editor->CancelBtn);
        env.click(env.editor->DelBtn);
        QCOMPARE(env.lastMessage(), GetInUseMsg(QStringLiteral("工商银行")));
        QCOMPARE(env.count(QStringLiteral("select count(*) from CwBalance where CwName = '工商银行'")), 1);
    }

    // A shared fee: ticking "分摊" opens its figures; the fee-sharing dialog enters every
    // department the first time, adds one from its drop-down, removes one from its menu and
    // enters all again once emptied; renaming and deleting the fee take its departments along.
    void feeSharing_data() { testsupport::addEngineRows(); }
    void feeSharing()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        for (const char *s : {"insert into Department (DeptCode, DeptName) values ('01', '业务部')",
                              "insert into Department (DeptCode, DeptName) values ('02', '生产部')"})
            con.execute(QString::fromUtf8(s));
        Env env(con, false);
        env.choose(QStringLiteral("费用类型"));
        env.click(env.editor->AddBtn);
        env.type(QStringLiteral("kmmc"), QStringLiteral("房租"));
        // The figures stay closed and the hint hidden until the check box is ticked, so the tick
        // has to come before the three values are typed.
        QVERIFY(!env.editor->edit(QStringLiteral("fdbl1"))->isEnabled());
        QVERIFY(!env.editor->shareHint()->isVisible());
        env.tick(env.editor->checkBox());
        QVERIFY(env.editor->shareHint()->isVisible());
        env.type(QStringLiteral("fdbl1"), QStringLiteral("2025"));
        env.type(QStringLiteral("fdbl2"), QStringLiteral("1000"));
        env.type(QStringLiteral("fdbl3"), QStringLiteral("12"));
        // Refused because 2025 has four characters where a year and month such as 202501 has six.
        // The insert stays open, which is why only this one box is typed again before the second
        // save.
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.lastMessage(), QStringLiteral("起始月份长度为6位"));
        env.type(QStringLiteral("fdbl1"), QStringLiteral("202501"));
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.text(QStringLiteral("select fstr2 from Kmb where kmmc = '房租'")), QStringLiteral("分摊"));
        // Nothing was entered for this field: the editor fills it in when the fee is saved.
        QCOMPARE(env.text(QStringLiteral("select fstr1 from Kmb where kmmc = '房租'")), QStringLiteral("付款费用"));
        QCOMPARE(env.text(QStringLiteral("select kmdm from Kmb where kmmc = '房租'")), QStringLiteral("0001"));
        // The box shows the saved 1000 with two decimals once the list is browsed again.
        QCOMPARE(env.editor->edit(QStringLiteral("fdbl2"))->text(), QStringLiteral("1000.00"));

        QStringList shown;
        // Records the departments at the moment the window is shown, before the test changes them.
        // The window object is fetched from the registry afterwards, so the steps below work on
        // the same dialog without a running modal loop.
        env.other = [&](QWidget *w) {
            auto *d = qobject_cast<TBaseData_ShareDep_DocuFrm *>(w);
            if (!d || !testsupport::activate(d))
                return int(QDialog::Rejected);
            shown = d->departments();
            return 0;
        };
        env.expectModal();
        doubleClickFirstRow(env.editor->grid());
        QCOMPARE(env.dlg.texts(Kind::Modal).join(u','), QStringLiteral("TBaseData_BaseSetEdtFrm,TBaseData_ShareDep_DocuFrm"));
        QCOMPARE(shown, (QStringList{"业务部", "生产部"}));
        auto *d = qobject_cast<TBaseData_ShareDep_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_ShareDep_DocuFrm")));
        QCOMPARE(d->FeeName, QStringLiteral("房租"));
        // Removed from the list's menu, then added again from the drop-down.
        d->DepDs->locate(QStringLiteral("fstrDepartName"), QStringLiteral("生产部"));
        d->N1->trigger();
        QCOMPARE(d->departments(), QStringList{QStringLiteral("业务部")});
        // Item 1 is the second entry of the drop-down, 生产部. Choosing it only fills the box; the
        // department is added by AddBtn.
        QTest::mouseClick(d->DepartBtn, Qt::LeftButton);
        QVERIFY(d->DropDown->isVisible());
        QListWidget *items = d->DropDown->list();
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(1)).center());
        QCOMPARE(d->DepartEdt->text(), QStringLiteral("生产部"));
        QTest::mouseClick(d->AddBtn, Qt::LeftButton);
        QTest::mouseClick(d->AddBtn, Qt::LeftButton); // listed already: not twice
        QCOMPARE(env.count(QStringLiteral("select count(*) from ApportionDep where fstrFeeName = '房租'")), 2);
        // Emptied: the next showing shares the fee among every department again.
        d->N1->trigger();
        d->N1->trigger();
        QCOMPARE(env.count(QStringLiteral("select count(*) from ApportionDep")), 0);
        // The refill belongs to showing the window, so it has to be hidden and opened again from
        // the grid. `shown` is then overwritten by the handler and holds two names again.
        d->hide();
        env.expectModal();
        doubleClickFirstRow(env.editor->grid());
        QCOMPARE(shown.size(), 2);
        d->hide();
        // Brings the editor back to the front after the dialog, because the typing that follows
        // depends on the keyboard focus.
        testsupport::activate(env.editor);

        env.click(env.editor->EditBtn);
        env.type(QStringLiteral("kmmc"), QStringLiteral("厂房租金"));
        env.click(env.editor->SaveBtn);
        // The departments are tied to the fee by its name, so the rename has to reach both rows;
        // otherwise they would stay behind under 房租.
        QCOMPARE(env.count(QStringLiteral("select count(*) from ApportionDep where fstrFeeName = '厂房租金'")), 2);
        env.dlg.answerYesNo(true);
        env.click(env.editor->DelBtn);
        QCOMPARE(env.count(QStringLiteral("select count(*) from Kmb")), 0);
        QCOMPARE(env.count(QStringLiteral("select count(*) from ApportionDep")), 0);
    }

    // Presses: ticking writes "印刷设备", unticking clears it; the simple edition numbers its
    // machines itself.
    void machines_data() { addBothEditions(); }
    void machines()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, simple);
        Env env(sdb.con(), simple);
        env.choose(QStringLiteral("生产设备"));
        env.click(env.editor->AddBtn);
        // In the full edition the number box has the focus after AddBtn and Enter leads on to the
        // name. The simple edition starts in the name box directly.
        if (!simple) {
            QVERIFY(env.editor->edit(QStringLiteral("fstrMachinNo"))->hasFocus());
            QTest::keyClicks(env.editor->edit(QStringLiteral("fstrMachinNo")), QStringLiteral("J01"));
            env.enter(QStringLiteral("fstrMachinNo"));
        }
        QVERIFY(env.editor->edit(QStringLiteral("fstrMachinName"))->hasFocus());
        // Typed to the focused box without a click, which is why the focus is checked on the line
        // before.
        testsupport::typeKeys(QStringLiteral("四色机"));
        QVERIFY(!env.editor->checkBox()->isChecked());
        env.tick(env.editor->checkBox());
        env.enter(QStringLiteral("fstrMachinName"));
        // The key used to find the row again: the editor's own first number, 0001, in the simple
        // edition, and the typed J01 in the full one.
        const QString no = simple ? QStringLiteral("0001") : QStringLiteral("J01");
        QCOMPARE(env.text(QStringLiteral("select fstrMachineSortDH from SaleType where fstrMachinNo = :n"), {{"n", no}}),
                 QStringLiteral("印刷设备"));
        env.click(env.editor->EditBtn);
        if (!simple)
            QVERIFY(!env.editor->edit(QStringLiteral("fstrMachinNo"))->isEnabled());
        QVERIFY(env.editor->checkBox()->isChecked());
        // A click toggles the box, so this second one takes the tick away. The check before it
        // proves that the stored value was read back as ticked.
        env.tick(env.editor->checkBox());
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.text(QStringLiteral("select coalesce(fstrMachineSortDH, '') from SaleType where fstrMachinNo = :n"),
                          {{"n", no}}),
                 QString());
    }

    // The tax type is chosen from its drop-down (the button starts the edit); the name is built
    // from type, rate and "%".
    void taxCodes_data() { testsupport::addEngineRows(); }
    void taxCodes()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Env env(sdb.con(), false);
        env.choose(QStringLiteral("税率设置"));
        env.click(env.editor->AddBtn);
        QTest::keyClicks(env.editor->edit(QStringLiteral("fstr1")), QStringLiteral("X3"));
        env.enter(QStringLiteral("fstr1"));
        // Opens the drop-down beside the type. Its second entry is 销项税, and choosing it must also
        // move the focus to the rate, so that the entry can go on by keyboard.
        env.click(env.editor->button(QStringLiteral("fstrRevenueType")));
        widgets::DropDownList *dd = env.editor->dropDown();
        QVERIFY(dd->isVisible());
        QListWidget *items = dd->list();
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(1)).center());
        QCOMPARE(env.editor->edit(QStringLiteral("fstrRevenueType"))->text(), QStringLiteral("销项税"));
        QVERIFY(env.editor->edit(QStringLiteral("fdblRevenueRate"))->hasFocus());
        // The x is dropped, leaving 13. Enter saves, and the name becomes 销项税 followed by 13 and
        // the percent sign.
        QTest::keyClicks(env.editor->edit(QStringLiteral("fdblRevenueRate")), QStringLiteral("1x3"));
        env.enter(QStringLiteral("fdblRevenueRate"));
        QCOMPARE(env.text(QStringLiteral("select fstrRevenueName from RevenueCode where fstr1 = 'X3'")), QStringLiteral("销项税13%"));
        QCOMPARE(env.text(QStringLiteral("select fstrRevenueID from RevenueCode where fstr1 = 'X3'")), QStringLiteral("0001"));
    }

    // Adding a payment condition opens its own window captioned "付款" and leaves no row here.
    void paymentConditionAdd_data() { addBothEditions(); }
    void paymentConditionAdd()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, simple);
        Env env(sdb.con(), simple);
        QString caption;
        // Keeps the caption while the window exists and then closes it as cancelled, so no
        // condition is created and the counts below must be 0.
        env.other = [&caption](QWidget *w) {
            caption = w->windowTitle();
            return int(QDialog::Rejected);
        };
        env.choose(QStringLiteral("付款条件"));
        QVERIFY(env.editor->grid()->columnByField(QStringLiteral("fdbl2"))->isVisible());
        env.expectModal();
        env.click(env.editor->AddBtn);
        QCOMPARE(caption, QStringLiteral("付款"));
        QCOMPARE(env.dlg.texts(Kind::Modal).last(), QStringLiteral("TBaseData_PayConditionFrm"));
        // AddBtn does not start an insert in this list, unlike the others: the editor is still
        // browsing once the window has closed.
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Browse);
        QCOMPARE(env.editor->query()->recordCount(), 0);
        QCOMPARE(env.count(QStringLiteral("select count(*) from PaymentCondition")), 0);
    }

    // The lists that stay open while browsing: typing into a driver starts its edit; choosing
    // another list cancels what was typed.
    void typingStartsAnEdit_data() { testsupport::addEngineRows(); }
    void typingStartsAnEdit()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        sdb.con().execute(QStringLiteral("insert into Driver (Drivers, DriverName, DriverCount) values ('01', '周建国', 'A1')"));
        Env env(sdb.con(), false);
        env.choose(QStringLiteral("驾驶员"));
        // EditBtn is not clicked: the driver's boxes are enabled while browsing, and the first
        // change puts the list into edit mode.
        env.type(QStringLiteral("DriverCount"), QStringLiteral("B2"));
        QCOMPARE(env.editor->mode(), TBaseData_BaseSetEdtFrm::Mode::Edit);
        // Going to another list and back without saving must show the stored A1 again. The same
        // value is then typed once more and saved, which shows that the cancelled edit left the
        // row usable.
        env.choose(QStringLiteral("部门设置"));
        env.choose(QStringLiteral("驾驶员"));
        QCOMPARE(env.editor->edit(QStringLiteral("DriverCount"))->text(), QStringLiteral("A1"));
        env.type(QStringLiteral("DriverCount"), QStringLiteral("B2"));
        env.click(env.editor->SaveBtn);
        QCOMPARE(env.text(QStringLiteral("select DriverCount from Driver")), QStringLiteral("B2"));
    }
};

TAVREL_TEST(BaseSettingsEditorTest);
#include "BaseSettingsEditorTest.moc"
