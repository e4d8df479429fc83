/*
 * Supplies the size picker's select, with every column because the picker computes texts from
 * them.
 */
#include "masterdata/Choice_SelStyle_Rules.h"

namespace selstyle {

QString StylesOfUseSql()
{
    return QStringLiteral("select * from Base_Style where fstr1 = :use order by fstrStyleName");
}

} // namespace selstyle
