-- The purchase invoice lines' material, probed by the in-use look-up; the server has had this index
-- since 0083 (postgres/0083_points_purchase_detail.sql).
create index if not exists Cggl_CgglFareDetail_Product on Cggl_CgglFareDetail (fstrProductID);
