-- On every insert, update and delete of a Cwgl_YskMonth row: moves its customer's total in
-- Cwgl_YskQpTotal by the change (the old figure taken off, the new one added).
create or replace function cwgl_ysk_total_trigger() returns trigger as $$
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
