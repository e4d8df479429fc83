/*
 * Builds the statements that read a panel's fields and choices from gxb and store a field's
 * layout; the length of fstrgxid tells fields from choices, its first two characters name the
 * group.
 */
#include "core/ProcessPanel_Rules.h"

namespace processpanel {

QString FieldChoicesSql()
{
    return QStringLiteral("select fstrgxid, fstrgxname from gxb where length(fstrgxid) > 4 and "
                          "substr(fstrgxid, 1, 2) = :g order by fstrgxid");
}

QString FieldsSql(bool byPosition)
{
    // BuildProcessPanel reads these columns by position, from 0 for the id to 10 for EdtName, so
    // the order must stay.
    return QStringLiteral("select fstrgxid, fstrgxname, Edtleft, Edttop, EdtWidth, EdtHeight, Lblwidth, "
                          "Lblleft, Edtcaption, captionIsShow, EdtName from gxb where length(fstrgxid) = 4 "
                          "and substr(fstrgxid, 1, 2) = :g order by ")
           + (byPosition ? QStringLiteral("fintPos, fstrgxid") : QStringLiteral("fstrgxid"));
}

QString SaveFieldLayoutSql()
{
    return QStringLiteral("update gxb set Edtleft = :l, Edttop = :t, EdtWidth = :w, Lblleft = :ll, Lblwidth = :lw, "
                          "EdtHeight = :h where fstrgxid = :id");
}

} // namespace processpanel
