-- A quotation line closed by hand ("BGJ") counts as fully taken into orders: its Fdbl1 is at least
-- its quantity. The close raises it once; every later write of the line (the orders' audit and
-- un-audit recompute it, a save rewrites it) keeps it raised while the close stands.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function wq_bgj_close_figure() returns trigger as $$
declare
    road text;
begin
    road := audit_road_open();
    update BGJDetail set Fdbl1 = greatest(coalesce(Fdbl1, 0), coalesce(fdblProductQuantity, 0))
     where BGJ = new.fstrBill and fintOrder = new.fintLine;
    perform audit_road_close(road);
    return null;
end
$$ language plpgsql;
