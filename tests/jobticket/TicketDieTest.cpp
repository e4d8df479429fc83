#include "core/ColumnControl.h"
#include "core/LoginContext.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketDie_Rules.h"
#include "jobticket/Manu_TicketProcess.h"
#include "masterdata/BaseData_KnifeModel_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// openTicket stores this text in the ticket's part row and tickPart looks it up in the part list,
// so both must use the same value.
const QString Part = QStringLiteral("盒身");

// The expected values below rest on these rows: three dies in two classes, and 0012 as the highest
// serial of KH001, which makes KH001-0013 the next number. Adding a die here changes those counts
// and numbers.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('KH001', '华彩包装')"));
    con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname, fstr1, fbitSc) values ('12', '刀模', '印前', 1), "
                               "('20', '印刷', '印刷', 1)"));
    // Dies of the customer (one a copy with a suffix), one of another class.
    con.execute(QStringLiteral("insert into Dminfo (Dmid, fstrType, fstrGA, fstr1, fstrlength, fstrMemo) values "
                               "('KH001-0007', '刀版', '华彩包装', 'KH001', '300*200', '旧盒'), "
                               "('KH001-0012-2', '刀版', '华彩包装', 'KH001', '250*300', '复制'), "
                               "('KH002-0001', '刀版', '绿源茶业', 'KH002', '120*80', '茶盒')"));
}

// Reads the first row into a map whose keys are lower-cased, so callers must ask for "fstrbz" and
// not "fstrBz". With no row the map is empty, and its values then read as empty strings or zero.
QVariantMap row(db::Connection &con, const QString &sql, const QString &gzd = {})
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    QVariantMap m;
    if (r.next())
        for (const QString &name : r.record().names())
            m.insert(name.toLower(), r.value(name));
    return m;
}

// Gives -1 when no row comes back, so a failed read cannot pass for an expected count of 0.
int count(db::Connection &con, const QString &sql, const QString &gzd = {})
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    return r.next() ? r.value(0).toInt() : -1;
}

void clickButton(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the first item with exactly this text, at any depth. The item is unfolded and scrolled
// into view before its rectangle is read, because visualItemRect is relative to the viewport and a
// hidden item has no usable one.
void clickTree(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // By default a failed check in a helper leaves only the helper: the test is marked as failed,
    // but the caller's next line still runs.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTreeWidgetItem *item = found.first();
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

void tickPart(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // A click in the middle of the item may just make it current, as the check box sits at its
    // edge. Space then ticks the current item. The state is tested in between so that a part the
    // click has already ticked is not unticked again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
    if (found.first()->checkState() != Qt::Checked)
        QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCOMPARE(found.first()->checkState(), Qt::Checked);
}

// Clicks into the box, empties it with the keyboard and types the text.
void typeInto(QWidget *w, const QString &text)
{
    // The click has to give the box the focus, since typeKeys is not told which widget to type
    // into. An empty text just clears the box.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, w->height() / 2));
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    testsupport::typeKeys(text);
}

// Index 0 picks "新" and index 1 picks "旧". The choice is made in the drop-down list as a user
// would, so the list must be open and hold exactly these two entries.
void chooseNewOld(TManu_TicketProcessPnl *p, int index)
{
    clickButton(p->ComboBox15Btn);
    QVERIFY(p->sListBox->isVisible());
    QCOMPARE(p->sListBox->count(), 2);
    QTest::mouseClick(p->sListBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                      p->sListBox->visualItemRect(p->sListBox->item(index)).center());
}

void doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    // The single click makes the field's column current; the double click then finds its cell
    // through currentColumn, so the two cannot be swapped.
    QVERIFY(testsupport::clickCell(grid, row, field));
    widgets::GridView *v = grid->view();
    const QModelIndex idx = v->model()->index(row, grid->currentColumn());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(idx).center());
}

// Returns the die numbers in the order of the data set. It moves the cursor of the panel's own
// query and leaves it on the last die, so a test must select its row afterwards, not before.
QStringList listed(TManu_TicketProcessPnl *p)
{
    QStringList out;
    db::DataSet *d = p->DieQry;
    for (int i = 0; i < d->recordCount(); ++i) {
        d->moveTo(i);
        out << d->value(QStringLiteral("Dmid")).toString();
    }
    return out;
}

// Makes and saves a ticket with one product line and one part row, and returns its number, the GZD
// by which the tests find its rows. The number is there as soon as the master row is appended, so
// the part row can be written before the save.
QString openTicket(TManu_Printing_DocuFrm &w, db::Connection &con, ScriptedDialogService &dlg)
{
    w.show();
    w.master()->append();
    const QString no = w.ticketNo();
    w.AddItmClick();
    db::DataSet &d = *w.detail();
    if (!d.isEditing())
        d.edit();
    // These values come back later: customer, product id and product name in the stored die, and
    // the style 300*300*80 as the proposed size.
    d.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("KH001"));
    d.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("华彩包装"));
    d.setValue(QStringLiteral("fstrProductId"), QStringLiteral("CP01"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("月饼盒"));
    d.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("300*300*80"));
    d.setValue(QStringLiteral("fdblProductQuantity"), 1000);
    d.post();
    // Written straight to the table, past the window. The part and '正面' later appear joined as
    // "盒身-正面" in the ticket's die row.
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, Fdbl2, fstr5) "
                               "values (:g, 1, :b, 2000, 100, '正面')"),
                {{QStringLiteral("g"), no}, {QStringLiteral("b"), Part}});
    // The answer is set before the save so that a question asked on the way gets a yes. OpenBill
    // then loads the ticket again, with the part row that was inserted behind the window's back.
    dlg.answerYesNo(true);
    w.SaveCommand();
    w.OpenBill(no);
    return no;
}

// Writes a drawing file of the given bytes and returns its path.
QString drawingFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // The file name is fixed because addNewDie expects to find it in the stored die. The directory
    // belongs to the caller and must live until the add has read the file.
    const QString path = dir.filePath(QStringLiteral("KH001-0013.ai"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY must return from the test itself and the
// objects must live as long as the test does. The window is declared after the connection and the
// dialogs, so it is destroyed before them. The picker is set on the panel class but refers to this
// test's chosenFile, so each panel test has to install its own; while chosenFile is empty it
// answers like a cancelled dialog.
#define DIE_ENV                                                                                                        \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seed(con);                                                                                                         \
    OptionList.insert(QStringLiteral("YbszCbm28"), QStringLiteral("0"));                                               \
    ScriptedDialogService dlg;                                                                                         \
    TManu_Printing_DocuFrm w;                                                                                          \
    const QString no = openTicket(w, con, dlg);                                                                        \
    TManu_TicketProcessPnl *p = w.Process;                                                                             \
    QString chosenFile;                                                                                                \
    TManu_TicketProcessPnl::SetDieFilePicker([&chosenFile](QWidget *, QString *path) {                                \
        *path = chosenFile;                                                                                            \
        return !chosenFile.isEmpty();                                                                                  \
    });                                                                                                                \
    QVERIFY(testsupport::activate(&w))

// Qt Test feeds the rows of a slot ending in _data to the slot of the same name. Tests that need a
// database create their own, so no test sees the dies of another, and they can run in any order.
class TicketDieTest : public QObject
{
    Q_OBJECT
private slots:
    // The last part is cut as a copy suffix, so "KH001-0012-2" becomes "KH001-0012". "A-1-2" has
    // two hyphens as well but is too short to be cut, and the longer customer id shows that the
    // cut does not assume a five-character id.
    void numberBase_data()
    {
        QTest::addColumn<QString>("dmid");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "KH001-0007" << "KH001-0007";
        QTest::newRow("copy suffix") << "KH001-0012-2" << "KH001-0012";
        QTest::newRow("short, no cut") << "A-1-2" << "A-1-2";
        QTest::newRow("six-character id") << "KH0012-0009-2" << "KH0012-0009";
    }
    void numberBase()
    {
        QFETCH(QString, dmid);
        QFETCH(QString, base);
        QCOMPARE(dies::DieNumberBase(dmid), base);
    }

    // The next number among the dies numbered "customer id-": suffixes and other customers'
    // dies ignored, serials of other characters ignored, refused after 9999.
    void nextNumber_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("next");
        QTest::newRow("suffix cut") << QStringList{"KH001-0007", "KH001-0012-2"} << "KH001" << "KH001-0013";
        // "KH0012-0050" starts with "KH001" but not with "KH001-", so it does not count and the
        // numbering begins at 0001.
        QTest::newRow("first") << QStringList{"KH0012-0050"} << "KH001" << "KH001-0001";
        QTest::newRow("longer id") << QStringList{"KH0012-0009-2", "KH0012-0003"} << "KH0012" << "KH0012-0010";
        QTest::newRow("letters ignored") << QStringList{"KH001-00A9", "KH001-0002"} << "KH001" << "KH001-0003";
        // If the underscore worked as a LIKE wildcard, KX01-0009 would match too and the answer
        // would be 0010 instead of 0005.
        QTest::newRow("like chars taken as typed") << QStringList{"K_01-0004", "KX01-0009"} << "K_01" << "K_01-0005";
        QTest::newRow("used up") << QStringList{"KH001-9999"} << "KH001" << "";
    }
    void nextNumber()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, customer);
        QFETCH(QString, next);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // A new database for each data row, so the serials found are those of that row alone.
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        for (const QString &d : existing)
            sdb.con().execute(QStringLiteral("insert into Dminfo (Dmid, fstrType) values (:d, '刀版')"), {{QStringLiteral("d"), d}});
        QString refusal;
        QCOMPARE(dies::NextDieNumber(sdb.con(), customer, &refusal), next);
        // There is either a number or a refusal text, never both and never neither.
        QCOMPARE(refusal.isEmpty(), !next.isEmpty());
    }

    // With dies numbered per customer the panel takes the product line's customer and size and
    // proposes the next number; the list follows class and number.
    void openingProposes()
    {
        DIE_ENV;
        // DIE_ENV has set this option to 0, so it must be changed after the macro and before the
        // tree click that opens the boxes.
        OptionList.insert(QStringLiteral("YbszCbm28"), QStringLiteral("-1"));
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("刀模"));
        QCOMPARE(w.PageControl1->currentIndex(), 2);
        QCOMPARE(p->Boxes->currentWidget(), p->BfCpnl);
        QVERIFY(p->DBGridEh6->isVisible());
        QCOMPARE(p->GxLbls->text(), QStringLiteral("刀模"));
        QCOMPARE(p->DBEditEh4->text(), QStringLiteral("华彩包装"));
        QCOMPARE(p->Combobox14->text(), QStringLiteral("300*300*80"));
        // The highest serial of KH001 is 0012, taken from the copy KH001-0012-2, so 0013 follows.
        QCOMPARE(p->Edit1->text(), QStringLiteral("KH001-0013"));
        // The number narrows the class's dies: none carries 0013 yet.
        QVERIFY(listed(p).isEmpty());
        // The text is searched for inside the number. KH002-0001 contains "00" as well but stays
        // out through its class. The size box still reads 300*300*80, which neither listed die
        // has, so it does not narrow the list here.
        typeInto(p->Edit1, QStringLiteral("00"));
        QCOMPARE(listed(p), (QStringList{"KH001-0007", "KH001-0012-2"}));
        // Without the option the boxes stay empty.
        OptionList.insert(QStringLiteral("YbszCbm28"), QStringLiteral("0"));
        // Both boxes are cleared first, so that a class found after the click could only be a new
        // proposal and not the old text.
        typeInto(p->Edit1, QString());
        typeInto(p->DBEditEh4, QString());
        clickTree(w.GxTree, QStringLiteral("刀模"));
        QVERIFY(p->DBEditEh4->text().isEmpty());
        QCOMPARE(listed(p).size(), 3);
    }

    // A new die: the master row with its drawing and the ticket's die row, the boxes emptied.
    void addNewDie()
    {
        DIE_ENV;
        QTemporaryDir dir;
        // Must be set before the file button is clicked, because the picker reads the variable at
        // that moment.
        chosenFile = drawingFile(dir, QByteArray("%!PS-Adobe ai drawing"));
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("刀模"));
        chooseNewOld(p, 0);
        QCOMPARE(p->ComboBox15->text(), QStringLiteral("新"));
        // The class comes from the classes in use (tag 10) and narrows the list.
        clickButton(p->DBEditEh4Btn);
        QVERIFY(p->sListGrd->isVisible());
        // Three dies give two entries, as each class is listed once. The row is then located by
        // its value, so the test does not depend on the order of the classes.
        QCOMPARE(p->sListGrd->dataSet()->recordCount(), 2);
        QVERIFY(p->sListGrd->dataSet()->locate(QStringLiteral("fstrGA"), QStringLiteral("华彩包装")));
        QVERIFY(testsupport::clickCell(p->sListGrd, p->sListGrd->dataSet()->currentRow(), QStringLiteral("fstrGA")));
        QCOMPARE(p->DBEditEh4->text(), QStringLiteral("华彩包装"));
        QCOMPARE(listed(p).size(), 2);
        typeInto(p->Edit1, QStringLiteral("KH001-0013"));
        typeInto(p->Combobox14, QStringLiteral("300*300*80"));
        // The die file takes no typing: only its button fills it.
        typeInto(p->DBEditEh14, QStringLiteral("x.ai"));
        QVERIFY(p->DBEditEh14->text().isEmpty());
        clickButton(p->DBEditEh14Btn);
        QCOMPARE(p->DBEditEh14->text(), chosenFile);
        typeInto(p->Memo3, QStringLiteral("天地盖"));
        // The money box is still empty, so this first add is refused and the focus moves there.
        // The amount is then typed without clicking the box, which works only if the focus really
        // moved.
        clickButton(p->SpeedButton4);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("刀模估算金额不为空"));
        QCOMPARE(QApplication::focusWidget(), p->dmQtyEdt);
        testsupport::typeKeys(QStringLiteral("350"));
        clickButton(p->SpeedButton4);

        // The column names do not tell what is stored: fstrGzd keeps the ticket the die was made
        // for, fstr1 the customer, fstrSupplyId and fstrSupplyName the product, and fstrWidth the
        // drawing's file name without its folder.
        const QVariantMap d = row(con, QStringLiteral("select * from Dminfo where Dmid = 'KH001-0013'"));
        QCOMPARE(d.value("fstrlength").toString(), QStringLiteral("300*300*80"));
        QCOMPARE(d.value("fstrmemo").toString(), QStringLiteral("天地盖"));
        QCOMPARE(d.value("fstrga").toString(), QStringLiteral("华彩包装"));
        QCOMPARE(d.value("fstrtype").toString(), QStringLiteral("刀版"));
        QCOMPARE(d.value("fstrgzd").toString(), no);
        QCOMPARE(d.value("fstr1").toString(), QStringLiteral("KH001"));
        QCOMPARE(d.value("fstrsupplyid").toString(), QStringLiteral("CP01"));
        QCOMPARE(d.value("fstrsupplyname").toString(), QStringLiteral("月饼盒"));
        QCOMPARE(d.value("fstrwidth").toString(), QStringLiteral("KH001-0013.ai"));
        QCOMPARE(d.value("fimgattach").toByteArray(), QByteArray("%!PS-Adobe ai drawing"));
        QVERIFY(d.value("fdatcheckdate").toDateTime().isValid());

        const QVariantMap r = row(con, QStringLiteral("select * from WorkBillDMGx where GZD = :g"), no);
        QCOMPARE(r.value("fstrbj").toString(), Part + QStringLiteral("-正面"));
        QVERIFY(r.value("fstr2").isNull());
        QCOMPARE(r.value("fstrgx").toString(), QStringLiteral("刀模"));
        QCOMPARE(r.value("fstr3").toString(), QStringLiteral("刀模"));
        QCOMPARE(r.value("fstr10").toString(), QStringLiteral("KH001-0013"));
        QCOMPARE(r.value("fstr11").toString(), QStringLiteral("300*300*80"));
        QCOMPARE(r.value("fstr1").toString(), QStringLiteral("300*300*80"));
        QCOMPARE(r.value("fstr8").toString(), QStringLiteral("新"));
        // The die number is appended to the remark in brackets. reopenAndTake checks that it is
        // taken off again when the row is loaded.
        QCOMPARE(r.value("fstrbz").toString(), QStringLiteral("天地盖 (刀模编号:KH001-0013)"));
        QCOMPARE(r.value("fdbl1").toDouble(), 1.0);
        QCOMPARE(r.value("fdblcostqty").toDouble(), 1.0);
        QCOMPARE(r.value("fstrcostunit").toString(), QStringLiteral("块"));
        QCOMPARE(r.value("fdblcostmoney").toDouble(), 350.0);
        for (QLineEdit *e : {p->ComboBox15, p->Combobox14, p->Edit1, p->DBEditEh4, p->DBEditEh14, p->dmQtyEdt})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QVERIFY(p->Memo3->toPlainText().isEmpty());
        // The window's own list already shows the new row, without the ticket being opened again.
        QCOMPARE(w.PreQry->recordCount(), 1);
    }

    // Refusals in order, each writing nothing; an "旧" die writes only the ticket row.
    void refusals()
    {
        DIE_ENV;
        clickTree(w.GxTree, QStringLiteral("印刷")); // no part ticked: the tree refuses
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("刀模"));
        chooseNewOld(p, 0);
        // A number already stored.
        typeInto(p->Edit1, QStringLiteral("KH001-0007"));
        typeInto(p->Combobox14, QStringLiteral("300*200"));
        typeInto(p->dmQtyEdt, QStringLiteral("100"));
        clickButton(p->SpeedButton4);
        QCOMPARE(dlg.texts(Kind::Message).last(), GetDuplicateMsg(QStringLiteral("刀模编号")));
        // An unreadable drawing is refused before anything is written.
        chosenFile = QStringLiteral("/nonexistent/KH001-0020.ai");
        // Picking only puts the path into the box; the file is opened when the die is added. The
        // number is changed as well, since KH001-0007 would be refused as a duplicate.
        clickButton(p->DBEditEh14Btn);
        typeInto(p->Edit1, QStringLiteral("KH001-0020"));
        clickButton(p->SpeedButton4);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("刀模文件“KH001-0020.ai”不能读取"));
        // Three is the count of the seeded dies, so neither refused add has left one behind.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Dminfo")), 3);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g"), no), 0);
        // A money that is not a number.
        typeInto(p->dmQtyEdt, QStringLiteral("1x"));
        clickButton(p->SpeedButton4);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("成本金额不是有效的数字"));
        // "旧": the ticket row only, the drawing not even read.
        chooseNewOld(p, 1);
        typeInto(p->dmQtyEdt, QStringLiteral("80"));
        clickButton(p->SpeedButton4);
        // KH001-0020 is not among the stored dies, and adding it as "旧" does not put it there.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Dminfo")), 3);
        QCOMPARE(row(con, QStringLiteral("select fstr8, fdblCostMoney from WorkBillDMGx where GZD = :g"), no).value("fstr8").toString(),
                 QStringLiteral("旧"));
        // A finished ticket.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fstrStatus = '已审核', fbitIsCheck = 1 where GZD = :g"),
                    {{QStringLiteral("g"), no}});
        // The status was changed in the database only, so the ticket has to be loaded again for
        // the window to know of it. Part and process are then chosen anew.
        w.OpenBill(no);
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("刀模"));
        typeInto(p->dmQtyEdt, QStringLiteral("80"));
        clickButton(p->SpeedButton4);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        // The one row is that of the "旧" die added before the ticket was finished.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g"), no), 1);
    }

    // The die row fails after the die was stored (a money beyond the column): neither stays.
    void failureLeavesNothing()
    {
        DIE_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("刀模"));
        chooseNewOld(p, 0);
        typeInto(p->Edit1, QStringLiteral("KH001-0013"));
        typeInto(p->Combobox14, QStringLiteral("300*300*80"));
        // A valid number, so it passes the panel's own check and fails only when the database
        // stores the ticket row, which comes after the die.
        typeInto(p->dmQtyEdt, QStringLiteral("10000000000000"));
        // Counted before the click, so that exactly one new message can be proved whatever was
        // shown earlier.
        const int shown = dlg.texts(Kind::Message).size();
        clickButton(p->SpeedButton4);
        // The database's refusal reaches the application's handler.
        QCOMPARE(dlg.texts(Kind::Message).size(), shown + 1);
        QVERIFY(dlg.texts(Kind::Message).last() != GetDuplicateMsg(QStringLiteral("刀模编号")));
        // Both counts must be 0: the die and the ticket row are stored together or not at all.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Dminfo where Dmid = 'KH001-0013'")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g"), no), 0);
        // The boxes are kept for a corrected add.
        QCOMPARE(p->Edit1->text(), QStringLiteral("KH001-0013"));
        // Only the amount is corrected. The same number is accepted now, whereas a die left over
        // from the failed add would cause the duplicate message.
        typeInto(p->dmQtyEdt, QStringLiteral("350"));
        clickButton(p->SpeedButton4);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Dminfo where Dmid = 'KH001-0013'")), 1);
    }

    // Reopening a die row fills the boxes (remark without its number), a second add overwrites
    // the row with one number in its remark; a die taken from the list is an old one.
    void reopenAndTake()
    {
        DIE_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("刀模"));
        chooseNewOld(p, 0);
        typeInto(p->Edit1, QStringLiteral("KH001-0013"));
        typeInto(p->Combobox14, QStringLiteral("300*300*80"));
        typeInto(p->Memo3, QStringLiteral("天地盖"));
        typeInto(p->dmQtyEdt, QStringLiteral("350"));
        clickButton(p->SpeedButton4);
        // Remembered to show that the double click loads this very row: PreEditRow must hold its
        // fintID, and the next add then overwrites the row instead of adding a second one.
        const qint64 id = row(con, QStringLiteral("select fintID from WorkBillDMGx where GZD = :g"), no).value("fintid").toLongLong();
        doubleClickCell(w.PreGrd, 0, QStringLiteral("FstrGx"));
        QCOMPARE(p->Boxes->currentWidget(), p->BfCpnl);
        QCOMPARE(p->PreEditRow, id);
        QCOMPARE(p->dmQtyEdt->text(), QStringLiteral("350"));
        QCOMPARE(p->Memo3->toPlainText(), QStringLiteral("天地盖"));
        QCOMPARE(p->ComboBox15->text(), QStringLiteral("新"));
        QCOMPARE(p->Edit1->text(), QStringLiteral("KH001-0013"));
        QCOMPARE(p->Combobox14->text(), QStringLiteral("300*300*80"));
        // Added again as an old die at another price: the same row, one number in the remark.
        chooseNewOld(p, 1);
        // Zero is accepted as an amount; it is the empty box that is refused.
        typeInto(p->dmQtyEdt, QStringLiteral("0"));
        clickButton(p->SpeedButton4);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g"), no), 1);
        const QVariantMap r = row(con, QStringLiteral("select * from WorkBillDMGx where GZD = :g"), no);
        // If the number were not taken off on loading, the second add would append it again and
        // the remark would carry it twice.
        QCOMPARE(r.value("fstrbz").toString(), QStringLiteral("天地盖 (刀模编号:KH001-0013)"));
        QCOMPARE(r.value("fstr8").toString(), QStringLiteral("旧"));
        QCOMPARE(r.value("fdblcostmoney").toDouble(), 0.0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Dminfo where Dmid = 'KH001-0013'")), 1);

        // The size box narrows the list; a die taken from it fills the boxes as an old one.
        clickTree(w.GxTree, QStringLiteral("刀模"));
        // The size is searched for anywhere in the text: 300*200, 250*300 and 300*300*80 contain
        // "300", while 120*80 does not.
        typeInto(p->Combobox14, QStringLiteral("300"));
        QCOMPARE(listed(p), (QStringList{"KH001-0007", "KH001-0012-2", "KH001-0013"}));
        typeInto(p->Combobox14, QStringLiteral("250*"));
        QCOMPARE(listed(p), QStringList{"KH001-0012-2"});
        // Taken as a plain character, "%" is in no size, so the list is empty; as a wildcard it
        // would bring back all dies.
        typeInto(p->Combobox14, QStringLiteral("%"));
        QVERIFY(listed(p).isEmpty());
        // Only KH002-0001 with 120*80 matches, so row 0 of the grid is known to be that die.
        typeInto(p->Combobox14, QStringLiteral("120"));
        doubleClickCell(p->DBGridEh6, 0, QStringLiteral("Dmid"));
        QCOMPARE(p->Edit1->text(), QStringLiteral("KH002-0001"));
        QCOMPARE(p->Combobox14->text(), QStringLiteral("120*80"));
        QCOMPARE(p->Memo3->toPlainText(), QStringLiteral("茶盒"));
        QCOMPARE(p->DBEditEh4->text(), QStringLiteral("绿源茶业"));
        QCOMPARE(p->ComboBox15->text(), QStringLiteral("旧"));
    }

    void panelStatements_data()
    {
        // A statement is checked only if it has a row here, so a new die list needs one too.
        QTest::addColumn<QString>("sql");
        QTest::newRow("all") << jobticket::DiePanelSql();
        QTest::newRow("class") << jobticket::DiePanelClassSql();
        QTest::newRow("number") << jobticket::DiePanelNumberSql();
        QTest::newRow("size") << jobticket::DiePanelSizeSql();
        QTest::newRow("list") << dies::DieListSql();
        QTest::newRow("list by size") << dies::DieSizeFilterSql();
        QTest::newRow("list by class") << dies::DieClassFilterSql();
    }
    // No die list reads the drawings.
    void panelStatements()
    {
        QFETCH(QString, sql);
        // Two checks are needed because "select *" would fetch the drawing without naming its
        // column. The second one forbids any asterisk, so a count(*) in these statements would
        // fail as well.
        QVERIFY(!sql.contains(QStringLiteral("fImgAttach"), Qt::CaseInsensitive));
        QVERIFY(!sql.contains(QLatin1Char('*')));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included in this same file,
// below the class.
TAVREL_TEST(TicketDieTest);
#include "TicketDieTest.moc"
