#pragma once
// The settlement voucher without a window: the texts the receipt and payment vouchers print, and
// the printer they go to. The settlement dialogs fill the templates SKD.rmf and FKD.rmf with them.
#include <QDateTime>
#include <QString>
#include <functional>

namespace rpt {
class Report;
struct PreparedReport;
} // namespace rpt

namespace finance {

// The amount as plain decimal text, up to four decimals, without trailing zeros: 1000 gives
// "1000", 1000.5 gives "1000.5", -3.25 gives "-3.25".
QString AmountText(double amount);

// The amount in capitals for the voucher: a negative amount prints "-" and the capitals of its
// absolute value ("-叁元整"), never the converter's "负".
QString VoucherCapital(double amount);

// What one voucher prints.
struct VoucherTexts
{
    bool receipt = true;    // SKD.rmf; false: FKD.rmf
    QString billNo;
    double amount = 0;
    QString payer;          // the payer or payee caption
    QString makePerson;     // fstrMakePerson of the bill
    QDateTime makeDate;     // fdatMakeDate of the bill
    QString mode;           // fstrGatheringMode / fstrPaymentMode
    QString memo;           // fstrMemo
    QString checkPerson;    // fstrCheckPerson of the audited bill
};

// Fills the loaded template's memos: the company heading (RptTitle, RptAdd, RptTel), the bill
// number (SKD or FKD), maker (MakeMemo), means (Fs), date (riqiMemo or Memo7), payer
// (customerMemo), amount (money, with the money's two decimals: receipts with 22 blanks after
// it, payments with "元"), the amount in capitals (moneybig), memo, the checker the template's
// "审核：" names and the company logo (titleicon) when there is one.
void FillVoucher(rpt::Report &report, const VoucherTexts &texts);

// Sends a prepared voucher straight to the printer, without preview or print dialog. The default
// prints on PrinterName1 (or the default printer when that is empty or "0"); false with the reason
// when there is no printer or printing fails. Tests install one that writes a PDF.
using VoucherPrinter = std::function<bool(const rpt::PreparedReport &, QString *error)>;
bool PrintVoucherPages(const rpt::PreparedReport &pages, QString *error);
// nullptr restores the default.
void SetVoucherPrinter(VoucherPrinter printer);
// Whether PrintVoucherPages has somewhere to print: an installed printer function, the printer
// named in PrinterName1, or the computer's default printer.
bool VoucherPrinterAvailable();

} // namespace finance
