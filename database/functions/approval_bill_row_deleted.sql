-- A bill of an approval kind deleted by any statement does what the windows' delete does
-- (approval_bill_deleted): its requests go, the approvers' open reply rows are closed, so no
-- request of a bill that is gone stays running. TG_ARGV[0] is the header's bill-number column.
create or replace function approval_bill_row_deleted() returns trigger as $$
begin
    perform approval_bill_deleted(trim(to_jsonb(old) ->> lower(TG_ARGV[0])), TG_TABLE_NAME::varchar);
    return old;
end
$$ language plpgsql;
