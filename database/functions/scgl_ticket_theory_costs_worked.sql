-- Per job ticket of the set, item and size: the theoretical cost per unit (Σ the lines' shares of
-- cwgl_ticket_theories ÷ Σ their quantity, null without quantity) and the item's average of it
-- over its sizes.
create or replace function scgl_ticket_theory_costs_worked(gzds varchar[])
returns table (GZD varchar, fstrProductID varchar, fstrProductStyle varchar, fdblPrice numeric, fdblItemPrice numeric) as $$
    select u.gzd::varchar, u.pid::varchar, u.style::varchar, u.price, avg(u.price) over (partition by u.gzd, u.pid)
      from (select t.GZD as gzd, t.fstrProductID as pid, t.fstrProductStyle as style,
                   sum(t.fdblMoney) / nullif(sum(coalesce(t.fdblProductQuantity, 0)), 0) as price
              from cwgl_ticket_theories(gzds) t
             group by 1, 2, 3) u;
$$ language sql stable;
