-- Part names offered by the part-name drop-down of the quotation and job-ticket content editors.
-- Every new part name goes in once; words are stored trimmed, so the key keeps them unique.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create table bjmemo (
    fstrmemo varchar(50) not null primary key
);
