#pragma once
// Lines closed by hand: an open-task list may take one line off its list for good ("调整"). A close
// is a row (kind, bill, line, user, time) in Base_WqClose; the figures of the line (delivered,
// invoiced, received) stay as they are, so no audit or un-audit recomputation can undo a close.
// A second close of the same line changes nothing.
//
// Each kind names the bill and line columns of the lines it closes; the lists and the overdue checks
// skip closed lines with WqNotClosed. A new kind is one more row of the kinds table in
// LineCloses.cpp.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace wq {

// The kinds known: "CKD" delivery lines not invoiced, "WSH" finished-goods receipt lines not
// delivered, "GZD" job-ticket lines not delivered, "PKD" job-ticket lines not received, "WXD"
// outsourcing order lines not received, "YWD" sales order lines not delivered, "YWD1" sales order
// lines not produced, "SOD" purchase order lines not arrived, "RKD" purchase receipt lines not
// invoiced, "BGJ" quotation lines not taken
// into orders (the one kind whose close changes a figure: see the server's Closed lines).
QStringList Kinds();
bool IsKind(const QString &kind);

// " and not exists (<a close of kind naming billExpr, lineExpr>)": billExpr and lineExpr are the
// statement's own column expressions (the program's, never user input); the kind is one of Kinds()
// and goes into the text as a constant (it throws for any other).
QString NotClosed(const QString &kind, const QString &billExpr, const QString &lineExpr);
// "exists (<a close of kind naming billExpr, lineExpr>)", on the same terms.
QString Closed(const QString &kind, const QString &billExpr, const QString &lineExpr);

// Closes one line: on PostgreSQL through SP_SYSTEM_ALTERWQ, on SQLite by the same insert in the
// program. Throws for an unknown kind or an empty bill.
void CloseLine(db::Connection &con, const QString &kind, const QString &bill, int line, const QString &user);
// Whether the line is closed.
bool IsClosed(db::Connection &con, const QString &kind, const QString &bill, int line);

// A list's close command ("调整") on its current row.
struct CloseCommand
{
    QString kind;
    QString billColumn;                          // the rows' bill column ("CKD")
    QString lineColumn = QStringLiteral("fintOrder");
    QString question;                            // asked first (AskYesNo); empty: no question
    QString right;                               // the main window's action that allows it; empty: everyone
    std::function<QString(const db::DataSet &)> logText = {}; // the operation-log text; empty: no log
    bool reload = false;                         // the list is reopened afterwards
};

// Whether the command is allowed (its right, when it names one, is enabled).
bool CloseAllowed(const CloseCommand &command);
// Runs the command on the rows' current row: the right, the question, the close, the log, then the
// reload through reload. False when nothing was closed (no row, no right, No).
bool RunClose(const CloseCommand &command, db::DataSet &rows, const std::function<void()> &reload);

} // namespace wq
