-- Refuses, by raising [LINE_QUANTITY], the audit of a bill whose lines move stock when a line with
-- a material or item moves nothing, or moves the wrong way: a purchase receipt line below nothing
-- would take stock away at its own money (more than the pieces are worth), and a line at nothing
-- books a movement of nothing. A material line moves its quantity and its count (a weighed count
-- of rolls may come without a quantity): it is refused when either is below nothing or both are
-- nothing. A purchase or sales return and a scrap move their quantity one way only. A delivery
-- note or a finished-goods receipt below nothing takes goods back, as it is meant to; at nothing
-- it moves nothing. A count holds what was found, nothing or below, and stands. A line whose
-- quantity is empty is left to the refusal of its own bill. The first such line is named by its
-- number and name.
create or replace function stock_line_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    l record;
begin
    select x.n, x.name into l
      from (select d.fintOrder as n, d.fstrProductName as name, coalesce(d.fdbl4, 0) as q, coalesce(d.fdbl5, 0) as js, 1 as way
              from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD
             where p_type = 'RKD' and d.RKD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
               and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库'
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdbl4, 0), coalesce(d.fdbl5, 0), 1
              from REIWarehouseDetail d
             where p_type = 'RIW' and d.RIW = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, coalesce(d.fdblProductQuantity, 0), coalesce(d.fdbl5, 0), 1
              from DrawMatDetail d
             where p_type = 'LLD' and d.LLD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, d.fdblProductQuantity, 0, 0
              from ProductIWDetail d
             where p_type = 'PKD' and d.PKD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, d.fdblProductQuantity + coalesce(d.fstrobligate2, 0), 0, 0
              from OWarehouseDetail d
             where p_type = 'CKD' and d.CKD = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, d.fdblProductQuantity, 0, 1
              from ReOWarehouseDetail d
             where p_type = 'ROW' and d.ROW = p_djh and trim(coalesce(d.fstrProductID, '')) <> ''
            union all
            select d.fintOrder, d.fstrProductName, d.fdblProductQuantity, 0, 1
              from Kcgl_CpbfDetail d
             where p_type = 'BFD' and d.BFD = p_djh and trim(coalesce(d.fstrProductID, '')) <> '') x
     where x.q is not null
       and (case when x.way = 0 then x.q = 0 else x.q < 0 or x.js < 0 or (x.q = 0 and x.js = 0) end)
     order by x.n
     limit 1;
    if found then
        raise exception '[LINE_QUANTITY] 第%行(%)数量必须大于0,不能审核', l.n, trim(coalesce(l.name, ''));
    end if;
end
$$ language plpgsql stable;
