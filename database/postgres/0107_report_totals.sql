-- The receivables ageing, the receipt lines not invoiced and their footers read less: the
-- un-invoiced receivable per customer from a running total, and the lines open to invoicing
-- that have a stock count from their own index. The figures are unchanged (see README.md,
-- Receivables reports and Payables reports).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- receivables: the un-invoiced figure per customer ----

-- Cwgl_YskQpTotal = the sum of each customer's months in Cwgl_YskMonth: every change of a month
-- row (the bills' triggers insert, add to or delete them) moves its customer's total by as much,
-- in the same statement, so the total is never behind the months.
create function cwgl_ysk_total_add(cid varchar, amount numeric) returns void as $$
begin
    if cid is null or coalesce(amount, 0) = 0 then
        return;
    end if;
    insert into Cwgl_YskQpTotal as t (fstrCustomerID, fdblQp)
    values (cid, amount)
    on conflict (fstrCustomerID) do update set fdblQp = t.fdblQp + excluded.fdblQp;
end
$$ language plpgsql;

create function cwgl_ysk_total_trigger() returns trigger as $$
begin
    if TG_OP in ('UPDATE', 'DELETE') then
        perform cwgl_ysk_total_add(old.fstrCustomerID, -old.fdblQp);
    end if;
    if TG_OP in ('UPDATE', 'INSERT') then
        perform cwgl_ysk_total_add(new.fstrCustomerID, new.fdblQp);
    end if;
    return null;
end
$$ language plpgsql;

create trigger Cwgl_YskMonth_Total after insert or update or delete on Cwgl_YskMonth
    for each row execute function cwgl_ysk_total_trigger();

insert into Cwgl_YskQpTotal (fstrCustomerID, fdblQp)
select m.fstrCustomerID, sum(m.fdblQp)
  from Cwgl_YskMonth m
 group by m.fstrCustomerID;

-- The months from a given one on, for the part of the totals made after the closing month.
create index Cwgl_YskMonth_Month on Cwgl_YskMonth (fdatMonth) include (fstrCustomerID, fdblQp);

-- The un-invoiced receivable of every customer at the end of day c (as 0094): the months before
-- c's month, now each customer's total less its months from c's month on (none or a few when c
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

-- The ageing sums fourteen figures per customer: kept in hash tables, one per customer, that took
-- longer than reading the open items themselves; grouped in customer order (the ageing index
-- gives the items in that order) the sums are worked one customer at a time.
alter function cwgl_ar_ageing(varchar, varchar, date) set enable_hashagg = off;

-- ---- payables: the receipt lines not invoiced ----

-- The list of receipt lines not invoiced keeps the lines with a stock count above 0: those of
-- them open to invoicing at a tolerance up to 1 have their own index, so the list and its
-- footer's count and sum read only them (not every line open by quantity, most of which may
-- have no count). The statistics give the planner the real share of lines with a count.
create index IWarehouseDetail_NotInvoicedStock on IWarehouseDetail (RKD, fintOrder)
    include (fdblProductQuantity, fdblKpQuantity, fdblxs2, fdblsl, fdblProductMoney)
    where (round(fdblProductQuantity, 2) > round(coalesce(fdblKpQuantity, 0), 2) + round(coalesce(fdblxs2, 0), 2)
           or round(fdblProductQuantity, 2) < 0)
      and coalesce(fdblsl, 0) > 0;
create statistics if not exists IWarehouseDetail_Count on (coalesce(fdblsl, 0)) from IWarehouseDetail;
analyze IWarehouseDetail;
analyze Cwgl_YskQpTotal;
