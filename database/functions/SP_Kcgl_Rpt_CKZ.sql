-- The in/out/balance report: per material, size and custom item, the opening, each kind of
-- movement of the period in its column and the closing, so that every row adds up (opening +
-- receipts - purchase returns - requisitions + material returns + counts = closing). An opening
-- row dated inside the period is opening stock entered then: it counts in the opening. The
-- period's movements are read from the day index bounded on both sides.
create or replace function SP_Kcgl_Rpt_CKZ(STARTDATE timestamp, ENDDATE timestamp, IPID varchar default '',
                                            PType varchar default '')
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               fstrshowunit text, fstrdefine varchar, qcjs numeric, qcsl numeric, rkdjs numeric, rkd numeric,
               riwjs numeric, riw numeric, lldjs numeric, lld numeric, tldjs numeric, tld numeric,
               pddjs numeric, pdd numeric, qmjs numeric, qmsl numeric) as $$
    with c as (
        select cast(STARTDATE as date) as s, cast(ENDDATE as date) + 1 as e,
               case when STARTDATE is not null then least(cast(STARTDATE as date), cast(ENDDATE as date) + 1) end as qcut,
               case when coalesce(IPID, '') <> '' then trim(IPID) end as pid
    ), led as (
        select b.fstrProductID as p, b.fstrProductStyle as st, b.fstrDefine as de, b.fdblSl as sl, b.fdblJs as js,
               b.fintNonZero as nz, cast(null as varchar) as unit, 'QC' as kind
          from Kcgl_StockBalance b, c
         where c.qcut is not null and c.e is not null and (c.pid is null or b.fstrProductID = c.pid)
        union all
        select k.fstrProductID, coalesce(k.fstrProductStyle, ''), coalesce(k.fstrDefine, ''), -coalesce(k.fdblSl, 0),
               -coalesce(k.fdblJs, 0), case when coalesce(k.fdblSl, 0) <> 0 or coalesce(k.fdblJs, 0) <> 0 then -1 else 0 end,
               null, 'QC'
          from Kcgl_CalcKc k, c
         where k.fdatDate >= c.qcut and c.e is not null and k.fstrProductID is not null and (c.pid is null or k.fstrProductID = c.pid)
        union all
        select i.FSTRPRODUCTID, coalesce(i.fstrproductstyle, ''), coalesce(i.fstr1, ''), coalesce(i.fdblQcsl, 0),
               coalesce(i.Fdbljs, i.fdblQcsl, 0),
               case when coalesce(i.fdblQcsl, 0) <> 0 or coalesce(i.Fdbljs, i.fdblQcsl, 0) <> 0 then 1 else 0 end, i.fstrBatch,
               'QC'
          from StockInit i, c
         where coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < c.e and (c.pid is null or i.FSTRPRODUCTID = c.pid)
        union all
        select k.fstrProductID, coalesce(k.fstrProductStyle, ''), coalesce(k.fstrDefine, ''), coalesce(k.fdblSl, 0),
               coalesce(k.fdblJs, 0), 0, null,
               case when k.fstrBillType = 'LLD' then
                        case when coalesce(r.fbitRedOrBlue, 0) <> 0 then 'TLD' else 'LLD' end
                    when k.fstrBillType in ('RKD', 'RIW', 'PDD') then k.fstrBillType
                    else 'OTHER' end
          from Kcgl_CalcKc k
          cross join c
          left join DrawMatMaster r on k.fstrBillType = 'LLD' and r.LLD = k.fstrBillNo
         where k.fdatDate < c.e and k.fdatDate >= coalesce(c.qcut, '-infinity'::date) and k.fstrProductID is not null
           and (c.pid is null or k.fstrProductID = c.pid)
    )
    select l.p::varchar, max(p.fstrProductName)::text, l.st::varchar, max(p.fstrProductUnit)::text,
           coalesce(max(nullif(l.unit, '')), max(p.fstrProductUnit))::text, l.de::varchar,
           sum(case when kind = 'QC' then l.js else 0 end), sum(case when kind = 'QC' then l.sl else 0 end),
           sum(case when kind = 'RKD' then l.js else 0 end), sum(case when kind = 'RKD' then l.sl else 0 end),
           -sum(case when kind = 'RIW' then l.js else 0 end), -sum(case when kind = 'RIW' then l.sl else 0 end),
           -sum(case when kind = 'LLD' then l.js else 0 end), -sum(case when kind = 'LLD' then l.sl else 0 end),
           sum(case when kind = 'TLD' then l.js else 0 end), sum(case when kind = 'TLD' then l.sl else 0 end),
           sum(case when kind = 'PDD' then l.js else 0 end), sum(case when kind = 'PDD' then l.sl else 0 end),
           sum(l.js), sum(l.sl)
      from led l join Product p on p.fstrProductID = l.p
     where coalesce(PType, '') = '' or p.fstrParentProduct like PType || '%'
     group by l.p, l.st, l.de
    having sum(case when kind = 'QC' then l.nz else 0 end) <> 0 or bool_or(kind <> 'QC')
     order by 1, 3, 6
$$ language sql stable set jit = off;
