/*
 * Drives the job ticket window with mouse and keys to add, change and delete the items of its
 * prepress, printing and post-press panels, then checks both the gxb rows and the rebuilt
 * controls. FIELD_ENV builds the database, the catalogue and a saved ticket with one part ticked;
 * OPEN_PANEL then clicks the tree node that fills a panel. Commands go through pick(), which does
 * not return until the command's modal dialog is closed, so a ModalDriver handler or a scripted
 * answer has to be in place before it. Whether a command rebuilt the panel is read from
 * AdjustMode: a panel opened from the tree does not have it on every control, a rebuilt one does.
 */
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "core/ProcessPanelControls.h"
#include "jobticket/Manu_FieldItemDialogs.h"
#include "jobticket/Manu_FieldItems_Rules.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketProcess.h"
#include "platform/data/Connection.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using PanelKind = TManu_TicketProcessPnl::PanelKind;

namespace {
// The same name goes into the part row that openTicket inserts and into the list lookup of
// tickPart, so the two have to agree.
const QString Part = QStringLiteral("封面");

void exec(db::Connection &con, const char *sql)
{
    con.execute(QString::fromUtf8(sql));
}

// Prepress CTP出版 (11) with an input and a drop-down, the printing group (20) with two inputs,
// post-press 覆膜 (31) with a two-choice drop-down at position 2 and an input at position 1.
void seedCatalogue(db::Connection &con)
{
    exec(con, "insert into Customer (fstrCustomerID, fstrCustomerName) values ('C01', '华彩包装')");
    // The length of an id gives its level: two digits are a group, four an item, six a choice.
    // 310102 is thus the second choice of item 3101 in group 31.
    exec(con, "insert into gxb (fstrgxid, fstrgxname, fstr1, fbitSc) values "
              "('11', 'CTP出版', '印前', 1), ('20', '印刷', '印刷', 1), ('31', '覆膜', '印后', 1)");
    // In group 31 the positions run against the ids: 3102 has position 1 and 3101 position 2. An
    // order taken from the ids would therefore show up as wrong in the tests.
    exec(con, "insert into gxb (fstrgxid, fstrgxname, Edtleft, Edttop, EdtWidth, EdtHeight, Lblwidth, Lblleft, "
              "captionIsShow, fintPos, EdtName) values "
              "('1101', '网线', 60, 5, 80, 20, 40, 10, 0, 1, 'S1101'), ('1102', '版型', 200, 5, 80, 20, 40, 150, 0, 2, 'S1102'), "
              "('2001', '纸张', 60, 5, 80, 20, 40, 10, 0, 1, 'S2001'), ('2002', '克重', 200, 5, 80, 20, 40, 150, 0, 2, 'S2002'), "
              "('3101', '膜类', 60, 5, 80, 20, 40, 10, 0, 2, 'S3101'), ('3102', '厚度', 200, 5, 50, 20, 40, 150, -1, 1, 'S3102')");
    // Items with six-digit rows below them are the drop-downs, here 1102 and 3101. The printing
    // group gets none, so both of its items stay inputs.
    exec(con, "insert into gxb (fstrgxid, fstrgxname) values ('110201', '正版'), ('310101', '光膜'), ('310102', '哑膜')");
}

// Makes a ticket with one product line and one part, saves it and opens it again by its number, so
// that the window shows what the database holds. Returns that number.
QString openTicket(TManu_Printing_DocuFrm &w, db::Connection &con, ScriptedDialogService &dlg)
{
    w.show();
    w.master()->append();
    const QString no = w.ticketNo();
    w.AddItmClick();
    db::DataSet &d = *w.detail();
    // The new line may already be in edit state after AddItmClick, so edit() is called only if it
    // is not.
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C01"));
    d.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("华彩包装"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
    d.setValue(QStringLiteral("fdblProductQuantity"), 1000);
    d.post();
    // The part row goes in by plain SQL, past the window's own data sets; the OpenBill below is
    // what brings it into the window. GZD carries the ticket number that ties it to the ticket.
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, Fdbl2, fstr5, fbit5, "
                               "fdbl6, fdbl7) values (:g, 1, :b, 2000, 100, '双面', 1, 4, 2)"),
                {{QStringLiteral("g"), no}, {QStringLiteral("b"), Part}});
    // Set before the save, so that a yes/no question asked during it finds its answer.
    dlg.answerYesNo(true);
    w.SaveCommand();
    w.OpenBill(no);
    return no;
}

// Clicks the first node with exactly this text, at whatever depth. Only the direct parent is
// expanded, which is enough for a node one level below a top node.
void clickTree(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTreeWidgetItem *item = found.first();
    if (item->parent())
        item->parent()->setExpanded(true);
    // visualItemRect gives viewport coordinates, so the scroll has to come before the click point
    // is worked out. Otherwise the click could land outside the visible area.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

void tickPart(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
    // The click in the middle of the row may only select it. Space is pressed only if the tick is
    // still missing, since it would take away one that the click had set.
    if (found.first()->checkState() != Qt::Checked)
        QTest::keyClick(list->viewport(), Qt::Key_Space);
}

// Clicks into an edit and types, as a person does (the drop-down's own edit for a drop-down).
void typeInto(QWidget *w, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(w);
    // An editable drop-down takes its keys in an inner line edit, so the click has to go there;
    // any other widget is clicked itself.
    QWidget *target = combo && combo->lineEdit() ? combo->lineEdit() : w;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
    // Select all and delete make the typed text replace the old one. With an empty text this
    // leaves the field empty, which emptyAndCancelled needs for its missing caption.
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::pressKey(Qt::Key_Delete);
    testsupport::typeKeys(text);
}

// The node, the panel and the menu prefix of each panel kind.
struct PanelAt
{
    QString node;
    QWidget *panel;
    QString prefix;
};
// Post-press leaves the switch and is returned after it, so every path gives a value. A new kind
// without a case of its own would silently get the post-press panel too.
PanelAt panelAt(TManu_TicketProcessPnl *p, PanelKind k)
{
    switch (k) {
    case PanelKind::Prepress:
        return {QStringLiteral("CTP出版"), p->YqPnl, QStringLiteral("Yq")};
    case PanelKind::Printing:
        return {QStringLiteral("印刷"), p->ysGxPnl, QStringLiteral("Ys")};
    case PanelKind::PostPress:
        break;
    }
    return {QStringLiteral("覆膜"), p->GxPnl, QStringLiteral("Yh")};
}

QMenu *menuOf(TManu_TicketProcessPnl *p, PanelKind k)
{
    return k == PanelKind::Prepress ? p->YqMenu : k == PanelKind::Printing ? p->YsMenu : p->YhMenu;
}

// The command picked from the panel's right-click submenu.
void pick(TManu_TicketProcessPnl *p, PanelKind k, const char *item)
{
    // The actions are found by object name, prefix plus command: "Ys" and "EditItm" give
    // "YsEditItm". A misspelt command fails here by name instead of calling trigger on a null
    // pointer.
    QAction *a = menuOf(p, k)->findChild<QAction *>(panelAt(p, k).prefix + QLatin1String(item));
    QVERIFY2(a, item);
    a->trigger();
}

// Keeps the order in which RunTimeControls lists the controls. The tests read an item's place in
// the panel from first() and last() of this list.
QStringList controlNames(QWidget *panel)
{
    QStringList names;
    for (TYbRunTimeControl *c : processpanel::RunTimeControls(panel))
        names << c->widget()->objectName();
    return names;
}

// Gives nullptr when no control has the name, which deleteItem uses as its sign of removal. The
// comparison is case-sensitive, so S3102 and s3102 are different controls. Look a control up again
// after a command, as the panel may have been rebuilt.
QWidget *control(QWidget *panel, const QString &name)
{
    for (TYbRunTimeControl *c : processpanel::RunTimeControls(panel))
        if (c->widget()->objectName() == name)
            return c->widget();
    return nullptr;
}

bool allAdjusting(QWidget *panel)
{
    const auto controls = processpanel::RunTimeControls(panel);
    for (TYbRunTimeControl *c : controls)
        if (!c->AdjustMode)
            return false;
    // An empty panel counts as not adjusting; without this a rebuild that lost its controls would
    // pass as a good one.
    return !controls.isEmpty();
}

// Returns the first column as text in the order the query gives, so a test that compares ids needs
// its own "order by". Counts come back as text too, such as "3".
QStringList column(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    QStringList out;
    auto r = con.exec(sql, params);
    while (r.next())
        out << r.value(0).toString();
    return out;
}

// Fills the input-box dialog and closes it with its OK button.
std::function<void(QWidget *)> fillInput(const QString &caption, const QString &trailing)
{
    // The texts are captured by value because the handler runs later, when the dialog appears, and
    // may outlive the strings passed in.
    return [caption, trailing](QWidget *win) {
        auto *f = qobject_cast<TManu_LabelEdit_DocuFrm *>(win);
        QVERIFY(f);
        typeInto(f->CaptionEdt, caption);
        typeInto(f->TrailEdt, trailing);
        QTest::mouseClick(f->OkBtn, Qt::LeftButton);
    };
}

// Adds an input box through the panel's menu and its dialog.
void addInputByMenu(TManu_TicketProcessPnl *p, PanelKind k, const QString &caption)
{
    ModalDriver driver;
    // The handler has to be registered before pick(), which is held inside the modal dialog until
    // something closes it.
    driver.whenShown(QStringLiteral("TManu_LabelEdit_DocuFrm"), fillInput(caption, QString()));
    pick(p, k, "EditItm");
    QVERIFY2(driver.finished(), driver.report().constData());
}

// Focuses the item by a click, then picks "删除控件" and answers the question.
void deleteByMenu(TManu_TicketProcessPnl *p, PanelKind k, const QString &name, ScriptedDialogService &dlg, bool yes)
{
    QWidget *c = control(panelAt(p, k).panel, name);
    QVERIFY2(c, qPrintable(name));
    auto *combo = qobject_cast<QComboBox *>(c);
    // The menu command works on the focused control, so the click comes first. In an editable
    // drop-down it is the inner edit that takes the focus.
    QTest::mouseClick(combo && combo->lineEdit() ? combo->lineEdit() : c, Qt::LeftButton);
    dlg.answerYesNo(yes);
    pick(p, k, "DeleteItm");
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY2 have to return from the test itself and
// the objects must live on in its scope. Tests use con, dlg, w, p and sdb from here. The window is
// declared last of the owning objects, so it is destroyed before the dialog service, the session
// and the database row. The closing semicolon comes from the caller.
#define FIELD_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    testsupport::ClassScratchRow sdb##Row(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                    \
    QVERIFY2(sdb##Row.ok(), qPrintable(sdb##Row.error()));                                                          \
    testsupport::ScratchDb &sdb = sdb##Row.db();                                                                    \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seedCatalogue(con);                                                                                                \
    ScriptedDialogService dlg;                                                                                         \
    dlg.allowRealModalShows(true);                                                                                     \
    TManu_Printing_DocuFrm w;                                                                                          \
    openTicket(w, con, dlg);                                                                                           \
    TManu_TicketProcessPnl *p = w.Process;                                                                             \
    QVERIFY(testsupport::activate(&w));                                                                                \
    tickPart(w.PartChk, Part)

// Opens the panel of kind k by a click on its tree node.
#define OPEN_PANEL(k)                                                                                                  \
    const PanelAt at = panelAt(p, k);                                                                                  \
    clickTree(w.GxTree, at.node);                                                                                      \
    QVERIFY(!processpanel::RunTimeControls(at.panel).isEmpty())

// Every test here but joinChoices begins with FIELD_ENV and is skipped when there is no PostgreSQL
// server.
class FieldItemsTest : public QObject
{
    Q_OBJECT
private slots:
    // "输入框" on each panel adds an input under the open group with the next number, after the
    // group's items, named "S" + id; the panel is rebuilt with every item ready to be moved.
    void addInput_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("pos");
        // Each seeded group has two items at positions 1 and 2, so the next add gets number 03 and
        // position 3: after 1101 and 1102 comes 1103.
        QTest::newRow("prepress") << int(PanelKind::Prepress) << "1103" << 3;
        QTest::newRow("printing") << int(PanelKind::Printing) << "2003" << 3;
        QTest::newRow("post-press") << int(PanelKind::PostPress) << "3103" << 3;
    }
    void addInput()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(int, pos);
        FIELD_ENV;
        const auto k = PanelKind(kind);
        OPEN_PANEL(k);
        // Checked before the command as well, since otherwise the allAdjusting check after it
        // could hold without any rebuild.
        QVERIFY(!allAdjusting(at.panel));
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TManu_LabelEdit_DocuFrm"), fillInput(QStringLiteral("宽度"), QStringLiteral("mm")));
        pick(p, k, "EditItm");
        QVERIFY2(driver.finished(), driver.report().constData());
        auto r = con.exec(QStringLiteral("select fstrgxname, Edtcaption, captionIsShow, fintPos, EdtName, Edtleft, Edttop, "
                                         "EdtWidth from gxb where fstrgxid = :id"),
                          {{QStringLiteral("id"), id}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("宽度"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("mm"));
        QCOMPARE(r.value(2).toInt(), 0);
        QCOMPARE(r.value(3).toInt(), pos);
        QCOMPARE(r.value(4).toString(), QStringLiteral("S") + id);
        QVERIFY(r.value(7).toInt() > 0);
        QWidget *c = control(at.panel, QStringLiteral("S") + id);
        QVERIFY(c);
        // The new control has to lie wholly inside the panel, or a user could not reach it to move
        // it.
        QVERIFY(at.panel->rect().contains(c->geometry()));
        QVERIFY(allAdjusting(at.panel));
        // While the panel is being adjusted, an input box shows its caption as its text, so that
        // the user can tell which item is being moved.
        QCOMPARE(qobject_cast<QLineEdit *>(c)->text(), QStringLiteral("宽度"));
        // Rebuilt in position order on every panel, the new item last.
        QCOMPARE(controlNames(at.panel).last(), QStringLiteral("S") + id);
    }

    // "下拉框": the memo's lines become the choices in their order, an empty line an empty choice,
    // ids item + "01", "02"...; the rebuilt drop-down offers them.
    void addDropDown_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("two lines") << "光膜\n哑膜" << QStringList{"光膜", "哑膜"};
        QTest::newRow("empty line") << "光膜\n\n哑膜" << QStringList{"光膜", "", "哑膜"};
        // Enter after the last choice starts no further one.
        QTest::newRow("Enter after the last") << "光膜\n哑膜\n" << QStringList{"光膜", "哑膜"};
    }
    void addDropDown()
    {
        QFETCH(QString, memo);
        QFETCH(QStringList, choices);
        FIELD_ENV;
        OPEN_PANEL(PanelKind::PostPress);
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TManu_Combox_DocuFrm"), [memo](QWidget *win) {
            auto *f = qobject_cast<TManu_Combox_DocuFrm *>(win);
            typeInto(f->CaptionEdt, QStringLiteral("膜种"));
            QTest::mouseClick(f->ContentMemo->viewport(), Qt::LeftButton);
            // The split keeps empty parts: the memo "光膜\n哑膜\n" gives three, the last one empty.
            // The loop then presses Enter twice and types nothing after the second, just as a user
            // would leave it.
            const QStringList lines = memo.split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    testsupport::pressKey(Qt::Key_Return);
                testsupport::typeKeys(lines.at(i));
            }
            QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        });
        pick(p, PanelKind::PostPress, "ComboItm");
        QVERIFY2(driver.finished(), driver.report().constData());
        QStringList ids;
        // The expected ids pad the number to two digits, so three choices give 310301, 310302 and
        // 310303. The empty choice uses up a number like the others.
        for (int i = 1; i <= choices.size(); ++i)
            ids << QStringLiteral("3103%1").arg(i, 2, 10, QLatin1Char('0'));
        // The two underscores match exactly two more characters, which leaves out the row of item
        // 3103 itself.
        QCOMPARE(column(con, QStringLiteral("select fstrgxid from gxb where fstrgxid like '3103__' order by fstrgxid")), ids);
        // An empty choice may be stored as null; coalesce makes it compare equal to the empty
        // string in the list.
        QCOMPARE(column(con, QStringLiteral("select coalesce(fstrgxname, '') from gxb where fstrgxid like '3103__' "
                                            "order by fstrgxid")),
                 choices);
        auto *combo = qobject_cast<QComboBox *>(control(at.panel, QStringLiteral("S3103")));
        QVERIFY(combo);
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        QCOMPARE(offered, choices);
    }

    // The memo's lines joined as they are.
    void joinChoices_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("joined");
        QTest::newRow("two") << "A\nB" << "A|B";
        QTest::newRow("empty between") << "A\n\nB" << "A||B";
        // The carriage return must go along with the line feed, or it would stay at the end of the
        // choice as an invisible character.
        QTest::newRow("windows breaks") << "A\r\nB" << "A|B";
        QTest::newRow("one") << "A" << "A";
        QTest::newRow("break after the last") << "A\nB\n" << "A|B";
    }
    // Calls the rule directly, without window or database, so these rows also run where the other
    // tests of this class are skipped.
    void joinChoices()
    {
        QFETCH(QString, memo);
        QFETCH(QString, joined);
        QCOMPARE(jobticket::JoinChoices(memo), joined);
    }

    // An empty caption (or empty choices) ends the command: nothing added, the panel not rebuilt.
    // Closing the dialog without OK adds nothing but rebuilds. The dialog keeps its texts.
    void emptyAndCancelled()
    {
        FIELD_ENV;
        OPEN_PANEL(PanelKind::PostPress);
        // Counts the whole catalogue, groups and choices included, so a stray row of any level
        // would be noticed at the end.
        const int before = column(con, QStringLiteral("select fstrgxid from gxb")).size();
        {
            // Each driver has a block of its own, so it is gone before the next one is set up for
            // the following command.
            ModalDriver driver;
            driver.whenShown(QStringLiteral("TManu_LabelEdit_DocuFrm"), fillInput(QString(), QStringLiteral("mm")));
            pick(p, PanelKind::PostPress, "EditItm");
            QVERIFY2(driver.finished(), driver.report().constData());
        }
        QVERIFY(!allAdjusting(at.panel));
        {
            ModalDriver driver;
            // Here the caption is given but the memo is left untouched, so it is the empty choices
            // that end the command.
            driver.whenShown(QStringLiteral("TManu_Combox_DocuFrm"), [](QWidget *win) {
                auto *f = qobject_cast<TManu_Combox_DocuFrm *>(win);
                typeInto(f->CaptionEdt, QStringLiteral("膜种"));
                QTest::mouseClick(f->OkBtn, Qt::LeftButton);
            });
            pick(p, PanelKind::PostPress, "ComboItm");
            QVERIFY2(driver.finished(), driver.report().constData());
        }
        // Still not adjusting after two refused adds: neither of them has rebuilt the panel. The
        // third command below is the one that does.
        QVERIFY(!allAdjusting(at.panel));
        {
            ModalDriver driver;
            driver.whenShown(QStringLiteral("TManu_LabelEdit_DocuFrm"), [](QWidget *win) {
                auto *f = qobject_cast<TManu_LabelEdit_DocuFrm *>(win);
                // The texts typed the time before are still there.
                QCOMPARE(f->TrailEdt->text(), QStringLiteral("mm"));
                typeInto(f->CaptionEdt, QStringLiteral("长度"));
                // Closes without OK although the caption is filled in, so it is the way of closing
                // that keeps the item from being added.
                f->close();
            });
            pick(p, PanelKind::PostPress, "EditItm");
            QVERIFY2(driver.finished(), driver.report().constData());
        }
        QCOMPARE(column(con, QStringLiteral("select fstrgxid from gxb")).size(), before);
        QVERIFY(allAdjusting(at.panel));
    }

    // "删除控件" on a focused item asks first; yes removes the item with its choices.
    void deleteItem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("yes");
        QTest::newRow("prepress drop-down") << int(PanelKind::Prepress) << "1102" << true;
        QTest::newRow("printing input") << int(PanelKind::Printing) << "2001" << true;
        QTest::newRow("post-press drop-down") << int(PanelKind::PostPress) << "3101" << true;
        // The same item as the row before, answered with no. The checks compare with "yes", so
        // here they demand that the row and the control are still there.
        QTest::newRow("post-press, no") << int(PanelKind::PostPress) << "3101" << false;
    }
    void deleteItem()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(bool, yes);
        FIELD_ENV;
        const auto k = PanelKind(kind);
        OPEN_PANEL(k);
        deleteByMenu(p, k, QStringLiteral("S") + id, dlg, yes);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定删除吗？"));
        // Comparing the first four digits finds an item together with its choices: for 3101 the
        // rows 3101, 310101 and 310102. Choices left behind would make the list non-empty.
        const QStringList left =
            column(con, QStringLiteral("select fstrgxid from gxb where substr(fstrgxid, 1, 4) = :id"), {{QStringLiteral("id"), id}});
        QCOMPARE(left.isEmpty(), yes);
        QCOMPARE(control(at.panel, QStringLiteral("S") + id) == nullptr, yes);
        // The group and its other items stay.
        QCOMPARE(column(con, QStringLiteral("select fstrgxid from gxb where fstrgxid = :g"), {{QStringLiteral("g"), id.left(2)}}).size(), 1);
        QVERIFY(!processpanel::RunTimeControls(at.panel).isEmpty());
    }

    // Fixed controls, and an item whose name starts with a lower-case s, are refused.
    void systemControls_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("lowerCase");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete fixed") << "DeleteItm" << false << "系统控件，不能删除";
        QTest::newRow("modify fixed") << "ModifyItm" << false << "系统控件，不能修改";
        QTest::newRow("delete lower s") << "DeleteItm" << true << "系统控件，不能删除";
        QTest::newRow("modify lower s") << "ModifyItm" << true << "系统控件，不能修改";
    }
    void systemControls()
    {
        QFETCH(QString, command);
        QFETCH(bool, lowerCase);
        QFETCH(QString, message);
        FIELD_ENV;
        // Changed before the panel is opened. The name alone makes this item a system control; its
        // row is otherwise an ordinary seeded one.
        if (lowerCase)
            exec(con, "update gxb set EdtName = 's3102' where fstrgxid = '3102'");
        OPEN_PANEL(PanelKind::PostPress);
        if (lowerCase) {
            // A rebuild names the controls by EdtName: cancelling an add rebuilds.
            ModalDriver driver;
            driver.whenShown(QStringLiteral("TManu_LabelEdit_DocuFrm"), ModalDriver::closeWindow());
            pick(p, PanelKind::PostPress, "EditItm");
            QVERIFY2(driver.finished(), driver.report().constData());
            QWidget *c = control(at.panel, QStringLiteral("s3102"));
            QVERIFY(c);
            QTest::mouseClick(c, Qt::LeftButton);
        } else {
            // This edit belongs to the panel itself and has no row in the seeded catalogue, so it
            // stands for the fixed controls.
            QTest::mouseClick(p->MatQtyEdt, Qt::LeftButton);
        }
        const int before = column(con, QStringLiteral("select fstrgxid from gxb")).size();
        pick(p, PanelKind::PostPress, command.toLatin1().constData());
        QCOMPARE(dlg.texts(Kind::Message).last(), message);
        // The refusal has to come before the question; a user must not be asked about a control
        // that cannot be deleted.
        QVERIFY(!dlg.texts(Kind::YesNo).contains(QStringLiteral("确定删除吗？")));
        QCOMPARE(column(con, QStringLiteral("select fstrgxid from gxb")).size(), before);
    }

    // "修改控件": the dialog shows the item; a smaller position moves it ahead in the rebuilt
    // panel of every kind; the name and the hidden caption are stored. The position takes digits
    // only and Enter moves on.
    void modifyItem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        // Each row takes the item at position 2 of its group, so that moving it to position 0
        // visibly changes the order. For post-press that is 3101, not 3102.
        QTest::newRow("prepress") << int(PanelKind::Prepress) << "1102" << "修改";
        QTest::newRow("printing") << int(PanelKind::Printing) << "2002" << "修改工序";
        QTest::newRow("post-press") << int(PanelKind::PostPress) << "3101" << "修改工序";
    }
    void modifyItem()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, caption);
        FIELD_ENV;
        const auto k = PanelKind(kind);
        OPEN_PANEL(k);
        // Makes sure the item is not first yet; the same check after the command then proves a
        // move.
        QVERIFY(controlNames(at.panel).first() != QStringLiteral("S") + id);
        QWidget *c = control(at.panel, QStringLiteral("S") + id);
        auto *combo = qobject_cast<QComboBox *>(c);
        QTest::mouseClick(combo && combo->lineEdit() ? combo->lineEdit() : c, Qt::LeftButton);
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TManu_TechContentModify_DocuFrm"), [caption, id](QWidget *win) {
            auto *f = qobject_cast<TManu_TechContentModify_DocuFrm *>(win);
            QCOMPARE(f->windowTitle(), caption);
            const QRect screen = f->screen()->geometry();
            // The dialog opens a quarter across and a third down the screen. On a screen of 1920
            // by 1080 with its corner at 0,0 that is 480,360.
            QCOMPARE(f->pos(), QPoint(screen.left() + screen.width() / 4, screen.top() + screen.height() / 3));
            QCOMPARE(f->IdEdt->text(), id);
            QVERIFY(!f->IdEdt->isEnabled());
            QVERIFY(!f->HideChk->isChecked());
            typeInto(f->NameEdt, QStringLiteral("新名称"));
            testsupport::pressKey(Qt::Key_Return);
            QCOMPARE(f->focusWidget(), f->PosEdt);
            // The letter is dropped and the 0 kept. Position 0 is below the seeded 1, which is
            // what puts the item first after the rebuild.
            typeInto(f->PosEdt, QStringLiteral("a0"));
            QCOMPARE(f->PosEdt->text(), QStringLiteral("0"));
            testsupport::pressKey(Qt::Key_Return);
            QCOMPARE(f->focusWidget(), f->HideChk);
            testsupport::pressKey(Qt::Key_Space);
            QTest::mouseClick(f->OkBtn, Qt::LeftButton);
        });
        pick(p, k, "ModifyItm");
        QVERIFY2(driver.finished(), driver.report().constData());
        auto r = con.exec(QStringLiteral("select fintPos, fstrgxname, captionIsShow from gxb where fstrgxid = :id"),
                          {{QStringLiteral("id"), id}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        QCOMPARE(r.value(1).toString(), QStringLiteral("新名称"));
        // A ticked hide box is stored as -1, the value that the seeded item 3102 also has; an
        // unticked one is 0.
        QCOMPARE(r.value(2).toInt(), -1);
        QCOMPARE(controlNames(at.panel).first(), QStringLiteral("S") + id);
        QVERIFY(allAdjusting(at.panel));
        // The prepress panel hands the focus on to its memo after the change; the other two kinds
        // are not checked for this.
        if (k == PanelKind::Prepress)
            QCOMPARE(w.focusWidget(), p->Memo2);
    }

    // Without the catalogue right every command is refused before any dialog, nothing written.
    void noRight_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"EditItm", "ComboItm", "DeleteItm", "ModifyItm"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void noRight()
    {
        QFETCH(QString, command);
        FIELD_ENV;
        OPEN_PANEL(PanelKind::PostPress);
        QWidget main;
        // The right is the enabled state of an action looked up by its object name under the main
        // window. A disabled one is enough to refuse the commands.
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Base_AllBaseSetAct"));
        right->setEnabled(false);
        SetMainWindow(&main);
        QTest::mouseClick(control(at.panel, QStringLiteral("S3102")), Qt::LeftButton);
        // A yes stands ready on purpose: if the delete command did get as far as its question, it
        // would go through and the id list below would be short.
        dlg.answerYesNo(true);
        // No window is registered with this driver, as none of the commands may open a dialog.
        ModalDriver driver(2000);
        pick(p, PanelKind::PostPress, command.toLatin1().constData());
        // Reset before the checks, because a failing one returns at once and would leave the
        // global pointer on a window that is about to be destroyed.
        SetMainWindow(nullptr);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("没有修改工序资料的权限"));
        QVERIFY2(driver.finished(), driver.report().constData());
        // These are the twelve seeded ids in text order, where 310101 comes before 3102.
        QCOMPARE(column(con, QStringLiteral("select fstrgxid from gxb order by fstrgxid")),
                 (QStringList{"11", "1101", "1102", "110201", "20", "2001", "2002", "31", "3101", "310101", "310102", "3102"}));
    }

    // An item number is never handed out again: not after the newest item is deleted, not after an
    // older one is; a row's stored value of a deleted item meets no new item.
    void idsAfterDelete()
    {
        FIELD_ENV;
        OPEN_PANEL(PanelKind::PostPress);
        addInputByMenu(p, PanelKind::PostPress, QStringLiteral("甲"));
        QVERIFY(control(at.panel, QStringLiteral("S3103")));
        // First the newest item goes, then an older one. Counting the items or taking the highest
        // one left would hand out a used number; the next add has to give 3104.
        deleteByMenu(p, PanelKind::PostPress, QStringLiteral("S3103"), dlg, true);
        deleteByMenu(p, PanelKind::PostPress, QStringLiteral("S3102"), dlg, true);
        addInputByMenu(p, PanelKind::PostPress, QStringLiteral("乙"));
        QCOMPARE(controlNames(at.panel), (QStringList{"S3101", "S3104"}));
        // The stored text names the two deleted ids. Neither may find a control, or an old value
        // would turn up in the new item.
        QCOMPARE(processpanel::RestoreItemPairs(at.panel, QStringLiteral("3103=旧值\n3102=旧值")), 0);
    }

    // The 99th number is the last: a further add is refused with nothing written.
    void numbersRunOut()
    {
        // Reads on after a refused statement: a database of its own.
        testsupport::ownScratchDbForNextRow();
        FIELD_ENV;
        OPEN_PANEL(PanelKind::PostPress);
        // Puts the last number in directly, with 3103 to 3198 unused. The refusal thus shows that
        // gaps are not filled: the highest number decides.
        exec(con, "insert into gxb (fstrgxid, fstrgxname, fintPos, EdtName) values ('3199', '末项', 9, 'S3199')");
        addInputByMenu(p, PanelKind::PostPress, QStringLiteral("丙"));
        QVERIFY(dlg.texts(Kind::Message).last().contains(QStringLiteral("此工序的控件编号已用完")));
        // The three are 3101, 3102 and 3199. The length test leaves out the group row 31 and the
        // six-digit choices.
        QCOMPARE(column(con, QStringLiteral("select count(*) from gxb where length(fstrgxid) = 4 and fstrgxid like '31%'")),
                 QStringList{QStringLiteral("3")});
    }

    // Two users adding to one group at once: the second waits for the first's group lock and
    // gets the next number. A name used in two kinds resolves by the kind.
    void twoConnectionsAdding()
    {
        // Two connections: a database of its own.
        testsupport::ownScratchDbForNextRow();
        FIELD_ENV;
        OPEN_PANEL(PanelKind::PostPress);
        // A second group with the same name but another kind. It goes in after the tree click,
        // which found its node by name alone.
        exec(con, "insert into gxb (fstrgxid, fstrgxname, fstr1, fbitSc) values ('35', '覆膜', '印前', 0)");
        // The open transaction keeps the group lock of the first add until the commit below;
        // without it the second user would have nothing to wait for.
        con.begin();
        addInputByMenu(p, PanelKind::PostPress, QStringLiteral("甲"));
        QString otherId;
        // Runs the second add on a connection of its own. otherId is captured by reference and
        // written over there, so it may be read only after join().
        testsupport::SecondConnection other(sdb.settings(), [&otherId](db::Connection &c) {
            otherId = jobticket::AddEditItem(c, QStringLiteral("覆膜"), QStringLiteral("乙"), QStringLiteral("印后"), QString());
        });
        // Waits until the other side is either blocked or done, and the next line rules out done.
        // Committing earlier could let the test pass without the two ever meeting.
        QVERIFY(other.waitBlockedOrDone(con));
        QVERIFY(!other.finishedEarly());
        con.commit();
        QCOMPARE(other.join(), QString());
        // The first add has taken 3103, so the second gets 3104. A number read before the wait
        // would have been 3103 again.
        QCOMPARE(otherId, QStringLiteral("3104"));
        QCOMPARE(column(con, QStringLiteral("select fstrgxname from gxb where fstrgxid = '3103'")), QStringList{QStringLiteral("甲")});
        // The kind 印前 selects group 35 and not 31. That group has no items yet, so numbering
        // starts at 01 and gives 3501.
        QCOMPARE(jobticket::AddEditItem(con, QStringLiteral("覆膜"), QStringLiteral("丙"), QStringLiteral("印前"), QString()),
                 QStringLiteral("3501"));
    }
};

TAVREL_TEST(FieldItemsTest);
#include "FieldItemsTest.moc"
