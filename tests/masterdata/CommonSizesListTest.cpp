// The common sizes list opened as the main window's action opens it, in both editions: its
// columns, every size, and the exit command that closes (and frees) it.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_CommonUseStandards_ListFrm.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QPointer>
#include <QTest>

using testsupport::ScratchDb;

// Runs one test body over a table of database engines and editions. Each row fills a scratch
// database with two sizes, registers the master data windows and opens the list by its registered
// name. A modal handler reads the shown window into locals of the test, which are compared once
// the open call has returned. Edition, common connection and window registry are shared by the
// whole process, so they are put back after each row.
class CommonSizesListTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, a failed one included, so a row run as Simple leaves
    // no edition behind for the next.
    void cleanup()
    {
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
        ResetLoginContext();
    }

    void opens_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("simple");
        // Two engines times two editions give four rows, named from "sqlite full" to "postgres
        // simple".
        for (const char *engine : {"sqlite", "postgres"})
            for (bool simple : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), simple ? "simple" : "full")))
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << simple;
    }
    void opens()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, simple);
        SetEdition(simple ? Edition::Simple : Edition::Full);
        SetCommonConnection(&sdb.con());
        sdb.con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength) "
                                         "values ('大16K', '生产', '书刊', 210, 285)"));
        // This size sets fdbl3 and the one before leaves it out; both must be listed.
        sdb.con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3) "
                                         "values ('中号彩盒', '销售', '包装', 200, 150, 80)"));
        RegisterMasterDataWindows();
        ScriptedDialogService dlg;
        QStringList titles, names;
        QString caption;
        QPointer<QWidget> list;
        // A wrong window type or a failed activation returns -1 with caption still empty, so the
        // caption comparison below fails.
        dlg.onModal([&](QWidget *w) {
            auto *l = qobject_cast<TBaseData_CommonUseStandards_ListFrm *>(w);
            if (!l || !testsupport::activate(l))
                return -1;
            list = l;
            caption = l->windowTitle();
            for (int i = 0; i < l->DBGridEh1->columnCount(); ++i)
                if (l->DBGridEh1->column(i)->kind() != widgets::ColumnKind::RowArrow)
                    titles << l->DBGridEh1->column(i)->title();
            for (int r = 0; r < l->StyleQry->recordCount(); ++r)
                names << l->StyleQry->valueAt(r, l->StyleQry->fieldIndex(QStringLiteral("fstrStyleName"))).toString();
            // Triggered last, since the command closes the window that the lines above read from.
            l->actExit->trigger();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TBaseData_CommonUseStandards_ListFrm"));
        QCOMPARE(caption, QStringLiteral("常用规格"));
        QCOMPARE(titles.join(u','), QStringLiteral("#,分类,名称,所属类型,对应宽度,对应长度,高度"));
        // Sorting makes the check independent of row order; by code unit 中 (U+4E2D) comes before 大
        // (U+5927).
        names.sort();
        QCOMPARE(names, (QStringList{"中号彩盒", "大16K"}));
        // Carries out pending deleteLater calls now, so that the QPointer is already null if the
        // window was freed that way.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list || !list->isVisible());
    }
};

TAVREL_TEST(CommonSizesListTest);
#include "CommonSizesListTest.moc"
