// The simple edition's template list: the module tree narrows the rows, a double click opens the
// row's layout in the designer, an empty list says so.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "simple/Choice_EditReportUnt.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

using testsupport::ScratchDb;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A double click on a cell of the list, as a person makes it.
void doubleClickRow(widgets::DataGrid *grid, int row)
{
    // The single click makes the name column current, and the rectangle below is taken from that
    // column. A QVERIFY that fails here leaves only this helper: the test is marked failed but its
    // next lines still run.
    QVERIFY(testsupport::clickCell(grid, row, QStringLiteral("fstrRepotrName")));
    widgets::GridView *v = grid->view();
    const QRect r = v->visualRect(v->model()->index(row, grid->currentColumn()));
    // visualRect answers in the viewport's coordinates, so the event goes to the viewport and not
    // to the view.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

void clickModule(QTreeWidget *tree, const QString &module)
{
    // Without the recursive flag findItems looks at top-level items only, so a module has to stand
    // at the top of the tree. A name that is absent or there twice fails the check below.
    const auto items = tree->findItems(module, Qt::MatchExactly);
    QVERIFY(items.size() == 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(items.first()).center());
}

} // namespace

// Each test inserts its own REPORT rows before the window is made and shown, then works the window
// through its public widgets and reads ReportQry to see which rows are left. The window belongs to
// the registry and outlives the test function, as closing does not have to destroy it; cleanup
// deletes it.
class TemplateListTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScratchDb> m_db;
    db::Connection &con() { return m_db->con(); }

private slots:
    void init()
    {
        m_db = std::make_unique<ScratchDb>(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        SetCommonConnection(&con());
        SetEdition(Edition::Simple);
        ClearWindowRegistry();
        RegisterEditReportWindow();
        // Starts from an empty table, so the record counts below are just the rows a test inserts.
        con().execute(QStringLiteral("delete from REPORT"));
    }

    void cleanup()
    {
        // The window is looked up through the registry and its query uses the shared connection.
        // So it is deleted first, before the registry is cleared and the database closed.
        if (QWidget *w = RegisteredWindowInstance(QStringLiteral("TChoice_EditReportFrm")))
            delete w;
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
        m_db.reset();
    }

    void emptyListSaysSo()
    {
        ScriptedDialogService dialogs;
        auto *f = qobject_cast<TChoice_EditReportFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_EditReportFrm")));
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // With no rows there is no cell to aim at, so the double click goes to a fixed point in
        // the viewport.
        QTest::mouseDClick(f->ReportGrd->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{u8("打印样式为空，请先添加！")});
    }

    void modulesNarrowAndDoubleClickDesigns()
    {
        // The layout is read from the source tree, so the run needs TAVREL_SOURCE_DIR to point to
        // it; otherwise the open fails and the test stops here.
        QFile shipped(qEnvironmentVariable("TAVREL_SOURCE_DIR") + QStringLiteral("/resources/ReportFile/CKD.rmf"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(shipped.readAll());
        // The layout is bound as a parameter, so quotes inside the XML cannot end the SQL string.
        con().execute(u8("insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1, "
                         "fstrTemplate) values ('Market_DeliverGoods_DocuFrm', '送货单', '销售管理', '送货单(默认)', 'CKD', 1, :t)"),
                      {{QStringLiteral("t"), xml}});
        // This row belongs to another module and has no template, so choosing a module has
        // something to leave out.
        con().execute(u8("insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) "
                         "values ('Stora_RecMater_DocuFrm', '领料单', '仓库管理', '领料单(默认)', 'LLD', 1)"));
        ScriptedDialogService dialogs;
        auto *f = qobject_cast<TChoice_EditReportFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_EditReportFrm")));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->ReportQry->recordCount(), 2);
        clickModule(f->ModuleTree, u8("销售管理"));
        QCOMPARE(f->ReportQry->recordCount(), 1);
        QCOMPARE(f->ReportQry->value(QStringLiteral("fstr1")).toString(), u8("送货单"));
        clickModule(f->ModuleTree, u8("全部报表"));
        QCOMPARE(f->ReportQry->recordCount(), 2);
        // Narrowed once more so that row 0 is sure to be the delivery note, the row that was given
        // a layout.
        clickModule(f->ModuleTree, u8("销售管理"));
        QString opened;
        // The handler runs inside the double click and notes the class of the window that opened.
        // If none opens, the name stays empty and the comparison fails.
        dialogs.onModal([&opened](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            return 0;
        });
        doubleClickRow(f->ReportGrd, 0);
        QCOMPARE(opened, QStringLiteral("rpt::TReportDesignerFrm"));
        f->close();
    }

    // A row marked in fbit1 is drawn bold on the window colour, the others as the grid draws them.
    void markedRowsDrawnBold()
    {
        con().execute(u8("insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) "
                         "values ('Market_DeliverGoods_DocuFrm', '送货单', '销售管理', '送货单(默认)', 'CKD', 1)"));
        con().execute(u8("insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) "
                         "values ('Market_DeliverGoods_DocuFrm', '送货单', '销售管理', '送货单(我的)', 'CKD1', 0)"));
        auto *f = qobject_cast<TChoice_EditReportFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_EditReportFrm")));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        widgets::DataGrid *g = f->ReportGrd;
        // The test calls the grid's draw hook itself, with a cell made by hand, instead of looking
        // at painted pixels.
        QVERIFY(g->cellDrawHook());
        QStringList drawn;
        for (int row = 0; row < f->ReportQry->recordCount(); ++row) {
            // The image is declared before the painter, so the painter is destroyed first and does
            // not outlive what it paints on.
            QImage image(10, 10, QImage::Format_RGB32);
            QPainter painter(&image);
            widgets::DataGrid::CellPaint cell;
            cell.painter = &painter;
            cell.rect = image.rect();
            cell.row = row;
            cell.column = g->columnIndex(g->columnByField(QStringLiteral("fstrRepotrName")));
            cell.gridColumn = g->column(cell.column);
            // Yellow plays the part of the grid's stripe colour: a marked row has to replace it
            // with the palette's base colour, an unmarked row has to leave it.
            cell.background = Qt::yellow;
            cell.font = g->font();
            QFont used;
            QColor under;
            // Stands in for the grid's own drawing. It notes the font and background at the moment
            // the hook calls it, so it sees what the hook has changed by then.
            cell.drawDefault = [&] {
                used = cell.font;
                under = cell.background;
            };
            g->cellDrawHook()(cell);
            drawn << f->ReportQry->valueAt(row, f->ReportQry->fieldIndex(QStringLiteral("fstrRepotrName"))).toString()
                         + (used.bold() ? u8(" bold") : u8(" plain"))
                         + (under == g->palette().color(QPalette::Base) ? u8(" window") : u8(" stripe"));
        }
        // The rows come in the list's order, not that of insertion: the marked row was inserted
        // first and is listed last.
        QCOMPARE(drawn, (QStringList{u8("送货单(我的) plain stripe"), u8("送货单(默认) bold window")}));
        f->close();
    }
};

TAVREL_TEST(TemplateListTest);
#include "TemplateListTest.moc"
