-- The sales statement of one customer (its audited delivery and return lines over a period) and
-- the open bills at a settle date (the delivery notes or invoices of the receivables basis that are
-- not fully received), read from the one list of open receivable items.

create index if not exists ReOWarehouseMaster_CustomerMade on ReOWarehouseMaster (fstrCustomerID, fdatMakeDate);
