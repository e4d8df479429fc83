#pragma once
// Statements of the note pickers: a bill counts as used once a money line of a payment ("F…") or a
// transfer ("C…") names it; a bill payable only once a transfer names it.
#include <QString>

namespace storagebillpick {

QString UnusedNotesSql();

} // namespace storagebillpick
