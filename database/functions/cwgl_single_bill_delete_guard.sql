-- Audited transfers and adjustments cannot be deleted: un-audit first.
create or replace function cwgl_single_bill_delete_guard() returns trigger as $$
begin
    if coalesce((to_jsonb(old) ->> 'fbitischeck')::integer, 0) <> 0 then
        raise exception '[BILL_AUDITED] 单据:%审核后不能删除', trim(to_jsonb(old) ->> lower(TG_ARGV[0]));
    end if;
    return old;
end
$$ language plpgsql;
