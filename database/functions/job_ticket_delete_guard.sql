-- The guard of a job ticket's header, on its delete and on a change of its number: an audited
-- ticket stays (audited_bill_delete_refusal), and so does one that deliveries, output or other
-- follow-ups name (job_ticket_delete_refusal, the refusal SP_Scgl_Opr_DelGZD reads too), each
-- with the text of the operation refused.
create or replace function job_ticket_delete_guard() returns trigger as $$
begin
    perform audited_bill_delete_refusal(to_jsonb(old), 'GZD', tg_op);
    perform job_ticket_delete_refusal(old.GZD, tg_op);
    return case when tg_op = 'DELETE' then old else new end;
end
$$ language plpgsql;
