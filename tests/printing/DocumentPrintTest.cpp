#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "printing/Choice_ReportUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::ScratchDb;

// The document's print command through the real chooser, wired as the program wires it.
class DocumentPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
        SetMainWindow(nullptr);
        FreeReportChoice();
        sys::setProgramFolder({});
    }

    void printMarksTheBillPrinted_data() { testsupport::addEngineRows(); }
    void printMarksTheBillPrinted()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::createTables(con);
        docfixture::Session session(con);
        QTemporaryDir folder;
        sys::setProgramFolder(folder.path());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ReportFile")));
        TVazozodarir_OperationDocuFrm::SetReportChoice([](const QString &f, const QString &c, const QString &m,
                                                          const QString &d, const QString &k, const QString &b) {
            ShowReportChoice(f, c, m, d, k, b);
        });
        const int yes = IsSimpleEdition() ? -1 : 1;
        for (const char *no : {"TSD1", "TSD2"})
            con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState, fbitIsCheck, fbitPrint, fstrMakePerson) "
                                       "values (:no, '已审', :yes, 0, 'x')"),
                        {{QStringLiteral("no"), QString::fromLatin1(no)}, {QStringLiteral("yes"), yes}});

        // The print right, which the simple edition's print command asks for.
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Test_Bill_DocuFrm_PrintAct"));
        SetMainWindow(&main);
        ScriptedDialogService dlg;
        docfixture::TTest_Bill_DocuFrm w;
        w.OpenBill(QStringLiteral("TSD1"));
        QStringList chooser;
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("bill.pdf"));
        dlg.onModal([&](QWidget *window) {
            auto *f = qobject_cast<TChoice_ReportFrm *>(window);
            if (!f)
                return 0;
            chooser = {f->TemplateFormName, f->TemplateCaption, f->TemplateMasterTable, f->TemplateDetailTable,
                       f->TemplateKeyField, f->TemplateBillNo};
            f->SpeedButton1->click();
            f->RepotrNameEdt->setText(QStringLiteral("标准格式"));
            if (f->saveLayout())
                f->printCurrent();
            return 0;
        });
        dlg.onModal([&](QWidget *window) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window))
                preview->printToPdfFile(pdf);
            return 0;
        });
        w.PrintActExecute();

        QCOMPARE(chooser, (QStringList{QStringLiteral("Test_Bill_DocuFrm"), QStringLiteral("测试单"), QStringLiteral("TestBillMaster"),
                                       QStringLiteral("TestBillDetail"), QStringLiteral("TSD"), QStringLiteral("TSD1")}));
        QVERIFY(QFile(pdf).size() > 0);
        QCOMPARE(docfixture::count(con, QStringLiteral("select fbitPrint from TestBillMaster where TSD = 'TSD1'")), yes);
        QCOMPARE(docfixture::count(con, QStringLiteral("select fbitPrint from TestBillMaster where TSD = 'TSD2'")), 0);
        // The window shows the stored mark at once.
        QVERIFY(w.master()->fieldByName(QStringLiteral("fbitPrint"))->asBoolean());
        QCOMPARE(dlg.pending(), 0);
    }
};

TAVREL_TEST(DocumentPrintTest);
#include "DocumentPrintTest.moc"
