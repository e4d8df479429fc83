// 常用规格: a new size from the size picker's new button, its fields following the type at once,
// the type field taking no keys, the posting checks of each type, 删除 leaving the card open, and
// the press size taken through the picker and the production sizes' drop-down; both engines.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelStyle.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/Syst_DailyStyleEdtFrm.h"
#include "masterdata/Syst_DailyStyle_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Presses the first tool button found inside the edit. A failed check in a helper marks the test
// as failed but returns only from the helper, so the caller carries on with its next line.
void clickEditButton(QLineEdit *edit)
{
    const QList<QToolButton *> buttons = edit->findChildren<QToolButton *>();
    QVERIFY(!buttons.isEmpty());
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
}

// Chooses a type as a user would: open the list with the edit's button, find the one item with
// exactly this text, click the middle of it. visualItemRect is in viewport coordinates, so the
// click has to go to the viewport and not to the list itself. The list must close on the choice.
void chooseType(TSyst_DailyStyleEdtFrm *card, const QString &type)
{
    clickEditButton(card->DBEditEh1);
    QVERIFY(card->ListBox1->isVisible());
    const QList<QListWidgetItem *> items = card->ListBox1->findItems(type, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(card->ListBox1->viewport(), Qt::LeftButton, {}, card->ListBox1->visualItemRect(items.first()).center());
    QVERIFY(!card->ListBox1->isVisible());
}

// Selecting the old text first makes the typed text replace it. For a widget that is no QLineEdit
// nothing is selected, and the keys simply go to it once it has the focus.
void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    testsupport::typeKeys(text);
}

// Registers a bare widget as the main window, carrying one action under the object name
// Base_StyleAct. The action is a child of the widget and is deleted with it. The destructor body
// runs before the member is destroyed, so the registered pointer is withdrawn while the widget
// still exists.
struct FakeMainWindow
{
    QWidget window;
    FakeMainWindow()
    {
        (new QAction(QStringLiteral("常用规格"), &window))->setObjectName(QStringLiteral("Base_StyleAct"));
        SetMainWindow(&window);
    }
    ~FakeMainWindow() { SetMainWindow(nullptr); }
};
} // namespace

class DailyStyleTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete SelStyleForm(); // kept for the program's life; each test has its own database
        // The order matters: the registered card shows the shared style data set, so the windows
        // go first, then the data set, and the connection last.
        ClearWindowRegistry();
        dailystyle::ReleaseStyleDataSet();
        SetCommonConnection(nullptr);
    }

    void newSizeFromPicker_data() { testsupport::addEngineRows(); }
    void newSizeFromPicker()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        // The edition follows the engine: Simple with SQLite, Full with PostgreSQL. The card's
        // SortEdt is expected only in the second case.
        SetEdition(db::Dialect(dialect) == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        FakeMainWindow main;
        RegisterMasterDataWindows();
        ScriptedDialogService dlg;
        bool checked = false;
        // The handler must be in place before the picker's button is clicked, because the card is
        // driven from inside that click. It returns 0 for a window that is not the card or cannot
        // be activated; checked then stays false and the test fails further down.
        dlg.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(w);
            if (!card || !testsupport::activate(card))
                return 0;
            // The Qt Test macros leave with a plain return, which does not fit a handler that
            // returns int. The inner lambda returns nothing, so a failed check ends only this
            // block, and the card is still hidden and the handler still gives a result.
            [&] {
                QCOMPARE(card->dataSet()->state(), db::DataSet::State::Insert);
                // isVisibleTo asks whether the field would show if the card does, so the answer
                // depends on the field and the parents below the card, not on the card's own
                // state.
                QCOMPARE(card->SortEdt->isVisibleTo(card), db::Dialect(dialect) == db::Dialect::PostgreSQL);
                QVERIFY(!card->PsEdt->isVisibleTo(card));
                // The three types are walked through on one unsaved record, so fields must also
                // disappear again: 生产 shows the cutting width and K but no press width, 销售 adds
                // pieces and press width, 采购 hides the cutting width and changes both labels.
                chooseType(card, QStringLiteral("生产"));
                QVERIFY(!card->PsEdt->isVisibleTo(card));
                QVERIFY(card->KlWidthEdt->isVisibleTo(card));
                QVERIFY(card->KsEdt->isVisibleTo(card));
                QVERIFY(!card->PressWidthEdt->isVisibleTo(card));
                chooseType(card, QStringLiteral("销售"));
                QVERIFY(card->PsEdt->isVisibleTo(card));
                QVERIFY(card->PressWidthEdt->isVisibleTo(card));
                QCOMPARE(card->WidthLab->text(), QStringLiteral("对应宽度"));
                chooseType(card, QStringLiteral("采购"));
                QCOMPARE(card->WidthLab->text(), QStringLiteral("宽幅(mm)"));
                QCOMPARE(card->LengthLab->text(), QStringLiteral("长度(mm)"));
                QVERIFY(!card->KlWidthEdt->isVisibleTo(card));
                // The type is chosen, never typed; Backspace changes nothing either.
                card->DBEditEh1->setFocus();
                testsupport::typeKeys(QStringLiteral("x"));
                testsupport::pressKey(Qt::Key_Backspace);
                QCOMPARE(card->dataSet()->value(QStringLiteral("fstr1")).toString(), QStringLiteral("采购"));
                typeInto(card->NameEdt, QStringLiteral("大度对开"));
                typeInto(card->WidthEdt, QStringLiteral("597"));
                // The width is 597 but the length is still empty, so this save must be refused
                // with a message. value(0) gives an empty string if no message came, which fails
                // the comparison instead of reading past the list.
                QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
                QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("对应长度不为空"));
                typeInto(card->LengthEdt, QStringLiteral("889"));
                QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
                // With the length 889 filled in, the second save posts the record; Browse shows
                // that no insert is pending any more.
                QCOMPARE(card->dataSet()->state(), db::DataSet::State::Browse);
                // Reached only when every check above has passed. It is tested again after the
                // click, which also catches a card that never opened.
                checked = true;
            }();
            card->hide();
            return 1;
        });
        TChoice_SelStyleFrm *picker = SelStyleForm();
        // The picker is opened for 销售 while the new size is saved as 采购. The stored row must carry
        // the type chosen on the card.
        picker->SizeUse = QStringLiteral("销售");
        QVERIFY(testsupport::activate(picker));
        QVERIFY(picker->NewBtn->isEnabled());
        QTest::mouseClick(picker->NewBtn, Qt::LeftButton);
        QVERIFY(checked);
        auto r = con.exec(QStringLiteral("select fstr1, fdblwidth, fdbllength from Base_Style where fstrStyleName = '大度对开'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("采购"));
        QCOMPARE(r.value(1).toDouble(), 597.0);
        QCOMPARE(r.value(2).toDouble(), 889.0);
        // Hidden, not deleted: cleanup deletes the picker.
        picker->hide();
    }

    // The checks of each type, in their order.
    void postingChecks_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("values"); // field=value pairs
        QTest::addColumn<QString>("message");
        // Each row is filled just far enough to reach one check, and an empty message means that
        // the record passes. Production with only fdblKlwidth=5 is stopped at the cutting length;
        // adding fdblKllength=5 moves it on to K. The row with the taken name has its sizes
        // filled, so nothing but the name can be refused.
        const struct { const char *row, *values, *message; } cases[] = {
            {"name taken", "fstrStyleName=A4彩页;fstr1=采购;fdblwidth=1;fdbllength=1", "名称已存在"},
            {"no width", "fstrStyleName=N;fstr1=采购;fdbllength=1", "对应宽幅不为空"},
            {"purchased complete", "fstrStyleName=N;fstr1=采购;fdblwidth=1;fdbllength=1", ""},
            {"production without cutting length", "fstrStyleName=N;fstr1=生产;fdblwidth=1;fdbllength=1;fdblKlwidth=5", "开料长度不为空"},
            {"production without K", "fstrStyleName=N;fstr1=生产;fdblwidth=1;fdbllength=1;fdblKlwidth=5;fdblKllength=5", "开数不为空"},
            {"sales without press width", "fstrStyleName=N;fstr1=销售;fdblwidth=1;fdbllength=1", "上机宽度不为空"},
            {"sales without pieces", "fstrStyleName=N;fstr1=销售;fdblwidth=1;fdbllength=1;fdbl2=3;fdbl1=3", "拼数不为空"},
            {"sales complete", "fstrStyleName=N;fstr1=销售;fdblwidth=1;fdbllength=1;fdbl2=3;fdbl1=3;fdblPs=2;fdblKs=2;fdblKlwidth=5;fdblKllength=5", ""},
        };
        // Crosses the eight cases with both engines, which gives sixteen rows with names such as
        // "sqlite no width".
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &c : cases)
                QTest::addRow("%s %s", engine, c.row)
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << QString::fromUtf8(c.values) << QString::fromUtf8(c.message);
    }
    void postingChecks()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, values);
        QFETCH(QString, message);
        db::Connection &con = sdb.con();
        // The record whose name the "name taken" case repeats. The other cases use N, which is
        // free.
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength) values ('A4彩页', '采购', 1, 1)"));
        db::Query q(&con, QStringLiteral("select * from Base_Style"));
        // The query is made editable by naming its table and key, so append can start a new
        // record. That record is never posted: the check has to judge it while it is still being
        // entered.
        q.setUpdateTable(QStringLiteral("Base_Style"));
        q.setKeyFields({QStringLiteral("fintID")});
        QVERIFY(q.open());
        QVERIFY(q.append());
        // Splits "fstr1=采购;fdblwidth=1" into pairs and each pair into field and value, so a value
        // may contain neither ';' nor '='. Numbers are handed over as text too.
        for (const QString &pair : values.split(u';')) {
            const QStringList kv = pair.split(u'=');
            q.setValue(kv[0], kv[1]);
        }
        QCOMPARE(dailystyle::CheckMessage(con, q), message);
    }

    // 删除 removes the size and keeps the card open on the next size.
    void deleteKeepsCardOpen_data() { testsupport::addEngineRows(); }
    void deleteKeepsCardOpen()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        ScriptedDialogService dlg;
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength) values "
                                   "('甲', '采购', 1, 1), ('乙', '采购', 2, 2)"));
        RegisterDailyStyleWindow();
        auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_DailyStyleEdtFrm")));
        QVERIFY(card);
        db::Query *ds = dailystyle::StyleDataSet();
        ds->open();
        // The card works on this shared data set, so its current record decides which size the
        // card shows. It is set to 甲 before the card is activated, and deleting then has to move
        // on to 乙.
        QVERIFY(ds->locate(QStringLiteral("fstrStyleName"), QStringLiteral("甲")));
        QVERIFY(testsupport::activate(card));
        QTest::mouseClick(card->DelBtn, Qt::LeftButton);
        QVERIFY(card->isVisible());
        QCOMPARE(card->NameEdt->text(), QStringLiteral("乙"));
        auto n = con.exec(QStringLiteral("select count(*) from Base_Style"));
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toInt(), 1);
        card->close();
    }

    // The press size: the picker's choice (K数 from fdblKs), then the production sizes' drop-down,
    // which is shown even after a cancelled picker.
    void pressSizeFromPickerAndDropDown_data()
    {
        // Each outcome runs on one engine only: accepting the picker on SQLite, cancelling it on
        // PostgreSQL.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("accept");
        QTest::newRow("sqlite accepted") << int(db::Dialect::SQLite) << true;
        QTest::newRow("postgres cancelled") << int(db::Dialect::PostgreSQL) << false;
    }
    void pressSizeFromPickerAndDropDown()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, accept);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        ScriptedDialogService dlg;
        // Two production sizes to choose from and the sales size 卡, which is the one being edited.
        // The production sizes differ in all their numbers, so the values found later tell which
        // of them was taken.
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength, fdblKlwidth, fdblKllength, fdblKs) "
                                   "values ('正度对开', '生产', 546, 787, 787, 1092, 2), ('大度四开', '生产', 444, 597, 889, 1194, 4), "
                                   "('卡', '销售', 90, 50, 0, 0, 0)"));
        RegisterDailyStyleWindow();
        auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_DailyStyleEdtFrm")));
        db::Query *ds = dailystyle::StyleDataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("fstrStyleName"), QStringLiteral("卡")));
        QVERIFY(testsupport::activate(card));
        QVERIFY(card->PressWidthEdt->isVisible());
        bool located = false;
        QString shownUse;
        // Moves to 大度四开 in both cases; only the result handed back differs. The findings are kept
        // in outer variables and checked after the click, since a Qt Test check cannot return from
        // a lambda that gives an int.
        dlg.onModal([&](QWidget *w) {
            auto *picker = qobject_cast<TChoice_SelStyleFrm *>(w);
            if (!picker)
                return 0;
            if (!testsupport::activate(picker))
                return 0;
            located = picker->dataSet()->locate(QStringLiteral("fstrStyleName"), QStringLiteral("大度四开"));
            shownUse = picker->use();
            picker->hide();
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        // One click covers both steps: the picker runs inside it, and when it is done the
        // drop-down list is left open.
        clickEditButton(card->PressWidthEdt);
        QVERIFY(located);
        // The card holds a sales size, yet the picker must offer production sizes, as the press
        // size is taken from one of those.
        QCOMPARE(shownUse, QStringLiteral("生产"));
        // The picked width 444 goes to fdbl2, the length 597 to fdbl1 and K 4 to fdblKs, while the
        // pieces in fdblPs are 0.
        if (accept) {
            QCOMPARE(ds->value(QStringLiteral("fdbl2")).toDouble(), 444.0);
            QCOMPARE(ds->value(QStringLiteral("fdbl1")).toDouble(), 597.0);
            QCOMPARE(ds->value(QStringLiteral("fdblKs")).toDouble(), 4.0);
            QCOMPARE(ds->value(QStringLiteral("fdblPs")).toDouble(), 0.0);
        }
        QVERIFY(card->DropGrd->isVisible());
        db::DataSet *rows = card->DropGrd->dataSet();
        QVERIFY(rows);
        // The row is searched by the name in column 0, so the test does not depend on the order of
        // the list; -1 means that it was not offered.
        int first = -1;
        for (int r = 0; r < rows->recordCount(); ++r)
            if (rows->valueAt(r, 0).toString() == QStringLiteral("正度对开"))
                first = r;
        QVERIFY(first >= 0);
        // Choosing a row closes the list, so clickCell may report failure although the click
        // worked. A hidden list is accepted here for that reason, and the next line requires it in
        // either case.
        QVERIFY(testsupport::clickCell(card->DropGrd, first, QStringLiteral("fstrStyleName")) || !card->DropGrd->isVisible());
        QVERIFY(!card->DropGrd->isVisible());
        // The drop-down's size replaces what the picker set: fdbl2 goes from 444 to 546 and K from
        // 4 to 2. It also brings the cutting size, 787 by 1092.
        QCOMPARE(ds->value(QStringLiteral("fdbl2")).toDouble(), 546.0);
        QCOMPARE(ds->value(QStringLiteral("fdblKlwidth")).toDouble(), 787.0);
        QCOMPARE(ds->value(QStringLiteral("fdblKllength")).toDouble(), 1092.0);
        QCOMPARE(ds->value(QStringLiteral("fdblKs")).toDouble(), 2.0);
        // The choices above were never saved; they are dropped before the card closes.
        ds->cancel();
        card->close();
    }

    // The size lists under the cutting and press widths show whole names: their one shown
    // column spans the list.
    void sizeListsShowWholeNames_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("press");
        QTest::newRow("purchased sizes") << int(db::Dialect::PostgreSQL) << false;
        QTest::newRow("production sizes") << int(db::Dialect::SQLite) << true;
    }
    void sizeListsShowWholeNames()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, press);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        ScriptedDialogService dlg;
        // Turns down any modal window, so that the press width's picker ends at once and the
        // drop-down list behind it can be looked at.
        dlg.onModal([](QWidget *) { return int(QDialog::Rejected); });
        // One purchased and one production size with longer names, so each of the two lists has
        // something to show, and 卡 as the record to edit.
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength, fdblKlwidth, fdblKllength, fdblKs) "
                                   "values ('正度全开787', '采购', 787, 1092, 0, 0, 0), ('正度对开546', '生产', 546, 787, 787, 1092, 2), "
                                   "('卡', '销售', 90, 50, 0, 0, 0)"));
        RegisterDailyStyleWindow();
        auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_DailyStyleEdtFrm")));
        db::Query *ds = dailystyle::StyleDataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("fstrStyleName"), QStringLiteral("卡")));
        QVERIFY(testsupport::activate(card));
        // The casts give both branches the common type QLineEdit, which the conditional expression
        // needs. The press width leads to the production sizes, the cutting width to the purchased
        // ones.
        clickEditButton(press ? static_cast<QLineEdit *>(card->PressWidthEdt) : static_cast<QLineEdit *>(card->KlWidthEdt));
        QVERIFY(card->DropGrd->isVisible());
        // The loop keeps the width of the last visible column. The count of exactly 1 checked
        // afterwards makes that the only one, so the width can be held against the whole list.
        int shown = 0, width = 0;
        for (int c = 0; c < card->DropGrd->columnCount(); ++c)
            if (card->DropGrd->column(c)->isVisible()) {
                ++shown;
                width = card->DropGrd->column(c)->width();
            }
        QCOMPARE(shown, 1);
        // The column may be up to 10 px narrower than the grid, whose width includes its frame: a
        // grid of 200 px needs a column of at least 190.
        QVERIFY2(width >= card->DropGrd->width() - 10, qPrintable(QStringLiteral("name column %1 of %2 px").arg(width).arg(card->DropGrd->width())));
        // No size was chosen in this test, so the record may not be in edit at all; cancel is
        // called only if it is.
        if (ds->isEditing())
            ds->cancel();
        card->close();
    }
};

TAVREL_TEST(DailyStyleTest);
#include "DailyStyleTest.moc"
