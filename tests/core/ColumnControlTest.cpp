/*
 * Checks how a column's access code, the user's stored row and the ticks in the settings dialog
 * decide whether a grid column is shown, editable and how wide it is. Stored rows live in
 * Base_BillFormatControl; ApplyUserColumnLayout turns them into a layout, which layoutOf renders
 * as text for comparison. SetActExecute offers the grid as working rows in Sys_FormatBill, lets a
 * scripted callback change them, then applies and stores the result. Login user, common connection
 * and dialog registry are shared state, so each has to be set before the call that needs it.
 */
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDialog>
#include <QTest>
#include <memory>

using testsupport::ScratchDb;
using widgets::DataGrid;
using widgets::GridColumn;

namespace {
// Lends the scratch connection to the code that works through the common one. As a local declared
// after the database it is destroyed before it, also when a failed check returns early.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// A detail grid as a document designs it: field, title, access code, designed width.
struct Design
{
    const char *field;
    const char *title;
    // Decides the layout when the user has no stored row: 1 is shown and editable, 2 shown and
    // read-only, 3 hidden and read-only, 0 hidden.
    int tag;
    int width;
};
// The order matters: tests address columns by index, and the expected layout strings list them in
// this order.
const Design Columns[] = {
    {"fstrProductId", "编号", 3, 70},   // first column: shown and read-only whatever its code says
    {"fstrProductName", "品名", 1, 140},
    {"fdblQty", "数量", 2, 60},
    {"fdblCost", "成本", 3, 60},
    {"fstrMemo", "备注", 0, 100},
    {"", "", 7, 30},                     // a column without a field
    {"fdblQty", "数量2", 3, 50},        // a second column on the same field
};

struct GridFixture
{
    db::DataSet ds;
    DataGrid grid;
    GridFixture()
    {
        // Seven columns need only five data fields: the column without a field gets none, and the
        // second column on fdblQty shares the one added for the first.
        for (const Design &d : Columns)
            if (*d.field && !ds.findField(QString::fromUtf8(d.field)))
                ds.addField(QString::fromUtf8(d.field), QMetaType::QString);
        ds.open();
        grid.setDataSet(&ds);
        for (const Design &d : Columns) {
            GridColumn *c = grid.addColumn(QString::fromUtf8(d.field), QString::fromUtf8(d.title), d.width);
            c->setTag(d.tag);
        }
    }
};

// Visible, editable and colour of every grid column.
QString layoutOf(const DataGrid &grid)
{
    // Three characters for a column, joined by a bar. "VR |-E " reads as a shown read-only column
    // followed by a hidden editable one.
    QStringList parts;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const GridColumn *c = grid.column(i);
        // The colour has to follow the read-only state. A mismatch prints an exclamation mark,
        // which no expected string contains, so each layout comparison checks the colours too.
        const bool colourMatches = c->color() == (c->isReadOnly() ? ReadOnlyColumnColor : EditableColumnColor);
        parts << QString(QChar(c->isVisible() ? u'V' : u'-')) + QChar(c->isReadOnly() ? u'R' : u'E')
                     + QChar(colourMatches ? u' ' : u'!');
    }
    return parts.join(u'|');
}

// Puts one choice straight into the table, without the dialog. The value of editable goes into
// fbitreadonly, where true means that the user may edit the column. Without a width argument the
// stored width is null.
void storeRow(db::Connection &con, const QString &user, const QString &type, const QString &field, int editable,
              int visible, const QVariant &width = {})
{
    // A text width is a row made by hand (SQLite keeps it): written as an expression, which the
    // connection's check of a value against its column leaves to the engine.
    const bool handMade = width.typeId() == QMetaType::QString;
    // A number is bound as plain :w, while a text such as 宽 goes in as cast(:w as text).
    con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible, "
                               "fstrwidth) values (:u, :t, :f, :e, :v, %1)")
                    .arg(handMade ? QStringLiteral("cast(:w as text)") : QStringLiteral(":w")),
                {{QStringLiteral("u"), user},
                 {QStringLiteral("t"), type},
                 {QStringLiteral("f"), field},
                 {QStringLiteral("e"), editable},
                 {QStringLiteral("v"), visible},
                 {QStringLiteral("w"), width}});
}

// "field:editable:visible" of the user's stored rows, in the order stored.
QStringList storedRows(db::Connection &con, const QString &type)
{
    QStringList out;
    // fintID gives the order of insertion, which matters because the first row of a field wins.
    // Both flags are reduced to 0 or 1, so one expected list fits either engine.
    auto q = con.exec(QStringLiteral("select fstrcolName, fbitreadonly, fbitvisible from Base_BillFormatControl "
                                          "where UserID = :u and fstrType = :t order by fintID"),
                           {{QStringLiteral("u"), LoginUserId}, {QStringLiteral("t"), type}});
    while (q.next())
        out << QStringLiteral("%1:%2:%3").arg(q.value(0).toString()).arg(q.value(1).toInt() != 0).arg(q.value(2).toInt() != 0);
    return out;
}

// Registers a bare QDialog under the name the settings command asks for. The working query is its
// child, so it can be found by object name and is deleted together with the dialog.
void registerDialog()
{
    RegisterWindow(BillFormatDialogClass, WindowKind::Edit, [] {
        auto *dlg = new QDialog;
        dlg->setObjectName(BillFormatDialogClass);
        auto *q = new db::Query(dlg);
        q->setObjectName(BillFormatQueryName);
        return static_cast<QWidget *>(dlg);
    });
}

db::Query *workingQuery(QWidget *dialog)
{
    return dialog->findChild<db::Query *>(BillFormatQueryName);
}

// Ticks one working row, found by its title, the way the dialog's check boxes do.
void tick(db::DataSet &rows, const QString &title, const char *flag, bool on)
{
    // The title is the key because 数量 and 数量2 share the field fdblQty. A failing QVERIFY returns
    // from this helper only: the test is marked as failed, but the caller runs on.
    QVERIFY(rows.locate(QStringLiteral("ColumnsName"), title));
    rows.edit();
    rows.setValue(QString::fromLatin1(flag), on ? 1 : 0);
    rows.post();
}
} // namespace

class ColumnControlTest : public QObject
{
    Q_OBJECT
private slots:
    // The same 7 appears as the user in the stored rows and as ColumnsIndex in the working rows,
    // so changing it here means changing the literals below.
    void init() { LoginUserId = QStringLiteral("7"); }
    void cleanup()
    {
        ResetLoginContext();
        ClearWindowRegistry();
    }

    void fieldMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // The message functions run while the table is built; the test itself only compares two
        // strings.
        QTest::newRow("required") << GetRequiredMsg(QStringLiteral("公司名称")) << QStringLiteral("'公司名称'不能为空");
        QTest::newRow("lines") << GetRequiredMsg(QStringLiteral("主体内容")) << QStringLiteral("'主体内容'不能为空");
        QTest::newRow("duplicate") << GetDuplicateMsg(QStringLiteral("客户编号")) << QStringLiteral("'客户编号'重复，不能保存");
        QTest::newRow("in use") << GetInUseMsg(QStringLiteral("铜版纸"))
                                << QStringLiteral("'铜版纸'已被系统调用,不能修改或删除");
    }
    void fieldMessages()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(message, expected);
    }

    void defaultsByAccessCode_data() { testsupport::addEngineRows(); }
    void defaultsByAccessCode()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        // Rows of another user and of another bill type do not count.
        storeRow(sdb.con(), QStringLiteral("8"), QStringLiteral("YWD"), QStringLiteral("fstrMemo"), 1, 1);
        // Would show 成本 as editable if the bill type were ignored, just as the row above would
        // show 备注 if the user were.
        storeRow(sdb.con(), QStringLiteral("7"), QStringLiteral("GZD"), QStringLiteral("fdblCost"), 1, 1);
        GridFixture f;
        ApplyUserColumnLayout(f.grid, QStringLiteral("YWD"));
        // Every column falls back on its code here. Column 0 has code 3 like 成本, yet opens as VR
        // instead of -R because the first column is always shown and read-only.
        QCOMPARE(layoutOf(f.grid), QStringLiteral("VR |VE |VR |-R |-E |-E |-R "));
        for (int i = 0; i < f.grid.columnCount(); ++i)
            QCOMPARE(f.grid.column(i)->width(), Columns[i].width);
    }

    void storedChoicesDecide_data() { testsupport::addEngineRows(); }
    void storedChoicesDecide()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        db::Connection &con = sdb.con();
        const QString ywd = QStringLiteral("YWD");
        // The number for a true flag is taken from the dialect of the engine under test instead of
        // being fixed at 1.
        const int yes = db::dialect::trueFlag(con.dialect());
        storeRow(con, LoginUserId, ywd, QStringLiteral("fstrProductId"), yes, 0);         // hidden: ignored for column 0
        storeRow(con, LoginUserId, ywd, QStringLiteral("fdblQty"), yes, yes, 95);          // code 2 opens editable
        storeRow(con, LoginUserId, ywd, QStringLiteral("fstrProductName"), 0, yes);       // code 1 made read-only
        // Hidden, read-only and 20 wide, so that taking the last row instead of the first would
        // change both columns on fdblQty.
        storeRow(con, LoginUserId, ywd, QStringLiteral("fdblQty"), 0, 0, 20);             // a later row for the same field
        storeRow(con, LoginUserId, ywd, QString(), yes, yes);                             // the column without a field
        storeRow(con, LoginUserId, ywd, QStringLiteral("fstrMemo"), 0, yes, 0);           // width 0 keeps the design
        GridFixture f;
        ApplyUserColumnLayout(f.grid, ywd);
        // A stored row outweighs the access code: 数量2 has code 3 but opens as VE, since its
        // field's first row says so. 成本 has no row and keeps the -R of its code. The limits that
        // codes set on editing show in the settings command, not when a layout is loaded.
        QCOMPARE(layoutOf(f.grid), QStringLiteral("VR |VR |VE |-R |VR |VE |VE "));
        QCOMPARE(f.grid.column(2)->width(), 95);
        QCOMPARE(f.grid.column(6)->width(), 95); // both columns on fdblQty take the first row
        QCOMPARE(f.grid.column(4)->width(), Columns[4].width);
        QCOMPARE(f.grid.column(0)->width(), Columns[0].width);
    }

    void widthsThatAreNoNumberKeepTheDesign_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<int>("expected");
        for (auto [dialect, name] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            // The expected 140 is the designed width of 品名. Null, zero and negative widths leave
            // it alone; a positive whole number such as 88 replaces it.
            QTest::addRow("%s null", name) << int(dialect) << QVariant() << 140;
            QTest::addRow("%s zero", name) << int(dialect) << QVariant(0) << 140;
            QTest::addRow("%s negative", name) << int(dialect) << QVariant(-5) << 140;
            QTest::addRow("%s number", name) << int(dialect) << QVariant(88) << 88;
        }
        // Only SQLite keeps text in an integer column; rows prepared by hand may carry it.
        QTest::addRow("sqlite text") << int(db::Dialect::SQLite) << QVariant(QStringLiteral("宽")) << 140;
        QTest::addRow("sqlite blank") << int(db::Dialect::SQLite) << QVariant(QStringLiteral(" ")) << 140;
        // Not cut down to 12: text that is no whole number counts as no width at all.
        QTest::addRow("sqlite fraction") << int(db::Dialect::SQLite) << QVariant(QStringLiteral("12.5")) << 140;
    }
    void widthsThatAreNoNumberKeepTheDesign()
    {
        QFETCH(QVariant, width);
        QFETCH(int, expected);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        // The row repeats what code 1 gives anyway, shown and editable, so the width is the one
        // thing that can differ from the design.
        storeRow(sdb.con(), LoginUserId, QStringLiteral("YWD"), QStringLiteral("fstrProductName"), 1, 1, width);
        GridFixture f;
        ApplyUserColumnLayout(f.grid, QStringLiteral("YWD"));
        QCOMPARE(f.grid.column(1)->width(), expected);
        QVERIFY(f.grid.column(1)->isVisible());
    }

    void settingsDialogAppliesAndStores_data() { testsupport::addEngineRows(); }
    void settingsDialogAppliesAndStores()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        db::Connection &con = sdb.con();
        // Has to come before SetActExecute, which gets its dialog from the registry.
        registerDialog();
        GridFixture f;
        // Brings the grid to its default layout first, since the rows offered below are expected
        // to reflect it.
        ApplyUserColumnLayout(f.grid, QStringLiteral("YWD"));

        ScriptedDialogService dialogs;
        QStringList offered;
        dialogs.onModal([&](QWidget *dialog) {
            db::Query *rows = workingQuery(dialog);
            // Collects the rows before any tick as title/field/flags/code. 数量/fdblQty/V-/2 is a
            // column that is shown, not editable and has code 2.
            for (rows->first(); !rows->eof(); rows->next())
                offered << rows->value(QStringLiteral("ColumnsName")).toString() + u'/'
                               + rows->value(QStringLiteral("fstrfieldName")).toString() + u'/'
                               + QChar(rows->fieldByName(QStringLiteral("fbitIsVisible"))->asBoolean() ? u'V' : u'-')
                               + QChar(rows->fieldByName(QStringLiteral("fbitIsReadOnly"))->asBoolean() ? u'E' : u'-')
                               + u'/' + rows->value(QStringLiteral("fstr1")).toString();
            // The dialog reopens its query in an order of its own; the command must not depend on it.
            OpenSQL(*rows, QStringLiteral("select * from Sys_FormatBill where ColumnsIndex = :uid order by fintID desc"),
                    {{QStringLiteral("uid"), 7}});
            tick(*rows, QStringLiteral("数量"), "fbitIsReadOnly", true);    // code 2: stays read-only
            tick(*rows, QStringLiteral("成本"), "fbitIsVisible", true);     // code 3: may be shown
            // A true fbitIsReadOnly asks for editing. Code 3 refuses that but still lets the
            // column be shown, so 成本 ends as VR.
            tick(*rows, QStringLiteral("成本"), "fbitIsReadOnly", true);    // ... but not edited
            tick(*rows, QStringLiteral("品名"), "fbitIsVisible", false);
            tick(*rows, QStringLiteral("备注"), "fbitIsVisible", true);
            // Code 0 only hides the column at first: the user may both show it and make it
            // editable, so 备注 ends as VE.
            tick(*rows, QStringLiteral("备注"), "fbitIsReadOnly", true);
            return int(QDialog::Accepted);
        });
        QVERIFY(SetActExecute(f.grid, QStringLiteral("YWD")));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Modal).size(), 1);

        // Column order; a hidden column is offered as not editable; no field: ">>".
        QCOMPARE(offered, (QStringList{QStringLiteral("编号/fstrProductId/V-/3"), QStringLiteral("品名/fstrProductName/VE/1"),
                                       QStringLiteral("数量/fdblQty/V-/2"), QStringLiteral("成本/fdblCost/--/3"),
                                       QStringLiteral("备注/fstrMemo/--/0"), QStringLiteral(">>//--/0"),
                                       QStringLiteral("数量2/fdblQty/--/3")}));
        // Unticked rows are applied too. The column without a field was -E before the command and
        // is -R now, because it was offered as not editable. 品名 is hidden but keeps its editable
        // flag, which gives -E.
        QCOMPARE(layoutOf(f.grid), QStringLiteral("VR |-E |VR |VR |VE |-R |-R "));
        // Rows are stored in column order although the dialog's query ran backwards. The refused
        // edits of 数量 and 成本 are stored as 0, so they cannot come back with the next layout.
        QCOMPARE(storedRows(con, QStringLiteral("YWD")),
                 (QStringList{QStringLiteral("fstrProductId:0:1"), QStringLiteral("fstrProductName:1:0"),
                              QStringLiteral("fdblQty:0:1"), QStringLiteral("fdblCost:0:1"), QStringLiteral("fstrMemo:1:1"),
                              QStringLiteral(":0:0"), QStringLiteral("fdblQty:0:0")}));

        // A window made afterwards opens as the user left it, except that both columns on
        // fdblQty follow the first stored row of that field.
        GridFixture again;
        // 数量2 was hidden in f but opens as VR here: the first fdblQty row, 0:1, applies to it as
        // well, and its own 0:0 row is passed over.
        ApplyUserColumnLayout(again.grid, QStringLiteral("YWD"));
        QCOMPARE(layoutOf(again.grid), QStringLiteral("VR |-E |VR |VR |VE |-R |VR "));
        QVERIFY(!RegisteredWindowInstance(BillFormatDialogClass)); // freed after the command
    }

    void cancelledDialogChangesNothing_data() { testsupport::addEngineRows(); }
    void cancelledDialogChangesNothing()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        registerDialog();
        // Makes 备注 shown by choice, against its code 0, so that losing the stored row or applying
        // the cancelled tick would alter the layout.
        storeRow(sdb.con(), LoginUserId, QStringLiteral("YWD"), QStringLiteral("fstrMemo"), 1, 1);
        GridFixture f;
        ApplyUserColumnLayout(f.grid, QStringLiteral("YWD"));
        const QString before = layoutOf(f.grid);
        const QStringList stored = storedRows(sdb.con(), QStringLiteral("YWD"));

        ScriptedDialogService dialogs;
        dialogs.onModal([](QWidget *dialog) {
            // The tick is posted to the working rows before the dialog is rejected, so the command
            // has to leave them unapplied and unstored.
            tick(*workingQuery(dialog), QStringLiteral("备注"), "fbitIsVisible", false);
            return int(QDialog::Rejected);
        });
        QVERIFY(!SetActExecute(f.grid, QStringLiteral("YWD")));
        QCOMPARE(layoutOf(f.grid), before);
        QCOMPARE(storedRows(sdb.con(), QStringLiteral("YWD")), stored);
    }

    void failedStoreKeepsThePreviousChoices_data() { testsupport::addEngineRows(); }
    void failedStoreKeepsThePreviousChoices()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        db::Connection &con = sdb.con();
        storeRow(con, LoginUserId, QStringLiteral("YWD"), QStringLiteral("fstrMemo"), 1, 1);
        // A second row lets the comparison below notice a partial loss and a changed order as
        // well.
        storeRow(con, LoginUserId, QStringLiteral("YWD"), QStringLiteral("fdblCost"), 0, 1);
        GridFixture f;
        db::Query rows;
        // One working row for each grid column, including the one without a field and both on
        // fdblQty.
        FillBillFormatRows(f.grid, rows);
        QCOMPARE(rows.recordCount(), f.grid.columnCount());
        // Closed first so that no open result on Sys_FormatBill stands in the way of the drop.
        rows.close();
        // The insert after the delete fails: the delete must not stay behind alone.
        con.execute(QStringLiteral("drop table Sys_FormatBill"));
        // The error has to reach the caller, with the transaction already ended; the delete is
        // then undone and both earlier rows are back.
        QVERIFY_THROWS_EXCEPTION(db::DbError, StoreBillFormatChoices(QStringLiteral("YWD")));
        QVERIFY(!con.inTransaction());
        QCOMPARE(storedRows(con, QStringLiteral("YWD")),
                 (QStringList{QStringLiteral("fstrMemo:1:1"), QStringLiteral("fdblCost:0:1")}));
    }

    void workingRowsReplaceTheUsersOwnOnly_data() { testsupport::addEngineRows(); }
    void workingRowsReplaceTheUsersOwnOnly()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        db::Connection &con = sdb.con();
        // ColumnsIndex holds the user id, so this row belongs to user 8 and has to survive both
        // fills below.
        con.execute(QStringLiteral("insert into Sys_FormatBill (ColumnsIndex, ColumnsName) values (8, 'other user')"));
        GridFixture f;
        db::Query rows;
        FillBillFormatRows(f.grid, rows);
        FillBillFormatRows(f.grid, rows); // a second dialog starts afresh
        // The 7 in the query is the user id; that the grid also has seven columns is a
        // coincidence. A second fill that only added rows would give 14.
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from Sys_FormatBill where ColumnsIndex = 7"), QStringLiteral("n")),
                 double(f.grid.columnCount()));
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from Sys_FormatBill where ColumnsIndex = 8"), QStringLiteral("n")),
                 1.0);
    }
};

TAVREL_TEST(ColumnControlTest);
#include "ColumnControlTest.moc"
