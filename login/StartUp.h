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
// The same routine without the connection: the data module is made but not connected, so that
// the login window can show before the database is opened (ConnectStartDatabase).
bool RunStartRoutineBeforeDatabase(const QString &programFolder);
// Connects the data module made by RunStartRoutineBeforeDatabase, taking over the early
// connection when one was opened; false (the message shown) when it could not.
bool ConnectStartDatabase(const QString &programFolder);

// Called when a login window is up: under TAVREL_STARTUP_PROBE (the start-up benchmark) the
// program then ends at once, so that its run time is the time from start to login window.
void MarkLoginWindowShown();

// The program's entry sequence around the start routine. The simple edition shows the splash
// window and steps its bar as the start routine runs and the login window is made; the full
// edition runs the same steps without it.
class StartSequence
{
public:
    struct Steps
    {
        std::function<bool()> start;             // runs the start routine; false halts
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

class LoginSession;

// The programs' steps: the session runs the start routine (without the database) at step 4,
// while the splash is up; its login window is made at step 6; the modal login is step 8, during
// which the database is opened. The main window is made only after a successful login, and
// takes the session over.
StartSequence::Steps SessionSteps(LoginSession &session, const QString &programFolder);
