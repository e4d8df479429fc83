-- The common fee bills of the day range (the profit reports and the dashboard's profit chart),
-- fast over years of bills: each bill of the range reads its own lines, and each line looks its
-- ticket or receipt up by number. The range is a function's result, so the planner guesses
-- thousands of bills: hash joins over every requisition line, job ticket and purchase receipt,
-- once per call or per ticket for the common fees and a ticket's outsourcing, took seconds a month.
create or replace function cwgl_common_fees(startdate varchar, enddate varchar)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    select f.* from cwgl_day_range(startdate, enddate) r, cwgl_common_fee_bills(r.s, r.e) f;
$$ language sql stable set jit = off;
