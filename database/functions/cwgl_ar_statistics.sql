-- The statistics read the postings in two parts: the opening balance and 欠票 of each customer
-- before the period (two sums over the bills of the years before), and the period's bills by
-- kind (read through the make-date indexes). The closing figures are the opening ones plus the
-- period's. The bounds are written into each part rather than taken from a shared subquery, so
-- that the planner puts them into every scan of the postings.
create or replace function cwgl_ar_statistics(STARTDATE varchar, ENDDATE varchar, sType varchar)
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    with b as (
        select v.fstrCustomerid as cid,
               sum(case when coalesce(v.fstrBasis, '') in ('', case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end)
                        then v.fdblSigned else 0 end) as qcys,
               sum(v.fdblQpSigned) as qckp
          from cwgl_calcysk v
         where coalesce(v.fbitIscheck, 0) <> 0
           and v.fdatMakedate < coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp
         group by v.fstrCustomerid
    ), i as (
        select v.fstrCustomerid as cid,
               sum(case when v.fstrBillType = '送货单' then v.fdblBillMoney else 0 end) as xs,
               sum(case when v.fstrBillType = '退货单' then v.fdblBillMoney else 0 end) as th,
               sum(case when v.fstrBillType = '销售发票' then v.fdblBillMoney else 0 end) as kp,
               sum(case when v.fstrBillType = '收款单' then v.fdblBillMoney else 0 end) as sk,
               sum(case when v.fstrBillType = '退款单' then v.fdblBillMoney else 0 end) as tk,
               sum(case when v.fstrBillType in ('调整单', '余额调整', '预收款结清') and v.counts then v.fdblSigned else 0 end) as tz,
               sum(case when v.fstrBillType = '发票调整' then v.fdblBillMoney else 0 end) as fptz,
               sum(case when v.counts then v.fdblSigned else 0 end) as ys,
               sum(v.fdblQpSigned) as qp
          from (select x.*,
                       coalesce(x.fstrBasis, '') in ('', case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end) as counts
                  from cwgl_calcysk x
                 where coalesce(x.fbitIscheck, 0) <> 0
                   and x.fdatMakedate >= coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp
                   and x.fdatMakedate < (coalesce(nullif(trim(ENDDATE), '')::date, current_date) + 1)::timestamp) v
         group by v.fstrCustomerid
    ), c as (
        select coalesce(b.cid, i.cid) as cid, coalesce(b.qcys, 0) as qcys, coalesce(b.qckp, 0) as qckp,
               coalesce(i.xs, 0) as xs, coalesce(i.th, 0) as th, coalesce(i.kp, 0) as kp, coalesce(i.sk, 0) as sk,
               coalesce(i.tk, 0) as tk, coalesce(i.tz, 0) as tz, coalesce(i.fptz, 0) as fptz,
               coalesce(b.qcys, 0) + coalesce(i.ys, 0) as qmys, coalesce(b.qckp, 0) + coalesce(i.qp, 0) as qmkp
          from b full join i on i.cid = b.cid
    )
    select coalesce(k.fstrCustomerParentID, '')::varchar, coalesce(k.Fstrobligate2, '')::varchar, c.cid::varchar,
           coalesce(k.fstrCustomerName, '')::varchar, coalesce(k.fstrProperty1, '')::varchar,
           round(c.qcys, 2), round(c.qckp, 2), round(c.xs, 2), round(c.th, 2), round(c.kp, 2), round(c.sk, 2),
           round(c.tk, 2), round(c.tz, 2), round(c.fptz, 2), round(c.qmys, 2), round(c.qmkp, 2)
      from c left join Customer k on k.fstrCustomerID = c.cid
     where c.qcys <> 0 or c.qckp <> 0 or c.xs <> 0 or c.th <> 0 or c.kp <> 0 or c.sk <> 0 or c.tk <> 0 or c.tz <> 0
        or c.fptz <> 0 or c.qmys <> 0 or c.qmkp <> 0;
$$ language sql stable;
