-- The copy of an order ("新采购订单"): a new number, open, unaudited, unprinted, made by person
-- today, with no checker or check date (the audit writes them), nothing arrived. Null when the
-- order does not exist.
create or replace function SP_Cggl_CopySOD(djh varchar, person varchar) returns varchar as $$
declare
    road text;
    newno varchar;
    rv integer;
begin
    if not exists (select 1 from StockOrderMaster where SOD = djh) then
        return null;
    end if;
    select g.maxdjh, g.return_value into newno, rv from Getmaxdjh('SOD') g;
    perform copy_bill_rows('StockOrderMaster', 'SOD', djh, newno);
    -- The copy starts unaudited: its audit fields are cleared on the audit road (audit_road_open).
    road := audit_road_open();
    update StockOrderMaster
       set fstr4 = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, fstrMakePerson = person,
           fdatMakeDate = localtimestamp(0), fstrCheckPerson = null, fdatCheckDate = null
     where SOD = newno;
    perform audit_road_close(road);
    -- The lines follow the header once it stands open: an audited header's lines take no rows
    -- (bill_lines_guard).
    perform copy_bill_rows('StockOrderDetail', 'SOD', djh, newno);
    update StockOrderDetail set fdblArriveQuantity = 0, fdblNotArriveQuantity = fdbl5 where SOD = newno;
    return newno;
end
$$ language plpgsql;
