#pragma once
// The job ticket's cost amount, its cost approval, the production manager's release and the
// process-count check before printing: the rules without a window.
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace jobticket {

// The ticket's cost amount from its stored rows (the server's scgl_ticket_cost).
double TicketCost(db::Connection &con, const QString &ticket);

// The active approval model for job tickets and the excess of cost over the sales amount it
// allows, in percent of the sales amount.
struct CostModel
{
    QString id, name;
    double allowedPercent = 0;
};
// The one active job-ticket model; none when there is none or there are several.
std::optional<CostModel> TicketCostModel(db::Connection &con);

// Whether the cost exceeds the sales amount by more than the allowed percent of it.
bool CostOverAllowed(double cost, double sales, double allowedPercent);
// The remark offered to the approvers: "差值为" and the difference.
QString CostDifferenceMemo(double cost, double sales);

// Replaces this ticket's hand-off rows (only this ticket's) by one row for the model.
void WriteCostHandOff(db::Connection &con, const QString &ticket, const CostModel &model, const QString &memo);
// Marks this ticket's running request of the model passed for now, as a temporary pass is
// recorded, without finishing the ticket.
void RecordCostTemporaryPass(db::Connection &con, const QString &userName, const QString &ticket, const QString &modelId);

// Stores the ticket as cost approved (a temporary pass given after its header was stored).
void SetTicketCostApproved(db::Connection &con, const QString &ticket);

// The production manager's release: stored only on an unfinished ticket not yet released, with
// the operation log row; false when nothing was stored.
bool ManagerAudit(db::Connection &con, const QString &ticket, const QString &userName, const QDateTime &when);

// Whether a ticket may be printed: cost approved and, with the manager audit switched on,
// released by the manager.
bool TicketPrintable(bool costApproved, bool managerAuditOn, bool released);

// The process rows with a process name of a sales-order line.
int OrderLineProcessCount(db::Connection &con, const QString &order, const QString &orderLine);

// What the two print formats print beside the window's sets: the header and the lines of the
// ticket bound as :bill.
QString TicketHeaderPrintSql();
QString TicketLinesPrintSql();

} // namespace jobticket
