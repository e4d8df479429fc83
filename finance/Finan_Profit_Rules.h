#pragma once
// The profit and cost analyses: one table of the report windows (caption, server function, its
// parameters, columns, heading and drill-down) and the bound statement each one runs. Every
// figure comes from the one ticket figure of the server (cwgl_ticket_profit); the client adds
// only the customers the user may see.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace profitrep {

struct Statement
{
    QString sql;
    QVariantMap params;
};

enum class Kind {
    Tickets,    // ticket rows with a date heading, a query button and a customer-name filter
    Statistics, // one summary of the profit statistics
    Detail,     // the tickets of one summary row
    List,       // adjustments, apportioned fees: dates only
    Theory      // the theoretical cost, reused between openings
};

enum class Drill {
    None,
    TicketPreview,  // a press on the job-ticket column's picture previews the ticket
    TicketDocument, // ... opens the job-ticket document
    Summary,        // a double click opens the detail window of the row's value
    CustomerMenu,   // the customer statistics: double click and the right-click menu
    AdjustedBill,   // a press on DJH opens the sales invoice ("SSD…") or the delivery note
    FeeBill         // a press on DJH opens the fee's bill by its prefix
};

struct Config
{
    const char *className;
    const char *caption;
    Kind kind;
    const char *proc;        // the server function
    const char *args;        // its arguments in order: s start, e end, p the value, t the receivables basis,
                             // u the user and his view type (a summary that sums the customers he may see)
    const char *columns;     // "field:title:flags;…", flags: $ money with sum, m money, % percent, q quantity,
                             // n quantity with sum, d date, > the drill picture, h hidden
    const char *customerColumn; // the rows' customer code, narrowed to the customers the user may see
    Drill drill;
    const char *heading;     // text after the dates ("利润统计", "利润分析", …)
    const char *detailClass; // Drill::Summary: the window of one row
    const char *valueField;  // Drill::Summary: the row's value handed to it
    const char *hint;        // right of the heading
};

const QList<Config> &Configs();
const Config *Find(const QString &className);

// The statement of a configured window; value is the third parameter (customer, category, …).
Statement ReportStatement(const Config &c, const QString &start, const QString &end, const QString &value,
                          const QString &basis);

// What a fee bill's number opens: the document window and the master table, by its first three
// characters; empty for any other prefix.
struct BillTarget
{
    QString window;
};
BillTarget FeeBillTarget(const QString &djh);
BillTarget AdjustedBillTarget(const QString &djh);

// Whether the actual cost analysis shows its sheet-area and corrugated-area columns for the
// sharing option (YbszCbm27) and the business type (YbszCbm17).
struct AreaColumns
{
    bool sheet = false, corrugated = false;
};
AreaColumns AreaColumnsFor(const QString &shareMode, const QString &businessType);

} // namespace profitrep
