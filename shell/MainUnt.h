#pragma once
// The full edition's main window: the banner with the system menu, the header with the user
// line, the left navigation strip, the client area that holds one navigation panel at a time,
// the status bar with the message notice, and every function action of the program. It owns
// the login session once a user has logged in (the user-control component works on its rights
// tree) and is the main-window service for the other windows (SetMainWindow).
#include <QHash>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include "login/QuvUserControl.h"
#include <functional>
#include <memory>

class LoginSession;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
struct RightsCatalogue;

// A picture that takes clicks: the banner's and the strip's picture buttons, the header's help
// and exit buttons and the message icon. Without a picture it is transparent and only shows a
// light frame under the mouse.
class TPictureButton : public QWidget
{
    Q_OBJECT
public:
    explicit TPictureButton(QWidget *parent = nullptr);

    QImage picture() const;
    void setPicture(const QImage &picture);
    // The picture painted by make when the button is first shown (or asked for its picture):
    // nothing is drawn for a window that is not shown.
    void setPicture(std::function<QImage()> make);
    // Clicks are taken (hand cursor, clicked()); off for pure decorations.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    mutable QImage m_picture;
    mutable std::function<QImage()> m_make;
    bool m_clickable = true;
    bool m_hover = false;
    bool m_down = false;
};

class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    // How a function action carries out its command.
    enum class Command {
        None,       // exists as a name and a right only
        Window,     // opens its window by class name (modally, or as a panel when registered so)
        Panel,      // opens a navigation panel with the logo flag on
        PanelPlain, // opens a window as a panel with the logo flag off
        Calculator, // the calculator dialog
        ClickItem,  // clicks an item of the user-control component (user, password, log)
        SendMessage, // a new internal message in the message editor
        Backup,      // the database backup (BackupDatabase)
        DesignMenu   // the template design menu under 报表设计
    };
    struct FunctionActionDef
    {
        const char *category;
        const char *name;
        const char *caption;
        Command command;
        const char *target; // class name, or the item's name for ClickItem
    };
    // The function actions in their design order.
    static const QList<FunctionActionDef> &functionActionDefs();
    // The rights item whose right an action under no item of its own needs (it reaches a window
    // that item governs), or empty.
    static QString guardItemOf(const QString &actionName);

    explicit TMainFrm(QWidget *parent = nullptr);
    // The main window of a session that has logged in (the program makes it only after the
    // login): it takes the session over; takeLogin() then applies the login's results.
    explicit TMainFrm(LoginSession *loggedIn, QWidget *parent = nullptr);
    ~TMainFrm() override;

    // ---- start and login (the program wires these) ----
    // The names of the user-control component's four items and of the groups above each in the
    // rights tree, for a session started before this window is made.
    static TQuvUserControl::AdminItemPaths adminItemPaths();
    // Gives the session taken over this window's menus and applies its login as runLogin does
    // after a successful login. False (the reason shown): the program ends.
    bool takeLogin();
    // Runs the user-control component's loading, and with it the start routine. False: stop.
    bool startProgram(const QString &programFolder);
    // Shows the login window; on success fills the status bar and the user line, applies the
    // rights and shows the message notice. False: the program ends.
    bool runLogin();
    // startProgram, then runLogin.
    bool startAndLogin(const QString &programFolder);
    LoginSession *session() const { return m_session; }

    // ---- services for other windows ----
    // Pops menu up just below picture (its top-left corner, 30 pixels lower).
    void PopupMenu(QMenu *menu, QWidget *picture);
    // Re-evaluates which function actions (and rights actions) can run: an action whose window is
    // not registered is disabled with the tooltip "窗口尚未提供"; the others follow the user's
    // rights. Call after windows have been registered.
    void showDesignButton(bool mayDesign);
    void refreshActionAvailability();
    // The function actions of ActionList1, in design order.
    QList<QAction *> functionActions() const;
    // The area base windows fill when maximised: below the top strip, the window's width.
    QRect formArea() const;

    // ---- after the login ----
    // Status bar, user line and colours from the login context and the user-control component.
    void showLoginInfo(const QString &userName, bool superUser);
    // The number of internal messages addressed to the user (those after copy afterId only, when
    // given); -1 when the message table is not there (or no connection).
    static int unreadMessageCount(const QString &userId, int afterId = 0);
    // The day's stock warning into the inbox of the user who logged in (full edition).
    static void postStockWarning();
    // Shows count in the message notice and starts the blink, with the message tone when the
    // count grew; an empty notice for count <= 0.
    void showMessageNotice(int count);
    // The message list calls it when it shows the inbox, and after a deletion: the messages are
    // before the user, and only later ones count again.
    Q_INVOKABLE void resetMessageNotice();
    // Counts the messages that came since the user last saw the inbox and shows them; MsgCheckTm
    // runs it while the user is logged in, so the notice follows new messages.
    void checkNewMessages();
    // Sets the strip entry n (1 … 7) as selected and executes its action, as a click does.
    void selectStripEntry(int n);
    // The selected strip entry, 0 for none.
    int selectedStripEntry() const;

    // Ends the program at once, without further questions. Tests replace it.
    std::function<void()> endProgram;
    // Applies the user's rights to the rights tree. Set by the program when the component
    // offers no rights pass of its own; empty and without one, every right stays as designed.
    std::function<void()> rightsApplier;

    // ---- components (objectName = member name) ----
    QWidget *topPnl = nullptr;
    QLabel *MainTopImg = nullptr;
    QLabel *Image2 = nullptr;
    TPictureButton *XsImg = nullptr;
    TPictureButton *Image3 = nullptr;
    TPictureButton *Image4 = nullptr;
    TPictureButton *UserDefineImg = nullptr;
    TPictureButton *WqImg = nullptr;
    TPictureButton *Image10 = nullptr;
    TPictureButton *Image1 = nullptr;
    QLabel *Label2 = nullptr;

    QWidget *Panel1 = nullptr;
    QLabel *TopImg = nullptr;
    QLabel *Image13 = nullptr;
    QLabel *Image14 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *PhoneLbl = nullptr;
    QLabel *Label7 = nullptr;
    TPictureButton *Image9 = nullptr;
    TPictureButton *ExitImg = nullptr;

    QWidget *LeftPnl = nullptr;
    QLabel *LeftBackImg = nullptr;
    TPictureButton *LeftImg[7] = {};   // LeftImg1 … LeftImg7
    TPictureButton *LeftImgHi[7] = {}; // LeftImg11, LeftImg21 … LeftImg71

    QMdiArea *ClientArea = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[3] = {};
    QWidget *MsgPnl = nullptr;
    QLabel *MsgLbl = nullptr;
    TPictureButton *FlashImg = nullptr;
    QTimer *ImgFlashTm = nullptr;
    QTimer *MsgCheckTm = nullptr; // 30 s: new messages for the notice
    QTimer *exitcontTmer = nullptr;

    QObject *ActionList1 = nullptr;
    QMenu *MainMenu1 = nullptr;
    QList<QAction *> ActionList2;
    QHash<QString, QAction *> RightsItems; // the rights tree's items by component name
    QMenu *jcPop = nullptr;
    QMenu *BbPop = nullptr;
    QMenu *Custom_Pop = nullptr;
    QMenu *WqPop = nullptr;
    QAction *CzrzMm = nullptr;
    QAction *YwyItm = nullptr; // the system menu's customer-rights entry
    QAction *N150 = nullptr;

    int idleMinutes() const { return m_idleMinutes; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterLogin();
    void buildActions();
    void buildRightsTree();
    void buildMenus();
    void buildTopStrip();
    void buildHeader();
    void buildLeftStrip();
    void buildStatusBar();
    void installPanelHost();
    void executeFunction(const FunctionActionDef &def);
    void openCalculator();
    void newInternalMessage();
    void applyUserRights();
    bool functionAvailable(const FunctionActionDef &def) const;
    void placeMessagePanel();
    void endNow();

    std::unique_ptr<RightsCatalogue> m_catalogue;
    LoginSession *m_session = nullptr;
    QPointer<QWidget> m_calculator;
    bool m_ending = false;
    bool m_shown = false;
    int m_idleMinutes = 0;
    int m_seenMessageId = 0;  // the newest inbox copy the user has seen in the list
    int m_noticeCount = 0;    // what the notice shows
};

// The tools of the report designer and the backup, installed by the work that provides them;
// until then their entries are disabled with the tooltip "窗口尚未提供".
// Opens the report designer on a template file (the path of an existing file).
extern std::function<void(const QString &templateFile, const QString &name)> DesignReportTemplate;
// Runs the database backup, questions and messages included.
extern std::function<void()> BackupDatabase;

// The registered main window as TMainFrm, or nullptr (the simple edition has its own).
TMainFrm *FullMainWindow();
// Re-evaluates the main window's actions after windows have been registered; nothing without one.
void RefreshMainWindowActions();
