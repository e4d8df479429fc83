-- Puts back the audit road's mark audit_road_open found (audit_road_open).
create or replace function audit_road_close(p_found text) returns void as $$
begin
    perform set_config('tavrel.audit_road', coalesce(p_found, ''), true);
end
$$ language plpgsql;
