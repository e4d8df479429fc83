#pragma once
// Job tickets for the production register tests, written straight into a migrated database:
//  - 4202601000123 (audited, customer 甲, item 彩盒, due 2026-01-20): in-house 模切 "普通" on
//    盒身 for 10000 个 (cost 500), 6000 reported by 王一; an outsourced 烫金 row;
//  - 4202601000045 (audited, customer 乙, item 手提袋, due 2026-01-25): in-house 覆膜 "光膜" on
//    封面-2 for 500 张, nothing reported;
//  - 4202601000200 (not audited, customer 甲, item 画册): 印刷 for 2000 and 装订 with cost 0.
// All made on makeDay. Staff 001 王一 and 002 李二; the price of 模切/普通 is 0.02.
#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace registersfixture {

inline const QString kTicketA = QStringLiteral("4202601000123");
inline const QString kTicketB = QStringLiteral("4202601000045");
inline const QString kTicketC = QStringLiteral("4202601000200");

void createTickets(db::Connection &con, const QDate &makeDay);
// Adds one output row and recomputes the ticket's reported quantity of that part and process.
void addOutput(db::Connection &con, const QString &ticket, const QString &part, const QString &process, double qty);
double reported(db::Connection &con, const QString &table, const QString &ticket);

} // namespace registersfixture
