-- The item code of an order line is what a person enters on the order: a code changed to another
-- item (of another customer) after the hand-off makes the order no longer the one approved. Only
-- the first fill of an empty code by the audit of a follow-up leaves the approval standing: that
-- audit seals the requests that still matched again (functions/item_code_write_back.sql).
-- Statements end with a semicolon at the end of a line (see ../README.md).

delete from ApprovalWrittenBack where lower(fstrTable) = 'operationdetail' and lower(fstrColumn) = 'fstrproductid';
