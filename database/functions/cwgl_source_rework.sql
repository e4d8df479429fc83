-- A statement trigger that works one source of a store again whole: TG_ARGV[0] the store's
-- refresh function (called with the source and null keys), TG_ARGV[1] the source.
create or replace function cwgl_source_rework() returns trigger as $$
begin
    execute format('select %s($1, null)', TG_ARGV[0]) using TG_ARGV[1];
    return null;
end
$$ language plpgsql;
