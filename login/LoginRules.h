#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TQuvUserControl;

// The account period of a date, "yyyymm"; empty when no period holds it.
QString GetPeriodIdOfDate(const QDate &date);
// The earliest period not yet closed; empty when every period is closed.
QString GetFirstOpenPeriodId();
// Sets PeriodStartDate and PeriodEndDate of CurrentPeriodId, and LastMonthStartDate.
void LoadPeriodDates();

// The login-success handler: user id, e-mail and super-user flag, then the options.
void LoginSucceeded(int idUser, const QString &email, bool privilUser);
// Reads the option list, the company header and the values derived from options.
void LoadOptions();
// "31" of the reconcile-day option stands for the month end: the day of PeriodEndDate.
void ApplyReconcileDay();

enum class LoginOutcome { WrongUser, NoPeriod, LoggedIn };

// The login button: checks the user, settles the account period of the login date (closing
// the one earliest open period before it), loads the period dates and the user name, then
// applies the rights.
LoginOutcome PerformLogin(TQuvUserControl &uc, const QString &typedUser, const QString &typedPassword,
                          const QDate &loginDate, const std::function<void()> &applyUserRights);

// Counts failed login checks; the LoginCount-th failure in a row ends the program (0: never).
class LoginAttempts
{
public:
    explicit LoginAttempts(int loginCount = 3) : m_limit(loginCount) {}
    void setLimit(int loginCount) { m_limit = loginCount; }
    // Shows the message; returns true when the program must end now.
    bool failed();
    void succeeded() { m_count = 0; }
    int count() const { return m_count; }

    static QString wrongUserMessage() { return QStringLiteral("用户名或密码错误!"); }
    static QString tooManyMessage() { return QStringLiteral("登录次数过多，系统将退出！"); }

private:
    int m_limit;
    int m_count = 0;
};
