-- The function cwgl_payment_basis.
create or replace function cwgl_payment_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm10'), '采购发票') = '采购发票'
                then '采购发票' else '采购入库' end;
$$ language sql stable;
