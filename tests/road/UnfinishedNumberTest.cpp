// A sign typed alone into a number cell, then Tab, as a clerk starts a figure and leaves it: the
// cell holds nothing (0, or what it held, where the document puts its own figure back) and no
// fault is shown. Letters typed into a number cell, then Tab (a drop-down of figures takes any
// text while it is typed: "CMYK" into a ticket's 正面色序): the cell keeps what it held and the
// clerk is told the column takes only figures, naming it, never a fault that bids him end the
// program. Checked on every editable number column, drop-downs of figures included, of every
// grid of every document window each edition registers, on a demo bill with lines opened for
// change (its figures take typing once its line names its item), else on a new bill.
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QTest>

using namespace road;


class UnfinishedNumberTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void aSignAloneHoldsNothing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("keys");
        for (const auto &[edition, d] : {std::pair{"full", db::Dialect::PostgreSQL}, std::pair{"simple", db::Dialect::SQLite}})
            for (const char *keys : {"-", "CMYK"})
                QTest::addRow("%s %s", edition, keys) << int(d) << QString::fromLatin1(keys);
    }
    void aSignAloneHoldsNothing()
    {
        QFETCH(int, dialect);
        QFETCH(QString, keys);
        const bool letters = keys != QLatin1String("-");
        DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        ScriptedDialogService dlg;
        QStringList faults;
        int documents = 0, reached = 0, grids = 0, columns = 0, untyped = 0, refused = 0, dropDowns = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            ++documents;
            TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(name);
            if (!w) {
                faults << name + QStringLiteral(": registered as a document, made none");
                continue;
            }
            w->show();
            if (!testsupport::activate(w) || !(openDemoBillWithLines(*w) || newBill(*w))) {
                faults << name + QStringLiteral(": 新增 makes no bill (%1)").arg(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|'));
                continue;
            }
            ++reached;
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                db::DataSet *ds = g->dataSet();
                if (!g->isVisible() || !ds || !ds->isActive() || ds->recordCount() == 0)
                    continue;
                bool numeric = false;
                for (int c = 0; c < g->columnCount(); ++c) {
                    widgets::GridColumn *col = g->column(c);
                    const int f = ds->fieldIndex(col->fieldName());
                    if (!col->isVisible() || f < 0 || !ds->field(f)->isNumeric() || !g->model()->isCellEditable(c)
                        || col->checkBoxes())
                        continue;
                    numeric = true;
                    const QString what = QStringLiteral("%1/%2 %3(%4)").arg(name, g->objectName(), col->title(), col->fieldName());
                    const qsizetype shown = dlg.shown().size();
                    const QVariant before = ds->valueAt(0, f);
                    if (!testsupport::clickCell(g, 0, col->fieldName()) || g->currentColumn() != c) {
                        // The line takes its figures once its item is chosen: a bill's line that
                        // names its item (the lines' key column) and still keeps the clerk out of
                        // a figure it shows as taking typing is a fault, not a cell passed over.
                        const widgets::GridColumn *key = g == w->DBGridEh1 && g->columnCount() > 2 ? g->column(2) : nullptr;
                        const int k = key ? ds->fieldIndex(key->fieldName()) : -1;
                        if (k >= 0 && !ds->valueAt(0, k).toString().trimmed().isEmpty())
                            faults << what + QStringLiteral(": a click does not reach the cell of a line that names its item (%1)")
                                                 .arg(ds->valueAt(0, k).toString().trimmed());
                        ++untyped;
                        continue;
                    }
                    ++columns;
                    dropDowns += col->pickList().isEmpty() ? 0 : 1;
                    testsupport::typeKeys(keys);
                    testsupport::pressKey(Qt::Key_Tab);
                    QApplication::processEvents();
                    // A window may refuse a sign in words where its figure takes none (the job
                    // ticket's "请输入数字"); a fault's text is no refusal.
                    bool named = false;
                    for (const auto &e : dlg.shown().mid(shown)) {
                        if (e.text.startsWith(QStringLiteral("操作错误")) || e.text.contains(QStringLiteral("不是有效的数值")))
                            faults << what + QStringLiteral(": shows \"%1\"").arg(e.text);
                        else
                            ++refused;
                        named = named || e.text.contains(col->lowerTitle().trimmed());
                    }
                    const QVariant v = ds->valueAt(0, ds->fieldIndex(col->fieldName()));
                    if (letters) {
                        // Letters change nothing, and the clerk is told which column takes figures.
                        if (v != before && !(v.isNull() && before.isNull()))
                            faults << what + QStringLiteral(": letters typed, holds %1 (held %2)").arg(v.toString(), before.toString());
                        if (!named)
                        {
                            QStringList said;
                            for (const auto &e : dlg.shown().mid(shown))
                                said << e.text;
                            faults << what + QStringLiteral(": letters typed and Tab, no word naming the column (%1)").arg(said.join(u'|'));
                        }
                    } else if (!v.isNull() && v.toDouble() != 0.0 && v != before) {
                        faults << what + QStringLiteral(": holds %1").arg(v.toString());
                    }
                    if (g->isEditorOpen())
                        testsupport::pressKey(Qt::Key_Escape);
                }
                grids += numeric ? 1 : 0;
            }
            if (w->master()->isEditing())
                w->master()->cancel();
            w->close();
        }
        qInfo("UnfinishedNumberTest (\"%s\"): %d of %d registered document windows reached, %d grids, %d number columns typed "
              "into, %d of them drop-downs of figures (%d left: the cell takes no typing before its line names its item; %d "
              "refused in words)",
              qPrintable(keys), reached, documents, grids, columns, dropDowns, untyped, refused);
        for (const QString &f : std::as_const(faults))
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(reached, documents);
        QVERIFY(documents > 0 && columns > documents && untyped < columns);
        // The simple edition's ticket shows its colour counts as drop-downs of figures.
        if (db::Dialect(dialect) == db::Dialect::SQLite && letters)
            QVERIFY(dropDowns > 0);
    }
};

TAVREL_TEST(UnfinishedNumberTest);
#include "UnfinishedNumberTest.moc"
