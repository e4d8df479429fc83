/*
 * Gives the price history its SQL: the view behind each source, one select that brings the
 * differing columns of the views to common names, and the look-ups of a customer's and an item's
 * name. It keeps no state; the caller binds the parameters and checks that the view exists.
 */
#include "sales/Market_CustomerPrice_Rules.h"
#include "platform/data/Connection.h"

namespace customerprice {

// The view each source reads; a source whose view is not installed lists nothing.
QString viewOf(Source s)
{
    switch (s) {
    case Source::Quotations:
        return QStringLiteral("Sale_BJD_View");
    case Source::Orders:
        return QStringLiteral("Sale_YWD_View");
    case Source::Invoices:
        return QStringLiteral("CWGL_SSD_View");
    case Source::Deliveries:
        return QStringLiteral("Sale_Ckd_VIEW");
    case Source::None:
        break;
    }
    return {};
}
// The customer condition is put directly behind ":customer", so it has to be empty or bring its
// own leading space and "and". For None the result is an empty statement, which must not be run.
QString SourceSql(Source source, const QString &customerCondition)
{
    QString cols;
    switch (source) {
    case Source::Quotations:
        // Quotations have no size column.
        cols = QStringLiteral("BGJ as djh, fdatMakeDate, fstrMakePerson, fstrywyname as ywy, cast(null as varchar(50)) as "
                              "fstrProductStyle, fdblProductQuantity, fdblProductPrice, fstrProductUnit, "
                              "fdblproductmonney as fdblProductMoney");
        break;
    case Source::Orders:
        cols = QStringLiteral("YWD as djh, fdatMakeDate, fstrMakePerson, fstr3 as ywy, fstrPrintStyle as fstrProductStyle, "
                              "fstrPrintQuantity as fdblProductQuantity, fdblPrintPrice as fdblProductPrice, "
                              "fstrPrintUnit as fstrProductUnit, fdblMoney as fdblProductMoney");
        break;
    case Source::Invoices:
        cols = QStringLiteral("SSD as djh, fdatMakeDate, fstrMakePerson, fstr2 as ywy, fstrProductStyle, fdblProductQuantity, "
                              "fdblProductPrice, fstrProductUnit, fdblProductMoney");
        break;
    case Source::Deliveries:
        cols = QStringLiteral("CKD as djh, fdatMakeDate, fstrMakePerson, fstrSalePerson as ywy, fstrProductStyle, "
                              "fdblProductQuantity, fdblProductPrice, fstrProductUnit, fdblProductMoney");
        break;
    case Source::None:
        return {};
    }
    // All three texts are filled in by one arg call, so a percent sign inside the condition is not
    // taken for a place marker. Bills whose check flag is null or 0 are left out, and bills of the
    // same date come in no fixed order.
    return QStringLiteral("select %1 from %2 where coalesce(fbitIsCheck, 0) <> 0 and fstrCustomerID = :customer%3 "
                          "and fstrProductID = :product order by fdatMakeDate desc limit :n")
        .arg(cols, viewOf(source), customerCondition);
}

// Only the given code is trimmed, not the stored one. An unknown code gives an empty name, as in
// ItemName.
QString CustomerName(db::Connection &con, const QString &customerId)
{
    auto r = con.exec(QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = :id"),
                      {{QStringLiteral("id"), customerId.trimmed()}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QString ItemName(db::Connection &con, const QString &productId)
{
    auto r = con.exec(QStringLiteral("select fstrCpName from Base_CpName where fstrCpid = :id"), {{QStringLiteral("id"), productId.trimmed()}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

} // namespace customerprice
