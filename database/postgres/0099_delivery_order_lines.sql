-- A delivery note's audit and un-audit work out the delivered quantity of the order lines the
-- note names only: the update reads the note's keys first instead of testing every order line of
-- the company against the note, and the audited quantities are found by the trimmed keys the
-- comparison uses (the plain index on the untrimmed columns cannot serve it).
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index OWarehouseDetail_OrderKey on OWarehouseDetail (trim(fstrDdId), trim(FstrDdOrder));

create or replace function ckd_recompute_orders(djh varchar) returns void as $$
begin
    update OperationDetail o
       set fdblsendSl = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                                    from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD
                                   where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstrDdId) = o.YWD
                                     and trim(d.FstrDdOrder) = o.fintOrder::text), 0)
      from (select distinct trim(x.fstrDdId) as ywd, trim(x.FstrDdOrder) as ord
              from OWarehouseDetail x where x.CKD = djh) k
     where o.YWD = k.ywd and o.fintOrder::text = k.ord;
end
$$ language plpgsql;
