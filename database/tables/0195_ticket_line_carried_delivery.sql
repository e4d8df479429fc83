-- A job ticket line copied from another ticket in the simple edition carries what the source had
-- delivered (Fdbl3), so its delivery push hands over only the rest. The carried part is kept
-- beside it: the delivered quantity is the carried part plus the audited deliveries of the line.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table WorkbillProduct add column fdblCarriedDelivered numeric(18,4) default 0;
