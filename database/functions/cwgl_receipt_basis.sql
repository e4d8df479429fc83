-- The receivables basis (option YbszCbm7) and the payables basis (option YbszCbm10), read as
-- the program reads them at login: a missing option or a stored NULL keeps the default
-- ("销售发票", "采购发票"); any other text than the default takes the other basis.
create or replace function cwgl_receipt_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm7'), '销售发票') = '销售发票'
                then '销售发票' else '送货单' end;
$$ language sql stable;
