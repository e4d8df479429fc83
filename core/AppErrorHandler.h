#pragma once
// The application's last line of defence: an exception that escapes an event handler is caught
// where the event is delivered. db::Abort cancels silently; any other error is shown through the
// dialog service and the program goes on with its next event.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class TavrelApplication : public QApplication
{
    Q_OBJECT
public:
    TavrelApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs deliver (one event delivery) and handles whatever it throws as the application does.
// Returns deliver's result, or false when it threw.
bool DeliverGuarded(const std::function<bool()> &deliver);

// Reports an exception caught at the top of an event delivery: nothing for db::Abort, else the
// message box of ErrorBoxText (core/ErrorBox.h): a refusal's own text, any other error in the
// wording of ApplicationErrorText. Never throws.
void ReportApplicationException(std::exception_ptr error);

// "操作错误，导致软件异常" + CR + message + ",请同时按CTRL+ALT+DEL,结束任务".
QString ApplicationErrorText(const QString &message);

// The readable message of an exception (a database error's text, a component's text, what()).
QString ExceptionMessage(std::exception_ptr error);
