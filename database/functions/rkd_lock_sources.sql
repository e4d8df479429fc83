-- Locks the orders a receipt's lines name (FstrSrcId), in key order: purchase orders for a
-- purchase receipt, outsourcing orders for an outsourcing receipt. Answers the first named order
-- that is not audited or does not exist, null when there is none.
create or replace function rkd_lock_sources(djh varchar, purchase boolean) returns varchar as $$
declare
    hit varchar;
begin
    if purchase then
        perform 1 from StockOrderMaster o
         where o.SOD in (select trim(d.FstrSrcId) from IWarehouseDetail d where d.RKD = djh)
         order by o.SOD for update;
        select s.no into hit
          from (select distinct trim(d.FstrSrcId) as no from IWarehouseDetail d
                 where d.RKD = djh and trim(coalesce(d.FstrSrcId, '')) <> '') s
          left join StockOrderMaster o on o.SOD = s.no
         where coalesce(o.fbitIsCheck, 0) = 0
         order by s.no limit 1;
    else
        perform 1 from Scgl_WaixieMaster o
         where o.WXD in (select trim(d.FstrSrcId) from IWarehouseDetail d where d.RKD = djh)
         order by o.WXD for update;
        select s.no into hit
          from (select distinct trim(d.FstrSrcId) as no from IWarehouseDetail d
                 where d.RKD = djh and trim(coalesce(d.FstrSrcId, '')) <> '') s
          left join Scgl_WaixieMaster o on o.WXD = s.no
         where coalesce(o.fbitIsCheck, 0) = 0
         order by s.no limit 1;
    end if;
    return hit;
end
$$ language plpgsql;
