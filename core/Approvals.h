#pragma once
// The approval workflow without a window: which approval models apply to a bill, the hand-off
// that sends the requests, the temporary pass and the approvers' answers. The full edition runs
// the server functions (approval_models, SP_SYSTEM_AutoSendCheckMsg, SP_SYSTEM_AutoTempCheckMsg,
// SP_SYSTEM_RePlayCheckMsg); the simple edition runs the same rules here, on its own file.
// The rules are written down in database/postgres/README.md (Approvals).
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace db {
class Connection;
}

namespace approval {

// The bill an audit is about to audit.
struct Bill
{
    QString code;        // audit code, the key column (e.g. "YWD")
    QString billNo;
    QString person;      // who audits: the requester of an approval
    QString periodId;
    QString masterTable; // simple edition: where the audit completes
    QString stateField;
};

// Comparisons of a condition, in the order the model window offers them.
QStringList Comparisons();

// Whether a condition holds: the bill's figure (invalid: the bill does not supply it) against
// the model's value by the comparison. Ranges are written "low~high" (also "low,high",
// "low-high", "low至high"), bounds included, in either order.
bool ConditionHolds(const QVariant &figure, const QString &comparison, const QString &value);
// Whether a condition's value reads for its comparison as ConditionHolds reads it: a range for
// the two range comparisons, a plain number ("1000", "-2.5") for the others. "1,000" or "1000元"
// reads as nothing, and a condition with such a value never holds.
bool ConditionValueReads(const QString &comparison, const QString &value);

// The models that apply to the bill with its figures (condition text -> number): "" when none,
// else "[MBD]name|" for each. Records a waiting request (待送审) for each model it answers.
QString ApplicableModels(db::Connection &con, const Bill &bill, const QVariantMap &figures = {});

// The figures an audit passes to the evaluation, per audit code (simple edition; the server's
// audit functions compute their own). nullptr removes them. ApprovalFigures adds the figures
// the bill's own tables give. A model in force whose condition names a figure the bill does
// not supply stops the audit (db::DbError naming the condition).
using FigureFunction = std::function<QVariantMap(db::Connection &, const QString &billNo)>;
void SetApprovalFigures(const QString &code, FigureFunction figures);
QVariantMap ApprovalFigures(db::Connection &con, const QString &code, const QString &billNo);

// The workflow's users are named by id (LoginUserId): display names are not unique.
// Sends the requests of the models in this bill's Base_CheckTemp rows. Answers warnings (one
// a line; empty when none); throws db::DbError when a model has no phase or a phase no approver.
QString SendRequests(db::Connection &con, const QString &userId, const QString &billNo);

// Marks the bill's running requests passed for now and runs its audit. Answers 0 when the audit
// ran, else 1; refusal, when given, receives why the audit refused the bill (empty when it
// audited it or no request was running).
int TemporaryPass(db::Connection &con, const QString &userId, const QString &billNo, QString *refusal = nullptr);

// An un-audited bill may change: its approval requests are withdrawn (their open reply rows
// closed), so its next audit asks the models again. Run inside the un-audit's transaction.
void WithdrawApprovals(db::Connection &con, const QString &billNo);

// A bill saved: the running or granted requests whose bill no longer matches what they approved
// are withdrawn (their open reply rows closed, a temporary pass taken back), so its next audit
// hands it to approval again. Answers the names of the models withdrawn, one a line, or "".
// Run inside the save's transaction.
QString BillChanged(db::Connection &con, const QString &billNo);
// An open bill deleted: its requests and hand-off rows go with it. Run inside the deletion's
// transaction.
void BillDeleted(db::Connection &con, const QString &billNo, const QString &masterTable);

struct Answer
{
    QString userId; // who answers
    QString billNo; // the message's fstr2
    QString smd;
    QString phaseId;
    QString modelId;
    QString check; // "1" approved, "0" not approved
    QString memo;
};

// Records an answer; throws db::DbError when the user holds no open reply row of the message or
// the answer is neither "0" nor "1". Answers what the person who answered is to be told: when the
// last approval's audit of the bill refused it, "已批准,但单据审核未通过: " and the reason (the
// answer stays recorded, the requester's result message says the same, and the requester audits
// the bill again); empty otherwise. An error of the audit that is no refusal fails the answer.
QString SendAnswer(db::Connection &con, const Answer &answer);

} // namespace approval
