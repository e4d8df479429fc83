-- The audited purchase bills of a kind ("采购发票", "采购订单", "采购入库": receipts of that
-- kind only) made from the start day to the end of the end day, of one supplier (empty: all):
-- supplier, buyer, the bill money je1 and its open figure je3 (invoices fdblwqje1, receipts
-- fdblwqJE1, orders none).
create or replace function cggl_analysis_bills(kind varchar, sid varchar, startDate varchar, endDate varchar)
returns table (fstrSupplyID varchar, fstrSupplyName varchar, buyer varchar, je1 numeric, je3 numeric) as $$
    with b as (select cast(nullif(trim(startDate), '') as date) as s, cast(nullif(trim(endDate), '') as date) + 1 as e)
    select trim(m.fstrSupplyID)::varchar, m.fstrSupplyName::varchar, coalesce(trim(m.fstr2), '')::varchar,
           coalesce(m.fdblBillMoney, 0), coalesce(m.fdblwqje1, 0)
      from Cggl_CgglFareMaster m, b
     where kind = '采购发票' and coalesce(m.fbitIsCheck, 0) <> 0
       and (b.s is null or m.fdatMakeDate >= b.s) and (b.e is null or m.fdatMakeDate < b.e)
       and (coalesce(sid, '') = '' or m.fstrSupplyID = sid)
    union all
    select trim(m.fstrSupplyID)::varchar, m.fstrSupplyName::varchar, coalesce(trim(m.fstrStockPerson), '')::varchar,
           coalesce(m.fdblBillMoney, 0), 0
      from StockOrderMaster m, b
     where kind = '采购订单' and coalesce(m.fbitIsCheck, 0) <> 0
       and (b.s is null or m.fdatMakeDate >= b.s) and (b.e is null or m.fdatMakeDate < b.e)
       and (coalesce(sid, '') = '' or m.fstrSupplyID = sid)
    union all
    select trim(m.fstrSupplyID)::varchar, m.fstrSupplyName::varchar, coalesce(trim(m.FstrStockDepartName), '')::varchar,
           coalesce(m.fdblBillMoney, 0), coalesce(m.fdblwqJE1, 0)
      from IWarehouseMaster m, b
     where kind = '采购入库' and trim(coalesce(m.fstr4, '')) = '采购入库' and coalesce(m.fbitIsCheck, 0) <> 0
       and (b.s is null or m.fdatMakeDate >= b.s) and (b.e is null or m.fdatMakeDate < b.e)
       and (coalesce(sid, '') = '' or m.fstrSupplyID = sid);
$$ language sql stable;
