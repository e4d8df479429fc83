-- Payables: advance closes as their own postings; one declared type per column of the payable and
-- the receivable postings; speed of the payables reports and of the receivables ageing over years
-- of bills, with the same figures. See README.md, Payables and Receivables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The payable postings (as in 0076, every column in its order and of the type it had). Each
-- branch casts each column to that one type: where the branches differed (a supplier code of
-- varchar in the bills and text in the adjustments) the planner could not push a condition on the
-- column into the branches, so that one supplier's statement read every supplier's postings.
-- Closing a payment's unused advance is a row of its own ("预付款结清"): the money stays paid but
-- no longer stands against the payable, which rises by the remainder closed, on both bases.
drop view if exists cwgl_calcyfk;

create index if not exists Cwgl_AlterWqLog_Party on Cwgl_AlterWqLog (fstrPartyID);
