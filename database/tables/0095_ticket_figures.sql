-- Each job ticket's cost figures kept as one row, so the profit reports over a year read a row per
-- ticket instead of every delivery line, ledger movement, receipt and part of its tickets. The
-- full edition keeps them current when a transaction that touches a ticket commits
-- (../postgres/0095_ticket_figures.sql); the simple edition has no profit reports and leaves them
-- empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The columns of cwgl_ticket_costs (README.md, Ticket profit): sales without tax less returns,
-- material, outsourcing, staff payments, sheet and corrugated area; null where the ticket has no
-- row of that source. Unscaled, so a stored sum is the computed sum exactly.
create table Cwgl_TicketFigures (
    GZD    varchar(15) not null primary key,
    money  numeric,
    cl     numeric,
    fw     numeric,
    staff  numeric,
    a2     numeric,
    a3     numeric
);

-- The tickets a transaction has touched (fintTx its id), worked again when it commits.
create table Cwgl_TicketFiguresStale (
    fintTx  bigint not null,
    GZD     varchar(15) not null,
    primary key (fintTx, GZD)
);
