-- By supplier: je1 the bills' money, je3 their open figure, je2 = je1 − je3 (paid).
create or replace function cggl_analysis_by_supplier(kind varchar, sid varchar, startDate varchar, endDate varchar)
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select b.fstrSupplyID, max(b.fstrSupplyName)::varchar, round(sum(b.je1), 4), round(sum(b.je1) - sum(b.je3), 4),
           round(sum(b.je3), 4)
      from cggl_analysis_bills(kind, sid, startDate, endDate) b
     group by b.fstrSupplyID
     order by b.fstrSupplyID;
$$ language sql stable;
