#pragma once
// The rules of the material requisition that need no window: the quantity of a line in the
// material's base unit, the types and their required columns, the simple edition's audit
// bookkeeping (the full edition's SP_CALC_LLD does the same) and the statements of the job-ticket
// material needs.
#include "core/ColumnMap.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
}
struct BillAuditRequest;

namespace requisition {

inline const QString TypeIssue = QStringLiteral("生产领料");
inline const QString TypeExtra = QStringLiteral("生产补料");
inline const QString TypeScrap = QStringLiteral("材料报废");
inline const QString Types = QStringLiteral("生产领料,生产补料,材料报废");
// A material return: the red bill of the same tables (fbitRedOrBlue = 1) with its own serials.
inline const QString TypeReturn = QStringLiteral("生产退料");

// "原因" is required on every type but "生产领料".
bool ReasonRequired(const QString &type);
// "材料报废" lines name no job ticket and no machine.
bool HidesTicketColumns(const QString &type);

// What a line's material tells the conversion.
struct LineMaterial
{
    QString baseUnit;       // fstrjcdw
    QString size;           // fstrProductStyle, "A*B"
    double gramWeight = 0;  // fdblkcz
};

// The outcome of a conversion: stop ends a filling (the size has no usable B or is no number
// text); changed says whether quantity (and, when set, the count unit) are to be written.
struct LineQuantity
{
    bool stop = false;
    bool changed = false;
    double quantity = 0;
    QString countUnit; // empty: the count unit stays
    bool keepQuantity = false; // changed: only the count unit is written
};

// The base quantity of a line filled from a job ticket or pushed by it, count in the line's
// count unit: weight for weighed sizes (÷10^9, ÷10^12 in "吨", unrounded), area for "m2" sizes
// (rounded), else the count itself (rounded) with the base unit as count unit.
LineQuantity TicketQuantity(const LineMaterial &m, double count, const QString &adhesiveUnit);
// The base quantity after the count was typed: as from a ticket, but a weighed size needs no
// number-text test, the plain count is not rounded and an "m2" size takes "张" or "卷" by its
// length.
LineQuantity TypedQuantity(const LineMaterial &m, double count, const QString &adhesiveUnit);

// The base quantity after the count was typed on a return line. As TypedQuantity, but a weighed
// size (with "*" and a gram weight) also sets the count unit: "卷" when the size is no number
// text (the quantity stays), else "张" with the weight.
LineQuantity ReturnTypedQuantity(const LineMaterial &m, double count, const QString &adhesiveUnit);
// Whether the line's material is weighed by its size (a size with "*" and a gram weight).
bool IsWeighed(const LineMaterial &m);
// Whether a size reads as a number text once "。" counts as ".".
bool SizeIsNumberText(const QString &size);

// The custom item of a line by option YbszCbm42: the ticket number, its manual number, or the
// material's own custom item.
QString CustomItem(const QString &option, const QString &ticket, const QString &manualNo, const QString &define);

// The requisition and line that already issued this material to this ticket, "" when none.
QString EarlierRequisition(db::Connection &con, const QString &ticket, const QString &material);
// The return that already took this material back from this ticket, "" when none.
QString EarlierReturn(db::Connection &con, const QString &ticket, const QString &material);

// A job ticket's material need into a requisition line (need -> line). The material, size,
// ticket, custom item, warehouse, units, stock and quantity are worked out, not copied.
inline const docform::ColumnMap TicketNeedToLine{
    {"fstrbj", "fstrjch"},
    {"fstrproductname", "fstrProductName"},
    {"fstrjt", "fstrXh"},
    {"fstrproductunit", "fstr5"},
};
// A stock row picked from the material list into a line (stock row -> line). The material,
// stock count, gram weight, count unit and the ticket the custom item names are worked out.
inline const docform::ColumnMap StockRowToLine{
    {"fstrproductname", "fstrProductName"},
    {"fstrproductunit", "fstrProductUnit"},
    {"fstrproductunit", "fstrjcdw"},
    {"fstrbj", "fstrjch"},
    {"fstrproductstyle", "fstrProductStyle"},
    {"fstrohname", "fstrWarehouseName"},
    {"fstrohid", "fstrWarehouseID"},
};

// The full edition's working table of the requisition's lines.
QStringList RequisitionLineTable();
// The return's own working table of its lines (stored in DrawMatDetail as well): both windows
// may be open at once, each with its lines.
QStringList ReturnLineTable();

// What a line filled from a job ticket names of it: the manual number and customer of its header
// and the name of its first product (each trimmed; empty for an unknown ticket).
struct TicketHead
{
    QString manualNo, customer, product;
};
TicketHead TicketHeadOf(db::Connection &con, const QString &ticket);
// The job ticket of a manual number, "" when none.
QString TicketOfManualNo(db::Connection &con, const QString &manualNo);

// The material's first stock place (the warehouse of its lowest-numbered stock row).
struct StockPlace
{
    bool found = false;
    QVariant id, name;
};
StockPlace FirstStockPlace(db::Connection &con, const QString &material);

// The material's base unit and gram weight; found is false for an unknown material.
struct MaterialUnit
{
    bool found = false;
    QVariant unit;
    double gramWeight = 0;
};
MaterialUnit MaterialUnitOf(db::Connection &con, const QString &material);

// Installs the bookkeeping and the approval figures of the requisition.
void InstallRequisitionRules();

// True when the material's stock rows carry a size, so a line of it must name one; a material
// kept without sizes (an ink, a glue) is issued with none.
bool MaterialHasSizes(db::Connection &con, const QString &material);
// The sizes a material is kept in (its stock rows), bound by :p, for the simple edition's size
// drop-down.
QString MaterialSizesStatement();
// The simple edition's header lists: the departments (name, code) and the machines (name, number).
QString DepartmentListStatement();
QString MachineListStatement();
// The staff of one department, bound by :dept, for the simple edition's drawer picker.
QString DepartmentStaffStatement();
// The stock on hand of one size of a material by the simple edition's stock view; 0 when none.
double SizeStockOnHand(db::Connection &con, const QString &material, const QString &size);

// The line column naming the job ticket: the simple edition keeps it in fdstr1.
QString TicketColumn(bool simple);

// A job ticket's material need into the current line of a requisition or return (put in edit):
// the material, its size and the ticket, what the ticket's head names (the custom item by
// option YbszCbm42, the manual number, the customer, the product unless `product` names one),
// the material's first stock place, its unit and gram weight, the count, the stock on hand (a
// return keeps none) and the quantity the count gives. Answers the quantity's outcome: a size
// that cannot be read (stop) leaves the quantity as it was.
LineQuantity FillLineFromNeed(db::Connection &con, db::DataSet &line, const QString &ticket, const QVariantMap &need,
                              const TicketHead &head, const QString &product, double stock, bool returns, bool simple);

// The line's price at the save: the material's cost price (the full edition's by the stock on
// the line), its money the quantity at that price, negative on a return.
void PriceLine(db::DataSet &line, bool returns, bool simple);

// A stock row of the material picker's "物料库" page (DrawStockListSql) into the current line
// (put in edit): the material, its name, units, size and warehouse, the stock count, the gram
// weight and count unit, the custom item and, by option YbszCbm42, the ticket it names.
void FillLineFromStockRow(db::Connection &con, db::DataSet &line, const QVariantMap &row, bool simple);

// What a line's material tells the conversion, as the line holds it.
LineMaterial LineMaterialOf(const db::DataSet &line);

// A count typed on a line (put in edit): the count kept, the quantity and count unit as the
// requisition's (or the return's) typed count gives them.
void ApplyTypedCount(db::DataSet &line, double count, bool returns);
// A quantity typed on a line: where the count is the same figure (purchase::CountIsQuantity) the
// count follows it, in the base unit; a count of sheets or rolls is left as it is.
void ApplyTypedQuantity(db::DataSet &line, double quantity);

} // namespace requisition
