-- The receivables ageing and by-month figures; the un-invoiced figure from the months
-- kept above (cwgl_ysk_qp_at), the open items planned inside this statement.
create or replace function cwgl_ar_ageing(Jzdate varchar, sType varchar, month0 date)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric,
               fdblOpening numeric, fdblM0 numeric, fdblM1 numeric, fdblM2 numeric, fdblM3 numeric, fdblM4 numeric) as $$
declare
    v_c date := coalesce(nullif(trim(Jzdate), '')::date, current_date);
    v_upto timestamp := v_c + 1;
    v_next date := cast(date_trunc('month', v_c) + interval '1 month' as date);
    v_m0 date := cast(date_trunc('month', coalesce(month0, v_c)) as date);
    v_m1 timestamp := v_m0 - interval '1 month';
    v_m2 timestamp := v_m0 - interval '2 month';
    v_m3 timestamp := v_m0 - interval '3 month';
begin
    return query
    with i as (
        select o.fstrCustomerID as cid, o.fstrsType as kind, o.fdblwq as v, o.fdatMakeDate as made,
               coalesce(o.fdatjsDate, o.fdatMakeDate)::date as js
          from cwgl_ar_open_items(sType, null, v_c) o
    ), a as (
        select i.cid,
               sum(i.v) as qmys,
               sum(case when i.js >= v_next then i.v else 0 end) as cur30,
               sum(case when i.js > v_c and i.js < v_next then i.v else 0 end) as cur,
               sum(case when i.js <= v_c and i.js >= v_c - 30 then i.v else 0 end) as b0,
               sum(case when i.js <= v_c - 31 and i.js >= v_c - 60 then i.v else 0 end) as b30,
               sum(case when i.js <= v_c - 61 and i.js >= v_c - 90 then i.v else 0 end) as b60,
               sum(case when i.js <= v_c - 91 and i.js >= v_c - 120 then i.v else 0 end) as b90,
               sum(case when i.js < v_c - 120 then i.v else 0 end) as b120,
               sum(case when i.kind = '期初应收' then i.v else 0 end) as op,
               sum(case when i.kind <> '期初应收' and i.made >= v_m0 then i.v else 0 end) as m0,
               sum(case when i.kind <> '期初应收' and i.made >= v_m1 and i.made < v_m0 then i.v else 0 end) as m1,
               sum(case when i.kind <> '期初应收' and i.made >= v_m2 and i.made < v_m1 then i.v else 0 end) as m2,
               sum(case when i.kind <> '期初应收' and i.made >= v_m3 and i.made < v_m2 then i.v else 0 end) as m3,
               sum(case when i.kind <> '期初应收' and i.made < v_m3 then i.v else 0 end) as m4
          from i group by i.cid
    ), q as (
        select t.fstrCustomerID as cid, t.fdblQp as qp from cwgl_ysk_qp_at(v_c) t
    )
    select coalesce(k.fstrCustomerParentID, '')::varchar, coalesce(k.Fstrobligate2, '')::varchar,
           coalesce(a.cid, q.cid)::varchar, coalesce(k.fstrCustomerName, '')::varchar, coalesce(k.fstrProperty1, '')::varchar,
           round(coalesce(q.qp, 0), 2), round(coalesce(a.qmys, 0), 2), round(coalesce(a.cur, 0), 2), round(coalesce(a.cur30, 0), 2),
           round(coalesce(a.b0, 0), 2), round(coalesce(a.b30, 0), 2), round(coalesce(a.b60, 0), 2), round(coalesce(a.b90, 0), 2),
           round(coalesce(a.b120, 0), 2), round(coalesce(a.op, 0), 2), round(coalesce(a.m0, 0), 2), round(coalesce(a.m1, 0), 2),
           round(coalesce(a.m2, 0), 2), round(coalesce(a.m3, 0), 2), round(coalesce(a.m4, 0), 2)
      from a full join q on q.cid = a.cid
      left join Customer k on k.fstrCustomerID = coalesce(a.cid, q.cid)
     where coalesce(a.qmys, 0) <> 0 or coalesce(q.qp, 0) <> 0 or coalesce(a.op, 0) <> 0;
end
$$ language plpgsql stable;
alter function cwgl_ar_ageing set work_mem = '32MB';
alter function cwgl_ar_ageing set jit = off;
alter function cwgl_ar_ageing(varchar, varchar, date) set enable_hashagg = off;
