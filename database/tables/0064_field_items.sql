-- The field items a job ticket's process panel adds to a process group take their two-digit
-- numbers from the group row: fintItemLast is the last number handed out, so a number once used
-- is never given again (a process row stores its values by item id, and a deleted item's stored
-- values must not turn up in a later item).
-- Statements end with a semicolon at the end of a line (see ../README.md).
alter table gxb add column fintItemLast integer;
