#pragma once
// Statements of the condition dialogs.
#include <QString>

namespace conditiondlgs {

QString VipSortsSql();
// The code of the customer (`customers`) or supplier that `typed` names: its code, or else the
// whole name of exactly one of them; empty when it names none.
QString PartnerCode(bool customers, const QString &typed);
// The name of the customer or supplier of that code.
QString PartnerName(bool customers, const QString &code);

} // namespace conditiondlgs
