-- The payables summary, with the hand changes in the adjustment column at what they
-- move the basis by (an adjustment or an advance close moves both bases by its amount).
create or replace function SP_Cwgl_Rpt_YfkList(STARTDATE varchar, ENDDATE varchar, JZRQ varchar default '', CNAME varchar default '',
                                               sType varchar default '', tjType varchar default '')
returns table (FSTRCGNAME varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLSQCYF numeric, FDBLSQCYKP numeric,
               FDBLSBQRK numeric, FDBLSBQTH numeric, FDBLSBQKP numeric, FDBLSBQFK numeric, FDBLSBQTK numeric,
               FDBLSBQTZ numeric, FDBLSBQFPTZ numeric, FDBLSQMYF numeric, FDBLSQMWKP numeric) as $$
declare
    v_s timestamp := cast(nullif(trim(STARTDATE), '') as date);
    v_e timestamp := cast(nullif(trim(ENDDATE), '') as date) + 1;
    v_by_supplier boolean := tjType = '按供应商';
    v_name varchar := coalesce(CNAME, '');
begin
    if coalesce(tjType, '') not in ('按供应商', '按采购人员') or v_e is null then
        return;
    end if;
    return query
    with parts as (
        select x.fstrSupplyID as sid, x.fstrSupplyName as rname, sum(x.fdblAmount) as qcyf, sum(x.fdblQp) as qcykp,
               0::numeric as rk, 0::numeric as th, 0::numeric as kp, 0::numeric as fk, 0::numeric as tk, 0::numeric as tz,
               0::numeric as fptz, sum(x.fdblAmount) as qmyf, sum(x.fdblQp) as qmwkp
          from cwgl_yfk_rows(sType) x
         where x.fdatMakeDate < v_s and x.fdatMakeDate < v_e
         group by 1, 2
        union all
        select x.fstrSupplyID, x.fstrSupplyName, 0, 0,
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind in ('采购入库', '发外入库')), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '采购退货'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '采购发票'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '付款单'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '退款单'), 0),
               coalesce(sum(case when x.fstrKind = '余额调整' then x.fdblAmount else x.fdblBillMoney end)
                        filter (where x.inside and x.fstrKind in ('调整单', '预付款结清', '余额调整')), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '发票调整'), 0),
               sum(x.fdblAmount), sum(x.fdblQp)
          from (select y.*, v_s is not null as inside from cwgl_yfk_rows(sType) y) x
         where x.fdatMakeDate >= coalesce(v_s, '-infinity'::timestamp) and x.fdatMakeDate < v_e
         group by 1, 2
    ), r as (
        select t.*, coalesce(nullif(trim(p.fstrCgName), ''), '') as buyer, coalesce(p.fstrSupplyName, t.rname) as sname
          from parts t
          left join Supply p on p.fstrSupplyID = t.sid
         where v_name = '' or coalesce(p.fstrSupplyName, t.rname) like '%' || v_name || '%'
    ), g as (
        select case when v_by_supplier then r.sid else '' end as cid,
               case when v_by_supplier then max(r.sname) else '' end as cname,
               max(r.buyer) as buyer,
               sum(r.qcyf) as qcyf, sum(r.qcykp) as qcykp, sum(r.rk) as rk, sum(r.th) as th, sum(r.kp) as kp,
               sum(r.fk) as fk, sum(r.tk) as tk, sum(r.tz) as tz, sum(r.fptz) as fptz, sum(r.qmyf) as qmyf,
               sum(r.qmwkp) as qmwkp
          from r
         group by case when v_by_supplier then r.sid else '' end,
                  case when v_by_supplier then '' else r.buyer end
    )
    select g.buyer::varchar, g.cid::varchar, g.cname::varchar,
           round(coalesce(g.qcyf, 0), 2), round(coalesce(g.qcykp, 0), 2), round(coalesce(g.rk, 0), 2),
           round(coalesce(g.th, 0), 2), round(coalesce(g.kp, 0), 2), round(coalesce(g.fk, 0), 2),
           round(coalesce(g.tk, 0), 2), round(coalesce(g.tz, 0), 2), round(coalesce(g.fptz, 0), 2),
           round(coalesce(g.qmyf, 0), 2), round(coalesce(g.qmwkp, 0), 2)
      from g
     order by g.buyer, g.cid;
end
$$ language plpgsql stable;
alter function SP_Cwgl_Rpt_YfkList set jit = off;
alter function SP_Cwgl_Rpt_YfkList set work_mem = '32MB';
