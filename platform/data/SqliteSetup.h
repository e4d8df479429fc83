#pragma once
#include <sqlite3.h>

namespace db::detail {

// SQLite keeps a count of every allocation it makes, under a global lock, unless it is told
// otherwise before it starts. Nothing in the program reads those counts (no heap limit is set),
// and on a first statement, where SQLite reads the whole schema (some ten thousand allocations),
// the counting cost a sixth of that reading. Called before every open; only the first call, made
// before SQLite starts, has any effect.
// Also registers, for every connection opened afterwards, the SQL functions the schema's own
// indexes read (readable_key: db::ReadableKey).
int registerSqliteFunctions(sqlite3 *h, const char **error, const sqlite3_api_routines *);

inline void setUpSqlite()
{
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&registerSqliteFunctions));
        return true;
    }();
    (void)done;
}

} // namespace db::detail
