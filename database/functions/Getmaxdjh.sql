-- The next number of a bill type. The counter row is locked by the update,
-- so two workstations never receive the same number; a number drawn and not
-- saved is skipped.
create or replace function Getmaxdjh(djlx varchar, inout maxdjh varchar default null, p_day date default null,
                          out return_value integer) as $$
declare
    t varchar := upper(trim(djlx));
    f record;
    s integer;
begin
    if t is null or t = '' or length(t) > 3 then
        raise exception '[BILL_TYPE] 单据类型不正确: %', coalesce(djlx, '');
    end if;
    f := bill_number_form(t, coalesce(p_day, current_date));
    insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values (t, f.prefix, 0)
        on conflict (fstrBillType, fstrPeriod) do nothing;
    update Base_BillCounter set fintSerial = fintSerial + 1
     where fstrBillType = t and fstrPeriod = f.prefix
    returning fintSerial into s;
    if length(s::text) > f.serial_width then
        raise exception '[BILL_NUMBERS_USED] 本期%单据的编号已用完', t;
    end if;
    maxdjh := f.prefix || lpad(s::text, f.serial_width, '0');
    return_value := 0;
end
$$ language plpgsql;
