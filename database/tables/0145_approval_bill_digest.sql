-- An approval request remembers the bill it approved: a digest of the bill's header and lines as
-- they stood at the hand-off. The request counts only while the bill still gives that digest.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table CheckBillRequest add column fstrBillDigest varchar(64);
