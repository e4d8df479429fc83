#pragma once
// The simple edition's valuation of what comes into a material's stock below nothing, as the
// server's kcgl_inbound_money and stock_lift_guard value and guard it.
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace simpleaudit {

// What a line bringing quantity q of a material into stock (a purchase receipt, a material
// return) books for its money: the money, unless the material's stock (over all its sizes and
// warehouses, the moving average the cost price is worked from) stands below nothing and the line
// lifts it to nothing or above: the line then takes the shortfall's value away and books what is left at its
// own price. The pieces issued past the stock were valued when they went; the line's whole money
// on top of that would leave the pieces held worth the line's money less the shortfall's (below
// nothing, when the shortfall went at a higher price).
double InboundMoney(db::Connection &con, const QVariant &material, double q, double money);

// The refusal of the un-audit of stock bill no of type (RKD or LLD) once a later receipt or
// material return lifted one of its materials from below nothing (that line's movement is not its
// money): it took away the shortfall these movements made, and is un-audited first. Empty when
// none did.
QString LiftRefusal(db::Connection &con, const QString &type, const QString &no);

// The refusal of the un-audit of issue no when giving its pieces back at the value they went at
// would leave a material's pieces worth less than nothing (a later issue went past the stock it
// left, at its own line's price): the latest later issue of the material is named, to be
// un-audited first. Empty when the un-audit may go.
QString UnissueRefusal(db::Connection &con, const QString &no);

// The refusal of the un-audit of stock bill no of type (a receipt, a material return) when what
// would be left of a material it brought in holds pieces worth less than nothing while it holds
// none now: a later bill took its movement in against the stock this one made (a return booked at
// its own price over a stock this bill had lifted from below nothing). The latest later bill
// moving the material is named, to be un-audited first. Empty when the un-audit may go.
QString LeftWorthRefusal(db::Connection &con, const QString &type, const QString &no);

// Before the un-audit of issue no of type takes its movements away: where giving its pieces back
// would leave a material holding pieces worth less than nothing (they fill a shortfall another
// issue valued at its own line's price when it went past a stock that bills since taken back had
// left it), what is left is valued again: the pieces left are worth this bill's price of them
// (nothing, when none are left), and the difference comes off what the material's latest issues
// took out, the latest first, none taking out less than nothing. Only issues after the material's
// last movement in are valued again: those valued what they brought against the stock before them.
void RevalueUnissued(db::Connection &con, const QString &type, const QString &no);

} // namespace simpleaudit
