-- A staff member or a priced process item that documents name cannot be deleted: the rows would
-- go on naming someone (a process) that is gone. The windows refuse first, naming the first use;
-- the triggers hold the same uses for every caller.
--   CLERK (clerkinfo): piece-work reported for him, or a customer, sales order, delivery note,
--     finished-goods receipt or the salesman list naming his code, or a job ticket naming his
--     name while no other staff member bears it.
--   PROCESS_ITEM (gxprice): a quotation, order or job ticket process row naming the item (its
--     item column, or the process column of a row without an item), while no other item bears
--     the name.
--   MACHINE (SaleType): a job ticket's printing row or post-press row, a dispatch note (header or
--     line), an output row, a requisition or return line or a staff member's work assignment
--     naming the machine, while no other machine bears the name.
--   DIE (Dminfo): a job ticket's die row naming the die's number.
create or replace function master_data_delete_guard() returns trigger as $$
declare
    id varchar;
    nm varchar;
begin
    if TG_ARGV[0] = 'CLERK' then
        id := trim(coalesce(old.fstrClerkID, ''));
        nm := trim(coalesce(old.fstrClerkName, ''));
        if id = '' then
            return old;
        end if;
        if exists (select 1 from clerkinfo c where trim(c.fstrClerkName) = nm and trim(c.fstrClerkID) <> id) then
            nm := '';
        end if;
        if exists (select 1 from WorkerWage where trim(fstrWorkerID) = id) then
            raise exception '[CLERK_IN_USE] 员工已经计件，不好删除';
        end if;
        if exists (select 1 from Customer where trim(Fstrobligate1) = id)
           or exists (select 1 from OperationMaster where trim(fstr4) = id)
           or exists (select 1 from OWarehouseMaster where trim(fstr6) = id)
           or (nm <> '' and exists (select 1 from WorkBillMaster where trim(fstrPrintName) = nm))
           or exists (select 1 from ProductIWMaster where trim(Fstr1) = id)
           or exists (select 1 from Sale_SaleMan where trim(fstrManCode) = id) then
            raise exception '[CLERK_IN_USE] 员工已被系统调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'PROCESS_ITEM' then
        nm := trim(coalesce(old.fstrGxName2, ''));
        if nm = '' or exists (select 1 from gxprice g where trim(g.fstrGxName2) = nm and g.fintorder <> old.fintorder) then
            return old;
        end if;
        if exists (select 1 from BJDYqGx where trim(FstrStyle) = nm or (trim(coalesce(FstrStyle, '')) = '' and trim(fstrGx) = nm))
           or exists (select 1 from Sale_YWDGx where trim(fstrStyle) = nm or (trim(coalesce(fstrStyle, '')) = '' and trim(fstrGx) = nm))
           or exists (select 1 from WorkBillDMGx where trim(fstr3) = nm or (trim(coalesce(fstr3, '')) = '' and trim(FstrGx) = nm))
           or exists (select 1 from WorkBillPGx where trim(Fstrgy) = nm)
           or exists (select 1 from WorkbillGx where trim(fstrStyle) = nm or (trim(coalesce(fstrStyle, '')) = '' and trim(fstrGx) = nm)) then
            raise exception '[PROCESS_IN_USE] 工序已被系统调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'MACHINE' then
        nm := trim(coalesce(old.fstrMachinName, ''));
        if nm = '' or exists (select 1 from SaleType s where trim(s.fstrMachinName) = nm
                                                        and trim(s.fstrMachinNo) <> trim(coalesce(old.fstrMachinNo, ''))) then
            return old;
        end if;
        if exists (select 1 from WorkBillPGx where trim(Fstrjt) = nm)
           or exists (select 1 from WorkbillGx where trim(FstrMemo) = nm)
           or exists (select 1 from Scgl_SendWorkerMaster where trim(fstrWorkerCenter) = nm)
           or exists (select 1 from Scgl_SendWorkerDetail where trim(fstrEquipment) = nm)
           or exists (select 1 from WorkerQty where trim(Fstr4) = nm)
           or exists (select 1 from DrawMatDetail where trim(fstrXh) = nm)
           or exists (select 1 from clerkinfo where trim(fstrGX) = nm) then
            raise exception '[MACHINE_IN_USE] 设备已被系统调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'DIE' then
        id := trim(coalesce(old.Dmid, ''));
        if id <> '' and exists (select 1 from WorkBillDMGx where trim(FstrGx) = '刀模' and trim(fstr10) = id) then
            raise exception '[DIE_IN_USE] 刀模已被系统调用,不好删除';
        end if;
    end if;
    return old;
end
$$ language plpgsql;
