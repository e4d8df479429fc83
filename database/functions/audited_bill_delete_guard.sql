-- The delete guard of a bill header that no later document names (TG_ARGV[0] its key column):
-- an audited bill cannot be deleted (audited_bill_delete_refusal).
create or replace function audited_bill_delete_guard() returns trigger as $$
begin
    perform audited_bill_delete_refusal(to_jsonb(old), TG_ARGV[0]);
    return old;
end
$$ language plpgsql;
