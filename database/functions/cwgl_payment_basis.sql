-- The payables basis, option YbszCbm10 read as the program reads it at login: a missing option,
-- a stored NULL or "采购发票" gives "采购发票", any other text "采购入库".
create or replace function cwgl_payment_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm10'), '采购发票') = '采购发票'
                then '采购发票' else '采购入库' end;
$$ language sql stable;
