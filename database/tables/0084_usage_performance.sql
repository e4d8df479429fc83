-- Material usage analysis and employee performance: the requisition movements of a period are
-- read by bill type and day. The rows on both engines are the same; the figures are the server's.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index Kcgl_CalcKc_TypeDay on Kcgl_CalcKc (fstrBillType, fdatDate);
