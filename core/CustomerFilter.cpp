#include "core/CustomerFilter.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

void BuildCustomerFilter()
{
    CustomerFilterIds.clear();
    if (IsSuperUser)
        return;
    auto q = CON().exec(QStringLiteral("select fstrCPID from CustomerPower where fstrUserid = :u order by fstrCPID"),
                             {{QStringLiteral("u"), LoginUserId}});
    while (q.next())
        CustomerFilterIds << q.value(0).toString();
}

QString CustomerFilterCondition(const QString &column, QVariantMap &params)
{
    if (!CustomerFilterOn || IsSuperUser)
        return {};
    if (!IsPlainIdentifier(column.section(u'.', -1)) || !IsPlainIdentifier(column.section(u'.', 0, 0)))
        throw db::DbError(QStringLiteral("无效的字段名: %1").arg(column));
    QStringList marks;
    const QStringList ids = CustomerFilterIds + QStringList{QStringLiteral("0")};
    for (int i = 0; i < ids.size(); ++i) {
        const QString p = QStringLiteral("cf%1").arg(i);
        marks << u':' + p;
        params.insert(p, ids[i]);
    }
    return QStringLiteral(" and %1 in (%2)").arg(column, marks.join(u','));
}
