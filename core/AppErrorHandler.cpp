#include "core/AppErrorHandler.h"
#include "core/ErrorBox.h"
#include "core/DialogService.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/system/LocaleService.h"
#include <QDebug>

TavrelApplication::TavrelApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The file dialogs of exports and attachments, the standard buttons and the edit menus.
    sys::installQtTranslations();
}

bool TavrelApplication::notify(QObject *receiver, QEvent *event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool DeliverGuarded(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
}

QString ApplicationErrorText(const QString &message)
{
    return QStringLiteral("操作错误，导致软件异常") + QChar(13) + message + QStringLiteral(",请同时按CTRL+ALT+DEL,结束任务");
}

QString ErrorBoxText(const QString &message)
{
    // A rule the database or the program refused is the user's to read, not a failure of the
    // program: its own text, without the key it travelled with.
    if (!db::RefusalKey(message).isEmpty())
        return db::RefusalText(message);
    return ApplicationErrorText(message);
}

QString ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError &e) {
        return e.message();
    } catch (const std::exception &e) {
        // Our own exceptions carry UTF-8 texts (QString::toStdString).
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

void ReportApplicationException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::Abort &) {
        return;
    } catch (...) {
    }
    const QString message = ExceptionMessage(error);
    try {
        ShowMsg(ErrorBoxText(message));
    } catch (...) {
        // The message box itself failed: the log is all that is left.
        qWarning().noquote() << "unhandled error:" << message;
    }
}
