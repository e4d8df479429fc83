-- The copy function of GZD for SP_SYSTEM_CopyBill: header, lines and the five sets under a new
-- number. The copy is open, unaudited, unprinted, cost-approved, without manager audit, made by
-- person now, with no checker or check date (the finish writes them). Nothing has been done on
-- it yet: its lines have nothing received, delivered or given away, no material or process row
-- is marked dealt with by a purchase order (fbitShow) or ordered by an outsourcing order or a
-- dispatch note (fbitPg), and no output is reported on a process row (fdblSbQty).
create or replace function copy_bill_gzd(p_djh varchar, p_person varchar) returns varchar as $$
declare
    road text;
    newno varchar;
    t varchar;
begin
    if not exists (select 1 from WorkBillMaster where GZD = p_djh) then
        return null;
    end if;
    newno := (Getmaxdjh('GZD')).maxdjh;
    perform copy_bill_rows('WorkBillMaster', 'GZD', p_djh, newno);
    -- The copy starts unaudited: its audit fields are cleared on the audit road (audit_road_open).
    road := audit_road_open();
    update WorkBillMaster
       set fstrStatus = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, FBIT5 = 1, fbit4 = 0,
           fstrPrintID = null, fdatFinishDate = null, fstrMakePerson = p_person, fdatMakeDate = localtimestamp(0),
           fstrCheckPerson = null, fdatCheckDate = null
     where GZD = newno;
    perform audit_road_close(road);
    -- The lines follow the header once it stands open: an audited header's lines take no rows
    -- (bill_lines_guard).
    foreach t in array array['WorkbillProduct', 'WorkBillControlGx', 'WorkBillDetail', 'WorkBillDMGx',
                             'WorkBillPGx', 'WorkbillGx'] loop
        perform copy_bill_rows(t, 'GZD', p_djh, newno);
    end loop;
    update WorkbillProduct set Fdbl1 = 0, Fdbl3 = 0, Fdbl7 = 0, fbitshow = 0 where GZD = newno;
    update WorkBillDetail set fbitShow = 0 where GZD = newno;
    update WorkBillDMGx set fbitPg = 0, fdblSbQty = 0 where GZD = newno;
    update WorkBillPGx set fbitPg = 0, fdblSbQty = 0 where GZD = newno;
    update WorkbillGx set fbitPg = 0, fdblSbQty = 0, fbitShow = 0 where GZD = newno;
    return newno;
end
$$ language plpgsql;
