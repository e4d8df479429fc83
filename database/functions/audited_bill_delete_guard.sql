-- The delete guard of a bill header that no later document names (TG_ARGV[0] its key column):
-- an audited bill cannot be deleted, nor its number changed (audited_bill_delete_refusal, told
-- which of the two it refuses).
create or replace function audited_bill_delete_guard() returns trigger as $$
begin
    perform audited_bill_delete_refusal(to_jsonb(old), TG_ARGV[0], tg_op);
    return case when tg_op = 'DELETE' then old else new end;
end
$$ language plpgsql;
