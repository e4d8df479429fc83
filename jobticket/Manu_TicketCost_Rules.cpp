/*
 * Works out whether a job ticket's cost stays within the approved excess, stores the approval
 * marks and decides whether the ticket may be printed. A CostModel read by TicketCostModel
 * supplies the percent for CostOverAllowed and the id and name for WriteCostHandOff, which also
 * takes the text from CostDifferenceMemo. Nothing is remembered between calls: state lives in the
 * database rows, reached through the connection passed in. Functions that must keep several steps
 * together open their own transaction.
 */
#include "jobticket/Manu_TicketCost_Rules.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include <cmath>

namespace jobticket {

double TicketCost(db::Connection &con, const QString &ticket)
{
    auto r = con.exec(QStringLiteral("select scgl_ticket_cost(:g)"), {{QStringLiteral("g"), ticket.trimmed()}});
    return r.next() ? r.value(0).toDouble() : 0.0;
}

std::optional<CostModel> TicketCostModel(db::Connection &con)
{
    // Two rows are enough to tell a single active model from several, so no more are fetched.
    auto r = con.exec(QStringLiteral("select MBD, fstrMBName, FstrValue1 from CheckMBMaster "
                                     "where coalesce(fbitGzd, 0) <> 0 and coalesce(FbitJiHuo, 0) <> 0 order by MBD limit 2"));
    if (!r.next())
        return std::nullopt;
    CostModel m{r.value(0).toString().trimmed(), r.value(1).toString(), 0};
    bool ok = false;
    const double percent = r.value(2).toString().trimmed().toDouble(&ok);
    // A value that is no number allows no excess at all.
    m.allowedPercent = ok ? percent : 0;
    // A second row means the choice would be ambiguous, so no model is returned rather than the
    // one with the lowest MBD.
    if (r.next())
        return std::nullopt;
    return m;
}

bool CostOverAllowed(double cost, double sales, double allowedPercent)
{
    // Compared in hundredths of a cent, so an excess exactly at the limit keeps the approval.
    const auto cents = [](double v) { return std::llround(v * 10000); };
    // With sales 100 and 10 percent allowed, cost 110 gives 100000 > 100000, which is false; cost
    // 110.0001 gives 100001 and is over. With sales 0 the limit is 0.
    return cents(cost - sales) > cents(sales * 0.01 * allowedPercent);
}

QString CostDifferenceMemo(double cost, double sales)
{
    // Rounding to four decimals removes binary noise: 0.3 - 0.1 is written as 0.2. A cost below
    // sales gives a negative number.
    const double diff = std::round((cost - sales) * 10000) / 10000;
    return QStringLiteral("差值为") + QString::number(diff, 'g', 15);
}

void WriteCostHandOff(db::Connection &con, const QString &ticket, const CostModel &model, const QString &memo)
{
    // The model row and its remark are committed together. The update adds no row itself, so it
    // has to follow WriteApprovalModels.
    db::Transaction tx(con);
    WriteApprovalModels(con, ticket, QLatin1Char('[') + model.id + QLatin1Char(']') + model.name + QLatin1Char('|'));
    con.execute(QStringLiteral("update Base_CheckTemp set fstrmemo = :m where fstrBillNumber = :b"),
                {{QStringLiteral("m"), memo}, {QStringLiteral("b"), ticket}});
    tx.commit();
}

void RecordCostTemporaryPass(db::Connection &con, const QString &userName, const QString &ticket, const QString &modelId)
{
    con.execute(QStringLiteral("update CheckBillRequest set fbitTempPass = 1, fstrTempPerson = :u, fdatTempPass = :t "
                               "where fstrBillNumber = :b and MBD = :m and fstrState = '审批中'"),
                {{QStringLiteral("u"), userName},
                 {QStringLiteral("t"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                 {QStringLiteral("b"), ticket},
                 {QStringLiteral("m"), modelId}});
}

void SetTicketCostApproved(db::Connection &con, const QString &ticket)
{
    con.execute(QStringLiteral("update WorkBillMaster set FBIT5 = 1 where GZD = :g"), {{QStringLiteral("g"), ticket}});
}

bool ManagerAudit(db::Connection &con, const QString &ticket, const QString &userName, const QDateTime &when)
{
    db::Transaction tx(con);
    // The conditions sit in the update itself, so of two simultaneous releases only one finds
    // fbit4 unset; the other changes no row and gets false.
    const int n = con.execute(QStringLiteral("update WorkBillMaster set fbit4 = 1, fstrPrintID = :u, fdatFinishDate = :d "
                                             "where GZD = :g and coalesce(fbit4, 0) = 0 and coalesce(fbitIsCheck, 0) = 0"),
                              {{QStringLiteral("u"), userName}, {QStringLiteral("d"), when}, {QStringLiteral("g"), ticket}});
    if (n != 1)
        return false;
    WriteOperationLog(QStringLiteral("单据审核") + ticket);
    tx.commit();
    return true;
}

bool TicketPrintable(bool costApproved, bool managerAuditOn, bool released)
{
    // With the manager audit off, the release is ignored; with it on, both marks are needed.
    return costApproved && (!managerAuditOn || released);
}

int OrderLineProcessCount(db::Connection &con, const QString &order, const QString &orderLine)
{
    // Null and blank process names are left out: three rows with one blank name count as 2.
    auto r = con.exec(QStringLiteral("select count(*) from Sale_YWDGx where YWD = :o and fstrYWDXh = :l "
                                     "and trim(coalesce(FstrGx, '')) <> ''"),
                      {{QStringLiteral("o"), order.trimmed()}, {QStringLiteral("l"), orderLine.trimmed()}});
    return r.next() ? r.value(0).toInt() : 0;
}

QString TicketHeaderPrintSql()
{
    return QStringLiteral("select * from WorkBillMaster where GZD = :bill");
}

QString TicketLinesPrintSql()
{
    return QStringLiteral("select * from WorkbillProduct where GZD = :bill order by fintOrder");
}

} // namespace jobticket
