-- Material requisitions in the simple edition: the requisition line view over the simple
-- edition's job-ticket column (fdstr1) and the serial of each type. The audit bookkeeping runs in
-- the program.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create view Kcgl_LLD_View as
select m.LLD, m.fstrManualID, m.fstr1 as fstrSerial, m.fbitRedOrBlue, m.fbitIsCheck, m.fbitPrint, m.fstrWorkPeriod,
       m.fdatCheckDate, m.fdatMakedate, m.fstrMakePerson, m.fstrCheckPerson, m.fstrDrawMatId, m.fstrDrawMatName,
       m.FstrStockDepartName, m.fstrFLName, m.fstrMemo as fstrBillMemo,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fdbl5, d.fstr5,
       d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney, d.fstrWarehouseID,
       d.fstrWarehouseName, d.fstrjch, d.fstrXh, d.fstrWorkBillID, d.fstrMemo, d.fstrxsdd, d.fstrcogm, d.fstrslx,
       d.fdblxs1, d.fdstr1 as fdstr1
  from DrawMatMaster m
  join DrawMatDetail d on d.LLD = m.LLD;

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
