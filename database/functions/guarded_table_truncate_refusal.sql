-- A truncate of a table whose rows are guarded (audited bills, bills and master data in use,
-- closed periods) would take them all without asking any row's guard: it is refused on those
-- tables whoever sends it ([TRUNCATE_GUARDED]); rows go by delete, each past its guard.
create or replace function guarded_table_truncate_refusal() returns trigger as $$
begin
    raise exception '[TRUNCATE_GUARDED] 表%的行受保护,不能清空', TG_TABLE_NAME;
end
$$ language plpgsql;
