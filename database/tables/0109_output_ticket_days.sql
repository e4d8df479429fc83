-- The stored output of the employee performance report, one level finer: per work day, job ticket
-- and worker, so that saving one output row or repricing one ticket's cost rows works again only
-- that ticket's rows of the days it touches, and the day figures (Scgl_OutputDay) follow from
-- these for the workers concerned. The full edition keeps them at commit
-- (../postgres/0109_output_ticket_days.sql); the simple edition has no such report and leaves them
-- empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Per work day, trimmed ticket number ('' for an output row without one), worker card and trimmed
-- worker name: Σ piece wage and Σ quantity × the cost price of the row's ticket, part and process.
-- fintNo numbers the rows of a day and ticket. Unscaled, so a stored sum is the worked sum exactly.
create table Scgl_OutputTicketDay (
    fdatDay         timestamp(0) not null,
    GZD             varchar(15) not null,
    fintNo          integer not null,
    fstrWorkerID    varchar(50),
    fstrWorkerName  varchar(50),
    fdblWage        numeric,
    fdblMerit       numeric,
    primary key (fdatDay, GZD, fintNo)
);

-- A day's rows of one worker, summed into that worker's day figures; a month's days of one worker,
-- summed into that worker's month figures.
create index Scgl_OutputTicketDay_Worker on Scgl_OutputTicketDay (fdatDay, coalesce(fstrWorkerID, ''), coalesce(fstrWorkerName, ''));
create index Scgl_OutputDay_Worker on Scgl_OutputDay (coalesce(fstrWorkerID, ''), coalesce(fstrWorkerName, ''), fdatDay);

-- The per-month figures of each worker (Σ of the day rows of the month), read for the whole
-- months of a report's range.
create table Scgl_OutputMonth (
    fdatMonth       timestamp(0) not null,
    fintNo          integer not null,
    fstrWorkerID    varchar(50),
    fstrWorkerName  varchar(50),
    fdblWage        numeric,
    fdblMerit       numeric,
    primary key (fdatMonth, fintNo)
);
