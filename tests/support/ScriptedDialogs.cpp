/*
 * Stands in for the installed dialog service, so questions are answered from a queue instead of on
 * screen. Each call is first logged in m_shown, which texts() reads back by kind. Questions and
 * modal windows then take the front answer through take(), while messages need none. Answers must
 * be queued in the order the code will ask.
 */
#include "tests/support/ScriptedDialogs.h"
#include <QTest>
#include <QWidget>

ScriptedDialogService::ScriptedDialogService()
    : m_previous(DialogService::install(this))
{
}

// Puts back the service found at construction, so nested instances must end in reverse order.
ScriptedDialogService::~ScriptedDialogService()
{
    DialogService::install(m_previous);
}

void ScriptedDialogService::answerYesNo(bool answer)
{
    m_answers.append(YesNo{answer});
}

void ScriptedDialogService::answerYesNoCancel(int answer)
{
    m_answers.append(YesNoCancel{answer});
}

void ScriptedDialogService::onModal(std::function<int(QWidget *)> handler)
{
    m_answers.append(ModalHandler(std::move(handler)));
}

QStringList ScriptedDialogService::texts(Kind kind) const
{
    QStringList result;
    for (const Entry &e : m_shown)
        if (e.kind == kind)
            result.append(e.text);
    return result;
}

// Takes the front answer only if it is of kind T. Otherwise it fails the test, leaves *out at the
// caller's preset, and keeps the answer queued for a later question of its kind.
template<class T>
bool ScriptedDialogService::take(const QString &question, T *out)
{
    if (m_answers.isEmpty() || !std::holds_alternative<T>(m_answers.front())) {
        const QString why = m_answers.isEmpty() ? QStringLiteral("no scripted answer for: ")
                                                : QStringLiteral("next scripted answer is of another kind for: ");
        const QByteArray message = (why + question).toUtf8();
        qWarning("%s", message.constData());
        // qFail() records the failure but returns, so the code under test goes on with the
        // fallback.
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return false;
    }
    *out = std::get<T>(m_answers.takeFirst());
    return true;
}

void ScriptedDialogService::showMessage(const QString &text)
{
    m_shown.append({Kind::Message, text});
}

bool ScriptedDialogService::askYesNo(const QString &text)
{
    m_shown.append({Kind::YesNo, text});
    // The preset is what a missing answer returns, here No.
    YesNo answer{false};
    take(text, &answer);
    return answer.value;
}

int ScriptedDialogService::askYesNoCancel(const QString &text)
{
    m_shown.append({Kind::YesNoCancel, text});
    YesNoCancel answer{AnswerCancel};
    take(text, &answer);
    return answer.value;
}

void ScriptedDialogService::showError(const QString &text, const QString &caption)
{
    m_shown.append({Kind::Error, text, caption});
}

void ScriptedDialogService::showInformation(const QString &text, const QString &caption)
{
    m_shown.append({Kind::Information, text, caption});
}

void ScriptedDialogService::showPlainMessage(const QString &text, const QString &caption)
{
    m_shown.append({Kind::Plain, text, caption});
}

void ScriptedDialogService::showWarning(const QString &text, const QString &caption)
{
    m_shown.append({Kind::Warning, text, caption});
}

int ScriptedDialogService::execModal(QWidget *window)
{
    m_shown.append({Kind::Modal, window ? QString::fromLatin1(window->metaObject()->className()) : QString()});
    // With real modals on, a front answer of another kind stays queued, for a question asked from
    // inside the window.
    if (m_realModal && (m_answers.isEmpty() || !std::holds_alternative<ModalHandler>(m_answers.front())))
        return DefaultDialogService::runModal(window);
    ModalHandler handler;
    if (!take(m_shown.back().text, &handler))
        return 0;
    // The handler has already left the queue, so dialogs it raises take the answers after it. Its
    // result stands as the window's.
    return handler(window);
}
