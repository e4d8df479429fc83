#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class TSyst_SplashFrm;

// The start routine that the user-control component's start event runs: reads the settings
// file, loads the skin pictures and the logo, creates the data module with its connection,
// reads the workstation name and checks the program's short date format. Returns false when
// the program must stop (its message has been shown).
bool RunStartRoutine(const QString &programFolder);

// Called when a login window is up: under TAVREL_STARTUP_PROBE (the start-up benchmark) the
// program then ends at once, so that its run time is the time from start to login window.
void MarkLoginWindowShown();

// The program's entry sequence around the start routine. The simple edition shows the splash
// window and steps its bar as the main window and the login window are made; the full edition
// runs the same steps without it.
class StartSequence
{
public:
    struct Steps
    {
        std::function<bool()> createMainWindow;  // runs the start routine; false halts
        std::function<void()> createLoginWindow; // may be empty while there is no login window
        std::function<bool()> runLogin;          // modal login; false ends the program
    };
    explicit StartSequence(bool withSplash) : m_withSplash(withSplash) {}

    // True when the program goes on into its message loop.
    bool run(const Steps &steps);

    int progress() const { return m_progress; }
    bool splashAlive() const { return !m_splash.isNull(); }

    static QString applicationTitle() { return QStringLiteral("印刷专业软件"); }

private:
    void step();
    void closeSplash();
    bool m_withSplash;
    int m_progress = 0;
    QPointer<TSyst_SplashFrm> m_splash;
};

// The entry sequence's steps for a main window class: the window is made at step 4, while the
// splash is up, and runs its start routine; its login window is made at step 6; the modal login
// is step 8. Main has session() with createLoginWindow() (include login/LoginSession.h).
template<class Main>
StartSequence::Steps MainWindowSteps(std::unique_ptr<Main> &main, std::function<bool(Main &)> start,
                                     std::function<bool(Main &)> login)
{
    StartSequence::Steps steps;
    steps.createMainWindow = [&main, start] {
        main = std::make_unique<Main>();
        return start(*main);
    };
    steps.createLoginWindow = [&main] { main->session()->createLoginWindow(); };
    steps.runLogin = [&main, login] { return login(*main); };
    return steps;
}
