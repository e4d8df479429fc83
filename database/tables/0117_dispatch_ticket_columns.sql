-- What the dispatch list shows of each job ticket's product lines and parts, kept per ticket so the
-- list reads them by key instead of grouping every product line of every waiting ticket each time
-- it opens. The full edition keeps them (../postgres/0117_dispatch_ticket_columns.sql); the simple
-- edition has no dispatch list and leaves them empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Per ticket with product lines: their names joined by "," in line order, the first line's size
-- and the earliest due day.
create table Scgl_DispatchTicketProducts (
    GZD              varchar(15) not null primary key,
    fstrProductNames text,
    fstrProductStyle varchar(50),
    fdatJhdate       timestamp(0)
);

-- Per ticket and trimmed part name: the first row's size (by row order, then id) and the row
-- materials that are not empty, trimmed and joined by "," in the same order.
create table Scgl_DispatchTicketParts (
    GZD          varchar(15) not null,
    fstrBj       varchar(50) not null,
    Fstr2        varchar(50),
    fstrMatNames text,
    primary key (GZD, fstrBj)
);
