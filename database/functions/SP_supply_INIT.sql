-- The same for the suppliers' openings (SupplyINIT), marked by fbitIsYFK and fdatYFK.
create or replace function SP_supply_INIT(setdate date, kjqj varchar) returns integer as $$
declare
    found_period boolean;
begin
    perform 1 from AccountPeriod for update;
    if exists (select 1 from AccountPeriod where coalesce(fbitIsYFK, 0) <> 0) then
        raise exception '供应商期初已经设定';
    end if;
    select exists (select 1 from AccountPeriod where fstrPeriodID = trim(kjqj)) into found_period;
    if not found_period then
        raise exception '会计期间不存在: %', kjqj;
    end if;
    update SupplyINIT
       set Fdbl1 = coalesce(fdblQmsl, 0),
           fdblbalancewai = coalesce(fdblQmsl, 0) + coalesce(fdblQmykp, 0),
           fdblbalancesys = coalesce(fdblQmykp, 0);
    update AccountPeriod set fbitIsYFK = 1, fdatYFK = setdate where fstrPeriodID = trim(kjqj);
    return 1;
end
$$ language plpgsql;
