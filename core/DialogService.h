#pragma once
#include <QString>

class QWidget;

// Every message, question and error box of the program and every modal show of a window go
// through the current DialogService. The default one shows the system's own dialog windows;
// tests install a scripted one that answers in order and records what was shown.
class DialogService
{
public:
    virtual ~DialogService() = default;

    virtual void showMessage(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    // AnswerYes, AnswerNo or AnswerCancel.
    virtual int askYesNoCancel(const QString &text) = 0;
    // The error box; an empty caption gives "version.dll".
    virtual void showError(const QString &text, const QString &caption = {}) = 0;
    // The information box (icon "i"); an empty caption gives the program's name.
    virtual void showInformation(const QString &text, const QString &caption = {}) = 0;
    // The plain box, without icon (e.g. a missing help file); an empty caption gives the
    // program's name.
    virtual void showPlainMessage(const QString &text, const QString &caption = {}) = 0;
    // The warning box (icon "!") of a refused entry; an empty caption gives "警告". A service
    // without a box of its own shows it as a message.
    virtual void showWarning(const QString &text, const QString &caption = {})
    {
        static_cast<void>(caption);
        showMessage(text);
    }
    // Shows window modally and returns when it has been closed or hidden: QDialog::exec's
    // result for a dialog, else the window's "modalResult" property (0 when unset). A window
    // that frees itself on close may be gone afterwards.
    virtual int execModal(QWidget *window) = 0;

    static DialogService &current();
    // Makes service current (not owned) and returns the previous one; nullptr restores the default.
    static DialogService *install(DialogService *service);
};

// The default service: the dialog windows of Dialogs.h and a real modal show.
class DefaultDialogService : public DialogService
{
public:
    static DefaultDialogService &instance();

    void showMessage(const QString &text) override;
    bool askYesNo(const QString &text) override;
    int askYesNoCancel(const QString &text) override;
    void showError(const QString &text, const QString &caption = {}) override;
    void showInformation(const QString &text, const QString &caption = {}) override;
    void showPlainMessage(const QString &text, const QString &caption = {}) override;
    void showWarning(const QString &text, const QString &caption = {}) override;
    int execModal(QWidget *window) override;

    // The modal show used by execModal: exec() for a QDialog, an application-modal event loop
    // for any other window; the window comes back where the logged-in user left it.
    static int runModal(QWidget *window);
};

// The window a window shown now belongs to: the modal window or else the active window the user
// works in (never the loading window nor the window itself); nullptr when there is none.
QWidget *ModalOpener(const QWidget *window);
// Makes a hidden top-level window a dialog-type window owned by its opener (ModalOpener), so a
// window manager shows it above the opener with the focus. Every modal show does it.
void BelongToOpener(QWidget *window);
// Notes the opener of a window to be shown modally, taken before anything else (a loading window,
// the window's own making) may have changed the active window; BelongToOpener prefers it.
void NoteModalOpener(QWidget *window, QWidget *opener);

// Answers of AskYesNoCancel (the platform's IDYES, IDNO, IDCANCEL).
enum : int { AnswerYes = 6, AnswerNo = 7, AnswerCancel = 2 };

void ShowMsg(const QString &text);
// True only when the user confirmed; closing the window gives false.
bool AskYesNo(const QString &text);
// AnswerYes, AnswerNo or AnswerCancel; closing the window gives AnswerCancel.
int AskYesNoCancel(const QString &text);
void ShowErrorBox(const QString &text);
// Opens the help page of topic (a window's name + ".htm"); a missing page shows
// "Pelsor.chm 帮助文件损坏！" as a plain message.
void ShowHelp(const QString &topic);
// The help topic of a window: its component name + ".htm". A window named in the class form
// ("TSyst_SystemSetFrm") has the component name without the leading T ("Syst_SystemSetFrm"),
// so every window of a kind finds the same page however its name was set. Windows that share
// one page name it in their "helpTopic" property.
QString WindowHelpTopic(const QWidget &window);
// F1 in a window: ShowHelp with the window's topic.
void ShowWindowHelp(const QWidget &window);
// Makes F1 (without modifiers) open the page of a registered window wherever the focus is inside
// it, unless a control inside has used the key first. Installed once per window; every modal show
// installs it, so registered dialogs without key handling of their own have their help too.
void InstallWindowHelpKey(QWidget *window);
