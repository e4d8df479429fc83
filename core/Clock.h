#pragma once
// The computer's date as the program reads it where a window proposes "today" (not the login
// day). Tests set it so a case such as the fifteenth of a month does not depend on the run's day.
#include <QDate>

// The computer's date, or the date set with SetClockDate.
QDate ClockDate();
// Fixes the date ClockDate answers; an invalid date goes back to the computer's clock.
void SetClockDate(const QDate &date);

class QObject;

// Shows "服务器时间:" and the database server's time in label (its "text" property: a status
// bar's QLabel) and keeps it current, second by
// second, starting from the login day (loginDay; the server's own when invalid) at the server's
// time of day: the server's clock is read once (its difference to this computer's kept) and then
// followed on the computer's, so the status bar costs the server nothing. Without a database the
// computer's own time. Calling it again (a new login) reads the server again.
void ShowServerTime(QObject *label, const QDate &loginDay);
// The text it shows for a moment.
QString ServerTimeText(const QDateTime &moment);
