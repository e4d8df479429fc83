-- How far purchase order p_djh orders a material of a job ticket away from what the ticket
-- needs: for each ticket, material and size its lines name (FstrsrcID), the ordered quantity
-- against the material quantity of the ticket (WorkBillDetail), the largest difference either way in
-- the unit of the material. 0 when no line names a ticket that needs its material.
create or replace function approval_ticket_quantity_deviation(p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    select max(abs(g.qty - (select sum(coalesce(w.fdblProductQuantity, 0)) from WorkBillDetail w
                             where w.GZD = g.gzd and trim(w.fstrProductID) = g.pid
                               and coalesce(trim(w.fstrProductStyle), '') = g.style))) into dev
      from (select trim(d.FstrsrcID) as gzd, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                   sum(coalesce(d.fdblProductQuantity, 0)) as qty
              from StockOrderDetail d
             where d.SOD = p_djh and trim(coalesce(d.FstrsrcID, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
             group by trim(d.FstrsrcID), trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), '')) g;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;
