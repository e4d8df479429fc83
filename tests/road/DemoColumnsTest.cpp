// Registers and documents of several folders, opened on the demo company in both editions at
// their first size: no bill number, ticket number, code, date or figure is cut short in its
// cell, and every title fits its column.
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "shell/MainUnt.h"
#include "simple/SimMainUnt.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace road;
using testsupport::ScratchDb;

namespace {

// The largest data grid the window shows.
widgets::DataGrid *mainGrid(QWidget *w)
{
    widgets::DataGrid *best = nullptr;
    int bestArea = 0;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        if (!g->isVisibleTo(w))
            continue;
        if (const int area = g->width() * g->height(); area > bestArea) {
            best = g;
            bestArea = area;
        }
    }
    return best;
}

// A text that identifies a row or is a figure written out: digits with Latin letters and the
// separators numbers and dates use (names and remarks are free to be cut).
bool identifying(const QString &text)
{
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.unicode() >= 128)
            return false;
        digit = digit || ch.isDigit();
    }
    return digit;
}

// The cells and titles of the grid's visible columns that are cut short, one a line.
QString cutShort(const widgets::DataGrid &g)
{
    QStringList cut;
    // In fractions of a pixel, as the text is drawn.
    const QFontMetricsF cells(g.view()->font());
    const QFontMetricsF titles(g.view()->horizontalHeader()->font());
    const int rows = std::min(g.model()->rowCount(), 50);
    for (int c = 0; c < g.columnCount(); ++c) {
        const widgets::GridColumn *col = g.column(c);
        if (!col->isVisible() || col->kind() != widgets::ColumnKind::Data || col->checkBoxes())
            continue;
        const int width = col->width();
        // (A one-sign title marks a narrow column of row marks.)
        if (col->lowerTitle().size() > 1 && titles.horizontalAdvance(col->lowerTitle()) > width - 6)
            cut << QStringLiteral("title %1 (%2 px)").arg(col->lowerTitle()).arg(width);
        const db::Field *f = g.model()->fieldOf(c);
        const bool figures = (f && (f->isNumeric() || f->isDate())) && !col->pickListStoresIndex();
        for (int row = 0; row < rows; ++row) {
            const QString text = g.model()->displayText(row, c);
            if (text.isEmpty() || !(figures || identifying(text)))
                continue;
            // Drawn in the column less its grid line, 2 pixels in from the left and 3 from the right.
            if (cells.horizontalAdvance(text) > width - 6) {
                cut << QStringLiteral("%1 row %2: %3 (%4 px)").arg(col->lowerTitle()).arg(row).arg(text).arg(width);
                break;
            }
        }
    }
    return cut.join(u'\n');
}

} // namespace

class DemoColumnsTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

    DemoProgram *program(db::Dialect d) { return m_programs.get(d); }

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void nothingThatIdentifiesIsCut_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        const struct
        {
            db::Dialect dialect;
            const char *edition;
            const char *window;
        } sample[] = {
            // Registers: sales, stores (the requisitions), purchasing.
            {db::Dialect::PostgreSQL, "full", "TMarket_Order_ListFrm"},
            {db::Dialect::PostgreSQL, "full", "TStora_RecMater_ListDetailFrm"},
            {db::Dialect::PostgreSQL, "full", "TMarket_DeliverGoods_ListFrm"},
            {db::Dialect::PostgreSQL, "full", "TPurc_Order_ListDetailFrm"},
            {db::Dialect::SQLite, "simple", "TMarket_Bill_DeliverGoods_ListDetailFrm"},
            {db::Dialect::SQLite, "simple", "TStora_RecMater_ListDetailFrm"},
            {db::Dialect::SQLite, "simple", "TPurc_Order_ListDetailFrm"},
            // Documents: sales, stores (the stock count too), purchasing.
            {db::Dialect::PostgreSQL, "full", "TMarket_Order_DocuFrm"},
            {db::Dialect::PostgreSQL, "full", "TStora_RecMater_DocuFrm"},
            {db::Dialect::PostgreSQL, "full", "TStora_CheckMaterial_DocuFrm"},
            {db::Dialect::PostgreSQL, "full", "TPurc_Order_DocuFrm"},
            {db::Dialect::SQLite, "simple", "TMarket_DeliverGoods_DocuFrm"},
            {db::Dialect::SQLite, "simple", "TStora_RecMater_DocuFrm"},
            {db::Dialect::SQLite, "simple", "TPurc_Order_DocuFrm"},
        };
        for (const auto &s : sample)
            QTest::addRow("%s/%s", s.edition, s.window) << int(s.dialect) << QString::fromLatin1(s.window);
    }
    void nothingThatIdentifiesIsCut()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = program(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        QVERIFY2(IsWindowRegistered(window), qPrintable(window));

        QPointer<QWidget> w;
        if (RegisteredWindowKind(window) == WindowKind::Document) {
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
            QVERIFY(doc);
            // The demo's latest bill of the kind.
            const TMasterDetailDataSet *md = doc->MasterDetailDataSet1;
            const QString bill = scalar(DM->CON, QStringLiteral("select max(%1) from %2").arg(md->KeyField, md->MasterTableName)).toString();
            QVERIFY2(!bill.isEmpty(), "the demo has no bill of the kind");
            doc->OpenBill(bill);
            QVERIFY(!doc->detail()->isEmpty());
            w = doc;
        } else {
            w = EnsureRegisteredWindow(window);
        }
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        widgets::DataGrid *g = mainGrid(w);
        QVERIFY(g);
        QVERIFY2(g->dataSet() && !g->dataSet()->isEmpty(), "the demo shows no rows here");
        const QString cut = cutShort(*g);
        w->close();
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
};

TAVREL_TEST(DemoColumnsTest);
#include "DemoColumnsTest.moc"
