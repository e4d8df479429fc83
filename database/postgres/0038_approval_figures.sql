-- More of the figures the approval conditions name, worked out from the bill and the bills
-- before it (README.md, Approvals). A figure still not worked out stays absent, and a model in
-- force naming it stops the audit with the condition named.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The figures worked out so far (totals, discounts, credit limit, special customer, cost,
-- extra material) keep their function under a name of their own; approval_bill_figures below
-- adds to them.
drop function if exists approval_bill_figures(varchar,varchar);
