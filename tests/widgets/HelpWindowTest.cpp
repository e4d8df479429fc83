#include "platform/system/HelpService.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/HelpWindow.h"
#include "tests/support/Found.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using widgets::HelpWindow;

namespace {

// The folder the build puts the programs and their help collection in.
QString shippedProgramFolder()
{
    return testsupport::builtProgramFolder();
}

QString pageName(const QUrl &url)
{
    return url.fileName();
}

// Clicks the first link of the shown text whose address ends with target, where it lies on screen.
bool clickLink(QTextBrowser *browser, const QString &target)
{
    QTextDocument *doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || !fragment.charFormat().anchorHref().endsWith(target))
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(cursor).center());
            return true;
        }
    }
    return false;
}

void clickTab(QTabWidget *tabs, const QString &title)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == title)
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
}

} // namespace

// The program's help window on the collection the build makes from the help pages.
class HelpWindowTest : public QObject
{
    Q_OBJECT

    // The help's working copy and its search index live in the user's cache; other test programs
    // open the same help at the same time, so this one keeps its own cache and builds its own index.
    QTemporaryDir m_cache;

private slots:
    void initTestCase()
    {
        QVERIFY(m_cache.isValid());
        qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    }
    void init()
    {
        sys::setProgramFolder(shippedProgramFolder());
    }
    void cleanup()
    {
        delete HelpWindow::instance();
        sys::setProgramFolder({});
    }

    void showsTheTopicsPage_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("title"); // empty: nothing shown
        QTest::newRow("a window's page") << "Market_Order_DocuFrm.htm" << "销售订单";
        QTest::newRow("a panel's page") << "xtdh_KcglFrm.htm" << "仓库管理";
        QTest::newRow("start page") << "WELCOME.htm" << "欢迎使用印刷专业软件";
        QTest::newRow("missing page") << "Finan_NoSuchWindow_DocuFrm.htm" << "";
        QTest::newRow("path outside the collection") << "../Tavrel.qhc" << "";
        QTest::newRow("address instead of a page") << "qthelp://tavrel.help/doc/WELCOME.htm" << "";
        QTest::newRow("empty topic") << "" << "";
    }
    void showsTheTopicsPage()
    {
        QFETCH(QString, topic);
        QFETCH(QString, title);
        QCOMPARE(HelpWindow::showTopic(topic), !title.isEmpty());
        HelpWindow *w = HelpWindow::instance();
        if (title.isEmpty()) {
            QVERIFY(!w || !w->isVisible());
            return;
        }
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->currentPage(), sys::HelpService::pageUrl(topic));
        QCOMPARE(w->currentTitle(), title);
        // The page's text itself, not an empty browser.
        QVERIFY(w->browser()->toPlainText().remove(QChar(0x200B)).contains(title));
    }

    // The page is dressed by its style sheet from the collection (the heading's colour).
    void pageTakesItsStyleSheet()
    {
        QVERIFY(HelpWindow::showTopic(QStringLiteral("Market_Order_DocuFrm.htm")));
        const QTextBlock heading = HelpWindow::instance()->browser()->document()->firstBlock();
        QCOMPARE(heading.blockFormat().headingLevel(), 1);
        QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), QColor(0x29, 0x50, 0x78));
    }

    // Without the collection beside the program nothing is shown: the caller says the help is broken.
    void noCollectionShowsNothing()
    {
        QTemporaryDir program;
        sys::setProgramFolder(program.path());
        QVERIFY(!HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        QVERIFY(!HelpWindow::instance());
    }

    // A link leads to its page inside the window; back and forward walk the pages seen.
    void linksBackAndForward()
    {
        QVERIFY(HelpWindow::showTopic(QStringLiteral("Market_Order_DocuFrm.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(testsupport::activate(w));
        auto *back = w->findChild<QToolButton *>(QStringLiteral("backButton"));
        auto *forward = w->findChild<QToolButton *>(QStringLiteral("forwardButton"));
        auto *home = w->findChild<QToolButton *>(QStringLiteral("homeButton"));
        QVERIFY(back && forward && home);
        QVERIFY(!back->isEnabled());

        QVERIFY(clickLink(w->browser(), QStringLiteral("WELCOME.htm")));
        QCOMPARE(pageName(w->currentPage()), QStringLiteral("WELCOME.htm"));
        QVERIFY(back->isEnabled());
        QVERIFY(w->windowTitle().contains(QStringLiteral("欢迎使用印刷专业软件")));

        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(pageName(w->currentPage()), QStringLiteral("Market_Order_DocuFrm.htm"));
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(pageName(w->currentPage()), QStringLiteral("WELCOME.htm"));

        QVERIFY(HelpWindow::showTopic(QStringLiteral("Market_DeliverGoods_DocuFrm.htm")));
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(pageName(w->currentPage()), QStringLiteral("WELCOME.htm"));
    }

    // The contents list the pages by chapter; choosing one shows it.
    void contentsOpenAPage()
    {
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(testsupport::activate(w));
        QHelpContentWidget *contents = w->engine()->contentWidget();
        const QUrl order = sys::HelpService::pageUrl(QStringLiteral("Market_Order_DocuFrm.htm"));
        QTRY_VERIFY(contents->indexOf(order).isValid());
        const QModelIndex item = contents->indexOf(order);
        // Under the sales chapter of the start page.
        QCOMPARE(item.parent().data().toString(), QStringLiteral("销售管理"));
        QCOMPARE(item.parent().parent().data().toString(), QStringLiteral("欢迎使用印刷专业软件"));
        contents->expand(item.parent().parent());
        contents->expand(item.parent());
        contents->scrollTo(item);
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualRect(item).center());
        QTest::keyClick(contents, Qt::Key_Return);
        QCOMPARE(w->currentPage(), order);
        QCOMPARE(w->currentTitle(), QStringLiteral("销售订单"));
    }

    // The index finds a page by its title as it is typed.
    void indexFindsAPage()
    {
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(testsupport::activate(w));
        clickTab(w->findChild<QTabWidget *>(QStringLiteral("helpTabs")), QStringLiteral("索引"));
        QHelpIndexWidget *index = w->engine()->indexWidget();
        QTRY_VERIFY(index->model()->rowCount() > 300);
        auto *filter = w->findChild<QLineEdit *>(QStringLiteral("indexFilter"));
        QVERIFY(filter && filter->isVisible());
        QTest::mouseClick(filter, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("送货单"));
        testsupport::pressKey(Qt::Key_Return);
        QCOMPARE(pageName(w->currentPage()), QStringLiteral("Market_DeliverGoods_DocuFrm.htm"));
    }

    void searchExpression_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expression");
        QTest::newRow("Chinese term") << "刀模" << "\"刀 模\"";
        QTest::newRow("two terms") << "刀模 客户" << "\"刀 模\" \"客 户\"";
        QTest::newRow("phrase typed") << "\"销售订单\"" << "\"销 售 订 单\"";
        QTest::newRow("mixed") << "F1帮助" << "F1 \"帮 助\"";
        QTest::newRow("mixed, Chinese first") << "帮助F1" << "\"帮 助\" F1";
        QTest::newRow("one character") << "单" << "\"单\"";
        QTest::newRow("latin only") << "excel" << "excel";
    }
    void searchExpression()
    {
        QFETCH(QString, input);
        QFETCH(QString, expression);
        QCOMPARE(HelpWindow::searchExpression(input), expression);
    }

    // The full-text search finds the pages that mention a word; a result opens its page.
    void searchFindsPages()
    {
        // A help of its own, whose index no earlier window of this program began.
        QTemporaryDir cache;
        const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        auto restore = qScopeGuard([&] {
            delete HelpWindow::instance();
            qputenv("XDG_CACHE_HOME", cacheBefore);
        });
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(testsupport::activate(w));
        QHelpSearchEngine *search = w->engine()->searchEngine();
        QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
        clickTab(w->findChild<QTabWidget *>(QStringLiteral("helpTabs")), QStringLiteral("搜索"));
        auto *input = search->queryWidget()->findChild<QLineEdit *>();
        QVERIFY(input);
        // The search page speaks Chinese like the rest of the program.
        auto *searchButton = search->queryWidget()->findChild<QPushButton *>();
        QVERIFY(searchButton);
        QVERIFY2(searchButton->text().contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(searchButton->text()));
        // The query takes text once the index is made.
        QTRY_VERIFY_WITH_TIMEOUT(indexed.count() >= 1 && input->isEnabled(), 60000);
        QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
        QTest::mouseClick(input, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("刀模"));
        testsupport::pressKey(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(searched.count() == 1, 30000);
        QVERIFY(search->searchResultCount() > 0);
        QStringList pages;
        for (const QHelpSearchResult &r : search->searchResults(0, search->searchResultCount()))
            pages << pageName(r.url());
        // Pages that name the term inside longer text, not only where it stands alone.
        for (const char *page : {"BaseData_knifemodel_DocuFrm.htm", "BaseData_KnifeModel_ListFrm.htm", "Manu_Printing_DocuFrm.htm"})
            QVERIFY2(pages.contains(QLatin1String(page)),
                     testsupport::lookedFor(QStringLiteral("the page ") + QLatin1String(page), pages, QStringLiteral(" ")).constData());
        // A page without it is not among them.
        QVERIFY(!pages.contains(QStringLiteral("Finan_Gathering_DocuFrm.htm")));
        auto *results = search->resultWidget()->findChild<QTextBrowser *>();
        QVERIFY(results);
        QTRY_VERIFY(clickLink(results, pages.first()));
        QCOMPARE(pageName(w->currentPage()), pages.first());
    }

    // A help window closed while its search index is still being made leaves the next one a
    // search that answers, in the same run of the program: the next window's search box takes
    // text once that window's index is made (a person types as soon as it does), not while the
    // index is still to be made or is being made again.
    void searchAnswersAfterAHelpClosedMidIndex()
    {
        QTemporaryDir cache;
        const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        auto restore = qScopeGuard([&] {
            delete HelpWindow::instance();
            qputenv("XDG_CACHE_HOME", cacheBefore);
        });
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        HelpWindow *first = HelpWindow::instance();
        QVERIFY(testsupport::activate(first));
        QSignalSpy started(first->engine()->searchEngine(), &QHelpSearchEngine::indexingStarted);
        clickTab(first->findChild<QTabWidget *>(QStringLiteral("helpTabs")), QStringLiteral("搜索"));
        QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 1, 30000);
        delete first;

        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(w && w != first);
        QVERIFY(testsupport::activate(w));
        QHelpSearchEngine *search = w->engine()->searchEngine();
        clickTab(w->findChild<QTabWidget *>(QStringLiteral("helpTabs")), QStringLiteral("搜索"));
        auto *input = search->queryWidget()->findChild<QLineEdit *>();
        QVERIFY(input);
        QTRY_VERIFY_WITH_TIMEOUT(input->isEnabled(), 60000);
        QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
        QTest::mouseClick(input, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("刀模"));
        testsupport::pressKey(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(searched.count() == 1, 30000);
        QVERIFY(search->searchResultCount() > 0);
    }

    // A help window deleted the moment it opened, while the engine still reads the collection's
    // contents and keyword index on threads of its own (a busy machine starts them late), goes
    // only once those readers are done: the index reader looks into the engine as it begins, and
    // the engine frees what it looks at before it waits for its readers. Deleted earlier, the
    // reader reads freed memory and the program ends in a heap error.
    void deletedWhileItsReadersRun()
    {
        // A reader may be done before the window is deleted (the machine let it run first); the
        // help is opened again until its window is deleted while the index is still being read.
        bool deletedWhileReading = false;
        for (int attempt = 0; attempt < 10 && !deletedWhileReading; ++attempt) {
            QVERIFY(HelpWindow::showTopic(QStringLiteral("Market_Order_DocuFrm.htm")));
            HelpWindow *w = HelpWindow::instance();
            QHelpContentModel *contents = w->engine()->contentModel();
            QHelpIndexModel *index = w->engine()->indexModel();
            // The engine starts its readers by a queued call once its setup is done; only that
            // call is let run, so the window is deleted while the readers have just begun.
            QVERIFY(!index->isCreatingIndex());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            deletedWhileReading = index->isCreatingIndex();
            // The window's children, the engine first, go after its destroyed signal.
            bool readersRan = true;
            connect(w, &QObject::destroyed, this, [&] { readersRan = contents->isCreatingContents() || index->isCreatingIndex(); });
            delete w;
            QVERIFY2(!readersRan, "the engine was deleted while its readers still ran");
            QVERIFY(!HelpWindow::instance());
        }
        QVERIFY(deletedWhileReading);
    }

    // The program's end takes the help with it while the application still stands, its search
    // index half made: the engine's threads are stopped then, not left working while the
    // libraries' statics are destroyed after main() returns (a crash as the program ends).
    void programEndTakesTheHelp()
    {
        QTemporaryDir cache;
        const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheBefore); });
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        QPointer<HelpWindow> w = HelpWindow::instance();
        QVERIFY(testsupport::activate(w));
        QSignalSpy started(w->engine()->searchEngine(), &QHelpSearchEngine::indexingStarted);
        clickTab(w->findChild<QTabWidget *>(QStringLiteral("helpTabs")), QStringLiteral("搜索"));
        QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 1, 30000);
        // The program's event loop, ended as the main window ends the program.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(!w);
        QVERIFY(!HelpWindow::instance());
    }

    // The help opens wholly on the screen's free area, comes back onto it when it was left partly
    // off, and Escape closes it wherever its focus is.
    void placedOnScreenAndClosedByEscape_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("page") << "helpPage";
        QTest::newRow("contents") << "helpContents";
        QTest::newRow("index filter") << "indexFilter";
    }
    void placedOnScreenAndClosedByEscape()
    {
        QFETCH(QString, focus);
        QVERIFY(HelpWindow::showTopic(QStringLiteral("Market_Order_DocuFrm.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(w->screen());
        const QRect area = w->screen()->availableGeometry();
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));

        w->move(area.right() - 100, area.bottom() - 100);
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        QVERIFY(area.contains(w->frameGeometry()));

        QVERIFY(testsupport::activate(w));
        if (focus == QLatin1String("indexFilter"))
            clickTab(w->findChild<QTabWidget *>(QStringLiteral("helpTabs")), QStringLiteral("索引"));
        auto *target = w->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // The help works on a copy of the shipped collection in the user's cache, made once for each
    // shipped help: the next start of the program finds the copy and its search index as they
    // were left, and a program with another help (another version, a second program running)
    // makes its own copy instead of replacing one in use.
    void workingCopyIsKept()
    {
        QTemporaryDir cache;
        const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheBefore); });
        const QUrl welcome = sys::HelpService::startPageUrl();

        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        const QString first = HelpWindow::instance()->engine()->collectionFile();
        QVERIFY2(first.startsWith(cache.path()), qPrintable(first));
        // Something the engine keeps beside its collection, as its search index.
        const QString kept = QFileInfo(first).dir().filePath(QStringLiteral(".Tavrel/kept"));
        QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
        QFile mark(kept);
        QVERIFY(mark.open(QIODevice::WriteOnly) && mark.write("index") == 5);
        mark.close();

        // The program's next start.
        delete HelpWindow::instance();
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        QCOMPARE(HelpWindow::instance()->engine()->collectionFile(), first);
        QVERIFY2(QFileInfo::exists(kept), "the copy was made again and its index lost");

        // A program with another help, while the first one's copy is open.
        QHelpEngineCore inUse(first);
        inUse.setReadOnly(true);
        QVERIFY(inUse.setupData());
        const QString other = testsupport::privateCopyOf(testsupport::builtProgramFolder());
        {
            // Another version's collection: the same pages, its own settings.
            QHelpEngineCore changed(QDir(other).filePath(QStringLiteral("help/Tavrel.qhc")));
            QVERIFY(changed.setupData());
            QVERIFY(changed.setCustomValue(QStringLiteral("version"), 2));
        }
        sys::setProgramFolder(other);
        QVERIFY(HelpWindow::showTopic(QStringLiteral("WELCOME.htm")));
        QVERIFY(HelpWindow::instance()->engine()->collectionFile() != first);
        QVERIFY2(QFileInfo::exists(kept), "another help replaced the copy in use");
        QVERIFY(!inUse.fileData(welcome).isEmpty());
    }

    // F1 in a modal window: the help belongs to that window while it is up, so it takes clicks,
    // and it stays open as a window of its own when the modal window closes.
    void aboveAModalWindow()
    {
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QVERIFY(testsupport::activate(&dialog));
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        QVERIFY(HelpWindow::showTopic(QStringLiteral("Market_Order_DocuFrm.htm")));
        HelpWindow *w = HelpWindow::instance();
        QVERIFY(w->isVisible());
        // The click goes through the window system, where a window under a modal one takes none.
        auto *home = w->findChild<QToolButton *>(QStringLiteral("homeButton"));
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, home->mapTo(w, home->rect().center()));
        QCOMPARE(pageName(w->currentPage()), QStringLiteral("WELCOME.htm"));
        dialog.close();
        QCOMPARE(HelpWindow::instance(), w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->parentWidget());
    }

};

TAVREL_TEST(HelpWindowTest);
#include "HelpWindowTest.moc"
