/*
 * Routes the widgets' errors, questions and notices to handlers the program sets, each kept in one
 * slot for the whole program, with a built-in fallback while the slot is empty. guarded ties the
 * error side together: it runs an operation, turns a failure into text through errorText and
 * passes that to reportError.
 */
#include "platform/widgets/UiErrors.h"
#include "platform/data/DbError.h"
#include <QMessageBox>
#include <QWidget>
#include <QtDebug>

namespace widgets {

namespace {
ErrorReporter &reporterSlot()
{
    static ErrorReporter r;
    return r;
}
Confirmer &confirmerSlot()
{
    static Confirmer c;
    return c;
}
Notifier &notifierSlot()
{
    static Notifier n;
    return n;
}
} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    reporterSlot() = std::move(reporter);
}

void reportError(const QString &message)
{
    if (reporterSlot())
        reporterSlot()(message);
    else
        qWarning().noquote() << "widgets:" << message;
}

QString errorText(const std::exception &e)
{
    if (auto *db = dynamic_cast<const db::DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

bool guarded(const std::function<void()> &op)
{
    try {
        op();
        return true;
    } catch (const db::Abort &) {
        // Caught ahead of std::exception so a refusal never reaches the reporter; an exception of
        // neither kind passes on to the caller.
        return false;
    } catch (const std::exception &e) {
        reportError(errorText(e));
        return false;
    }
}

void setConfirmer(Confirmer confirmer)
{
    confirmerSlot() = std::move(confirmer);
}

bool confirm(QWidget *parent, const QString &question)
{
    if (confirmerSlot())
        return confirmerSlot()(parent, question);
    // Closing the box without an answer counts as no.
    return QMessageBox::question(parent, QStringLiteral("系统提示"), question, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void setNotifier(Notifier notifier)
{
    notifierSlot() = std::move(notifier);
}

void notify(QWidget *parent, const QString &text)
{
    if (notifierSlot())
        notifierSlot()(parent, text);
    else
        qInfo().noquote() << "widgets:" << text;
}

} // namespace widgets
