-- An adjustment's audit, un-audit or change of customer, make date, amount or kind takes its old
-- share of Cwgl_YskMonth out and puts its new one in (only "销售欠票" rows have a share).
create trigger YsYfAdjust_YskMonthUpdate after update of fbitIsCheck, fstrID, fdatMakeDate, fdblBILLMoney, fstrBillType
    on YsYfAdjust for each row
    when ((old.fbitIsCheck, old.fstrID, old.fdatMakeDate, old.fdblBILLMoney, old.fstrBillType)
          is distinct from (new.fbitIsCheck, new.fstrID, new.fdatMakeDate, new.fdblBILLMoney, new.fstrBillType))
    execute function cwgl_ysk_month_trigger();
