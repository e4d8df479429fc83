-- The un-invoiced receivable ("欠票") of each customer summed over all its months, so the ageing
-- reads a row per customer instead of every month of every customer.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per customer: the sum of its rows of Cwgl_YskMonth (every month), kept by the server as
-- the months change (the full edition's triggers); the simple edition gets the table, unused.
create table Cwgl_YskQpTotal (
    fstrCustomerID  varchar(50) not null primary key,
    fdblQp          numeric not null
);
