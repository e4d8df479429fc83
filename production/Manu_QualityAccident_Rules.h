#pragma once
// The quality accident report's rules without a window: the list's and card's statements, the
// report number (a provisional one on the new row, the locked counter's at save), the required
// job ticket, the pickers' lists and the print mark.
#include <QString>
#include <functional>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
}

namespace frn {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// Every report, by number.
Statement AllReports();
// One report.
Statement OneReport(const QString &no);
// The job tickets the card picks from, newest first.
QString TicketsSql();
// The departments of the responsible-department drop-down.
QString DepartmentsSql();

// The number a new report would get now (shown until the save draws its own).
QString PeekNumber(db::Connection &con);
// Draws the next number under the counter's lock; never handed out again.
QString NextNumber(db::Connection &con);

// The message refusing the post of the current row; empty when it may be posted.
QString CheckMessage(const db::DataSet &ds);

// Installs the card's posting rules (on the dataset's connection): a new row takes a provisional number, the maker and the
// make date (the login's); a post without a job ticket is refused with the message (then
// onRefused runs, e.g. to move the focus); a posted new row takes its drawn number.
void InstallRules(db::DataSet &ds, const std::function<void()> &onRefused = {});

// Marks a report printed.
void MarkPrinted(db::Connection &con, const QString &no);

} // namespace frn
