-- One material's audited purchase lines: receipts of kind "采购入库" and purchase returns (their
-- quantity, count and money negative), the supplier in fstrProductName; by date, bill and line.
create or replace function SP_Cggl_Rpt_CgMatDetail(pid varchar)
returns table (fdatMakeDate timestamp(0), BillType varchar, BillNo varchar(15), fstrProductID varchar,
               fstrProductName varchar, fdblProductPrice numeric, fdblProductMoney numeric,
               fdblProductQuantity numeric, fstrproductUnit varchar, fstrproductstyle varchar, Fdbljs numeric,
               fstrShowunit varchar, fintOrder integer) as $$
    select x.* from (
        select m.fdatMakeDate, '采购入库'::varchar as BillType, m.RKD::varchar(15) as BillNo, d.fstrProductID::varchar,
               m.fstrSupplyName::varchar, d.fdblProductPrice::numeric, d.fdblProductMoney::numeric,
               d.fdblProductQuantity::numeric, d.fstrProductUnit::varchar, d.fstrProductStyle::varchar,
               d.fdbl5::numeric, d.fstr5::varchar, d.fintOrder
          from IWarehouseMaster m
          join IWarehouseDetail d on d.RKD = m.RKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr4, '')) = '采购入库'
           and d.fstrProductID = pid
        union all
        select m.fdatMakeDate, '采购退货'::varchar, m.RIW::varchar(15), d.fstrProductID::varchar,
               m.fstrSupplyName::varchar, d.fdblProductPrice::numeric, -coalesce(d.fdblProductMoney, 0)::numeric,
               -coalesce(d.fdblProductQuantity, 0)::numeric, d.fstrProductUnit::varchar, d.fstrProductStyle::varchar,
               -d.fdbl5::numeric, d.fstr5::varchar, d.fintOrder
          from REIWarehouseMaster m
          join REIWarehouseDetail d on d.RIW = m.RIW
         where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrProductID = pid) x
     order by x.fdatMakeDate, x.BillNo, x.fintOrder;
$$ language sql stable;
