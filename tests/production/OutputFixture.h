#pragma once
// A job ticket with parts and in-house and outsourced process rows, staff and process prices,
// written straight into a migrated database for the output-report tests.
#include <QString>

namespace db {
class Connection;
}

namespace outputfixture {

// Ticket "T0001" (manual "M-1", item "彩盒"): parts "盒身" and "内托"; prepress "菲林" on
// "盒身" and "盒身-1", outsourced "版材" on "盒身"; printing "四色" on "盒身" and "单色" on
// "内托"; post-press "覆膜" (detail "光膜") on "盒身-2", outsourced "烫金" on "盒身". Prices:
// 覆膜/光膜 0.05 per "张", 模切/光膜 0.09, 印刷/四色 0.02 per "印".
void createTicket(db::Connection &con);

// Reported quantity of one process row (fdblSbQty) by table and row order.
double reported(db::Connection &con, const QString &table, int order);
int count(db::Connection &con, const QString &sql);

} // namespace outputfixture
