-- Cwgl_YskQpTotal = the sum of each customer's months in Cwgl_YskMonth: every change of a month
-- row (the bills' triggers insert, add to or delete them) moves its customer's total by as much,
-- in the same statement, so the total is never behind the months.
create or replace function cwgl_ysk_total_add(cid varchar, amount numeric) returns void as $$
begin
    if cid is null or coalesce(amount, 0) = 0 then
        return;
    end if;
    insert into Cwgl_YskQpTotal as t (fstrCustomerID, fdblQp)
    values (cid, amount)
    on conflict (fstrCustomerID) do update set fdblQp = t.fdblQp + excluded.fdblQp;
end
$$ language plpgsql;
