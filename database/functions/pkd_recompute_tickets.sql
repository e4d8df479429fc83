-- The received quantity of the ticket lines a receipt names: each ticket line (ticket, product,
-- size; the lowest line order when the ticket has the product twice) gets the sum of the audited
-- receipt lines naming it. Recomputed under a lock of the ticket line, so two receipts audited at
-- once both count.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function pkd_recompute_tickets(djh varchar) returns void as $$
declare
    road text;
    k record;
    line integer;
begin
    road := audit_road_open();
    for k in select distinct trim(d.fstr1) as gzd, trim(d.fstrProductID) as item,
                    coalesce(trim(d.fstrProductStyle), '') as style
               from ProductIWDetail d
              where d.PKD = djh and trim(coalesce(d.fstr1, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
              order by 1, 2, 3 loop
        select p.fintOrder into line
          from WorkbillProduct p
         where p.GZD = k.gzd and trim(p.fstrProductID) = k.item and coalesce(trim(p.fstrProductStyle), '') = k.style
         order by p.fintOrder limit 1
           for update;
        if line is null then
            continue;
        end if;
        update WorkbillProduct p
           set Fdbl1 = (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0)
                          from ProductIWDetail d
                          join ProductIWMaster m on m.PKD = d.PKD
                         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstr1) = k.gzd
                           and trim(d.fstrProductID) = k.item and coalesce(trim(d.fstrProductStyle), '') = k.style)
         where p.GZD = k.gzd and p.fintOrder = line;
    end loop;
    perform audit_road_close(road);
end
$$ language plpgsql;
