-- An audited bill cannot be deleted, whoever deletes it: its stock movements, open items,
-- postings and written-back figures would stay behind with nothing left to take them out again.
-- Un-audit first (the un-audit takes them out), then delete. p_bill is the deleted header row,
-- p_key its key column. Every bill header's delete guard asks it first; the windows refuse
-- before (the master-detail component's "审核后不能删除"). Its number stays as well (p_op
-- 'UPDATE', the number guards): the movements and postings would name a number no bill bears;
-- that refusal names the bill by its document name and number.
create or replace function audited_bill_delete_refusal(p_bill jsonb, p_key varchar, p_op varchar default 'DELETE') returns void as $$
begin
    if coalesce((p_bill ->> 'fbitischeck')::integer, 0) <> 0 then
        if p_op = 'UPDATE' then
            raise exception '[BILL_AUDITED] %:%审核后不能修改单号', bill_kind_name(p_key), trim(coalesce(p_bill ->> lower(p_key), ''));
        end if;
        raise exception '[BILL_AUDITED] 单据:%审核后不能删除', trim(coalesce(p_bill ->> lower(p_key), ''));
    end if;
end
$$ language plpgsql;
