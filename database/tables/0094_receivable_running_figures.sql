-- The open-item hand changes record the basis in force when they were made (a change of a
-- supplier's or customer's opening figure moves the opening of that basis only).
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table Cwgl_AlterWqLog add column fstrBasis varchar(10);

-- The un-invoiced receivable ("欠票") each customer's audited bills moved in each month (made that
-- month): notes +, returns −, invoices −, "销售欠票" adjustments ±. Kept by the server as the
-- bills change (the full edition's triggers); the ageing reads the months before the closing
-- month from here and the closing month's bills themselves.
create table Cwgl_YskMonth (
    fstrCustomerID  varchar(50) not null,
    fdatMonth       timestamp(0) not null,
    fdblQp          numeric(18,4) not null,
    primary key (fstrCustomerID, fdatMonth)
);
