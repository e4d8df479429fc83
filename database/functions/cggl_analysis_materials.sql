-- Lines summed by material (byCategory false) or by category, split by supplier (sType "0") or
-- by buyer ("1") or not at all (anything else).
create or replace function cggl_analysis_materials(kind varchar, byCategory boolean, id varchar, sType varchar,
                                        startDate varchar, endDate varchar)
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select case when byCategory then null else l.product end::varchar,
           case when byCategory then l.psort end::varchar,
           case when sType = '0' then l.supplier end::varchar,
           case when sType = '1' then l.buyer end::varchar,
           round(sum(l.sl), 4), round(sum(l.je), 4)
      from cggl_analysis_lines(kind, id, startDate, endDate) l
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4;
$$ language sql stable;
