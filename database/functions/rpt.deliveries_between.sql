-- Delivery notes of a date range, optionally of one customer name (part of it), with a least
-- amount and a flag for audited notes only.
create or replace function rpt.deliveries_between(
    start_date   timestamp default null,
    end_date     timestamp default null,
    customer     text default '',
    least_amount numeric default 0,
    audited_only boolean default false)
returns table ("单号" varchar, "日期" timestamp, "客户名称" varchar, "金额" numeric, "已审核" boolean)
language sql stable as $$
    select o.CKD, o.fdatMakeDate, c.fstrCustomerName, coalesce(o.fdblBillMoney, 0)::numeric,
           coalesce(o.fbitIsCheck, 0) <> 0
      from OWarehouseMaster o
      left join Customer c on c.fstrCustomerID = o.fstrCustomerID
     where (start_date is null or o.fdatMakeDate >= start_date)
       and (end_date is null or o.fdatMakeDate < end_date + interval '1 day')
       and (coalesce(customer, '') = '' or c.fstrCustomerName like '%' || customer || '%')
       and coalesce(o.fdblBillMoney, 0) >= coalesce(least_amount, 0)
       and (not coalesce(audited_only, false) or coalesce(o.fbitIsCheck, 0) <> 0)
     order by o.fdatMakeDate, o.CKD
$$;
