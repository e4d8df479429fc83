#pragma once
// The lines of a bill that the audit of its stock would refuse, judged on the window's own lines
// before a save, as the server's stock_line_guard and the simple edition's audit judge the stored
// ones: a line with a material or item that moves nothing, or moves the wrong way.
#include <QString>

namespace db {
class DataSet;
} // namespace db

namespace stocklines {

// The row of the first line of `lines` (a bill of type billType whose header is `master`) that
// moves its stock by nothing or the wrong way; -1 when there is none, or the bill moves no stock.
// A material line moves its quantity and its count (a weighed count may come without a
// quantity): refused when either is below nothing or both are nothing. A delivery note or a
// finished-goods receipt below nothing takes goods back, as it is meant to; at nothing it moves
// nothing. A count holds what was found and stands. A purchase receipt that is no purchase (an
// outsourced part brought in) is judged by its own bill. An order (purchase or sales) moves no
// stock but is refused a line ordering nothing, as its receipt or delivery would be. An empty
// quantity is left to the bill's own refusal.
int FirstLineMovingNothing(const QString &billType, const db::DataSet &master, const db::DataSet &lines, bool simpleEdition);

} // namespace stocklines
