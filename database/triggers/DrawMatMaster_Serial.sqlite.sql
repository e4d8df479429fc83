-- A requisition stored without a serial (fstr1) takes the next one of its type from DrawMatSerial,
-- six digits, inside the storing transaction.
create trigger DrawMatMaster_Serial after insert on DrawMatMaster
when coalesce(trim(new.fstr1), '') = ''
begin
    -- A bill stored without a serial takes the next one of its type ("000000" first), inside the
    -- storing transaction; a type without a counter row starts after its bills' highest serial.
    insert or ignore into DrawMatSerial (fstrManualID, fintNext)
    select coalesce(new.fstrManualID, ''), coalesce(max(cast(fstr1 as integer)) + 1, 0)
      from DrawMatMaster
     where coalesce(fstrManualID, '') = coalesce(new.fstrManualID, '') and fstr1 <> '' and fstr1 not glob '*[^0-9]*';
    update DrawMatMaster
       set fstr1 = case when length((select fintNext from DrawMatSerial where fstrManualID = coalesce(new.fstrManualID, ''))) >= 6
                        then cast((select fintNext from DrawMatSerial where fstrManualID = coalesce(new.fstrManualID, '')) as text)
                        else substr('000000' || (select fintNext from DrawMatSerial where fstrManualID = coalesce(new.fstrManualID, '')), -6) end
     where LLD = new.LLD;
    update DrawMatSerial set fintNext = fintNext + 1 where fstrManualID = coalesce(new.fstrManualID, '');
end;
