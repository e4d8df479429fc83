#pragma once
#include "core/DialogService.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

class QWidget;

// Installs itself as the current DialogService for its lifetime and restores the previous one
// when destroyed. Questions take the scripted answers in order; a question without an answer,
// or with an answer of the other kind, fails the running test and answers no / cancel.
// Every text shown is recorded with its kind. A modal show takes the next scripted modal
// handler; without one it fails the test, unless real modal shows are allowed (for a test
// whose ModalDriver acts on the real window).
class ScriptedDialogService : public DialogService
{
public:
    enum class Kind { Message, YesNo, YesNoCancel, Error, Information, Plain, Warning, Modal };
    struct Entry
    {
        Kind kind;
        QString text;    // for Modal: the window's class name
        QString caption; // the caption asked for (error, information and plain boxes)
    };

    ScriptedDialogService();
    ~ScriptedDialogService() override;

    void answerYesNo(bool answer);
    // AnswerYes, AnswerNo or AnswerCancel.
    void answerYesNoCancel(int answer);
    // Handles the next modal show instead of showing the window; returns the modal result.
    void onModal(std::function<int(QWidget *)> handler);
    void allowRealModalShows(bool allow) { m_realModal = allow; }

    const QList<Entry> &shown() const { return m_shown; }
    QStringList texts(Kind kind) const;
    // Scripted answers and handlers not used yet.
    int pending() const { return int(m_answers.size()); }

    void showMessage(const QString &text) override;
    bool askYesNo(const QString &text) override;
    int askYesNoCancel(const QString &text) override;
    void showError(const QString &text, const QString &caption = {}) override;
    void showInformation(const QString &text, const QString &caption = {}) override;
    void showPlainMessage(const QString &text, const QString &caption = {}) override;
    void showWarning(const QString &text, const QString &caption = {}) override;
    int execModal(QWidget *window) override;

private:
    struct YesNo { bool value; };
    struct YesNoCancel { int value; };
    using ModalHandler = std::function<int(QWidget *)>;
    using Answer = std::variant<YesNo, YesNoCancel, ModalHandler>;

    template<class T>
    bool take(const QString &question, T *out);

    QList<Answer> m_answers;
    QList<Entry> m_shown;
    DialogService *m_previous = nullptr;
    bool m_realModal = false;
};
