-- Fixes the customers' openings as of setdate and marks period kjqj. Each row's open parts are
-- taken from what was typed: Fdbl1 (invoice basis) := fdblQmsl, fdblbalancewai (delivery basis)
-- := fdblQmsl + fdblQmykp, fdblbalancesys (still to invoice) := fdblQmykp. Runs once: under the
-- lock of the period rows a second call (another workstation) finds the mark and is refused, so
-- the open parts that receipts and invoices have lowered since are never reset.
create or replace function SP_CUSTOMER_INIT(setdate date, kjqj varchar) returns integer as $$
declare
    found_period boolean;
begin
    perform 1 from AccountPeriod for update;
    if exists (select 1 from AccountPeriod where coalesce(fbitIsYSK, 0) <> 0) then
        raise exception '客户期初已经设定';
    end if;
    select exists (select 1 from AccountPeriod where fstrPeriodID = trim(kjqj)) into found_period;
    if not found_period then
        raise exception '会计期间不存在: %', kjqj;
    end if;
    update CustomerINIT
       set Fdbl1 = coalesce(fdblQmsl, 0),
           fdblbalancewai = coalesce(fdblQmsl, 0) + coalesce(fdblQmykp, 0),
           fdblbalancesys = coalesce(fdblQmykp, 0);
    update AccountPeriod set fbitIsYSK = 1, fdatYSK = setdate where fstrPeriodID = trim(kjqj);
    return 1;
end
$$ language plpgsql;
