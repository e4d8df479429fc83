#pragma once
// What the approval windows read and write: the models (who starts a request, which phases it
// passes), the phases (who approves in each), the pending requests a checker answers and a
// message's replies. Each list statement takes its values as parameters (:m model, :c phase,
// :b bill, :s message, :u user id).
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace approvalmodel {

QString ModelsSql();
QString ModelInitiatorsSql(); // :m
QString ModelPhasesSql();     // :m
// Removes a model's initiators and phases (before the model itself goes).
void DeleteModelDetails(db::Connection &con, const QVariant &model);

QString PhasesSql();
QString PhaseApproversSql(); // :c
// Whether the stored model is active (激活); false for a model not stored.
bool ModelActive(db::Connection &con, const QVariant &model);
// Whether a model passes through the phase (a used phase is not deleted).
bool PhaseInUse(db::Connection &con, const QVariant &phase);
void DeletePhaseApprovers(db::Connection &con, const QVariant &phase);

// The department of the clerk named so, or an empty text.
QString ClerkDepartment(db::Connection &con, const QString &clerkName);
// Users only (never the password column) for the approver picker.
QString SystemUsersSql();

QString PendingChecksSql();  // :b
QString MessageCopiesSql();  // :s
QString OwnRepliesSql();     // :s, :u — the user's own reply rows, open ones first
QString AllRepliesSql();     // :s
// The kind of a stock receipt ("采购入库" or an outsourcing receipt).
QString ReceiptKind(db::Connection &con, const QString &receiptNo);

} // namespace approvalmodel
