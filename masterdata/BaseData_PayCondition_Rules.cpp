/*
 * Holds the statements of the payment-condition window: one reads the codes in use, and two insert
 * a row, of which only the '按日期付款' one also fills fdbl1, from :months.
 */
#include "masterdata/BaseData_PayCondition_Rules.h"

namespace paycondition {

QString CodesSql()
{
    return QStringLiteral("select PCCode from PaymentCondition");
}

QString InsertWithDaysSql()
{
    return QStringLiteral("insert into PaymentCondition (fstr1, PCCode, PCName, PCDate, Pcfashion, fdbl1, fdbl2) "
           "values ('付款', :code, :name, :date, '按日期付款', :months, :points)");
}

QString InsertSql()
{
    return QStringLiteral("insert into PaymentCondition (fstr1, PCCode, PCName, PCDate, Pcfashion, fdbl2) "
           "values ('付款', :code, :name, :date, '按单据付款', :points)");
}

} // namespace paycondition
