-- Two lists that worked more than they show (the same rows, see README.md).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The in/out/balance report read the period's movements from the day index bounded by the end
-- only (the start stood behind an "or"), so every movement of the years before the period was
-- read and thrown away: both bounds now reach the index.
create or replace function SP_Kcgl_Rpt_CKZ(STARTDATE timestamp, ENDDATE timestamp, IPID varchar default '',
                                            PType varchar default '')
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               fstrshowunit text, fstrdefine varchar, qcjs numeric, qcsl numeric, rkdjs numeric, rkd numeric,
               riwjs numeric, riw numeric, lldjs numeric, lld numeric, tldjs numeric, tld numeric,
               qmjs numeric, qmsl numeric) as $$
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
               case when coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < c.qcut then 'QC' else 'OTHER' end
          from StockInit i, c
         where coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < c.e and (c.pid is null or i.FSTRPRODUCTID = c.pid)
        union all
        select k.fstrProductID, coalesce(k.fstrProductStyle, ''), coalesce(k.fstrDefine, ''), coalesce(k.fdblSl, 0),
               coalesce(k.fdblJs, 0), 0, null,
               case when k.fstrBillType = 'LLD' then
                        case when coalesce(r.fbitRedOrBlue, 0) <> 0 then 'TLD' else 'LLD' end
                    when k.fstrBillType in ('RKD', 'RIW') then k.fstrBillType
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
           sum(l.js), sum(l.sl)
      from led l join Product p on p.fstrProductID = l.p
     where coalesce(PType, '') = '' or p.fstrParentProduct like PType || '%'
     group by l.p, l.st, l.de
    having sum(case when kind = 'QC' then l.nz else 0 end) <> 0 or bool_or(kind <> 'QC')
     order by 1, 3, 6
$$ language sql stable set jit = off;

-- The customer points list: a note's points rate is its payment terms' rate (the first terms by
-- code among those of that name); the few terms are read once and joined by name instead of
-- being looked up again for every note of the years shown.
create or replace function SP_Sale_Rpt_IntegralList(UID varchar, ViewsType varchar, StartDate date, EndDate date)
returns table (ckd varchar, fdatMakeDate timestamp(0), fstrMakePerson varchar, fstrCustomerID varchar,
               fstrCustomerName varchar, fdblBillMoney numeric, fdblfkMoney numeric, fdatfkdate timestamp(0),
               fdblIntergal numeric, fstrFkModeID varchar, fdatjsDate timestamp(0), fstrSalePerson varchar,
               fstr1 varchar) as $$
    with notes as materialized (
        select o.CKD, o.fdatMakeDate, o.fstrMakePerson, o.fstrCustomerID, o.fstrCustomerName, o.fdblBillMoney,
               o.fstrFkModeid, o.fdatJsdate, o.fstrSalePerson
          from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.fdatMakeDate >= StartDate and o.fdatMakeDate < EndDate),
    customers as materialized (
        select c.cid, sale_customer_visible(c.cid, UID, ViewsType) as visible
          from (select distinct n.fstrCustomerID as cid from notes n where n.fstrCustomerID is not null) c),
    terms as materialized (
        select distinct on (trim(c.PCName)) trim(c.PCName) as name, c.fdbl2
          from PaymentCondition c
         order by trim(c.PCName), c.PCCode),
    paid as materialized (
        select x.CKD, sum(x.fdblAmount)::numeric as fdblPaid, max(x.fdatPaid) as fdatLast
          from sale_note_payments x
         where x.CKD is not null and x.CKD <> ''
         group by x.CKD)
    select o.CKD::varchar, o.fdatMakeDate, o.fstrMakePerson::varchar, o.fstrCustomerID::varchar,
           o.fstrCustomerName::varchar, o.fdblBillMoney::numeric, round(coalesce(p.fdblPaid, 0), 2)::numeric,
           p.fdatLast::timestamp(0),
           round(coalesce(p.fdblPaid, 0) * coalesce(t.fdbl2, 0) / 100, 2)::numeric,
           o.fstrFkModeid::varchar, o.fdatJsdate, o.fstrSalePerson::varchar, coalesce(k.Fstr1, '')::varchar
      from notes o
      left join paid p on p.CKD = o.CKD
      left join Customer k on k.fstrCustomerID = o.fstrCustomerID
      left join customers v on v.cid = o.fstrCustomerID
      left join terms t on t.name = trim(o.fstrFkModeid)
     where coalesce(v.visible, sale_customer_visible(o.fstrCustomerID, UID, ViewsType))
     order by o.fdatMakeDate, o.CKD;
$$ language sql stable;

alter function SP_Sale_Rpt_IntegralList(varchar, varchar, date, date) set jit = off;
