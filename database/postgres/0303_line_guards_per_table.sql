-- The audited-lines guards read the header's number straight from the written row: each line
-- table's trigger calls a function of its own (functions/<line>_AuditedLines.sql), and
-- bill_lines_guard only says the refusal. The one trigger function all the tables shared goes,
-- and with it the triggers that called it; the definition files make them again.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop function if exists bill_lines_guard() cascade;
