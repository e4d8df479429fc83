-- The payables ageing: the payable and 欠票 at the end of c, and the open items made
-- by c in their buckets, each summed per supplier before the suppliers' cards are joined. c and
-- the days that bound the buckets (the first day of the month after c, c − 30, c − 60 …) are
-- worked out once, so each item is only compared with fixed days.
create or replace function SP_Cwgl_YfkZlfx(Jzdate varchar, sType varchar default '', tjType varchar default '')
returns table (FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric,
               FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric, FDBL90_120 numeric,
               fdbl120 numeric) as $$
declare
    v_c date := coalesce(cast(nullif(trim(Jzdate), '') as date), current_date);
    v_upto timestamp := v_c + 1;
    v_next date := cast(date_trunc('month', v_c) + interval '1 month' as date);
    v_by_supplier boolean := tjType = '按供应商';
begin
    if coalesce(tjType, '') not in ('按供应商', '按采购人员') then
        return;
    end if;
    return query
    with f as (
        select x.fstrSupplyID as sid, sum(x.fdblAmount) as qm, sum(x.fdblQp) as qp,
               0::numeric as cur, 0::numeric as fut, 0::numeric as b30, 0::numeric as b60, 0::numeric as b90,
               0::numeric as b120, 0::numeric as over
          from cwgl_yfk_rows(sType) x
         where x.fdatMakeDate < v_upto
         group by x.fstrSupplyID
        union all
        select o.sid, 0, 0,
               sum(case when o.js > v_c and o.js < v_next then o.v else 0 end),
               sum(case when o.js >= v_next then o.v else 0 end),
               sum(case when o.js <= v_c and o.js >= v_c - 30 then o.v else 0 end),
               sum(case when o.js < v_c - 30 and o.js >= v_c - 60 then o.v else 0 end),
               sum(case when o.js < v_c - 60 and o.js >= v_c - 90 then o.v else 0 end),
               sum(case when o.js < v_c - 90 and o.js >= v_c - 120 then o.v else 0 end),
               sum(case when o.js < v_c - 120 then o.v else 0 end)
          from (select i.fstrSupplyID as sid, i.fdblwq as v, i.fdatjsDate::date as js
                  from cwgl_yfk_open_items(sType) i
                 where i.fdatMakeDate < v_upto
                offset 0) o
         group by o.sid
    ), s as (
        select coalesce(nullif(trim(p.fstrCgName), ''), '') as buyer, coalesce(p.fstrSupplyName, '') as sname, f.*
          from f left join Supply p on p.fstrSupplyID = f.sid
    )
    select max(s.buyer)::varchar, (case when v_by_supplier then s.sid else '' end)::varchar,
           (case when v_by_supplier then max(s.sname) else '' end)::varchar,
           round(sum(s.qp), 2), round(sum(s.qm), 2), round(sum(s.cur), 2), round(sum(s.fut), 2), round(sum(s.b30), 2),
           round(sum(s.b60), 2), round(sum(s.b90), 2), round(sum(s.b120), 2), round(sum(s.over), 2)
      from s
     group by case when v_by_supplier then s.sid else s.buyer end, case when v_by_supplier then s.sid else '' end
     order by 1, 2;
end
$$ language plpgsql stable;
alter function SP_Cwgl_YfkZlfx set jit = off;
alter function SP_Cwgl_YfkZlfx set work_mem = '32MB';
