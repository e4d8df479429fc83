-- The payable and the un-invoiced figure of one supplier at the end of day d.
create or replace function cwgl_yfk_balance(sid varchar, stype varchar, d date, out payable numeric, out qp numeric) as $$
    select coalesce(round(sum(r.fdblAmount), 4), 0), coalesce(round(sum(r.fdblQp), 4), 0)
      from cwgl_yfk_rows(stype, sid) r
     where r.fdatMakeDate < d + 1;
$$ language sql stable;
