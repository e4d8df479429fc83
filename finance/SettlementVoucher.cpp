/*
 * Fills a settlement voucher template with a bill's texts and sends the prepared pages to a
 * printer. FillVoucher takes company details, logo and bill values, using VoucherCapital, which in
 * turn builds on AmountText, for the amount in words. Preparing the report lies between filling
 * and PrintVoucherPages. An installed printer function, shared by the whole process, takes
 * precedence over real printers both when printing and when asking whether printing is possible.
 */
#include "finance/SettlementVoucher.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/system/SkinImages.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace finance {

namespace {
VoucherPrinter &installedPrinter()
{
    // Built on first use and empty until SetVoucherPrinter assigns it; an empty function selects
    // the real printer.
    static VoucherPrinter p;
    return p;
}
} // namespace

QString AmountText(double amount)
{
    QString text = FormatRounded(amount, 4);
    // Zeros are stripped only behind a decimal point, or "1000" would shrink to "1". "12.5000"
    // becomes "12.5", and "7.0000" becomes "7." and then "7".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative such as -0.00001 can round to "-0.0000", which the stripping leaves as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString VoucherCapital(double amount)
{
    // Rounding comes before the sign test, so -0.00001 counts as zero and gets no minus sign.
    const double rounded = RoundToDecimals(amount, 4);
    if (rounded < 0)
        return QStringLiteral("-") + MoneyToChineseCapital(AmountText(std::fabs(rounded)));
    return MoneyToChineseCapital(AmountText(rounded));
}

void FillVoucher(rpt::Report &r, const VoucherTexts &t)
{
    r.setObjectText(QStringLiteral("RptTitle"), PrintHeading);
    r.setObjectText(QStringLiteral("RptAdd"), QStringLiteral("地址:") + CompanyAddress);
    r.setObjectText(QStringLiteral("RptTel"), QStringLiteral("电话:") + CompanyPhone1 + QLatin1Char(' ') + CompanyPhone2
                                                  + QStringLiteral("传真:") + CompanyFax + QStringLiteral(" EMail:") + CompanyEmail);
    r.setObjectText(t.receipt ? QStringLiteral("SKD") : QStringLiteral("FKD"), t.billNo);
    r.setObjectText(QStringLiteral("MakeMemo"), t.makePerson);
    r.setObjectText(QStringLiteral("Fs"), t.mode);
    // An invalid date prints as an empty text.
    const QString date = t.makeDate.isValid() ? t.makeDate.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    r.setObjectText(t.receipt ? QStringLiteral("riqiMemo") : QStringLiteral("Memo7"), date);
    r.setObjectText(QStringLiteral("customerMemo"), t.payer);
    // The amount as the bill's own layout prints it: the money's two decimals, grouped.
    const QString amount = rpt::formatValue(RoundToDecimals(t.amount, 2), QStringLiteral("#,0.00"));
    r.setObjectText(QStringLiteral("money"), t.receipt ? amount + QString(22, u' ') : amount + QStringLiteral("元"));
    r.setObjectText(QStringLiteral("moneybig"), VoucherCapital(t.amount));
    r.setObjectText(QStringLiteral("memo"), t.memo);
    // The voucher prints without the bill's datasets: the checker the template names as the
    // master's field is given under that name.
    r.setVariable(QStringLiteral("Master.fstrCheckPerson"), t.checkPerson);
    const sys::SkinImages &skin = sys::SkinImages::shared();
    if (skin.HasLogo)
        r.setObjectPicture(QStringLiteral("titleicon"), skin.LogoBitmap);
}

bool PrintVoucherPages(const rpt::PreparedReport &pages, QString *error)
{
    if (installedPrinter())
        return installedPrinter()(pages, error);
    QPrinter printer(QPrinter::HighResolution);
    const QString name = PrinterName1.trimmed();
    // A configured name that is not installed is passed over; the QPrinter then stays on the
    // computer's default printer, provided there is one.
    if (!name.isEmpty() && name != QLatin1String("0") && !QPrinterInfo::printerInfo(name).isNull()) {
        printer.setPrinterName(name);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        if (error)
            *error = QStringLiteral("没有可用的打印机");
        return false;
    }
    return rpt::printPages(pages, printer, error);
}

bool VoucherPrinterAvailable()
{
    // Follows the same order of choices as PrintVoucherPages; a change to one belongs in the
    // other, or the answer and the printing disagree.
    if (installedPrinter())
        return true;
    const QString name = PrinterName1.trimmed();
    if (!name.isEmpty() && name != QLatin1String("0") && !QPrinterInfo::printerInfo(name).isNull())
        return true;
    return !QPrinterInfo::defaultPrinter().isNull();
}

void SetVoucherPrinter(VoucherPrinter printer)
{
    installedPrinter() = std::move(printer);
}

} // namespace finance
