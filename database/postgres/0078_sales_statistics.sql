-- Sales statistics: what each audited invoice, order and delivery note sold and how much of it is
-- settled, the same bills' lines, and the fifteen statistics that group them; the monthly bars of
-- one customer's bills.

-- ---- the customer page: one row per customer, category or salesman ----

-- ---- the item page: by item ("I") or item category ("S"); sType "0" split by customer, "1" by
-- salesman, anything else one row per item or category ----

-- ---- the monthly bars of one customer ----

create index if not exists OperationMaster_Made on OperationMaster (fdatMakeDate);
create index if not exists OWarehouseMaster_Made on OWarehouseMaster (fdatMakeDate);
create index if not exists SaleBillMaster_Made on SaleBillMaster (fdatMakeDate);
create index if not exists SaleSettleDetail_Src on SaleSettleDetail (fstrSrcId);
create index if not exists SaleBillDetail_Src on SaleBillDetail (fstrSrcId);
