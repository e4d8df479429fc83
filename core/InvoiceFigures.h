#pragma once
// The figures of a sales invoice's lines and header and the save's recomputation of them. They
// need no window: the invoice window's rules (sales/Market_Invoice_Rules.h) build on them, and so
// does whatever makes an invoice outside the window (the demo company's loader), so an invoice
// holds the same figures however it was made.

#include <QList>

namespace invoice {

// The figures of one invoice line (columns of SaleBillDetail).
struct InvoiceLine
{
    double quantity = 0;     // fdblProductQuantity
    double price = 0;        // fdblProductPrice, with tax, local currency
    double priceNoTax = 0;   // fdblbhsPrice
    double taxRate = 0;      // fdblsl, percent
    double money = 0;        // fdblProductMoney, with tax, local currency
    double total = 0;        // fdblWBMoney, with tax, invoice currency
    double tax = 0;          // fdblslMoney, invoice currency
    double localTax = 0;     // fdblslRMBMoney
    double netMoney = 0;     // fdbl5, without tax, local currency
    double netTotal = 0;     // fdbl3, without tax, invoice currency
};

// A quantity, price or tax code changed: amounts, tax and amounts without tax follow (the tax
// without the invoice's discount). With a rate of 0 nothing is divided: the invoice-currency
// figures keep what they were and the save refuses the rate.
void RecalcLine(InvoiceLine &line, double rate);
// The line's figures from its amount as it stands (a tax code taken, say): the amount is kept, so
// a line that carried its source's amount keeps it.
void AmountsFromMoney(InvoiceLine &line, double rate);
// The line's tax on its total with a discount rate in percent.
double LineTax(double taxRate, double total, double discountRate);
// The price without tax of a price with tax at a tax rate in percent, to the price format, as a
// line takes it with its tax code.
double LinePriceWithoutTax(double price, double taxRate);

// Header figures (columns of SaleBillMaster).
struct InvoiceTotals
{
    double fdbl1 = 0;         // lines before discount
    double fdbl2 = 0;         // additional charges
    double fdbl3 = 0;         // discount rate, percent
    double fdbl4 = 0;         // discount amount
    double fdbl5 = 0;         // tax
    double fdblFyS = 0;       // tax on the charges
    double fdblWbMoney = 0;   // total, invoice currency
    double fdblBillMoney = 0; // total, local currency
    double rate = 0;          // fdblRMBHL
};

// The save's recomputation: every line's sign by the red-letter flag, its invoice-currency
// figures and its tax with the invoice's discount; then the totals with the discount amount
// driving the rate, and the local-currency total. The rate must not be 0.
void RecomputeForSave(QList<InvoiceLine> &lines, InvoiceTotals &t, bool redLetter);

} // namespace invoice
