-- Deletes every row of a ticket number in every ticket table; a number without rows is fine (the
-- new-ticket clean-up runs it). An audited ticket is refused, and so is a stored ticket that a
-- delivery line, reported output or another follow-up bill names (job_ticket_delete_refusal, the
-- refusal the header's delete guard reads too), so the checks made by the window hold inside the
-- deleting transaction and for a plain delete alike. Answers the number of header rows deleted.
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
    if chk is not null then
        perform job_ticket_delete_refusal(no);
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
