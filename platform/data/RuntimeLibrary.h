#pragma once
// A C library opened at run time instead of linked: the program maps it (and the libraries it
// pulls in) only when a feature first needs it, not at every start.
#include <QString>
#include <iterator>
#include <span>

namespace rt {

// Opens `file` (it stays loaded for the life of the process, as a linked library would) and
// writes the address of each of `names` to the same place of `addresses`. False with the reason
// (the loader's message, or the names the library lacks) when it cannot.
bool loadFunctions(const QString &file, std::span<const char *const> names, void **addresses, QString *reason);

// The process's one table of a library (declared with TAVREL_RUNTIME_TABLE), loaded from `file` on
// the first call (thread-safe; later calls return the first call's outcome): null and the reason
// when it could not be loaded.
template <typename Table>
const Table *shared(const QString &file, QString *reason)
{
    struct Loaded
    {
        Table table;
        bool ok = false;
        QString reason;
    };
    static const Loaded loaded = [&] {
        Loaded l;
        l.ok = l.table.load(file, &l.reason);
        return l;
    }();
    if (!loaded.ok && reason)
        *reason = loaded.reason;
    return loaded.ok ? &loaded.table : nullptr;
}

} // namespace rt

// Declares a table of the functions named by LIST (an X-macro: LIST(X) calls X(name) per function),
// typed by the library's own declarations, with `load` filling it from a library file.
#define TAVREL_RUNTIME_TABLE(Table, LIST)                                                                      \
    struct Table                                                                                               \
    {                                                                                                          \
        LIST(TAVREL_RUNTIME_MEMBER_)                                                                           \
        bool load(const QString &file, QString *reason)                                                        \
        {                                                                                                      \
            static constexpr const char *names[] = {LIST(TAVREL_RUNTIME_NAME_)};                             \
            void *found[std::size(names)] = {};                                                                \
            if (!rt::loadFunctions(file, names, found, reason))                                               \
                return false;                                                                                  \
            int i = 0;                                                                                         \
            LIST(TAVREL_RUNTIME_ASSIGN_)                                                                       \
            return true;                                                                                       \
        }                                                                                                      \
    }
#define TAVREL_RUNTIME_MEMBER_(name) decltype(&::name) name = nullptr;
#define TAVREL_RUNTIME_NAME_(name) #name,
#define TAVREL_RUNTIME_ASSIGN_(name) name = reinterpret_cast<decltype(&::name)>(found[i++]);
