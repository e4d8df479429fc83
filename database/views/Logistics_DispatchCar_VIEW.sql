-- One row per note line with the columns of its note the register shows and filters by.
create view Logistics_DispatchCar_VIEW as
select d.LDC, d.fintorder, d.fstrSrcType, d.fstrSrcID, d.fstrCustomerID, d.fstrCustomerName, d.fstrCusLxr,
       d.fstrCusTel, d.fstrCusMobile, d.fDatArrive, d.fstr1, d.fstr2, d.fstr3, d.fstr4, d.fstr5,
       m.fbitIsCheck, m.fdatMakeDate, m.fstrMakePerson, m.fstrDriver, m.fstrBilltype, m.fstrCarNo, m.fdatStartdate
  from Logistics_DispatchCarDetail d
  join Logistics_DispatchCarMaster m on m.LDC = d.LDC;
