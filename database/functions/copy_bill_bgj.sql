-- The BGJ copy of SP_SYSTEM_CopyBill: header, lines, parts and process rows under a new
-- number. The copy is open, unaudited, unprinted, copying open, its flags cleared as a new
-- quotation's, made by person now, with no checker or check date (the audit writes them); its
-- lines have taken nothing into orders yet (Fdbl1, fdblWqClose 0).
create or replace function copy_bill_bgj(p_djh varchar, p_person varchar) returns varchar as $$
declare
    road text;
    newno varchar;
    t varchar;
begin
    if not exists (select 1 from BGJMaster where BGJ = p_djh) then
        return null;
    end if;
    newno := (Getmaxdjh('BGJ')).maxdjh;
    perform copy_bill_rows('BGJMaster', 'BGJ', p_djh, newno);
    -- The copy starts unaudited: its audit fields are cleared on the audit road (audit_road_open).
    road := audit_road_open();
    update BGJMaster
       set fstr4 = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, fbitManager = 0, fstrStatus = 0,
           fintVersion = 0, fstrMakePerson = p_person, fdatMakeDate = localtimestamp(0),
           fstrCheckPerson = null, fdatCheckDate = null
     where BGJ = newno;
    perform audit_road_close(road);
    -- The lines follow the header once it stands open: an audited header's lines take no rows
    -- (bill_lines_guard).
    foreach t in array array['BGJDetail', 'BJDControlGx', 'BJDYqGx'] loop
        perform copy_bill_rows(t, 'BGJ', p_djh, newno);
    end loop;
    update BGJDetail set Fdbl1 = 0, fdblWqClose = 0 where BGJ = newno;
    return newno;
end
$$ language plpgsql;
