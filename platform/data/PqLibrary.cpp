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
    QString reason;
    const Api *api = rt::shared<Api>(libraryName(), &reason);
    if (!api && error)
        *error = QStringLiteral("不能载入PostgreSQL客户端库%1，不能连接数据库：%2").arg(libraryName(), reason);
    return api;
}

} // namespace db::pq
