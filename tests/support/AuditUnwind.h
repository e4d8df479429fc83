#pragma once
// Un-auditing a bill that others stand on: a refusal that names the bill in the way ("…请先消审…：
// <number>") has that bill un-audited first, and so on down; the bills come back audited in the
// opposite order. For tests that take a demo bill back and audit it again.
#include <QList>
#include <QString>

namespace testsupport {

struct AuditedBill
{
    QString type, no;
};

// Un-audits the bill of type (RKD, LLD, PDD, RIW, CFD) through the edition's audit, after the bills
// its refusals name. Answers the bills un-audited, the asked one last; on a refusal naming no bill
// (or one of an unknown kind) it stops there, puts the refusal's words in *refused and answers
// what it un-audited so far.
QList<AuditedBill> UnauditThrough(const QString &type, const QString &no, QString *refused = nullptr);
// Audits the bills again, last first; false at the first refusal.
bool AuditAgain(const QList<AuditedBill> &bills);

} // namespace testsupport
