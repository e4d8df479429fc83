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
