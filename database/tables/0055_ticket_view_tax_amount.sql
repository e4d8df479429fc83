-- The ticket view also gives each product line's tax amount (Fdbl2): a ticket line pushed into a
-- finished-goods receipt takes it as the receipt line's tax.
drop view if exists View_Scgl_Gzd;

create view View_Scgl_Gzd as
select m.GZD, m.fstrStatus, m.fstrbilltype, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson,
       m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate, m.fbit4, m.FBIT5, m.YWD, m.fdblBillMoney,
       m.fstrPrintName, m.fstrFlow, m.fdbl1 as fdblCostMoney, m.fdbl2 as fdblGxCount, m.fstrManualID,
       m.fstr1 as fstrBillMemo, m.fstr3, m.fstr4,
       p.fintOrder, p.fbitFw, p.fstrCustomerID, p.fstrCustomerName, p.fstrProductID, p.fstrProductName,
       p.fstrProductStyle, p.fstr5, p.fdblYwdQty, p.Fstrstatus as fstrProductStatus, p.fstr6,
       p.fdblProductQuantity, p.fstrproductUnit, p.fdblProductPrice, p.FdblProductMoney, p.fdatJhdate,
       p.FstrMemo, p.fdbl4, p.Fdbl1, p.Fdbl3, p.fstrYWD, p.fstrYwdXh, p.Fdbl5, p.Fdbl7, p.Fdbl6, p.Fdbl2
  from WorkBillMaster m
  join WorkbillProduct p on p.GZD = m.GZD;
