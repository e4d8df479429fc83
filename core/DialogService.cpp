#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/FormOpener.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/system/HelpService.h"
#include "platform/widgets/HelpWindow.h"
#include "platform/widgets/WindowPlacement.h"
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <memory>

namespace {

DialogService *&installed()
{
    static DialogService *service = nullptr;
    return service;
}

// The shared dialog window, or a private one while the shared one is still showing an earlier
// question (a question asked from the handler of another question).
template<class F>
struct DialogHandle
{
    DialogHandle()
        : form(F::instance())
    {
        if (form->isVisible()) {
            owned.reset(new F);
            form = owned.get();
        }
    }
    F *operator->() const { return form; }
    F *form;
    std::unique_ptr<F> owned;
};

// Ends a modal event loop when its window is hidden, closed or destroyed.
class ModalEnd : public QObject
{
public:
    ModalEnd(QWidget *window, QEventLoop *loop)
        : m_window(window)
        , m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    ~ModalEnd() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A minimised window stays visible; only a real hide ends the modal show.
        if (watched == m_window && event->type() == QEvent::Hide && !m_window->isVisible())
            m_loop->quit();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QEventLoop *m_loop;
};

} // namespace

DialogService &DialogService::current()
{
    if (installed())
        return *installed();
    return DefaultDialogService::instance();
}

DialogService *DialogService::install(DialogService *service)
{
    DialogService *previous = installed();
    installed() = service;
    return previous;
}

DefaultDialogService &DefaultDialogService::instance()
{
    static DefaultDialogService service;
    return service;
}

void DefaultDialogService::showMessage(const QString &text)
{
    DialogHandle<TSyst_MsgFrm> form;
    form->setMessage(text);
    form->exec();
}

bool DefaultDialogService::askYesNo(const QString &text)
{
    DialogHandle<TSyst_YesOrNoFrm> form;
    form->setMessage(text);
    form->exec();
    return form->tag() == 1;
}

int DefaultDialogService::askYesNoCancel(const QString &text)
{
    DialogHandle<TSyst_YesOrNoCancel1Frm> form;
    form->setMessage(text);
    form->exec();
    switch (form->tag()) {
    case 1:
        return AnswerYes;
    case 2:
        return AnswerNo;
    default:
        return AnswerCancel;
    }
}

namespace {
QString captionOr(const QString &caption, const QString &fallback)
{
    return caption.isEmpty() ? fallback : caption;
}
} // namespace

void DefaultDialogService::showError(const QString &text, const QString &caption)
{
    TSyst_BoxFrm box(TSyst_BoxFrm::Icon::Error, captionOr(caption, QStringLiteral("version.dll")), text);
    box.exec();
}

void DefaultDialogService::showInformation(const QString &text, const QString &caption)
{
    TSyst_BoxFrm box(TSyst_BoxFrm::Icon::Information, captionOr(caption, QGuiApplication::applicationDisplayName()), text);
    box.exec();
}

void DefaultDialogService::showPlainMessage(const QString &text, const QString &caption)
{
    TSyst_BoxFrm box(TSyst_BoxFrm::Icon::None, captionOr(caption, QGuiApplication::applicationDisplayName()), text);
    box.exec();
}

void DefaultDialogService::showWarning(const QString &text, const QString &caption)
{
    TSyst_BoxFrm box(TSyst_BoxFrm::Icon::Warning, captionOr(caption, QStringLiteral("警告")), text);
    box.exec();
}

int DefaultDialogService::execModal(QWidget *window)
{
    return runModal(window);
}

QWidget *ModalOpener(const QWidget *window)
{
    const auto usable = [window](QWidget *w) {
        return w && w != window && w->isVisible() ? w->window() : nullptr;
    };
    // The loading window is never an opener: the window loaded belongs to the one the user
    // worked in when it came up.
    const auto notLoading = [](QWidget *w) -> QWidget * {
        if (auto *loading = qobject_cast<TSyst_FlashEdtFrm *>(w))
            return loading->windowBefore();
        return w;
    };
    if (QWidget *modal = usable(notLoading(QApplication::activeModalWidget())))
        return modal;
    return usable(notLoading(QApplication::activeWindow()));
}

namespace {
// The opener noted on a window before it was made (see NoteModalOpener).
class OpenerNote : public QObject
{
public:
    OpenerNote(QWidget *window, QWidget *opener) : QObject(window), opener(opener) { setObjectName(QStringLiteral("OpenerNote")); }
    QPointer<QWidget> opener;
};

OpenerNote *openerNote(QWidget *window)
{
    return static_cast<OpenerNote *>(window->findChild<QObject *>(QStringLiteral("OpenerNote"), Qt::FindDirectChildrenOnly));
}
} // namespace

void NoteModalOpener(QWidget *window, QWidget *opener)
{
    if (!window)
        return;
    if (OpenerNote *note = openerNote(window))
        note->opener = opener;
    else
        new OpenerNote(window, opener);
}

void BelongToOpener(QWidget *window)
{
    // A window with a parent widget belongs to that parent's window already.
    if (!window || !window->isWindow() || window->parentWidget())
        return;
    // A window manager stacks a window above the one it belongs to and hands it the focus; a
    // plain top-level window of its own it may put under the window the user works in, where
    // the clerk sees nothing happen. Only a dialog-type window carries its owner to the manager.
    if (window->windowType() == Qt::Window && !window->isVisible())
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    const OpenerNote *note = openerNote(window);
    QWidget *opener = note && note->opener && note->opener->isVisible() && note->opener != window ? note->opener.data()
                                                                                              : ModalOpener(window);
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(opener ? opener->windowHandle() : nullptr);
}

namespace {
// Once shown, the window is raised and asks for the focus itself, so the first key goes to it.
void BringForwardWhenShown(QWidget *window)
{
    QTimer::singleShot(0, window, [guard = QPointer<QWidget>(window)] {
        if (!guard || !guard->isVisible())
            return;
        guard->raise();
        guard->activateWindow();
    });
}
} // namespace

int DefaultDialogService::runModal(QWidget *window)
{
    if (!window)
        return 0;
    InstallWindowHelpKey(window);
    // Modality only takes effect when the window is shown, and a window shown already (without
    // its owner) is shown anew, owned.
    if (window->isVisible())
        window->hide();
    BelongToOpener(window);
    // The logged-in user's own size, position and maximised state of the window (the first time
    // the size it was made with), kept again when it is hidden.
    widgets::RememberPlacement(window, WindowPlacementFile(), LoginUserId);
    BringForwardWhenShown(window);
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();

    QPointer<QWidget> guard(window);
    const Qt::WindowModality previous = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    {
        ModalEnd end(window, &loop);
        window->show();
        if (guard && guard->isVisible())
            loop.exec(QEventLoop::DialogExec);
    }
    if (!guard)
        return 0;
    guard->setWindowModality(previous);
    return guard->property("modalResult").toInt();
}

void ShowMsg(const QString &text)
{
    DialogService::current().showMessage(text);
}

bool AskYesNo(const QString &text)
{
    return DialogService::current().askYesNo(text);
}

int AskYesNoCancel(const QString &text)
{
    return DialogService::current().askYesNoCancel(text);
}

void ShowErrorBox(const QString &text)
{
    DialogService::current().showError(text);
}

void ShowHelp(const QString &topic)
{
    if (!widgets::HelpWindow::showTopic(topic))
        DialogService::current().showPlainMessage(sys::HelpService::brokenHelpMessage());
}

namespace {
// The window's component name: its object name without the class form's leading T.
QString componentName(const QWidget &window)
{
    QString name = window.objectName();
    if (name.size() > 1 && name.at(0) == u'T' && name.at(1).isUpper())
        name.remove(0, 1);
    return name;
}
} // namespace

QString WindowHelpTopic(const QWidget &window)
{
    if (const QVariant shared = window.property("helpTopic"); shared.isValid())
        return shared.toString();
    return componentName(window) + QStringLiteral(".htm");
}

void ShowWindowHelp(const QWidget &window)
{
    ShowHelp(WindowHelpTopic(window));
}

namespace {
// Sees the key events that reach the window itself, its own and those its controls left unused.
class WindowHelpKey : public QObject
{
public:
    explicit WindowHelpKey(QWidget *window) : QObject(window) { setObjectName(QStringLiteral("WindowHelpKey")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const auto &window = *static_cast<const QWidget *>(watched);
        // Only the program's own windows have pages; passing windows (previews, prompts) keep F1 unused.
        if (!window.property("helpTopic").isValid() && !IsWindowRegistered(QLatin1Char('T') + componentName(window)))
            return false;
        ShowWindowHelp(window);
        return true;
    }
};
} // namespace

void InstallWindowHelpKey(QWidget *window)
{
    if (!window || window->findChild<QObject *>(QStringLiteral("WindowHelpKey"), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new WindowHelpKey(window));
}
