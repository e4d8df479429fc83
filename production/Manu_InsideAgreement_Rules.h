#pragma once
// The internal cooperation note's rules without a window: the list's statements, the posting
// rules of the dataset the list and its card share (number, maker, required fields, who may
// delete), the checks before an audit and the audit itself.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class DataSet;
}

namespace xzd {

struct Statement
{
    QString sql;
    QVariantMap params;
};
// The list's notes: the audited ones made from the first of last month to the end of the login
// period, or every open note.
Statement ListStatement(bool openNotes, const QDate &lastMonthStart, const QDate &periodEnd);
// The list's condition on the notes: those not audited yet, or the audited ones.
QString AuditCondition(bool openNotes);
// Every note (after an audit).
Statement AllNotesStatement();
// The job tickets the note may name: those not yet audited, newest first.
QString OpenTicketsSql();

// The first required field the current row lacks, as its message; empty when it may be posted.
QString CheckMessage(const db::DataSet &ds);

// Installs the posting rules on the shared dataset: a new row takes the maker and the make date
// (the login's); a posted new row its number; the required fields are checked in their order;
// only its maker or a super user deletes a note, and the deletion is logged.
void InstallRules(db::DataSet &ds);

// What refuses the audit or un-audit of the current note before the server is asked, as the
// message to show; empty when it may go on. crossMonthAllowed: option YbszCbm29 is "-1";
// checkDateInPeriod: the note's check date lies in the login period.
QString AuditRefusal(const db::DataSet &ds, bool periodClosed, bool crossMonthAllowed, bool checkDateInPeriod,
                     const QDate &loginDate);

} // namespace xzd
