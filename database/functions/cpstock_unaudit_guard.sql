-- Refuses, by raising [STOCK_ISSUED], the un-audit of a bill that brought finished goods into stock
-- (a finished-goods receipt, a sales return, a count that found more, a delivery note's line taking
-- goods back) once a later bill took goods of a key it brought in out again and, without this
-- bill's movements, the key (item, size and custom item over all warehouses, as the delivery note
-- measures it) would stand below nothing where it stands at nothing or above now: the goods that
-- went out would have gone out of no stock, which the note's and the scrap's audits refuse. A key
-- below nothing already (as goods delivered straight from their job ticket leave it) is not judged.
-- The latest later bill taking goods of the key out is named; it is un-audited first. Each key is
-- locked as the delivery note's stock check locks it, so an un-audit and a note taking the same
-- goods judge the stock one after the other.
create or replace function cpstock_unaudit_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    k record;
    held numeric;
    later varchar;
begin
    for k in select trim(m.fstrProductID) as item, coalesce(trim(m.fstrProductStyle), '') as style,
                    coalesce(trim(m.fstrDefine), '') as define, sum(coalesce(m.fdblSl, 0)) as q, min(m.fintID) as first_id
               from Kcgl_CalcCPKc m
              where m.fstrBillType = p_type and m.fstrBillNo = p_djh
              group by 1, 2, 3
             having sum(coalesce(m.fdblSl, 0)) > 0
              order by 1, 2, 3 loop
        perform pg_advisory_xact_lock(hashtext('CKD-stock'), hashtext(k.item || chr(1) || k.style || chr(1) || k.define));
        held := coalesce((select sum(coalesce(i.Fdblqcsl, 0)) from CpStockInit i
                           where trim(i.fstrProductID) = k.item and coalesce(trim(i.fstrproductstyle), '') = k.style
                             and coalesce(trim(i.fstrdefine), '') = k.define), 0)
              + coalesce((select sum(coalesce(x.fdblSl, 0)) from Kcgl_CalcCPKc x
                           where trim(x.fstrProductID) = k.item and coalesce(trim(x.fstrProductStyle), '') = k.style
                             and coalesce(trim(x.fstrDefine), '') = k.define), 0);
        if round(held, 6) >= 0 and round(held - k.q, 6) < 0 then
            select trim(x.fstrBillNo) into later
              from Kcgl_CalcCPKc x
             where trim(x.fstrProductID) = k.item and coalesce(trim(x.fstrProductStyle), '') = k.style
               and coalesce(trim(x.fstrDefine), '') = k.define and coalesce(x.fdblSl, 0) < 0 and x.fintID > k.first_id
               and not (x.fstrBillType = p_type and x.fstrBillNo = p_djh)
             order by x.fintID desc
             limit 1;
            if later is not null then
                raise exception '[STOCK_ISSUED] 成品已出库,不能消审,请先消审单据：%(产品%,库存数量%,本单入库数量%)', later, k.item,
                    trim_scale(round(held, 6)), trim_scale(round(k.q, 6));
            end if;
        end if;
    end loop;
end
$$ language plpgsql;
