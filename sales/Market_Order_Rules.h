#pragma once
// The sales order's rules that need no window: the customer credit check, the line arithmetic
// and the order totals. The order window, the job-ticket pushes and the quotation push use them.
#include <QDate>
#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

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

} // namespace sales
