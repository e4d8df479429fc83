-- Deletes every row of a ticket number in every ticket table; a number without rows is fine (the
-- new-ticket clean-up runs it). An audited ticket, one a delivery line names, or a stored ticket
-- with reported output (its piece wages) is refused, so the checks made by the window hold
-- inside the deleting transaction too. Answers the number of header rows deleted.
create or replace function SP_Scgl_Opr_DelGZD(GZD varchar) returns integer as $$
declare
    no varchar := trim(GZD);
    n integer;
    chk integer;
begin
    select coalesce(m.fbitIsCheck, 0) into chk from WorkBillMaster m where m.GZD = no for update;
    if coalesce(chk, 0) <> 0 then
        raise exception '[GZD_AUDITED] 单据已审核,不能删除';
    end if;
    if to_regclass('sale_ckd_view') is not null then
        execute 'select count(*) from sale_ckd_view where trim(FstrSrcId) = $1' into n using no;
        if n > 0 then
            raise exception '[GZD_DELIVERED] 已经送货,不好删除';
        end if;
    end if;
    if chk is not null and exists (select 1 from WorkerQty q where trim(q.FstrTeamID) = no) then
        raise exception '[GZD_OUTPUT] 已上报产量,不好删除';
    end if;
    delete from WorkBillControlGx w where w.GZD = no;
    delete from WorkBillDetail w where w.GZD = no;
    delete from WorkBillDMGx w where w.GZD = no;
    delete from WorkBillPGx w where w.GZD = no;
    delete from WorkbillGx w where w.GZD = no;
    delete from WorkbillProduct w where w.GZD = no;
    delete from WorkBillMaster w where w.GZD = no;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;
