-- The un-invoiced receivable of every customer at the end of day c: the months before c's
-- month, as each customer's total less its months from c's month on (none or a few when c
-- is recent, instead of every month there is), c's month to the end of c from the bills, and
-- the opening rows. A customer whose figures add up to 0 may show with 0.
create or replace function cwgl_ysk_qp_at(c date)
returns table (fstrCustomerID varchar, fdblQp numeric) as $$
    select x.cid::varchar, sum(x.qp)
      from (select t.fstrCustomerID as cid, t.fdblQp as qp
              from Cwgl_YskQpTotal t
            union all
            select m.fstrCustomerID, -m.fdblQp
              from Cwgl_YskMonth m
             where m.fdatMonth >= date_trunc('month', c::timestamp)
            union all
            select v.fstrCustomerid, v.fdblQpSigned
              from cwgl_calcysk v
             where v.fstrBillType in ('送货单', '退货单', '销售发票', '发票调整') and coalesce(v.fbitIscheck, 0) <> 0
               and v.fdatMakedate >= date_trunc('month', c::timestamp) and v.fdatMakedate < (c + 1)::timestamp
               and v.fdblQpSigned <> 0 and v.fstrCustomerid is not null
            union all
            select v.fstrCustomerid, v.fdblQpSigned
              from cwgl_calcysk v
             where v.fstrBillType = '期初应收' and v.fdatMakedate < (c + 1)::timestamp and v.fdblQpSigned <> 0) x
     group by x.cid;
$$ language sql stable;
