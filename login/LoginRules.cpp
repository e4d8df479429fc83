#include "login/LoginRules.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DisplayParameters.h"
#include "core/HintTiming.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "login/QuvUserControl.h"
#include "login/Syst_Login_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include <cmath>

QString GetPeriodIdOfDate(const QDate &date)
{
    return QueryString(loginrules::PeriodOfDateSql(),
                       QStringLiteral("fstrPeriodID"), {{QStringLiteral("d"), date}});
}

QString GetFirstOpenPeriodId()
{
    return QueryString(loginrules::FirstOpenPeriodSql(),
                       QStringLiteral("fstrPeriodID"));
}

void LoadPeriodDates()
{
    auto q = CON().exec(loginrules::PeriodDatesSql(),
                             {{QStringLiteral("p"), CurrentPeriodId}});
    if (q.next()) {
        // The data layer reads both engines' date forms (a timestamp, or SQLite's text).
        PeriodStartDate = db::Field::parseDateTime(q.value(0)).date();
        PeriodEndDate = db::Field::parseDateTime(q.value(1)).date();
    }
    LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
}

void LoginSucceeded(int idUser, const QString &email, bool privilUser)
{
    LoginUserId = QString::number(idUser);
    LoginUserEmail = email;
    IsSuperUser = privilUser;
    OptionList.clear();
    LoadOptions();
    ApplyHintTiming();
}

namespace {
bool isSet(const QString &key)
{
    auto it = OptionList.constFind(key);
    return it != OptionList.cend() && !it->isNull() && !it->isEmpty();
}

// More decimals than this no amount, price or quantity carries; a larger count would only
// make every formatted number huge and slow.
constexpr int MaxDecimals = 10;

// "0." followed by N zeros; a value that is not a whole number from 0 to MaxDecimals keeps the
// format as it is.
void decimalsFormat(const QString &key, QString &format)
{
    if (!isSet(key))
        return;
    bool ok = false;
    const int n = OptionList.value(key).trimmed().toInt(&ok);
    if (!ok || n < 0 || n > MaxDecimals) {
        qWarning("option %s is not a number from 0 to %d: kept %s", qPrintable(key), MaxDecimals, qPrintable(format));
        return;
    }
    format = QStringLiteral("0.") + QString(n, u'0');
}

} // namespace

void LoadOptions()
{
    {
        auto q = CON().exec(loginrules::OptionsSql());
        while (q.next()) {
            // A stored NULL stays a null text; an empty text stays empty but not null.
            const QString v = q.value(1).toString();
            OptionList.insert(q.value(0).toString(),
                              q.value(1).isNull() ? QString() : (v.isNull() ? QStringLiteral("") : v));
        }
    }
    {
        auto q = CON().exec(loginrules::CompanyHeadingSql());
        QString *targets[] = {&CompanyName,   &CompanyAddress, &CompanyInfo1, &PrintHeading,
                              &CompanyPhone1, &CompanyPhone2,  &CompanyFax,   &CompanyEmail};
        const bool row = q.next();
        for (int i = 0; i < 8; ++i)
            *targets[i] = row ? q.value(i).toString() : QString();
    }
    decimalsFormat(QStringLiteral("XsCbm2"), MoneyFormat);
    decimalsFormat(QStringLiteral("XsCbm3"), PriceFormat);
    decimalsFormat(QStringLiteral("XsCbm4"), QtyFormat);

    CustomerFilterOn = OptionList.value(QStringLiteral("YbszCbm3")) == QLatin1String("-1");
    if (CustomerFilterOn)
        BuildCustomerFilter();
    else
        CustomerFilterIds.clear();
    LimitIssueByStock = OptionList.value(QStringLiteral("YbszCbm4")) == QLatin1String("-1");
    AdhesiveMaterialUnit = isSet(QStringLiteral("XsCbm14")) ? OptionList.value(QStringLiteral("XsCbm14")) : QStringLiteral("cm");
    PressSizeUnit = isSet(QStringLiteral("XsCbm15")) ? OptionList.value(QStringLiteral("XsCbm15")) : QStringLiteral("cm");
    BusinessType = isSet(QStringLiteral("YbszCbm17")) ? OptionList.value(QStringLiteral("YbszCbm17"))
                                                      : QStringLiteral("商务印刷");
    OpenItemTolerance = 1.0;
    if (isSet(QStringLiteral("XsCbm12"))) {
        bool ok = false;
        const double pct = OptionList.value(QStringLiteral("XsCbm12")).trimmed().toDouble(&ok);
        if (ok && std::isfinite(pct))
            OpenItemTolerance = 1.0 - pct / 100.0;
        else
            qWarning("option XsCbm12 is not a finite number: tolerance kept at 1");
    }
    ApplyThemeColors(OptionList.value(QStringLiteral("XsCbm11")));
    DialogSettings::shared().bottomPanelColor = BottomPanelColor;
    DialogSettings::shared().formColor = FormColor;
    // A settings save stores "0" for a list left empty: it keeps the invoice basis, as no row does.
    ReceiptSourceType = ReceiptBasisOf(OptionList.value(QStringLiteral("YbszCbm7")));
    PaymentSourceType = PaymentBasisOf(OptionList.value(QStringLiteral("YbszCbm10")));
    const QString day = OptionList.value(QStringLiteral("Jzdate")).trimmed();
    ReconcileDay = day.isEmpty() ? QStringLiteral("26") : day;
    // Grids and edits take the formats and theme colours just loaded.
    ApplyDisplayParametersToWidgets();
}

void ApplyReconcileDay()
{
    if (ReconcileDay == QLatin1String("31") && PeriodEndDate.isValid())
        ReconcileDay = QStringLiteral("%1").arg(PeriodEndDate.day(), 2, 10, QLatin1Char('0'));
}

LoginOutcome PerformLogin(TQuvUserControl &uc, const QString &typedUser, const QString &typedPassword,
                          const QDate &loginDate, const std::function<void()> &applyUserRights)
{
    LoginDate = loginDate;
    const QString user = typedUser.trimmed();
    // The password is checked as typed: blanks are part of it.
    if (!uc.CheckLogin(user, typedPassword))
        return LoginOutcome::WrongUser;
    CurrentPeriodId = GetPeriodIdOfDate(loginDate).trimmed();
    if (CurrentPeriodId.isEmpty()) {
        ShowMsg(QStringLiteral("登录日期不在当前会计期间内,请调整登录时间"));
        return LoginOutcome::NoPeriod;
    }
    const QString first = GetFirstOpenPeriodId().trimmed();
    if (!first.isEmpty() && first != CurrentPeriodId && first.toLongLong() < CurrentPeriodId.toLongLong()) {
        // Only the earliest open period is closed at one login.
        ExecCommand(loginrules::ClosePeriodSql(),
                    {{QStringLiteral("u"), user}, {QStringLiteral("d"), loginDate}, {QStringLiteral("p"), first}});
    }
    LoadPeriodDates();
    ApplyReconcileDay();
    LoginUserName = uc.CurrentUser.UserName;
    WriteOperationLog(QStringLiteral("登录成功：") + user);
    if (applyUserRights)
        applyUserRights();
    return LoginOutcome::LoggedIn;
}

bool LoginAttempts::failed()
{
    ShowMsg(wrongUserMessage());
    ++m_count;
    if (m_limit > 0 && m_count >= m_limit) {
        ShowMsg(tooManyMessage());
        return true;
    }
    return false;
}
