-- The receivables ageing, the receipt lines not invoiced and their footers read less: the
-- un-invoiced receivable per customer from a running total, and the lines open to invoicing
-- that have a stock count from their own index. The figures are unchanged (see README.md,
-- Receivables reports and Payables reports).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- receivables: the un-invoiced figure per customer ----

insert into Cwgl_YskQpTotal (fstrCustomerID, fdblQp)
select m.fstrCustomerID, sum(m.fdblQp)
  from Cwgl_YskMonth m
 group by m.fstrCustomerID;

-- The months from a given one on, for the part of the totals made after the closing month.
create index Cwgl_YskMonth_Month on Cwgl_YskMonth (fdatMonth) include (fstrCustomerID, fdblQp);

-- ---- payables: the receipt lines not invoiced ----

-- The list of receipt lines not invoiced keeps the lines with a stock count above 0: those of
-- them open to invoicing at a tolerance up to 1 have their own index, so the list and its
-- footer's count and sum read only them (not every line open by quantity, most of which may
-- have no count). The statistics give the planner the real share of lines with a count.
create index IWarehouseDetail_NotInvoicedStock on IWarehouseDetail (RKD, fintOrder)
    include (fdblProductQuantity, fdblKpQuantity, fdblxs2, fdblsl, fdblProductMoney)
    where (round(fdblProductQuantity, 2) > round(coalesce(fdblKpQuantity, 0), 2) + round(coalesce(fdblxs2, 0), 2)
           or round(fdblProductQuantity, 2) < 0)
      and coalesce(fdblsl, 0) > 0;
create statistics if not exists IWarehouseDetail_Count on (coalesce(fdblsl, 0)) from IWarehouseDetail;
analyze IWarehouseDetail;
analyze Cwgl_YskQpTotal;
