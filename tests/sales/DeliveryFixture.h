#pragma once
// A delivery-note test database on either engine: customer C1 with a salesman, payment terms and
// printed items CP1 (opening stock 100 in size 100*80) and CP2; an audited job ticket G1 whose
// line of CP1 received 100 of 100 (production quantity Fdbl5 100, the order line's tax rate
// Fdbl6 13); an audited sales order Y1 with a line of 1000 CP1. Notes are
// written straight into the tables or through the window.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace deliveryfixture {

// The login context of a test on con: edition by engine, user, login date, open periods and the
// note's rules installed.
class Session
{
public:
    explicit Session(db::Connection &con);
    ~Session();
};

void seed(db::Connection &con);

struct Line
{
    QString item = QStringLiteral("CP1");
    double quantity = 0;
    double gift = 0;
    QString srcType = {};  // "GZD", "YWD" or empty
    QString srcId = {};    // ticket or order number
    QString srcOrder = {}; // order line
    double money = 10;
};
// An unaudited note of customer C1 with these lines (style 100*80), total = sum of the amounts.
void insertNote(db::Connection &con, const QString &no, const QList<Line> &lines, const QString &customer = QStringLiteral("C1"));

// Audits (true) or un-audits a note through the edition's audit step.
struct AuditAnswer
{
    int returnValue = 0;
    QString answer;
};
AuditAnswer audit(const QString &no, bool on);

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {});
// "delivered/gift" of ticket G1's line 1, the order line's delivered quantity, "open/booked".
QString ticketLine(db::Connection &con);
double orderSent(db::Connection &con);
QString receivable(db::Connection &con, const QString &no);
// "order:quantity" of a note's stock movements (full edition).
QStringList movements(db::Connection &con, const QString &no);

} // namespace deliveryfixture
