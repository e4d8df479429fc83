-- A staff member documents name cannot be deleted: the delete raises "员工已被系统调用,不好删除"
-- ("员工已经计件，不好删除" after piece-work). A name counts only while no other staff member
-- bears it.
create trigger clerkinfo_DeleteGuard before delete on clerkinfo
when trim(coalesce(old.fstrClerkID, '')) <> ''
begin
    select raise(abort, '[CLERK_IN_USE] 员工已经计件，不好删除')
     where exists (select 1 from WorkerWage where trim(fstrWorkerID) = trim(old.fstrClerkID));
    select raise(abort, '[CLERK_IN_USE] 员工已被系统调用,不好删除')
     where exists (select 1 from Customer where trim(Fstrobligate1) = trim(old.fstrClerkID))
        or exists (select 1 from OperationMaster where trim(fstr4) = trim(old.fstrClerkID))
        or exists (select 1 from OWarehouseMaster where trim(fstr6) = trim(old.fstrClerkID))
        or (trim(coalesce(old.fstrClerkName, '')) <> ''
            and not exists (select 1 from clerkinfo c where trim(c.fstrClerkName) = trim(old.fstrClerkName)
                                                        and trim(c.fstrClerkID) <> trim(old.fstrClerkID))
            and exists (select 1 from WorkBillMaster where trim(fstrPrintName) = trim(old.fstrClerkName)))
        or exists (select 1 from ProductIWMaster where trim(Fstr1) = trim(old.fstrClerkID))
        or exists (select 1 from Sale_SaleMan where trim(fstrManCode) = trim(old.fstrClerkID));
end;
