-- A job ticket's theoretical cost shared over its product lines by their money (equally when they
-- have none), each share rounded to cents with the rounding rest on the first line.
create or replace function cwgl_ticket_theory(gzd varchar)
returns table (fintOrder integer, fstrProductID varchar, fstrProductStyle varchar, fdblProductQuantity numeric,
               fdblMoney numeric) as $$
    select t.fintOrder, t.fstrProductID, t.fstrProductStyle, t.fdblProductQuantity, t.fdblMoney
      from cwgl_ticket_theories(array[$1]::varchar[]) t;
$$ language sql stable;
