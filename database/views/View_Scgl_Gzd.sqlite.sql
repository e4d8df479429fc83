-- One row per product line with its ticket header (the ticket pickers, lists and open-item
-- rules read it on both engines).
create view View_Scgl_Gzd as
select m.GZD, p.Fstrstatus, m.fstrbilltype, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson,
       m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate, m.fbit4, m.FBIT5, m.YWD, m.fdblBillMoney,
       m.fstrPrintName, m.fstrFlow, m.fdbl1 as fdblCostMoney, m.fdbl2 as fdblGxCount, m.fstrManualID,
       m.fstr1 as fstrBillMemo, m.fstr3, m.fstr4,
       p.fintOrder, p.fbitFw, p.fstrCustomerID, p.fstrCustomerName, p.fstrProductID, p.fstrProductName,
       p.fstrProductStyle, p.fstr5, p.fdblYwdQty, p.fstr6,
       p.fdblProductQuantity, p.fstrproductUnit, p.fdblProductPrice, p.FdblProductMoney, p.fdatJhdate,
       p.FstrMemo, p.fdbl4, p.Fdbl1, p.Fdbl3, p.fstrYWD, p.fstrYwdXh, p.Fdbl5, p.Fdbl7, p.Fdbl6, p.Fdbl2,
       m.fstr1 as fMstr1, m.fstr2 as fMstr2, m.fstr3 as fMstr3, m.fstr4 as fMstr4,
       m.fdbl1 as fMdbl1, m.fdbl2 as fMdbl2, m.fstrStatus as fstrMstatus,
       coalesce(p.Fdbl1, 0) - coalesce(p.Fdbl3, 0) - coalesce(p.Fdbl7, 0) as fdblKc,
       m.fstrPrintID, m.fdatFinishDate, p.fstr7,
       coalesce(nullif(trim(m.fstShoujiNumber), ''),
                (select c.fstShoujiNumber from Customer c where c.fstrCustomerID = p.fstrCustomerID)) as fstShoujiNumber,
       case when t.fullShape then (select b.fstrBj from WorkBillControlGx b where b.GZD = m.GZD order by b.fintOrder, b.fintID limit 1)
            else p.fstrBj end as fstrBj,
       -- The ticket's order date, else its order's: a subquery whose column is a plain column keeps
       -- the declared date type for the reader (a coalesce over the two would read as text).
       (select d.fdatOrderDate
          from (select m.fdatOrderDate where m.fdatOrderDate is not null
                union all
                select o.fdatMakeDate from OperationMaster o where o.YWD = p.fstrYWD) d
         limit 1) as fdatOrderDate,
       m.fstrSpecial,
       case when t.fullShape then (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillDMGx g where g.GZD = m.GZD)
            else coalesce(p.fdblflty, 0) end as fdblflty,
       case when t.fullShape then (select coalesce(sum(d.FdblMoney), 0) from WorkBillDetail d where d.GZD = m.GZD)
            else coalesce(p.fdblzzty, 0) end as fdblzzty,
       case when t.fullShape then (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillPGx g where g.GZD = m.GZD)
            else coalesce(p.fdblygty, 0) end as fdblygty,
       case when t.fullShape then (select coalesce(sum(g.fdblCostMoney), 0) from WorkbillGx g where g.GZD = m.GZD)
            else coalesce(p.fdblgyty, 0) end as fdblgyty,
       case when t.fullShape then (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillDMGx g where g.GZD = m.GZD)
                                + (select coalesce(sum(d.FdblMoney), 0) from WorkBillDetail d where d.GZD = m.GZD)
                                + (select coalesce(sum(g.fdblCostMoney), 0) from WorkBillPGx g where g.GZD = m.GZD)
                                + (select coalesce(sum(g.fdblCostMoney), 0) from WorkbillGx g where g.GZD = m.GZD)
            else coalesce(p.fdblLSMoney, 0) end as fdblLSMoney
  from WorkBillMaster m
  join WorkbillProduct p on p.GZD = m.GZD
  join (select w.GZD, exists (select 1 from WorkBillControlGx b where b.GZD = w.GZD) as fullShape
          from WorkBillMaster w) t on t.GZD = m.GZD;
