-- The delivery lines not yet invoiced: taxed lines of audited notes made before enddate whose
-- quantity (2 decimals) times tol exceeds the invoiced and the returned quantity (each 2
-- decimals) together, as the invoice's pull from a note counts them (a line returned in full
-- waits for no invoice), not closed by hand (kind "CKD"); viewstype '1' keeps the customers user
-- uid may see (CustomerPower). By note and line.
create or replace function SP_Sale_Rpt_WkpBill(uid varchar, viewstype varchar, enddate timestamp, tol numeric default 1)
    returns table (CKD varchar, fintOrder integer, fdatMakeDate timestamp, fstrMakePerson varchar,
                   fstrCustomerID varchar, fstrCustomerName varchar, fstrSalePerson varchar, fstrProductID varchar,
                   fstrProductName varchar, fstrProductStyle varchar, fstrProductBatch varchar,
                   fdblProductQuantity numeric, fstrproductUnit varchar, fstrobligate1 numeric,
                   fdblProductPrice numeric, fdblProductMoney numeric, fstrMemo varchar) as $$
select m.CKD::varchar, d.fintOrder::integer, m.fdatMakeDate::timestamp, m.fstrMakePerson::varchar,
       m.fstrCustomerID::varchar, m.fstrCustomerName::varchar, m.fstrSalePerson::varchar, d.fstrProductID::varchar,
       d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fstrProductBatch::varchar,
       d.fdblProductQuantity::numeric, d.fstrproductUnit::varchar, coalesce(d.fstrobligate1, 0)::numeric,
       d.fdblProductPrice::numeric, d.fdblProductMoney::numeric, d.fstrMemo::varchar
  from OWarehouseMaster m
  join OWarehouseDetail d on d.CKD = m.CKD
 where coalesce(m.fbitIsCheck, 0) <> 0 and m.fdatMakeDate < enddate
   and coalesce(d.fdblsl, 0) > 0
   and round(coalesce(d.fdblProductQuantity, 0), 2) * tol
       > round(coalesce(d.fstrobligate1, 0), 2) + round(coalesce(d.Fdblwidth, 0), 2)
   and not exists (select 1 from Base_WqClose w where w.fstrKind = 'CKD' and w.fstrBill = d.CKD and w.fintLine = d.fintOrder)
   and (coalesce(viewstype, '0') <> '1'
        or m.fstrCustomerID in (select p.fstrCPID from CustomerPower p where p.fstrUserid = uid))
 order by m.CKD, d.fintOrder
$$ language sql stable;
