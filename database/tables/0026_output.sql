-- Output reports with piece wages: one output row per operator and report (WorkerQty), the
-- counter its row numbers come from, and the reported quantity of the job ticket's process rows.
-- Quantities, rates and wages keep six decimals; the window writes four.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table WorkerQty (
    wwd               varchar(50) not null primary key,
    FstrTeamID        varchar(15),
    fstrWorkerID      varchar(50),
    fstrWorkerName    varchar(50),
    fdatWorkdate      timestamp(0),
    Fstrgx            varchar(50),
    Fstrproductid     varchar(50),
    fstrproductname   varchar(50),
    Fstrproductstyle  varchar(50),
    Fdblproductqty    numeric(18,6),
    Fdblproductprice  numeric(18,6),
    Fdblproductmoney  numeric(18,6),
    Fdblqty           numeric(18,6),
    Fdblwageprice     numeric(18,6),
    Fdblwage          numeric(18,6),
    Fstr1             varchar(50),
    Fstr2             varchar(50),
    Fstr3             varchar(50),
    Fstr4             varchar(50),
    Fstr5             varchar(50),
    Fdbl1             numeric(18,6),
    Fdbl2             numeric(18,6),
    Fdbl3             numeric(18,6),
    Fdbl4             numeric(18,6),
    Fdbl5             numeric(18,6),
    fbitFlag          smallint default 0
);

-- The recompute of a ticket's part and process sums these rows; the output list reads a ticket's.
create index WorkerQty_Ticket on WorkerQty (FstrTeamID, Fstrgx, Fstr1);
create index WorkerQty_Worker on WorkerQty (fstrWorkerID, fdatWorkdate);

-- The last output row number handed out; its one row is locked by the confirm that draws it, so
-- two workstations never draw the same number.
create table WorkerQtyCounter (
    fintID    integer not null primary key,
    fintLast  bigint not null default 0
);

insert into WorkerQtyCounter (fintID, fintLast) values (1, 0);

-- The quantity reported so far on a process row (the sum of its part's and process's output
-- rows); the prepress rows' fdbl1 already holds their planned count.
alter table WorkBillDMGx add column fdblSbQty numeric(18,6) default 0;
alter table WorkBillPGx add column fdblSbQty numeric(18,6) default 0;
alter table WorkbillGx add column fdblSbQty numeric(18,6) default 0;
