-- A sales return's audit, un-audit or change of customer, make date or amount takes its old share
-- out of Cwgl_YskMonth and puts its new one in.
create trigger ReOWarehouseMaster_YskMonthUpdate after update of fbitIsCheck, fstrCustomerID, fdatMakeDate, fdblBillMoney
    on ReOWarehouseMaster for each row
    when ((old.fbitIsCheck, old.fstrCustomerID, old.fdatMakeDate, old.fdblBillMoney)
          is distinct from (new.fbitIsCheck, new.fstrCustomerID, new.fdatMakeDate, new.fdblBillMoney))
    execute function cwgl_ysk_month_trigger();
