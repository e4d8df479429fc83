-- The finished-goods stock at the end of a day from the balances: a key with movements
-- after the day summed from its movements up to it (a balance of 0 adds nothing to a row: only
-- the keys holding stock are read). The names are joined to the summed rows (customers and items
-- by their keys; an item of the general catalogue, made before the customer's own, by its key
-- there).
create or replace function SP_Kcgl_Rpt_CPKcfintList(ENDDATE timestamp default null, CIDS varchar default '',
                                                    CPID varchar default '')
returns table (fstrCustomerName varchar, fstrcustomerid varchar, fstrproductid varchar, fstrproductNAME varchar,
               fstrproductstyle varchar, fstrdefine varchar, qmsl numeric, fstrProductUnit varchar,
               fstrunit varchar) as $$
declare
    nextday date := cast(coalesce(ENDDATE, localtimestamp) as date) + 1;
    cid varchar := case when coalesce(CIDS, '') <> '' then trim(CIDS) end;
    item varchar := case when coalesce(CPID, '') <> '' then trim(CPID) end;
begin
    return query
    with later as materialized (
        select distinct trim(coalesce(k.fstrCustomerID, '')) as cu, trim(k.fstrProductID) as it,
               coalesce(trim(k.fstrProductStyle), '') as st, coalesce(trim(k.fstrDefine), '') as de
          from Kcgl_CalcCPKc k
         where k.fdatDate >= nextday and trim(coalesce(k.fstrProductID, '')) <> ''
    ), s as (
        select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as it,
               coalesce(trim(i.fstrproductstyle), '') as style, coalesce(trim(i.fstrdefine), '') as def,
               coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name, i.fstrProductunit as unit
          from CpStockInit i
         where trim(coalesce(i.fstrProductID, '')) <> '' and (i.fdatPdDate is null or i.fdatPdDate < nextday)
        union all
        select b.fstrCustomerID, b.fstrProductID, b.fstrProductStyle, b.fstrDefine, b.fdblSl, null, null
          from Kcgl_CPStockBalance b
         where b.fdblSl <> 0 and (cid is null or b.fstrCustomerID = cid) and (item is null or b.fstrProductID = item)
           and not exists (select 1 from later l
                            where l.cu = b.fstrCustomerID and l.it = b.fstrProductID and l.st = b.fstrProductStyle
                              and l.de = b.fstrDefine)
        union all
        select l.cu, l.it, l.st, l.de, m.qty, null, null
          from later l
         cross join lateral (
               select coalesce(k.fdblSl, 0) as qty from Kcgl_CalcCPKc k
                where trim(k.fstrProductID) = l.it and trim(coalesce(k.fstrCustomerID, '')) = l.cu
                  and coalesce(trim(k.fstrProductStyle), '') = l.st and coalesce(trim(k.fstrDefine), '') = l.de
                  and k.fdatDate < nextday
               offset 0) m
    ), g as (
        select s.customer, s.it, s.style, s.def, sum(s.qty) as qty, max(s.name) as name, max(s.unit) as unit
          from s
         where (cid is null or s.customer = cid) and (item is null or s.it = item)
         group by s.customer, s.it, s.style, s.def
        having sum(s.qty) <> 0
    )
    select coalesce(cu.fstrCustomerName, '')::varchar, g.customer::varchar, g.it::varchar,
           coalesce(p.fstrCpName, a.fstrCpName, g.name, '')::varchar, g.style::varchar, g.def::varchar, g.qty::numeric,
           coalesce(p.fstrCpUnit, a.fstrCpUnit, g.unit, '')::varchar, coalesce(p.fstrCpUnit, a.fstrCpUnit, g.unit, '')::varchar
      from g
      left join Customer cu on cu.fstrCustomerID = g.customer
      left join Base_CpName p on p.fstrCpid = g.it
      left join Base_CpName1 a on a.fstrCpid = g.it
     order by 2, 3, 5, 6;
end
$$ language plpgsql stable set jit = off;
