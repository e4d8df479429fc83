-- Drivers of the delivery vehicles: Drivers is the two-digit serial of the
-- list, DriverCount the number plate, fstr1 the telephone.
create table Driver (
    Drivers      text not null primary key,
    DriverName   text,
    DriverCount  text,
    fstr1        text
);
