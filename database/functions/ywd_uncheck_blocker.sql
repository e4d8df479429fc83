-- The first audited follow-up document of a sales order that blocks its un-audit, as the message
-- the window shows, or ''. Its callers lock the follow-ups first (follow_up_lock_users). A note
-- naming the order on a line counts as one naming it in the header.
create or replace function ywd_uncheck_blocker(p_ywd varchar) returns varchar as $$
declare
    no varchar := trim(p_ywd);
    hit varchar;
begin
    select w.GZD into hit from WorkBillMaster w
     where coalesce(w.fbitIsCheck, 0) <> 0
       and w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = no)
     order by w.GZD limit 1;
    if hit is not null then
        return '单据已被工艺单调用,不能消审,请先消审工艺单号：' || hit;
    end if;
    select o.CKD into hit from OWarehouseMaster o
     where (trim(o.fstr2) = no or o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrDdId = no))
       and coalesce(o.fbitIsCheck, 0) <> 0 order by o.CKD limit 1;
    if hit is not null then
        return '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
    end if;
    return '';
end
$$ language plpgsql;
