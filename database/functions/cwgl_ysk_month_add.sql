-- Adds amount to a customer's un-invoiced figure of the month of made (Cwgl_YskMonth, the row
-- made when missing); a missing customer or date or a 0 amount changes nothing.
create or replace function cwgl_ysk_month_add(cid varchar, made timestamp, amount numeric) returns void as $$
begin
    if cid is null or made is null or coalesce(amount, 0) = 0 then
        return;
    end if;
    insert into Cwgl_YskMonth as m (fstrCustomerID, fdatMonth, fdblQp)
    values (cid, date_trunc('month', made), amount)
    on conflict (fstrCustomerID, fdatMonth) do update set fdblQp = m.fdblQp + excluded.fdblQp;
end
$$ language plpgsql;
