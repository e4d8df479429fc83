-- The bills whose figures read the theoretical costs of the given tickets: the delivery notes with
-- a line from one of them ("SH") and the invoices with a line pulled from such a note line ("FP").
create or replace function sale_bills_of_tickets(gzds varchar[])
returns table (fstrKind varchar, fstrBillNo varchar) as $$
    with n as materialized (
        select d.CKD, d.fintOrder
          from OWarehouseDetail d
         where trim(d.FstrSrcId) = any(gzds) and d.fstrSrcType = 'GZD')
    select distinct 'SH'::varchar, n.CKD::varchar from n
    union
    select 'FP', i.ssd
      from n
      join SaleBillDetail i on i.fstrSrcId = n.CKD and trim(i.fstrSrcOrder) = cast(n.fintOrder as varchar);
$$ language sql stable;
