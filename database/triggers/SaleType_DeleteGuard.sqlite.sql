-- A machine documents name cannot be deleted: the delete raises "设备已被系统调用,不好删除". A
-- name counts only while no other machine bears it: a job ticket's printing or post-press row, a
-- dispatch note (header or line), an output row, a requisition or return line, a staff member's
-- work assignment.
create trigger SaleType_DeleteGuard before delete on SaleType
when trim(coalesce(old.fstrMachinName, '')) <> ''
 and not exists (select 1 from SaleType s where trim(s.fstrMachinName) = trim(old.fstrMachinName)
                                           and trim(s.fstrMachinNo) <> trim(coalesce(old.fstrMachinNo, '')))
 and (exists (select 1 from WorkBillPGx where trim(Fstrjt) = trim(old.fstrMachinName))
      or exists (select 1 from WorkbillGx where trim(FstrMemo) = trim(old.fstrMachinName))
      or exists (select 1 from Scgl_SendWorkerMaster where trim(fstrWorkerCenter) = trim(old.fstrMachinName))
      or exists (select 1 from Scgl_SendWorkerDetail where trim(fstrEquipment) = trim(old.fstrMachinName))
      or exists (select 1 from WorkerQty where trim(Fstr4) = trim(old.fstrMachinName))
      or exists (select 1 from DrawMatDetail where trim(fstrXh) = trim(old.fstrMachinName))
      or exists (select 1 from clerkinfo where trim(fstrGX) = trim(old.fstrMachinName)))
begin
    select raise(abort, '[MACHINE_IN_USE] 设备已被系统调用,不好删除');
end;
