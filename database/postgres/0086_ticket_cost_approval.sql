-- The cost of a job ticket and its cost approval (see README.md, Job ticket cost).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A ticket's cost amount (WorkBillMaster.fdbl1): the cost of every prepress row marked "新"
-- (new plates, films, dies; old ones and those the customer brings cost nothing), of every
-- printing and post-press row, and the paper cost of every part. A row without a cost adds 0.
create or replace function scgl_ticket_cost(p_gzd varchar) returns numeric as $$
    select coalesce((select sum(coalesce(fdblCostMoney, 0)) from WorkBillDMGx
                      where GZD = trim(p_gzd) and trim(coalesce(fstr8, '')) = '新'), 0)
         + coalesce((select sum(coalesce(fdblCostMoney, 0)) from WorkBillPGx where GZD = trim(p_gzd)), 0)
         + coalesce((select sum(coalesce(fdblCostMoney, 0)) from WorkbillGx where GZD = trim(p_gzd)), 0)
         + coalesce((select sum(coalesce(fdbl14, 0)) from WorkBillControlGx where GZD = trim(p_gzd)), 0)
$$ language sql stable;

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

create trigger CheckBillRequest_TicketPassed after update of fstrState on CheckBillRequest
    for each row execute function scgl_ticket_request_passed();
