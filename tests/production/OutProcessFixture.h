#pragma once
// Job tickets with outsourced and in-house process rows and outsourcing orders written straight
// into a migrated database (flags as the engine's edition writes them), and the figures the
// order's audit keeps.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace outprocessfixture {

// The login context of a test on con: edition by engine, user, login date and open periods, the
// order's bookkeeping installed.
class Session
{
public:
    explicit Session(db::Connection &con);
    ~Session();
};

// An audited ticket with post-press rows 覆膜 (1, outsourced), 烫金 (2, outsourced), 模切 (3, in
// house) on part 袋身, and one outsourced prepress row 刀模 and one printing row.
void insertTicket(db::Connection &con, const QString &gzd);
// An order of supplier WX0001 with one line per named post-press row of the ticket (by its
// fintOrder), carrying the row key and number as the pulls write them.
void insertOrder(db::Connection &con, const QString &wxd, const QString &gzd, const QList<int> &rows);
// Audits (true) or un-audits an order through the edition's audit; the result's return value
// and answer as "value|answer".
QString audit(const QString &wxd, bool on);
// "fintOrder:mark" of the ticket's post-press rows, mark 1 when ordered.
QStringList marks(db::Connection &con, const QString &gzd);

} // namespace outprocessfixture
