/*
 * Builds the server calls for the sales statement and the open bills as SQL text with named
 * values. Dates typed or shown as text pass through DateFromText and then day, so a text that is
 * no date ends as a null value and not as an error. The user and the customer view come from the
 * login, so the same arguments can give different rows for different users.
 */
#include "sales/Market_SaleCheck_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"

namespace salecheck {

namespace {
// A period bound not given binds as null: the statement then runs from the beginning or to today.
QVariant day(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
} // namespace

// Tries the formats in turn and takes the first that fits: "2024/3/5" fails the first two on the
// separator and is read by the third. An empty text fits none and gives an invalid date.
QDate DateFromText(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *f : {"yyyy.MM.dd", "yyyy-MM-dd", "yyyy/M/d", "yyyy.M.d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// The values are bound by name, so their order in the map does not matter, but each name must
// match its placeholder.
Statement CheckStatement(const QString &customerId, const QString &startText, const QString &endText)
{
    return {QStringLiteral("select * from SP_Sale_Rpt_SaleCheckDetail(:Cid, :startdate, :enddate, :Pname, :uid, :viewstype)"),
            {{QStringLiteral("Cid"), customerId.trimmed()},
             {QStringLiteral("startdate"), day(DateFromText(startText))},
             {QStringLiteral("enddate"), day(DateFromText(endText))},
             {QStringLiteral("Pname"), QString()},
             {QStringLiteral("uid"), LoginUserId},
             {QStringLiteral("viewstype"), CustomerViewsType()}}};
}

Statement OpenBillsStatement(const QString &customerClass, const QString &customerId, const QDate &settleDate)
{
    return {QStringLiteral("select * from SP_Sale_Rpt_WhkBill(:ywy, :CSort, :ViewsType, :cid, :JzDate)"),
            {{QStringLiteral("ywy"), LoginUserId},
             {QStringLiteral("CSort"), customerClass.trimmed()},
             {QStringLiteral("ViewsType"), CustomerViewsType()},
             {QStringLiteral("cid"), customerId.trimmed()},
             {QStringLiteral("JzDate"), day(settleDate)}}};
}

QString OpenBillsHeading(const QString &customerName, const QString &dateText)
{
    return customerName + QStringLiteral(" 结帐日期为 ") + dateText;
}

} // namespace salecheck
