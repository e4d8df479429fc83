/*
 * Holds the one shared grid style and control style of the process, and translates colours and
 * date formats of the designs into Qt's terms. Both shared() methods return a reference, so a
 * change made through it is seen by all who read the style later.
 */
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/DayFormat.h"

namespace widgets {

// The lowest byte is red: 0xCEDFDE gives red 0xDE, green 0xDF and blue 0xCE.
QColor colorFromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

GridStyle &GridStyle::shared()
{
    static GridStyle s;
    return s;
}

ControlStyle &ControlStyle::shared()
{
    static ControlStyle s;
    return s;
}

// Cuts at the first hour letter and drops the separators before it: "yyyy-MM-dd HH:mm" gives
// "yyyy-MM-dd". A format without an hour comes back whole.
QString dayPartOfFormat(const QString &qtFormat)
{
    qsizetype hour = -1;
    for (qsizetype i = 0; i < qtFormat.size() && hour < 0; ++i)
        if (qtFormat.at(i) == u'h' || qtFormat.at(i) == u'H')
            hour = i;
    if (hour < 0)
        return qtFormat;
    QString day = qtFormat.left(hour);
    while (!day.isEmpty() && !day.back().isLetter())
        day.chop(1);
    return day;
}

// "yyyy-mm-dd hh:nn" becomes "yyyy-MM-dd hh:mm". A year or day letter ends the reach of an hour,
// so in "hh:mm dd.mm" the second mm is the month.
QString toQtDateFormat(const QString &format)
{
    QString out;
    out.reserve(format.size());
    bool afterHour = false; // "mm" right after an hour means minutes, as in Delphi
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'' || c == u'"') { // quoted literal
            const int end = int(format.indexOf(c, i + 1));
            const int stop = end < 0 ? int(format.size()) - 1 : end;
            out += u'\'' + format.mid(i + 1, stop - i - 1) + u'\'';
            i = stop;
            continue;
        }
        const QChar lc = c.toLower();
        if (lc == u'h') {
            afterHour = true;
            out += c;
        } else if (lc == u'n') {
            out += u'm';
        } else if (lc == u'm') {
            out += afterHour ? u'm' : u'M';
        } else if (lc == u'y' || lc == u'd') {
            afterHour = false;
            out += lc;
        } else if (lc == u's' || lc == u'z') {
            out += lc;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace widgets
