#pragma once
// The audit of a bill and the hand-off of a bill to approval. The full edition calls the bill
// type's server function "SP_CALC_" + code; the simple edition has no server functions and
// audits here, with the bill type's own bookkeeping added by its document. Both steps can be
// replaced (the approval window installs its hand-off; tests observe both).
#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

struct BillAuditRequest
{
    QString billType;    // the key column, e.g. "CKD"
    QString billNo;
    QString flag;        // "1" audit, "0" un-audit
    QString periodId;    // CurrentPeriodId
    QString checkPerson; // LoginUserName
    QDate checkDate;     // LoginDate
    QString masterTable; // for the simple edition
    QString stateField;  // for the simple edition
    QString lineKeyField; // for the simple edition: a line without it is blank (empty: the type's own)
};

struct BillAuditResult
{
    int returnValue = 0; // 0: done; other values: nothing done
    QString answer;      // empty: done; approval models "[id]name|…"; or a refusal text
};

using BillAuditStep = std::function<BillAuditResult(const BillAuditRequest &)>;

// Runs the installed audit step, by default ServerBillAudit in the full edition and
// LocalBillAudit on the common connection in the simple edition.
BillAuditResult RunBillAudit(const BillAuditRequest &request);
// nullptr restores the default.
void SetBillAuditStep(BillAuditStep step);

// "SP_CALC_" + bill type with flag, kjqj, djh, checkperson, checkdate and returnstr.
BillAuditResult ServerBillAudit(const BillAuditRequest &request);

// The state text an audit writes; un-auditing writes "未定" again.
inline const QString AuditedStateText = QStringLiteral("已审核");

// Sets (flag "1") or clears (flag "0") the audit flag, checker, check date and state of one bill
// in one transaction, only when the bill is in the other state; the bill type's bookkeeping
// (SetLocalAuditEffects) runs inside the same transaction. Answers 0 when it changed the bill.
BillAuditResult LocalBillAudit(db::Connection &con, const BillAuditRequest &request);
// Bookkeeping of a bill type beside the simple edition's own table (simpleaudit::BillTypes), run
// inside the audit's transaction after it.
void SetLocalAuditEffects(const QString &billType, std::function<void(db::Connection &, const BillAuditRequest &)> effects);

// The approval hand-off: shows the approval window for a bill whose models are in
// Base_CheckTemp and, when the user confirms, sends the approval requests. Returns the
// window's tag: 1 confirmed, anything else declined.
using ApprovalHandOffStep = std::function<int(const QString &billNo)>;
int RunApprovalHandOff(const QString &billNo);
// nullptr restores the default, which says that approval is not available and declines.
void SetApprovalHandOffStep(ApprovalHandOffStep step);

// Replaces the hand-over rows of this bill (only this bill's) by the models of an answer.
void WriteApprovalModels(db::Connection &con, const QString &billNo, const QString &answer);

// The message for a refusal the audit answers by a short word (a ticket that cannot be finished:
// no material drawn, offcuts not returned …); empty when the answer is no such word.
QString AuditRefusalText(const QString &answer);
