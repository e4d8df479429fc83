-- What audited notes delivered against each ticket line touched by note djh. A note line made
-- from the ticket ("GZD") or from one of its finished-goods receipts ("PKD", FstrSrcId the ticket)
-- counts on the ticket's first line of that item and style. A note line made from the sales order
-- ("YWD", FstrSrcId the order, FstrSrcOrder its line) counts on the ticket lines made from that
-- order line (fstrYWD, fstrYwdXh): in ticket and line order, each up to its quantity, the last one
-- taking what is left; its gift quantity goes to the first. The ticket lines are locked in key
-- order before anything is read, so two notes audited at once both count. Then the delivered
-- quantity fdbl5 of each receipt line the note names.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function ckd_recompute_tickets(djh varchar) returns void as $$
declare
    road text;
    gzds varchar[];
    ords integer[];
begin
    road := audit_road_open();
    -- The lines of the tickets and order lines the note names, reached from the note's own lines
    -- through the ticket's key and the order line's index: on a plant of years a scan of every
    -- ticket line against the note cost seconds. The exact match follows on these few.
    select coalesce(array_agg(k.gzd order by k.gzd, k.ord), '{}'), coalesce(array_agg(k.ord order by k.gzd, k.ord), '{}')
      into gzds, ords
      from (select w.GZD as gzd, w.fintOrder as ord
              from OWarehouseDetail x
              join WorkbillProduct w on w.GZD = trim(x.FstrSrcId)
             where x.CKD = djh and x.fstrSrcType in ('GZD', 'PKD')
            union
            select w.GZD, w.fintOrder
              from OWarehouseDetail x
              join WorkbillProduct w on trim(w.fstrYWD) = trim(x.FstrSrcId) and trim(w.fstrYwdXh) = trim(x.FstrSrcOrder)
             where x.CKD = djh and x.fstrSrcType = 'YWD' and trim(coalesce(x.FstrSrcId, '')) <> '') k;

    perform 1 from unnest(gzds, ords) k(gzd, ord)
      join WorkbillProduct w on w.GZD = k.gzd and w.fintOrder = k.ord
     where
           exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = w.GZD
                      and trim(x.fstrProductID) = trim(w.fstrProductID)
                      and coalesce(trim(x.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), ''))
        or exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType = 'YWD' and trim(coalesce(x.FstrSrcId, '')) <> ''
                      and trim(x.FstrSrcId) = trim(w.fstrYWD) and trim(x.FstrSrcOrder) = trim(w.fstrYwdXh))
     order by w.GZD, w.fintOrder
       for update of w;

    with lines as (
        select w.GZD as gzd, w.fintOrder as ord, trim(w.fstrProductID) as item,
               coalesce(trim(w.fstrProductStyle), '') as style, trim(coalesce(w.fstrYWD, '')) as ywd,
               trim(coalesce(w.fstrYwdXh, '')) as xh,
               w.fintOrder = (select min(p.fintOrder) from WorkbillProduct p
                               where p.GZD = w.GZD and trim(p.fstrProductID) = trim(w.fstrProductID)
                                 and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), ''))
                   as first_of_item
          from unnest(gzds, ords) k(gzd, ord)
          join WorkbillProduct w on w.GZD = k.gzd and w.fintOrder = k.ord
         where
               exists (select 1 from OWarehouseDetail x
                        where x.CKD = djh and x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = w.GZD
                          and trim(x.fstrProductID) = trim(w.fstrProductID)
                          and coalesce(trim(x.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), ''))
            or exists (select 1 from OWarehouseDetail x
                        where x.CKD = djh and x.fstrSrcType = 'YWD' and trim(coalesce(x.FstrSrcId, '')) <> ''
                          and trim(x.FstrSrcId) = trim(w.fstrYWD) and trim(x.FstrSrcOrder) = trim(w.fstrYwdXh))),
    direct as (
        select l.gzd, l.ord,
               coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) as qty,
               coalesce(sum(coalesce(d.fstrobligate2, 0)), 0) as gift
          from lines l
          join OWarehouseDetail d
            on l.first_of_item and d.fstrSrcType in ('GZD', 'PKD') and trim(d.FstrSrcId) = l.gzd
           and trim(d.fstrProductID) = l.item and coalesce(trim(d.fstrProductStyle), '') = l.style
          join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
         group by l.gzd, l.ord),
    ordered as (
        select trim(d.FstrSrcId) as ywd, trim(d.FstrSrcOrder) as xh,
               sum(coalesce(d.fdblProductQuantity, 0)) as qty, sum(coalesce(d.fstrobligate2, 0)) as gift
          from OWarehouseDetail d
          join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
         where d.fstrSrcType = 'YWD'
           and (trim(d.FstrSrcId), trim(d.FstrSrcOrder)) in (select l.ywd, l.xh from lines l where l.ywd <> '')
         group by trim(d.FstrSrcId), trim(d.FstrSrcOrder)),
    shared as (
        select s.gzd, s.ord, s.cap, coalesce(o.qty, 0) as total, coalesce(o.gift, 0) as total_gift,
               coalesce(sum(s.cap) over (partition by s.ywd, s.xh order by s.gzd, s.ord
                                         rows between unbounded preceding and 1 preceding), 0) as before,
               row_number() over (partition by s.ywd, s.xh order by s.gzd, s.ord) as n,
               count(*) over (partition by s.ywd, s.xh) as lines_of_order_line
          from (select w.GZD as gzd, w.fintOrder as ord, trim(w.fstrYWD) as ywd, trim(w.fstrYwdXh) as xh,
                       greatest(coalesce(w.fdblProductQuantity, 0), 0) as cap
                  from WorkbillProduct w
                 where (trim(w.fstrYWD), trim(w.fstrYwdXh)) in
                       (select l.ywd, l.xh from lines l where l.ywd <> '' and l.xh <> '')) s
          left join ordered o on o.ywd = s.ywd and o.xh = s.xh),
    allotted as (
        select s.gzd, s.ord,
               case when s.n = s.lines_of_order_line then greatest(s.total - s.before, 0)
                    else least(greatest(s.total - s.before, 0), s.cap) end as qty,
               case when s.n = 1 then s.total_gift else 0 end as gift
          from shared s)
    update WorkbillProduct w
       set Fdbl3 = coalesce(d.qty, 0) + coalesce(a.qty, 0),
           Fdbl7 = coalesce(d.gift, 0) + coalesce(a.gift, 0)
      from lines l
      left join direct d on d.gzd = l.gzd and d.ord = l.ord
      left join allotted a on a.gzd = l.gzd and a.ord = l.ord
     where w.GZD = l.gzd and w.fintOrder = l.ord
       and (l.first_of_item or a.gzd is not null);

    update ProductIWDetail r
       set fdbl5 = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                               from OWarehouseDetail d
                               join OWarehouseMaster m on m.CKD = d.CKD
                              where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcType = 'PKD'
                                and trim(d.fstrSrcKey) = r.PKD and trim(d.FstrSrcOrder) = r.fintOrder::text), 0)
     where r.PKD in (select trim(x.fstrSrcKey) from OWarehouseDetail x where x.CKD = djh and x.fstrSrcType = 'PKD')
       and exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType = 'PKD' and trim(x.fstrSrcKey) = r.PKD
                      and trim(x.FstrSrcOrder) = r.fintOrder::text);
    perform audit_road_close(road);
end
$$ language plpgsql;
