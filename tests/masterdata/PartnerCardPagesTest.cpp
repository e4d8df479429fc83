/*
 * Exercises the customer and supplier cards the way a user does, by opening pages, typing, picking
 * from lists, saving and deleting, and then checks the outcome with plain SQL on the database.
 * Helpers seed one category and one partner of each kind, make a scratch database the common
 * connection, and open a card over the dataset that PartnerDataSet returns for the kind. Test
 * bodies derive table names, field names and codes from a PartnerKind, so one body can serve both
 * kinds. Order matters: seed rows and the edition are set before the card is opened, and the
 * connection has to outlive the card.
 */
#include "masterdata/BaseData_Partners.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/BaseData_InfoSetFrm.h"

#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include "tests/support/GridTyping.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QToolButton>
#include <QTest>

using partners::PartnerKind;
using testsupport::ScratchDb;

namespace {
// Makes a scratch connection the common one for the length of a scope. It is handed over by
// address, so the guard is declared after the database and before the card. Locals are destroyed
// in reverse order: the card goes first, then the common connection is cleared, then the database
// itself disappears.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Seeds category 0001 and partner number 0001 for both kinds. The later tests depend on these
// values: with KH0001 present, the next code drawn under prefix KH is KH0002, 旧名 is what a failed
// save must leave in the table, and 人民币 is the currency that the pick-only test shortens by a key
// press.
void addRows(db::Connection &con)
{
    con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values "
                               "('0001', '直接客户', 'KH')"));
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName, fstrBbtype, "
                               "Fstrobligate2, fstrPaymentCondition) values ('KH0001', '0001', '旧名', '人民币', '张三', '现结')"));
    con.execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0001', '纸张', 'ZZ')"));
    con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyName, fstrhb, fstrCgName, "
                               "fstrPaymentCondition, fstrCWTaxGroup) values ('ZZ0001', '0001', '旧名', '人民币', '李四', '现结', 'J1')"));
}

QString one(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}

// The card of a kind over the shared dataset, positioned on the partner's first row.
// Shows every message in a real box that takes the focus while it is open, as the program's
// message box does, and records it.
class FocusTakingDialogs : public ScriptedDialogService
{
public:
    // The base class records the text first, so the tests read messages through texts() as with
    // the plain scripted service. The box is shown without exec() and closes itself, so the caller
    // gets control back without an answer being scripted.
    void showMessage(const QString &text) override
    {
        ScriptedDialogService::showMessage(text);
        // Taken before the box opens, because afterwards the active window would be the box. It is
        // null when the program has no active window, and then there is nothing to hand the focus
        // back to.
        QWidget *back = QApplication::activeWindow();
        QDialog box;
        auto *ok = new QPushButton(QStringLiteral("确定"), &box);
        box.setModal(true);
        box.show();
        box.activateWindow();
        ok->setFocus();
        // QVERIFY returns from the function it stands in. On a timeout it leaves this override,
        // marks the test as failed and lets the caller continue; the box is a local, so it and its
        // child button are destroyed on that path too.
        QVERIFY(QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; }, 2000));
        box.close();
        if (back) {
            back->activateWindow();
            // Waiting here means the caller resumes with its own window active again. Without it,
            // the next simulated key could arrive while the window system is still switching
            // windows.
            QVERIFY(QTest::qWaitFor([back] { return QApplication::activeWindow() == back; }, 2000));
        }
    }
};

// Builds the card of the given kind, reopens the shared dataset and shows the card. The caller
// owns the returned pointer; the tests put it in a unique_ptr.
TPartnerCardFrm *openCard(PartnerKind kind)
{
    // The two branches have different pointer types, so one is cast to the base class to give the
    // conditional expression a common type.
    TPartnerCardFrm *card = kind == PartnerKind::Customer ? static_cast<TPartnerCardFrm *>(new TBaseData_CustomerCard_DocuFrm)
                                                          : new TBaseData_SupplierCard_DocuFrm;
    db::Query *ds = partners::PartnerDataSet(kind);
    // The dataset belongs to the kind and not to the card, so it may still be open from an earlier
    // card or test. Closing and opening it runs the query again on the current connection and
    // picks up rows seeded since.
    ds->close();
    ds->open();
    card->show();
    return card;
}

QString codeField(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID");
}

QString partnerTable(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("Customer") : QStringLiteral("Supply");
}

QString codeOf(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("KH0001") : QStringLiteral("ZZ0001");
}

// Crosses two dialects with two kinds, giving four rows such as "postgres/supplier". QFETCH finds
// a column by its name and type, and the values are streamed in the order in which the columns
// were added, so dialect has to come before kind.
void addKindRows()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("kind");
    for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
        for (int k : {int(PartnerKind::Customer), int(PartnerKind::Supplier)})
            QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres",
                          k == int(PartnerKind::Customer) ? "customer" : "supplier")
                << d << k;
}

// Types a text into every text column of the current child row.
QStringList fillRow(db::DataSet &rows, const QString &tag)
{
    // Collects the names of the columns written, so that a later check can visit exactly these
    // columns on another card.
    QStringList names;
    rows.edit();
    for (int i = 0; i < rows.fieldCount(); ++i) {
        db::Field *f = rows.field(i);
        const QString n = f->name().toLower();
        // The owner's code is left out because saving has to fill it in. Columns of other types
        // are skipped as well, since the sample is text.
        if (f->type() != QMetaType::QString || n == QLatin1String("fstrcustomerid") || n == QLatin1String("fstrsupplyid"))
            continue;
        // Quotes, a semicolon and a double dash would break a statement that pasted the value in
        // instead of binding it. The column index makes the texts differ, which reveals swapped
        // columns. With a one-letter tag the fixed part is 13 characters, so the cut at 15 keeps
        // an index of up to two digits: column 7 gets O'N "b" '; --7.
        f->setValue(QStringLiteral("O'N \"%1\" '; --%2").arg(tag).arg(i).left(15));
        names << f->name();
    }
    rows.post();
    return names;
}
} // namespace

// Qt Test runs the private slots as tests, takes the rows for a slot from its namesake ending in
// _data, and calls init and cleanup around each row. State set on the global login context or
// edition therefore lasts for one row.
class PartnerCardPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A superuser is logged in so that checks of rights do not stand in the way of the
        // behaviour under test; pagesNeedCode counts on this when it expects the finance page to
        // open.
        LoginUserId = QStringLiteral("7");
        IsSuperUser = true;
    }
    void cleanup()
    {
        // Runs after a failed row as well. Without it, a row that switched to the simple edition
        // would change which lists and locks the following tests see.
        ResetLoginContext();
        SetEdition(Edition::Full);
    }

    // The pages show six rows; only the filled ones are stored, in order, with the partner's code,
    // and every text (quotes too) reads back unchanged.
    void childrenSaved_data() { addKindRows(); }
    // Fills two rows with gaps around them, saves, reads them back through a second card, and then
    // empties one of them. This covers both the closing of gaps in fintOrder when storing and the
    // renumbering after a removal.
    void childrenSaved()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        const auto k = PartnerKind(kind);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        QVERIFY(card->openPage(TPartnerCardFrm::ContactsPage));
        QCOMPARE(card->ContactQry->recordCount(), 6);
        QVERIFY(card->openPage(TPartnerCardFrm::AddressesPage));
        QCOMPARE(card->AddressQry->recordCount(), 6);
        QMap<QString, QStringList> typed;
        for (db::Query *q : {card->ContactQry, card->AddressQry}) {
            // Positions count from zero, so the second and fifth of the six rows are filled. After
            // saving they have to be stored as fintOrder 1 and 2, with the blank rows before and
            // between them dropped.
            q->moveTo(1);
            // Keyed by object name and not by pointer, because the queries of the first card are
            // gone by the time the names are needed again.
            typed[q->objectName()] = fillRow(*q, QStringLiteral("b"));
            q->moveTo(4);
            fillRow(*q, QStringLiteral("e"));
        }
        QVERIFY(card->save());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        const QString owner = partners::ChildOwnerField(k);
        for (const QString &table : {partners::ContactTable(k), partners::AddressTable(k)}) {
            // The two counts work together. Two rows in total, and two rows that carry this
            // partner's code with order 1 or 2, leave no room for a stored blank row or one under
            // a foreign code.
            QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1").arg(table)), QStringLiteral("2"));
            QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1 where %2 = :c and fintOrder in (1, 2)")
                                        .arg(table, owner),
                         {{QStringLiteral("c"), codeOf(k)}}),
                     QStringLiteral("2"));
        }
        // Read back through a fresh card: the first stored row is the one typed as "b".
        card.reset(openCard(k));
        // Opening the contacts page alone is enough here: the loop below expects six rows in the
        // address query as well, so one page has to load both child sets.
        QVERIFY(card->openPage(TPartnerCardFrm::ContactsPage));
        for (db::Query *q : {card->ContactQry, card->AddressQry}) {
            QCOMPARE(q->recordCount(), 6);
            q->first();
            const QStringList names = typed.value(q->objectName());
            // Guards the loop below, which would pass without checking anything if the list of
            // names were empty.
            QVERIFY(names.size() >= 10);
            for (const QString &n : names) {
                const int i = q->findField(n)->index();
                // Rebuilds the typed text from the column's index. A value that landed in a
                // neighbouring column fails, because the number at its end would not match.
                QCOMPARE(q->value(n).toString(), QStringLiteral("O'N \"b\" '; --%1").arg(i).left(15));
            }
        }
        // A row emptied again is removed at the next save.
        card->ContactQry->first();
        card->ContactQry->edit();
        for (const QString &n : typed.value(QStringLiteral("ContactQry")))
            card->ContactQry->setValue(n, QString());
        card->ContactQry->post();
        QVERIFY(card->save());
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1").arg(partners::ContactTable(k))),
                 QStringLiteral("1"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select fintOrder from %1").arg(partners::ContactTable(k))),
                 QStringLiteral("1"));
    }

    // A child that cannot be written leaves the partner as it was in the database, still being
    // edited on the card with what was typed; nothing of the children is stored.
    void failingChildLeavesCard_data() { addKindRows(); }
    // Provokes a database error in the middle of a save and checks both sides afterwards: the
    // tables must show none of the save, while the card must keep what was typed so that the user
    // can correct it and save again.
    void failingChildLeavesCard()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        const auto k = PartnerKind(kind);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        const QString table = partners::ContactTable(k);
        // Two contacts of one name cannot both be written.
        sdb.con().execute(QStringLiteral("create unique index test_one_name on %1 (FstrLMName)").arg(table));
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        db::DataSet *ds = card->dataSet();
        const QString nameField = k == PartnerKind::Customer ? QStringLiteral("fstrCustomerName") : QStringLiteral("fstrSupplyName");
        ds->edit();
        ds->setValue(nameField, QStringLiteral("新名"));
        QVERIFY(card->openPage(TPartnerCardFrm::ContactsPage));
        QVERIFY(card->openPage(TPartnerCardFrm::AddressesPage));
        // Both rows get the same name. Taken singly either could be stored, but the second insert
        // violates the unique index.
        for (int row : {0, 1}) {
            card->ContactQry->moveTo(row);
            card->ContactQry->edit();
            card->ContactQry->setValue(QStringLiteral("FstrLMName"), QStringLiteral("同名"));
            card->ContactQry->post();
        }
        card->AddressQry->first();
        card->AddressQry->edit();
        card->AddressQry->setValue(QStringLiteral("fstrStreet"), QStringLiteral("一条街"));
        card->AddressQry->post();
        // One message is expected for the whole failed save, not one for each child or page. The
        // dataset must still be editing, as otherwise the new name would be lost or the second
        // save would have nothing to write.
        QVERIFY(!card->save());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), 1);
        QVERIFY(ds->isEditing());
        QCOMPARE(ds->value(nameField).toString(), QStringLiteral("新名"));
        // The trailing underscore keeps this variable from hiding the namespace partners, which is
        // used again a few lines below.
        const QString partners_ = partnerTable(k);
        // Partner, contacts and address are checked separately, because leaving out one of them
        // would hide a save that undoes just part of its work: the name is still 旧名 and both child
        // tables are empty.
        QCOMPARE(one(sdb.con(), QStringLiteral("select %1 from %2").arg(nameField, partners_)), QStringLiteral("旧名"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1").arg(table)), QStringLiteral("0"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1").arg(partners::AddressTable(k))),
                 QStringLiteral("0"));
        // Mended, the same save stores everything.
        card->ContactQry->moveTo(1);
        card->ContactQry->edit();
        card->ContactQry->setValue(QStringLiteral("FstrLMName"), QStringLiteral("另一个"));
        card->ContactQry->post();
        QVERIFY(card->save());
        QCOMPARE(one(sdb.con(), QStringLiteral("select %1 from %2").arg(nameField, partners_)), QStringLiteral("新名"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1").arg(table)), QStringLiteral("2"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from %1").arg(partners::AddressTable(k))),
                 QStringLiteral("1"));
    }

    // A new partner's children take the code the partner is finally saved under; deleting the
    // partner takes them along.
    void newPartnerAndDelete_data() { addKindRows(); }
    // Follows one partner from drawing a code to deletion. The contact is typed while the partner
    // is still unsaved, so its owner code cannot be fixed before the partner's final code is
    // known.
    void newPartnerAndDelete()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        const auto k = PartnerKind(kind);
        auto &con = sdb.con();
        UseConnection use(con);
        addRows(con);
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        db::DataSet *ds = card->dataSet();
        card->AddBtn->click();
        QCOMPARE(ds->state(), db::DataSet::State::Insert);
        // KH0001 or ZZ0001 exists from the seed, so choosing category 0001 proposes number 0002.
        card->chooseCategory(QStringLiteral("0001"));
        const QString expected = k == PartnerKind::Customer ? QStringLiteral("KH0002") : QStringLiteral("ZZ0002");
        QCOMPARE(ds->value(codeField(k)).toString(), expected);
        if (k == PartnerKind::Customer) {
            ds->setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("新客户"));
            ds->setValue(QStringLiteral("Fstrobligate2"), QStringLiteral("张三"));
        } else {
            ds->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("新供应商"));
            ds->setValue(QStringLiteral("fstrCgName"), QStringLiteral("李四"));
        }
        QVERIFY(card->openPage(TPartnerCardFrm::ContactsPage));
        card->ContactQry->first();
        card->ContactQry->edit();
        card->ContactQry->setValue(QStringLiteral("FstrLMName"), QStringLiteral("王"));
        card->ContactQry->post();
        // Another workstation takes the drawn code meanwhile: the partner and its contact move on.
        if (k == PartnerKind::Customer)
            con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName) "
                                       "values ('KH0002', '0001', '别人')"));
        else
            con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyName) "
                                       "values ('ZZ0002', '0001', '别人')"));
        // On failure, the recorded messages are printed, because they say why the card refused to
        // save.
        QVERIFY2(card->save(), qPrintable(dialogs.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        const QString saved = k == PartnerKind::Customer ? QStringLiteral("KH0003") : QStringLiteral("ZZ0003");
        QCOMPARE(ds->value(codeField(k)).toString(), saved);
        const QString contacts = partners::ContactTable(k), owner = partners::ChildOwnerField(k);
        // There is one contact in the table, so its owner column tells directly whether it
        // followed the partner to the new code or stayed behind under KH0002, which now belongs to
        // somebody else.
        QCOMPARE(one(con, QStringLiteral("select %1 from %2").arg(owner, contacts)), saved);

        // Delete: the question, then the partner and its contact are gone together.
        dialogs.answerYesNo(true);
        card->DelBtn->click();
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(one(con, QStringLiteral("select count(*) from %1").arg(contacts)), QStringLiteral("0"));
        QCOMPARE(one(con, QStringLiteral("select count(*) from %1 where %2 = :c").arg(partnerTable(k), codeField(k)),
                     {{QStringLiteral("c"), saved}}),
                 QStringLiteral("0"));
    }

    // A partner not in use may take another code: its contacts and addresses go with it, whether
    // their pages were opened or not.
    void codeChangeMovesChildren_data()
    {
        // Adds a third column to the usual two, giving eight rows. A card whose pages were not
        // opened has no child rows loaded, so moving them has to work in that state too.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("pagesOpened");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (int k : {int(PartnerKind::Customer), int(PartnerKind::Supplier)})
                for (bool opened : {false, true})
                    QTest::addRow("%s/%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres",
                                  k == int(PartnerKind::Customer) ? "customer" : "supplier",
                                  opened ? "pages opened" : "pages not opened")
                        << d << k << opened;
    }
    void codeChangeMovesChildren()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        QFETCH(bool, pagesOpened);
        const auto k = PartnerKind(kind);
        auto &con = sdb.con();
        UseConnection use(con);
        addRows(con);
        const QString owner = partners::ChildOwnerField(k);
        // The children are written by SQL and not through the card, so that in the "pages not
        // opened" rows the card has not touched them before the save. The parameter :c is bound
        // once and used for both contacts.
        con.execute(QStringLiteral("insert into %1 (%2, fintOrder, FstrLMName) values (:c, 1, '甲'), (:c, 2, '乙')")
                        .arg(partners::ContactTable(k), owner),
                    {{QStringLiteral("c"), codeOf(k)}});
        con.execute(QStringLiteral("insert into %1 (%2, fintOrder, fstrStreet) values (:c, 1, '一路')")
                        .arg(partners::AddressTable(k), owner),
                    {{QStringLiteral("c"), codeOf(k)}});
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        if (pagesOpened)
            QVERIFY(card->openPage(TPartnerCardFrm::ContactsPage));
        card->dataSet()->edit();
        card->dataSet()->setValue(codeField(k), QStringLiteral("XX0009"));
        // Nothing refers to this partner apart from its own children, so the changed code is
        // accepted and the save has to carry the children to XX0009.
        QVERIFY(card->save());
        // The seed gave two contacts and one address, and the same numbers are expected under the
        // new code. The check after the loop finds no contact under another code, so the contacts
        // were moved and not copied.
        for (const QString &table : {partners::ContactTable(k), partners::AddressTable(k)})
            QCOMPARE(one(con, QStringLiteral("select count(*) from %1 where %2 = 'XX0009'").arg(table, owner)),
                     table == partners::ContactTable(k) ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(one(con, QStringLiteral("select count(*) from %1 where %2 <> 'XX0009'").arg(partners::ContactTable(k), owner)),
                 QStringLiteral("0"));
    }

    // The contacts and addresses pages need a code; the finance page needs its right.
    void pagesNeedCode()
    {
        testsupport::ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY(sdb.ok());
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        for (auto k : {PartnerKind::Customer, PartnerKind::Supplier}) {
            std::unique_ptr<TPartnerCardFrm> card(openCard(k));
            card->dataSet()->insert();
            card->dataSet()->setValue(codeField(k), QString());
            // The index is set on the tab widget itself, as a click on a tab would do, instead of
            // going through openPage. The card has to notice the change and return to the overview
            // page.
            card->PageCtl->setCurrentIndex(TPartnerCardFrm::AddressesPage);
            QCOMPARE(card->PageCtl->currentIndex(), int(TPartnerCardFrm::OverviewPage));
            card->PageCtl->setCurrentIndex(TPartnerCardFrm::FinancePage);
            QCOMPARE(card->PageCtl->currentIndex(), int(TPartnerCardFrm::FinancePage));
            // The dataset outlives the card, so the unsaved record is dropped before the card goes
            // away.
            card->dataSet()->cancel();
        }
        // Two messages in total, one for each kind in loop order. As every round also opens the
        // finance page, the count shows as well that this page raised none for the empty code.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 (QStringList{QStringLiteral("请先输入客户"), GetRequiredMsg(QStringLiteral("供应商"))}));
    }

    // A partner used in the ledgers keeps its code and (full edition) currency; others may change
    // them.
    void inUseLock_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("usage"); // a statement that makes the partner used; empty: none
        QTest::addColumn<bool>("locked");
        // Eight cases, run on both dialects. The opening-balance case has no document at all and
        // just one figure that is not zero (5 and 0), which already has to count as use.
        const QList<std::tuple<const char *, int, bool, const char *, bool>> cases{
            {"customer used", int(PartnerKind::Customer), false,
             "insert into OWarehouseMaster (CKD, fstrCustomerID) values ('CKD202612000001', 'KH0001')", true},
            {"customer opening balance", int(PartnerKind::Customer), false,
             "insert into CustomerInit (fstrcustomerid, fdblqmsl, fdblqmykp) values ('KH0001', 5, 0)", true},
            {"customer unused", int(PartnerKind::Customer), false, "", false},
            {"supplier used", int(PartnerKind::Supplier), false,
             "insert into IWarehouseMaster (RKD, fstrSupplyID) values ('RKD202612000001', 'ZZ0001')", true},
            {"supplier unused", int(PartnerKind::Supplier), false, "", false},
            // The simple edition locks the code alone: its ledgers carry no currency.
            {"simple edition customer used", int(PartnerKind::Customer), true,
             "insert into OWarehouseMaster (CKD, fstrCustomerID) values ('CKD202612000001', 'KH0001')", true},
            {"simple edition supplier used", int(PartnerKind::Supplier), true,
             "insert into IWarehouseMaster (RKD, fstrSupplyID) values ('RKD202612000001', 'ZZ0001')", true},
            {"simple edition customer unused", int(PartnerKind::Customer), true, "", false},
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (const auto &[name, kind, simple, usage, locked] : cases)
                QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", name)
                    << d << kind << simple << QString::fromUtf8(usage) << locked;
    }
    // Compares the enabled state of the two boxes with the expected lock, then starts a new
    // partner from the same card to see the lock lifted.
    void inUseLock()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        QFETCH(bool, simple);
        QFETCH(QString, usage);
        QFETCH(bool, locked);
        const auto k = PartnerKind(kind);
        auto &con = sdb.con();
        UseConnection use(con);
        addRows(con);
        // The unused cases carry an empty text, which is no statement to run.
        if (!usage.isEmpty())
            con.execute(usage);
        // Set before the card is built, so that its construction and everything it does later see
        // the same edition.
        SetEdition(simple ? Edition::Simple : Edition::Full);
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        const QString currency = k == PartnerKind::Customer ? QStringLiteral("fstrBbtype") : QStringLiteral("fstrhb");
        QCOMPARE(card->edit(codeField(k))->isEnabled(), !locked);
        // Traced for a used partner: in the full edition both boxes are disabled; in the simple
        // edition the code is disabled and the currency stays enabled. For an unused partner both
        // are enabled in either edition.
        QCOMPARE(card->edit(currency)->isEnabled(), !locked || simple);
        if (locked)
            QVERIFY(card->edit(codeField(k))->toolTip().contains(QStringLiteral("已被系统调用")));
        // A new partner may take any code and currency.
        card->AddBtn->click();
        QVERIFY(card->edit(codeField(k))->isEnabled());
        QVERIFY(card->edit(currency)->isEnabled());
        card->dataSet()->cancel();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
    }

    // Each drop-down lists its code table; choosing a row writes its columns into the partner.
    void dropDowns_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("rows");       // rows offered (without a new-entry row)
        QTest::addColumn<bool>("newRow");    // the list ends with the new-entry row
        QTest::addColumn<QStringList>("written"); // field=value after choosing the first row
        const int C = int(PartnerKind::Customer), S = int(PartnerKind::Supplier);
        // Where a box appears twice, the editions differ. In the delivery cases the full edition
        // offers 快递, found on the customers themselves, while the simple one offers 自提 from the
        // DeliverGood table followed by the new-entry row. In the terms cases the simple edition
        // leaves Fstrfymc empty.
        const QList<std::tuple<const char *, int, bool, const char *, int, bool, QStringList>> cases{
            {"currency", C, false, "fstrBbtype", 2, false, {"fstrBbtype=美元"}},
            {"currency simple", C, true, "fstrBbtype", 2, true, {"fstrBbtype=美元"}},
            {"salesman", C, false, "Fstrobligate2", 1, false, {"Fstrobligate2=王五", "Fstrobligate1=S01"}},
            {"contact", C, false, "fstrCustomerContactName", 1, false,
             {"fstrCustomerContactName=赵", "fstOfficePhotoNumber=111", "fstOfficePhoneNumber2=222",
              "fstShoujiNumber=333", "fstrCustomerEmail=z@x", "fstrFxNumber=444"}},
            {"legal person", C, false, "fstrFaMan", 1, false, {"fstrFaMan=赵"}},
            {"property", C, false, "fstrProperty1", 1, false, {"fstrProperty1=重要"}},
            {"delivery", C, false, "fstr10", 1, false, {"fstr10=快递"}},
            {"delivery simple", C, true, "fstr10", 1, true, {"fstr10=自提"}},
            {"terms", C, false, "fstrPaymentCondition", 2, false,
             {"fstrPaymentCondition=月结30天", "fintDate=30", "Fstrfymc=按单据付款", "fdbl4=1"}},
            {"terms simple", C, true, "fstrPaymentCondition", 2, false,
             {"fstrPaymentCondition=月结30天", "fintDate=30", "Fstrfymc=", "fdbl4=1"}},
            {"output tax", C, false, "fstrCWTaxGroup", 1, false, {"fstrCWTaxGroup=X1", "fdbl5=13.46"}},
            {"supplier currency", S, false, "fstrhb", 2, false, {"fstrhb=美元"}},
            {"buyer", S, false, "fstrCgName", 1, false, {"fstrCgName=钱", "fstrCgid=C01"}},
            {"buyer simple", S, true, "fstrCgName", 1, true, {"fstrCgName=钱", "fstrCgid=C01"}},
            {"supplier contact", S, false, "fstrSupplyContactName", 1, false,
             {"fstrSupplyContactName=孙", "fstrlxrtel1=111", "fstrFaxNumber=444", "fstrRepresentative=333",
              "fstrLxrTel=222", "fstrSupplyEmail=s@x"}},
            {"supplier terms", S, false, "fstrPaymentCondition", 2, false,
             {"fstrPaymentCondition=月结30天", "fdbl4=30", "fstrPayDate=按单据付款", "fdbl5=1"}},
            {"input tax", S, false, "fstrCWTaxGroup", 1, false, {"fstrCWTaxGroup=J2", "fstrCWsl=13.4567"}},
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (const auto &[name, kind, simple, box, rows, newRow, written] : cases)
                QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", name)
                    << d << kind << simple << QString::fromUtf8(box) << rows << newRow << written;
    }
    // Opens one list, checks its size and last row, takes the first row and compares the fields
    // written with the expected pairs. The final save shows that the values taken from the list
    // can also be stored.
    void dropDowns()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        QFETCH(bool, simple);
        QFETCH(QString, box);
        QFETCH(int, rows);
        QFETCH(bool, newRow);
        QFETCH(QStringList, written);
        const auto k = PartnerKind(kind);
        auto &con = sdb.con();
        UseConnection use(con);
        addRows(con);
        // The rows include ones that must not be offered: a third payment condition marked 收款, a
        // tax code of the opposite type for each kind, a contact with a blank name and a contact
        // of KH0002. That is why terms lists two rows, and contact and tax list one each.
        for (const char *sql :
             {"insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh) values ('01', '美元', 'USD'), ('02', '人民币', 'RMB')",
              "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('S01', '王五')",
              "insert into Base_CusSx (FstrKhSxid, fstrKhSxName) values ('01', '重要')",
              "insert into DeliverGood (fstrDeliverId, fstrDeliverName) values ('01', '自提')",
              "update Customer set fstr10 = '快递'",
              "insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1) values "
              "('01', '月结30天', 30, '按单据付款', '付款', 1), ('02', '月结60天', 60, '按日期付款', '付款', 2), "
              "('03', '收款条件', 10, '按单据付款', '收款', 0)",
              "insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) values "
              "('1', 'X1', '销项税', '销项', 13.4567), ('2', 'J2', '进项税', '进项', 13.4567)",
              "insert into clerkinfo (fstrClerkID, fstrClerkName) values ('C01', '钱')",
              "insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName, fstrTelOne, fstrTelTwo, fstrMobile, "
              "fstrEmail, fstrFax) values ('KH0001', 1, '赵', '111', '222', '333', 'z@x', '444'), ('KH0001', 2, '', '', '', "
              "'', '', ''), ('KH0002', 1, '别家', '', '', '', '', '')",
              "insert into SupplyLMInfo (fstrSupplyID, fintOrder, FstrLMName, fstrTelOne, fstrTelTwo, fstrMobile, "
              "fstrEmail, fstrFax) values ('ZZ0001', 1, '孙', '111', '222', '333', 's@x', '444')"})
            con.execute(QString::fromUtf8(sql));
        SetEdition(simple ? Edition::Simple : Edition::Full);
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        card->showDropDown(box);
        db::DataSet *list = card->sListGrd->dataSet();
        QVERIFY(list);
        QVERIFY(card->sListGrd->isVisible());
        QCOMPARE(list->recordCount(), rows + (newRow ? 1 : 0));
        // The new-entry row is recognised by NewRowMarker in its first column and has to be last.
        // Where none is expected, the same comparison proves that it is absent.
        list->last();
        QCOMPARE(list->field(0)->value().toString() == NewRowMarker, newRow);
        // acceptDropDown takes the current row, so the list is moved back from its last row before
        // accepting.
        list->first();
        card->acceptDropDown();
        QVERIFY(!card->sListGrd->isVisible());
        db::DataSet *ds = card->dataSet();
        QVERIFY(ds->isEditing());
        for (const QString &w : written) {
            // The first section is the field name and the rest is the value, so "Fstrfymc=" asks
            // for an empty text.
            const QString field = w.section(u'=', 0, 0), value = w.section(u'=', 1);
            QVariant v = ds->value(field);
            // Texts and nulls are compared as they are, and a null equals an expected empty value.
            // Numbers go through double, so that 30 or 1 reads the same however the column's type
            // is delivered. The tax rate 13.4567 arrives as 13.46 in the customer's fdbl5 but
            // unrounded in the supplier's fstrCWsl.
            QCOMPARE(v.typeId() == QMetaType::QString || v.isNull() ? v.toString() : QString::number(v.toDouble()), value);
        }
        QVERIFY(card->save());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
    }

    // The status and the customer class come from fixed lists (the class adds the VIP sorts).
    void listBoxes_data() { testsupport::addEngineRows(); }
    // These fields use sListBox instead of the grid. The one widget serves both fields, so the
    // count of two for fstr7 also shows that the four classes listed before were cleared.
    void listBoxes()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        sdb.con().execute(QStringLiteral("insert into vipsort (fstrVip) values ('金卡')"));
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(PartnerKind::Customer));
        card->showDropDown(QStringLiteral("Fstr1"));
        QVERIFY(card->sListBox->isVisible());
        QStringList items;
        for (int i = 0; i < card->sListBox->count(); ++i)
            items << card->sListBox->item(i)->text();
        QCOMPARE(items, (QStringList{"普通直接客户", "普通间接客户", "VIP间接客户", "金卡"}));
        // Row 3 is the entry that came from vipsort, which shows that an added class can be chosen
        // like a fixed one.
        card->sListBox->setCurrentRow(3);
        card->acceptDropDown();
        QCOMPARE(card->dataSet()->value(QStringLiteral("Fstr1")).toString(), QStringLiteral("金卡"));
        card->showDropDown(QStringLiteral("fstr7"));
        QCOMPARE(card->sListBox->count(), 2);
        card->sListBox->setCurrentRow(1);
        card->acceptDropDown();
        QCOMPARE(card->dataSet()->value(QStringLiteral("fstr7")).toString(), QStringLiteral("潜在客户"));
        QVERIFY(!card->sListBox->isVisible());
    }

    // The customer class list opened from its box's button is walked with the arrow keys; Return
    // takes the item, Escape closes the list and keeps the class.
    void classListByKeys_data() { testsupport::addEngineRows(); }
    // Uses real clicks and keys, and therefore needs an active window. No VIP sort is seeded, so
    // the list holds the three fixed classes.
    void classListByKeys()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(PartnerKind::Customer));
        QVERIFY(testsupport::activate(card.get()));
        auto *box = card->edit(QStringLiteral("Fstr1"));
        QVERIFY(box);
        // The first click lands near the left edge, in the text and away from the button. The
        // button is looked up only after that, among those visible at that moment. A failed check
        // inside the lambda leaves the lambda and not the test.
        auto openList = [&] {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QToolButton *button = nullptr;
            for (QToolButton *b : box->findChildren<QToolButton *>())
                if (b->isVisible())
                    button = b;
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(card->sListBox->isVisible());
        };
        openList();
        // The open list must not take the focus. The arrow keys then arrive at the box, which has
        // to pass them on to the list.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        // Two steps down end on the third class, VIP间接客户, so the list has to open on its first
        // item.
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!card->sListBox->isVisible());
        QCOMPARE(card->dataSet()->value(QStringLiteral("Fstr1")).toString(), QStringLiteral("VIP间接客户"));
        openList();
        // Moving up selects another item in the list before Escape. The unchanged field shows that
        // a mere move writes nothing and that just Return takes the item.
        testsupport::pressKey(Qt::Key_Up);
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!card->sListBox->isVisible());
        QCOMPARE(card->dataSet()->value(QStringLiteral("Fstr1")).toString(), QStringLiteral("VIP间接客户"));
        card->dataSet()->cancel();
    }

    // A new partner's proposed code follows the class chosen last; a code typed by hand stays.
    void codeFollowsClass_data() { addKindRows(); }
    // Adds a second class with its own prefix and switches back and forth between the two. The
    // seeded partner pushes class 0001 to number 0002, while class 0002 has no partner yet and
    // starts at 0001.
    void codeFollowsClass()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        const auto k = PartnerKind(kind);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        if (k == PartnerKind::Customer)
            sdb.con().execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) "
                                             "values ('0002', '间接客户', 'JK')"));
        else
            sdb.con().execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) "
                                             "values ('0002', '油墨', 'YM')"));
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(k));
        // The combo box must contain both classes before chooseClass looks up their positions by
        // ID.
        card->reloadCategories();
        QVERIFY(testsupport::activate(card.get()));
        db::DataSet *ds = card->dataSet();
        card->AddBtn->click();
        // Walks to the class with arrow keys, because a change made by the user raises signals in
        // a combo box that setCurrentIndex does not. The direction is worked out anew at each
        // step, and the limit of five ends the loop if the keys have no effect.
        auto chooseClass = [&](const QString &id) {
            const int to = card->CategoryCmb->findData(id);
            QVERIFY(to >= 0);
            card->CategoryCmb->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 5 && card->CategoryCmb->currentIndex() != to; ++i)
                testsupport::pressKey(card->CategoryCmb->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(card->CategoryCmb->currentIndex(), to);
        };
        const bool customer = k == PartnerKind::Customer;
        chooseClass(QStringLiteral("0001"));
        QCOMPARE(ds->value(codeField(k)).toString(), customer ? QStringLiteral("KH0002") : QStringLiteral("ZZ0002"));
        chooseClass(QStringLiteral("0002"));
        QCOMPARE(ds->value(codeField(k)).toString(), customer ? QStringLiteral("JK0001") : QStringLiteral("YM0001"));
        auto *code = card->edit(codeField(k));
        QTest::mouseClick(code, Qt::LeftButton);
        // Selects the proposed code, so that the typed X9 replaces YM0001 or JK0001 instead of
        // being added to it.
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("X9"));
        // Leaving the box hands the typed code to the dataset. After that, the choice of class
        // 0001 would propose number 0002 again, and X9 has to withstand it.
        testsupport::pressKey(Qt::Key_Tab);
        chooseClass(QStringLiteral("0001"));
        QCOMPARE(ds->value(codeField(k)).toString(), QStringLiteral("X9"));
        ds->cancel();
    }

    // The supplier name offers the names in use; without a category it asks for one first.
    void supplierNameTypeAhead_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s/part", e) << d << "纸" << QStringList{"5000纸", "百分之50%纸"};
            // As an SQL pattern, 50% would also match 5000纸. That name is seeded for this purpose,
            // so offering it would mean that the percent sign was treated as a wildcard.
            QTest::addRow("%s/percent is a character", e) << d << "50%" << QStringList{"百分之50%纸"};
            QTest::addRow("%s/quote", e) << d << "O'" << QStringList{"O'Neil"};
            QTest::addRow("%s/none", e) << d << "钢" << QStringList{};
        }
    }
    // Has two parts on one card: a new supplier without a category, where a key brings the
    // warning, and the existing supplier, where typing brings the list of names.
    void supplierNameTypeAhead()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        sdb.con().execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyName) values "
                                         "('ZZ0002', '0001', '百分之50%纸'), ('ZZ0003', '0001', 'O''Neil'), "
                                         "('ZZ0004', '0001', '5000纸')"));
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(PartnerKind::Supplier));
        card->AddBtn->click();
        auto *name = card->edit(QStringLiteral("fstrSupplyName"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("x"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("请选择选择供应商分组")});
        card->dataSet()->cancel();
        // The seeded supplier has a category, so the warning does not apply to it. Its name is
        // emptied in the dataset, and reload brings the box in line before the search text goes
        // in.
        card->dataSet()->first();
        card->dataSet()->edit();
        card->dataSet()->setValue(QStringLiteral("fstrSupplyName"), QString());
        name->reload();
        name->setFocus();
        name->insert(typed);
        // Raised with the complete text, so the search sees a pattern such as 50% as a whole.
        emit name->textEdited(name->text());
        QCOMPARE(card->sListGrd->isVisible(), !offered.isEmpty());
        if (offered.isEmpty())
            return;
        QStringList names;
        db::DataSet *list = card->sListGrd->dataSet();
        for (list->first(); !list->eof(); list->next())
            names << list->field(0)->value().toString();
        // Joined into one text, so the order counts too and a mismatch prints both lists. 5000纸
        // has the highest code but is expected first, so the names are not listed by code.
        QCOMPARE(names.join(u'|'), offered.join(u'|'));
        list->first();
        card->acceptDropDown();
        QCOMPARE(card->dataSet()->value(QStringLiteral("fstrSupplyName")).toString(), offered.first());
        // Still the one warning from the first part; searching and accepting on the existing
        // supplier must not add another.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), 1);
        card->dataSet()->cancel();
    }

    void supplierNameWarnedOnce_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    // A name typed before the category: one warning per key, though the warning's box takes the
    // focus from the name box; nothing is saved meanwhile. A move to another box of the card
    // still saves the new supplier.
    void supplierNameWarnedOnce()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        FocusTakingDialogs dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(PartnerKind::Supplier));
        QVERIFY(testsupport::activate(card.get()));
        QTest::mouseClick(card->AddBtn, Qt::LeftButton);
        auto *name = card->edit(QStringLiteral("fstrSupplyName"));
        QVERIFY(name);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("a"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("请选择选择供应商分组")});
        // The warning's box has just been open, so the test waits until the name box has the focus
        // back before typing the next key.
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("b"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 (QStringList{QStringLiteral("请选择选择供应商分组"), QStringLiteral("请选择选择供应商分组")}));
        // Still inserting, so neither loss of focus stored the half-typed supplier.
        QCOMPARE(card->dataSet()->state(), db::DataSet::State::Insert);
        card->dataSet()->cancel();
    }

    // In the simple edition the new-entry row opens the code-table editor of the box's table; the
    // drop-down then lists the new entry, current, before the new-entry row again.
    void codeTableEditor_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        const int C = int(PartnerKind::Customer), S = int(PartnerKind::Supplier);
        // Each case names the table expected in the editor and a statement that stands in for the
        // user's entry there. The name 新币 is the same throughout, so one check fits the five
        // tables.
        const QList<std::tuple<const char *, int, const char *, const char *, const char *>> cases{
            {"currency", C, "fstrBbtype", "Bbtype", "insert into Bbtype (fstrBbCode, fstrBbName) values ('09', '新币')"},
            {"salesman", C, "Fstrobligate2", "Sale_SaleMan",
             "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('09', '新币')"},
            {"property", C, "fstrProperty1", "Base_CusSx", "insert into Base_CusSx (FstrKhSxid, fstrKhSxName) values ('09', '新币')"},
            {"delivery", C, "fstr10", "DeliverGood",
             "insert into DeliverGood (fstrDeliverId, fstrDeliverName) values ('09', '新币')"},
            {"buyer", S, "fstrCgName", "ClerkInfo", "insert into clerkinfo (fstrClerkID, fstrClerkName) values ('09', '新币')"},
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (const auto &[name, kind, box, table, insert] : cases)
                QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", name)
                    << d << kind << QString::fromUtf8(box) << QString::fromUtf8(table) << QString::fromUtf8(insert);
    }
    // Goes through one full round: open the list, accept the new-entry row, add a row while the
    // editor is open, and return to a refreshed list.
    void codeTableEditor()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        SetEdition(Edition::Simple);
        ScriptedDialogService dialogs;
        std::unique_ptr<TPartnerCardFrm> card(openCard(PartnerKind(kind)));
        card->showDropDown(box);
        db::DataSet *list = card->sListGrd->dataSet();
        QVERIFY(list && list->last());
        QCOMPARE(list->field(0)->value().toString(), NewRowMarker);
        QString shownFor;
        // Called in place of running the modal window, with that window as its argument. It notes
        // which table the editor was opened for, adds the entry behind the editor's back and
        // returns 1, the value of QDialog::Accepted. The captured locals are still alive, since
        // the call happens inside acceptDropDown.
        dialogs.onModal([&](QWidget *w) {
            if (auto *editor = qobject_cast<TBaseData_InfoSetFrm *>(w))
                shownFor = editor->TableName;
            sdb.con().execute(insert);
            return 1;
        });
        card->acceptDropDown();
        // Zero pending means that a modal window was in fact opened. Had it been of another class,
        // shownFor would be empty and the next comparison would fail.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(shownFor, table);
        QVERIFY(card->sListGrd->isVisible());
        // Fetched again because the list was rebuilt after the editor closed, and the earlier
        // pointer need not be the dataset now shown.
        list = card->sListGrd->dataSet();
        // Read without moving first: the new entry itself has to be the current row, so that the
        // user can accept it straight away.
        QCOMPARE(list->field(0)->value().toString(), QStringLiteral("新币"));
        list->last();
        QCOMPARE(list->field(0)->value().toString(), NewRowMarker);
    }

    // Boxes filled by their drop-downs refuse typing but let Backspace clear them.
    void pickOnlyBoxes()
    {
        testsupport::ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY(sdb.ok());
        UseConnection use(sdb.con());
        addRows(sdb.con());
        std::unique_ptr<TPartnerCardFrm> card(openCard(PartnerKind::Customer));
        auto *currency = card->edit(QStringLiteral("fstrBbtype"));
        currency->setFocus();
        // With the cursor behind the last character, Backspace removes exactly one: 人民币 becomes
        // 人民. At the start of the text it would have nothing to delete.
        currency->setCursorPosition(currency->text().size());
        QTest::keyClicks(currency, QStringLiteral("ab"));
        QCOMPARE(card->dataSet()->value(QStringLiteral("fstrBbtype")).toString(), QStringLiteral("人民币"));
        QTest::keyClick(currency, Qt::Key_Backspace);
        QCOMPARE(currency->text(), QStringLiteral("人民"));
        // The counter-check: the same two keys do arrive in a box that is free to type in, so the
        // refusal above is not due to lost key events.
        auto *name = card->edit(QStringLiteral("fstrenglish"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("ab"));
        QCOMPARE(name->text(), QStringLiteral("ab"));
        card->dataSet()->cancel();
    }
};

// The class is declared in a source file, so the meta-object code for its slots is included right
// below; without it, Q_OBJECT leaves undefined symbols at link time.
TAVREL_TEST(PartnerCardPagesTest);
#include "PartnerCardPagesTest.moc"
