-- Payables: a hand change of a supplier's opening payable ("期初应付") moves the opening row of the
-- basis then in force, which the log now records. Receivables: the ageing and by-month reports
-- read the un-invoiced figure from per-customer running sums kept by triggers, and the open
-- items from narrow partial indexes. Payables: the uncleared list and the receipt lines not
-- invoiced as plain selects a list can page with a cursor.
-- See README.md, Receivables reports and Payables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_receipt_basis.sql
-- needs: functions/cwgl_payment_basis.sql
update Cwgl_AlterWqLog
   set fstrBasis = case when fstrSide = '应付' then cwgl_payment_basis() else cwgl_receipt_basis() end
 where fstrBasis is null;

-- ---------------------------------------------------------------------------------------------
-- Receivables: the un-invoiced figure by month (Cwgl_YskMonth), kept by triggers on the bills
-- that move it. Each change of a bill takes out what its old row counted (when it was audited)
-- and puts in what its new row counts (when it is audited), so an audit, an un-audit, a change
-- of the amount, the date or the customer and a deletion keep the months exact.
-- ---------------------------------------------------------------------------------------------
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_opening_date_ysk.sql
-- needs: views/cwgl_calcysk.sql
-- The months of the bills already there, from the postings themselves.
insert into Cwgl_YskMonth (fstrCustomerID, fdatMonth, fdblQp)
select v.fstrCustomerid, date_trunc('month', v.fdatMakedate), sum(v.fdblQpSigned)
  from cwgl_calcysk v
 where coalesce(v.fbitIscheck, 0) <> 0 and v.fstrBillType in ('送货单', '退货单', '销售发票', '发票调整')
   and v.fstrCustomerid is not null and v.fdatMakedate is not null
 group by 1, 2
having sum(v.fdblQpSigned) <> 0;

-- The open notes and the receipts' unused advances as the ageing reads them: by customer, with
-- their dates and open amounts in the index (the part of each table still open).
create index if not exists OWarehouseMaster_OpenItems on OWarehouseMaster (fstrCustomerID, fdatMakeDate)
    include (fdatJsdate, fdblwq2) where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fdblwq2, 0) <> 0;
create index if not exists SaleSettleMaster_OpenAdvances on SaleSettleMaster (fstrCustomerID, fdatMakeDate)
    include (fdbl4) where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 and coalesce(fdbl4, 0) <> 0;
