-- Bill types that may be copied to a new bill ("复制"): the key column (bill type code), the
-- master and detail tables the caller names, and the server function that copies one bill.
-- Only the rows here may be copied; a document adds its row in its own migration.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create table Base_CopyBillKind (
    fstrKeyField     varchar(3) primary key,
    fstrMasterTable  varchar(30) not null,
    fstrDetailTable  varchar(30) not null,
    fstrFunction     varchar(60) not null
);
