-- Customer points on delivery notes and one material's purchase lines: what was paid on a note is
-- now read from its payments, one row each with the day it was made, so the points query can show
-- the last payment day beside the same paid figure the sales statistics sum.

create index if not exists IWarehouseDetail_Product on IWarehouseDetail (fstrProductID);
create index if not exists REIWarehouseDetail_Product on REIWarehouseDetail (fstrProductID);
create index if not exists Cggl_CgglFareDetail_Product on Cggl_CgglFareDetail (fstrProductID);
