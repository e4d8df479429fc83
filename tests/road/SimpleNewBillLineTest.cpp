// Every document window of the simple edition, as its program registers them, started with 新增
// by Admin on the demo company: the new bill shows its blank lines, the first current, to type into.
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "programs/DemoCompany.h"
#include "programs/SimpleProgram.h"
#include "simple/SimMainUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace road;

namespace {
// Gives the current row's field a value ("1" reads as a text and as a number) where it takes one.
void holdText(db::DataSet &ds, const QString &field)
{
    if (field.isEmpty() || !ds.findField(field) || !ds.isEditing())
        return;
    try {
        ds.setValue(field, QStringLiteral("1"));
    } catch (...) {
        // A field that takes no such value (a date) is tried empty.
    }
}
} // namespace

class SimpleNewBillLineTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<ScriptedDialogService> m_dlg;
    std::unique_ptr<TSimMainFrm> m_main;

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<ProgramFolder>();
        const QString file = TDM::simpleDatabasePath(m_folder->path());
        QVERIFY(testsupport::createSqliteDatabase(file));
        {
            db::Connection con;
            db::ConnectionSettings s;
            s.database = file;
            QVERIFY2(con.open(s), qPrintable(con.lastError()));
            plant::LoadDemo(con);
            schema::ensureAccountPeriods(con, QDate::currentDate());
        }
        sys::setProgramFolder(m_folder->path());
        SetEdition(Edition::Simple);
        RegisterSimpleProgramWindows();
        m_dlg = std::make_unique<ScriptedDialogService>();
        m_main = std::make_unique<TSimMainFrm>();
        QVERIFY(m_main->start(m_folder->path()));
        answerLogin(*m_dlg);
        QVERIFY(m_main->login());
        QVERIFY(m_main->showAfterLogin());
    }

    void cleanupTestCase()
    {
        m_main.reset();
        m_dlg.reset();
        ClearWindowRegistry();
        delete DM;
        DM = nullptr;
        ResetLoginContext();
        sys::setProgramFolder({});
        SetEdition(Edition::Full);
    }

    // Every document window the simple program registers.
    void newBillOpensOnOneBlankLine_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("lines");
        int rows = 0;
        for (const QString &name : RegisteredWindows())
            if (RegisteredWindowKind(name) == WindowKind::Document) {
                // The outsourcing order opens on six lines to type into, the others on one.
                QTest::newRow(qPrintable(name)) << name << (name == u"TManu_OutProcess_DocuFrm" ? 6 : 1);
                ++rows;
            }
        qInfo("SimpleNewBillLineTest: %d of %d registered windows are documents, one row each", rows, int(RegisteredWindows().size()));
        QVERIFY(rows > 0);
    }
    void newBillOpensOnOneBlankLine()
    {
        QFETCH(QString, window);
        QFETCH(int, lines);
        TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(window);
        QVERIFY(w);
        w->show();
        QVERIFY(testsupport::activate(w));
        QVERIFY2(newBill(*w), qPrintable(m_dlg->texts(ScriptedDialogService::Kind::Message).join(u'|')));
        QCOMPARE(w->detail()->recordCount(), lines);
        QCOMPARE(w->DBGridEh1->currentRow(), 0);
        // Nobody typed into it: 关闭 closes it without asking and it leaves nothing stored.
        const QString no = w->master()->value(w->KeyField()).toString().trimmed();
        const qsizetype asked = m_dlg->shown().size();
        QTest::mouseClick(w->sbtn_close, Qt::LeftButton);
        QApplication::processEvents();
        QStringList questions;
        for (const auto &e : m_dlg->shown().mid(asked))
            questions << e.text;
        QVERIFY2(questions.isEmpty(), qPrintable(questions.join(u'|')));
        QVERIFY(!w->isVisible());
        QVERIFY(!w->master()->isEditing());
        const TMasterDetailDataSet &md = *w->MasterDetailDataSet1;
        QCOMPARE(scalar(DM->CON, QStringLiteral("select count(*) from %1 where %2 = :n").arg(md.MasterTableName, md.KeyField),
                        {{QStringLiteral("n"), no}})
                     .toInt(),
                 0);
    }

    // Several windows carry one name in both programs but lay their grids out differently; the
    // layout files beside the programs are shipped with the full edition's sections. Every
    // window of the simple program whose name has a section there shows its grids as designed
    // with the shipped files in place, as without them.
    void sharedNamesKeepTheirOwnLayout()
    {
        const QDir shipped(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ConfigFile")));
        const QStringList files = shipped.entryList({QStringLiteral("*.ini")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        QSet<QString> sections;
        for (const QString &f : files) {
            QFile in(shipped.filePath(f));
            QVERIFY(in.open(QIODevice::ReadOnly));
            static const QRegularExpression section(QStringLiteral("^\\[([^\\]]+)\\]"), QRegularExpression::MultilineOption);
            for (auto m = section.globalMatch(QString::fromUtf8(in.readAll())); m.hasNext();)
                sections.insert(m.next().captured(1).trimmed().toLower());
        }
        QStringList shared;
        int panels = 0, unsectioned = 0;
        const QStringList names = RegisteredWindows();
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel)
                ++panels; // a navigation panel lays out no grid
            else if (!sections.contains(name.mid(1).toLower()))
                ++unsectioned; // the shipped files name no layout of it
            else
                shared << name;
        }
        qInfo("SimpleNewBillLineTest: %d of %d registered windows reached with a section in the shipped layouts (%d skipped: %d "
              "navigation panels, %d without a section)",
              int(shared.size()), int(names.size()), panels + unsectioned, panels, unsectioned);
        QCOMPARE(int(shared.size()) + panels + unsectioned, names.size());
        QVERIFY(shared.contains(QStringLiteral("TManu_OutProcess_DocuFrm")));

        // Each grid's columns in the order shown, with their visibility.
        auto layouts = [&shared] {
            QHash<QString, QStringList> out;
            for (const QString &name : shared) {
                QWidget *w = EnsureRegisteredWindow(name);
                if (!w) {
                    out.insert(name, {QStringLiteral("(not made)")});
                    continue;
                }
                w->show();
                testsupport::activate(w);
                for (const widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                    QStringList columns;
                    for (int c = 0; c < g->columnCount(); ++c)
                        columns << g->column(c)->fieldName() + (g->column(c)->isVisible() ? QString() : QStringLiteral("(hidden)"));
                    out.insert(name + u'/' + g->objectName(), columns);
                }
                if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w))
                    doc->master()->cancel();
                w->close();
            }
            return out;
        };
        auto reopen = [] {
            ClearWindowRegistry();
            RegisterSimpleProgramWindows();
        };
        const QHash<QString, QStringList> designed = layouts();
        QVERIFY(!designed.isEmpty());
        for (const QString &name : std::as_const(shared))
            QVERIFY2(!designed.contains(name), qPrintable(name + QStringLiteral(" was not made")));
        reopen();
        const QDir config(QDir(m_folder->path()).filePath(QStringLiteral("ConfigFile")));
        for (const QString &f : files) {
            QFile::remove(config.filePath(f));
            QVERIFY(QFile::copy(shipped.filePath(f), config.filePath(f)));
        }
        const auto removeFiles = qScopeGuard([&] {
            for (const QString &f : files)
                QFile::remove(config.filePath(f));
            reopen();
        });
        const QHash<QString, QStringList> restored = layouts();
        QStringList differing;
        for (auto it = designed.cbegin(); it != designed.cend(); ++it)
            if (restored.value(it.key()) != it.value())
                differing << it.key() + QStringLiteral(": ") + restored.value(it.key()).join(u',') + QStringLiteral(" / designed ")
                                 + it.value().join(u',');
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(u'\n')));
    }

    // Every document window the simple program registers, every line column and header field
    // that takes no typing (filled from its drop-down or button only): the line popup's 剪切
    // and 粘贴 are refused there as typing is, and the text stays; 复制 still copies.
    void pickOnlyTextsRefuseCutAndPaste_data() { newBillOpensOnOneBlankLine_data(); }
    void pickOnlyTextsRefuseCutAndPaste()
    {
        QFETCH(QString, window);
        TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(window);
        QVERIFY(w);
        w->show();
        QVERIFY(testsupport::activate(w));
        QVERIFY2(newBill(*w), qPrintable(m_dlg->texts(ScriptedDialogService::Kind::Message).join(u'|')));
        auto *cut = w->findChild<QAction *>(QStringLiteral("EditCut1"));
        auto *paste = w->findChild<QAction *>(QStringLiteral("EditPaste1"));
        QVERIFY(cut && paste);
        widgets::DataGrid *grid = w->DBGridEh1;
        // Opens the line popup on the text that holds the focus and reads the two items.
        auto offered = [&](QLineEdit *text, const QString &what) {
            text->setFocus();
            text->selectAll();
            QGuiApplication::clipboard()->setText(QStringLiteral("粘贴的字"));
            const QPoint at = grid->rect().center();
            QContextMenuEvent e(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
            QApplication::sendEvent(grid, &e);
            if (!w->PopupMenu1->isVisible())
                return QStringLiteral("%1: no popup").arg(what);
            const QString out = QStringLiteral("%1: 剪切 %2, 粘贴 %3").arg(what).arg(cut->isEnabled()).arg(paste->isEnabled());
            w->PopupMenu1->hide();
            return out;
        };
        QStringList refused, found, unclicked;
        QMap<QString, QStringList> kept;
        int columns = 0, typed = 0, hidden = 0, noEditor = 0, fields = 0, typedFields = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            widgets::GridColumn *col = grid->column(c);
            ++columns;
            if (!col->isVisible()) {
                ++hidden;
                continue;
            }
            if (col->canInput() || col->isReadOnly() || col->fieldName().isEmpty()) {
                ++typed; // typed into, or never edited at all
                continue;
            }
            const QString what = QStringLiteral("line %1").arg(col->title());
            // A value in the cell, as its drop-down would have put it, so that there is text to cut.
            holdText(*w->detail(), col->fieldName());
            grid->setFocus();
            const int from = grid->currentColumn();
            if (!testsupport::clickCell(grid, 0, col->fieldName())) {
                // The new line's first pick is not made yet: the grid keeps the cursor in it.
                if (grid->currentColumn() == from && from >= 0)
                    kept[grid->column(from)->title()] << col->title();
                else
                    unclicked << what;
                continue;
            }
            if (!grid->editor())
                testsupport::pressKey(Qt::Key_F2);
            QLineEdit *editor = grid->editor();
            if (!editor) {
                ++noEditor; // no text to cut or paste into
                continue;
            }
            const QString before = editor->text();
            refused << what + QStringLiteral(": 剪切 0, 粘贴 0");
            found << offered(editor, what);
            QCOMPARE(editor->text(), before);
        }
        for (auto *field : w->findChildren<widgets::DbEditBase *>()) {
            ++fields;
            if (field->canInput() || !field->isVisible() || !field->isEnabled() || field->isReadOnly()) {
                ++typedFields; // typed into, or out of the clerk's reach
                continue;
            }
            const QString what = QStringLiteral("field %1").arg(field->objectName());
            if (db::DataSet *ds = field->link()->dataSet())
                holdText(*ds, field->link()->fieldName());
            const QString before = field->text();
            refused << what + QStringLiteral(": 剪切 0, 粘贴 0");
            found << offered(field, what);
            QCOMPARE(field->text(), before);
        }
        int keptOut = 0;
        QStringList keptIn;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            keptOut += int(it.value().size());
            keptIn << it.key() + QStringLiteral(" keeps the cursor from ") + it.value().join(u'/');
        }
        const int pickOnlyColumns = columns - hidden - typed - noEditor - keptOut - int(unclicked.size());
        qInfo("SimpleNewBillLineTest: %s: %d of %d line columns reached (%d skipped: %d hidden, %d typed or never edited, %d "
              "without a text editor, %d kept out by the line's first pick: %s); %d of %d header fields reached (%d skipped: typed "
              "or out of reach)",
              qPrintable(window), pickOnlyColumns, columns, hidden + typed + noEditor + keptOut, hidden, typed, noEditor, keptOut,
              qPrintable(keptIn.join(QStringLiteral("; "))), fields - typedFields, fields, typedFields);
        QVERIFY2(unclicked.isEmpty(), qPrintable(QStringLiteral("not clicked into: ") + unclicked.join(QStringLiteral(", "))));
        QCOMPARE(found, refused);
        w->master()->cancel();
        w->close();
    }
};

TAVREL_TEST(SimpleNewBillLineTest);
#include "SimpleNewBillLineTest.moc"
