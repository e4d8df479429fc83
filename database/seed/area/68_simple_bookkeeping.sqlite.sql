-- The simple edition's code tables of pre-press and printing processes, and the product stock
-- movements its audit books for the demo's audited delivery notes (the notes were stored audited
-- before the audit booked them), so the finished-goods stock query shows what left the store.
insert into PreProcedure (fstrGxId, fstrGxName) values ('0000', '出片'), ('0001', '打样'), ('0002', '晒版');
insert into PressWork (fstrGxId, fstrGxName) values ('0000', '四色印刷'), ('0001', '专色印刷'), ('0002', '单色印刷');
insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine,
                           fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
select 'CKD', d.CKD, d.fintOrder, coalesce(m.fdatCheckDate, m.fdatMakeDate), trim(d.fstrProductID),
       coalesce(trim(d.fstrProductStyle), ''), coalesce(trim(d.fstr4), ''), trim(coalesce(m.fstrCustomerID, '')),
       coalesce(trim(d.fstrWarehouseID), ''), -(coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0)),
       -(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0))
  from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD
 where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstrProductID, '')) <> ''
   and not exists (select 1 from Kcgl_CalcCPKc k where k.fstrBillType = 'CKD' and k.fstrBillNo = d.CKD);
