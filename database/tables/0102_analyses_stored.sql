-- Figures of the employee performance report and of the delivery-note statistics stored, so a
-- year reads a few rows per day, ticket or note instead of every output row, ticket line and
-- payment behind them. The full edition keeps them equal to the worked figures whenever a
-- transaction that touches a source commits (../postgres/0102_analyses_stored.sql); the simple
-- edition has neither report and leaves them empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The output reported per work day, worker card and worker name (trimmed): Σ piece wage and Σ
-- quantity × the cost price of the row's ticket, part and process. fintNo numbers a day's rows.
-- Unscaled, so a stored sum is the worked sum exactly.
create table Scgl_OutputDay (
    fdatDay         timestamp(0) not null,
    fintNo          integer not null,
    fstrWorkerID    varchar(50),
    fstrWorkerName  varchar(50),
    fdblWage        numeric,
    fdblMerit       numeric,
    primary key (fdatDay, fintNo)
);

-- A job ticket's theoretical cost per unit of each item and size it makes (Σ its share of the
-- ticket's theoretical cost ÷ Σ quantity; null without quantity), and the item's average over its
-- sizes.
create table Scgl_TicketTheoryCost (
    GZD               varchar(15) not null,
    fstrProductID     varchar(50) not null,
    fstrProductStyle  varchar(100) not null,
    fdblPrice         numeric,
    fdblItemPrice     numeric,
    primary key (GZD, fstrProductID, fstrProductStyle)
);

-- What audited receipts and invoices paid on a delivery note, by the note number their lines name
-- (trimmed): the receipts' write-offs and advances matched to it, and the invoices' shares (which
-- count only on the "销售发票" basis).
create table Sale_NotePaidFigures (
    CKD           varchar(50) not null primary key,
    fdblReceipts  numeric,
    fdblInvoices  numeric
);

-- The days, tickets and notes (fstrKind "day", "gzd", "ckd") a transaction (fintTx) has touched,
-- worked again when it commits.
create table Scgl_StoredFiguresStale (
    fintTx    bigint not null,
    fstrKind  varchar(10) not null,
    fstrKey   varchar(50) not null,
    primary key (fintTx, fstrKind, fstrKey)
);
