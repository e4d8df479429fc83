/*
 * Runs the small lookups by which the condition dialogs turn typed text into a customer or
 * supplier code, and a code back into a name. Both directions take their table and column names
 * from one helper, so user text reaches the statements only as a bound value.
 */
#include "core/Syst_ConditionDlgs_Rules.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include <QStringList>

namespace conditiondlgs {

QString VipSortsSql()
{
    return QStringLiteral("select FSTRVIP from VIPSORT order by fintID");
}

namespace {
struct PartnerTable
{
    const char *table, *code, *name;
};
PartnerTable partnerTable(bool customers)
{
    return customers ? PartnerTable{"Customer", "fstrCustomerID", "fstrCustomerName"}
                     : PartnerTable{"Supply", "fstrSupplyID", "fstrSupplyName"};
}
} // namespace

QString PartnerCode(bool customers, const QString &typed)
{
    db::Connection *con = CommonConnection();
    const QString text = typed.trimmed();
    if (!con || text.isEmpty())
        return {};
    const PartnerTable t = partnerTable(customers);
    // The code is tried before the name, so text that is one partner's code and another's name
    // resolves to the code.
    for (const char *by : {t.code, t.name}) {
        db::Result r = con->exec(QStringLiteral("select %1 from %2 where %3 = :t")
                                     .arg(QLatin1String(t.code), QLatin1String(t.table), QLatin1String(by)),
                                 {{QStringLiteral("t"), text}});
        QStringList codes;
        // Two rows are enough to show that the text is ambiguous, so reading stops there.
        while (r.next() && codes.size() < 2)
            codes << r.value(0).toString().trimmed();
        if (codes.size() == 1)
            return codes.first();
    }
    return {};
}

QString PartnerName(bool customers, const QString &code)
{
    const PartnerTable t = partnerTable(customers);
    return QueryString(QStringLiteral("select %1 from %2 where %3 = :c").arg(QLatin1String(t.name), QLatin1String(t.table), QLatin1String(t.code)),
                       QLatin1String(t.name), {{QStringLiteral("c"), code.trimmed()}})
        .trimmed();
}

} // namespace conditiondlgs
