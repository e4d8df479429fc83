#pragma once
// The process-wide login context, option list and display parameters that every window reads.
// Start-up fills the workstation and settings values, the login fills the rest.
#include <QColor>
#include <QDate>
#include <QMap>
#include <QString>

// ---- login context ----
extern QString LoginUserName;   // the user's display name: maker, checker and printer of bills
extern QString LoginUserId;     // numeric id as text; key of all per-user rows
extern bool IsSuperUser;
extern QString LoginUserEmail;
extern QDate LoginDate;
extern QString CurrentPeriodId; // "yyyymm"
extern QDate PeriodStartDate;
extern QDate PeriodEndDate;
extern QDate LastMonthStartDate;
extern QString CompanyName, PrintHeading, CompanyAddress, CompanyInfo1, CompanyPhone1, CompanyPhone2, CompanyFax,
    CompanyEmail;
extern QString WorkstationName;
extern QString InputMethodName;
extern QString PrinterName1, PrinterName2;
extern bool CustomerFilterOn;
extern QStringList CustomerFilterIds; // the customers the user may see when the filter is on
extern double OpenItemTolerance;
extern QString ReconcileDay;
extern QString BusinessType;
extern bool LimitIssueByStock;
extern QString ReceiptSourceType;
extern QString PaymentSourceType;
extern QString AdhesiveMaterialUnit, PressSizeUnit;
extern QString NavigationStyle;
extern QMap<QString, QString> OptionList; // CodeRuls: ProjName -> CodeRuls
extern QString UsageMessage;
extern QMap<QString, double> UnitFactorList;
extern bool SortToggle;
extern QString NewRowMarker; // "新记录"; the simple edition uses "新增"
inline const QString DefaultCurrencyCode = QStringLiteral("RMB");
inline constexpr int PickerAnimateFlags = 16;

// An option by key; missing reads as empty.
QString Option(const QString &key);
// A check-box option is on exactly when its value is "-1".
bool OptionOn(const QString &key);

// ---- display parameters ----
extern QString MoneyFormat, PriceFormat, QtyFormat, PercentFormat;
extern QColor FormColor, BottomPanelColor, GridFixedColor, FooterColor, SumFooterColor, IndicatorColumnColor, GridColor;
extern QColor DocumentGridColor, DisabledEditColor, SelectedCellColor, ReadOnlyColumnColor, EditableColumnColor,
    TitleFontColor;
extern int RowHeight, TitleHeight, IndicatorColumnWidth, TopPanelHeight, BottomPanelHeight;

// Colours of the designs are written $BBGGRR.
QColor ColorFromBgr(unsigned bgr);
// Sets the seven theme colours together from option XsCbm11's text.
void ApplyThemeColors(const QString &themeName);
// Back to the initial values of every name above (tests, logging out).
void ResetLoginContext();
