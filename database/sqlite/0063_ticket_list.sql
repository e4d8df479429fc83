-- The job ticket list of the simple edition: the columns of the full edition view, then what
-- the simple list shows besides: the customer telephone, the first part, the order date, the
-- special ink remark (empty: no ticket field holds it yet) and the costs of film (prepress rows), paper (material lines), printing,
-- post-press work, and their total.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop view if exists View_Scgl_Gzd;

create view View_Scgl_Gzd as
select m.GZD, m.fstrStatus, m.fstrbilltype, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson,
       m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate, m.fbit4, m.FBIT5, m.YWD, m.fdblBillMoney,
       m.fstrPrintName, m.fstrFlow, m.fdbl1 as fdblCostMoney, m.fdbl2 as fdblGxCount, m.fstrManualID,
       m.fstr1 as fstrBillMemo, m.fstr3, m.fstr4,
       p.fintOrder, p.fbitFw, p.fstrCustomerID, p.fstrCustomerName, p.fstrProductID, p.fstrProductName,
       p.fstrProductStyle, p.fstr5, p.fdblYwdQty, p.Fstrstatus as fstrProductStatus, p.fstr6,
       p.fdblProductQuantity, p.fstrproductUnit, p.fdblProductPrice, p.FdblProductMoney, p.fdatJhdate,
       p.FstrMemo, p.fdbl4, p.Fdbl1, p.Fdbl3, p.fstrYWD, p.fstrYwdXh, p.Fdbl5, p.Fdbl7, p.Fdbl6, p.Fdbl2,
       m.fstr1 as fMstr1, m.fstr2 as fMstr2, m.fstr3 as fMstr3, m.fstr4 as fMstr4,
       m.fdbl1 as fMdbl1, m.fdbl2 as fMdbl2, m.fstrStatus as fstrMstatus,
       coalesce(p.Fdbl1, 0) - coalesce(p.Fdbl3, 0) - coalesce(p.Fdbl7, 0) as fdblKc,
       m.fstrPrintID, m.fdatFinishDate, p.fstr7,
       (select c.fstShoujiNumber from Customer c where c.fstrCustomerID = p.fstrCustomerID) as fstShoujiNumber,
       (select b.fstrBj from WorkBillControlGx b where b.GZD = m.GZD order by b.fintOrder, b.fintID limit 1) as fstrBj,
       (select o.fdatMakeDate from OperationMaster o where o.YWD = p.fstrYWD) as fdatOrderDate,
       cast(null as varchar(50)) as fstrSpecial,
       (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillDMGx g where g.GZD = m.GZD) as fdblflty,
       (select coalesce(sum(d.FdblMoney), 0) from WorkBillDetail d where d.GZD = m.GZD) as fdblzzty,
       (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillPGx g where g.GZD = m.GZD) as fdblygty,
       (select coalesce(sum(g.fdblCostMoney), 0) from WorkbillGx g where g.GZD = m.GZD) as fdblgyty,
       (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillDMGx g where g.GZD = m.GZD)
     + (select coalesce(sum(d.FdblMoney), 0) from WorkBillDetail d where d.GZD = m.GZD)
     + (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillPGx g where g.GZD = m.GZD)
     + (select coalesce(sum(g.fdblCostMoney), 0) from WorkbillGx g where g.GZD = m.GZD) as fdblLSMoney
  from WorkBillMaster m
  join WorkbillProduct p on p.GZD = m.GZD;
