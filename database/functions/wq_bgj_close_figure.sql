-- A quotation line closed by hand ("BGJ") counts as fully taken into orders: its Fdbl1 is at least
-- its quantity. The close raises it once; every later write of the line (the orders' audit and
-- un-audit recompute it, a save rewrites it) keeps it raised while the close stands.
create or replace function wq_bgj_close_figure() returns trigger as $$
begin
    update BGJDetail set Fdbl1 = greatest(coalesce(Fdbl1, 0), coalesce(fdblProductQuantity, 0))
     where BGJ = new.fstrBill and fintOrder = new.fintLine;
    return null;
end
$$ language plpgsql;
