/*
 * Holds the three selects of the rights window; only the last takes a parameter.
 */
#include "masterdata/BaseData_GoodsAssortPower_Rules.h"

namespace goodsassortpower {

QString UsersSql()
{
    return QStringLiteral("select IdUser, LoginName from UserTable where RoleOrUser = 'U' order by IdUser");
}

QString CategoriesSql()
{
    return QStringLiteral("select * from productsort order by ProductSortID");
}

// CustomerID is matched with the user's id here: reopenRights binds m_userId to :u.
QString UserRightsSql()
{
    return QStringLiteral("select * from ProductPowerTable where CustomerID = :u order by ProductSortID");
}

} // namespace goodsassortpower
