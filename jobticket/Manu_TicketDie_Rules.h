#pragma once
// The die rows of a job ticket: the die panel's list statements (no drawing bytes), the
// proposal of a new die's number and the add, which stores a new die in Dminfo with its drawing
// and the ticket's die row together or not at all.
#include "masterdata/BaseData_KnifeModel_Rules.h"
#include <QString>

namespace db {
class Connection;
}

namespace jobticket {

inline const QString DieRowUnit = QStringLiteral("块");

// The die list of the panel: every die; narrowed by class (:ga), by class and number (:ga,
// :dmid), or by size (:size); values bound with dies::LikePattern.
QString DiePanelSql();
QString DiePanelClassSql();
QString DiePanelNumberSql();
QString DiePanelSizeSql();

// The remark of a die row: the typed remark with the die number appended.
QString DieRowRemark(const QString &remark, const QString &number);
// The typed remark of a stored die row: its " (刀模编号:…)" tail dropped.
QString DieRemarkOfRow(const QString &stored);

struct TicketDie
{
    QString ticket;
    qint64 rowId = 0; // the reopened row the add overwrites, 0 appends
    QString label;    // the part label
    QString newOld;   // "新" or "旧"
    QString number, size, remark, dieClass;
    double money = 0;
    // The product line the die is made for.
    QString customerId, productId, productName;
    // The drawing read beforehand; hasDrawing false when no file was chosen.
    bool hasDrawing = false;
    dies::Drawing drawing;
};
// In one transaction that locks the ticket and re-checks it is "未定": a new die ("新" with a
// number and a size) goes into Dminfo with its drawing (a number already there is refused with
// GetDuplicateMsg("刀模编号")), then the die row is written. Returns the row's id; 0 with a
// refusal and nothing written when refused. A database error rolls everything back and throws.
qint64 WriteTicketDie(db::Connection &con, const TicketDie &die, QString *refusal);

} // namespace jobticket
