-- The job tickets finished (audited) in the range, by their check date.
create or replace function cwgl_finished_tickets(startdate varchar, enddate varchar)
returns table (GZD varchar, fstrCustomerid varchar, fstrCustomerName varchar, fdatCheckDate timestamp) as $$
    select w.GZD::varchar, w.fstrCustomerid::varchar, w.fstrCustomerName::varchar, w.fdatCheckDate::timestamp
      from WorkBillMaster w, cwgl_day_range(startdate, enddate) r
     where coalesce(w.fbitIsCheck, 0) <> 0 and w.fdatCheckDate >= r.s and w.fdatCheckDate < r.e;
$$ language sql stable set jit = off;
