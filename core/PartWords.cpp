#include "core/PartWords.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace partwords {

namespace {
constexpr int kWordLength = 50; // bjmemo.fstrmemo
}

QString PartOfKey(const QString &rowKey)
{
    const int dash = rowKey.indexOf(QLatin1Char('-'));
    return (dash < 0 ? rowKey : rowKey.left(dash)).trimmed();
}

QString NameRefusal(const QString &name, const QStringList &existingNames)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return GetRequiredMsg(QStringLiteral("名称"));
    if (n.contains(QLatin1Char('-')))
        return QStringLiteral("不能输入\"-\"");
    for (const QString &e : existingNames)
        if (e.trimmed() == n)
            return QStringLiteral("名称相同");
    return {};
}

QStringList Words()
{
    auto q = CON().exec(QStringLiteral("select fstrmemo from bjmemo order by fstrmemo"), {});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void Remember(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.size() > kWordLength)
        return;
    // Both engines know the conflict clause; two editors adding the same word at once both succeed.
    ExecCommand(QStringLiteral("insert into bjmemo (fstrmemo) values (:w) on conflict (fstrmemo) do nothing"),
                {{QStringLiteral("w"), n}});
}

void Forget(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return;
    ExecCommand(QStringLiteral("delete from bjmemo where fstrmemo = :w"), {{QStringLiteral("w"), n}});
}

} // namespace partwords
