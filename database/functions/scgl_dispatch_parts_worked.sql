-- The part columns of a set of tickets, by trimmed part name (a row without a part name names no
-- part the list could look up): the one place they are worked.
create or replace function scgl_dispatch_parts_worked(gzds varchar[])
returns table (GZD varchar, fstrBj varchar, Fstr2 varchar, fstrMatNames text) as $$
    select c.GZD::varchar, trim(c.fstrBj)::varchar, ((array_agg(c.Fstr2 order by c.fintOrder, c.fintID))[1])::varchar,
           string_agg(nullif(trim(c.fstrMatNAME), ''), ',' order by c.fintOrder, c.fintID)
      from WorkBillControlGx c
     where c.GZD = any(gzds) and trim(c.fstrBj) is not null
     group by c.GZD, trim(c.fstrBj);
$$ language sql stable;
