-- Speed over years of bills (the profit reports and the dashboard's profit chart). The common
-- fees and a ticket's outsourcing were planned as hash joins over every requisition line, every
-- job ticket and every purchase receipt, once per call or per ticket (seconds for one month):
-- the date range is a function's result, so the planner guessed thousands of bills. Now each bill
-- of the range reads its own lines, and each line looks its ticket or receipt up by number. The
-- figures are those of 0080 unchanged.
create or replace function cwgl_common_fees(startdate varchar, enddate varchar)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    select f.* from cwgl_day_range(startdate, enddate) r, cwgl_common_fee_bills(r.s, r.e) f;
$$ language sql stable set jit = off;
