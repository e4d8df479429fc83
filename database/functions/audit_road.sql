-- Whether this transaction is on the audit road (audit_road_open).
create or replace function audit_road() returns boolean as $$
    select coalesce(current_setting('tavrel.audit_road', true), '') = 'on'
$$ language sql stable;
