#include "platform/data/PqLibrary.h"
#include <atomic>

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
    // Once loaded the library stays: the drivers ask for it per cell they read, so the lookup by
    // name (the environment read and the loader's table) is done only until it succeeds.
    static std::atomic<const Api *> loaded{nullptr};
    if (const Api *api = loaded.load(std::memory_order_acquire))
        return api;
    QString reason;
    const Api *api = rt::shared<Api>(libraryName(), &reason);
    if (api)
        loaded.store(api, std::memory_order_release);
    if (!api && error)
        *error = QStringLiteral("不能载入PostgreSQL客户端库%1，不能连接数据库：%2").arg(libraryName(), reason);
    return api;
}

} // namespace db::pq
