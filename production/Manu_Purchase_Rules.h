#pragma once
// The purchase plan's rules without a window: the statement of the material needs for a period,
// hiding a need, the supplier card a push reads, the tax rate it needs, the purchase quantity of a
// need in the material's unit and the memo entry of a job ticket.
#include "core/ColumnMap.h"
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
}

namespace purplan {

// The plan's radio buttons.
enum class PlanPeriod { ThisMonth, LastMonth, All };

struct Statement
{
    QString sql;
    QVariantMap params;
};
// The needs of the job tickets made in the period: this month is [first of the login month, login
// day], last month the whole month before, all without bounds (both days included); tickets
// finished (audited) or closed are left out.
Statement NeedsStatement(PlanPeriod period, const QDate &loginDate);

// Marks the need of material for ticket as dealt with, in the ticket's material rows and its
// post-press rows; the plan no longer lists it.
void HideNeed(db::Connection &con, const QString &materialId, const QString &ticket);

// The supplier card's row (lower-case column names); empty for an unknown supplier.
QVariantMap SupplierCard(db::Connection &con, const QString &supplierId);

// The supplier card's columns the pushed order header takes as they stand.
inline const docform::ColumnMap SupplierToPlanOrder{
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstrLxrTel1", "fstrOfficePhotoNumber"},
    {"fstrSupplyContactName", "fstrlegalPerson"},
    {"fstrSupplyAddressName", "fstrSupplyAddressName"},
    {"fstrCgid", "FstrStockDepartID"},
    {"fstrCgName", "fstrStockPerson"},
    {"fstrSupplyContactName", "fstr9"},
    {"fstrPayDate", "fstrFkMode"},
    {"fstrPaymentCondition", "fstrFkModeid"},
};

// The supplier's tax rate in percent as a number (rounded as a quantity); none when the card's
// text is empty or no number, which stops a push.
std::optional<double> TaxRateOf(const QVariant &text);

// The purchase quantity of count pieces of a need in the material's unit.
struct Conversion
{
    bool stop = false;      // a size with nothing after "*": the push ends at this line
    bool unitSet = false;   // countUnit is to be written (fstr5)
    QString countUnit;
    bool quantitySet = false; // quantity is to be written (fdblProductQuantity)
    double quantity = 0;
    QString style;          // the size as the line keeps it ("。" read as ".")
};
// materialUnit is the material card's unit, style the need's size, gramWeight the card's
// coefficient, adhesiveUnit "mm" or anything else for centimetres. A size that gives no length and
// width (none, or a part that is no number) takes the count in the material's unit.
Conversion ConvertUnits(const QString &materialUnit, const QString &style, double gramWeight, double count,
                        const QString &adhesiveUnit);

// The memo entry of a job ticket: its last six characters as a number without leading zeros;
// a tail that is no number stays as it is.
QString TicketMemoEntry(const QString &ticket);

// The value of the material custom item (fstrmlbh) by option YbszCbm42.
QString CustomItemValue(const QString &option, const QString &ticket, const QString &manualNo, const QString &define);

} // namespace purplan
