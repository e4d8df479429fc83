-- The trigger YsYfAdjust_YskMonthUpdate.
create trigger YsYfAdjust_YskMonthUpdate after update of fbitIsCheck, fstrID, fdatMakeDate, fdblBILLMoney, fstrBillType
    on YsYfAdjust for each row
    when ((old.fbitIsCheck, old.fstrID, old.fdatMakeDate, old.fdblBILLMoney, old.fstrBillType)
          is distinct from (new.fbitIsCheck, new.fstrID, new.fdatMakeDate, new.fdblBILLMoney, new.fstrBillType))
    execute function cwgl_ysk_month_trigger();
