-- The definition files of functions, views and triggers (functions/, views/, triggers/) that the
-- database holds, each by its path and the hash of the text applied: after the numbered
-- migrations the migrator applies a file whose text differs (see README.md, Definitions).
-- Statements end with a semicolon at the end of a line (see ../README.md).
create table schema_definition (
    name varchar(200) not null primary key,
    hash varchar(64) not null,
    applied_at varchar(19) not null
);
