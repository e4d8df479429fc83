-- The receipt line view with fdbl5 the quantity delivered of the receipt line:
-- what the audited notes made from the line itself delivered (source "PKD" naming the line), and
-- a share of the rest of its ticket line's deliveries (the ticket line's Fdbl3, which counts the
-- notes made from the ticket, from the receipt window and from the order, less what was
-- delivered from its receipt lines by name). That rest goes to the audited receipt lines of the
-- ticket line oldest first (receipt number, line), each up to what it received less what its own
-- notes took; what exceeds them all is nobody's. A receipt line without a ticket counts its own
-- notes only.
create or replace view Kcgl_pkd_View as
with own as (
    select trim(n.fstrSrcKey) as pkd, trim(n.FstrSrcOrder) as line, sum(coalesce(n.fdblProductQuantity, 0)) as qty
      from OWarehouseDetail n
      join OWarehouseMaster nm on nm.CKD = n.CKD
     where coalesce(nm.fbitIsCheck, 0) <> 0 and n.fstrSrcType = 'PKD'
     group by 1, 2),
lines as (
    select d.PKD, d.fintOrder, trim(coalesce(d.fstr1, '')) as gzd, trim(coalesce(d.fstrProductID, '')) as item,
           coalesce(trim(d.fstrProductStyle), '') as style, coalesce(o.qty, 0) as own,
           case when coalesce(m.fbitIsCheck, 0) <> 0
                then greatest(coalesce(d.fdblProductQuantity, d.fddblProductQuantity, 0) - coalesce(o.qty, 0), 0)
                else 0 end as room
      from ProductIWDetail d
      join ProductIWMaster m on m.PKD = d.PKD
      left join own o on o.pkd = trim(d.PKD) and o.line = d.fintOrder::text),
shares as (
    select l.PKD, l.fintOrder, l.own, l.gzd, l.room,
           greatest(coalesce((select p.Fdbl3 from WorkbillProduct p
                               where p.GZD = l.gzd and trim(p.fstrProductID) = l.item
                                 and coalesce(trim(p.fstrProductStyle), '') = l.style
                               order by p.fintOrder limit 1), 0)
                    - sum(l.own) over (partition by l.gzd, l.item, l.style), 0) as rest,
           coalesce(sum(l.room) over (partition by l.gzd, l.item, l.style order by l.PKD, l.fintOrder
                                      rows between unbounded preceding and 1 preceding), 0) as before
      from lines l)
select m.PKD, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrWorkRatio, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstr1, m.Fstr2, m.fstrmemo as fstrBillMemo,
       coalesce(d.fstr2, d.fddstr2) as fddstr2, coalesce(d.fstr3, d.fdstr3) as fdstr3, d.fstr1 as fdstr1,
       d.fstr5 as fdstr5, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit,
       coalesce(d.fdblProductQuantity, d.fddblProductQuantity) as fddblProductQuantity, d.fdblxs1,
       d.Fdbl1 as fddbl1,
       cast(s.own + case when s.gzd = '' then 0 else least(s.room, greatest(s.rest - s.before, 0)) end
            as numeric(18,6)) as fdbl5,
       d.fdblProductPrice, d.fdblProductMoney, d.fdblslMoney, d.fstrgrrz, d.Fdbllength, d.fstrMemo,
       d.fstrMemo as fdstrMemo, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrorderNo, d.fstrpjh
  from ProductIWMaster m
  join ProductIWDetail d on d.PKD = m.PKD
  join shares s on s.PKD = d.PKD and s.fintOrder = d.fintOrder;
