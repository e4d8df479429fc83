#include "platform/widgets/HelpWindow.h"
#include "platform/system/HelpService.h"
#include <QApplication>
#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QThread>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace widgets {

namespace {

QPointer<HelpWindow> &theWindow()
{
    static QPointer<HelpWindow> w;
    return w;
}

// Shows the collection's pages: every address the page asks for (links, the style sheet) is read
// from the help engine, so nothing leaves the collection.
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(QHelpEngine *engine, QWidget *parent)
        : QTextBrowser(parent), m_engine(engine)
    {
        setOpenExternalLinks(false);
    }

    // Copied text leaves out the zero-width spaces the pages carry for the search.
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *data = new QMimeData;
        data->setText(textCursor().selection().toPlainText().remove(QChar(0x200B)));
        return data;
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // A page's own references (its style sheet, pictures) are relative to the page.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() == QLatin1String("qthelp"))
            return m_engine->fileData(url);
        return QTextBrowser::loadResource(type, name);
    }

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        // Only pages of the collection are shown here.
        if (name.scheme() == QLatin1String("qthelp"))
            QTextBrowser::doSetSource(name, type);
    }

private:
    QHelpEngine *m_engine;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

// The collection the engine opens: a copy of the shipped one in the user's work folder, so that
// the full-text index (kept beside the collection) can be written when the program's folder is
// read-only. Each shipped help has its own copy, in a folder named by its contents: the engine
// writes into its collection as it works, so a copy is never compared with the shipped files or
// replaced once made. A copy in use by another running program (or an older one of this program)
// stays as it is, and the index made for a help is kept until the help changes. Where no copy can
// be made, the shipped collection itself.
QString workingCollection()
{
    const QString shippedQhc = sys::HelpService::collectionFile();
    const QString shippedQch = sys::HelpService::compiledPagesFile();
    const QByteArray pages = readAll(shippedQch);
    const QByteArray collection = readAll(shippedQhc);
    if (pages.isEmpty() || collection.isEmpty())
        return shippedQhc;
    QCryptographicHash version(QCryptographicHash::Sha256);
    version.addData(pages);
    version.addData(collection);
    const QDir work(QDir(sys::HelpService::workFolder()).filePath(QString::fromLatin1(version.result().toHex().left(16))));
    if (!QDir().mkpath(work.path()))
        return shippedQhc;
    const QString qhc = work.filePath(QFileInfo(shippedQhc).fileName());
    const QString qch = work.filePath(QFileInfo(shippedQch).fileName());
    // The pages first: a collection in the folder always has its pages beside it.
    if (!QFileInfo(qch).isFile() && !writeAtomically(qch, pages))
        return shippedQhc;
    if (!QFileInfo(qhc).isFile() && !writeAtomically(qhc, collection))
        return shippedQhc;
    return qhc;
}

const QString kNamespace = QStringLiteral("tavrel.help");

// Qt Help's own texts (the search page's button and hit count) in Chinese, as the rest of the
// program; read once, when the help is first opened, so start-up does not pay for it.
void installHelpTranslations()
{
    static bool done = false;
    if (done || !QCoreApplication::instance())
        return;
    done = true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (t->load(QStringLiteral("qt_help_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(t);
    else
        delete t;
}

} // namespace

QHelpEngine *HelpWindow::openEngine()
{
    if (!QFileInfo(sys::HelpService::collectionFile()).isFile() || !QFileInfo(sys::HelpService::compiledPagesFile()).isFile())
        return nullptr;
    auto *engine = new QHelpEngine(workingCollection());
    engine->setReadOnly(true);
    return engine;
}

bool HelpWindow::hasTopic(const QString &topic)
{
    const QUrl url = sys::HelpService::pageUrl(topic);
    if (!url.isValid())
        return false;
    if (HelpWindow *w = theWindow(); w && w->m_shippedCollection == sys::HelpService::collectionFile())
        return w->hasPage(url);
    if (!QFileInfo(sys::HelpService::collectionFile()).isFile())
        return false;
    QHelpEngineCore engine(sys::HelpService::collectionFile());
    engine.setReadOnly(true);
    return engine.setupData() && !engine.fileData(url).isEmpty();
}

HelpWindow *HelpWindow::instance()
{
    return theWindow();
}

HelpWindow::HelpWindow(QHelpEngine *engine, const QString &shippedCollection)
    : QWidget(nullptr, Qt::Window), m_engine(engine), m_shippedCollection(shippedCollection)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    m_engine->setParent(this);

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setText(QStringLiteral("后退"));
    m_back->setEnabled(false);
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("forwardButton"));
    m_forward->setText(QStringLiteral("前进"));
    m_forward->setEnabled(false);
    m_home = new QToolButton(this);
    m_home->setObjectName(QStringLiteral("homeButton"));
    m_home->setText(QStringLiteral("首页"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_home);
    buttons->addStretch();

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    QHelpContentWidget *contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("helpContents"));
    m_tabs->addTab(contents, QStringLiteral("目录"));

    auto *indexPage = new QWidget;
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setObjectName(QStringLiteral("indexFilter"));
    m_indexFilter->setPlaceholderText(QStringLiteral("查找关键字"));
    QHelpIndexWidget *index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("helpIndex"));
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(index);
    m_tabs->addTab(indexPage, QStringLiteral("索引"));

    auto *searchPage = new QWidget;
    QHelpSearchEngine *search = m_engine->searchEngine();
    QHelpSearchQueryWidget *query = search->queryWidget();
    query->setObjectName(QStringLiteral("searchQuery"));
    QHelpSearchResultWidget *results = search->resultWidget();
    results->setObjectName(QStringLiteral("searchResults"));
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    m_tabs->addTab(searchPage, QStringLiteral("搜索"));

    m_browser = new HelpBrowser(m_engine, this);
    m_browser->setObjectName(QStringLiteral("helpPage"));

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    // Escape closes the help from wherever its focus is, as it closes the program's dialogs.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("closeShortcut"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, this, [this] { showPage(sys::HelpService::startPageUrl()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showPage);
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] { pageChanged(currentPage()); });
    connect(index, &QHelpIndexWidget::documentActivated, this, [this](const QHelpLink &link) { showPage(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink> &links) {
        if (!links.isEmpty())
            showPage(links.first().url);
    });
    connect(m_indexFilter, &QLineEdit::textChanged, index, [index](const QString &text) { index->filterIndices(text); });
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(query, &QHelpSearchQueryWidget::search, search, [search, query] { search->search(searchExpression(query->searchInput())); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::showPage);
    // The full-text index is made the first time the search page is opened, not on every start,
    // and once only: the search engine would also start it by itself as the engine's setup ends,
    // and a second start cancels the first, whose run then reports itself finished while the
    // index is still to be made (or half made by a help window closed while indexing). The query
    // takes text only once this window's index is made, so a search typed earlier is not lost.
    disconnect(m_engine, &QHelpEngineCore::setupFinished, search, nullptr);
    query->setEnabled(false);
    connect(search, &QHelpSearchEngine::indexingStarted, query, [query] { query->setEnabled(false); });
    connect(search, &QHelpSearchEngine::indexingFinished, query, [query] { query->setEnabled(true); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, searchPage](int i) {
        if (m_tabs->widget(i) == searchPage)
            startIndexing();
    });
}

HelpWindow::~HelpWindow()
{
    // The engine reads the collection's contents and keyword index on threads of its own, started
    // once its setup is done. The index reader looks into the engine's collection handler as it
    // begins, and the engine deletes that handler before it waits for its readers: a window
    // deleted right after it opened (on a busy machine a reader begins late) would leave the
    // reader reading freed memory. The engine, a child of this window, goes only once they are
    // done; they read a small database, so the wait is short.
    const QHelpContentModel *contents = m_engine->contentModel();
    const QHelpIndexModel *index = m_engine->indexModel();
    while (contents->isCreatingContents() || index->isCreatingIndex())
        QThread::msleep(1);
}

QString HelpWindow::searchExpression(const QString &input)
{
    auto isHan = [](QChar c) { return c.script() == QChar::Script_Han; };
    QString out;
    bool inPhrase = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c == u'"') {
            inPhrase = !inPhrase;
            out += c;
            continue;
        }
        if (!isHan(c)) {
            out += c;
            continue;
        }
        // A run of Chinese characters: its characters as words of one phrase.
        qsizetype end = i;
        while (end < input.size() && isHan(input.at(end)))
            ++end;
        QStringList chars;
        for (qsizetype k = i; k < end; ++k)
            chars << QString(input.at(k));
        const QString words = chars.join(u' ');
        if (inPhrase) {
            out += words;
        } else {
            // A phrase of its own, apart from the words beside it.
            if (!out.isEmpty() && !out.back().isSpace())
                out += u' ';
            out += u'"' + words + u'"';
            if (end < input.size() && !input.at(end).isSpace())
                out += u' ';
        }
        i = end - 1;
    }
    return out;
}

void HelpWindow::startIndexing()
{
    if (m_indexingStarted)
        return;
    m_indexingStarted = true;
    m_engine->searchEngine()->scheduleIndexDocumentation();
}

void HelpWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_tabs->currentIndex() == m_tabs->count() - 1)
        startIndexing();
}

bool HelpWindow::hasPage(const QUrl &url) const
{
    return url.isValid() && !m_engine->fileData(url).isEmpty();
}

void HelpWindow::showPage(const QUrl &url)
{
    if (hasPage(url) && url != m_browser->source())
        m_browser->setSource(url);
}

void HelpWindow::pageChanged(const QUrl &url)
{
    const QString title = currentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : QStringLiteral("帮助 - ") + title);
    QHelpContentWidget *contents = m_engine->contentWidget();
    const QModelIndex item = contents->indexOf(url);
    if (item.isValid())
        contents->setCurrentIndex(item);
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

QString HelpWindow::currentTitle() const
{
    return m_browser->documentTitle();
}

QTextBrowser *HelpWindow::browser() const
{
    return m_browser;
}

bool HelpWindow::showTopic(const QString &topic)
{
    const QUrl url = sys::HelpService::pageUrl(topic);
    if (!url.isValid())
        return false;
    QPointer<HelpWindow> &window = theWindow();
    // The program's folder (and with it the collection) is fixed in the program; tests move it.
    if (window && window->m_shippedCollection != sys::HelpService::collectionFile())
        delete window.data();
    if (!window) {
        installHelpTranslations();
        QHelpEngine *engine = openEngine();
        if (!engine)
            return false;
        auto *made = new HelpWindow(engine, sys::HelpService::collectionFile());
        if (!engine->setupData() || !engine->registeredDocumentations().contains(kNamespace)) {
            delete made;
            return false;
        }
        window = made;
        // The help goes when the program's event loop ends, while the application still
        // stands: the engine's readers and its search indexer work on threads of their own, and
        // one still working after main() returns meets the libraries' statics destroyed.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, [made] { delete made; });
    }
    if (!window->hasPage(url))
        return false;
    window->placeAbove(QApplication::activeModalWidget());
    window->placeOnScreen();
    window->showPage(url);
    window->m_open = true;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void HelpWindow::placeAbove(QWidget *modal)
{
    // Over a modal window the help takes clicks only as that window's own (a child window); it
    // stays for as long as the modal window is up, and is a window of its own again after.
    if (modal == this || modal == parentWidget())
        return;
    if (QWidget *previous = parentWidget())
        previous->removeEventFilter(this);
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(modal, Qt::Window);
    if (modal)
        modal->installEventFilter(this);
    if (shown)
        setGeometry(place);
}

void HelpWindow::placeOnScreen()
{
    // On the screen of the window the person works in, inside its free area (no taskbar, no
    // edge): the first time in the middle, later where the person left it while that is still
    // wholly on the screen.
    QWidget *from = QApplication::activeWindow();
    QScreen *screen = from && from != this ? from->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame the window system adds is known once the window has been shown; before, room is
    // kept for a caption bar.
    const QMargins frame = m_placed ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                               frameGeometry().right() - geometry().right(),
                                               frameGeometry().bottom() - geometry().bottom())
                                    : QMargins(4, 32, 4, 4);
    const QRect room = area.marginsRemoved(frame);
    QSize size = m_placed ? this->size() : QSize(920, 640);
    size = size.boundedTo(room.size()).expandedTo(minimumSizeHint().boundedTo(room.size()));
    QRect place(m_placed ? geometry().topLeft() : QPoint(), size);
    if (!m_placed || !room.contains(place)) {
        if (!m_placed)
            place.moveCenter(room.center());
        place.moveLeft(qBound(room.left(), place.left(), room.right() - place.width() + 1));
        place.moveTop(qBound(room.top(), place.top(), room.bottom() - place.height() + 1));
        setGeometry(place);
    }
    m_placed = true;
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    m_open = false;
    QWidget::closeEvent(event);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Hide || event->type() == QEvent::DeferredDelete)) {
        const bool reopen = m_open;
        placeAbove(nullptr);
        if (reopen)
            show();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
