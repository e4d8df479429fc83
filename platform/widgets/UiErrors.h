#pragma once
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace widgets {

// Data-aware widgets run dataset operations from user input. A refusal by an event handler
// (db::Abort) ends the operation silently; any other failure is handed to the reporter, which
// the program points at its error box. The default writes a warning to the log.
using ErrorReporter = std::function<void(const QString &message)>;
void setErrorReporter(ErrorReporter reporter);
void reportError(const QString &message);
// Runs op; returns false when it threw (Abort silently, anything else reported).
bool guarded(const std::function<void()> &op);
QString errorText(const std::exception &e);

// Yes/no questions the widgets ask (the grid's delete confirmation). The program points it at
// its dialog service; the default asks with a plain message box.
using Confirmer = std::function<bool(QWidget *parent, const QString &question)>;
void setConfirmer(Confirmer confirmer);
bool confirm(QWidget *parent, const QString &question);

// A word to the clerk that asks nothing (a cell that takes only a pick, typed into). The program
// points it at its dialog service; the default writes it to the log.
using Notifier = std::function<void(QWidget *parent, const QString &text)>;
void setNotifier(Notifier notifier);
void notify(QWidget *parent, const QString &text);

} // namespace widgets
