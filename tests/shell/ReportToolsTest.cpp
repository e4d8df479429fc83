#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/report/ReportDesigner.h"
#include "platform/system/ProgramFolder.h"
#include "shell/MainUnt.h"
#include "shell/ShellRegistry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
QAction *designItem(TMainFrm &w, const QString &file)
{
    for (QAction *a : w.BbPop->findChildren<QAction *>())
        if (a->property("templateFile").toString() == file)
            return a;
    for (QMenu *m : w.BbPop->findChildren<QMenu *>())
        for (QAction *a : m->actions())
            if (a->property("templateFile").toString() == file)
                return a;
    return nullptr;
}
} // namespace

// The main window's report tools: the template design menu and the backup command.
class ReportToolsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        sys::setProgramFolder({});
        DesignReportTemplate = nullptr;
        BackupDatabase = nullptr;
    }

    void designItemOpensTheFixedTemplate()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("ReportFile"));
        const QString ckd2 = dir.filePath(QStringLiteral("ReportFile/CKD2.rmf"));
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/CKD2.rmf")), ckd2));
        sys::setProgramFolder(dir.path());
        TMainFrm w;
        RegisterShellWindows();
        QVERIFY(MainActionEnabled(QStringLiteral("Base_BackupAct")));

        ScriptedDialogService dialogs;
        QAction *item = designItem(w, QStringLiteral("CKD2.rmf"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("送货单(无抬头)"));
        QVERIFY(item->isEnabled());
        dialogs.onModal([](QWidget *win) {
            auto *d = qobject_cast<rpt::TReportDesignerFrm *>(win);
            if (d) {
                d->addObject(rpt::ObjectType::Text, rpt::BandType::ReportSummary);
                d->TextEdt->setPlainText(QStringLiteral("客户签字"));
                d->save();
            }
            return 0;
        });
        item->trigger();
        QCOMPARE(dialogs.pending(), 0);
        rpt::ReportTemplate t;
        QVERIFY(t.load(ckd2));
        bool found = false;
        for (const rpt::Band &b : t.pages[0].bands)
            for (const rpt::ReportObject &o : b.objects)
                found = found || o.text == QStringLiteral("客户签字");
        QVERIFY(found);

        // A template that is not there: the item does nothing (no window is shown).
        QAction *missing = designItem(w, QStringLiteral("BGJ.rmf"));
        QVERIFY(missing);
        missing->trigger();
        QVERIFY(dialogs.shown().size() == 1);
    }
};

TAVREL_TEST(ReportToolsTest);
#include "ReportToolsTest.moc"
