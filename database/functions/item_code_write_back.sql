-- The item code a clerk picked on a finished-goods receipt (p_type 'PKD') or a delivery note
-- ('CKD') for a printed item that its job ticket, or the sales order before it, had only typed by
-- name is written back to that ticket line (with the size picked) and to the order line the ticket
-- line came from: the ticket's received and delivered quantities, its stock and every other figure
-- kept by item code then find the line. Only a line still without a code takes one. A receipt line
-- names its ticket line (FstrSrcOrder); a note line from a ticket, or a receipt line kept before
-- receipts named it, takes the ticket's first line without a code of the same name; a note line
-- from an order names its order line, and the ticket lines made from that order line follow it.
-- An order line's code is part of what an approval of the order covers; its first fill from empty
-- here is not a change of the order, so the order's requests that matched before still match.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function item_code_write_back(p_type varchar, djh varchar) returns void as $$
declare
    orders varchar[];
    held integer[];
    road text;
begin
    orders := array(select trim(d.FstrSrcId) from OWarehouseDetail d
                     where p_type = 'CKD' and d.CKD = djh and d.fstrSrcType = 'YWD'
                    union
                    select trim(w.fstrYWD) from WorkbillProduct w
                     where trim(coalesce(w.fstrYWD, '')) <> ''
                       and w.GZD in (select trim(d.fstr1) from ProductIWDetail d where p_type = 'PKD' and d.PKD = djh
                                     union
                                     select trim(d.FstrSrcId) from OWarehouseDetail d
                                      where p_type = 'CKD' and d.CKD = djh and d.fstrSrcType in ('GZD', 'PKD')));
    held := approval_requests_matching(orders);
    road := audit_road_open();
    if p_type = 'PKD' then
        update WorkbillProduct w
           set fstrProductID = s.item, fstrProductStyle = s.style
          from (select distinct on (g.gzd, g.ord) g.gzd, g.ord, g.item, g.style
                  from (select trim(d.fstr1) as gzd,
                               coalesce(case when trim(coalesce(d.FstrSrcOrder, '')) ~ '^[0-9]+$'
                                             then trim(d.FstrSrcOrder)::integer end,
                                        (select min(p.fintOrder) from WorkbillProduct p
                                          where p.GZD = trim(d.fstr1) and trim(coalesce(p.fstrProductID, '')) = ''
                                            and trim(p.fstrProductName) = trim(d.fstrProductName))) as ord,
                               trim(d.fstrProductID) as item, d.fstrProductStyle as style, d.fintOrder as line
                          from ProductIWDetail d
                         where d.PKD = djh and trim(coalesce(d.fstr1, '')) <> ''
                           and trim(coalesce(d.fstrProductID, '')) <> '') g
                 where g.ord is not null
                 order by g.gzd, g.ord, g.line) s
         where w.GZD = s.gzd and w.fintOrder = s.ord and trim(coalesce(w.fstrProductID, '')) = '';
    elsif p_type = 'CKD' then
        -- Lines from an order: the order line, then the ticket lines made from it.
        update OperationDetail o
           set FstrproductId = s.item
          from (select distinct on (trim(d.FstrSrcId), trim(d.FstrSrcOrder)) trim(d.FstrSrcId) as ywd,
                       trim(d.FstrSrcOrder) as ord, trim(d.fstrProductID) as item
                  from OWarehouseDetail d
                 where d.CKD = djh and d.fstrSrcType = 'YWD' and trim(coalesce(d.fstrProductID, '')) <> ''
                 order by trim(d.FstrSrcId), trim(d.FstrSrcOrder), d.fintOrder) s
         where o.YWD = s.ywd and o.fintOrder::text = s.ord and trim(coalesce(o.FstrproductId, '')) = '';
        update WorkbillProduct w
           set fstrProductID = s.item, fstrProductStyle = s.style
          from (select distinct on (trim(d.FstrSrcId), trim(d.FstrSrcOrder)) trim(d.FstrSrcId) as ywd,
                       trim(d.FstrSrcOrder) as ord, trim(d.fstrProductID) as item, d.fstrProductStyle as style
                  from OWarehouseDetail d
                 where d.CKD = djh and d.fstrSrcType = 'YWD' and trim(coalesce(d.fstrProductID, '')) <> ''
                 order by trim(d.FstrSrcId), trim(d.FstrSrcOrder), d.fintOrder) s
         where trim(w.fstrYWD) = s.ywd and trim(w.fstrYwdXh) = s.ord and trim(coalesce(w.fstrProductID, '')) = '';
        -- Lines from a ticket, or from a receipt of it: the ticket's first line of the name.
        update WorkbillProduct w
           set fstrProductID = s.item, fstrProductStyle = s.style
          from (select distinct on (g.gzd, g.ord) g.gzd, g.ord, g.item, g.style
                  from (select trim(d.FstrSrcId) as gzd,
                               (select min(p.fintOrder) from WorkbillProduct p
                                 where p.GZD = trim(d.FstrSrcId) and trim(coalesce(p.fstrProductID, '')) = ''
                                   and trim(p.fstrProductName) = trim(d.fstrProductName)) as ord,
                               trim(d.fstrProductID) as item, d.fstrProductStyle as style, d.fintOrder as line
                          from OWarehouseDetail d
                         where d.CKD = djh and d.fstrSrcType in ('GZD', 'PKD')
                           and trim(coalesce(d.FstrSrcId, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
                           and not exists (select 1 from WorkbillProduct x
                                            where x.GZD = trim(d.FstrSrcId) and trim(x.fstrProductID) = trim(d.fstrProductID))) g
                 where g.ord is not null
                 order by g.gzd, g.ord, g.line) s
         where w.GZD = s.gzd and w.fintOrder = s.ord and trim(coalesce(w.fstrProductID, '')) = '';
    end if;
    -- The order line a ticket line named by the bill came from takes the code the line now has.
    update OperationDetail o
       set FstrproductId = trim(w.fstrProductID)
      from WorkbillProduct w
     where w.GZD in (select trim(d.fstr1) from ProductIWDetail d where p_type = 'PKD' and d.PKD = djh
                     union
                     select trim(d.FstrSrcId) from OWarehouseDetail d
                      where p_type = 'CKD' and d.CKD = djh and d.fstrSrcType in ('GZD', 'PKD'))
       and trim(coalesce(w.fstrProductID, '')) <> '' and trim(coalesce(w.fstrYWD, '')) <> ''
       and o.YWD = trim(w.fstrYWD) and o.fintOrder::text = trim(w.fstrYwdXh)
       and trim(coalesce(o.FstrproductId, '')) = '';
    perform audit_road_close(road);
    perform approval_reseal(held);
end
$$ language plpgsql;
