-- The lines of the same bills summed per item (grp 'I') or item category ('S'), split by
-- customer (sType "0"), by salesman ("1") or not at all: quantity, and money rounded to 2 decimals.
create or replace function sale_xsfx_items(kind varchar, grp varchar, sType varchar, startDate date, endDate date,
                                           uid varchar, viewstype varchar)
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select case when grp = 'I' then l.fstrproductname else '' end::varchar,
           case when grp = 'S' then l.PsortName else '' end::varchar,
           case when trim(coalesce(sType, '')) = '0' then l.fstrcustomername else '' end::varchar,
           case when trim(coalesce(sType, '')) = '1' then l.fstrSalePerson else '' end::varchar,
           sum(l.sl)::numeric, round(sum(l.je), 2)::numeric
      from sale_xsfx_lines(kind, startDate, endDate, uid, viewstype) l
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4;
$$ language sql stable;
