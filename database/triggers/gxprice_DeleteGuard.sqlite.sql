-- A priced process item a quotation, order or job ticket names cannot be deleted: the delete
-- raises "工序已被系统调用,不好删除". An item counts by its column, or by the process column of
-- a row without an item, while no other item bears the name.
create trigger gxprice_DeleteGuard before delete on gxprice
when trim(coalesce(old.fstrGxName2, '')) <> ''
 and not exists (select 1 from gxprice g where trim(g.fstrGxName2) = trim(old.fstrGxName2) and g.fintorder <> old.fintorder)
 and (exists (select 1 from BJDYqGx where trim(FstrStyle) = trim(old.fstrGxName2)
                                       or (trim(coalesce(FstrStyle, '')) = '' and trim(fstrGx) = trim(old.fstrGxName2)))
      or exists (select 1 from Sale_YWDGx where trim(fstrStyle) = trim(old.fstrGxName2)
                                          or (trim(coalesce(fstrStyle, '')) = '' and trim(fstrGx) = trim(old.fstrGxName2)))
      or exists (select 1 from WorkBillDMGx where trim(fstr3) = trim(old.fstrGxName2)
                                            or (trim(coalesce(fstr3, '')) = '' and trim(FstrGx) = trim(old.fstrGxName2)))
      or exists (select 1 from WorkBillPGx where trim(Fstrgy) = trim(old.fstrGxName2))
      or exists (select 1 from WorkbillGx where trim(fstrStyle) = trim(old.fstrGxName2)
                                          or (trim(coalesce(fstrStyle, '')) = '' and trim(fstrGx) = trim(old.fstrGxName2))))
begin
    select raise(abort, '[PROCESS_IN_USE] 工序已被系统调用,不好删除');
end;
