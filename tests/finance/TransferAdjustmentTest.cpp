// Cash and bank transfers and receivable/payable adjustments, driven through their lists and
// cards as a person does: the kind and accounts chosen from the cards' lists, amounts typed,
// save, the function menu's un-audit; then the balances, the bills held and the receivables the
// server keeps.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "finance/Finan_AdjustReceivableAndDue_DocuUnt.h"
#include "finance/Finan_SingleBillLists.h"
#include "finance/Finan_TransferAccounts_DocuUnt.h"
#include "finance/Finan_Transfer_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "core/FormatSelFrm.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Pickers.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "database/Schema.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// First column of the first row. With no row the QVariant is invalid and reads as 0 or an empty
// string, so a caller comparing with 0 cannot tell a missing row from a zero.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0) : QVariant();
}

// Banks, opening money, two bills receivable and one payable held, a customer and a supplier;
// the user may un-audit both kinds of bill (the main window's rights).
struct Fixture
{
    // The members are built before this body runs, the session ahead of the others, and the dates
    // below are then derived from LoginDate. The rows are inserted directly, so the accounts,
    // bills, customer and supplier are the same for each test that makes a Fixture.
    explicit Fixture(db::Connection &c) : con(c), session(c)
    {
        // The first day of the month before the login, and below it the last day of the login's
        // month: a login on 2024-05-20 gives 2024-04-01 and 2024-05-31. Both start from the first
        // of the month, so short months do not shift them.
        LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
        PeriodEndDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(1).addDays(-1);
        // The opening balances of the two bill accounts agree with the bills held: R1 and R2 make
        // 400 + 300 = 700 in 应收票据, and Q1 makes the 300 in 应付票据. Change a bill's amount together
        // with its account.
        for (const char *sql :
             {"insert into Bank (Banks, BankName) values ('01', '工商银行'), ('02', '建设银行')",
              "insert into CwBalance (CwName, CwMoney) values ('现金', 1000), ('工商银行', 5000), ('建设银行', 2000), "
              "('应收票据', 700), ('应付票据', 300)",
              "insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, Fstr1, fdatDq) values "
              "('R1', '银行承兑', '应收票据', 400, '承兑甲', '2030-01-10'), ('R2', '银行承兑', '应收票据', 300, '承兑乙', '2030-02-10'), "
              "('Q1', '银行承兑', '应付票据', 300, '开出丙', '2030-03-10')",
              "insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('01', '一组', 'CS')",
              "insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerParentID, fstr7) values ('C1', '客户一', '01', '客户')",
              "insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '供应商一')"})
            con.execute(QString::fromUtf8(sql));
        // The rights are actions identified by object name. They are children of the main widget
        // and are deleted with it.
        for (const char *name : {"CwTranEdtFrm_CheckAct", "YsYfAdjustEdtFrm_CheckAct"})
            (new QAction(QString::fromLatin1(name), &main))->setObjectName(QString::fromLatin1(name));
        SetMainWindow(&main);
        dlg.allowRealModalShows(true);
    }
    // This runs before the members are destroyed, so the global main window pointer is cleared
    // while the widget still exists.
    ~Fixture() { SetMainWindow(nullptr); }

    // Balances at the login date, keyed by account name. The tests take one map before an action
    // and another after it, and compare the whole maps, so a change in an account nobody expected
    // shows up as well.
    QMap<QString, double> balances()
    {
        QMap<QString, double> out;
        auto r = con.exec(QStringLiteral("select CwName, CwMoney from SP_CW_BALANCEall(:d)"),
                          {{QStringLiteral("d"), LoginDate.toString(QStringLiteral("yyyy-MM-dd"))}});
        while (r.next())
            out.insert(r.value(0).toString(), r.value(1).toDouble());
        return out;
    }
    // Numbers of the bills still free to use in the given bill account, read through the same
    // finance call the program offers. They are trimmed so that padding in the column does not
    // spoil the comparison.
    QStringList available(const QString &account)
    {
        db::Query q(&con, QString());
        finance::OpenAvailableBills(q, account);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.value(QStringLiteral("CwNo")).toString().trimmed();
        return out;
    }

    // Kept by reference, so the scratch database has to outlive the fixture; the tests take it
    // before they make the Fixture. The members below are destroyed in reverse order, the dialogs
    // first and the session last.
    db::Connection &con;
    settlefixture::Session session;
    QWidget main;
    ScriptedDialogService dlg;
};

// A simulated click proves little on a hidden or disabled widget, so its state is checked first. A
// QVERIFY in a helper returns from the helper alone: the test is marked as failed, but the caller
// carries on with its next line.
void click(QWidget *w)
{
    QVERIFY(w && w->isVisible() && w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
}

// The list button inside an edit, as a person clicks it.
void clickEditButton(QWidget *edit)
{
    QToolButton *b = nullptr;
    // An edit may hold several buttons with some hidden; the last visible one is taken.
    for (QToolButton *c : edit->findChildren<QToolButton *>())
        if (c->isVisible())
            b = c;
    QVERIFY2(b, qPrintable(edit->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the middle of the item's rectangle in the viewport, so the list's own mouse handling
// makes the choice, not a call that sets the current row. The text must match exactly; of several
// matches the first is clicked.
void chooseListItem(QListWidget *list, const QString &text)
{
    QVERIFY(list->isVisible());
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items.first()).center());
}

// Finds the row by walking the data set, then clicks that row number in the grid. The walk moves
// the data set's cursor and leaves it on the last record, so it is the click that settles the
// chosen record. If a value occurs twice, the later row is used.
void chooseGridRow(widgets::DataGrid *grid, const QString &field, const QString &value)
{
    QVERIFY(grid->isVisible() && grid->dataSet());
    db::DataSet *ds = grid->dataSet();
    int row = -1;
    for (int i = 0; i < ds->recordCount(); ++i)
        if (ds->moveTo(i) && ds->value(field).toString().trimmed() == value)
            row = i;
    QVERIFY2(row >= 0, qPrintable(value));
    // The pick hides the grid at the press, so the click is seen in the edit it fills.
    testsupport::clickCell(grid, row, field);
    QVERIFY(!grid->isVisible());
}

// Enters text by keyboard alone, so the edit's own validation and key handling take part. The
// focus check comes before the keys, since they would otherwise go to another widget.
void typeInto(QWidget *edit, const QString &text)
{
    QVERIFY(edit->isEnabled());
    // A picker closed a moment ago held the activation; the person is back in the card.
    QVERIFY(testsupport::activate(edit->window()));
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    // Selects the old content so that the typed text replaces it. With an empty text nothing is
    // typed and the old content stays. The Tab afterwards takes the focus out of the edit before
    // the caller goes on to click Save.
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(text);
    testsupport::pressKey(Qt::Key_Tab);
}

// The function button's menu, then its item, as clicked.
void clickMenuItem(QToolButton *funBtn, QMenu *menu, QAction *item)
{
    click(funBtn);
    QTRY_VERIFY(menu->isVisible());
    // The item is clicked at its place in the menu and not triggered by call, so one that is
    // hidden or disabled for this bill fails here.
    QVERIFY(item->isVisible() && item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    // Waits until the menu has gone, so that it does not take the next click.
    QTRY_VERIFY(!menu->isVisible());
}

// A transfer typed into a new card: kind, accounts, the bill from the bills grid (double click)
// and the amount; then saved and the card closed.
struct TransferInput
{
    // An empty bank or bill means that step is skipped. For the amount null and empty differ:
    // enterTransfer tests isNull, so a null QString() leaves the money edit untouched, whereas an
    // empty string would still go through typeInto.
    QString kind, inBank, outBank, bill, amount;
};

// The kind is chosen first, then the banks, the bill and the amount. Both bank edits share the one
// grid BankGrd, so the text is checked after each pick to see that the name landed in the right
// edit. It ends with the click on Save; closing the card is left to the caller, who first looks at
// what saving did.
void enterTransfer(TFinan_TransferAccounts_DocuFrm *c, const TransferInput &in)
{
    clickEditButton(c->KindEdt);
    chooseListItem(c->KindLst, in.kind);
    if (!in.inBank.isEmpty()) {
        clickEditButton(c->InBankEdt);
        chooseGridRow(c->BankGrd, QStringLiteral("CwBankName"), in.inBank);
        QCOMPARE(c->InBankEdt->text(), in.inBank);
    }
    if (!in.outBank.isEmpty()) {
        clickEditButton(c->OutBankEdt);
        chooseGridRow(c->BankGrd, QStringLiteral("CwBankName"), in.outBank);
        QCOMPARE(c->OutBankEdt->text(), in.outBank);
    }
    if (!in.bill.isEmpty()) {
        // No button is clicked for the bills: by this point, with the kind and bank chosen, the
        // grid must already be showing and its query open.
        QVERIFY(c->BillGrd->isVisible() && c->BillQry->isActive());
        int row = -1;
        for (int i = 0; i < c->BillQry->recordCount(); ++i)
            if (c->BillQry->moveTo(i) && c->BillQry->value(QStringLiteral("CwNo")).toString().trimmed() == in.bill)
                row = i;
        QVERIFY2(row >= 0, qPrintable(in.bill));
        widgets::GridView *v = c->BillGrd->view();
        // The query's record number serves as the grid's row; the double click lands in the column
        // with index 1.
        const QRect r = v->visualRect(v->model()->index(row, 1));
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // Skipped for the bills of the transfer test, where the amount has to come from the picked
    // bill.
    if (!in.amount.isNull())
        typeInto(c->MoneyEdt, in.amount);
    click(c->SaveBtn);
}

} // namespace

class TransferAdjustmentTest : public QObject
{
    Q_OBJECT
private slots:
    // The shipped templates are read from the source tree.
    void init() { sys::setProgramFolder(testsupport::sourceResourcesFolder()); }
    // Qt Test runs this after every data row, failed ones included, so the folder set in init does
    // not stay behind for other test classes.
    void cleanup() { sys::setProgramFolder({}); }

    // Each kind moves its amount out of one account into the other and, audited, takes its bill
    // out of the bills held; un-auditing from the function menu puts all of it back.
    void transferKindsMoveBalances_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("inBank");
        QTest::addColumn<QString>("outBank");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("amount");
        // Each entry is an account and its signed change, parted by a colon. Accounts not named
        // here are expected to keep their balance.
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("现金解款") << "现金解款" << "工商银行" << "" << "" << "300" << QStringList{"现金:-300", "工商银行:300"};
        QTest::newRow("现金支票") << "现金支票" << "" << "建设银行" << "" << "250.5"
                              << QStringList{"建设银行:-250.5", "现金:250.5"};
        // The amount is null, so none is typed: the expected 400 is the amount of bill R1, taken
        // over by double-clicking it. The next row does the same with Q1 and its 300.
        QTest::newRow("银行入帐") << "银行入帐" << "建设银行" << "" << "R1" << QString()
                              << QStringList{"应收票据:-400", "建设银行:400"};
        QTest::newRow("银行划帐") << "银行划帐" << "" << "工商银行" << "Q1" << QString()
                              << QStringList{"工商银行:-300", "应付票据:300"};
        QTest::newRow("电汇转帐") << "电汇转帐" << "建设银行" << "工商银行" << "" << "1000"
                              << QStringList{"工商银行:-1000", "建设银行:1000"};
    }
    // Drives one transfer through its whole life: balances noted, card filled and saved, database
    // and list checked, then the card reopened from the list and un-audited. The balances noted at
    // the start serve both comparisons, the expected moves and the full return.
    void transferKindsMoveBalances()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(QString, kind);
        QFETCH(QString, inBank);
        QFETCH(QString, outBank);
        QFETCH(QString, bill);
        QFETCH(QString, amount);
        QFETCH(QStringList, moves);
        const QMap<QString, double> before = fx.balances();
        // Bills numbered with R are receivable ones. A row without a bill also lands on 应付票据,
        // which does no harm because held is then not used.
        const QString held = bill.startsWith(u'R') ? QStringLiteral("应收票据") : QStringLiteral("应付票据");

        auto *list = new TFinan_TransferAccounts_ListFrm;
        // Declared after the fixture, so the list is deleted before the main widget, the session
        // and the database connection go.
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        ModalDriver driver;
        QString cardNumber;
        // The handler is registered before the click that opens the card, because the card has to
        // be worked while it is open. It captures by reference, so the locals it uses must live
        // until the driver has finished.
        driver.whenShown(QStringLiteral("TFinan_TransferAccounts_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_TransferAccounts_DocuFrm *>(w);
            enterTransfer(c, {kind, inBank, outBank, bill, amount});
            // Disabled editors are the sign that saving also audited the transfer. The result is
            // noted here and judged after the cancel click, since a failing QVERIFY2 leaves the
            // handler at once and would leave the card open.
            const bool closed = !c->KindEdt->isEnabled() && !c->MoneyEdt->isEnabled();
            cardNumber = c->CTDEdt->text();
            click(c->cancelBtn);
            QVERIFY2(closed, qPrintable(fx.dlg.texts(Kind::Message).join(u'|')));
        });
        click(list->sbtn_new);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(fx.dlg.texts(Kind::Message), QStringList());

        // Exactly one transfer exists, so no condition is needed to find its number.
        const QString no = scalar(fx.con, QStringLiteral("select CTD from CwTran")).toString();
        // The list shows the number by its serial.
        QAbstractItemModel *shown = list->DBGridEh1->view()->model();
        // The serial is the last six characters read as a number, so leading zeros drop out:
        // 000012 is shown as 12.
        QCOMPARE(shown->index(0, 2).data().toString(), QString::number(no.right(6).toInt()));
        // So does the card once saved.
        QCOMPARE(cardNumber, QString::number(no.right(6).toInt()));
        QCOMPARE(scalar(fx.con, QStringLiteral("select fbitIscheck from CwTran where CTD = :n"), {{"n", no}}).toInt(), 1);
        QMap<QString, double> after = fx.balances();
        // For an entry such as 现金:-300 the part before the colon is the account and the rest the
        // expected difference. Accounts checked here are removed from the map, so the loop that
        // follows sees just the others, which must not have moved.
        for (const QString &m : moves) {
            const QString account = m.section(u':', 0, 0);
            QCOMPARE(after.value(account) - before.value(account), m.section(u':', 1).toDouble());
            after.remove(account);
        }
        for (auto it = after.begin(); it != after.end(); ++it)
            QCOMPARE(it.value(), before.value(it.key()));
        if (!bill.isEmpty()) {
            QVERIFY(!fx.available(held).contains(bill));
            // Both WasteBook lines of the transfer carry the bill's number.
            QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from WasteBook where BillNo = :n and CwNo = :b"),
                            {{"n", no}, {"b", bill}}).toInt(), 2);
        }

        // Un-audit from the function menu of the card opened by the list's arrow.
        driver.whenShown(QStringLiteral("TFinan_TransferAccounts_DocuFrm"), [&](QWidget *w) {
            // This time the card opens on the saved transfer. The menu item must read as un-audit,
            // and once clicked the kind can be edited again, which shows the card has followed the
            // change.
            auto *c = static_cast<TFinan_TransferAccounts_DocuFrm *>(w);
            QCOMPARE(c->CheckItem->text(), QStringLiteral("消审单据"));
            clickMenuItem(c->FunBtn, c->FunPop, c->CheckItem);
            QVERIFY(c->KindEdt->isEnabled());
            click(c->cancelBtn);
        });
        db::DataSet *ds = list->dataSet();
        // The cursor is placed on the transfer first, because its row number is what tells
        // clickCell which arrow to click.
        QVERIFY(ds->locate(QStringLiteral("CTD"), no));
        QVERIFY(testsupport::clickCell(list->DBGridEh1, ds->currentRow(), QStringLiteral("PICARR")));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(scalar(fx.con, QStringLiteral("select fbitIscheck from CwTran where CTD = :n"), {{"n", no}}).toInt(), 0);
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from WasteBook where BillNo = :n"), {{"n", no}}).toInt(), 0);
        // Maps are compared with plain equality, without the tolerance QCOMPARE has for single
        // doubles. That works for these amounts, since whole numbers and 250.5 are exact in
        // binary.
        QCOMPARE(fx.balances(), before);
        if (!bill.isEmpty())
            QVERIFY(fx.available(held).contains(bill));
    }

    // The card's checks at save leave nothing saved.
    void transferSaveRefusals_data()
    {
        // Inputs and the one message each must bring. A null amount leaves the money edit
        // untouched, while "0" is really typed; both must be refused with the same text.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("inBank");
        QTest::addColumn<QString>("outBank");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no amount") << "电汇转帐" << "建设银行" << "工商银行" << QString() << "转帐金额不为空";
        QTest::newRow("zero amount") << "现金解款" << "工商银行" << "" << "0" << "转帐金额不为空";
        QTest::newRow("deposit without bank") << "现金解款" << "" << "" << "10" << "入帐银行不为空";
        QTest::newRow("cheque without bank") << "现金支票" << "" << "" << "10" << "付款银行不为空";
        // Both banks are missing here, but a single message is expected, so this row fixes that
        // the paying bank is tested before the receiving one.
        QTest::newRow("other kind, paying bank first") << "贷记转帐" << "" << "" << "10" << "付款银行不为空";
        QTest::newRow("other kind without receiving bank") << "支票转帐" << "" << "工商银行" << "10" << "入帐银行不为空";
        // The kind needs a bill from the grid. An amount is typed and the bank chosen so that the
        // missing bill is the one thing left to complain about.
        QTest::newRow("bill receivable without bill") << "银行入帐" << "建设银行" << "" << "10" << "'票据号码'不能为空";
    }
    void transferSaveRefusals()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(QString, kind);
        QFETCH(QString, inBank);
        QFETCH(QString, outBank);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        auto *list = new TFinan_TransferAccounts_ListFrm;
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TFinan_TransferAccounts_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_TransferAccounts_DocuFrm *>(w);
            enterTransfer(c, {kind, inBank, outBank, QString(), amount});
            // After a refusal the record must still be in edit state, so the person can correct
            // it; the cancel click then drops it.
            QVERIFY(c->dataSet()->isEditing());
            click(c->cancelBtn);
        });
        click(list->sbtn_new);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        // Comparing the whole list also proves that the save stopped at its first complaint.
        QCOMPARE(fx.dlg.texts(Kind::Message), QStringList{message});
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from CwTran")).toInt(), 0);
    }

    // The window's refusals before the server is asked. A new transfer saved in a closed period
    // stays saved and unaudited.
    void transferAuditDateRefusals_data()
    {
        // 0 closes the current period before a new transfer is saved, 1 un-audits a transfer
        // checked a year ago, 2 un-audits one made the day after the login.
        QTest::addColumn<int>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("period closed") << 0 << "本月已经结帐,请重新选择登录日期";
        QTest::newRow("checked in an earlier period") << 1 << "已经结帐,不能消审单据";
        QTest::newRow("login date before make date") << 2 << "审核日期小于制单日期,请重新选择登录日期";
    }
    // Situation 0 goes through a new card and returns early. The other two insert an audited
    // transfer directly, open it from the list and try to un-audit it. All three expect one
    // message, and the checks after it show that the audit state and the lines were left alone.
    void transferAuditDateRefusals()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(int, situation);
        QFETCH(QString, message);
        auto *list = new TFinan_TransferAccounts_ListFrm;
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        ModalDriver driver;
        if (situation == 0) {
            // Marks the login's period as used up on the server before the card is opened, so the
            // refusal comes at the audit that follows saving.
            fx.con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = :p"),
                           {{"p", CurrentPeriodId}});
            driver.whenShown(QStringLiteral("TFinan_TransferAccounts_DocuFrm"), [&](QWidget *w) {
                auto *c = static_cast<TFinan_TransferAccounts_DocuFrm *>(w);
                enterTransfer(c, {QStringLiteral("现金解款"), QStringLiteral("工商银行"), QString(), QString(), QStringLiteral("88")});
                click(c->cancelBtn);
            });
            click(list->sbtn_new);
            QTRY_VERIFY2(driver.finished(), driver.report().constData());
            QCOMPARE(fx.dlg.texts(Kind::Message), QStringList{message});
            // The save itself went through: one transfer, not audited, and below it no line in
            // WasteBook.
            QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from CwTran where coalesce(fbitIscheck, 0) = 0")).toInt(), 1);
            QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from WasteBook")).toInt(), 0);
            return;
        }
        // An audited transfer with its two lines, checked last year or made tomorrow (the login on
        // the middle of the month, so tomorrow is in the same period whatever day the test runs).
        if (situation == 2)
            LoginDate = QDate(LoginDate.year(), LoginDate.month(), 15);
        // With the login on 15 May the transfer is made on 16 May. In situation 1 a login on
        // 2025-05-20 gives 2024-05-20.
        const QDate made = situation == 2 ? LoginDate.addDays(1) : LoginDate.addYears(-1);
        // Last year's periods are there: the check date lies in an earlier period, not in none.
        if (situation == 1)
            schema::ensureAccountPeriods(fx.con, made);
        // Written straight into the table with the audited flag set, as the card would not produce
        // these dates. The one value :m serves as make date and check date.
        fx.con.execute(QStringLiteral("insert into CwTran (CTD, FdatMakeDate, CwName, CwInBankName, CwTranMoney, fstrMakePerson, "
                                      "fstrMakePersonID, fbitIscheck, fstrCheckPerson, fdatCheckDate) values ('CTD000001', :m, '现金解款', "
                                      "'工商银行', 50, :u, :id, 1, :u, :m)"),
                       {{"m", QDateTime(made, QTime(0, 0))}, {"u", LoginUserName}, {"id", LoginUserId}});
        // Its lines as its audit wrote them, on the audit road.
        testsupport::executeOnAuditRoad(fx.con, QStringLiteral("insert into WasteBook (BillNo, CwBankName, CwInMoney, CwOutMoney) values "
                                                               "('CTD000001', '现金', 0, 50), ('CTD000001', '工商银行', 50, 0)"));
        // The transfer was inserted after the list had been shown, so the list has to read again
        // before its arrow can be clicked. Ticking and clearing the box also leaves it clear; then
        // all transfers are loaded, so that one from last year is there as well.
        list->CheckBox1->setChecked(true);
        list->CheckBox1->setChecked(false);
        finance::OpenAllTransfers(*list->dataSet());
        driver.whenShown(QStringLiteral("TFinan_TransferAccounts_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_TransferAccounts_DocuFrm *>(w);
            clickMenuItem(c->FunBtn, c->FunPop, c->CheckItem);
            click(c->cancelBtn);
        });
        QVERIFY(testsupport::clickCell(list->DBGridEh1, 0, QStringLiteral("PICARR")));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(fx.dlg.texts(Kind::Message), QStringList{message});
        // The refused un-audit must change nothing: the flag is still set and both lines remain.
        QCOMPARE(scalar(fx.con, QStringLiteral("select fbitIscheck from CwTran")).toInt(), 1);
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from WasteBook")).toInt(), 2);
    }

    // A bill moves once: a second transfer of the same bill is refused by the server, which
    // tests under the bill's lock; un-auditing the first frees it again. Audited transfers and
    // adjustments cannot be deleted.
    void billUsedOnceAndAuditedBillsKept()
    {
        // Reads on after a refused statement: a database of its own.
        testsupport::ownScratchDbForNextRow();
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // The request for a separate database above applies to this row, so it has to be made
        // before this line.
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        // Both transfers name bill R2 and both can be inserted, because it is the audit that
        // claims the bill, not the entry.
        for (const char *no : {"CTD000001", "CTD000002"})
            fx.con.execute(QStringLiteral("insert into CwTran (CTD, FdatMakeDate, CwName, CwInBankName, CwNo, CwTranMoney, fbitIscheck) "
                                          "values (:n, current_date, '银行入帐', '工商银行', 'R2', 300, 0)"),
                           {{"n", QString::fromLatin1(no)}});
        // Calls the server's audit function directly, without a card. Flag 1 audits and 0
        // un-audits. Code and text are joined, so one comparison covers both: "0|" is success
        // without a message, and a call that returns no row gives an empty string, which matches
        // neither outcome.
        const auto calc = [&](const char *no, const char *flag) {
            auto r = fx.con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_CTD(:f, '', :n, '审核员', localtimestamp(0))"),
                                 {{"f", QString::fromLatin1(flag)}, {"n", QString::fromLatin1(no)}});
            return r.next() ? QStringLiteral("%1|%2").arg(r.value(0).toInt()).arg(r.value(1).toString()) : QString();
        };
        QCOMPARE(calc("CTD000001", "1"), QStringLiteral("0|"));
        QCOMPARE(calc("CTD000002", "1"), QStringLiteral("1|票据已被使用,单据号：CTD000001"));
        // The refused audit must not leave lines behind.
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from WasteBook where BillNo = 'CTD000002'")).toInt(), 0);
        // Set only when the error carries the expected text, so a delete that goes through and one
        // that fails for another reason both end in a failed check.
        bool refused = false;
        try {
            fx.con.execute(QStringLiteral("delete from CwTran where CTD = 'CTD000001'"));
        } catch (const db::DbError &e) {
            refused = e.message().contains(QStringLiteral("单据:CTD000001审核后不能删除"));
        }
        QVERIFY(refused);
        // The order matters: the first transfer must give the bill back before the second can be
        // audited, and being un-audited it can then be deleted, which leaves one transfer.
        QCOMPARE(calc("CTD000001", "0"), QStringLiteral("0|"));
        QCOMPARE(calc("CTD000002", "1"), QStringLiteral("0|"));
        fx.con.execute(QStringLiteral("delete from CwTran where CTD = 'CTD000001'"));
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from CwTran")).toInt(), 1);

        fx.con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fdblBILLMoney, fstrMemo, fbitIsCheck) "
                                      "values ('TJD000001', '应收款', 'C1', 10, '差额', 1)"));
        // Must be cleared again, for it is still true from the transfer's delete and would make
        // the check below pass by itself.
        refused = false;
        try {
            fx.con.execute(QStringLiteral("delete from YsYfAdjust"));
        } catch (const db::DbError &e) {
            refused = e.message().contains(QStringLiteral("单据:TJD000001审核后不能删除"));
        }
        QVERIFY(refused);
    }

    // Each kind picks its party from the right picker; an audited receivable adjustment is a
    // signed term of the customer's closing and due receivable on both bases, gone again when
    // un-audited; the other kinds leave the receivable as it was.
    void adjustmentKinds_data()
    {
        // The receivable column is the signed change expected in the customer's figures. The list
        // after it holds four changes in the order otherFigures returns them: payable by invoice,
        // payable by receipt, purchases not invoiced, sales not invoiced.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("receivable");
        // What the adjustment moves besides: the supplier's payable (either basis), its purchases
        // and the customer's sales not yet invoiced.
        QTest::addColumn<QList<double>>("others");
        QTest::newRow("应收款 raised") << "应收款" << "TChoice_CustomerFrm" << "150.25" << 150.25 << QList<double>{0, 0, 0, 0};
        QTest::newRow("应收款 lowered") << "应收款" << "TChoice_CustomerFrm" << "-80" << -80.0 << QList<double>{0, 0, 0, 0};
        QTest::newRow("销售欠票") << "销售欠票" << "TChoice_CustomerFrm" << "60" << 0.0 << QList<double>{0, 0, 0, 60};
        QTest::newRow("应付款") << "应付款" << "TChoice_SupplyFrm" << "70" << 0.0 << QList<double>{70, 70, 0, 0};
        QTest::newRow("采购欠票") << "采购欠票" << "TChoice_SupplyFrm" << "90" << 0.0 << QList<double>{0, 0, 90, 0};
    }
    // Saves one adjustment through the card and its party picker, compares the figures, prints it,
    // un-audits it and compares again. The figures are computed on the server each time, so the
    // test sees what the reports would see and not what the card shows.
    void adjustmentKinds()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(QString, kind);
        QFETCH(QString, picker);
        QFETCH(QString, amount);
        QFETCH(double, receivable);
        QFETCH(QList<double>, others);
        // The payable on the invoice and on the receipt basis, the purchases and the sales not yet
        // invoiced, at the login date.
        const auto otherFigures = [&] {
            QList<double> out;
            for (const char *basis : {"采购发票", "采购入库"})
                out << scalar(fx.con, QStringLiteral("select payable from cwgl_yfk_balance('S1', :b, :d)"),
                              {{"b", QString::fromUtf8(basis)}, {"d", LoginDate}})
                           .toDouble();
            out << scalar(fx.con, QStringLiteral("select qp from cwgl_yfk_balance('S1', '采购入库', :d)"), {{"d", LoginDate}}).toDouble();
            // The limit is the start of the day after the login, not the login date itself, so an
            // adjustment made during that day counts: 2024-05-20 15:30 lies before 2024-05-21.
            out << scalar(fx.con, QStringLiteral("select coalesce(sum(fdblQpSigned), 0) from cwgl_calcysk where fstrCustomerid = 'C1' "
                                                 "and coalesce(fbitIscheck, 0) <> 0 and fdatMakedate < :d"),
                          {{"d", LoginDate.addDays(1)}})
                       .toDouble();
            return out;
        };
        // The card opens its pickers by window name, so they have to be registered before the
        // party button is clicked.
        RegisterWindow(QStringLiteral("TChoice_CustomerFrm"), WindowKind::Picker, [] { return new TChoice_CustomerFrm; });
        RegisterWindow(QStringLiteral("TChoice_SupplyFrm"), WindowKind::Picker, [] { return new TChoice_SupplyFrm; });
        // The opening figures differ on purpose by basis, 100 by invoice and 200 by delivery note,
        // so a mix-up of the two would show.
        fx.con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, Fdbl1, fdblbalancewai) values ('C1', 100, 200)"));
        // One text per basis, closing receivable and due receivable parted by a slash. A basis
        // that returns no row adds nothing, and the shorter list then fails the comparison.
        const auto figures = [&] {
            QStringList out;
            for (const char *basis : {"销售发票", "送货单"}) {
                auto r = fx.con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail('C1', :d, :b)"),
                                     {{"d", LoginDate.toString(QStringLiteral("yyyy-MM-dd"))}, {"b", QString::fromUtf8(basis)}});
                if (r.next())
                    out << QString::number(r.value(0).toDouble()) + QLatin1Char('/') + QString::number(r.value(1).toDouble());
            }
            return out;
        };
        QCOMPARE(figures(), (QStringList{"100/100", "200/200"}));
        const QList<double> othersBefore = otherFigures();

        auto *list = new TFinan_Adjust_ReceivableAndDue_ListFrm;
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        ModalDriver driver;
        QString pickedId, adjustmentNumber;
        driver.whenShown(QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_AdjustReceivableAndDue_DocuFrm *>(w);
            clickEditButton(c->KindEdt);
            chooseListItem(c->KindLst, kind);
            // Opens the picker, which the second handler works; the party is filled in when that
            // one closes, and the card goes on with the amount.
            click(c->PartyBtn);
            typeInto(c->MoneyEdt, amount);
            typeInto(c->MemoEdt, QStringLiteral("对帐差额"));
            click(c->SaveBtn);
            QVERIFY(!c->MoneyEdt->isEnabled());
            adjustmentNumber = c->TJDEdt->text();
            click(c->cancelBtn);
        });
        // Registered before the list's button is clicked, since the picker appears while the
        // card's handler is still running.
        driver.whenShown(picker, [&](QWidget *w) {
            auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
            QVERIFY(p && p->dataSet() && !p->dataSet()->isEmpty());
            p->dataSet()->first();
            // Takes the first party offered and remembers its first field, which is later compared
            // with the id stored in the adjustment.
            pickedId = p->dataSet()->field(0)->asString().trimmed();
            click(p->findChild<QPushButton *>(QStringLiteral("BtnOk")));
        });
        click(list->sbtn_new);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(fx.dlg.texts(Kind::Message), QStringList());
        QCOMPARE(scalar(fx.con, QStringLiteral("select fstrID from YsYfAdjust")).toString().trimmed(), pickedId);
        // The card shows the bill by its serial.
        QCOMPARE(adjustmentNumber,
                 QString::number(scalar(fx.con, QStringLiteral("select TJD from YsYfAdjust")).toString().trimmed().right(6).toInt()));
        QCOMPARE(pickedId, picker == QLatin1String("TChoice_SupplyFrm") ? QStringLiteral("S1") : QStringLiteral("C1"));
        QCOMPARE(scalar(fx.con, QStringLiteral("select fbitIsCheck from YsYfAdjust")).toInt(), 1);
        // For 150.25 these are 250.25/250.25 and, by delivery note, 350.25/350.25; for -80 they
        // are 20/20 and 120/120. The same QString::number as in figures() is used, so the texts
        // agree in form.
        const QString up = [&](double base) { return QString::number(base + receivable); }(100) + QLatin1Char('/')
                           + QString::number(100 + receivable);
        const QString up2 = QString::number(200 + receivable) + QLatin1Char('/') + QString::number(200 + receivable);
        QCOMPARE(figures(), (QStringList{up, up2}));
        const QList<double> othersAudited = otherFigures();
        // qFuzzyCompare is of no use when one side is 0, and most of these changes are 0, so 1 is
        // added to both sides. For 采购欠票 the third figure compares 91 with 91 and the others
        // compare 1 with 1.
        for (int i = 0; i < others.size(); ++i)
            QVERIFY2(qFuzzyCompare(1 + othersAudited[i] - othersBefore[i], 1 + others[i]),
                     qPrintable(QStringLiteral("figure %1: %2 -> %3").arg(i).arg(othersBefore[i]).arg(othersAudited[i])));

        // The audited adjustment prints its reason and party (TJD.rmf); then it is un-audited.
        bool printed = false;
        driver.whenShown(QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_AdjustReceivableAndDue_DocuFrm *>(w);
            // Printing comes first, because the item disappears with the audit, as the check after
            // the un-audit shows.
            clickMenuItem(c->FunBtn, c->FunPop, c->PrintItem);
            clickMenuItem(c->FunBtn, c->FunPop, c->CheckItem);
            QVERIFY(!c->PrintItem->isVisible());
            click(c->cancelBtn);
        });
        // The preview appears while the card's handler is busy with the print item. It has to be
        // closed here so that the handler can go on to the un-audit.
        driver.whenShown(QStringLiteral("TReportPreviewFrm"), [&](QWidget *w) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w);
            QVERIFY(preview && preview->pageCount() == 1);
            printed = preview->find(QStringLiteral("对帐差额")) && preview->find(kind);
            preview->close();
        });
        // Changing the box twice makes the list read again and leaves the box clear, in which
        // state the audited adjustment is listed. At the end of the test the box is ticked and the
        // un-audited one is listed.
        list->CheckBox1->setChecked(true);
        list->CheckBox1->setChecked(false);
        QCOMPARE(list->dataSet()->recordCount(), 1);
        QVERIFY(testsupport::clickCell(list->DBGridEh1, 0, QStringLiteral("PICARR")));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        // The flag is judged outside the handler, so a preview that did not hold both texts fails
        // the test here.
        QVERIFY(printed);
        QCOMPARE(scalar(fx.con, QStringLiteral("select fbitIsCheck from YsYfAdjust")).toInt(), 0);
        QCOMPARE(figures(), (QStringList{"100/100", "200/200"}));
        // Un-auditing must take back the other figures too, not just the receivable.
        QCOMPARE(otherFigures(), othersBefore);
        list->CheckBox1->setChecked(true);
        QCOMPARE(list->dataSet()->recordCount(), 1);
    }

    // The checks at save, in order, and the un-audit of an adjustment checked in an earlier
    // period, allowed only by the option.
    void adjustmentSaveRefusals_data()
    {
        // Each row has one fault. The reason made of two blanks must be refused like an empty one.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("message");
        QTest::newRow("no amount") << "应收款" << "" << "原因" << "金额不为空";
        QTest::newRow("no kind") << "" << "5" << "原因" << "调整类型不为空";
        QTest::newRow("no reason") << "应付款" << "5" << "  " << "调整事由不为空";
    }
    void adjustmentSaveRefusals()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        auto *list = new TFinan_Adjust_ReceivableAndDue_ListFrm;
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        ModalDriver driver;
        // An empty kind or amount is simply not entered, while the reason is typed in every row.
        // No party is picked in any of them, and still the one message names the amount, the kind
        // or the reason.
        driver.whenShown(QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_AdjustReceivableAndDue_DocuFrm *>(w);
            if (!kind.isEmpty()) {
                clickEditButton(c->KindEdt);
                chooseListItem(c->KindLst, kind);
            }
            if (!amount.isEmpty())
                typeInto(c->MoneyEdt, amount);
            typeInto(c->MemoEdt, memo);
            click(c->SaveBtn);
            click(c->cancelBtn);
        });
        click(list->sbtn_new);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(fx.dlg.texts(Kind::Message), QStringList{message});
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from YsYfAdjust")).toInt(), 0);
    }

    void adjustmentEarlierPeriodUncheck_data()
    {
        // The second column is the audited flag expected after the attempt: 0 where the option
        // lets the un-audit through, 1 where it is refused.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("checked");
        QTest::newRow("option on") << "-1" << 0;
        QTest::newRow("option off") << "0" << 1;
    }
    // Puts in an adjustment audited two months ago and tries to un-audit it from the card. The
    // audited flag and the messages must agree: either it is un-audited in silence, or it stays
    // audited with one message.
    void adjustmentEarlierPeriodUncheck()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(QString, option);
        QFETCH(int, checked);
        // The option is set in the program's list and in the server's table, so that whichever
        // side is asked gives the same answer.
        OptionList.insert(QStringLiteral("YbszCbm29"), option);
        fx.con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm29', :o)"), {{"o", option}});
        // A login on 2024-05-20 gives 2024-03-20. The periods up to that date are then made sure
        // of, so the refusal concerns an earlier period and not a missing one.
        const QDateTime earlier(LoginDate.addMonths(-2), QTime(0, 0));
        schema::ensureAccountPeriods(fx.con, earlier.date());
        fx.con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, "
                                      "fstrMakePerSon, fdatMakeDate, fbitIsCheck, fstrCheckPerson, fdatCheckDate) values "
                                      "('TJD000001', '应收款', 'C1', '客户一', 10, '差额', :u, :d, 1, :u, :d)"),
                       {{"u", LoginUserName}, {"d", earlier}});
        auto *list = new TFinan_Adjust_ReceivableAndDue_ListFrm;
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        // Loads all adjustments, so the one from two months back is there at row 0 whatever the
        // list shows on opening.
        finance::OpenAllAdjustments(*list->dataSet());
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_AdjustReceivableAndDue_DocuFrm *>(w);
            clickMenuItem(c->FunBtn, c->FunPop, c->CheckItem);
            click(c->cancelBtn);
        });
        QVERIFY(testsupport::clickCell(list->DBGridEh1, 0, QStringLiteral("PICARR")));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(scalar(fx.con, QStringLiteral("select fbitIsCheck from YsYfAdjust")).toInt(), checked);
        QCOMPARE(fx.dlg.texts(Kind::Message),
                 checked ? QStringList{QStringLiteral("已经结帐,不能消审单据")} : QStringList());
        OptionList.remove(QStringLiteral("YbszCbm29"));
    }

    // Only the maker deletes an open adjustment; an audited one offers no delete.
    void adjustmentDeleteByMakerOnly_data()
    {
        // The columns are the maker written into the bill, the number of adjustments left and the
        // messages. The maker's own delete passes without any message in this list.
        QTest::addColumn<QString>("maker");
        QTest::addColumn<int>("left");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("another user") << "别人" << 1 << QStringList{"你不是此单据的制单人，无权删除"};
        QTest::newRow("the maker") << "测试员" << 0 << QStringList();
    }
    // The adjustment is open and dated on the login day, so the maker's name is what differs
    // between the two rows.
    void adjustmentDeleteByMakerOnly()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QFETCH(QString, maker);
        QFETCH(int, left);
        QFETCH(QStringList, messages);
        fx.con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (901, '测试员', 'u901', 'U'), (902, '别人', 'u902', 'U')"));
        fx.con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fdblBILLMoney, fstrMemo, fstrMakePerSon, "
                                      "fdatMakeDate, fbitIsCheck) values ('TJD000001', '应收款', 'C1', 10, '差额', :m, :d, 0)"),
                       {{"m", maker}, {"d", QDateTime(LoginDate, QTime(0, 0))}});
        auto *list = new TFinan_Adjust_ReceivableAndDue_ListFrm;
        QScopedPointer<QWidget> owner(list);
        QVERIFY(testsupport::activate(list));
        // An adjustment that is not audited is looked for with the box ticked.
        click(list->CheckBox1);
        QCOMPARE(list->dataSet()->recordCount(), 1);
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"), [&](QWidget *w) {
            auto *c = static_cast<TFinan_AdjustReceivableAndDue_DocuFrm *>(w);
            click(c->DelBtn);
            // A delete that went through closes the card by itself, whereas a refused one leaves
            // it open, and it must then be closed for the driver to finish.
            if (c->isVisible())
                click(c->cancelBtn);
        });
        // A deleted row leaves the list with the card, so the click is judged by what followed.
        testsupport::clickCell(list->DBGridEh1, 0, QStringLiteral("PICARR"));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(fx.dlg.texts(Kind::Message), messages);
        // Checked in the database, as the message alone does not prove that the row was kept or
        // removed.
        QCOMPARE(scalar(fx.con, QStringLiteral("select count(*) from YsYfAdjust")).toInt(), left);
    }

    // The last six characters of CTD202512000012 are 000012, shown as 12. The padded number is
    // trimmed first, then 000100 gives 100. The last six of CTD2025A are D2025A, which are not all
    // digits, so the number comes back whole, as does an empty one.
    void shortBillNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("serial") << "CTD202512000012" << "12";
        QTest::newRow("padded") << " TJD202401000100 " << "100";
        QTest::newRow("not six digits") << "CTD2025A" << "CTD2025A";
        QTest::newRow("empty") << "" << "";
    }
    // The same rule is used for transfers and adjustments, whose lists and cards show the serial
    // in place of the full number. It needs no database, so this test also runs where the others
    // are skipped.
    void shortBillNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QCOMPARE(finance::ShortBillNumber(number), shown);
    }
};

TAVREL_TEST(TransferAdjustmentTest);
#include "TransferAdjustmentTest.moc"
