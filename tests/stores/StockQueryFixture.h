#pragma once
// The stock the stock queries are tried on: the material count's stock (M1 黑墨 500 kg in 01 and
// 100 in 02, M2 白卡纸 12 张 = 2.4 kg in 01, M3 胶水 0, all counted 2020-01-01) and these audited
// movements of M1 in 01 (count = quantity):
//   2026-02-10 生产领料 L0 -20 (before March)
//   2026-03-02 采购入库 R1 +100, 03-05 生产领料 L1 -30, 03-06 生产退料 L2 +5, 03-08 采购退货 W1 -10,
//   2026-03-09 材料盘点 P1 -2
//   2026-04-02 采购入库 R2 +50 (after March)
// and of M2 in 01: 2026-03-20 采购入库 R3 +1 张 (0.2 kg).
// Limits: M1/01 minimum 600, M1/02 minimum 100, M2/01 maximum 12, M3 minimum 0.
// Notes held (WasteBook): P1 "承兑汇票100%" by SKD1 and C0001, P2 "承兑_A" by FKD1, P3 "承兑汇票B" by SKD3,
// and a cash line without a note.
#include <QDate>
#include <QTime>

namespace db {
class Connection;
}

namespace stockfixture {
void seed(db::Connection &con);
}
