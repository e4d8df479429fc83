-- The receivables basis (option YbszCbm7) read as the program reads it at login: "送货单" keeps
-- the receivables by delivery note; a missing option, a stored NULL, an empty text and the "0" a
-- settings save stores for an empty list keep the invoice basis "销售发票".
create or replace function cwgl_receipt_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm7'), '') = '送货单'
                then '送货单' else '销售发票' end;
$$ language sql stable;
