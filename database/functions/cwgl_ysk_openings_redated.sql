-- The openings are dated at the receivables' opening date (cwgl_opening_date_ysk, from the
-- account periods): a change there dates them again.
create or replace function cwgl_ysk_openings_redated() returns trigger as $$
begin
    perform cwgl_ysk_items_refresh('INIT', null);
    return null;
end
$$ language plpgsql;
