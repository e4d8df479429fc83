#include "platform/data/PqLibrary.h"
#include <dlfcn.h>

#ifndef TAVREL_LIBPQ_FILE
#define TAVREL_LIBPQ_FILE "libpq.so.5"
#endif

namespace db::pq {

QString libraryName()
{
    const QString given = qEnvironmentVariable("TAVREL_LIBPQ");
    return given.isEmpty() ? QStringLiteral(TAVREL_LIBPQ_FILE) : given;
}

std::unique_ptr<const Api> load(const QString &file, QString *error)
{
    auto fail = [&](const QString &why) -> std::unique_ptr<const Api> {
        if (error)
            *error = QStringLiteral("不能载入PostgreSQL客户端库%1，不能连接数据库：%2").arg(file, why);
        return nullptr;
    };
    void *lib = ::dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return fail(QString::fromLocal8Bit(::dlerror()).trimmed());
    auto api = std::make_unique<Api>();
    QStringList missing;
#define TAVREL_PQ_FIND(name)                                                                                   \
    api->name = reinterpret_cast<decltype(api->name)>(::dlsym(lib, #name));                                     \
    if (!api->name)                                                                                             \
        missing << QStringLiteral(#name);
    TAVREL_PQ_FUNCTIONS(TAVREL_PQ_FIND)
#undef TAVREL_PQ_FIND
    if (!missing.isEmpty()) {
        ::dlclose(lib);
        return fail(QStringLiteral("缺少函数%1（版本太旧？）").arg(missing.join(QStringLiteral("、"))));
    }
    return api;
}

const Api *shared(QString *error)
{
    struct Loaded
    {
        QString error;
        std::unique_ptr<const Api> api;
    };
    static const Loaded loaded = [] {
        Loaded l;
        l.api = load(libraryName(), &l.error);
        return l;
    }();
    if (!loaded.api && error)
        *error = loaded.error;
    return loaded.api.get();
}

} // namespace db::pq
