/*
 * Supplies today's date, which can be fixed, and runs a server clock in a label. The server's time
 * is read once per call and turned into an offset in seconds, which a timer adds to the computer's
 * time.
 */
#include "core/Clock.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include <QDateTime>
#include <QTimer>

namespace {
QDate &fixedDate()
{
    // Starts as an invalid date, which ClockDate takes as not fixed.
    static QDate d;
    return d;
}
} // namespace

QDate ClockDate()
{
    return fixedDate().isValid() ? fixedDate() : QDate::currentDate();
}

void SetClockDate(const QDate &date)
{
    fixedDate() = date;
}

QString ServerTimeText(const QDateTime &moment)
{
    return QStringLiteral("服务器时间:") + moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void ShowServerTime(QObject *label, const QDate &loginDay)
{
    QDateTime server = QDateTime::currentDateTime();
    if (db::Connection *con = CommonConnection(); con && con->isOpen()) {
        try {
            auto r = con->exec(QStringLiteral("select ") + db::dialect::now(con->dialect()));
            if (r.next()) {
                const QDateTime read = db::Field::parseDateTime(r.value(0));
                if (read.isValid())
                    server = read;
            }
        } catch (const db::DbError &) {
            // The computer's clock serves until the next login reads the server again.
        }
    }
    // Only the date changes: server time 10:00:30 on the 5th with login day the 3rd becomes
    // 10:00:30 on the 3rd.
    if (loginDay.isValid())
        server.setDate(loginDay);
    const qint64 offset = QDateTime::currentDateTime().secsTo(server);
    auto *timer = label->findChild<QTimer *>(QStringLiteral("ServerTimeTm"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(label);
        timer->setObjectName(QStringLiteral("ServerTimeTm"));
        timer->setInterval(1000);
        timer->start();
    }
    // A repeated call reuses the timer; the handler with the old offset has to go, or both would
    // write the label.
    timer->disconnect();
    const auto show = [label, offset] { label->setProperty("text", ServerTimeText(QDateTime::currentDateTime().addSecs(offset))); };
    QObject::connect(timer, &QTimer::timeout, label, show);
    show();
}
