#include "platform/data/RuntimeLibrary.h"
#include <QStringList>
#include <dlfcn.h>

namespace rt {

bool loadFunctions(const QString &file, std::span<const char *const> names, void **addresses, QString *reason)
{
    void *lib = ::dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        if (reason)
            *reason = QString::fromLocal8Bit(::dlerror()).trimmed();
        return false;
    }
    QStringList missing;
    for (size_t i = 0; i < names.size(); ++i) {
        addresses[i] = ::dlsym(lib, names[i]);
        if (!addresses[i])
            missing << QString::fromLatin1(names[i]);
    }
    if (missing.isEmpty())
        return true;
    ::dlclose(lib);
    if (reason)
        *reason = QStringLiteral("%1 缺少函数 %2（版本太旧？）").arg(file, missing.join(QStringLiteral("、")));
    return false;
}

} // namespace rt
