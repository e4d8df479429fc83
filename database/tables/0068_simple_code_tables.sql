-- The simple edition's code tables edited in its code-table editor that no earlier version has:
-- the pre-press and the printing process names its job ticket offers in its drop-downs.
-- Codes are four-digit serials drawn by the editor.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create table PreProcedure (
    fstrGxId    varchar(20) not null primary key,
    fstrGxName  varchar(50)
);

create table PressWork (
    fstrGxId    varchar(20) not null primary key,
    fstrGxName  varchar(50)
);
