/*
 * Checks the master-data picker dialogs against small scratch databases: which rows they list, how
 * the find box and category tree filter them, what a choice returns, and what the new-entry and
 * category buttons do. A typical test creates a database, makes it the common connection, seeds
 * it, gets a picker by class name from the window registry, shows it and compares its dataset with
 * the expected ids. The common connection, registry, main window, login globals and edition are
 * process-wide, so guard objects and cleanup() put them back. Declaration order matters: the
 * pickers must go before the connection, and the connection before the database.
 */
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/Choice_Pickers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Makes a connection the common one for the length of a scope. Declare it after the database and
// before Pickers, so that the pointer is reset while the database still exists and after the
// pickers are gone. The destructor sets null and not the previous connection, so two of these must
// not be nested.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

void run(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    con.execute(sql, params);
}

// The category goes to fstrCustomerParentID and the status to fstr7, the two columns that decide
// whether the customer picker offers the record. Values are bound as parameters, so a name such as
// O'Brien needs no doubled quote here, unlike in the literal statements of seed().
void addCustomer(db::Connection &con, const QString &id, const QString &category, const QString &status,
                 const QString &name)
{
    run(con,
        QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName)"
                       " values (:id, :cat, :st, :name)"),
        {{"id", id}, {"cat", category}, {"st", status}, {"name", name}});
}

// A small plant: two customer categories, customers that may and may not be picked, and two or
// three rows in every other list the pickers show.
void seed(db::Connection &con)
{
    // Only categories 0001 and 0002 exist. C004 below points to 9999 and therefore has no matching
    // category row.
    run(con, "insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH')");
    run(con, "insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0002', '广告代理', 'DL')");
    // Of the six customers, C001, C002 and C005 may be picked. C003 has another status, C004 a
    // category without a row and C006 no category at all, so each of the three is left out for a
    // reason of its own. Tests that expect lists of customer ids depend on this split.
    addCustomer(con, "C001", "0001", "客户", "华南纸品");
    addCustomer(con, "C002", "0001", "客户", "O'Brien 印务");
    addCustomer(con, "C003", "0001", "潜在客户", "未审核客户");
    addCustomer(con, "C004", "9999", "客户", "分类已删客户");
    addCustomer(con, "C005", "0002", "客户", "东方广告");
    run(con, "insert into Customer (fstrCustomerID, fstr7, fstrCustomerName) values ('C006', '客户', '无分类客户')");
    // Most lists hold one name with an apostrophe, written as '' in the SQL, so that quoting is
    // exercised wherever names are read or searched. Machine 0002 has an empty fstrMachineSortDH
    // while the others have 印刷设备, which is why the machine picker is expected to skip it. The
    // texts are UTF-8, hence fromUtf8 below.
    for (const char *s : {"insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName) values ('S001', '0001', '纸张', '晨鸣纸业')",
                          "insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName) values ('S002', '0001', '纸张', 'Tom''s 纸行')",
                          "insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName) values ('S003', '0002', '油墨', '洋紫荆油墨')",
                          "insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('001', '张伟', '业务部')",
                          "insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('002', '李''明', '业务部')",
                          "insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values ('003', '王芳', '生产部')",
                          "insert into Department (DeptCode, DeptName) values ('01', '业务部')",
                          "insert into Department (DeptCode, DeptName) values ('02', '生''产部')",
                          "insert into Department (DeptCode, DeptName) values ('03', '财务部')",
                          "insert into Warehouse (WhCode, WhName) values ('01', '原料仓')",
                          "insert into Warehouse (WhCode, WhName) values ('02', '成''品仓')",
                          "insert into Warehouse (WhCode, WhName) values ('03', '半成品仓')",
                          "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('001', '张伟')",
                          "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('002', '李''明')",
                          "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('003', '王芳')",
                          "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0001', '海德堡四色机', '印刷设备')",
                          "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0002', '模切机', '')",
                          "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0003', '小森''双色机', '印刷设备')",
                          "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values ('0004', '罗兰对开机', '印刷设备')",
                          "insert into Driver (Drivers, DriverName, DriverCount) values ('01', '周建国', '粤S1')",
                          "insert into Driver (Drivers, DriverName, DriverCount) values ('02', '吴''海涛', '粤S2')",
                          "insert into Driver (Drivers, DriverName, DriverCount) values ('03', '郑文', '粤S3')"})
        run(con, QString::fromUtf8(s));
}

// Reads one field from all rows in the dataset's current order, so comparisons with it check order
// as well as content. It moves the cursor and leaves it past the last row; a caller that then
// needs a current record must position it again.
QStringList listed(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(field).toString();
    return out;
}

// The registry keeps the picker; Pickers frees them before the test's database goes.
TChoice_PickerFrm *makePicker(const QString &className)
{
    // Registration happens only when the name is unknown, that is, once after each clearing of the
    // registry. Which pickers get registered depends on the edition at that moment, so a test that
    // needs another edition must set it before calling this.
    if (!IsWindowRegistered(className))
        RegisterMasterDataPickers();
    // The cast gives null when the window is not a TChoice_PickerFrm.
    return qobject_cast<TChoice_PickerFrm *>(EnsureRegisteredWindow(className));
}

// Scope guard that empties the window registry. Declared after UseConnection, it is destroyed
// first, also when a failed check returns early from the test, so the pickers and their datasets
// go while their connection is still there.
struct Pickers
{
    ~Pickers() { ClearWindowRegistry(); }
};

// A main window holding the actions the pickers consult, all enabled.
struct FakeMainWindow
{
    QWidget window;
    // Counts how often each action fired, by object name. An action that never fired has no entry,
    // so an empty map means that nothing was triggered.
    QMap<QString, int> triggered;
    explicit FakeMainWindow(const QStringList &actions)
    {
        for (const QString &name : actions) {
            // The window owns the action as its parent. The object name is set as well as the
            // text, and it is the key under which the test counts the action.
            auto *a = new QAction(name, &window);
            a->setObjectName(name);
            // The lambda holds this, so the object must stay where it was built for as long as its
            // actions can fire.
            QObject::connect(a, &QAction::triggered, &window, [this, name] { ++triggered[name]; });
        }
        SetMainWindow(&window);
    }
    // The global pointer is reset before the window member is destroyed, so it never points to a
    // dead widget.
    ~FakeMainWindow() { SetMainWindow(nullptr); }
};
} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, with init() before and
// cleanup() after every row. State changed by one row would otherwise reach the next.
class ChoicePickersTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { SetEdition(Edition::Full); }
    // Needed beyond the guards in the tests: registeredPerEdition has no Pickers object,
    // customerVisibility leaves the customer filter globals changed, and
    // simpleEditionCategoryButton leaves the edition at Simple. If the registry were not cleared,
    // the simple row of registeredPerEdition would still see the eight names of the full one.
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
    }

    void returnsTheChosenRecordAndTheTickedRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("idField");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QStringList>("ids");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // The tag carries engine and picker, for example "sqlite TChoice_StaffFrm", so a
            // failing combination can be recognised and run alone. The test reads ids[0] to
            // ids[2], so each row must supply at least three ids.
            auto row = [&](const char *picker, const char *id, const char *name, const QStringList &ids) {
                QTest::addRow("%s %s", e, picker) << d << QString::fromLatin1(picker) << QString::fromLatin1(id)
                                                  << QString::fromLatin1(name) << ids;
            };
            // Customers: neither the unaudited one, nor those without an existing category.
            row("TChoice_CustomerFrm", "fstrCustomerID", "Customersortname", {"C001", "C002", "C005"});
            row("TChoice_SupplyFrm", "fstrSupplyID", "fstrSupplyName", {"S001", "S002", "S003"});
            row("TChoice_StaffFrm", "fstrClerkID", "fstrClerkName", {"001", "002", "003"});
            row("TChoice_DepartmentFrm", "DeptCode", "DeptName", {"01", "02", "03"});
            row("TChoice_SelWarehousFrm", "WhCode", "WhName", {"01", "02", "03"});
            row("TChoice_SelMarketerFrm", "fstrManCode", "fstrManName", {"001", "002", "003"});
            // Machines: the printing presses only.
            row("TChoice_SelMachineFrm", "fstrMachinNo", "fstrMachinName", {"0001", "0003", "0004"});
            row("TChoice_DriverFrm", "Drivers", "DriverName", {"01", "02", "03"});
        }
    }
    void returnsTheChosenRecordAndTheTickedRows()
    {
        QFETCH(QString, picker);
        QFETCH(QString, idField);
        QFETCH(QString, nameField);
        QFETCH(QStringList, ids);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Pickers pickers;
        auto p = makePicker(picker);
        QVERIFY(p);
        QCOMPARE(p->metaObject()->className(), picker.toLatin1());
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // Compares the whole list in order, so an extra row, a missing one or another sorting
        // fails here.
        QCOMPARE(listed(*p->SelQry, idField), ids);

        // The user moves to the second row and double-clicks it; its columns stay readable.
        p->SelQry->first();
        p->SelQry->next();
        emit p->SelGrd->cellDoubleClicked(1, 1);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->result(), int(QDialog::Accepted));
        // Read after the dialog has closed: the dataset must stay open on the chosen record,
        // because callers fetch the result from it. For customers this is ids[1], C002.
        QCOMPARE(p->SelQry->value(idField).toString(), ids[1]);
        QVERIFY(!p->SelQry->value(nameField).toString().isEmpty());

        // Shown again: a fresh list; ticked rows come back in list order.
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QVERIFY(p->Edit1->text().isEmpty());
        // Ticked in reverse on purpose. For customers, row 2 is C005 and row 0 is C001, and the
        // result must be C001, C005: the order of the list, not of the ticking.
        p->SelGrd->setTicked(2, true);
        p->SelGrd->setTicked(0, true);
        p->BtnOk->click();
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(p->tickedValues(idField), (QVariantList{ids[0], ids[2]}));
    }

    // Every column a picker can show is titled with a caption, never with its field's name.
    void columnsHaveCaptions_data()
    {
        QTest::addColumn<QString>("picker");
        for (const char *p : {"TChoice_CustomerFrm", "TChoice_SupplyFrm", "TChoice_StaffFrm", "TChoice_DepartmentFrm",
                              "TChoice_SelWarehousFrm", "TChoice_SelMarketerFrm", "TChoice_SelMachineFrm", "TChoice_DriverFrm"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void columnsHaveCaptions()
    {
        QFETCH(QString, picker);
        // The captions are checked on one engine only, so there is no dialect column and the
        // database is created directly. Nothing is seeded, since only the columns are looked at.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        Pickers pickers;
        auto p = makePicker(picker);
        QVERIFY(p);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        widgets::DataGrid *g = p->SelGrd;
        // Without this check a grid with no columns would pass, because the loop below would not
        // run at all.
        QVERIFY(g->columnCount() > 1);
        for (int i = 0; i < g->columnCount(); ++i) {
            const QString field = g->column(i)->fieldName();
            const QString title = g->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
            // The comparison ignores case, so a column DeptCode titled "deptcode" still counts as
            // untitled. The failure message names the field.
            QVERIFY2(!title.isEmpty() && title.compare(field, Qt::CaseInsensitive) != 0, qPrintable(field));
        }
        p->close();
    }

    void searchWithAQuote_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("idField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            auto row = [&](const char *picker, const char *id, const QString &text, const QStringList &ids) {
                QTest::addRow("%s %s %s", e, picker, qPrintable(text))
                    << d << QString::fromLatin1(picker) << QString::fromLatin1(id) << text << ids;
            };
            // Lower-case "o'b" must find "O'Brien 印务" on both engines, so this covers case folding
            // as well as the quote.
            row("TChoice_CustomerFrm", "fstrCustomerID", QStringLiteral("o'b"), {"C002"});
            // A lone quote is a valid search text; S002, "Tom's 纸行", is the only supplier with one
            // in its name.
            row("TChoice_SupplyFrm", "fstrSupplyID", QStringLiteral("'"), {"S002"});
            row("TChoice_StaffFrm", "fstrClerkID", QStringLiteral("李'"), {"002"});
            // If this text were spliced into the SQL, it would become a condition that is true for
            // all rows and list the three drivers. Taken as plain text it occurs in no driver
            // record, so the expected list is empty.
            row("TChoice_DriverFrm", "Drivers", QStringLiteral("' or '1'='1"), {});
            // All four machine names contain 机, yet 0002 must not appear: a search narrows the
            // picker's own selection and does not replace it.
            row("TChoice_SelMachineFrm", "fstrMachinNo", QStringLiteral("机"), {"0001", "0003", "0004"});
        }
    }
    void searchWithAQuote()
    {
        QFETCH(QString, picker);
        QFETCH(QString, idField);
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Pickers pickers;
        auto p = makePicker(picker);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // Taken before the search, so the later check proves that clearing the box brings the full
        // list back.
        const int all = p->SelQry->recordCount();
        // The list is compared straight after setText, with no Enter key and no waiting, so the
        // picker must filter within the text change itself.
        p->Edit1->setText(text);
        QCOMPARE(listed(*p->SelQry, idField), ids);
        p->Edit1->clear();
        QCOMPARE(p->SelQry->recordCount(), all);
        p->close();
    }

    // A code typed into the find box finds its record, as its name does.
    void typedCodeFindsItsRecord_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("idField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            auto row = [&](const char *picker, const char *id, const QString &typed, const QStringList &ids) {
                QTest::addRow("%s %s %s", e, picker, qPrintable(typed))
                    << d << QString::fromLatin1(picker) << QString::fromLatin1(id) << typed << ids;
            };
            // The code is typed in lower case and must still match C005.
            row("TChoice_CustomerFrm", "fstrCustomerID", QStringLiteral("c005"), {"C005"});
            row("TChoice_SupplyFrm", "fstrSupplyID", QStringLiteral("tom"), {"S002"});
            // Part of a code is enough: "S00" is common to all three suppliers, so all of them
            // stay listed.
            row("TChoice_SupplyFrm", "fstrSupplyID", QStringLiteral("S00"), {"S001", "S002", "S003"});
            row("TChoice_StaffFrm", "fstrClerkID", QStringLiteral("003"), {"003"});
            row("TChoice_DepartmentFrm", "DeptCode", QStringLiteral("02"), {"02"});
        }
    }
    void typedCodeFindsItsRecord()
    {
        QFETCH(QString, picker);
        QFETCH(QString, idField);
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Pickers pickers;
        auto p = makePicker(picker);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QTest::mouseClick(p->Edit1, Qt::LeftButton);
        // The keys go to whichever widget has the focus after the click, not straight to Edit1.
        // The check of the text that follows therefore also proves that clicking the box lets the
        // user type in it.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(p->Edit1->text(), typed);
        QCOMPARE(listed(*p->SelQry, idField), ids);
        p->close();
    }

    // A user who sees some customers only gets those, also after adding one through the card.
    void customerVisibility_data() { testsupport::addEngineRows(); }
    void customerVisibility()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Pickers pickers;
        FakeMainWindow main({QStringLiteral("Customer_3Act")});
        IsSuperUser = false;
        CustomerFilterOn = true;
        // C003 is allowed by the filter but has the wrong status, so it must stay out: the filter
        // comes on top of the picker's own rules. C008 does not exist yet; it is inserted below
        // while the card is open.
        CustomerFilterIds = {QStringLiteral("C002"), QStringLiteral("C003"), QStringLiteral("C005"), QStringLiteral("C008")};
        auto p = makePicker(QStringLiteral("TChoice_CustomerFrm"));
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCustomerID")), (QStringList{"C002", "C005"}));

        // The card (another window) saves two customers; only the visible one is offered.
        RegisterWindow(QStringLiteral("TBaseData_CustomerCard_DocuFrm"), WindowKind::Edit, [] { return new TBaseData_CustomerCard_DocuFrm; });
        ScriptedDialogService dialogs;
        // Runs in place of the card's modal loop and writes the rows that a user would have saved.
        // The service is not handed to the picker; it only has to be alive when the button is
        // clicked.
        dialogs.onModal([&](QWidget *) {
            addCustomer(sdb.con(), QStringLiteral("C007"), QStringLiteral("0001"), QStringLiteral("客户"), QStringLiteral("新客户甲"));
            addCustomer(sdb.con(), QStringLiteral("C008"), QStringLiteral("0002"), QStringLiteral("客户"), QStringLiteral("新客户乙"));
            return int(QDialog::Accepted);
        });
        QVERIFY(p->NewBtn->isEnabled());
        p->NewBtn->click();
        // The picker was not shown again in between, so it must have re-read its list when the
        // card returned. C007 is in the table too but not among the allowed ids.
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCustomerID")), (QStringList{"C002", "C005", "C008"}));

        // A user with no customers sees none; the filter off shows every pickable customer.
        CustomerFilterIds.clear();
        p->hide();
        p->show();
        QCOMPARE(p->SelQry->recordCount(), 0);
        CustomerFilterOn = false;
        p->hide();
        p->show();
        // With the filter off, C007 appears as well, while C003, C004 and C006 stay out under the
        // picker's own rules.
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCustomerID")), (QStringList{"C001", "C002", "C005", "C007", "C008"}));
        p->close();
    }

    // The new-entry button: the cards open by class name through the registry, staff runs the
    // main window's staff action, the salesman action opens nothing, the others have no button.
    void newButton_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("right");
        // A row names either a card or an action, or neither when the button is hidden. The right
        // is the main window action whose enabled state controls the button, and it is given only
        // for rows with a card.
        QTest::newRow("customer") << "TChoice_CustomerFrm" << true << "TBaseData_CustomerCard_DocuFrm" << "" << "Customer_3Act";
        QTest::newRow("supplier") << "TChoice_SupplyFrm" << true << "TBaseData_SupplierCard_DocuFrm" << "" << "Base_GysAct";
        QTest::newRow("staff") << "TChoice_StaffFrm" << true << "" << "Base_clerkAct" << "";
        QTest::newRow("salesman") << "TChoice_SelMarketerFrm" << true << "" << "Base_SalemanAct" << "";
        QTest::newRow("department") << "TChoice_DepartmentFrm" << false << "" << "" << "";
        QTest::newRow("warehouse") << "TChoice_SelWarehousFrm" << false << "" << "" << "";
        QTest::newRow("machine") << "TChoice_SelMachineFrm" << false << "" << "" << "";
        QTest::newRow("driver") << "TChoice_DriverFrm" << false << "" << "" << "";
    }
    void newButton()
    {
        QFETCH(QString, picker);
        QFETCH(bool, visible);
        QFETCH(QString, card);
        QFETCH(QString, action);
        QFETCH(QString, right);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        Pickers pickers;
        // All four actions exist and are enabled, so in the card branch the first click does
        // nothing only because the card is not registered.
        FakeMainWindow main({QStringLiteral("Customer_3Act"), QStringLiteral("Base_GysAct"), QStringLiteral("Base_clerkAct"),
                             QStringLiteral("Base_SalemanAct")});
        auto p = makePicker(picker);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QCOMPARE(p->NewBtn->isVisible(), visible);
        ScriptedDialogService dialogs;
        QStringList opened;
        // Records the class of each window opened modally and returns 0, which is
        // QDialog::Rejected, so the card is left without saving and the record count must not
        // change.
        dialogs.onModal([&](QWidget *w) {
            opened << QString::fromLatin1(w->metaObject()->className());
            return 0;
        });
        const int before = p->SelQry->recordCount();
        if (!card.isEmpty()) {
            // Until the card is registered the button does nothing; registered, it opens it.
            p->NewBtn->click();
            QVERIFY(opened.isEmpty());
            // The name is captured by value because the registry keeps the function beyond this
            // statement.
            RegisterWindow(card, WindowKind::Edit, [card]() -> QWidget * {
                if (card.contains(QLatin1String("Supplier")))
                    return new TBaseData_SupplierCard_DocuFrm;
                return new TBaseData_CustomerCard_DocuFrm;
            });
            p->NewBtn->click();
            // The list must hold exactly one entry, so this also shows that the earlier click
            // opened nothing and that this one opened the card once.
            QCOMPARE(opened, QStringList{card});
            // Without the right to add, the button is disabled at the next showing.
            MainAction(right)->setEnabled(false);
            p->hide();
            p->show();
            QVERIFY(!p->NewBtn->isEnabled());
        } else if (!action.isEmpty()) {
            p->NewBtn->click();
            // The action must fire exactly once, and the picker must open no modal window itself.
            QCOMPARE(main.triggered.value(action), 1);
            QVERIFY(opened.isEmpty());
        } else {
            // A hidden button must not react to its key either: neither a window nor a main window
            // action may result.
            QTest::keyClick(p, Qt::Key_Escape); // Esc is the button's key
            QVERIFY(opened.isEmpty());
            QVERIFY(main.triggered.isEmpty());
        }
        QCOMPARE(p->SelQry->recordCount(), before);
        p->close();
    }

    // The simple edition's customer and supplier pickers edit their category table, then re-read
    // the list (category names show in it).
    void simpleEditionCategoryButton_data() { testsupport::addEngineRows(); }
    void simpleEditionCategoryButton()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Pickers pickers;
        // Set before the picker is created, because the category button is expected to exist as
        // soon as makePicker() returns, before any show().
        SetEdition(Edition::Simple);
        auto p = makePicker(QStringLiteral("TChoice_CustomerFrm"));
        QVERIFY(p->SortBtn);
        QCOMPARE(p->SortBtn->text(), QStringLiteral("设置分类信息"));
        p->show();
        ScriptedDialogService dialogs;
        QString opened;
        // Stands for the user renaming category 0002 in the form. It returns 0, yet the new name
        // is expected in the list, so the re-read must not depend on the form being accepted.
        dialogs.onModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            sdb.con().execute(QStringLiteral("update customersort set CustomerSortName = :n where CustomerSortID = '0002'"),
                              {{QStringLiteral("n"), QStringLiteral("代理商")}});
            return 0;
        });
        p->SortBtn->click();
        QCOMPARE(opened, QStringLiteral("TBaseData_InfoSetFrm"));
        // One entry for each customer: C001 and C002 share category 0001, and C005 shows the new
        // name of 0002.
        QCOMPARE(listed(*p->SelQry, QStringLiteral("Customersortname")), (QStringList{"直接客户", "直接客户", "代理商"}));
        p->close();
        QVERIFY(!makePicker(QStringLiteral("TChoice_SelWarehousFrm"))->SortBtn);
        // Frees the category form here, while the scratch database and its connection still exist.
        delete EnsureInfoSetForm();
    }

    // With option YbszCbm14 on, the customer and supplier pickers show their category tree; a
    // node shows its category's rows, and the find box and the tree replace each other's filter.
    void categoryTree_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("idField");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QStringList>("found");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // "second" lists the rows under the tree's second node, category 0002. The search text
            // belongs to a record of category 0001, so a search still limited by the selected node
            // would find nothing.
            QTest::addRow("%s customers", e) << d << "TChoice_CustomerFrm" << "fstrCustomerID" << QStringList{"C005"}
                                             << "华南" << QStringList{"C001"};
            QTest::addRow("%s suppliers", e) << d << "TChoice_SupplyFrm" << "fstrSupplyID" << QStringList{"S003"}
                                             << "晨鸣" << QStringList{"S001"};
        }
    }
    void categoryTree()
    {
        QFETCH(QString, picker);
        QFETCH(QString, idField);
        QFETCH(QStringList, second);
        QFETCH(QString, find);
        QFETCH(QStringList, found);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        // seed() fills the customer categories only, so the supplier tree gets its two nodes from
        // here.
        sdb.con().execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName) values ('0001', '纸张')"));
        sdb.con().execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName) values ('0002', '油墨')"));
        Pickers pickers;
        auto p = makePicker(picker);
        QVERIFY(p->SortTree);
        p->show();
        // The tree exists whatever the option says; only its visibility changes. The option is
        // inserted after the picker was built, so it must be looked up at each showing.
        QVERIFY(!p->SortTree->isVisible());
        p->hide();
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        p->show();
        QVERIFY(p->SortTree->isVisible());
        QCOMPARE(p->SortTree->topLevelItemCount(), 2);
        p->SortTreeClick(p->SortTree->topLevelItem(1));
        QCOMPARE(listed(*p->SelQry, idField), second);
        // Node 0002 is still selected at this point. The customer row expects C001 from category
        // 0001, which appears only if typing drops the node's filter.
        p->Edit1->setText(find);
        QCOMPARE(listed(*p->SelQry, idField), found);
        p->SortTreeClick(p->SortTree->topLevelItem(1));
        // The node click must empty the box and still end with the node's rows; clearing the text
        // on its own would bring back the full list.
        QVERIFY(p->Edit1->text().isEmpty());
        QCOMPARE(listed(*p->SelQry, idField), second);
        p->close();
    }

    void registeredPerEdition_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QStringList>("names");
        // Must be written in sorted order, since the names found are sorted before the comparison.
        // The same holds for the full list.
        const QStringList simpleOnes{"TChoice_CustomerFrm", "TChoice_SelWarehousFrm", "TChoice_StaffFrm", "TChoice_SupplyFrm"};
        QTest::newRow("full") << false
                              << QStringList{"TChoice_CustomerFrm", "TChoice_DepartmentFrm", "TChoice_DriverFrm",
                                             "TChoice_SelMachineFrm", "TChoice_SelMarketerFrm", "TChoice_SelWarehousFrm",
                                             "TChoice_StaffFrm", "TChoice_SupplyFrm"};
        QTest::newRow("simple") << true << simpleOnes;
    }
    void registeredPerEdition()
    {
        QFETCH(bool, simple);
        QFETCH(QStringList, names);
        SetEdition(simple ? Edition::Simple : Edition::Full);
        RegisterMasterDataPickers();
        // Other windows may be registered too, so only names containing TChoice_ are compared. No
        // database is needed, because the pickers are registered but never created.
        QStringList got = RegisteredWindows().filter(QStringLiteral("TChoice_"));
        got.sort();
        QCOMPARE(got, names);
        for (const QString &n : names)
            QCOMPARE(RegisteredWindowKind(n), WindowKind::Picker);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc code included after the class, hence the
// include that follows.
TAVREL_TEST(ChoicePickersTest);
#include "ChoicePickersTest.moc"
