-- The purchase price query, the supplier trend and the purchase analysis (see README.md, Purchase
-- prices). Statements end with a semicolon at the end of a line (see ../README.md).

-- The receipt movements of a material newest first, and of a month: read per material by the
-- price query.
create index Kcgl_CalcKc_Receipts on Kcgl_CalcKc (fstrProductID, fdatDate, fintID)
 where fstrBillType = 'RKD' and fdblSl > 0;

-- Every material with its purchase figures: the quantity received in the last calendar month
-- before the server's day (null when none), the cost price (SP_Final_Opr_GetMatCostPrice, the
-- costing method of the stock ledger), the price of its newest receipt movement (fdblzjcgj) and
-- of the one before it (Fdbl1), each its value divided by its quantity, and the change between
-- them in percent (null without a previous price or when it is 0).
create function SP_Cggl_Rpt_CgpriceList()
returns table (fstrProductID varchar, fstrProductName text, fstrproductunit text, fdblqty numeric,
               fdblcbj numeric, Fdbl1 numeric, fdblzjcgj numeric, fdblbhl numeric) as $$
    with bounds as (
        select cast(date_trunc('month', localtimestamp(0)) - interval '1 month' as timestamp) as s,
               cast(date_trunc('month', localtimestamp(0)) as timestamp) as e
    )
    select p.fstrProductID, p.fstrProductName, p.fstrProductUnit, m.qty,
           round(SP_Final_Opr_GetMatCostPrice(p.fstrProductID, 0), 6),
           l.prev, l.last,
           case when coalesce(l.prev, 0) <> 0 and l.last is not null
                then round((l.last - l.prev) / l.prev * 100, 2) end
      from Product p
      cross join bounds b
      left join lateral (
          select sum(k.fdblSl) as qty
            from Kcgl_CalcKc k
           where k.fstrProductID = p.fstrProductID and k.fstrBillType = 'RKD' and k.fdblSl > 0
             and k.fdatDate >= b.s and k.fdatDate < b.e
      ) m on true
      left join lateral (
          select max(case when r.n = 1 then r.price end) as last,
                 max(case when r.n = 2 then r.price end) as prev
            from (select round(k.fdblMoney / k.fdblSl, 6) as price,
                         row_number() over (order by k.fdatDate desc, k.fintID desc) as n
                    from Kcgl_CalcKc k
                   where k.fstrProductID = p.fstrProductID and k.fstrBillType = 'RKD' and k.fdblSl > 0
                   order by k.fdatDate desc, k.fintID desc
                   limit 2) r
      ) l on true
     order by p.fstrProductID;
$$ language sql stable;

-- A supplier's audited payable postings of one kind (sType: "采购发票", "采购入库", ... the kind
-- cwgl_calcyfk gives, or its bill type) summed by the month they were made: twelve bars, the
-- months up to the account period Accperiod ("yyyymm"; the server's month when it is no period),
-- oldest first, labelled "yyyy-mm", 0 for a month without postings.
create function SP_Cggl_Rpt_CgfxDetail(Accperiod varchar default '', CID varchar default '', sType varchar default '')
returns table (ID varchar, Ratio numeric) as $$
    with last_month as (
        select case when trim(coalesce(Accperiod, '')) ~ '^[0-9]{4}(0[1-9]|1[0-2])$'
                    then to_timestamp(trim(Accperiod) || '01', 'YYYYMMDD')::timestamp
                    else date_trunc('month', localtimestamp(0)) end as m
    ), months as (
        select cast(l.m - make_interval(months => g) as timestamp) as s,
               cast(l.m - make_interval(months => g - 1) as timestamp) as e
          from last_month l, generate_series(0, 11) g
    )
    select to_char(mo.s, 'YYYY-MM')::varchar,
           coalesce((select round(sum(coalesce(v.fdblBillMoney, 0)), 4)
                       from cwgl_calcyfk v
                      where coalesce(v.fbitIscheck, 0) <> 0
                        and v.fstrSupplyid = CID
                        and (v.fstrKind = sType or v.fstrBillType = sType)
                        and v.fdatMakedate >= mo.s and v.fdatMakedate < mo.e), 0)
      from months mo
     order by mo.s;
$$ language sql stable;

-- ---- the purchase analysis ----

-- The payable postings also carry the purchase orders (kind and bill type "采购订单"), which move
-- no payable (every signed amount 0): the purchase analysis's supplier trend sums them. Columns
-- as in 0072, in order.
create or replace view cwgl_calcyfk as
select RKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast(case when trim(coalesce(fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end as varchar(20)) as fstrKind,
       fdatJsdate as fdatJsDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblRkAmount,
       cast(0 as numeric(18,4)) as fdblFpAmount,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblQpAmount
  from IWarehouseMaster
union all
select RIW as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('采购退货' as varchar(20)), fdatJsdate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(0 as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from REIWarehouseMaster
union all
select CFD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('采购发票' as varchar(20)) as fstrBillType, case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('采购发票' as varchar(20)), fdatjsDate,
       cast(0 as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from Cggl_CgglFareMaster
union all
select FKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('付款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('付款单' as varchar(20)), fdatMakeDate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select SKD as fstrBillNo, fstrCustomerID as fstrSupplyid, fstrCustomerName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('退款单' as varchar(20)), fdatMakeDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select TJD as fstrBillNo, fstrID as fstrSupplyid, fstrName as fstrSupplyName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       fdatMakeDate,
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '采购欠票' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4))
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票')
union all
select SOD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('采购订单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('采购订单' as varchar(20)), fdatJHDate,
       cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4))
  from StockOrderMaster;

-- The payables' postings leave the orders out: they owe nothing (as in 0072 otherwise).
create or replace function cwgl_yfk_rows(stype varchar, sid varchar default '')
returns table (fstrSupplyID varchar, fstrSupplyName varchar, fstrKind varchar, fstrBillNo varchar,
               fdatMakeDate timestamp, fdatJsDate timestamp, fdblBillMoney numeric, fdblAmount numeric,
               fdblQp numeric) as $$
    select trim(v.fstrSupplyid)::varchar, v.fstrSupplyName::varchar, v.fstrKind::varchar, v.fstrBillNo::varchar,
           v.fdatMakedate::timestamp, coalesce(v.fdatJsDate, v.fdatMakedate)::timestamp, v.fdblBillMoney::numeric,
           case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end,
           v.fdblQpAmount
      from cwgl_calcyfk v
     where coalesce(v.fbitIscheck, 0) <> 0
       and v.fstrKind <> '采购订单'
       and (coalesce(sid, '') = '' or v.fstrSupplyid = sid)
    union all
    select trim(i.fstrSupplyID)::varchar, i.fstrSupplyName::varchar, '期初应付'::varchar, ''::varchar,
           cwgl_yfk_opening_date(), cwgl_yfk_opening_date(),
           coalesce(i.fdblQmsl, 0),
           coalesce(i.fdblQmsl, 0) + case when trim(coalesce(stype, '')) = '采购发票' then 0 else coalesce(i.fdblQmykp, 0) end,
           coalesce(i.fdblQmykp, 0)
      from SupplyINIT i
     where (coalesce(i.fdblQmsl, 0) <> 0 or coalesce(i.fdblQmykp, 0) <> 0)
       and (coalesce(sid, '') = '' or i.fstrSupplyID = sid);
$$ language sql stable;

-- The audited purchase bills of a kind ("采购发票", "采购订单", "采购入库": receipts of that
-- kind only) made from the start day to the end of the end day, of one supplier (empty: all):
-- supplier, buyer, the bill money je1 and its open figure je3 (invoices fdblwqje1, receipts
-- fdblwqJE1, orders none).
create function cggl_analysis_bills(kind varchar, sid varchar, startDate varchar, endDate varchar)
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

-- By supplier: je1 the bills' money, je3 their open figure, je2 = je1 − je3 (paid).
create function cggl_analysis_by_supplier(kind varchar, sid varchar, startDate varchar, endDate varchar)
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select b.fstrSupplyID, max(b.fstrSupplyName)::varchar, round(sum(b.je1), 4), round(sum(b.je1) - sum(b.je3), 4),
           round(sum(b.je3), 4)
      from cggl_analysis_bills(kind, sid, startDate, endDate) b
     group by b.fstrSupplyID
     order by b.fstrSupplyID;
$$ language sql stable;

-- By buyer, the same figures.
create function cggl_analysis_by_buyer(kind varchar, sid varchar, startDate varchar, endDate varchar)
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select b.buyer, round(sum(b.je1), 4), round(sum(b.je1) - sum(b.je3), 4), round(sum(b.je3), 4)
      from cggl_analysis_bills(kind, sid, startDate, endDate) b
     group by b.buyer
     order by b.buyer;
$$ language sql stable;

create function SP_Cggl_Rpt_CgfxFp1(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select * from cggl_analysis_by_supplier('采购发票', id, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_CgfxFp3(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select * from cggl_analysis_by_buyer('采购发票', id, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_CgfxDd1(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric) as $$
    select a.fstrcustomerid, a.fstrcustomername, a.je1 from cggl_analysis_by_supplier('采购订单', id, startDate, endDate) a;
$$ language sql stable;

create function SP_Cggl_Rpt_CgfxDd3(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstr2 varchar, je1 numeric) as $$
    select a.fstr2, a.je1 from cggl_analysis_by_buyer('采购订单', id, startDate, endDate) a;
$$ language sql stable;

create function SP_Cggl_Rpt_CgfxRk1(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select * from cggl_analysis_by_supplier('采购入库', id, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_CgfxRk3(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select * from cggl_analysis_by_buyer('采购入库', id, startDate, endDate);
$$ language sql stable;

-- The audited purchase lines of a kind in the date range (receipts "采购入库" only), of one
-- material when pid is given: supplier name, buyer, material name, its category's name, the
-- line quantity and money.
create function cggl_analysis_lines(kind varchar, pid varchar, startDate varchar, endDate varchar)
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

-- Lines summed by material (byCategory false) or by category, split by supplier (sType "0") or
-- by buyer ("1") or not at all (anything else).
create function cggl_analysis_materials(kind varchar, byCategory boolean, id varchar, sType varchar,
                                        startDate varchar, endDate varchar)
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select case when byCategory then null else l.product end::varchar,
           case when byCategory then l.psort end::varchar,
           case when sType = '0' then l.supplier end::varchar,
           case when sType = '1' then l.buyer end::varchar,
           round(sum(l.sl), 4), round(sum(l.je), 4)
      from cggl_analysis_lines(kind, id, startDate, endDate) l
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4;
$$ language sql stable;

create function SP_Cggl_Rpt_Cgfx_WL_Fp1(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购发票', false, id, sType, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_Cgfx_WL_Fp2(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购发票', true, id, sType, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_Cgfx_WL_Dd1(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购订单', false, id, sType, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_Cgfx_WL_Dd2(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购订单', true, id, sType, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_Cgfx_WL_Rk1(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购入库', false, id, sType, startDate, endDate);
$$ language sql stable;

create function SP_Cggl_Rpt_Cgfx_WL_Rk2(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购入库', true, id, sType, startDate, endDate);
$$ language sql stable;
