#pragma once
// The sales order's rules that need no window: the customer credit check, the line arithmetic
// and the order totals. The order window, the job-ticket pushes and the quotation push use them.
#include "core/ColumnMap.h"
#include <QDate>
#include <functional>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QString>
#include <stdexcept>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace sales {

// Raised when a figure cannot be worked out (the line keeps what was written before).
class OrderFigureError : public std::runtime_error
{
public:
    explicit OrderFigureError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The figures of one order line (columns of OperationDetail).
struct OrderLineFigures
{
    double quantity = 0;   // fstrPrintQuantity
    double price = 0;      // fdblPrintPrice, with tax, base currency
    double priceNoTax = 0; // fdblbhsPrice
    double taxRate = 0;    // fdblsl, percent
    double money = 0;      // fdblMoney, with tax, order currency
    double baseMoney = 0;  // fdblsf
    double tax = 0;        // fdblslMoney
    double baseTax = 0;    // fdblslRMBMoney
};

// The amount was entered: base amount, price, price without tax and the tax follow. A zero
// quantity leaves the price as it was.
void RecalcLineFromMoney(OrderLineFigures &line, double rate);
// Quantity or price was entered: base amount, amount and tax follow. A zero exchange rate is
// refused with "币别不为空" before anything changes.
void RecalcLineFromPrice(OrderLineFigures &line, double rate);
// The price without tax of a price with tax at the line's rate (not rounded).
double PriceWithoutTax(double price, double taxRate);

// Header totals (columns of OperationMaster).
struct OrderTotals
{
    double fdbl1 = 0;       // lines before discount
    double fdbl2 = 0;       // other fees
    double fdbl3 = 0;       // discount rate, percent
    double fdbl4 = 0;       // discount amount
    double fdbl5 = 0;       // tax total
    double fdblFyS = 0;     // tax on the fees
    double fdblWbMoney = 0; // total, order currency
    double fdblBillMoney = 0;
};

// While lines are typed: the discount follows the rate.
void ApplyLineSums(OrderTotals &t, double moneySum, double taxSum);
// At save: the rate follows the discount; total and base total are not rounded.
void ApplySaveTotals(OrderTotals &t, double moneySum, double taxSum, double rate);

// A number typed into the line grid: the full-width stop "。" counts as ".". ok is false for a
// text that is no number.
double ParseTypedNumber(const QString &text, bool *ok);

// ---- customer credit ----

struct CreditResult
{
    bool accepted = true;
    bool queried = false; // the receivable figures were asked for
    QString message;      // the refusal shown to the user
};

// The customer credit check as of a date: options YbszCbm1 (receivable due) and YbszCbm2
// (receivable above the customer's credit limit). With both off nothing is asked.
CreditResult CheckCustomerCredit(db::Connection &con, const QString &customerId, const QDate &asOf);

struct Receivables
{
    double closing = 0; // QMYS
    double due = 0;     // DQYS
};
// The customer's receivables as of a date on the ReceiptSourceType basis.
Receivables CustomerReceivables(db::Connection &con, const QString &customerId, const QDate &asOf);

// ---------------------------------------------------------------- the order's statements

// The declaration of the lines' working table, in the order of the stored table's columns.
QStringList OrderLineTableDeclaration();

// The printed item's row (Base_CpName) and its variants (Base_CpNameDetail, by variant code).
QVariantMap PrintedItemRow(db::Connection &con, const QString &itemId);
QList<QVariantMap> PrintedItemVariants(db::Connection &con, const QString &itemId);

// The name a ticket shows for the customer: its print name, else the order's name.
QString CustomerNameOnTicket(db::Connection &con, const QString &customerId, const QString &orderName);

// The order's content goes with the order (inside the delete's transaction).
void DeleteOrderContent(db::Connection &con, const QString &orderNo);
// Binds the staged content of the first line's quotation to the order (inside the save).
void BindQuotationContent(db::Connection &con, const QString &quotationNo, const QString &orderNo, const QString &userId);
// "下查": the first job ticket made from the order, and the first delivery note of the order
// (empty when there is none).
QString FirstTicketOfOrder(db::Connection &con, const QString &orderNo);
QString FirstDeliveryOfOrder(db::Connection &con, const QString &orderNo);
// Copies an order line's content to the ticket, when the line has content.
void CopyLineContentToTicket(db::Connection &con, const QString &orderNo, const QString &line, const QString &ticketNo);
// The copied parts were costed for the quotation's quantity; the ticket makes the order line's.
// The job ticket's rules work the parts out again for it (its part rows after `afterPart`), as the
// ticket's part panel does when the quantity is typed. Set by the job ticket module as the program
// registers it (RegisterJobTicketWindows), so it never waits for a ticket window to be made.
using TicketPartRework = std::function<void(db::Connection &con, const QString &ticketNo, int afterPart, double quantity)>;
void SetTicketPartRework(TicketPartRework rework);

// ---------------------------------------------------------------- copy maps (source -> target)

// A picked customer fills the order's header.
inline const docform::ColumnMap kCustomerToOrder{
    {"fstrCustomerID", "fstrCustomerID"},   {"fstrCustomerName", "fstrCustomerName"},
    {"fstrFxNumber", "fstr1"},             {"fstrCustomerAddressName", "fstrCustomerAddressName"},
    {"fstrCustomerContactName", "fstrCustomerContactName"},
    {"Fstrobligate2", "fstr3"},            {"Fstrobligate1", "fstr4"},
    {"fstr10", "fstrJhstyle"},             {"fstrqyxz", "fstrJHType"},
    {"fstrBankDescription", "fstr7"},      {"fstrkaipiao", "fstr10"},
    {"Fstrfymc", "fstrFkMode"},            {"fstrPaymentCondition", "fstrFkModeid"},
};

// A picked printed item fills the order line.
inline const docform::ColumnMap kPrintedItemToOrderLine{
    {"fstrCpName", "fstrPrintName"}, {"fstrCpStyle", "fstrPrintStyle"},
    {"fstrCpUnit", "fstrPrintUnit"}, {"fstr3", "fstrmlbh"},
};

// Order to job ticket: the header, then each line.
inline const docform::ColumnMap kOrderToTicket{
    {"fstrCustomerID", "fstrCustomerid"},          {"fstrCustomerAddressName", "fstrPrintStyle"},
    {"fstrFkModeid", "fstr4"},                     {"fstrJhstyle", "fstrPrintUnit"},
};
inline const docform::ColumnMap kOrderLineToTicketLine{
    {"FstrproductId", "fstrproductid"},     {"fstrPrintName", "fstrproductname"},
    {"fstrPrintStyle", "fstrproductstyle"}, {"fstr1", "fstr5"},
    {"fstr2", "fstr1"},                     {"fstrgz", "fstr2"},
    {"fstrgrrz", "fstr6"},                  {"fdblsl", "fdbl6"},
    {"fdblslMoney", "fdbl2"},               {"fstrPrintQuantity", "fdblYwdQty"},
    {"fstrPrintQuantity", "fdblProductQuantity"}, {"fstrPrintQuantity", "fdbl5"},
    {"fstrPrintUnit", "fstrproductunit"},   {"fstrdz", "fstrmemo"},
    {"fdblPrintPrice", "fdblProductprice"}, {"fdblMoney", "FdblProductMoney"},
};

// Order to delivery note: the header, then each line (the open quantity's figures are worked
// out where part of the line was already sent).
inline const docform::ColumnMap kOrderToDelivery{
    {"fstrCustomerID", "fstrCustomerId"},   {"fstrCustomerName", "fstrCustomername"},
    {"fstrFkMode", "fstrFkMode"},           {"fstrFkModeid", "fstrFkModeid"},
    {"fdblFkMonth", "fdblFkMonth"},         {"fdblFkTs", "fdblFkTs"},
    {"fstrCustomerAddressName", "fstrCustomerAddressName"},
    {"fstrCustomerContactName", "fstrCustomerContactName"},
    {"fdbl1", "fdbl1"}, {"fdbl2", "fdbl2"}, {"fdbl3", "fdbl3"}, {"fdbl4", "fdbl4"}, {"fdbl5", "fdbl5"},
    {"fdblFyS", "fdblFyS"},                 {"fdblBaseRMBHL", "fdblBaseRMBHL"},
    {"fstrBaseRMBType", "fstrBaseRMBType"}, {"fdblRMBHL", "fdblRMBHL"},
    {"fstrJhstyle", "fstrJhstyle"},         {"fdblWbMoney", "fdblwbMoney"},
    {"fstr7", "fstrRevPerson"},             {"fstrOfficePhotoNumber", "fstrRevPersonTel"},
    {"fstrOfficePhotoNumber", "FstrCustometel"}, {"fstr2", "fstrManualID"},
    {"fstr3", "fstrSalePerson"},            {"fstr4", "fstr6"},
    {"fstr10", "fstrKpAdd"},                {"fstrCustomerSh", "fstr8"},
};
inline const docform::ColumnMap kOrderLineToDeliveryLine{
    {"FstrproductId", "fstrProductid"},     {"fstrPrintName", "fstrProductName"},
    {"fstrPrintStyle", "fstrProductStyle"}, {"fdblPrintPrice", "fdblProductPrice"},
    {"fdblPrintPrice", "fdblProductPrice2"}, {"fdblsl", "fdblsl"},
    {"fdblbhsPrice", "Fdbllength"},         {"fstrPrintUnit", "fstrProductUnit"},
    {"fstr1", "fstrProductBatch"},          {"fstrdz", "FSTRMEMO"},
    {"fintOrder", "FstrSrcOrder"},          {"fintOrder", "FstrDdOrder"},
    {"fstrgrrz", "fstrgrrz"},
};

// Appends a job ticket to tm and one line to tl for each of the order's lines at rows (the order's
// master m and lines d), copying each line's content; the ticket is left for its first save.
void FillTicketFromOrder(db::Connection &con, const db::DataSet &m, const db::DataSet &d, const QList<int> &rows,
                         const QString &customerName, bool orderNoAsManualNo, db::DataSet &tm, db::DataSet &tl);
// Appends a delivery note to nm with a line in nl for each named line of the order that is not
// closed by hand (closedLines: the line numbers closed for delivery); a line partly sent carries
// its open quantity and that quantity's money and tax.
void FillDeliveryFromOrder(const db::DataSet &m, const db::DataSet &d, const QSet<int> &closedLines, db::DataSet &nm,
                           db::DataSet &nl);
// The line numbers of the order closed by hand for the kind ("YWD" delivery, "YWD1" production).
QSet<int> ClosedOrderLines(db::Connection &con, const QString &orderNo, const QString &kind);

// The current line's figures read from and written to the order's lines (OperationDetail).
OrderLineFigures ReadOrderLine(const db::DataSet &d);
void WriteOrderLine(db::DataSet &d, const OrderLineFigures &f);
// The header's totals while lines are typed, and at the save (sums of the lines' money and tax).
void WriteTypedTotals(db::DataSet &m, double moneySum, double taxSum);
void WriteSaveTotals(db::DataSet &m, double moneySum, double taxSum, double rate);

// ---- the order picker: audited, not closed orders, newest first ----
// A line closed by hand for production ("YWD1") or delivery ("YWD") counts as done, as the order
// registers read it: it neither keeps its order in the list nor is offered among the lines.
// Every customer's orders with a line produced below its ordered quantity (the job ticket's).
QString OrdersToProduceSql();
// The customer's (:customer) orders with a line not fully delivered at :tolerance.
QString OrdersToDeliverSql();
// The customer's (:customer) orders.
QString OrdersOfCustomerSql();
// The lines of one order (:YWD) in line order, without those closed by hand for the kind bound as
// :closeKind ("YWD", "YWD1"; any other text keeps every line).
QString OrderLinesSql();

} // namespace sales
