// Every document window of the simple edition, as its program registers them, started with 新增
// by Admin on the demo company: the new bill shows one blank line, current, to type into.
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
#include "programs/DemoCompany.h"
#include "programs/SimpleProgram.h"
#include "simple/SimMainUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace road;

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
        int rows = 0;
        for (const QString &name : RegisteredWindows())
            if (RegisteredWindowKind(name) == WindowKind::Document) {
                QTest::newRow(qPrintable(name)) << name;
                ++rows;
            }
        QVERIFY(rows > 0);
    }
    void newBillOpensOnOneBlankLine()
    {
        QFETCH(QString, window);
        TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(window);
        QVERIFY(w);
        w->show();
        QVERIFY(testsupport::activate(w));
        QVERIFY2(newBill(*w), qPrintable(m_dlg->texts(ScriptedDialogService::Kind::Message).join(u'|')));
        db::DataSet *lines = w->detail();
        QCOMPARE(lines->recordCount(), 1);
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
};

TAVREL_TEST(SimpleNewBillLineTest);
#include "SimpleNewBillLineTest.moc"
