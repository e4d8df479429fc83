-- The openings are dated at the payables' opening date (cwgl_yfk_opening_date, from the account
-- periods): a change there dates them again.
create or replace function cwgl_yfk_openings_redated() returns trigger as $$
begin
    perform cwgl_yfk_items_refresh('INIT', null);
    return null;
end
$$ language plpgsql;
