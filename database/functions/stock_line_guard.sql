-- Refuses, by raising [LINE_QUANTITY], the audit of a bill whose lines move stock when a line with
-- a material or item moves nothing or less than nothing: a receipt line below nothing would take
-- stock away at its own money (more than the pieces are worth), an issue below nothing would bring
-- pieces back at the issue's price, and a line at nothing books a movement of nothing. A return
-- or a requisition's return has a bill of its own. A count line holds what was found, so a count
-- of nothing stands; only one below nothing is refused. The first such line is named by its
-- number and name. The quantity is the one the audit books: the base-unit quantity of receipts
-- and purchase returns, the quantity with the gift of a delivery note.
create or replace function stock_line_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    l record;
begin
    select x.n, x.name, x.q, x.counted into l
      from (select d.fintOrder as n, d.fstrProductName as name, coalesce(d.fdbl4, 0) as q, false as counted
              from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD
             where p_type = 'RKD' and d.RKD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
               and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库'
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdbl4, 0), false
              from REIWarehouseDetail d
             where p_type = 'RIW' and d.RIW = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdblProductQuantity, 0), false
              from DrawMatDetail d
             where p_type = 'LLD' and d.LLD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdblProductQuantity, 0), false
              from ProductIWDetail d
             where p_type = 'PKD' and d.PKD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0), false
              from OWarehouseDetail d
             where p_type = 'CKD' and d.CKD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdblProductQuantity, 0), false
              from ReOWarehouseDetail d
             where p_type = 'ROW' and d.ROW = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdblProductQuantity, 0), false
              from Kcgl_CpbfDetail d
             where p_type = 'BFD' and d.BFD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, d.fdblProductQuantity, true
              from Kcgl_CpPDDetail d
             where p_type = 'CCP' and d.CCP = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
               and d.fdblProductQuantity is not null
            union all
            select d.fintorder, d.fstrProductName, coalesce(d.fdblCheckQuantity, 0), true
              from CheckBillDetail d
             where p_type = 'PDD' and d.PDD = p_djh and trim(coalesce(d.fstrProductID, '')) <> '') x
     where case when x.counted then x.q < 0 else x.q <= 0 end
     order by x.n
     limit 1;
    if found then
        if l.counted then
            raise exception '[LINE_QUANTITY] 第%行(%)盘点数量不能小于0,不能审核', l.n, trim(coalesce(l.name, ''));
        end if;
        raise exception '[LINE_QUANTITY] 第%行(%)数量必须大于0,不能审核', l.n, trim(coalesce(l.name, ''));
    end if;
end
$$ language plpgsql stable;
