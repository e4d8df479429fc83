/*
 * Checks the process catalogue through its windows and the rules behind them: what the tree shows,
 * adding, modifying and deleting a process, where the dialogs open, who may maintain it, and how
 * the simple edition differs. Typically a test makes a scratch database current through
 * UseConnection, seeds it and only then builds the catalogue window. It then calls a command or a
 * rule and compares the gxb and gxprice tables with the tree and the messages. Dialogs are
 * answered by handlers that must be queued before the command that opens them.
 */
#include "core/ColumnControl.h"
#include "core/Edition.h"
#include "database/Schema.h"
#include "core/MainWindowService.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "tests/masterdata/TechnicsFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using testsupport::ScratchDb;
using namespace technicstest;
using Kind = ScriptedDialogService::Kind;

namespace {
// Walks the tree depth first, top to bottom, so a comparison with the result checks the order of
// the processes as well as which ones are there.
QStringList treeCodes(widgets::CategoryTree *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << tree->NodeCode(*it);
    return out;
}

// Selects a process as a click would: it sets the current item and then calls TreeClick()
// directly, so that the window takes up the process and its items. An unknown code gives false and
// leaves the selection as it was.
bool selectNode(TBaseData_TechnicsManage_ListRepFrm &w, const QString &code)
{
    QTreeWidgetItem *node = w.ZolmDBTree1->findNode(code);
    if (!node)
        return false;
    w.ZolmDBTree1->setCurrentItem(node);
    w.TreeClick();
    return true;
}

// The flags default to ticked, so a test names only the stage it cares about.
technics::ProcessFields fieldsOf(const QString &stage, bool sc = true, bool bj = true, bool dispatch = true)
{
    technics::ProcessFields f;
    f.stage = stage;
    f.production = sc;
    f.quotation = bj;
    f.dispatch = dispatch;
    return f;
}

// Calls row once for each engine with its name and dialect number. It serves tests whose data has
// more columns than the engine; row itself adds the QTest rows.
void addRows(const std::function<void(const char *, int)> &row)
{
    for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
        row(d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", d);
}
} // namespace

class TechnicsCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    // The edition is global. Setting it before and after each test means that a test may switch to
    // the simple edition and leave at a failed QVERIFY without affecting the next one.
    void init() { SetEdition(Edition::Full); }
    void cleanup() { SetEdition(Edition::Full); }

    // A process is protected when its name is a part of the text "S印刷,版材,菲林".
    void protectedSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isProtected");
        QTest::newRow("印刷") << "印刷" << true;
        QTest::newRow("版材") << "版材" << true;
        QTest::newRow("菲林") << "菲林" << true;
        QTest::newRow("S印刷") << "S印刷" << true;
        QTest::newRow("padded") << " 菲林 " << true;
        QTest::newRow("a part of a name") << "版" << true;
        QTest::newRow("菲林输出") << "菲林输出" << false;
        QTest::newRow("模切") << "模切" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "  " << false;
    }
    // The name is looked up in the text, not the text in the name: 版 is found in 版材 and counts,
    // 菲林输出 is longer than 菲林 and does not. Blanks around the name do not matter. A blank or empty
    // name has to be ruled out separately, because an empty string is contained in every text.
    void protectedSet()
    {
        QFETCH(QString, name);
        QFETCH(bool, isProtected);
        QCOMPARE(technics::IsSystemProcess(name), isProtected);
    }

    // The tree shows processes only: two-character codes, never "99".
    void treeShowsProcesses_data() { testsupport::addEngineRows(); }
    void treeShowsProcesses()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        QCOMPARE(treeCodes(w.ZolmDBTree1), (QStringList{"01", "02", "04", "05", "08"}));
        QVERIFY(selectNode(w, QStringLiteral("05")));
        QCOMPARE(w.CurrentProcessName, QStringLiteral("覆膜"));
        QCOMPARE(w.bomQry->recordCount(), 4);
        // The price card opens on a new item of the selected process, or on the grid's item.
        ScriptedDialogService dialogs;
        QStringList seen;
        // Notes which process, item and state the card was opened with, then rejects it. It is
        // queued once for each opening. A new item shows an empty item name and Insert, an
        // existing one its name and Browse.
        auto look = [&seen](QWidget *win) {
            auto *card = qobject_cast<TBaseData_TechnicsManage_DocuFrm *>(win);
            if (card)
                seen << card->ProcessId + u'|' + card->ProcessName + u'|' + card->ProcessStage + u'|' + card->ItemName + u'|'
                            + QString::number(int(card->ItemQry->state()));
            return int(QDialog::Rejected);
        };
        dialogs.onModal(look);
        w.NewItemExecute();
        w.bomQry->moveTo(1);
        dialogs.onModal(look);
        w.OpenItemExecute();
        QCOMPARE(seen, (QStringList{QStringLiteral("05|覆膜|印后||%1").arg(int(db::DataSet::State::Insert)),
                                    QStringLiteral("05|覆膜|印后|哑膜|%1").arg(int(db::DataSet::State::Browse))}));
        // Refresh lists every item; the grid keeps them until a node is clicked.
        w.RefreshExecute();
        QCOMPARE(w.bomQry->recordCount(), 5);
        w.close();
        // The price card is a shared instance and not a local like the list, so it is deleted by
        // hand while this test's database is still there.
        delete TBaseData_TechnicsManage_DocuFrm::instance();
    }

    // Adding: the row and its fields, or nothing at all.
    void addProcess_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("inTree");
        QTest::addColumn<QList<int>>("layout"); // Edtleft, Edttop, Lblleft
        QTest::addColumn<QString>("message");
        // The columns added and inTree can differ: 0502 is stored as a field item of 05 but the
        // tree does not show it, and the refused duplicate 05 is still in the tree as the old
        // process. Codes of two and four characters pass, 123 has three and is refused, 7701 fails
        // because there is no 77. The stage 印刷 gets the layout 30, 8, 5; the other two stages get
        // 33, 15, 2.
        addRows([](const char *e, int d) {
            QTest::addRow("%s post-press", e) << d << "12" << " 糊盒 " << "印后" << true << true << QList<int>{33, 15, 2} << "";
            QTest::addRow("%s prepress", e) << d << "13" << "晒版" << "印前" << true << true << QList<int>{33, 15, 2} << "";
            QTest::addRow("%s printing", e) << d << "14" << "专色印刷" << "印刷" << true << true << QList<int>{30, 8, 5} << "";
            QTest::addRow("%s field item", e) << d << "0502" << "膜类" << "印后" << true << false << QList<int>{33, 15, 2} << "";
            QTest::addRow("%s duplicate code", e) << d << "05" << "新覆膜" << "印前" << false << true << QList<int>{} << "此节点已存在！";
            QTest::addRow("%s bad code", e) << d << "123" << "错码" << "印后" << false << false << QList<int>{} << "请按照编码规则:222进行输入！";
            QTest::addRow("%s no parent", e) << d << "7701" << "无父" << "印后" << false << false << QList<int>{} << "没有找到相应的父节点！";
            QTest::addRow("%s no stage", e) << d << "15" << "无类型" << "" << false << false << QList<int>{} << technics::StageMissingText;
        });
    }
    void addProcess()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, stage);
        QFETCH(bool, added);
        QFETCH(bool, inTree);
        QFETCH(QList<int>, layout);
        QFETCH(QString, message);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        const int before = count(con, QStringLiteral("select count(*) from gxb"));
        TBaseData_TechnicsAddFrm dlg(&w);
        dlg.CodeEdt->setText(code);
        dlg.NameEdt->setText(name);
        // findText gives -1 for a stage that is not in the list, and index -1 leaves the box
        // without a choice.
        dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(stage));
        QCOMPARE(dlg.CheckBox1->isChecked(), true); // dispatching is ticked for a new process
        QCOMPARE(dlg.ConfirmBtnClick(), added);
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxb")), before + (added ? 1 : 0));
        QCOMPARE(w.ZolmDBTree1->findNode(code) != nullptr, inTree);
        // A refusal may come as either kind of message, so both lists are joined and must hold one
        // text in total.
        if (!message.isEmpty())
            QCOMPARE(dialogs.texts(Kind::Message) + dialogs.texts(Kind::Plain), QStringList{message});
        if (added) {
            auto r = con.exec(QStringLiteral("select fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3, captionIsShow, EdtName,"
                                             " Edtleft, Edttop, Lblleft, EdtHeight, EdtWidth, Lblwidth from gxb where fstrGxId = :c"),
                              {{QStringLiteral("c"), code}});
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toString(), name.trimmed());
            QCOMPARE(r.value(1).toString(), stage);
            // In the full edition the sort key is the code itself; simpleEditionAdd expects none.
            QCOMPARE(r.value(2).toString(), code);
            QCOMPARE(r.value(3).toInt(), 0); // production not ticked in the dialog
            // The dispatching tick is kept as text: -1 when ticked, 0 when not, as modifyProcess
            // shows.
            QCOMPARE(r.value(5).toString(), QStringLiteral("-1"));
            QCOMPARE(r.value(6).toInt(), 0);
            QCOMPARE(r.value(7).toString(), QStringLiteral("S") + code);
            QCOMPARE((QList<int>{r.value(8).toInt(), r.value(9).toInt(), r.value(10).toInt()}), layout);
            // Height, width and label width are the same in every added row, unlike the three
            // positions above, which depend on the stage.
            QCOMPARE((QList<int>{r.value(11).toInt(), r.value(12).toInt(), r.value(13).toInt()}), (QList<int>{20, 89, 30}));
            // The dialog is ready for the next process.
            QVERIFY(dlg.CodeEdt->text().isEmpty());
        }
        // A refused duplicate leaves the existing process as it was.
        QCOMPARE(column(con, QStringLiteral("select fstr1 from gxb where fstrGxId = '05'")), QStringList{"印后"});
        w.close();
    }

    void dialogPlaces_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("heightDivisor");
        QTest::newRow("增加工序") << true << 2;
        QTest::newRow("修改工序") << false << 3;
    }
    // The add dialog opens a quarter of the screen's width from its left and half way down; the
    // modify dialog a third of the way down. Opened from the catalogue's commands, twice (a
    // second opening is placed the same).
    void dialogPlaces()
    {
        QFETCH(bool, add);
        QFETCH(int, heightDivisor);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        QVERIFY(selectNode(w, QStringLiteral("08")));
        QList<QPoint> shownAt;
        ModalDriver driver;
        // Both steps are queued before the first command runs. Each notes the position while the
        // dialog is shown and then closes it, which lets the command return.
        for (int i = 0; i < 2; ++i)
            driver.whenShown(add ? QStringLiteral("BaseData_TechnicsAddFrm") : QStringLiteral("BaseData_TechnicsModify_DocuFrm"),
                             [&shownAt](QWidget *d) {
                                 shownAt << d->pos();
                                 d->close();
                             });
        for (int i = 0; i < 2; ++i)
            add ? w.AddProcessExecute() : w.ModifyProcessExecute();
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        const QRect area = w.screen()->availableGeometry();
        // With a free screen area of 1920 by 1040 starting at 0, 0 the add dialog stands at 480,
        // 520 and the modify dialog at 480, 346, since the integer division drops the rest. The
        // area's own left and top are added because it need not start at 0, 0.
        const QPoint expected(area.left() + area.width() / 4, area.top() + area.height() / heightDivisor);
        QCOMPARE(shownAt, (QList<QPoint>{expected, expected}));
        w.close();
    }

    // When the fields cannot be written, the row added by the tree goes too.
    void addIsOneTransaction()
    {
        // Runs on PostgreSQL only: SQLite does not enforce the declared length of a text column,
        // so the update would not fail there.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        QStringList errors;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        // A stage longer than its column: the server refuses the update after the insert.
        QVERIFY(!w.AddProcess(QStringLiteral("16"), QStringLiteral("超长"), fieldsOf(QString(60, u'长'))));
        // All three traces of the failed addition must be gone: the table row, the tree node and
        // the open transaction.
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from gxb where fstrGxId = '16'")), 0);
        QVERIFY(!w.ZolmDBTree1->findNode(QStringLiteral("16")));
        QVERIFY(!sdb.con().inTransaction());
        w.close();
    }

    // Modifying trims the name in the catalogue and on the items, in one transaction.
    void modifyProcess_data() { testsupport::addEngineRows(); }
    void modifyProcess()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();

        // A process without items: name, stage and flags change; the code and layout stay.
        QVERIFY(selectNode(w, QStringLiteral("08")));
        // Checks the dialog's starting state by returning Rejected when it is wrong, because
        // QVERIFY cannot leave a lambda that returns a value. The changes are then not made, and
        // the checks after the command fail.
        dialogs.onModal([](QWidget *win) {
            auto *d = qobject_cast<TBaseData_TechnicsModify_DocuFrm *>(win);
            if (!d)
                return int(QDialog::Rejected);
            if (!d->NameEdt->isEnabled() || d->CodeEdt->isEnabled() || d->ComboBox1->currentText() != QStringLiteral("印后")
                || !d->CheckBox1->isChecked())
                return int(QDialog::Rejected);
            d->NameEdt->setText(QStringLiteral("  模切压痕  "));
            d->ComboBox1->setCurrentText(QStringLiteral("印前"));
            d->ScCbx->setChecked(false);
            d->CheckBox1->setChecked(false);
            return int(QDialog::Accepted);
        });
        w.ModifyProcessExecute();
        auto r = con.exec(QStringLiteral("select fstrGxName, fstr1, fbitSc, fstr3, gxOrder from gxb where fstrGxId = '08'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("模切压痕"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("印前"));
        QCOMPARE(r.value(2).toInt(), 0);
        QCOMPARE(r.value(3).toString(), QStringLiteral("0"));
        QCOMPARE(r.value(4).toString(), QStringLiteral("08"));
        // The tree node has to carry the new name as well, without a refresh being called here.
        QCOMPARE(w.ZolmDBTree1->NodeName(w.ZolmDBTree1->findNode(QStringLiteral("08"))), QStringLiteral("模切压痕"));

        // Through the rules: the items follow the trimmed name.
        technics::ModifyProcess(con, QStringLiteral("05"), QStringLiteral(" 覆膜工艺 "), fieldsOf(QStringLiteral("印后")), false);
        QCOMPARE(column(con, QStringLiteral("select distinct fstrGxName from gxprice where fstrGxId = '05'")), QStringList{"覆膜工艺"});
        QCOMPARE(column(con, QStringLiteral("select fstrGxName from gxb where fstrGxId = '05'")), QStringList{"覆膜工艺"});

        // A process with items: the dialog offers no rename.
        QVERIFY(selectNode(w, QStringLiteral("01")));
        bool nameEnabled = true;
        dialogs.onModal([&](QWidget *win) {
            nameEnabled = qobject_cast<TBaseData_TechnicsModify_DocuFrm *>(win)->NameEdt->isEnabled();
            return int(QDialog::Rejected);
        });
        w.ModifyProcessExecute();
        QVERIFY(!nameEnabled);
        w.close();
    }

    void modifyIsOneTransaction()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        seed(con);
        // The items' rename fails (the name is longer than their column): the catalogue keeps its name too.
        const QString longName = QString(45, u'长') + QStringLiteral("12345678");
        // The item column is cut to 10 characters and the new name has 45 + 8 = 53, so the server
        // refuses to store it on the items.
        con.execute(QStringLiteral("alter table gxprice alter column fstrGxName type varchar(10)"));
        // Unlike the window's AddProcess, which reports a failure with false, the rule throws and
        // leaves the error to its caller.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 technics::ModifyProcess(con, QStringLiteral("05"), longName, fieldsOf(QStringLiteral("印前")), false));
        // Name and stage are read as one text: both still have the old value, though the call
        // passed a new one for each.
        QCOMPARE(column(con, QStringLiteral("select fstrGxName || fstr1 from gxb where fstrGxId = '05'")), QStringList{"覆膜印后"});
        QVERIFY(!con.inTransaction());
    }

    // Deleting: protected names first, then processes with items, then the tree.
    void deleteProcess_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deleted");
        // Process 01 shows the order of the checks, as it is protected and has items. The full
        // edition answers with the protected name; the simple edition, which protects no names,
        // gets as far as the items. 02 can be deleted in the simple edition for the same reason.
        addRows([](const char *e, int d) {
            QTest::addRow("%s protected", e) << d << false << "01" << "系统定义变量，不能删除" << false;
            QTest::addRow("%s with items", e) << d << false << "05" << "此工序有详细内容存在,不能删除" << false;
            QTest::addRow("%s printing protected", e) << d << false << "04" << "系统定义变量，不能删除" << false;
            QTest::addRow("%s empty", e) << d << false << "08" << "分类删除成功！" << true;
            QTest::addRow("%s simple: no protected names", e) << d << true << "02" << "分类删除成功！" << true;
        });
        // In the simple edition 菲林 has items: the item check still holds.
        QTest::addRow("sqlite simple with items") << int(db::Dialect::SQLite) << true << "01" << "此工序有详细内容存在,不能删除" << false;
    }
    void deleteProcess()
    {
        QFETCH(bool, simple);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, deleted);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con);
        if (simple) {
            SetEdition(Edition::Simple);
            con.execute(QStringLiteral("insert into gxb (fstrGxId, fstrGxName, fstr1) values ('03', '菲林2', '印前')"));
        }
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        QVERIFY(selectNode(w, code));
        // Goes through the menu action, so the connection between the action and the delete
        // command is tested too.
        w.N3->trigger(); // "删除分类" of the tree's menu
        QCOMPARE(dialogs.texts(Kind::Message), QStringList{message});
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxb where fstrGxId = :c"), {{QStringLiteral("c"), code}}), deleted ? 0 : 1);
        QCOMPARE(w.ZolmDBTree1->findNode(code) == nullptr, deleted);
        // Field items of a process are the job ticket's: they stay.
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxb where fstrGxId = '0401'")), 1);
        w.close();
    }

    // Maintaining the catalogue follows the right of the base settings.
    void maintainingNeedsTheBaseSettingsRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("granted") << true;
        QTest::newRow("withheld") << false;
    }
    void maintainingNeedsTheBaseSettingsRight()
    {
        QFETCH(bool, right);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        // Takes the place of the application's main window. The right is an action with the object
        // name TechnicsMaintainRight, and its enabled state says whether the right is granted. It
        // is in place before the catalogue window is created, whose commands depend on it.
        QWidget main;
        auto *a = new QAction(&main);
        a->setObjectName(TechnicsMaintainRight);
        a->setEnabled(right);
        SetMainWindow(&main);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        for (QAction *command : {w.MenuItem1, w.N2, w.N3})
            QCOMPARE(command->isEnabled(), right);
        QCOMPARE(w.sbtn_new->isEnabled(), right);
        QVERIFY(selectNode(w, QStringLiteral("08")));
        // Called past the menu and the button, so this shows that the command itself respects the
        // right and does not rely on being disabled.
        w.DeleteProcessExecute();
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from gxb where fstrGxId = '08'")), right ? 0 : 1);
        w.close();
        // The main widget is a local and goes at the end of this function, so the global pointer
        // must not keep it.
        SetMainWindow(nullptr);
    }

    // The simple edition: one layout, no sort key, no two processes of one name.
    void simpleEditionAdd()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        UseConnection use(con);
        seed(con, -1);
        SetEdition(Edition::Simple);
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        QVERIFY(w.AddProcess(QStringLiteral("12"), QStringLiteral(" 压痕 "), fieldsOf(QStringLiteral("印后"))));
        auto r = con.exec(QStringLiteral("select fstrGxName, gxOrder, Edtleft, Edttop, Lblleft, fbitSc from gxb where fstrGxId = '12'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("压痕"));
        QVERIFY(r.isNull(1));
        // 印后 gets 33, 15, 2 in the full edition; here it gets 30, 8, 5. The last number is the
        // production flag, ticked by fieldsOf and stored as -1.
        QCOMPARE((QList<int>{r.value(2).toInt(), r.value(3).toInt(), r.value(4).toInt(), r.value(5).toInt()}),
                 (QList<int>{30, 8, 5, -1}));
        // Code 13 is free both times, so only the name can be the reason: 覆膜 already belongs to
        // 05, and two blanks are an empty name once trimmed.
        QVERIFY(!w.AddProcess(QStringLiteral("13"), QStringLiteral("覆膜"), fieldsOf(QStringLiteral("印后"))));
        QVERIFY(!w.AddProcess(QStringLiteral("13"), QStringLiteral("  "), fieldsOf(QStringLiteral("印后"))));
        QCOMPARE(dialogs.texts(Kind::Message),
                 (QStringList{GetDuplicateMsg(QStringLiteral("覆膜")), GetRequiredMsg(QStringLiteral("工序名称"))}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxb where fstrGxId = '13'")), 0);
        w.close();
    }

    // The demo catalogue speaks the costing's language: every method is one of its process's
    // stage, graded items have steps, parents are items of the same process.
    void demoCatalogue_data() { testsupport::addEngineRows(); }
    void demoCatalogue()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        QVERIFY(count(con, QStringLiteral("select count(*) from gxb where length(fstrGxId) = 2")) >= 8);
        for (const char *name : {"版材", "菲林"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from gxb where fstrGxName = :n"), {{QStringLiteral("n"), QString::fromUtf8(name)}}), 1);
        // Columns in order: the item, its method, the stage of its process, its parent item or an
        // empty text, the process name on the item and the one in the catalogue. The two names are
        // stored separately and have to agree.
        auto r = con.exec(QStringLiteral("select p.fstrGxName2, p.fstr1, g.fstr1, coalesce(p.fstr2, ''), p.fstrGxName, g.fstrGxName"
                                         " from gxprice p join gxb g on g.fstrGxId = p.fstrGxId"));
        int items = 0, graded = 0;
        while (r.next()) {
            ++items;
            const QString item = r.value(0).toString();
            QVERIFY2(technics::PricingMethods(r.value(2).toString()).contains(r.value(1).toString()), qPrintable(item));
            QCOMPARE(r.value(4).toString(), r.value(5).toString());
            if (technics::IsGradedMethod(r.value(1).toString())) {
                ++graded;
                // A graded item must have at least two steps; its name is printed when the check
                // fails.
                QVERIFY2(count(con, QStringLiteral("select count(*) from gxprice1 where fstrGxName2 = :n"), {{QStringLiteral("n"), item}}) > 1,
                         qPrintable(item));
            }
            // An item with a parent must find exactly one, in the same process and without a
            // parent of its own, so items nest one level deep at most.
            if (!r.value(3).toString().isEmpty())
                QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice where fstrGxName2 = :n and fstrGxName = :p and coalesce(fstr2, '') = ''"),
                               {{QStringLiteral("n"), r.value(3)}, {QStringLiteral("p"), r.value(4)}}),
                         1);
        }
        // Without these lower limits an empty price table would pass, as the loop would have
        // nothing to check.
        QVERIFY(items >= 10);
        QVERIFY(graded >= 3);
        QCOMPARE(count(con, QStringLiteral("select count(*) from gxprice1 where fstrGxName2 not in (select fstrGxName2 from gxprice)")), 0);
    }

    void commandsNeedASelectedProcess()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dialogs;
        TBaseData_TechnicsManage_ListRepFrm w;
        w.show();
        // Clears the selection explicitly, so the test does not depend on which node is current
        // after the window has opened.
        w.ZolmDBTree1->setCurrentItem(nullptr);
        w.ModifyProcessExecute();
        w.DeleteProcessExecute();
        w.NewItemExecute();
        // Each command stops at its own message, in the order of the calls. No modal handler is
        // queued, since no dialog is expected to open.
        QCOMPARE(dialogs.texts(Kind::Message),
                 (QStringList{"请选中要修改的工序!", "请选中要删除的工序!", "请选择具体工艺"}));
        w.close();
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc file has to be included here, after
// the class.
TAVREL_TEST(TechnicsCatalogueTest);
#include "TechnicsCatalogueTest.moc"
