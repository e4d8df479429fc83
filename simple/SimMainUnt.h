#pragma once
// The simple edition's main window: two banner strips, the navigation page as its only child
// page, the message notice and the status bar. It owns the user-control component (through the
// login session, taken over after the login) with its hidden rights tree MainMenu1, the function
// actions ActionList1 that open the business windows by class name, the rights actions
// ActionList2 that the windows read, and the system menu jcPop. It backs up and restores the
// database file and starts the full edition.
//
// The class is TSimMainFrm so that it does not clash with the full edition's TMainFrm; its
// objectName is "MainFrm", as every window expects of the main window.
#include "login/QuvUserControl.h"
#include "platform/system/SoundService.h"
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class LoginSession;
class QDate;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
namespace simart {
class PictureButton;
class LinkLabel;
} // namespace simart

class TSimMainFrm : public QWidget
{
    Q_OBJECT
    // Tells the requisition list which use it serves: 0 production requisition, 1 warehouse issue.
    Q_PROPERTY(int Tag READ tag WRITE setTag)
public:
    explicit TSimMainFrm(QWidget *parent = nullptr);
    // The main window of a session that has logged in (the program makes it only after the
    // login): it takes the session over; takeLogin() then finishes the start and shows it.
    explicit TSimMainFrm(LoginSession *loggedIn, QWidget *parent = nullptr);
    ~TSimMainFrm() override;

    // ---- start ----
    // The whole start: start(), login(), showAfterLogin(). False: the program ends.
    bool startAndLogin(const QString &programFolder);
    // The user-control component's loading, which runs the start routine (settings, skin, data
    // module). False: the program stops (the reason has been shown).
    bool start(const QString &programFolder);
    // The modal login window. False: closed, or too many wrong attempts.
    bool login();
    // The first showing after the login: ends (false) without a logged-in user; otherwise
    // mirrors the component's rights on the system menu, fills the screen less 30 pixels of
    // height, opens the navigation page, shows the message notice and the window.
    bool showAfterLogin();
    // The names of the user-control component's four items and of the groups above each in the
    // rights tree, for a session started before this window is made.
    static TQuvUserControl::AdminItemPaths adminItemPaths();
    // Gives the session taken over this window's menus, applies its login as login() does and
    // shows the window (showAfterLogin). False: the program ends.
    bool takeLogin(const QString &programFolder);

    // Re-evaluates which function actions have their window; call after windows registered.
    void refreshWindowAvailability();

    LoginSession *session() const { return m_session; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString programFolder() const { return m_programFolder; }

    // ---- parts ----
    QWidget *topPnl = nullptr;
    simart::PictureButton *XsImg = nullptr;  // pops up jcPop
    simart::PictureButton *Image3 = nullptr; // input-method settings
    simart::PictureButton *Image4 = nullptr; // "报表设计": the template list
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;                // current user and type
    simart::PictureButton *Image9 = nullptr; // help
    simart::PictureButton *ExitImg = nullptr;
    simart::PictureButton *Image10 = nullptr; // a picture only
    simart::LinkLabel *Label7 = nullptr;      // "印刷ERP专业版": starts the full edition
    QMdiArea *ClientArea = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr, *StatusPanel2 = nullptr;
    QLabel *MsgPnl = nullptr;

    QMenu *jcPop = nullptr;
    QAction *N85 = nullptr, *N16 = nullptr, *YhgMm = nullptr, *YwyItm = nullptr, *N189 = nullptr, *N36 = nullptr,
            *XgMm = nullptr, *CzrzMm = nullptr;
    // The rights tree: never shown; the user-control component switches its items.
    QMenu *MainMenu1 = nullptr;
    QAction *M_xtgl = nullptr, *M_jsgl = nullptr, *M_xgmm = nullptr, *M_czrz = nullptr;
    QObject *ActionList1 = nullptr; // function actions
    QObject *ActionList2 = nullptr; // rights actions of the documents and master data

    QAction *action(const QString &name) const;
    // The class name of the window a function action opens (empty for the others).
    static QString windowOf(const QString &actionName);

    // ---- commands ----
    void Base_BackupActExecute();
    void Base_BackActExecute();
    // Counts the messages addressed to the logged-in user; with some, plays the tone of option
    // XsCbm1 and shows the count in MsgPnl.
    void showMessageNotice();
    void startFullEdition();
    void popupSystemMenu();
    void openNavigationPage();

    // ---- replaceable platform services (tests answer them) ----
    struct FileRequest
    {
        bool save = false;
        QString caption;
        QString filter;        // Qt filter text
        QString defaultSuffix; // "mdb"
        QString fileName;      // proposed name (save)
    };
    // Returns the chosen file, empty when cancelled. Defaults to the platform's file dialogs.
    std::function<QString(const FileRequest &)> fileDialog;
    // Starts a program without waiting; false when it could not be started.
    std::function<bool(const QString &program)> launchProgram;
    std::function<void(sys::MessageTone)> playTone;
    // Ends the program once the user confirmed the exit question.
    std::function<void()> quitProgram;

    // The full edition's program beside this one.
    static QString fullEditionProgram(const QString &folder);
    static QString exitQuestion() { return QStringLiteral("你确定退出系统吗？"); }
    static QString unavailableTip() { return QStringLiteral("窗口尚未提供"); }
    static QString messageNoticeText(int count);
    static QString backupFileName(const QDate &day);

    void setVisible(bool visible) override;
    // Where a base window goes when its caption bar maximises it, in screen coordinates: the
    // window below its banner, so the banner stays in sight.
    QRect formArea() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCaptionBar();
    // The banner, strip, client area and status bar: nothing of them shows before the login, so
    // they are made after it (or when the window is shown at all), not while the user waits for
    // the login window.
    void ensureWindow();
    void buildWindow();
    void buildActions();
    void buildSystemMenu();
    void buildRightsMenu();
    void afterLoginSuccess();
    void applyRights();
    void installPanelHost();
    void showCalculator();
    void clickComponentItem(QAction *item);
    // Runs a command; an error that escapes it is shown as the application shows errors.
    void guarded(const std::function<void()> &command);

    LoginSession *m_session = nullptr;
    QString m_programFolder;
    int m_tag = 0;
    QPointer<QWidget> m_calculator;
    QHash<QString, QAction *> m_actions;
};
