#pragma once
// The computer's date as the program reads it where a window proposes "today" (not the login
// day). Tests set it so a case such as the fifteenth of a month does not depend on the run's day.
#include <QDate>

// The computer's date, or the date set with SetClockDate.
QDate ClockDate();
// Fixes the date ClockDate answers; an invalid date goes back to the computer's clock.
void SetClockDate(const QDate &date);
