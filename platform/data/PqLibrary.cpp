#include "platform/data/PqLibrary.h"

#ifndef TAVREL_LIBPQ_FILE
#define TAVREL_LIBPQ_FILE "libpq.so.5"
#endif

namespace db::pq {

QString libraryName()
{
    const QString given = qEnvironmentVariable("TAVREL_LIBPQ");
    return given.isEmpty() ? QStringLiteral(TAVREL_LIBPQ_FILE) : given;
}

const Api *shared(QString *error)
{
    // The library is loaded once for the process (rt::shared), so its name is read once too: the
    // drivers ask for the table per cell they read, and reading the environment each time cost
    // more than the cell.
    static const QString name = libraryName();
    QString reason;
    const Api *api = rt::shared<Api>(name, &reason);
    if (!api && error)
        *error = QStringLiteral("不能载入PostgreSQL客户端库%1，不能连接数据库：%2").arg(name, reason);
    return api;
}

} // namespace db::pq
