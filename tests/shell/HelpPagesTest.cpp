#include "core/CommonSql.h"
#include "core/Syst_SelCusUnt.h"
#include "jobticket/BaseData_Color_DocuFrm.h"
#include "core/CoreWindows.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "jobticket/JobTicketWindows.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "login/UserAdminForms.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/system/HelpService.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/widgets/DataGrid.h"
#include "printing/Choice_ReportUnt.h"
#include "production/ProductionWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/SalesWindows.h"
#include "shell/ShellRegistry.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ShownHelp.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QSignalSpy>
#include <QSet>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// The windows each program registers, in the order the programs register them.
void registerEditionWindows(Edition edition)
{
    SetEdition(edition);
    if (edition == Edition::Full) {
        RegisterShellWindows();
        RegisterMasterDataWindows();
        RegisterPurchasingWindows();
        RegisterSalesWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterJobTicketWindows();
    } else {
        RegisterCoreWindows();
        RegisterMasterDataWindows();
        RegisterPurchasingWindows();
        RegisterSalesWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterApprovalHandOffWindow();
        RegisterReportChoice();
        RegisterSimNavigationWindows();
    }
    // The login session registers the user-administration windows in both editions.
    RegisterUserControlWindows();
}

// The page a window's help names: its component name, the class name without the leading T.
// The approval model and phase windows share the model list's page.
QString expectedTopic(const QString &className)
{
    static const QStringList approvalTools{QStringLiteral("TUserDefine_CheckModelListFrm"), QStringLiteral("TUserDefine_CheckModelFrm"),
                                           QStringLiteral("TUserDefine_CheckPhaseFrm"), QStringLiteral("TUserDefine_CheckPhaseListFrm")};
    if (approvalTools.contains(className))
        return QStringLiteral("UserDefine_CheckModelListFrm.htm");
    return className.mid(1) + QStringLiteral(".htm");
}

// The cost panel takes no keys at all; its page opens from the main window's panels only.
bool takesNoKeys(const QString &className)
{
    return className == QLatin1String("TXtdh_CostFrm");
}

// F1 goes where a person's key would go: the focused widget of the active window, or the window
// itself when nothing in it has the focus.
void pressF1(QWidget *window, QWidget *topLevel = nullptr)
{
    testsupport::activate(topLevel ? topLevel : window);
    QWidget *target = QApplication::focusWidget();
    if (!target || (target != window && !window->isAncestorOf(target)))
        target = window;
    QTest::keyClick(target, Qt::Key_F1);
}

// The window classes of the program's folders that F1 reaches, with the page F1 names: every
// class that names itself (its constructor sets its object name to its component name) and
// derives from a form whose keys open the window's help, or that names a shared page. A base
// that others derive from shows under its subclasses' names, not its own. The classes that name
// themselves and are left out are counted in skipped under the reason.
QHash<QString, QString> windowsF1Reaches(int *namedCount = nullptr, QMap<QString, int> *skipped = nullptr)
{
    const QDir source(qEnvironmentVariable("TAVREL_SOURCE_DIR"));
    static const QRegularExpression derives(QStringLiteral("class\\s+T(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+T(\\w+)"));
    static const QRegularExpression ctor(QStringLiteral("\\bT(\\w+)::T\\1\\s*\\("));
    static const QRegularExpression named(QStringLiteral("setObjectName\\(QStringLiteral\\(\"T?(\\w+)\"\\)\\)"));
    static const QRegularExpression shared(QStringLiteral("setProperty\\(\"helpTopic\", QStringLiteral\\(\"([\\w.]+)\"\\)\\)"));
    static const QRegularExpression definition(QStringLiteral("\\bT(\\w+)::~?\\w+\\s*\\("));
    static const QRegularExpression helpKeys(QStringLiteral("HandleFormHelpKeys\\(this|HandleListKey\\(\\*this"));
    QHash<QString, QString> base;             // class -> its base (names without the T)
    QHash<QString, QString> topic;            // class -> the page it names
    QSet<QString> helpForms;                  // classes whose own keys open the window's help
    for (const char *folder : {"core", "login", "shell", "masterdata", "sales", "purchasing", "production", "stores", "finance",
                               "jobticket", "printing", "simple"}) {
        QDirIterator it(source.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = derives.globalMatch(text); m.hasNext();) {
                const auto d = m.next();
                base.insert(d.captured(1), d.captured(2));
            }
            for (auto m = ctor.globalMatch(text); m.hasNext();) {
                const auto c = m.next();
                const QString body = text.mid(c.capturedEnd(), 2000);
                const auto n = named.match(body);
                if (n.hasMatch() && n.captured(1) == c.captured(1)) {
                    const auto t = shared.match(body.left(int(body.indexOf(QStringLiteral("\n}")))));
                    topic.insert(c.captured(1), t.hasMatch() ? t.captured(1) : c.captured(1) + QStringLiteral(".htm"));
                }
            }
            // A member function that hands its keys to the help.
            QList<QRegularExpressionMatch> defs;
            for (auto m = definition.globalMatch(text); m.hasNext();)
                defs << m.next();
            for (int i = 0; i < defs.size(); ++i) {
                const qsizetype end = i + 1 < defs.size() ? defs.at(i + 1).capturedStart() : text.size();
                if (helpKeys.match(text.mid(defs.at(i).capturedEnd(), end - defs.at(i).capturedEnd())).hasMatch())
                    helpForms.insert(defs.at(i).captured(1));
            }
        }
    }
    const QSet<QString> bases(base.cbegin(), base.cend());
    QHash<QString, QString> reached;
    QMap<QString, int> left;
    for (auto it = topic.cbegin(); it != topic.cend(); ++it) {
        if (bases.contains(it.key())) {
            ++left[QStringLiteral("a base form, shown under its subclasses' names")];
            continue;
        }
        bool keys = it.value() != it.key() + QStringLiteral(".htm");
        for (QString c = it.key(); !keys && !c.isEmpty(); c = base.value(c))
            keys = helpForms.contains(c);
        if (keys)
            reached.insert(it.key(), it.value());
        else
            ++left[QStringLiteral("its keys open no help")];
    }
    if (namedCount)
        *namedCount = int(topic.size());
    if (skipped)
        *skipped = left;
    return reached;
}

} // namespace

// Every window either program registers has its page in the help collection beside the program,
// and F1 in it shows that page in the program's help window.
class HelpPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        SetNavigationPanelHost({});
        delete widgets::HelpWindow::instance();
        sys::setProgramFolder({});
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
        ResetLoginContext();
    }

    void everyRegisteredWindowHasItsPage_data()
    {
        QTest::addColumn<int>("edition");
        QTest::newRow("full") << int(Edition::Full);
        QTest::newRow("simple") << int(Edition::Simple);
    }

    void everyRegisteredWindowHasItsPage()
    {
        QFETCH(int, edition);
        ClearWindowRegistry();
        registerEditionWindows(Edition(edition));
        const QStringList names = RegisteredWindows();
        QVERIFY(names.size() > 10);
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        QStringList missing;
        int reached = 0;
        for (const QString &name : names) {
            ++reached;
            if (!widgets::HelpWindow::hasTopic(expectedTopic(name)))
                missing << expectedTopic(name);
        }
        qInfo("HelpPagesTest: %d of %d registered windows reached, %d without a page", reached, int(names.size()),
              int(missing.size()));
        QCOMPARE(reached, names.size());
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no page: ") + missing.join(u' ')));
    }

    // Each program's help lists its own windows: every window the program registers has its page
    // in the contents, and no window only the other program has (the full edition's approvals,
    // finance and navigation panels are not in the simple edition's help, nor its own panel in
    // the full edition's).
    void eachEditionsHelpListsItsOwnWindows_data()
    {
        everyRegisteredWindowHasItsPage_data();
    }
    void eachEditionsHelpListsItsOwnWindows()
    {
        QFETCH(int, edition);
        const Edition own = Edition(edition);
        ClearWindowRegistry();
        registerEditionWindows(own == Edition::Full ? Edition::Simple : Edition::Full);
        const QStringList otherWindows = RegisteredWindows();
        ClearWindowRegistry();
        registerEditionWindows(own);
        const QStringList ownWindows = RegisteredWindows();
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        QVERIFY(widgets::HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        QHelpContentModel *model = widgets::HelpWindow::instance()->engine()->contentModel();
        // The contents are made by the help engine in the background: its signal says when.
        QSignalSpy created(model, &QHelpContentModel::contentsCreated);
        if (model->isCreatingContents() || model->rowCount() == 0)
            QVERIFY(created.wait(60000));
        QSet<QString> listed;
        QList<QModelIndex> open{QModelIndex()};
        while (!open.isEmpty()) {
            const QModelIndex parent = open.takeLast();
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                if (QHelpContentItem *item = model->contentItemAt(i))
                    listed.insert(item->url().fileName());
                open << i;
            }
        }
        QVERIFY(listed.contains(QStringLiteral("WELCOME.htm")));
        QStringList missing;
        QStringList foreign;
        int ownReached = 0, otherReached = 0, shared = 0;
        for (const QString &name : ownWindows) {
            ++ownReached;
            if (!listed.contains(expectedTopic(name)))
                missing << expectedTopic(name);
        }
        for (const QString &name : otherWindows) {
            if (ownWindows.contains(name)) {
                ++shared; // the program's own window as well
                continue;
            }
            ++otherReached;
            if (listed.contains(expectedTopic(name)))
                foreign << expectedTopic(name);
        }
        qInfo("HelpPagesTest: %d of %d own windows and %d of %d of the other program's windows reached (%d skipped: shared "
              "by both programs)",
              ownReached, int(ownWindows.size()), otherReached, int(otherWindows.size()), shared);
        QCOMPARE(ownReached, ownWindows.size());
        QCOMPARE(otherReached + shared, otherWindows.size());
        missing.sort();
        foreign.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not listed: ") + missing.join(u' ')));
        QVERIFY2(foreign.isEmpty(), qPrintable(QStringLiteral("the other program's: ") + foreign.join(u' ')));
    }

    // Beyond the registered windows: every window class F1 reaches (dialogs opened from other
    // windows, prompts) has the page F1 names.
    void everyWindowF1ReachesHasItsPage()
    {
        int named = 0;
        QMap<QString, int> skipped;
        const QHash<QString, QString> reached = windowsF1Reaches(&named, &skipped);
        QStringList why;
        int skippedCount = 0;
        for (auto it = skipped.cbegin(); it != skipped.cend(); ++it) {
            why << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
            skippedCount += it.value();
        }
        qInfo("HelpPagesTest: %d of %d self-naming window classes reached by F1 (%d skipped: %s)", int(reached.size()), named,
              skippedCount, qPrintable(why.join(QStringLiteral(", "))));
        QCOMPARE(int(reached.size()) + skippedCount, named);
        // The scan finds the small dialogs, not only the registered windows.
        QVERIFY(reached.contains(QStringLiteral("BaseData_Color_DocuFrm")) && reached.contains(QStringLiteral("Syst_SelCusFrm")));
        QVERIFY(reached.size() > 100);
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        // A dialog of either program: its page is in that program's help.
        QSet<QString> pages;
        for (Edition edition : {Edition::Full, Edition::Simple}) {
            SetEdition(edition);
            for (auto it = reached.cbegin(); it != reached.cend(); ++it)
                if (widgets::HelpWindow::hasTopic(it.value()))
                    pages.insert(it.value());
        }
        QStringList missing;
        for (auto it = reached.cbegin(); it != reached.cend(); ++it)
            if (!pages.contains(it.value()))
                missing << it.key() + QStringLiteral(" -> ") + it.value();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no page: ") + missing.join(u' ')));
    }

    // The pages are written from the table of scripts/help_pages.py: a page changed by hand and
    // not in the table would be undone the next time the table is written.
    void theTableWritesTheCommittedPages()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("no python3 in this run");
        const QDir source(qEnvironmentVariable("TAVREL_SOURCE_DIR"));
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess script;
        script.start(python, {source.filePath(QStringLiteral("scripts/help_pages.py")), out.path()});
        QVERIFY(testsupport::waitForFinished(script, 60000));
        QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
        const QStringList written = QDir(out.path()).entryList({QStringLiteral("*.htm")}, QDir::Files);
        QVERIFY(written.size() > 300);
        QStringList differ;
        for (const QString &name : written) {
            QFile mine(QDir(out.path()).filePath(name));
            QFile committed(source.filePath(QStringLiteral("resources/help/") + name));
            if (!mine.open(QIODevice::ReadOnly) || !committed.open(QIODevice::ReadOnly) || mine.readAll() != committed.readAll())
                differ << name;
        }
        QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("the table does not write: ") + differ.join(u' ')));
    }

    // F1 in the colour dialog of a ticket's printing process and in the name prompt shows their
    // own pages.
    void f1InTheSmallDialogs_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("colours") << QStringLiteral("BaseData_Color_DocuFrm.htm");
        QTest::newRow("name") << QStringLiteral("Syst_SelCusFrm.htm");
    }
    void f1InTheSmallDialogs()
    {
        QFETCH(QString, page);
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        ScriptedDialogService dialogs;
        QUrl shown;
        dialogs.onModal([&](QWidget *w) {
            pressF1(w);
            shown = testsupport::takeShownHelpPage();
            w->close();
            return 0;
        });
        QString text = QStringLiteral("部件");
        if (page.startsWith(QLatin1String("BaseData")))
            PickColourText(nullptr, &text);
        else
            TSyst_SelCusFrm::Ask(QStringLiteral("修改部件"), text);
        QCOMPARE(shown, sys::HelpService::pageUrl(page));
        QVERIFY(!dialogs.texts(ScriptedDialogService::Kind::Plain).contains(sys::HelpService::brokenHelpMessage()));
    }

    // F1 in each window shows the window's own page in the help window, not another window's and
    // not the base form's.
    void f1OpensTheWindowsPage_data()
    {
        everyRegisteredWindowHasItsPage_data();
    }

    void f1OpensTheWindowsPage()
    {
        QFETCH(int, edition);
        // The full edition's windows read the server's functions: they open on PostgreSQL.
        const bool full = Edition(edition) == Edition::Full;
        if (full && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ScratchDb sdb(full ? db::Dialect::PostgreSQL : db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        ClearWindowRegistry();
        registerEditionWindows(Edition(edition));
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        QList<QUrl> opened;
        auto seeHelp = [&opened] {
            if (const QUrl page = testsupport::takeShownHelpPage(); !page.isEmpty())
                opened.append(page);
        };
        QWidget host;
        SetNavigationPanelHost([&](QWidget *panel, bool) {
            panel->setParent(&host);
            panel->show();
            pressF1(panel, &host);
            seeHelp();
            panel->close();
        });
        ScriptedDialogService dialogs;
        QStringList wrong;
        const QStringList names = RegisteredWindows();
        int reached = 0, keyless = 0;
        QSet<QString> unreached(names.cbegin(), names.cend());
        for (const QString &name : names) {
            opened.clear();
            dialogs.onModal([&](QWidget *w) {
                pressF1(w);
                seeHelp();
                w->close();
                return 0;
            });
            OpenRegisteredWindow(name);
            if (takesNoKeys(name)) {
                if (!opened.isEmpty())
                    wrong << name + QStringLiteral(" takes F1");
                ++keyless;
                unreached.remove(name);
                continue;
            }
            ++reached;
            unreached.remove(name);
            const QUrl want = sys::HelpService::pageUrl(expectedTopic(name));
            if (opened != QList<QUrl>{want}) {
                QStringList pages;
                for (const QUrl &url : opened)
                    pages << url.fileName();
                wrong << name + QStringLiteral(" -> ") + (pages.isEmpty() ? QStringLiteral("nothing") : pages.join(u','));
            }
        }
        qInfo("HelpPagesTest: %d of %d registered windows reached with F1 (%d skipped: takes no keys)", reached, int(names.size()),
              keyless);
        QVERIFY2(unreached.isEmpty(), qPrintable(QStringLiteral("not reached: ") + unreached.values().join(u' ')));
        QCOMPARE(reached + keyless, names.size());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
        for (const ScriptedDialogService::Entry &e : dialogs.shown())
            QVERIFY2(e.text != sys::HelpService::brokenHelpMessage(), "a page is missing");
    }

    // A clerk starts a new delivery note and presses F1: the note's own page shows in the help
    // window, and the new note stays in hand. Without the help collection the message says so.
    void f1InANewDocument_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("pageShipped");
        QTest::newRow("full") << int(Edition::Full) << true;
        QTest::newRow("simple") << int(Edition::Simple) << true;
        QTest::newRow("no page") << int(Edition::Full) << false;
    }

    void f1InANewDocument()
    {
        QFETCH(int, edition);
        QFETCH(bool, pageShipped);
        const bool full = Edition(edition) == Edition::Full;
        if (full && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ScratchDb sdb(full ? db::Dialect::PostgreSQL : db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        ClearWindowRegistry();
        registerEditionWindows(Edition(edition));
        // A logged-in clerk on a day of an open period.
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(sdb.con(), LoginDate);
        QTemporaryDir empty;
        sys::setProgramFolder(pageShipped ? testsupport::shippedProgramFolder() : empty.path());
        QUrl shown;
        ScriptedDialogService dialogs;
        bool editingBefore = false;
        bool editingAfter = false;
        bool focusInside = false;
        dialogs.onModal([&](QWidget *w) {
            testsupport::activate(w);
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
            auto *addBtn = w->findChild<QToolButton *>(QStringLiteral("addBtn"));
            if (doc && addBtn) {
                QTest::mouseClick(addBtn, Qt::LeftButton);
                editingBefore = doc->master()->isActive() && doc->master()->isEditing();
                QWidget *focus = QApplication::focusWidget();
                focusInside = focus && w->isAncestorOf(focus);
                testsupport::pressKey(Qt::Key_F1);
                shown = testsupport::takeShownHelpPage();
                editingAfter = doc->master()->isActive() && doc->master()->isEditing();
            }
            // The new note is left unsaved.
            dialogs.answerYesNoCancel(AnswerNo);
            w->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
        QVERIFY2(focusInside, "the key had nowhere to go");
        QCOMPARE(editingAfter, editingBefore); // F1 leaves the note as it was
        const QStringList broken = dialogs.texts(ScriptedDialogService::Kind::Plain);
        if (pageShipped) {
            QCOMPARE(shown, sys::HelpService::pageUrl(QStringLiteral("Market_DeliverGoods_DocuFrm.htm")));
            QVERIFY(broken.isEmpty());
        } else {
            QVERIFY(shown.isEmpty());
            QCOMPARE(broken, QStringList{sys::HelpService::brokenHelpMessage()});
        }
    }
};

TAVREL_TEST(HelpPagesTest);
#include "HelpPagesTest.moc"
