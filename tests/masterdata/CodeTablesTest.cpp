// The code-table editor typed into as a person does: rows added and changed through 增加/修改 and
// 保存/取消, the second column shown only for the tables that have one, names unique (a row may
// keep its own), the first code of an empty table.
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

void retype(QLineEdit *e, const QString &text)
{
    testsupport::activate(e->window());
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    testsupport::typeKeys(text);
}

QStringList rows(db::Connection &con, const QString &sql)
{
    QStringList out;
    auto r = con.exec(sql);
    while (r.next())
        out << r.value(0).toString() + u'|' + r.value(1).toString();
    return out;
}

} // namespace

class CodeTablesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScratchDb> m_db;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    db::Connection &con() { return m_db->con(); }

    TBaseData_InfoSetFrm *open(const char *table, const char *title, const char *nameField, const char *secondCaption,
                               const char *secondField, const char *idField)
    {
        m_dialogs->onModal([](QWidget *w) {
            w->show();
            return 0;
        });
        ShowInfoSetForm(QLatin1String(table), u8(title), u8("名称"), QLatin1String(nameField), u8(secondCaption),
                        QLatin1String(secondField), QLatin1String(idField), 0);
        return EnsureInfoSetForm();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<ScratchDb>(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        SetCommonConnection(&con());
        m_dialogs = std::make_unique<ScriptedDialogService>();
        for (const char *s : {"insert into customersort (CustomerSortID, CustomerSortName) values ('0001', '直接客户')",
                              "insert into customersort (CustomerSortID, CustomerSortName) values ('0002', '广告代理')",
                              "delete from Bbtype", "insert into Bbtype (fstrBbCode, fstrBbName, fdblHl) values ('01', '人民币', 1)"})
            con().execute(u8(s));
    }

    void cleanup()
    {
        delete EnsureInfoSetForm();
        m_dialogs.reset();
        SetCommonConnection(nullptr);
        m_db.reset();
        ResetLoginContext();
    }

    void secondColumnFollowsTheTable()
    {
        TBaseData_InfoSetFrm *f = open("Bbtype", "币别设置", "fstrBbName", "汇率", "fdblHl", "fstrBbCode");
        QCOMPARE(f->TitleLbl->text(), u8("币别设置列表"));
        QVERIFY(f->SecondEdt->isVisible());
        QCOMPARE(f->SecondLbl->text(), u8("汇率"));
        QCOMPARE(f->InfoGrd->columnCount(), 3);
        testsupport::activate(f);
        // A rate is required with the name.
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        testsupport::typeKeys(u8("美元"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(ScriptedDialogService::Kind::Message), QStringList{GetRequiredMsg(u8("汇率"))});
        retype(f->SecondEdt, QStringLiteral("7.1"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QCOMPARE(rows(con(), QStringLiteral("select fstrBbCode, fstrBbName || '/' || fdblHl from Bbtype order by fstrBbCode")),
                 (QStringList{u8("0002|美元/7.1"), u8("01|人民币/1.0")}));
        f->close();
        // A group table opened next shows one column only.
        f = open("customersort", "客户分类", "CustomerSortName", "", "", "customersortid");
        QVERIFY(!f->SecondEdt->isVisible());
        QCOMPARE(f->InfoGrd->columnCount(), 2);
        QCOMPARE(f->TitleLbl->text(), u8("客户分类列表"));
        f->close();
    }

    void namesStayUnique()
    {
        TBaseData_InfoSetFrm *f = open("customersort", "客户分类", "CustomerSortName", "", "", "customersortid");
        testsupport::activate(f);
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        testsupport::typeKeys(u8(" 直接客户 "));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
        QVERIFY(f->InfoQry->locate(QStringLiteral("CustomerSortID"), QStringLiteral("0002")));
        QTest::mouseClick(f->EditBtn, Qt::LeftButton);
        retype(f->NameEdt, u8("直接客户"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(ScriptedDialogService::Kind::Message),
                 (QStringList{GetDuplicateMsg(u8("直接客户")), GetDuplicateMsg(u8("直接客户"))}));
        // Its own name is no duplicate; a new name goes in under the next code.
        retype(f->NameEdt, u8("广告代理"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        testsupport::typeKeys(u8("终端客户"));
        QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(ScriptedDialogService::Kind::Message).size(), 2);
        QCOMPARE(rows(con(), QStringLiteral("select CustomerSortID, CustomerSortName from customersort order by CustomerSortID")),
                 (QStringList{u8("0001|直接客户"), u8("0002|广告代理"), u8("0003|终端客户")}));
    }

    void emptyTableStartsAtZeros_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("pre-press") << "PreProcedure";
        QTest::newRow("printing") << "PressWork";
    }
    void emptyTableStartsAtZeros()
    {
        QFETCH(QString, table);
        TBaseData_InfoSetFrm *f = open(table.toLatin1().constData(), "印前工序", "fstrGxName", "", "", "fstrGxId");
        QVERIFY(f->InfoQry->isActive());
        testsupport::activate(f);
        for (const char *name : {"出片", "打样"}) {
            QTest::mouseClick(f->AddBtn, Qt::LeftButton);
            testsupport::typeKeys(u8(name));
            QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
        }
        QCOMPARE(rows(con(), QStringLiteral("select fstrGxId, fstrGxName from %1 order by fstrGxId").arg(table)),
                 (QStringList{u8("0000|出片"), u8("0001|打样")}));
    }

    // The editor's cycle as a person clicks it: the edits take typing only after 增加 or 修改,
    // 保存 stores the row, 取消 drops it; a new code is the highest plus one on four digits (an
    // empty table starts at 0000), older shorter codes stay as they are.
    void insertEditPostCancel_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty table") << QStringList{} << QStringList{u8("0000|营业部"), u8("0001|业务部")};
        QTest::newRow("two-digit codes") << QStringList{u8("01|生产部"), u8("02|采购部")}
                                         << QStringList{u8("0003|营业部"), u8("0004|业务部"), u8("01|生产部"), u8("02|采购部")};
    }
    void insertEditPostCancel()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, after);
        con().execute(QStringLiteral("delete from Department"));
        for (const QString &row : stored)
            con().execute(QStringLiteral("insert into Department (DeptCode, DeptName) values (:c, :n)"),
                          {{QStringLiteral("c"), row.section(u'|', 0, 0)}, {QStringLiteral("n"), row.section(u'|', 1)}});
        TBaseData_InfoSetFrm *f = open("Department", "部门", "DeptName", "", "", "DeptCode");
        testsupport::activate(f);
        QPushButton *save = f->SaveBtn;
        QPushButton *cancel = f->CancelBtn;
        QVERIFY(!f->NameEdt->isEnabled() && !save->isEnabled() && !cancel->isEnabled());
        // 增加, a name typed where the focus is, 保存.
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        QVERIFY(f->NameEdt->isEnabled() && save->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f->NameEdt);
        testsupport::typeKeys(u8("业务部"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!f->NameEdt->isEnabled() && !save->isEnabled());
        // 增加 then 取消: nothing stored.
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        testsupport::typeKeys(u8("财务部"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(f->InfoQry->recordCount(), stored.size() + 1);
        // 修改 the row just added: the edit takes the focus with the name; a new name typed, 保存.
        QVERIFY(f->InfoQry->locate(QStringLiteral("DeptName"), u8("业务部")));
        QTest::mouseClick(f->EditBtn, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f->NameEdt);
        QTest::keyClick(f->NameEdt, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(u8("营业部"));
        QTest::mouseClick(save, Qt::LeftButton);
        // One more added under the next code.
        QTest::mouseClick(f->AddBtn, Qt::LeftButton);
        testsupport::typeKeys(u8("业务部"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(ScriptedDialogService::Kind::Message), QStringList{});
        QCOMPARE(rows(con(), QStringLiteral("select DeptCode, DeptName from Department order by DeptCode")), after);
    }

    void onlyTheKnownColumnSets()
    {
        // A known table opened on another of its columns is refused: nothing is read or written.
        TBaseData_InfoSetFrm *f = open("Bbtype", "币别设置", "fstrBbDh", "", "", "fstrBbCode");
        QVERIFY(!f->InfoQry->isActive());
        QCOMPARE(m_dialogs->texts(ScriptedDialogService::Kind::Message), QStringList{u8("无效的信息表: Bbtype")});
        f->close();
        // The sales staff's call: its table with a trailing blank, no code column.
        f = open("Sale_SaleMan ", "销售人员", "fstrManName", "", "", "");
        QVERIFY(f->InfoQry->isActive());
    }
};

TAVREL_TEST(CodeTablesTest);
#include "CodeTablesTest.moc"
