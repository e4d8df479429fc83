#include "masterdata/BaseData_InfoSet_Rules.h"

namespace infoset {

QString ListSql()
{
    return QStringLiteral("select * from %1 order by %2");
}

QString KeyOfNameSql()
{
    return QStringLiteral("select %1 from %2 where trim(%3) = :name");
}

QString KeysSql()
{
    return QStringLiteral("select %1 from %2");
}

QString InsertSql()
{
    return QStringLiteral("insert into %1 (%2) values (%3)");
}

QString UpdateSql()
{
    return QStringLiteral("update %1 set %2 where %3 = :id");
}

QString DeleteSql()
{
    return QStringLiteral("delete from %1 where %2 = :id");
}

QString UpdateSets(const QString &nameField, const QString &secondField)
{
    QString sets = nameField + QStringLiteral(" = :name");
    if (!secondField.isEmpty())
        sets += u',' + secondField + QStringLiteral(" = :second");
    return sets;
}

} // namespace infoset
