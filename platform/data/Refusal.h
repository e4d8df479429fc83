#pragma once
// A server function, a trigger or the program's own rules refuse a rule by raising its message
// as "[KEY] text": the key lets the client tell the refusal apart, the text is what the user reads.
#include <QString>

namespace db {

// The key of a refusal message "[KEY] text"; empty for any other message.
QString RefusalKey(const QString &message);
// A refusal message's text without its key ("[APPROVAL_ANSWER] 请选择回答" gives "请选择回答");
// any other message unchanged.
QString RefusalText(const QString &message);

} // namespace db
