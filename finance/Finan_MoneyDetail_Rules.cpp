/*
 * Supplies the two expense analysis selects as text, with named parameters left to be bound.
 */
#include "finance/Finan_MoneyDetail_Rules.h"

namespace moneydetail {

QString ExpenseAnalysisSql()
{
    return QStringLiteral("select * from SP_Cwgl_Rpt_Fyfx(:sdate, :edate)");
}

QString ExpenseDetailSql()
{
    return QStringLiteral("select * from SP_Cwgl_Rpt_FyfxDetail(:kjqj, :fee)");
}

} // namespace moneydetail
