/*
 * Drives the customer and supplier lists, their cards and the pickers that open those cards
 * through their own widgets, and checks both what the windows show and what the tables hold
 * afterwards. A test makes a scratch database, points the common connection at it, adds or takes
 * over a few partners, and only then creates windows, because these read the connection, options
 * and rights from process-wide state. Cards and editors open modally, so a test hands
 * ScriptedDialogService a callback before the call that opens the window and checks what the
 * callback recorded once that call returns. Shared state is put back by guard objects and by the
 * init and cleanup slots.
 */
#include "masterdata/BaseData_Partners.h"
#include "core/WindowRegistry.h"
#include "core/FormatSelFrm.h"
#include "core/MasterDetailDataSet.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/MasterDataPickers_Rules.h"
#include "masterdata/BaseData_Partners_Rules.h"

#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/PostingRules.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QToolButton>
#include <QScopeGuard>
#include <QTreeWidgetItemIterator>

using testsupport::ScratchDb;

namespace {
// Makes the scratch database the common connection for one scope. Calls such as QueryString take
// no connection argument, so this has to exist before them. Tests declare it after the database,
// so it is destroyed first and the common pointer is cleared while the connection still exists.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Seeds one customer in each of two categories and one supplier. The counts and codes in the tests
// rest on this: choosing a category leaves one customer of two, and as KH0001 is the only code
// with prefix KH, the next one in category 0001 is KH0002.
void addRows(db::Connection &con)
{
    con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values "
                               "('0001', '直接客户', 'KH'), ('0002', '广告代理', 'DL')"));
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName) values "
                               "('KH0001', '0001', '华印包装'), ('DL0001', '0002', '广告公司')"));
    con.execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0001', '纸张', 'ZZ')"));
    con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyName) values "
                               "('ZZ0001', '0001', '纸业')"));
}

// A main window whose rights actions are held (enabled) or not.
struct RightsWindow
{
    // Parent of the actions, so they are destroyed together with it.
    QWidget window;
    explicit RightsWindow(const QStringList &held)
    {
        // All four actions are created whatever is held, so a right that is not held is a disabled
        // action and not an absent one. With held = {"Customer_3Act"}, that action is enabled and
        // the other three are present but disabled.
        for (const char *name : {"Customer_3Act", "Customer_2Act", "Customer_5Act", "Base_GysAct"}) {
            auto *a = new QAction(QString::fromLatin1(name), &window);
            a->setObjectName(QString::fromLatin1(name));
            a->setEnabled(held.contains(QLatin1String(name)));
        }
        // Published last, when the actions are already in place for whoever looks them up by
        // object name.
        SetMainWindow(&window);
    }
    // The destructor body runs before the member window is destroyed, so the main window pointer
    // never points at a dead widget.
    ~RightsWindow() { SetMainWindow(nullptr); }
};

// Replaces the whole text of a box: insert overwrites the selection made just before, so a value
// already there does not stay in front of the new one. It works on the widget directly and sends
// no key events; tests that are about real typing use testsupport::typeKeys.
void type(widgets::DbEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}
} // namespace

// Qt Test calls each slot once per row of its _data partner, with init before and cleanup after
// every run. A failed QCOMPARE or QVERIFY returns from the slot at once, so whatever must be
// undone belongs in a destructor or in cleanup, not at the end of a test body.
class PartnerWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // Starts each run as a superuser with the category tree switched on. The option is inserted
    // anew every time, so a test that removes it does not affect the next one.
    void init()
    {
        // The same id appears in the CustomerPower row that the visibility test inserts; change
        // both together.
        LoginUserId = QStringLiteral("7");
        IsSuperUser = true;
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
    }
    // Qt Test calls this after a failed test as well, so the login globals changed by one test do
    // not reach the next.
    void cleanup() { ResetLoginContext(); }

    // The tree and the name search filter the list one at a time; a new customer from the
    // list takes the selected category and that category's next code.
    void customerListAndCard_data() { testsupport::addEngineRows(); }
    // Walks one list through its filters, then adds a customer through the card and audits it. The
    // steps build on each other: the new customer is KH0002 only because KH0001 exists, and the
    // audit at the end works on that new row.
    void customerListAndCard()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // The QPointer becomes null if the window is destroyed on its own, and deleting null at
        // the end then does nothing.
        QPointer<TBaseData_CustomerCard_ListRepFrm> list = new TBaseData_CustomerCard_ListRepFrm;
        list->FormShow();
        db::DataSet *ds = list->dataSet();
        QCOMPARE(ds->recordCount(), 2);
        // 客户组 shows the category's name, not its code.
        widgets::GridView *view = list->DBGridEh1->view();
        // The text is read from the grid's model and not from the data set, because the data set
        // holds the code, such as 0002, while the cell has to show the name.
        const int groupColumn = list->DBGridEh1->columnIndex(list->DBGridEh1->columnByField(QStringLiteral("fstrCustomerParentID")));
        QVERIFY(groupColumn >= 0);
        QStringList groups;
        for (int r = 0; r < 2; ++r)
            groups << view->model()->index(r, groupColumn).data().toString();
        // Sorting makes the check independent of the row order. QString compares by code unit, and
        // 广 (U+5E7F) comes before 直 (U+76F4), which gives the order of the expected list.
        groups.sort();
        QCOMPARE(groups, (QStringList{QStringLiteral("广告代理"), QStringLiteral("直接客户")}));
        // isVisibleTo asks about the panel relative to the list, so the answer does not depend on
        // the list itself being on screen.
        QVERIFY(list->TreePnl->isVisibleTo(list));
        QVERIFY(list->SortTree->findNode(QStringLiteral("0002")));
        list->SortTree->setCurrentItem(list->SortTree->findNode(QStringLiteral("0002")));
        // Changing the current item in code does not emit itemClicked, so the signal is emitted by
        // hand to stand for the user's click.
        emit list->SortTree->itemClicked(list->SortTree->currentItem(), 0);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("DL0001"));
        // Category 0002 is still the current tree item here. KH0001 belongs to 0001, so it can
        // appear only if the name search replaces the category filter; both together would leave
        // no row. The spaces around the text check that it is trimmed.
        list->filterByName(QStringLiteral(" 华印 "));
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("KH0001"));
        // An empty search brings back both customers and does not fall back to the category chosen
        // earlier.
        list->filterByName(QString());
        QCOMPARE(ds->recordCount(), 2);

        // Only the current item changes, without a click, so the list stays unfiltered. The new
        // customer takes its category from this item, which the callback checks as parent 0001.
        list->SortTree->setCurrentItem(list->SortTree->findNode(QStringLiteral("0001")));
        ScriptedDialogService dialogs;
        // The card edits the list's own data set, so its state and values are read through ds.
        // When the card is not inserting, or has the wrong category, the callback leaves without
        // typing and the checks on the stored row fail.
        dialogs.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(w);
            if (!card || ds->state() != db::DataSet::State::Insert)
                return 0;
            if (ds->value(QStringLiteral("fstrCustomerParentID")).toString() != QLatin1String("0001"))
                return 0;
            card->chooseCategory(QStringLiteral("0001"));
            // The quotes in the name check that it reaches the table as data: pasted into a
            // statement unescaped, they would end the text literal early.
            type(card->edit(QStringLiteral("fstrCustomerName")), QStringLiteral("新 'O' 客户"));
            // The card requires this person, so the save would be refused without it.
            type(card->edit(QStringLiteral("Fstrobligate2")), QStringLiteral("张三"));
            card->SaveBtn->click();
            card->BtnOk->click();
            return 1;
        });
        // Returns only after the callback has saved and closed the card, so the checks below see
        // the finished insert.
        list->actNew->trigger();
        QCOMPARE(dialogs.pending(), 0);
        // An empty message list shows that no required field or right stopped the save.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        QCOMPARE(ds->state(), db::DataSet::State::Browse);
        QCOMPARE(QueryString(QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0002'"),
                             QStringLiteral("fstrCustomerName")),
                 QStringLiteral("新 'O' 客户"));
        // The audit moves a customer waiting for review to a customer.
        auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(list->EditForm.data());
        // This update bypasses the data set, which still holds the old status. The refresh rereads
        // the rows, and the locate then makes KH0002 the current row, the one the audit acts on.
        sdb.con().execute(QStringLiteral("update Customer set fstr7 = '潜在客户' where fstrCustomerID = 'KH0002'"));
        list->actRefresh->trigger();
        QVERIFY(ds->locate(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0002")));
        card->CheckAct->trigger();
        QCOMPARE(QueryString(QStringLiteral("select fstr7 from Customer where fstrCustomerID = 'KH0002'"),
                             QStringLiteral("fstr7")),
                 QStringLiteral("客户"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("客户审核成功"));
        delete list.data();
    }

    // With the tree option off (the default) the tree is hidden and the name search, at the top
    // of the list, still narrows it as the user types.
    void nameSearchWithoutTree_data() { testsupport::addEngineRows(); }
    // Types with real key events, because the point is that the list narrows while typing and not
    // through a direct call to filterByName.
    void nameSearchWithoutTree()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // Removed before the list is created, so that the window starts without the option.
        OptionList.remove(QStringLiteral("YbszCbm14"));
        QPointer<TBaseData_CustomerCard_ListRepFrm> list = new TBaseData_CustomerCard_ListRepFrm;
        list->FormShow();
        list->show();
        // Mouse and key events need a window that is on screen; without this wait the input could
        // arrive too early and be lost.
        QVERIFY(QTest::qWaitForWindowExposed(list));
        db::DataSet *ds = list->dataSet();
        QCOMPARE(ds->recordCount(), 2);
        QVERIFY(!list->TreePnl->isVisible());
        QVERIFY(list->SearchEdt->isVisible());
        QTest::mouseClick(list->SearchEdt, Qt::LeftButton);
        list->SearchEdt->setFocus();
        testsupport::typeKeys(QStringLiteral("华印"));
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("KH0001"));
        // Clears the box by keys as a user would, so that emptying it also has to go through the
        // typing path and bring back both rows.
        QTest::keyClick(list->SearchEdt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list->SearchEdt, Qt::Key_Backspace);
        QCOMPARE(ds->recordCount(), 2);
        delete list.data();
    }

    // The simple edition's lists keep their categories: "设置分类信息" opens the code-table
    // editor on the list's category table, and a category added there shows in the tree.
    void simpleCategoryButton_data()
    {
        // Chooses the list class under test: the customer list when true, the supplier list when
        // false.
        QTest::addColumn<bool>("customers");
        // The title without its ending: 客户分类 is expected on the editor as 客户分类列表.
        QTest::addColumn<QString>("title");
        QTest::newRow("客户") << true << QStringLiteral("客户分类");
        QTest::newRow("供应商") << false << QStringLiteral("供应商分类");
    }
    // Follows a new category from the button through the editor into the table and back to the
    // tree, without reopening the list.
    void simpleCategoryButton()
    {
        QFETCH(bool, customers);
        QFETCH(QString, title);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // Set before the list is created, as the button belongs to the simple edition's window.
        SetEdition(Edition::Simple);
        // Restores the full edition on every way out, including the early return of a failed
        // check; otherwise later tests would run in the simple edition.
        struct FullAgain
        {
            ~FullAgain() { SetEdition(Edition::Full); }
        } fullAgain;
        // The casts are needed because the two branches of ?: have different pointer types, and
        // neither converts to the other.
        QPointer<TPartnerListFrm> list = customers ? static_cast<TPartnerListFrm *>(new TBaseData_CustomerCard_ListRepFrm)
                                                   : static_cast<TPartnerListFrm *>(new TBaseData_SupplierInformation_ListFrm);
        list->FormShow();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QVERIFY(list->SortBtn && list->SortBtn->isVisible());
        QCOMPARE(list->SortBtn->text(), QStringLiteral("设置分类信息"));
        ScriptedDialogService dialogs;
        QString shownTitle;
        // Records the title and adds one category in the editor. If another kind of window opens,
        // shownTitle stays empty and the comparison after the click fails.
        dialogs.onModal([&](QWidget *w) {
            auto *editor = qobject_cast<TBaseData_InfoSetFrm *>(w);
            if (!editor)
                return 0;
            testsupport::activate(editor);
            shownTitle = editor->TitleLbl->text();
            QTest::mouseClick(editor->AddBtn, Qt::LeftButton);
            // No target widget is named, so the typing relies on the add button leaving the new
            // row ready for input.
            testsupport::typeKeys(QStringLiteral("新分类"));
            QTest::mouseClick(editor->SaveBtn, Qt::LeftButton);
            editor->hide();
            return 0;
        });
        QTest::mouseClick(list->SortBtn, Qt::LeftButton);
        QCOMPARE(shownTitle, title + QStringLiteral("列表"));
        // Walks all nodes at every depth and asks only that the text contains the new name, so
        // other text in the node does no harm. On failure the messages shown meanwhile are
        // printed, as they may tell why the save did not happen.
        bool found = false;
        for (QTreeWidgetItemIterator it(list->SortTree); *it; ++it)
            found = found || (*it)->text(0).contains(QStringLiteral("新分类"));
        QVERIFY2(found, qPrintable(dialogs.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        delete list.data();
    }

    // A user who sees some customers only gets those in the list, also after a refresh.
    void visibility_data() { testsupport::addEngineRows(); }
    // Checks the visibility rule on three ways of loading the list: the first opening, a refresh
    // and the filter command. Of the two seeded customers only DL0001 may appear each time.
    void visibility()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // Grants user 7, set in init, one customer of the two, so one row too many or too few
        // shows at once.
        sdb.con().execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values ('7', 'DL0001')"));
        // BuildCustomerFilter takes no arguments and works from the login globals, so they are set
        // before it, and the list is opened only after it.
        IsSuperUser = false;
        CustomerFilterOn = true;
        BuildCustomerFilter();
        auto *list = new TBaseData_CustomerCard_ListRepFrm;
        list->FormShow();
        QCOMPARE(list->dataSet()->recordCount(), 1);
        list->actRefresh->trigger();
        QCOMPARE(list->dataSet()->recordCount(), 1);
        QCOMPARE(list->dataSet()->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("DL0001"));
        // The filter command runs the visibility rule inside its statement, with bound values.
        ScriptedDialogService dialogs;
        // Confirms the filter dialog without entering a condition, so the visibility rule alone
        // narrows the result.
        dialogs.onModal([](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(w);
            dlg->BitBtn1Click();
            return dlg->result();
        });
        const ListFilterResult r = list->runFilter();
        QVERIFY(r.opened);
        // The statement must hold the placeholder :cf0 and the id must travel as its value DL0001.
        // The closing bracket is left out of the searched text, so further placeholders after the
        // first would also match.
        QVERIFY2(r.sql.contains(QLatin1String("fstrCustomerID in (:cf0")), qPrintable(r.sql));
        QVERIFY(!r.sql.contains(QLatin1String("DL0001")));
        QCOMPARE(r.params.value(QStringLiteral("cf0")).toString(), QStringLiteral("DL0001"));
        QCOMPARE(list->dataSet()->recordCount(), 1);
        // The single row has to come from the statement itself and not from a filter laid over a
        // data set that loaded more rows.
        QVERIFY(!list->dataSet()->isFiltered());
        QCOMPARE(list->dataSet()->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("DL0001"));
        delete list;
    }

    // Adding and deleting customers follow the rights "增加" (Customer_3Act) and "删除"
    // (Customer_2Act): without the right the button and the command are disabled, and the change
    // is refused when reached another way. Suppliers have no such rights: whoever reaches their
    // list or card adds and deletes them.
    void rights_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<bool>("mayAdd");
        QTest::addColumn<bool>("mayDelete");
        // The expected add and delete flags stand beside the rights held. A customer needs the
        // matching right for each action, while both supplier rows expect true whatever is held.
        const struct { const char *name; bool customer; QStringList held; bool add, del; } rows[] = {
            {"customer: add and delete", true, {"Customer_3Act", "Customer_2Act"}, true, true},
            {"customer: add only", true, {"Customer_3Act"}, true, false},
            {"customer: delete only", true, {"Customer_2Act"}, false, true},
            {"customer: the supplier right is not enough", true, {"Base_GysAct"}, false, false},
            {"supplier: its list right", false, {"Base_GysAct"}, true, true},
            {"supplier: no right of its own", false, {}, true, true},
        };
        // Crosses the two engines with the six cases, which gives twelve rows named like "sqlite
        // customer: add only".
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &r : rows)
                QTest::addRow("%s %s", engine, r.name)
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << r.customer << r.held << r.add << r.del;
    }
    // Checks each right twice: first on the enabled state of the buttons and commands, then by
    // calling the data set and DeletePartner directly, where no disabled button stands in the way.
    void rights()
    {
        QFETCH(bool, customer);
        QFETCH(QStringList, held);
        QFETCH(bool, mayAdd);
        QFETCH(bool, mayDelete);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // Declared before the list, so the actions exist when the list opens and outlive it when
        // the test ends.
        RightsWindow main(held);
        ScriptedDialogService dialogs;
        std::unique_ptr<TVazozodarir_BaseDataListFrm> list;
        if (customer)
            list.reset(new TBaseData_CustomerCard_ListRepFrm);
        else
            list.reset(new TBaseData_SupplierInformation_ListFrm);
        list->FormShow();
        db::DataSet *ds = list->dataSet();
        // Two for customers and one for suppliers; no step in this test may change it.
        const int before = ds->recordCount();
        QCOMPARE(list->actNew->isEnabled(), mayAdd);

        // The card's buttons.
        bool addEnabled = !mayAdd, delEnabled = !mayDelete;
        // Both flags start as the opposite of what is expected, so the comparisons fail if the
        // card never opens and this callback does not set them.
        dialogs.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TPartnerCardFrm *>(w);
            if (!card)
                return 0;
            card->show();
            addEnabled = card->AddBtn->isEnabled() && card->DataSetInsert1->isEnabled();
            delEnabled = card->DelBtn->isEnabled() && card->DataSetDelete1->isEnabled();
            card->DelBtn->click(); // nothing happens while it is disabled
            card->hide();
            return 0;
        });
        // The answer is queued only when the delete button is enabled, since a disabled button
        // asks nothing and would leave the answer unused.
        if (mayDelete)
            dialogs.answerYesNo(false); // the question of an enabled delete: keep the partner
        list->ShowEditForm();
        QCOMPARE(addEnabled, mayAdd);
        QCOMPARE(delEnabled, mayDelete);
        QCOMPARE(ds->recordCount(), before);

        // Reached another way, the change is refused with a message.
        const QString what = customer ? QStringLiteral("客户") : QStringLiteral("供应商");
        if (!mayAdd) {
            // The refusal may arrive as db::Abort, which would otherwise leave the test slot. What
            // counts is checked below: the data set is back in Browse and the message names the
            // kind of partner, such as 您没有增加客户的权限.
            try {
                ds->insert();
            } catch (const db::Abort &) {
            }
            QCOMPARE(ds->state(), db::DataSet::State::Browse);
            QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).contains(QStringLiteral("您没有增加%1的权限").arg(what)));
        }
        if (!mayDelete) {
            QVERIFY(!partners::DeletePartner(*ds));
            QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).contains(QStringLiteral("您没有删除%1的权限").arg(what)));
            // Counts in the table and not in the data set, so a row deleted only in the database
            // would be noticed too.
            QCOMPARE(QueryString(QStringLiteral("select count(*) as n from %1").arg(customer ? "Customer" : "Supply"),
                                 QStringLiteral("n")),
                     QString::number(before));
        }
    }

    // The card's delete button deletes a customer or a supplier with its contacts after the
    // question, and refuses with the bill that uses the partner while one does.
    void partnerDelete_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("usage"); // a bill naming the partner; empty: none
        // Empty when the delete should succeed; otherwise the exact message, holding the number of
        // the bill that the usage statement inserts.
        QTest::addColumn<QString>("refusal");
        // Each engine gets six rows: for customers and for suppliers, one free partner and two
        // that are named on a bill.
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s/customer free", e) << d << true << QString() << QString();
            QTest::addRow("%s/customer delivered to", e)
                << d << true << QStringLiteral("insert into OWarehouseMaster (CKD, fstrCustomerID) values ('CKD202612000001', 'KH0001')")
                << QStringLiteral("客户已被系统调用,详情:送货单 单号CKD202612000001");
            QTest::addRow("%s/customer invoiced", e)
                << d << true << QStringLiteral("insert into SaleBillMaster (SSD, fstrCustomerID) values ('SSD202612000001', 'KH0001')")
                << QStringLiteral("客户已被系统调用,详情:销售发票 单号SSD202612000001");
            QTest::addRow("%s/supplier free", e) << d << false << QString() << QString();
            QTest::addRow("%s/supplier received from", e)
                << d << false << QStringLiteral("insert into IWarehouseMaster (RKD, fstrSupplyID) values ('RKD202612000001', 'ZZ0001')")
                << QStringLiteral("供应商已被系统调用,详情:入库单 单号RKD202612000001");
            QTest::addRow("%s/supplier paid", e)
                << d << false
                << QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID) values ('FKD202612000001', '供应商', 'ZZ0001')")
                << QStringLiteral("供应商已被系统调用,详情:付款单 单号FKD202612000001");
        }
    }
    // Handles both kinds of partner with one body by choosing table, code column and contact table
    // up front. Partner and contacts must go together or stay together, so both counts are
    // compared with the same number.
    void partnerDelete()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, customer);
        QFETCH(QString, usage);
        QFETCH(QString, refusal);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        auto &con = sdb.con();
        const QString id = customer ? QStringLiteral("KH0001") : QStringLiteral("ZZ0001");
        const QString table = customer ? QStringLiteral("Customer") : QStringLiteral("Supply");
        const QString code = customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID");
        const QString contacts = customer ? QStringLiteral("LinkManInfo") : QStringLiteral("SupplyLMInfo");
        // Gives the partner one contact, so a delete that left it behind would be found. Table and
        // column names cannot be bound and are put into the text, while the id is bound.
        con.execute(QStringLiteral("insert into %1 (%2, fintOrder, FstrLMName) values (:id, 1, '李')").arg(contacts, code),
                    {{QStringLiteral("id"), id}});
        if (!usage.isEmpty())
            con.execute(usage);
        std::unique_ptr<TPartnerListFrm> list;
        if (customer)
            list.reset(new TBaseData_CustomerCard_ListRepFrm);
        else
            list.reset(new TBaseData_SupplierInformation_ListFrm);
        list->FormShow();
        // The card opens on the list's current row, so this decides which partner is deleted.
        QVERIFY(list->dataSet()->locate(code, id));
        ScriptedDialogService dialogs;
        // Presses the card's own delete button; the question that follows gets the answer queued
        // below.
        dialogs.onModal([&](QWidget *w) {
            if (auto *card = qobject_cast<TPartnerCardFrm *>(w))
                QTest::mouseClick(card->DelBtn, Qt::LeftButton);
            return 0;
        });
        // Yes is queued only for a free partner. For one in use no question is expected before the
        // refusal, and an unused answer would show in pending().
        if (refusal.isEmpty())
            dialogs.answerYesNo(true);
        list->ShowEditForm();
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Error), QStringList());
        // Rows that should remain: 0 for the partner and its contact after a delete, 1 for each
        // after a refusal.
        const QString left = refusal.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        QCOMPARE(QueryString(QStringLiteral("select count(*) as n from %1 where %2 = :id").arg(table, code), QStringLiteral("n"),
                             {{QStringLiteral("id"), id}}),
                 left);
        QCOMPARE(QueryString(QStringLiteral("select count(*) as n from %1").arg(contacts), QStringLiteral("n")), left);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }

    // A stored customer shows read-only on the card of a user without the right to modify
    // customers (Customer_5Act): typing changes nothing and nothing is saved; with the right the
    // change is typed and saved.
    void modifyRight_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("modify");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s/without the modify right", e) << d << false;
            QTest::addRow("%s/with the modify right", e) << d << true;
        }
    }
    // Types into the name box with and without the right and compares the stored name. The keys
    // are sent to the read-only card as well, so it is shown to ignore them.
    void modifyRight()
    {
        // This schema brings its own customers, KH0001 among them, so addRows is not called.
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        QFETCH(bool, modify);
        UseConnection use(sdb.con());
        const QString nameSql = QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0001'");
        // The expected name is built from the stored one, so the test does not depend on what the
        // demo data calls this customer.
        const QString before = QueryString(nameSql, QStringLiteral("fstrCustomerName"));
        RightsWindow main(modify ? QStringList{QStringLiteral("Customer_5Act")} : QStringList{});
        TBaseData_CustomerCard_ListRepFrm list;
        list.FormShow();
        QVERIFY(list.dataSet()->locate(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001")));
        ScriptedDialogService dialogs;
        bool readOnly = !modify, saveShown = modify;
        dialogs.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TPartnerCardFrm *>(w);
            if (!card || !testsupport::activate(card))
                return 0;
            readOnly = card->isReadOnly();
            widgets::DbEdit *name = card->edit(QStringLiteral("fstrCustomerName"));
            name->setFocus();
            // Moves the caret behind the existing name, so the character is appended and does not
            // replace or precede the text.
            QTest::keyClick(name, Qt::Key_End);
            testsupport::typeKeys(QStringLiteral("甲"));
            QTest::keyClick(name, Qt::Key_Tab);
            saveShown = card->SaveBtn->isVisible();
            // Without the right the button is hidden, and the card is closed with nothing saved.
            if (saveShown)
                QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
            card->close();
            return 0;
        });
        list.ShowEditForm();
        QCOMPARE(readOnly, !modify);
        QCOMPARE(saveShown, modify);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        // With the right the name is the old one followed by 甲; without it, it is unchanged.
        QCOMPARE(QueryString(nameSql, QStringLiteral("fstrCustomerName")), modify ? before + QStringLiteral("甲") : before);
    }

    // The list reads the columns it shows; the card opened on a row shows the columns the list
    // did not read as stored, and a save keeps every column but the one typed into.
    void cardKeepsWhatTheListDidNotRead_data() { testsupport::addEngineRows(); }
    // Saving a row that was only partly read could blank the columns that were not loaded. The
    // test therefore compares the complete row before and after, and expects a difference in the
    // typed column alone.
    void cardKeepsWhatTheListDidNotRead()
    {
        // A database of its own: a list inside a test's open transaction reads every column.
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        UseConnection use(sdb.con());
        const QString field = QStringLiteral("fstrwww");
        // Fills two columns: fstrwww is shown and typed into, and fstrqyxz holds a value that the
        // save has to leave alone.
        sdb.con().execute(QStringLiteral("update Customer set fstrwww = 'www.a.cn', fstrqyxz = '老客户' "
                                         "where fstrCustomerID = 'KH0001'"));
        const QString rowSql = QStringLiteral("select * from Customer where fstrCustomerID = 'KH0001'");
        db::Query before(&sdb.con(), rowSql);
        QVERIFY(before.open());
        RightsWindow main({QStringLiteral("Customer_5Act")});
        TBaseData_CustomerCard_ListRepFrm list;
        list.FormShow();
        db::DataSet *ds = list.dataSet();
        // Makes sure the list really left this column unread. If the list began to read it, the
        // test would still run but no longer prove anything, so it fails here.
        QVERIFY(ds->findField(field) && ds->findField(field)->isUnread());
        QVERIFY(ds->locate(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001")));
        ScriptedDialogService dialogs;
        QString shown;
        dialogs.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TPartnerCardFrm *>(w);
            if (!card || !testsupport::activate(card))
                return 0;
            widgets::DbEdit *box = card->edit(field);
            // Read before any typing, so it is the value the card loaded for itself when it
            // opened.
            shown = box->text();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_End);
            testsupport::typeKeys(QStringLiteral("甲"));
            QTest::keyClick(box, Qt::Key_Tab);
            QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
            card->close();
            return 0;
        });
        list.ShowEditForm();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        QCOMPARE(shown, QStringLiteral("www.a.cn"));
        db::Query after(&sdb.con(), rowSql);
        QVERIFY(after.open());
        QCOMPARE(after.fieldCount(), before.fieldCount());
        for (int i = 0; i < after.fieldCount(); ++i) {
            const QString n = after.field(i)->name();
            const QVariant want = n.compare(field, Qt::CaseInsensitive) == 0 ? QVariant(QStringLiteral("www.a.cn甲")) : before.value(n);
            QVERIFY2(after.value(n) == want, qPrintable(QStringLiteral("%1: %2, not %3").arg(n, after.value(n).toString(), want.toString())));
        }
    }

    // Every picker whose 新记录 opens a partner card opens it on a new partner, by a click and by
    // Esc (the button's key), even after the card showed another partner: what is typed there is
    // saved as a new partner and the one shown before keeps its name.
    void pickerNewButtonAddsPartner_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("byEsc");
        // The rows come from the picker table itself, so a picker added later with the OpenCard
        // kind is tested without a change here.
        for (const PickerConfig &c : PickerConfigs()) {
            if (c.newKind != PickerNewKind::OpenCard)
                continue;
            QTest::newRow(qPrintable(QLatin1String(c.className) + QStringLiteral(" click"))) << QString::fromLatin1(c.className) << false;
            QTest::newRow(qPrintable(QLatin1String(c.className) + QStringLiteral(" Esc"))) << QString::fromLatin1(c.className) << true;
        }
    }
    // Puts the card on an existing partner first and then asks the picker for a new one. If the
    // card stayed on the old row, the typing would rename that partner; the checks on its name and
    // on the row count would show it.
    void pickerNewButtonAddsPartner()
    {
        QFETCH(QString, picker);
        QFETCH(bool, byEsc);
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        if (!sdb.ok())
            QSKIP("no PostgreSQL server in this run");
        UseConnection use(sdb.con());
        addRows(sdb.con());
        OptionList.remove(QStringLiteral("YbszCbm14"));
        // Declared after the connection guard and so run before it: the registered windows are
        // cleared while their connection and database still exist.
        const auto registry = qScopeGuard([] { ClearWindowRegistry(); });
        RegisterMasterDataWindows();
        RegisterMasterDataPickers();
        const PickerConfig *pc = FindPickerConfig(picker);
        QVERIFY(pc);
        const QString cardClass = QString::fromLatin1(pc->newTarget);
        // The card's class name decides the kind of partner. From here on the table and field
        // names come from cfg, so the same body serves customers and suppliers.
        const partners::PartnerConfig &cfg = partners::Config(cardClass.contains(QLatin1String("Supplier")) ? partners::PartnerKind::Supplier
                                                                                                       : partners::PartnerKind::Customer);
        // All rights are held, so a refused insert cannot be the reason for a failure.
        RightsWindow main({QStringLiteral("Customer_3Act"), QStringLiteral("Customer_2Act"), QStringLiteral("Customer_5Act"),
                           QStringLiteral("Base_GysAct")});
        const QString shownId = cfg.table == QLatin1String("Supply") ? QStringLiteral("ZZ0001") : QStringLiteral("DL0001");
        // Gives an empty string when no partner has this code, so the last check also fails if the
        // new row was not stored.
        const auto nameOf = [&](const QString &id) {
            auto r = sdb.con().exec(QStringLiteral("select %1 from %2 where %3 = :id").arg(cfg.nameField, cfg.table, cfg.codeField),
                                    {{QStringLiteral("id"), id}});
            return r.next() ? r.value(0).toString() : QString();
        };
        const QString shownName = nameOf(shownId);
        // Gives -1 when the query returns no row, which cannot be taken for a real count.
        const auto count = [&] {
            auto r = sdb.con().exec(QStringLiteral("select count(*) from %1").arg(cfg.table));
            return r.next() ? r.value(0).toInt() : -1;
        };
        const int before = count();
        // The card showed a partner before.
        auto *card = qobject_cast<TPartnerCardFrm *>(EnsureRegisteredWindow(cardClass));
        QVERIFY(card);
        db::DataSet *ds = card->EdtDbs->dataSet();
        if (!ds->isActive())
            ds->open();
        // Leaves the card's data set on the old partner, the starting position the new button has
        // to move away from.
        QVERIFY(ds->locate(cfg.codeField, shownId));

        ScriptedDialogService dialogs;
        bool inserted = false;
        QString typedCode;
        dialogs.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TPartnerCardFrm *>(w);
            if (!c || !testsupport::activate(c))
                return 0;
            // Recorded before anything is typed, since the state has to be Insert as soon as the
            // card opens.
            inserted = c->dataSet()->state() == db::DataSet::State::Insert;
            c->chooseCategory(QStringLiteral("0001"));
            widgets::DbEdit *name = c->edit(cfg.nameField);
            name->setFocus();
            testsupport::typeKeys(QStringLiteral("新伙伴"));
            QTest::keyClick(name, Qt::Key_Tab);
            // The card's one required person (chosen from its drop-down in the window).
            type(c->edit(cfg.table == QLatin1String("Supply") ? QStringLiteral("fstrCgName") : QStringLiteral("Fstrobligate2")),
                 QStringLiteral("张三"));
            // Choosing the category fills in the code. It is read before the save and the close,
            // to find the stored row by it afterwards.
            typedCode = c->edit(cfg.codeField)->text();
            QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
            c->close();
            return 0;
        });
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(picker));
        QVERIFY(p);
        p->show();
        QVERIFY(testsupport::activate(p));
        QVERIFY(p->NewBtn->isEnabled());
        // Esc goes to the picker's edit box, where a user's keys would land, and must do the same
        // as a click on the button.
        if (byEsc)
            QTest::keyClick(p->Edit1, Qt::Key_Escape);
        else
            QTest::mouseClick(p->NewBtn, Qt::LeftButton);
        QVERIFY(inserted);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).join(u'|'), QString());
        // Closing the card after the save must not ask about unsaved changes.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNoCancel).join(u'|'), QString());
        // Three facts together prove an insert: the old partner keeps its name, the table has
        // exactly one more row, and the new name is stored under a code other than the old one.
        QCOMPARE(nameOf(shownId), shownName);
        QCOMPARE(count(), before + 1);
        QVERIFY(!typedCode.isEmpty() && typedCode != shownId);
        QCOMPARE(nameOf(typedCode), QStringLiteral("新伙伴"));
        p->close();
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
TAVREL_TEST(PartnerWindowsTest);
#include "PartnerWindowsTest.moc"
