#pragma once
// The costing engine: prices one process row of a quotation part from the price list, the
// part's figures and the line context, with the item's sub-processes and limits.
#include "core/costing/CostingTypes.h"

namespace costing {

// The result of class-price look-ups: the price and the messages to show (a missing or zero
// vipsort ratio gives "客户类型不正确" and counts 100 %).
struct ClassPrice
{
    double price = 0;
    QStringList messages;
};

// Unit price of an item for a class: 普通间接客户 fdblPrice, 普通直接客户 fdblPrice1,
// VIP间接客户 fdblPrice2, any other class (the empty one too) fdblPrice1 x its vipsort ratio / 100.
ClassPrice GetClassPrice(const PriceItem &item, const QString &customerClass, const PriceList &list);
// The class compared with the customer's: VIP间接客户 for 普通间接客户, else 普通间接客户.
QString ComparisonClass(const QString &customerClass);
// Unit price of an item for the comparison class.
double GetOtherClassPrice(const PriceItem &item, const QString &customerClass);

// Figures derived from the part for the mode formulas.
struct DerivedFigures
{
    double a = 0;   // press-sheet area
    double Rb = 0;  // booklet run
    double Rs = 0;  // sheet run
    double G = 0;   // colour load C' + 2K
};
DerivedFigures Derive(const PartFigures &f, const CostingOptions &o);
// T(x): thousands, counted up to a whole number with wholeThousands.
double Thousands(double x, const CostingOptions &o);
// C': the floored colours.
double FlooredColours(double c, const CostingOptions &o);

// The sub-process amount for a class (sub-process rules of the editor). Messages are appended.
double SubProcessAmount(const QString &cls, const QString &process, const QString &item, double M,
                        const PartFigures &f, const LineContext &line, const PriceList &list,
                        const CostingOptions &o, QStringList *messages);

// The process row, as it is read and written.
struct ProcessRow
{
    QString process; // fstrGx
    QString item;    // FstrStyle
    double manual = 0; // fdbl3 (M)
    // written
    QString unit;    // fstrUnit
    QString text;    // fstr3
    double qty = 0;  // fdblQty
    double price = 0; // fdblPrice
    double money = 0; // fdblMoney
    double comparePrice = 0; // fdbl1
    double compareMoney = 0; // fdbl2
};

struct PricingResult
{
    enum class Status { Priced, ItemNotFound, Aborted, Error };
    Status status = Status::Priced;
    QStringList messages; // to show, in order (class ratio, the abort message)
    QString error;        // Error: the figure that could not be divided by, or a bad text
};

// Prices the row (CalcProcessMoney). On ItemNotFound the row is left as it was; on Aborted and
// Error nothing is written and the caller keeps the row in edit.
PricingResult CalcProcessMoney(ProcessRow &row, const PartFigures &f, const LineContext &line,
                               const PriceList &list, const CostingOptions &o);

// The graded rule: the amount over the item's bands for a run, with a factor, and its text.
struct GradedAmount
{
    double amount = 0;
    QString text;
};
GradedAmount GradedRule(const QString &item, double run, double factor, bool plateText, double Z,
                        const PriceList &list);

} // namespace costing
