-- The sales side of the employee performance report stored per bill, so a year reads one row per
-- audited delivery note or invoice instead of its lines, its payments and a theoretical-cost
-- look-up per line. The full edition keeps the rows equal to the worked figures whenever a
-- transaction that touches a source commits (../postgres/0115_performance_sales_stored.sql); the
-- simple edition has no such report and leaves the table empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Per audited bill of a kind ("SH" delivery note, "FP" sales invoice): its make date, its trimmed
-- salesman, its amount (fdblBillMoney), what is paid on it (a note: the audited receipts' part; an
-- invoice: its fdblSkMoney), a note's audited invoices' share (counted only on the "销售发票"
-- basis) and the theoretical cost of its lines that came from a job ticket. Unscaled, so a stored
-- sum is the worked sum exactly.
create table Sale_BillSalesFigures (
    fstrKind          varchar(2) not null,
    fstrBillNo        varchar(15) not null,
    fdatMakeDate      timestamp(0),
    fstrSalePerson    varchar(50) not null,
    fdblSales         numeric not null,
    fdblPaid          numeric not null,
    fdblInvoicePaid   numeric not null,
    fdblTheoryCost    numeric not null,
    primary key (fstrKind, fstrBillNo)
);
