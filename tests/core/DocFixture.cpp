/*
 * Supplies a small bill type for document tests: its tables and audit function, a login context, a
 * document window and helpers to write and read bill lines. A test creates the tables, opens a
 * Session on the same connection and then builds the window, whose constructor asks for the
 * edition that Session has set. The bill number in TSD ties the master row, its lines and the
 * audit function together. Session works through global state, so its destructor has to clear that
 * again for the next test.
 */
#include "tests/core/DocFixture.h"
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QDateTime>

namespace docfixture {

void createTables(db::Connection &con)
{
    // PostgreSQL gets exact numbers and real timestamps, the other dialect floating-point numbers
    // and dates kept as text. In the script below %1 stands for the number type and %2 for the
    // date type.
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    const QString num = pg ? QStringLiteral("numeric(18,4)") : QStringLiteral("real");
    const QString ts = pg ? QStringLiteral("timestamp(0)") : QStringLiteral("text");
    con.executeScript(QStringLiteral(
        "create table TestBillMaster (TSD varchar(15) not null primary key, fstrCustomerName varchar(50), "
        "fstrMemo varchar(50), fstrState varchar(10), fbitIsCheck smallint default 0, fbitPrint smallint default 0, "
        "fbitbillzf smallint default 0, fstrMakePerson varchar(30), fdatMakeDate %2, fstrCheckPerson varchar(30), "
        "fdatCheckDate %2, fstrMakePersonID varchar(20));\n"
        "create table TestBillDetail (TSD varchar(15) not null, fintOrder integer not null, fstrStyle varchar(30), "
        "fstrProductID varchar(20), fdblQuantity %1, fdatNeed %2, fstrMemo varchar(50), primary key (TSD, fintOrder));\n")
                          .arg(num, ts));
    if (pg) {
        // A test picks the outcome through the bill's fstrMemo. With flag '1', 'approval' returns
        // two approval steps and 'nomaterial' a message, both with return_value 0 and without
        // reaching audit_bill(); 'fail' gives 1 whatever the flag. Any other memo, null included,
        // goes on: with flag '1' approval_models() is asked first, with the summed quantity of the
        // lines as the amount, and a non-empty text from it ends the call with 0. Otherwise the
        // result is that of audit_bill().
        con.executeScript(QStringLiteral(
            "create function SP_CALC_TSD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,\n"
            "  inout returnstr varchar, out return_value integer) as $$\n"
            "declare memo varchar;\n"
            "begin\n"
            "  select fstrMemo into memo from TestBillMaster where TSD = djh;\n"
            "  returnstr := '';\n"
            "  if flag = '1' and memo = 'approval' then returnstr := '[12]主管审批|[15]财务审批'; return_value := 0; return; end if;\n"
            "  if flag = '1' and memo = 'nomaterial' then returnstr := '没有领料'; return_value := 0; return; end if;\n"
            "  if memo = 'fail' then return_value := 1; return; end if;\n"
            "  if flag = '1' then\n"
            "    returnstr := approval_models('TSD', djh, checkperson, kjqj,\n"
            "      jsonb_build_object('单据总额(元)', (select coalesce(sum(fdblQuantity), 0) from TestBillDetail d where d.TSD = djh)),\n"
            "      'TestBillMaster', 'fstrState');\n"
            "    if returnstr <> '' then return_value := 0; return; end if;\n"
            "  end if;\n"
            "  return_value := audit_bill('TestBillMaster', 'TSD', 'fstrState', flag, djh, checkperson, checkdate);\n"
            "end $$ language plpgsql;\n"));
    }
}

Session::Session(db::Connection &con)
{
    SetCommonConnection(&con);
    // The engine decides the edition: SQLite runs as Simple, anything else as Full.
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // The period id is the year and month of the login date, so the third month of the year 2000
    // gives "200003". LoginDate has to be set first.
    CurrentPeriodId = periodOf(LoginDate);
    schema::ensureAccountPeriods(con, LoginDate);
}

Session::~Session()
{
    // The constructor sets no audit steps or blockers, but a test may have, and as global state
    // they would act on the tests that follow.
    SetBillAuditStep(nullptr);
    SetApprovalHandOffStep(nullptr);
    ClearAddedUncheckBlockers();
    ResetLoginContext();
    // A fixed value, not the edition found at construction: Full is what holds between sessions.
    SetEdition(Edition::Full);
    SetCommonConnection(nullptr);
}

TTest_Bill_DocuFrm::TTest_Bill_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Test_Bill_DocuFrm"));
    setWindowTitle(QStringLiteral("测试单"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("TSD");
    md->MasterTableName = QStringLiteral("TestBillMaster");
    md->TableStructor = {QStringLiteral("CREATE TABLE [#TestBillDetail] ("),
                         QStringLiteral("TSD varchar(15), fintOrder int, fstrStyle varchar(30), fstrProductID varchar(20),"),
                         QStringLiteral("fdblQuantity float, fdatNeed datetime, fstrMemo varchar(50))")};
    // Session must already have set the edition when the window is built, because this choice is
    // made only once, here.
    if (IsSimpleEdition())
        md->DTTableName = QStringLiteral("TestBillDetail");
    StateField = QStringLiteral("fstrState");
    NameField = QStringLiteral("fstrCustomerName");
    DBGridEh1->addColumn(QStringLiteral("fintOrder"), QStringLiteral("*"), 30);
    DBGridEh1->addColumn(QStringLiteral("fstrStyle"), QStringLiteral("规格"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("产品代码"), 80);
    DBGridEh1->addColumn(QStringLiteral("fdblQuantity"), QStringLiteral("数量"), 60)->setMinWidth(10);
    DBGridEh1->addColumn(QStringLiteral("fdatNeed"), QStringLiteral("交期"), 80)->setMinWidth(10);
    DBGridEh1->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 120);
    // Starts at 1 so that the line number in column 0 is not marked as editable.
    for (int i = 1; i < DBGridEh1->columnCount(); ++i)
        DBGridEh1->column(i)->setTag(1); // shown and editable
    // The tab sheet is the parent and deletes the edits, so the members are plain pointers. The
    // tags 1, 3 and 0 give one edit for each case a test can compare.
    auto makeEdit = [this](const char *name, int tag) {
        auto *e = new widgets::DbEdit(TabSheet2);
        e->setObjectName(QLatin1String(name));
        e->setTag(tag);
        return e;
    };
    NeverEdt = makeEdit("NeverEdt", 1);
    AlwaysEdt = makeEdit("AlwaysEdt", 3);
    MemoEdt = makeEdit("MemoEdt", 0);
    // Comes last so that the dataset settings, columns and tagged edits are all in place when the
    // form's set-up runs.
    FormCreate();
}

void setLine(db::DataSet &lines, const QString &product, double qty, const QDate &need)
{
    // The caller may already have begun editing the line; edit() is called only if not.
    if (!lines.isEditing())
        lines.edit();
    // An empty product is written as null, not as an empty string, and an invalid date below
    // likewise. A valid date is stored as midnight of that day.
    lines.setValue(QStringLiteral("fstrProductID"), product.isEmpty() ? QVariant() : QVariant(product));
    lines.setValue(QStringLiteral("fdblQuantity"), qty);
    lines.setValue(QStringLiteral("fdatNeed"), need.isValid() ? QVariant(QDateTime(need, QTime(0, 0))) : QVariant());
    lines.post();
}

QStringList storedLines(db::Connection &con, const QString &billNo)
{
    QStringList out;
    db::Query q(&con, QStringLiteral("select fintOrder, fstrProductID, fdblQuantity from TestBillDetail where TSD = :no "
                                     "order by fintOrder"));
    q.setParam(QStringLiteral("no"), billNo);
    q.open();
    for (int r = 0; r < q.recordCount() && q.moveTo(r); ++r)
        out << QStringLiteral("%1:%2:%3")
                   .arg(q.value(QStringLiteral("fintOrder")).toInt())
                   .arg(q.fieldByName(QStringLiteral("fstrProductID"))->asString())
                   .arg(q.fieldByName(QStringLiteral("fdblQuantity"))->asFloat());
    return out;
}

int count(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    db::Query q(&con, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Gives the first column of the first row. No row gives -1, which a test can tell from a real
    // count of 0.
    return q.isEmpty() ? -1 : q.field(0)->asInteger();
}

} // namespace docfixture
