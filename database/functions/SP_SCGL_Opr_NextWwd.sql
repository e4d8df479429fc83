-- The next output row number, drawn under the counter row's lock (held until the caller's
-- transaction ends) and never below the largest number already stored.
create or replace function SP_SCGL_Opr_NextWwd() returns bigint as $$
declare
    stored bigint;
    next_no bigint;
begin
    perform 1 from WorkerQtyCounter where fintID = 1 for update;
    if not found then
        insert into WorkerQtyCounter (fintID, fintLast) values (1, 0) on conflict do nothing;
        perform 1 from WorkerQtyCounter where fintID = 1 for update;
    end if;
    select coalesce(max(wwd::bigint), 0) into stored
      from (select wwd from WorkerQty where wwd ~ '^[0-9]{10}$' order by wwd desc limit 1) w;
    update WorkerQtyCounter set fintLast = greatest(fintLast, stored) + 1 where fintID = 1
    returning fintLast into next_no;
    if next_no > 9999999999 then
        raise exception '[WWD_FULL] 产量记录编号已用完';
    end if;
    return next_no;
end
$$ language plpgsql;
