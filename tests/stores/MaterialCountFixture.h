#pragma once
// The stock a material count is tried on: warehouses 01 原料仓 and 02 成品仓; in 01 ink M1 (kg,
// 500 at 40), card M2 (kg by weight, 200 g, size 1000*1000, 12 sheets = 2.4 kg at 5) and glue
// M3 whose stock is used up (0); in 02 another 100 of M1. Staff S1 张三.
namespace db {
class Connection;
}

namespace countfixture {
void seed(db::Connection &con);
}
