-- The stock journal lists a day's movements in the order their bills were audited: an audit
-- writes its movement rows as it runs, so the rows' ids follow the audits (by bill type and number
-- a requisition would come before the receipt audited earlier the same day, and the running
-- balance would go below zero before it came back). The opening rows (StockInit) of a day, which
-- no audit wrote, come first in it.
create or replace function SP_KC_MatKcDetail(ProductID varchar, Pstyle varchar default '', define varchar default '',
                                             Ohid varchar default '', startdate timestamp default null,
                                             enddate timestamp default null)
returns table (IDS bigint, fdatMakedate timestamp, BillType varchar, djh varchar, fstrMemo varchar,
               fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fdblinjs numeric,
               fdblinsl numeric, fdbloutjs numeric, fdbloutsl numeric, fdblqmjs numeric, fdblqmsl numeric,
               fstrProductUnit text, fstrUnit text, fstrdefine varchar) as $$
    with rows as (
        select v.fstrBillType, v.fstrBillNo, v.fdatDate, v.fdblSl, v.fdblJs, v.fstrUnit
          from Kcgl_StockLedger_View v
         where v.fstrProductID = trim(ProductID) and v.fstrProductStyle = coalesce(Pstyle, '')
           and v.fstrDefine = coalesce(define, '') and v.fstrOhID = coalesce(Ohid, '')
    ), opening as (
        select coalesce(sum(r.fdblSl), 0) as sl, coalesce(sum(r.fdblJs), 0) as js from rows r
         where r.fdatDate < cast(coalesce(startdate, '1900-01-01') as date)
    ), moves as (
        select r.*, row_number() over (order by cast(r.fdatDate as date), a.seq nulls first, r.fdatDate,
                                                r.fstrBillType, r.fstrBillNo) as n
          from rows r
          left join lateral (
              -- the audit's place: the first movement row its bill wrote (opening rows have none)
              select min(k.fintID) as seq from Kcgl_CalcKc k
               where r.fstrBillType <> 'QC' and k.fstrBillType = r.fstrBillType and k.fstrBillNo = r.fstrBillNo
          ) a on true
         where r.fdatDate >= cast(coalesce(startdate, '1900-01-01') as date)
           and r.fdatDate < cast(coalesce(enddate, localtimestamp) as date) + 1
    ), head as (
        select p.fstrProductName, p.fstrProductUnit,
               coalesce((select max(nullif(r.fstrUnit, '')) from rows r), p.fstrProductUnit) as unit
          from Product p where p.fstrProductID = trim(ProductID)
    )
    select cast(0 as bigint), cast(cast(coalesce(startdate, '1900-01-01') as date) as timestamp), cast('上期结存' as varchar),
           cast('' as varchar), cast('' as varchar), cast(trim(ProductID) as varchar), h.fstrProductName,
           cast(coalesce(Pstyle, '') as varchar), cast(null as numeric), cast(null as numeric), cast(null as numeric),
           cast(null as numeric), o.js, o.sl, h.fstrProductUnit, h.unit, cast(coalesce(define, '') as varchar)
      from opening o left join head h on true
    union all
    select m.n, m.fdatDate, Kcgl_MovementType(m.fstrBillType, m.fstrBillNo), cast(m.fstrBillNo as varchar),
           cast('' as varchar), cast(trim(ProductID) as varchar), h.fstrProductName, cast(coalesce(Pstyle, '') as varchar),
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then m.fdblJs end,
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then m.fdblSl end,
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then null else -m.fdblJs end,
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then null else -m.fdblSl end,
           o.js + sum(m.fdblJs) over (order by m.n), o.sl + sum(m.fdblSl) over (order by m.n),
           h.fstrProductUnit, h.unit, cast(coalesce(define, '') as varchar)
      from moves m cross join opening o left join head h on true
     order by 1
$$ language sql stable;
