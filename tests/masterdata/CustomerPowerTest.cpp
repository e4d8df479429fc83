// 客户查看权限: users only in the user list, the arrow buttons assign and take away at once, a
// repeated assignment adds nothing, the name filters limit "<<" and ">>" to the rows shown.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "login/SimpleData.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "masterdata/Syst_CustomerPower_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Reads the table through the connection instead of the window's data sets, so a comparison shows
// what was stored, not what the screen claims. The sort by fstrCPID gives the lists a fixed order;
// a user without rows gives an empty list.
QStringList assigned(db::Connection &con, const QString &user)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fstrCPID from CustomerPower where fstrUserid = :u order by fstrCPID"), {{QStringLiteral("u"), user}});
    while (r.next())
        out << r.value(0).toString();
    return out;
}

// Scans the rows from the top and returns the first match, or -1 when there is none. Only the
// stored value is trimmed, so pass the wanted value without padding. A row number holds only for
// the current filter and order, so look it up right before the click that uses it.
int rowOf(db::DataSet &ds, const QString &field, const QString &value)
{
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed() == value)
            return r;
    return -1;
}
} // namespace

class CustomerPowerTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, also after a failed one. The scratch database
    // belongs to the test function, so the global connection pointer and the registered windows
    // must not live on into the next test.
    void cleanup()
    {
        SetCommonConnection(nullptr);
        ClearWindowRegistry();
    }

    void assignAndTakeAway_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void assignAndTakeAway()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        ScriptedDialogService dlg;
        // IdUser 7 and 9 are users ('U'), 8 is a role ('P') without a login name. The user list
        // must therefore hold two rows out of three.
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values "
                                   "(7, '小王', 'wang', 'U'), (8, '业务组', null, 'P'), (9, '小李', 'li', 'U')"));
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values "
                                   "('C1', '甲印务'), ('C2', '乙纸品'), ('C3', '丙包装')"));
        // User 9 holds C1 from the start. The last step assigns C1 to user 7 as well, which shows
        // that grants are kept per user.
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('9', 'C1', '甲印务')"));
        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        // A failed check returns from the test early, so a guard resets the log writer on every
        // way out. Being declared after the scratch database, it runs before that one is
        // destroyed.
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        RegisterCustomerPowerWindow();
        auto *w = qobject_cast<TSyst_CustomerPower_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_CustomerPower_DocuFrm")));
        QVERIFY(w);
        QVERIFY(testsupport::activate(w));
        QCOMPARE(w->UserQry->recordCount(), 2); // roles are not listed
        // No user has been chosen yet, so there is nobody to assign to; the click on wang's row
        // below is what enables the button.
        QVERIFY(!w->SpeedButton1->isEnabled());

        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(*w->UserQry, QStringLiteral("LoginName"), QStringLiteral("wang")),
                                       QStringLiteral("LoginName")));
        QVERIFY(w->SpeedButton1->isEnabled());
        QCOMPARE(w->UserTitleLab->text(), QStringLiteral("wang的客户列表"));
        QCOMPARE(w->UserPoweQry->recordCount(), 0);

        // "<" twice on one customer stores one row.
        QVERIFY(testsupport::clickCell(w->DBGridEh3, rowOf(*w->CustomerQry, QStringLiteral("fstrCustomerID"), QStringLiteral("C2")),
                                       QStringLiteral("fstrCustomerName")));
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(assigned(con, QStringLiteral("7")), QStringList{"C2"});
        // The window's own list must follow the stored row without being reopened.
        QCOMPARE(w->UserPoweQry->recordCount(), 1);

        // Two customers ticked with the space bar go in together.
        QVERIFY(testsupport::clickCell(w->DBGridEh3, 0, QStringLiteral("fstrCustomerName")));
        // The space bar ticks the row that has the focus, so each key press needs its cell click
        // first. Rows 0 and 2 are C1 and C3, the two customers wang lacks.
        testsupport::pressKey(Qt::Key_Space);
        QVERIFY(testsupport::clickCell(w->DBGridEh3, 2, QStringLiteral("fstrCustomerName")));
        testsupport::pressKey(Qt::Key_Space);
        // A count of 2 shows that ticking the second row keeps the first one ticked.
        QCOMPARE(w->DBGridEh3->tickedCount(), 2);
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(assigned(con, QStringLiteral("7")), (QStringList{"C1", "C2", "C3"}));

        // ">>" under a name filter takes away only the rows shown.
        w->CustomerEdt->setFocus();
        // The keys go to the focused edit, hence setFocus before. Of wang's three customers only
        // 乙纸品 (C2) contains the typed character, so ">>" may remove C2 and nothing else.
        testsupport::typeKeys(QStringLiteral("乙"));
        QCOMPARE(w->UserPoweQry->recordCount(), 1);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QCOMPARE(assigned(con, QStringLiteral("7")), (QStringList{"C1", "C3"}));
        w->CustomerEdt->clear();
        // Clearing the filter brings back C1 and C3, the rows that ">>" could not see.
        QCOMPARE(w->UserPoweQry->recordCount(), 2);

        // ">" on the current row.
        QVERIFY(testsupport::clickCell(w->DBGridEh2, rowOf(*w->UserPoweQry, QStringLiteral("fstrCPID"), QStringLiteral("C1")),
                                       QStringLiteral("fstrCPName")));
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(assigned(con, QStringLiteral("7")), QStringList{"C3"});

        // "<<" under a filter on every customer assigns only those shown; the other user keeps his.
        w->DBEditEh1->setFocus();
        // This edit filters the list of all customers, while CustomerEdt filters those of the
        // user. Only 甲印务 (C1) matches, and C1 was just taken away, so "<<" turns C3 alone into C1
        // and C3.
        testsupport::typeKeys(QStringLiteral("甲"));
        QCOMPARE(w->CustomerQry->recordCount(), 1);
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        QCOMPARE(assigned(con, QStringLiteral("7")), (QStringList{"C1", "C3"}));
        QCOMPARE(assigned(con, QStringLiteral("9")), QStringList{"C1"});
        // Each grant and withdrawal that changed something is in the operation log (the second
        // "<" on one customer changed nothing).
        QStringList logged;
        for (auto r = con.exec(QStringLiteral("select MSG from UCLog order by fintID")); r.next();)
            logged << r.value(0).toString();
        // One entry per click, with the number of customers in it: C2 by "<", C1 and C3 together
        // by the ticked "<", C2 by ">>", C1 by ">", and C1 again by "<<".
        QCOMPARE(logged, (QStringList{QStringLiteral("增加客户查看权限：wang 1个客户"), QStringLiteral("增加客户查看权限：wang 2个客户"),
                                      QStringLiteral("取消客户查看权限：wang 1个客户"), QStringLiteral("取消客户查看权限：wang 1个客户"),
                                      QStringLiteral("增加客户查看权限：wang 1个客户")}));
        w->close();
    }

    // The user's list shows a customer's current name; a customer deleted keeps the stored one.
    void currentNamesShown_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void currentNamesShown()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        ScriptedDialogService dlg;
        con.execute(QStringLiteral("insert into UserTable (IdUser, LoginName, RoleOrUser) values (7, 'wang', 'U')"));
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '新名称')"));
        // C1 is stored under an outdated name, so the stored and the current name can be told
        // apart. GONE has no row in Customer, so only its stored name is left to show.
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values "
                                   "('7', 'C1', '旧名称'), ('7', 'GONE', '已删客户')"));
        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        RegisterCustomerPowerWindow();
        auto *w = qobject_cast<TSyst_CustomerPower_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_CustomerPower_DocuFrm")));
        QVERIFY(testsupport::activate(w));
        // There is a single user, so row 0 needs no lookup. The click fills the user's customer
        // list.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("LoginName")));
        QStringList names;
        for (int r = 0; r < w->UserPoweQry->recordCount(); ++r)
            names << w->UserPoweQry->valueAt(r, w->UserPoweQry->fieldIndex(QStringLiteral("fstrCPName"))).toString();
        // The comparison also fixes the order, C1 before GONE, and shows that a customer missing
        // from Customer does not drop out of the list.
        QCOMPARE(names, (QStringList{"新名称", "已删客户"}));
        w->close();
    }
};

TAVREL_TEST(CustomerPowerTest);
#include "CustomerPowerTest.moc"
