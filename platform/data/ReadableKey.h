#pragma once
// A name as a person reads it, for telling names apart that must not look alike (login names):
// compatibility forms folded (full-width letters, no-break and ideographic spaces), every run of
// white space one space, blanks around it dropped, letter case folded. Empty when the name holds
// nothing visible. The simple edition's file knows it as the SQL function readable_key(text), so
// its unique index and the window judge alike; the server's is functions/readable_key.sql.
#include <QString>

namespace db {

QString ReadableKey(const QString &name);

} // namespace db
