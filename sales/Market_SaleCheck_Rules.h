#pragma once
// The sales statement and the open bills without a window: their server calls with every value
// bound, the statement's period read from the texts the date edits show, and the open list's
// heading.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace salecheck {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// A date as a condition dialog writes it ("yyyy.MM.dd", "yyyy-MM-dd" or "yyyy/M/d"); invalid
// when the text is none of them.
QDate DateFromText(const QString &text);

// The customer's audited delivery and return lines over [start, end] for the logged-in user.
Statement CheckStatement(const QString &customerId, const QString &startText, const QString &endText);

// The open delivery notes or invoices at the settle day, of a customer class (empty: all) and a
// customer (empty: all), for the logged-in user.
Statement OpenBillsStatement(const QString &customerClass, const QString &customerId, const QDate &settleDate);

// "name 结帐日期为 date".
QString OpenBillsHeading(const QString &customerName, const QString &dateText);

} // namespace salecheck
