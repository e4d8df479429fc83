-- The job ticket list's view keeps the list's column contract: Fstrstatus (the same name as
-- fstrStatus, names are not case-sensitive) is the product line's status ("产品状态"), and the
-- header's state is read under its own name fstrMstatus. Until now that name gave the header's
-- state and the line's status came as fstrProductStatus, which goes; the other columns stay
-- as they were, in the same order.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop view if exists View_Scgl_Gzd;
