#include "platform/data/RuntimeLibrary.h"
#include <QStringList>
#include <dlfcn.h>

namespace rt {

namespace {
// The library and the libraries it pulls in look their symbols up among themselves first. By
// default every symbol of every library a dlopen maps is searched for through the whole program's
// scope (the program and its fifty-odd libraries) before their own: for libpq, whose TLS,
// Kerberos and LDAP chain is 23 libraries bound at once, that search was two thirds of the
// load's instructions (34.6 million, against 12.3 million looking among themselves first).
// The program interposes none of their symbols and has no copy relocations. AddressSanitizer's
// runtime refuses the flag (it replaces malloc and friends for every library), so the sanitizer
// build loads as before.
#if defined(__SANITIZE_ADDRESS__)
#define TAVREL_RT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVREL_RT_SANITIZED 1
#endif
#endif
#ifdef TAVREL_RT_SANITIZED
constexpr int openFlags = RTLD_NOW | RTLD_LOCAL;
#else
constexpr int openFlags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif
} // namespace

bool loadFunctions(const QString &file, std::span<const char *const> names, void **addresses, QString *reason)
{
    void *lib = ::dlopen(file.toLocal8Bit().constData(), openFlags);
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
