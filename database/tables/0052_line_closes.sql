-- Lines closed by hand in the open-task lists ("调整"): one row per closed line, by kind (which
-- list the line leaves), bill and line number, with who closed it and when. A close never changes
-- the line's own figures, so audits and un-audits that recompute them keep it (see
-- ../postgres/README.md, Closed lines).
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table Base_WqClose (
    fstrKind               varchar(10) not null,
    fstrBill               varchar(30) not null,
    fintLine               integer not null,
    fstrUser               varchar(30),
    fdatTime               timestamp(0),
    primary key (fstrKind, fstrBill, fintLine)
);

-- A delivery line made from a finished-goods receipt line ("PKD") names the receipt here and its
-- line in FstrSrcOrder; FstrSrcId keeps the job ticket the goods were made on.
alter table OWarehouseDetail add column fstrSrcKey varchar(30);

-- The reason recorded for an acknowledgement that came back unsigned (the sign-back's "原因"); fstr9
-- keeps the customer attribute the note took from its customer.
alter table OWarehouseMaster add column fstrReplyReason varchar(200);
