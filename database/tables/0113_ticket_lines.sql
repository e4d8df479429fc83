-- Beside each job ticket's stored figures, its product lines with what their share of the ticket's
-- figures depends on: the line's part of the ticket's money, its place among the ticket's lines,
-- and the columns the per-line profit statistics show. A year by printed item is then one range
-- over these rows by finished day, joined to the year's ticket figures, instead of every product
-- line of the year's tickets looked up and ranked again. The full edition keeps them with the
-- figures (../postgres/0113_ticket_lines.sql); the simple edition has no profit reports and leaves
-- them empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- fdblRatio: the line's money over the ticket's (absolute values; an equal part each when the
-- lines have no money), unrounded; fintRank 1 for the ticket's first line (the lowest fintOrder),
-- which takes the rounding rest; fintLines the ticket's number of lines. fdatFinished as the
-- ticket's stored figures hold it; the line's own customer name (null when it has none).
create table Cwgl_TicketLines (
    GZD                 varchar(15) not null,
    fintOrder           integer not null,
    fdatFinished        timestamp(0),
    fdblRatio           numeric,
    fintRank            integer not null,
    fintLines           integer not null,
    fstrProductID       varchar(50),
    fstrProductName     varchar(100),
    fstrProductStyle    varchar(50),
    fdblProductQuantity numeric(18,4),
    fstrproductUnit     varchar(50),
    fdblProductPrice    numeric(18,4),
    fstrCustomerName    varchar(100),
    primary key (GZD, fintOrder)
);
create index Cwgl_TicketLines_Finished on Cwgl_TicketLines (fdatFinished);
