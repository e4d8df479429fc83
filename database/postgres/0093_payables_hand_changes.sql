-- Payables: a hand change of a receipt's or an invoice's open amount (SP_Cggl_Opr_AlterWq, logged
-- in Cwgl_AlterWqLog on the side "应付") is a posting of its own ("余额调整"), as on the
-- receivables side: the open item moved by new − old on the day given, so the balance moves with
-- it and the summary shows it among the adjustments. See README.md, Payables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The payable postings as in 0090 (every column in its order, one declared type per column in
-- every branch), with the hand changes appended. A receipt's change moves its fdblwqJE1, the
-- receipt basis's open item; an invoice's moves its fdblwqje1, the invoice basis's: each counts
-- on the basis its source names only, and leaves the un-invoiced figure alone.
create or replace view cwgl_calcyfk as
select cast(RKD as varchar(15)) as fstrBillNo, cast(fstrSupplyID as varchar) as fstrSupplyid,
       cast(fstrSupplyName as varchar) as fstrSupplyName, cast(fdblBillMoney as numeric) as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, cast(0 as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrMemo as varchar) as fstrmemo, cast(null as varchar) as fstr1, cast(fstr2 as varchar) as fstr2,
       cast(fdbl1 as numeric) as fdbl1, cast(fdbl2 as numeric) as fdbl2, cast(fstrMakePerson as varchar) as fstrMakePerson,
       fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast(case when trim(coalesce(fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end as varchar(20)) as fstrKind,
       fdatJsdate as fdatJsDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblRkAmount,
       cast(0 as numeric(18,4)) as fdblFpAmount,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblQpAmount
  from IWarehouseMaster
union all
select cast(RIW as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('退货单' as varchar(20)), cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购退货' as varchar(20)), fdatJsdate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(0 as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from REIWarehouseMaster
union all
select cast(CFD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('采购发票' as varchar(20)),
       cast(case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购发票' as varchar(20)), fdatjsDate,
       cast(0 as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from Cggl_CgglFareMaster
union all
select cast(FKD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('付款单' as varchar(20)), cast(fdblBillMoney as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('付款单' as varchar(20)), fdatMakeDate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select cast(SKD as varchar(15)), cast(fstrCustomerID as varchar), cast(fstrCustomerName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('退款单' as varchar(20)), cast(fdblBillMoney as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('退款单' as varchar(20)), fdatMakeDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select cast(TJD as varchar(15)), cast(fstrID as varchar), cast(fstrName as varchar), cast(fdblBILLMoney as numeric),
       fdatMakeDate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       fdatMakeDate,
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '采购欠票' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4))
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票')
union all
select cast(SOD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('采购订单' as varchar(20)), cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购订单' as varchar(20)), fdatJHDate,
       cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4))
  from StockOrderMaster
union all
-- Closing a payment's unused advance (the log records its remainder before, and 0 after).
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(p.fstrSupplyName as varchar),
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric),
       l.fdatMakeDate, cast('预付款结清' as varchar(20)), cast(0 as numeric),
       0, cast(null as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(l.fstrUser as varchar), cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('预付款结清' as varchar(20)), l.fdatMakeDate,
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric(18,4)),
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric(18,4)), cast(0 as numeric(18,4))
  from Cwgl_AlterWqLog l
  left join Supply p on p.fstrSupplyID = l.fstrPartyID
 where l.fstrSide = '应付' and trim(l.fstrSourceType) = '预付款'
union all
-- A hand change of a receipt's or an invoice's open amount (the log records it before and after).
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(p.fstrSupplyName as varchar),
       cast(coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0) as numeric),
       l.fdatMakeDate, cast('余额调整' as varchar(20)), cast(0 as numeric),
       0, cast(null as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(l.fstrUser as varchar), cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('余额调整' as varchar(20)), l.fdatMakeDate,
       cast(case when trim(l.fstrSourceType) = '采购发票' then 0
                 else coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0) end as numeric(18,4)),
       cast(case when trim(l.fstrSourceType) = '采购发票' then coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0)
                 else 0 end as numeric(18,4)),
       cast(0 as numeric(18,4))
  from Cwgl_AlterWqLog l
  left join Supply p on p.fstrSupplyID = l.fstrPartyID
 where l.fstrSide = '应付' and trim(l.fstrSourceType) in ('采购入库', '发外入库', '采购发票');

-- The payables' postings as in 0090, without the hand changes that do not move the basis asked
-- for (an invoice's on the receipt basis, a receipt's on the invoice basis): they would show as
-- rows of nothing in the supplier statement.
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
       and v.fstrBillType <> '采购订单'
       and (v.fstrBillType <> '余额调整'
            or case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end <> 0)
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

-- The payables summary as in 0090, with the hand changes in the adjustment column at what they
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

-- Replacing the function drops its settings: as in 0090.
alter function SP_Cwgl_Rpt_YfkList set jit = off;
alter function SP_Cwgl_Rpt_YfkList set work_mem = '32MB';
