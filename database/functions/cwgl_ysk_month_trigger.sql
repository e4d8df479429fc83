-- What one row of a bill moves the un-invoiced figure by (as the postings cwgl_calcysk count it):
-- its customer, make date and signed amount, or nothing when it is not audited.
create or replace function cwgl_ysk_month_trigger() returns trigger as $$
declare
    sign numeric := case TG_TABLE_NAME when 'owarehousemaster' then 1 when 'ysyfadjust' then 1 else -1 end;
begin
    if TG_OP in ('UPDATE', 'DELETE') then
        if coalesce(old.fbitIsCheck, 0) = 0 then
            null;
        elsif TG_TABLE_NAME = 'ysyfadjust' then
            if trim(old.fstrBillType) = '销售欠票' then
                perform cwgl_ysk_month_add(old.fstrID, old.fdatMakeDate, -coalesce(old.fdblBILLMoney, 0));
            end if;
        else
            perform cwgl_ysk_month_add(old.fstrCustomerID, old.fdatMakeDate, -sign * coalesce(old.fdblBillMoney, 0));
        end if;
    end if;
    if TG_OP in ('UPDATE', 'INSERT') then
        if coalesce(new.fbitIsCheck, 0) = 0 then
            null;
        elsif TG_TABLE_NAME = 'ysyfadjust' then
            if trim(new.fstrBillType) = '销售欠票' then
                perform cwgl_ysk_month_add(new.fstrID, new.fdatMakeDate, coalesce(new.fdblBILLMoney, 0));
            end if;
        else
            perform cwgl_ysk_month_add(new.fstrCustomerID, new.fdatMakeDate, sign * coalesce(new.fdblBillMoney, 0));
        end if;
    end if;
    return null;
end
$$ language plpgsql;
