-- Every bill header refuses the delete of an audited bill through one function,
-- audited_bill_delete_guard (functions/audited_bill_delete_guard.sql). The guard function the
-- transfers and adjustments had goes; its two triggers go with it and are made again on the new
-- function from their definition files.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop function if exists cwgl_single_bill_delete_guard() cascade;
