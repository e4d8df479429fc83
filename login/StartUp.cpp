#include "login/StartUp.h"
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include "core/DialogService.h"
#include "core/DisplayParameters.h"
#include "core/LoginContext.h"
#include "login/DataModule.h"
#include "login/LoginSession.h"
#include "login/Syst_SplashUnt.h"
#include "platform/system/AppSettings.h"
#include "platform/system/LocaleService.h"
#include "platform/system/SkinImages.h"
#include "platform/system/Workstation.h"
#include <QApplication>
#include <QProgressBar>
#include <QThreadPool>

namespace {
bool runStartRoutine(const QString &programFolder, bool connect)
{
    sys::AppSettings settings(programFolder);
    PrinterName1 = settings.printerName1();
    PrinterName2 = settings.printerName2();
    InputMethodName = settings.inputMethodName();

    QString failed;
    if (!sys::SkinImages::shared().load(programFolder, &failed)) {
        ShowErrorBox(QStringLiteral("不能读取界面图片文件%1，程序不能启动").arg(failed));
        return false;
    }

    if (!DM) {
        DM = new TDM(qApp);
        if (connect)
            DM->connectDatabase(programFolder);
    }

    WorkstationName = sys::workstationName();
    ApplyDisplayParametersToWidgets();

    sys::LocaleService locale(settings);
    if (!locale.checkShortDateFormat()) {
        ShowMsg(sys::LocaleService::resetMessage());
        return false;
    }
    return true;
}
} // namespace

bool RunStartRoutine(const QString &programFolder)
{
    return runStartRoutine(programFolder, true);
}

bool RunStartRoutineBeforeDatabase(const QString &programFolder)
{
    return runStartRoutine(programFolder, false);
}

bool ConnectStartDatabase(const QString &programFolder)
{
    if (!DM)
        DM = new TDM(qApp);
    return DM->CON.isOpen() || DM->connectDatabase(programFolder);
}

void StartSequence::step()
{
    ++m_progress;
    if (m_splash) {
        m_splash->ProgressBar1->setValue(m_progress);
        m_splash->repaint();
    }
}

void StartSequence::closeSplash()
{
    if (m_splash) {
        m_splash->close();
        delete m_splash.data();
    }
}

namespace {
// The raster engine spreads a fill of more than about a hundred lines over the global thread
// pool. The splash and login window pictures are such fills: at start-up that made four
// pool threads (each with its own heap arena and event dispatcher), which cost more than the
// fills they shared. Until the login is done the pool keeps one thread; then it gets its usual
// size back for the full-screen windows.
class SingleFillThread
{
public:
    SingleFillThread() : m_pool(QThreadPool::globalInstance()), m_max(m_pool->maxThreadCount())
    {
        m_pool->setMaxThreadCount(1);
    }
    ~SingleFillThread() { m_pool->setMaxThreadCount(m_max); }
    SingleFillThread(const SingleFillThread &) = delete;
    SingleFillThread &operator=(const SingleFillThread &) = delete;

private:
    QThreadPool *m_pool;
    int m_max;
};
} // namespace

bool StartSequence::run(const Steps &steps)
{
    const SingleFillThread fills;
    if (m_withSplash) {
        m_splash = new TSyst_SplashFrm();
        m_splash->show();
        m_splash->repaint();
        QCoreApplication::processEvents();
    }
    QApplication::setApplicationDisplayName(applicationTitle());
    step();
    const bool started = steps.start ? steps.start() : true;
    if (!started) {
        closeSplash();
        return false;
    }
    step();
    if (steps.createLoginWindow)
        steps.createLoginWindow();
    step();
    closeSplash();
    return steps.runLogin ? steps.runLogin() : true;
}

StartSequence::Steps SessionSteps(LoginSession &session, const QString &programFolder)
{
    StartSequence::Steps steps;
    steps.start = [&session, programFolder] { return session.startBeforeDatabase(programFolder); };
    steps.createLoginWindow = [&session] { session.createLoginWindow(); };
    steps.runLogin = [&session] { return session.runLogin(); };
    return steps;
}

void MarkLoginWindowShown()
{
    if (qEnvironmentVariableIsSet("TAVREL_STARTUP_PROBE"))
        QTimer::singleShot(0, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
}
