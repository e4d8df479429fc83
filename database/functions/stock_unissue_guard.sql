-- Refuses, by raising [STOCK_ISSUED], the un-audit of an issue that would leave a material's
-- pieces (over all its sizes and warehouses) worth less than nothing: a later issue went past the
-- stock this issue left, at its own line's price, and giving this issue's pieces back at the value
-- they went at cannot undo that. The latest later issue of the material is named; it is
-- un-audited first.
create or replace function stock_unissue_guard(p_djh varchar) returns void as $$
declare
    mv record;
    held numeric;
    worth numeric;
    later varchar;
begin
    for mv in select k.fstrProductID as pid, sum(coalesce(k.fdblSl, 0)) as q, sum(coalesce(k.fdblMoney, 0)) as v, min(k.fintID) as pos
                from Kcgl_CalcKc k where k.fstrBillType = 'LLD' and k.fstrBillNo = p_djh
               group by k.fstrProductID order by 1 loop
        select coalesce(sum(s.fdblSl), 0), coalesce(sum(s.fdblMoney), 0) into held, worth
          from Kcgl_StockLedger_View s where s.fstrProductID = mv.pid;
        if held - mv.q >= -0.00005 and worth - mv.v < -0.005 then
            select x.fstrBillNo into later
              from Kcgl_CalcKc x
              join DrawMatMaster r on r.LLD = x.fstrBillNo and coalesce(r.fbitRedOrBlue, 0) = 0
             where x.fstrBillType = 'LLD' and x.fstrProductID = mv.pid and x.fintID > mv.pos and x.fstrBillNo <> p_djh
             order by x.fintID desc
             limit 1;
            if later is not null then
                raise exception '[STOCK_ISSUED] 物料已领用,不能消审,请先消审领料单：%', trim(later);
            end if;
        end if;
    end loop;
end
$$ language plpgsql;
