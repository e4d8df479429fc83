-- The payables' postings; the opening row "期初应付" of the basis asked for reads the
-- opening as changed by hand on that basis (the open items read the changed figure too).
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
    select o.sid, o.sname, '期初应付'::varchar, ''::varchar, cwgl_yfk_opening_date(), cwgl_yfk_opening_date(),
           o.bill, o.amount, o.qp
      from (select trim(i.fstrSupplyID)::varchar as sid, i.fstrSupplyName::varchar as sname, coalesce(i.fdblQmsl, 0) as bill,
                   coalesce(i.fdblQmsl, 0)
                   + case when trim(coalesce(stype, '')) = '采购发票' then 0 else coalesce(i.fdblQmykp, 0) end
                   + coalesce((select sum(c.fdblChange) from cwgl_yfk_opening_changes(i.fstrSupplyID) c
                                where c.fstrBasis = case when trim(coalesce(stype, '')) = '采购发票' then '采购发票'
                                                         else '采购入库' end), 0) as amount,
                   coalesce(i.fdblQmykp, 0) as qp
              from SupplyINIT i
             where coalesce(sid, '') = '' or i.fstrSupplyID = sid) o
     where o.amount <> 0 or o.qp <> 0;
$$ language sql stable;
