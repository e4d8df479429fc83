-- One row per receipt line with its bill's header, under the names the receipt lists read:
-- fddstr2/fdstr3 the customer, fdstr1 the job ticket, fddblProductQuantity the quantity received,
-- fddbl1 the ticket's production quantity, fdbl5 what has been delivered of the ticket line.
create view Kcgl_pkd_View as
select m.PKD, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrWorkRatio, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstr1, m.Fstr2, m.fstrmemo as fstrBillMemo,
       coalesce(d.fstr2, d.fddstr2) as fddstr2, coalesce(d.fstr3, d.fdstr3) as fdstr3, d.fstr1 as fdstr1,
       d.fstr5 as fdstr5, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit,
       coalesce(d.fdblProductQuantity, d.fddblProductQuantity) as fddblProductQuantity, d.fdblxs1,
       d.Fdbl1 as fddbl1,
       (select p.Fdbl3 from WorkbillProduct p
         where p.GZD = d.fstr1 and trim(p.fstrProductID) = trim(d.fstrProductID)
           and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
         order by p.fintOrder limit 1) as fdbl5,
       d.fdblProductPrice, d.fdblProductMoney, d.fdblslMoney, d.fstrgrrz, d.Fdbllength, d.fstrMemo,
       d.fstrMemo as fdstrMemo, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrorderNo, d.fstrpjh
  from ProductIWMaster m
  join ProductIWDetail d on d.PKD = m.PKD;
