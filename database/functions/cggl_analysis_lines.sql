-- The audited purchase lines of a kind in the date range (receipts "采购入库" only), of one
-- material when pid is given: supplier name, buyer, material name, its category's name, the
-- line quantity and money.
create or replace function cggl_analysis_lines(kind varchar, pid varchar, startDate varchar, endDate varchar)
returns table (supplier varchar, buyer varchar, product varchar, psort varchar, sl numeric, je numeric) as $$
    with b as (select cast(nullif(trim(startDate), '') as date) as s, cast(nullif(trim(endDate), '') as date) + 1 as e),
    l as (
        select v.fstrSupplyName as supplier, v.fstr2 as buyer, v.fstrProductID as pcode, v.fstrProductName as pname,
               v.fdblproductquantity as qty, v.fdblProductMoney as money, v.fdatMakeDate as made
          from Cggl_CFD_View v
         where kind = '采购发票' and coalesce(v.fbitIsCheck, 0) <> 0
        union all
        select v.fstrSupplyName, v.fstrStockPerson, v.fstrProductID, v.fstrProductName, v.fdblProductQuantity,
               v.fdblProductMoney, v.fdatMakeDate
          from Cggl_SOD_View v
         where kind = '采购订单' and coalesce(v.fbitIsCheck, 0) <> 0
        union all
        select v.fstrSupplyName, v.FstrStockDepartName, v.fstrProductID, v.fstrProductName, v.fdblProductQuantity,
               v.fdblProductMoney, v.fdatMakeDate
          from Cggl_RKD_View v
         where kind = '采购入库' and trim(coalesce(v.fstr4, '')) = '采购入库' and coalesce(v.fbitIsCheck, 0) <> 0
    )
    select coalesce(trim(l.supplier), '')::varchar, coalesce(trim(l.buyer), '')::varchar,
           coalesce(trim(l.pname), '')::varchar,
           coalesce(nullif(trim(s.ProductSortName), ''), nullif(trim(p.fstrparentproductname), ''), '')::varchar,
           coalesce(l.qty, 0), coalesce(l.money, 0)
      from l
      cross join b
      left join Product p on p.fstrProductID = l.pcode
      left join productsort s on s.ProductSortID = p.fstrParentProduct
     where (b.s is null or l.made >= b.s) and (b.e is null or l.made < b.e)
       and (coalesce(cggl_analysis_lines.pid, '') = '' or l.pcode = cggl_analysis_lines.pid);
$$ language sql stable;
