-- Receivables reports: the postings view gains the basis a row counts on and its signed amounts,
-- the opening rows and the open-figure alterations; the open items at a date (shared by every
-- list of open receivables), the customer statement, the statistics, the ageing and the
-- receivables by month made all read these.

create index if not exists OWarehouseMaster_CustomerMade on OWarehouseMaster (fstrCustomerID, fdatMakeDate);
create index if not exists SaleBillMaster_CustomerMade on SaleBillMaster (fstrCustomerID, fdatMakeDate);
create index if not exists SaleSettleMaster_CustomerMade on SaleSettleMaster (fstrCustomerID, fdatMakeDate);
