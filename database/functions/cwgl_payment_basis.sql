-- The payables basis, option YbszCbm10 read as the program reads it at login: "采购入库" keeps the
-- payables by purchase receipt; a missing option, a stored NULL, an empty text and the "0" a
-- settings save stores for an empty list keep the invoice basis "采购发票".
create or replace function cwgl_payment_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm10'), '') = '采购入库'
                then '采购入库' else '采购发票' end;
$$ language sql stable;
