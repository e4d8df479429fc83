-- By buyer, the same figures.
create or replace function cggl_analysis_by_buyer(kind varchar, sid varchar, startDate varchar, endDate varchar)
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select b.buyer, round(sum(b.je1), 4), round(sum(b.je1) - sum(b.je3), 4), round(sum(b.je3), 4)
      from cggl_analysis_bills(kind, sid, startDate, endDate) b
     group by b.buyer
     order by b.buyer;
$$ language sql stable;
