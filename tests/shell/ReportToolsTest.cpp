/*
 * Exercises the route from a print template's menu item through the designer to the saved file,
 * then the module description and the script that ships templates. The design tests put copies of
 * repository templates in a temporary program folder, build a TMainFrm, register the shell windows
 * and trigger items, with a ScriptedDialogService answering for the user. The window registry, the
 * program folder and the two hooks are process-wide, so they are reset after each test.
 * TAVREL_SOURCE_DIR must name the source tree, because templates, document and script are taken
 * from there.
 */
#include "core/CommonSql.h"
#include "core/MainWindowService.h"
#include "login/Rights.h"
#include "core/WindowRegistry.h"
#include "platform/report/ReportDesigner.h"
#include "platform/system/ProgramFolder.h"
#include "shell/MainUnt.h"
#include "shell/ShellRegistry.h"
#include "shell/Xtdh_Panels.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// Looks an action up by its templateFile property, not its caption; the first match wins and null
// means that the menu offers no such template.
QAction *designItem(TMainFrm &w, const QString &file)
{
    for (QAction *a : w.BbPop->findChildren<QAction *>())
        if (a->property("templateFile").toString() == file)
            return a;
    // A menu can list an action that another object owns, which findChildren() above would miss,
    // so the actions of each submenu are searched as well.
    for (QMenu *m : w.BbPop->findChildren<QMenu *>())
        for (QAction *a : m->actions())
            if (a->property("templateFile").toString() == file)
                return a;
    return nullptr;
}
// The text of an RTF document: its \uN? escapes as characters, control words and groups left out.
QString rtfText(const QByteArray &rtf)
{
    QString text = QString::fromLatin1(rtf);
    // The number is a signed decimal, and the question mark is the substitute character that
    // readers without Unicode show; it is swallowed with the escape.
    static const QRegularExpression unicode(QStringLiteral("\\\\u(-?\\d+)\\?"));
    QString out;
    qsizetype at = 0;
    for (auto m = unicode.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        // Whatever stands between two escapes is copied unchanged, so a Chinese phrase can be
        // found in the result only if its escapes follow one another directly.
        out += text.mid(at, hit.capturedStart() - at);
        // RTF writes a UTF-16 unit as a signed 16-bit number, so units above 32767 appear
        // negative: -27004 & 0xFFFF gives 38532, which is U+9684.
        out += QChar(char16_t(hit.captured(1).toInt() & 0xFFFF));
        at = hit.capturedEnd();
    }
    // Adds the tail after the last escape; without any escape, at is still 0 and the whole text
    // comes back.
    return out + text.mid(at);
}
} // namespace

// The main window's report tools: the template design menu and the backup command.
class ReportToolsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also after a failed one, so no test starts with
    // another's windows, folder or hooks.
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
        // The designer saves over the file it opened, so the test works on a copy and leaves the
        // source tree as it was.
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/CKD2.rmf")), ckd2));
        sys::setProgramFolder(dir.path());
        TMainFrm w;
        RegisterShellWindows();
        QVERIFY(MainActionEnabled(QStringLiteral("Base_BackupAct")));

        ScriptedDialogService dialogs;
        // The save is logged once, after the layout is on disk.
        QStringList logged;
        // The writer reads the template at the moment of logging. If the new text is not on disk
        // yet, the entry gets a suffix and the comparison below fails; a second entry would fail
        // it too.
        SetOperationLogWriter([&logged, ckd2](const QString &t) {
            QFile f(ckd2);
            logged << t + (f.open(QIODevice::ReadOnly) && f.readAll().contains("客户签字") ? QString() : QStringLiteral(" (before the file)"));
        });
        // The writer holds a reference to the local list, so it must be removed even when a
        // failing check returns early.
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        QAction *item = designItem(w, QStringLiteral("CKD2.rmf"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("送货单(无抬头)"));
        QVERIFY(item->isEnabled());
        // The answer has to be scripted before the item is triggered. If some other window opens,
        // the cast gives null, nothing is edited and the checks on log and file fail.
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
        // Zero pending answers means that a modal window really was shown and used up the script.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(logged, QStringList{QStringLiteral("保存报表模板：送货单(无抬头)(CKD2)")});
        rpt::ReportTemplate t;
        // Loading the file again checks what was written, not what the designer held in memory.
        QVERIFY(t.load(ckd2));
        bool found = false;
        for (const rpt::Band &b : t.pages[0].bands)
            for (const rpt::ReportObject &o : b.objects)
                found = found || o.text == QStringLiteral("客户签字");
        QVERIFY(found);

        // A template that is not there: the item does nothing (no window is shown).
        QAction *missing = designItem(w, QStringLiteral("BGJ.rmf"));
        // Only CKD2.rmf was copied into the folder, yet the item for BGJ.rmf is in the menu all
        // the same.
        QVERIFY(missing);
        missing->trigger();
        // The one window counted is the designer from the first trigger.
        QVERIFY(dialogs.shown().size() == 1);
    }

    // The purchase return's template is one item of 采购管理, as the other single templates are.
    void purchaseReturnItem()
    {
        TMainFrm w;
        QAction *item = designItem(w, QStringLiteral("RIW.rmf"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("采购退货"));
        QMenu *group = nullptr;
        for (QMenu *m : w.BbPop->findChildren<QMenu *>())
            if (m->actions().contains(item))
                group = m;
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("采购管理"));
        // The group hangs directly below the popup, so the item is exactly one submenu deep.
        QCOMPARE(group->parentWidget(), static_cast<QWidget *>(w.BbPop));
    }

    // The module description that the banner link opens is shipped: a word-processor document
    // with its title, naming every navigation panel of the program.
    void moduleDescriptionNamesEveryPanel()
    {
        QFile doc(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/Sql.doc")));
        QVERIFY2(doc.open(QIODevice::ReadOnly), qPrintable(doc.fileName()));
        const QByteArray rtf = doc.readAll();
        // The file has a .doc extension but must hold RTF, which rtfText() relies on.
        QVERIFY(rtf.startsWith("{\\rtf1"));
        const QString text = rtfText(rtf);
        QVERIFY(text.contains(QStringLiteral("专业版模块说明")));
        // Must come before the list of registered windows is read, or there would be no panels to
        // check.
        RegisterNavigationPanels();
        const QStringList registered = RegisteredWindows();
        const auto registeredPanels = std::count_if(registered.cbegin(), registered.cend(),
                                                    [](const QString &n) { return RegisteredWindowKind(n) == WindowKind::Panel; });
        int panels = 0;
        for (const QString &name : registered) {
            if (RegisteredWindowKind(name) != WindowKind::Panel)
                continue;
            // The title is read from a live panel, so each one has to be created first.
            QWidget *panel = EnsureRegisteredWindow(name);
            QVERIFY2(panel, qPrintable(name + QStringLiteral(": registered, made none")));
            QVERIFY2(text.contains(panel->windowTitle()), qPrintable(name + QStringLiteral(": ") + panel->windowTitle()));
            panel->close(); // a panel frees itself when closed
            ++panels;
        }
        qInfo("ReportToolsTest: %d of %lld registered navigation panels named in the module description", panels,
              qlonglong(registeredPanels));
        QCOMPARE(panels, int(registeredPanels));
        // Without this floor an empty registry would pass, as 0 equals 0.
        QVERIFY(panels >= 8);
    }

    // Designing a template is the right of 报表设计: without it the menu's items are off, the
    // banner's button is greyed, shows no menu and no road saves a template.
    void designNeedsItsRight()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("ReportFile"));
        const QString ckd = dir.filePath(QStringLiteral("ReportFile/CKD.rmf"));
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/CKD.rmf")), ckd));
        sys::setProgramFolder(dir.path());
        TMainFrm w;
        RegisterShellWindows();
        ScriptedDialogService dialogs; // any designer shown would be recorded
        QAction *design = MainAction(QLatin1String(ReportDesignRight));
        QVERIFY(design);
        QCOMPARE(design->text(), QStringLiteral("报表设计"));
        QCOMPARE(w.RightsItems.value(QStringLiteral("N969"))->text(), QStringLiteral("报表设计"));
        // The right is withdrawn after the window is built, so menu item and banner button must
        // follow the change without being rebuilt.
        SetActionGranted(design, false);
        QAction *item = designItem(w, QStringLiteral("CKD.rmf"));
        QVERIFY(!item->isEnabled());
        item->trigger();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The banner's button does not look as if it answered: it is greyed and says why.
        QVERIFY(!w.Image4->isEnabled());
        QCOMPARE(w.Image4->toolTip(), QStringLiteral("没有报表设计的权限"));
        QTest::mouseClick(w.Image4, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!w.BbPop->isVisible());
        // Calls the hook directly, past menu and button, so the hook has to check the right
        // itself.
        DesignReportTemplate(ckd, QStringLiteral("送货单"));
        QVERIFY(dialogs.shown().isEmpty());

        // Granting the right again must undo all of it on the same window: item, button and
        // tooltip.
        SetActionGranted(design, true);
        QVERIFY(item->isEnabled());
        QVERIFY(w.Image4->isEnabled());
        QCOMPARE(w.Image4->toolTip(), QStringLiteral("报表设计"));
        QTest::mouseClick(w.Image4, Qt::LeftButton, {}, QPoint(10, 10));
        // The popup may need some turns of the event loop to appear, so the check is retried.
        QTRY_VERIFY(w.BbPop->isVisible());
        w.BbPop->hide();
        w.hide();
    }

    // The build ships the templates beside the programs without overwriting what an office
    // designed there: a designed template stays through every build, one still as shipped
    // follows the tree, and the shipped layouts wait in ShippedReportFile; a designed file
    // removed comes back as shipped.
    void designedTemplatesSurviveTheBuild()
    {
        QTemporaryDir dir;
        const QDir root(dir.path());
        // The source is a copy too, because a template in it is changed below.
        const QString source = root.filePath(QStringLiteral("source"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/Simple")));
        const QDir shipped(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile")));
        // PDD.rmf becomes the designed template, CKD.rmf the one left as shipped, and
        // Simple/GZD.rmf shows that subfolders are carried along.
        for (const QString &f : {QStringLiteral("PDD.rmf"), QStringLiteral("CKD.rmf"), QStringLiteral("Simple/GZD.rmf")})
            QVERIFY(QFile::copy(shipped.filePath(f), source + QLatin1Char('/') + f));
        const QString target = root.filePath(QStringLiteral("programs/ReportFile"));
        const QString kept = root.filePath(QStringLiteral("programs/ShippedReportFile"));
        auto build = [&] {
            QProcess cmake;
            // CMake needs the -D definitions ahead of -P, otherwise the script does not see them.
            cmake.start(QStringLiteral(TAVREL_CMAKE_COMMAND),
                        {QStringLiteral("-DSOURCE=") + source, QStringLiteral("-DTARGET=") + target, QStringLiteral("-DSHIPPED=") + kept,
                         QStringLiteral("-P"),
                         QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("cmake/ship_report_files.cmake"))});
            return testsupport::waitForFinished(cmake, 60000) && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
        };
        auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
        };
        QVERIFY(build());
        QCOMPARE(read(target + QStringLiteral("/Simple/GZD.rmf")), read(source + QStringLiteral("/Simple/GZD.rmf")));
        // Puts an XML comment before every closing tag, so the file differs from the shipped one
        // but its elements stay the same.
        const QByteArray designed = read(target + QStringLiteral("/PDD.rmf")).replace("</", "<!-- 本厂格式 --></");
        QVERIFY(write(target + QStringLiteral("/PDD.rmf"), designed));
        // One extra newline is enough to make the source newer than what was shipped.
        const QByteArray newer = read(source + QStringLiteral("/CKD.rmf")) + "\n";
        QVERIFY(write(source + QStringLiteral("/CKD.rmf"), newer));
        QVERIFY(build());
        // The second run starts from the folders the first one left, where the shipped copy is
        // already up to date; the designed file must survive that as well.
        QVERIFY(build());
        QCOMPARE(read(target + QStringLiteral("/PDD.rmf")), designed);
        // The shipped layout is kept beside the designed one and still equals the source.
        QCOMPARE(read(kept + QStringLiteral("/PDD.rmf")), read(source + QStringLiteral("/PDD.rmf")));
        QCOMPARE(read(target + QStringLiteral("/CKD.rmf")), newer);
        QVERIFY(QFile::remove(target + QStringLiteral("/PDD.rmf")));
        QVERIFY(build());
        QCOMPARE(read(target + QStringLiteral("/PDD.rmf")), read(source + QStringLiteral("/PDD.rmf")));
    }
};

TAVREL_TEST(ReportToolsTest);
#include "ReportToolsTest.moc"
