-- A job ticket whose approval request the approvers pass is cost approved (FBIT5); a refusal
-- leaves the flag as the save left it.
create or replace function scgl_ticket_request_passed() returns trigger as $$
begin
    if new.fstrState = '已批准' and old.fstrState is distinct from '已批准' then
        update WorkBillMaster set FBIT5 = 1 where GZD = new.fstrBillNumber and coalesce(FBIT5, 0) = 0;
    end if;
    return new;
end
$$ language plpgsql;
