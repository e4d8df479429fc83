#pragma once
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace widgets {

// The program's own help window: the help collection beside the program shown through Qt's help
// engine, with its contents, index and full-text search on the left, the page on the right and
// back, forward and start-page buttons above. Links between pages stay inside the window. One
// window serves the whole program; F1 brings it up on the page of the window the key came from.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // Shows topic's page (a window's name + ".htm") in the help window, making the window on first
    // use, and brings the window to the front. False, and nothing shown, when the collection or
    // the page is missing or the topic is no plain page name.
    static bool showTopic(const QString &topic);
    // Whether the help collection beside the program has topic's page (no window is made).
    static bool hasTopic(const QString &topic);
    // The help window when one has been made, else nullptr.
    static HelpWindow *instance();

    // The search the full-text index is asked for a person's input: the pages' Chinese text is
    // indexed a character to a word, so a Chinese term becomes the phrase of its characters
    // ("刀模" -> "\"刀 模\""); everything else is passed on as typed.
    static QString searchExpression(const QString &input);

    ~HelpWindow() override;

    QUrl currentPage() const;
    // The shown page's title.
    QString currentTitle() const;
    QHelpEngine *engine() const { return m_engine; }
    QTextBrowser *browser() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpWindow(QHelpEngine *engine, const QString &shippedCollection);
    static QHelpEngine *openEngine();
    bool hasPage(const QUrl &url) const;
    void showPage(const QUrl &url);
    void pageChanged(const QUrl &url);
    void startIndexing();
    void placeAbove(QWidget *modal);
    void placeOnScreen();

    QHelpEngine *m_engine = nullptr;
    QString m_shippedCollection;
    QTextBrowser *m_browser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_indexFilter = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_home = nullptr;
    bool m_indexingStarted = false;
    // Given its place on the screen (placeOnScreen) once.
    bool m_placed = false;
    // Shown by F1 and not closed since.
    bool m_open = false;
};

} // namespace widgets
