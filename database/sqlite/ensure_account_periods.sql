-- Adds the calendar-month periods of the bound year that are not there yet:
-- id yyyymm, first and last day of the month as yyyy-MM-dd hh.mm.ss text,
-- open; a month some other period already covers a day of is left to the
-- plant (periods never overlap). Bind the one parameter, year, as an integer; for a date in December
-- run it again with the next year. Not a migration: the program runs it at
-- start-up or when it creates a database. Keep apostrophes and colons
-- followed by a letter out of this text, comments included: the placeholder
-- parser of the database layer does not skip comments. The dates come from
-- datetime() for the same reason (no time literal).
with recursive
    y(yr) as (select cast(:year as integer)),
    m(n) as (select 1 union all select n + 1 from m where n < 12)
insert or ignore into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed)
select printf('%04d%02d', yr, n),
       datetime(printf('%04d-%02d-01', yr, n)),
       datetime(printf('%04d-%02d-01', yr, n), '+1 month', '-1 day'),
       0
  from y, m
 where not exists (select 1 from AccountPeriod a
                    where date(a.fdatStart) <= date(printf('%04d-%02d-01', yr, n), '+1 month', '-1 day')
                      and date(a.fdatEnd) >= date(printf('%04d-%02d-01', yr, n)));
