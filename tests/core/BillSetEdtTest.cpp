/*
 * Runs SetActExecute and RunColumnSettings through their dialogs, with a script acting where a
 * user would. A test hands a callback to ScriptedDialogService and starts the command; the
 * callback ticks rows or items and ends the dialog, and the grid's visibility string then shows
 * the outcome. Login id, window registry and common connection are shared state: init sets the
 * first two, and a test that needs the database sets the third before it touches a layout.
 */
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/CoreWindows.h"
#include "core/LoginContext.h"
#include "core/Syst_BillSetEdtUnt.h"
#include "core/Syst_SettingUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Points the common connection at the scratch database for one scope. Declare it after the
// database, so that it is destroyed first and the pointer is cleared while the connection still
// exists.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

struct DetailGrid
{
    // Declared before the grid that refers to it, so the grid is destroyed first.
    db::DataSet ds;
    widgets::DataGrid grid;
    DetailGrid()
    {
        const char *fields[] = {"fstrProductId", "fstrProductName", "fdblQty", "fstrMemo"};
        const char *titles[] = {"编号", "品名", "数量", "备注"};
        // Access codes, one for each field: with no stored choice 1 opens shown and editable, 2
        // shown and read-only, 0 hidden, which gives VVV- here.
        const int tags[] = {1, 1, 2, 0};
        for (const char *f : fields)
            ds.addField(QString::fromLatin1(f), QMetaType::QString);
        ds.open();
        grid.setDataSet(&ds);
        for (int i = 0; i < 4; ++i)
            grid.addColumn(QString::fromLatin1(fields[i]), QString::fromUtf8(titles[i]), 60)->setTag(tags[i]);
    }
    QString visibility() const
    {
        QString s;
        for (int i = 0; i < grid.columnCount(); ++i)
            s += grid.column(i)->isVisible() ? u'V' : u'-';
        return s;
    }
};

// The dialog's row of a title: ticks it the way the user clicks the box.
void tick(TSyst_BillSetEdtFrm *dlg, const QString &title, const char *flag, bool on)
{
    db::Query *q = dlg->SetBillFormatQry;
    // A title that is not found changes nothing, so a wrong one shows up only in the caller's
    // later comparison.
    if (!q->locate(QStringLiteral("ColumnsName"), title))
        return;
    q->edit();
    q->setValue(QString::fromLatin1(flag), on ? 1 : 0);
    q->post();
}
} // namespace

class BillSetEdtTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        LoginUserId = QStringLiteral("7");
        RegisterCoreWindows();
    }
    void cleanup()
    {
        ResetLoginContext();
        ClearWindowRegistry();
    }

    // The settings command runs with the registered dialog; choices are kept per user.
    void settingsAreKeptPerUser_data() { testsupport::addEngineRows(); }
    void settingsAreKeptPerUser()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        DetailGrid doc;
        ApplyUserColumnLayout(doc.grid, QStringLiteral("YWD"));
        QCOMPARE(doc.visibility(), QStringLiteral("VVV-"));

        ScriptedDialogService dialogs;
        int offered = 0;
        // Called while SetActExecute below is running, so it has to be set first; it reports back
        // through the captured reference to offered.
        dialogs.onModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_BillSetEdtFrm *>(w);
            offered = dlg ? dlg->SetBillFormatQry->recordCount() : -1;
            tick(dlg, QStringLiteral("品名"), "fbitIsVisible", false);
            tick(dlg, QStringLiteral("备注"), "fbitIsVisible", true);
            dlg->OkBtn->click();
            return dlg->result();
        });
        QVERIFY(SetActExecute(doc.grid, QStringLiteral("YWD")));
        QCOMPARE(offered, 4);
        QCOMPARE(doc.visibility(), QStringLiteral("V-VV"));

        // Another user opens the same bill type with the designed defaults; the first keeps his.
        LoginUserId = QStringLiteral("8");
        DetailGrid other;
        ApplyUserColumnLayout(other.grid, QStringLiteral("YWD"));
        QCOMPARE(other.visibility(), QStringLiteral("VVV-"));
        LoginUserId = QStringLiteral("7");
        // A new grid carries nothing over from doc, so this layout has to come from the stored
        // choices.
        DetailGrid again;
        ApplyUserColumnLayout(again.grid, QStringLiteral("YWD"));
        QCOMPARE(again.visibility(), QStringLiteral("V-VV"));
    }

    void defaultButtonReturnsToTheAccessCodes_data() { testsupport::addEngineRows(); }
    void defaultButtonReturnsToTheAccessCodes()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        DetailGrid doc;
        ScriptedDialogService dialogs;
        QStringList flags;
        int recNoAfterDefault = 0;
        dialogs.onModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_BillSetEdtFrm *>(w);
            // Both ticks move away from the access codes, so the button has something to undo: 数量
            // hidden, 备注 editable.
            tick(dlg, QStringLiteral("数量"), "fbitIsVisible", false);
            tick(dlg, QStringLiteral("备注"), "fbitIsReadOnly", true);
            dlg->DefaultBtn->click();
            db::Query *q = dlg->SetBillFormatQry;
            // Read before the loop below moves the current record.
            recNoAfterDefault = q->recNo();
            for (q->first(); !q->eof(); q->next())
                flags << QStringLiteral("%1%2").arg(q->fieldByName(QStringLiteral("fbitIsVisible"))->asBoolean() ? 'V' : '-')
                             .arg(q->fieldByName(QStringLiteral("fbitIsReadOnly"))->asBoolean() ? 'E' : '-');
            dlg->CloseBtn->click();
            return dlg->result();
        });
        // Leaving by the close button makes the command return false, even though the defaults
        // were restored before.
        QVERIFY(!SetActExecute(doc.grid, QStringLiteral("YWD")));
        QCOMPARE(recNoAfterDefault, 1);
        // A true fbitIsReadOnly means editable, despite its name, hence the E above. Codes 1, 1,
        // 2, 0 therefore give VE, VE, V-, --.
        QCOMPARE(flags, (QStringList{QStringLiteral("VE"), QStringLiteral("VE"), QStringLiteral("V-"), QStringLiteral("--")}));
    }

    void columnSettingsDialogShowsAndRetitles()
    {
        DetailGrid doc;
        ScriptedDialogService dialogs;
        dialogs.onModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_SettingFrm *>(w);
            QListWidget *list = dlg->ChkBox;
            // QListWidget::item returns null past the end, so a wrong count rejects the dialog and
            // fails the QVERIFY below instead of crashing.
            if (list->count() != 4)
                return int(QDialog::Rejected);
            list->item(3)->setCheckState(Qt::Checked);  // 备注 shown
            list->item(1)->setCheckState(Qt::Unchecked); // 品名 hidden
            // Item n stands for grid column n, and its text becomes that column's title.
            list->item(2)->setText(QStringLiteral("件数"));
            return int(QDialog::Accepted);
        });
        QVERIFY(RunColumnSettings(doc.grid));
        QCOMPARE(doc.visibility(), QStringLiteral("V-VV"));
        QCOMPARE(doc.grid.column(2)->title(), QStringLiteral("件数"));

        // A rejected dialog has to discard the change made in its list: column 0 stays shown.
        dialogs.onModal([](QWidget *w) {
            qobject_cast<TSyst_SettingFrm *>(w)->ChkBox->item(0)->setCheckState(Qt::Unchecked);
            return int(QDialog::Rejected);
        });
        QVERIFY(!RunColumnSettings(doc.grid));
        QVERIFY(doc.grid.column(0)->isVisible());
    }
};

TAVREL_TEST(BillSetEdtTest);
#include "BillSetEdtTest.moc"
