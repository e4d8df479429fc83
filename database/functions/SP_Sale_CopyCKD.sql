-- The copy of a note ("复制"): a new number, open, unaudited, unprinted, not voided, made by
-- person now, with no checker or check date (the audit writes them), without running numbers
-- (the next save draws them), nothing invoiced or returned.
create or replace function SP_Sale_CopyCKD(djh varchar, person varchar) returns varchar as $$
declare
    road text;
    newno varchar;
begin
    if not exists (select 1 from OWarehouseMaster where CKD = djh) then
        return null;
    end if;
    newno := (Getmaxdjh('CKD')).maxdjh;
    perform copy_bill_rows('OWarehouseMaster', 'CKD', djh, newno);
    -- The copy starts unaudited: its audit fields are cleared on the audit road (audit_road_open).
    road := audit_road_open();
    update OWarehouseMaster
       set fstr5 = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, fbitwq1 = 0, fbitwq2 = 0, fbitwq3 = 0,
           fbitReply = 0, fstrHZSignMan = null, fstrhzcontent = null, fstr8 = null, fstrPaymentmode = null,
           fdblwq2 = 0, fdblwq3 = 0, fstrMakePerson = person, fdatMakeDate = localtimestamp(0),
           fstrCheckPerson = null, fdatCheckDate = null
     where CKD = newno;
    perform audit_road_close(road);
    -- The lines follow the header once it stands open: an audited header's lines take no rows
    -- (bill_lines_guard).
    perform copy_bill_rows('OWarehouseDetail', 'CKD', djh, newno);
    update OWarehouseDetail set fstrobligate1 = 0, Fdblwidth = 0 where CKD = newno;
    return newno;
end
$$ language plpgsql;
