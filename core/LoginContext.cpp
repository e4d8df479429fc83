/*
 * Holds the settings shared by the whole process as plain globals with their start values, next to
 * small functions that interpret them. Stored texts are interpreted at each call, so a changed
 * setting counts from the next call on. ResetLoginContext repeats the start values by hand: a
 * default changed in a definition has to be changed there as well.
 */
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/Clock.h"

QString LoginUserName, LoginUserId;
bool IsSuperUser = false;
QString LoginUserEmail;
QDate LoginDate;
QString CurrentPeriodId;
QDate PeriodStartDate, PeriodEndDate, LastMonthStartDate;
QString CompanyName, PrintHeading, CompanyAddress, CompanyInfo1, CompanyPhone1, CompanyPhone2, CompanyFax, CompanyEmail;
QString WorkstationName, InputMethodName, PrinterName1, PrinterName2;
bool CustomerFilterOn = false;
QStringList CustomerFilterIds;
double OpenItemTolerance = 1.0;
QString ReconcileDay = QStringLiteral("26");
QString BusinessType = QStringLiteral("商务印刷");
bool LimitIssueByStock = false;
QString ReceiptSourceType = QStringLiteral("销售发票");
QString PaymentSourceType = QStringLiteral("采购发票");
QString AdhesiveMaterialUnit = QStringLiteral("cm"), PressSizeUnit = QStringLiteral("cm");
QString NavigationStyle;
QMap<QString, QString> OptionList;
QString UsageMessage;
QMap<QString, double> UnitFactorList;
bool SortToggle = false;
QString NewRowMarker = QStringLiteral("新记录");

QString MoneyFormat = QStringLiteral("0.00"), PriceFormat = QStringLiteral("0.000"), QtyFormat = QStringLiteral("0.00"),
        PercentFormat = QStringLiteral("0.00");

// The lowest byte is red: 0xCEDFDE gives red 222, green 223, blue 206. Bits above the lowest 24
// are ignored.
QColor ColorFromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// These seven start on the colour ApplyThemeColors falls back to; the two have to stay equal, or a
// reset would give another look than a fresh start.
QColor FormColor = ColorFromBgr(0xCEDFDE), BottomPanelColor = ColorFromBgr(0xCEDFDE),
       GridFixedColor = ColorFromBgr(0xCEDFDE), FooterColor = ColorFromBgr(0xCEDFDE),
       SumFooterColor = ColorFromBgr(0xCEDFDE), IndicatorColumnColor = ColorFromBgr(0xCEDFDE),
       GridColor = ColorFromBgr(0xCEDFDE);
QColor DocumentGridColor = ColorFromBgr(0xF3FDFD), DisabledEditColor = ColorFromBgr(0xE6F3F5),
       SelectedCellColor = ColorFromBgr(0x31CFFF), ReadOnlyColumnColor = ColorFromBgr(0xDEEBEF),
       EditableColumnColor = ColorFromBgr(0xF3FDFD), TitleFontColor = ColorFromBgr(0x222222);
int RowHeight = 16, TitleHeight = 0, IndicatorColumnWidth = 15, TopPanelHeight = 27, BottomPanelHeight = 42;

QString Option(const QString &key)
{
    // value() leaves the map alone when the key is missing, where operator[] would insert an empty
    // entry.
    return OptionList.value(key);
}

bool OptionOn(const QString &key)
{
    // The comparison is exact: "1", "true" or " -1" with a leading blank all count as off, as does
    // a missing key.
    return OptionList.value(key) == QLatin1String("-1");
}

QString ReceiptBasisOf(const QString &stored)
{
    // Blanks around the text are ignored, and whatever is not the delivery note, an empty or
    // unknown text included, counts as the sales invoice. Callers therefore get one of two known
    // values.
    return stored.trimmed() == QStringLiteral("送货单") ? QStringLiteral("送货单") : QStringLiteral("销售发票");
}

QString PaymentBasisOf(const QString &stored)
{
    return stored.trimmed() == QStringLiteral("采购入库") ? QStringLiteral("采购入库") : QStringLiteral("采购发票");
}

bool ReceiptsByDeliveryNote()
{
    // Asks through ReceiptBasisOf rather than comparing the raw setting, so stray blanks or an
    // unknown text are settled by the same rule.
    return ReceiptBasisOf(ReceiptSourceType) == QStringLiteral("送货单");
}

bool PaymentsByPurchaseReceipt()
{
    return PaymentBasisOf(PaymentSourceType) == QStringLiteral("采购入库");
}

void ApplyThemeColors(const QString &themeName)
{
    // Stays in force for a theme name that matches neither text below. The values are in BGR
    // order: 0xEFDBCE becomes red 206, green 219, blue 239.
    unsigned bgr = 0xCEDFDE;
    if (themeName == QStringLiteral("天蓝色"))
        bgr = 0xEFDBCE;
    else if (themeName == QStringLiteral("粉红色"))
        bgr = 0xCBC0FF;
    const QColor c = ColorFromBgr(bgr);
    FormColor = BottomPanelColor = GridFixedColor = FooterColor = SumFooterColor = IndicatorColumnColor = GridColor = c;
}

void ResetLoginContext()
{
    LoginUserName.clear();
    LoginUserId.clear();
    IsSuperUser = false;
    LoginUserEmail.clear();
    LoginDate = QDate();
    // The clock is handed a null date together with LoginDate, so the previous login's date is
    // withdrawn from both.
    SetClockDate(QDate());
    CurrentPeriodId.clear();
    PeriodStartDate = PeriodEndDate = LastMonthStartDate = QDate();
    CompanyName.clear(), PrintHeading.clear(), CompanyAddress.clear(), CompanyInfo1.clear();
    CompanyPhone1.clear(), CompanyPhone2.clear(), CompanyFax.clear(), CompanyEmail.clear();
    CustomerFilterOn = false;
    CustomerFilterIds.clear();
    OpenItemTolerance = 1.0;
    ReconcileDay = QStringLiteral("26");
    BusinessType = QStringLiteral("商务印刷");
    LimitIssueByStock = false;
    ReceiptSourceType = QStringLiteral("销售发票");
    PaymentSourceType = QStringLiteral("采购发票");
    AdhesiveMaterialUnit = PressSizeUnit = QStringLiteral("cm");
    OptionList.clear();
    UsageMessage.clear();
    UnitFactorList.clear();
    SortToggle = false;
    MoneyFormat = QStringLiteral("0.00");
    PriceFormat = QStringLiteral("0.000");
    QtyFormat = QStringLiteral("0.00");
    PercentFormat = QStringLiteral("0.00");
    // A null name matches neither theme, which brings the seven colours back to the fallback.
    ApplyThemeColors(QString());
    NewRowMarker = QStringLiteral("新记录");
    RowHeight = 16;
    TitleHeight = 0;
    IndicatorColumnWidth = 15;
}
