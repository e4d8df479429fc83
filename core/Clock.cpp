#include "core/Clock.h"

namespace {
QDate &fixedDate()
{
    static QDate d;
    return d;
}
} // namespace

QDate ClockDate()
{
    return fixedDate().isValid() ? fixedDate() : QDate::currentDate();
}

void SetClockDate(const QDate &date)
{
    fixedDate() = date;
}
