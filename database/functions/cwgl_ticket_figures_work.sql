-- At commit: the tickets this transaction marked stale, their buckets locked (in one order) and
-- read after the lock: each one's stored figures and lines replaced by those worked now (a deleted
-- ticket's go); then the touched dates' common fees.
create or replace function cwgl_ticket_figures_work() returns void as $$
declare
    gzds varchar[];
    tickets varchar[];
begin
    with d as (
        delete from Cwgl_TicketFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.GZD)
    select array_agg(d.GZD) filter (where d.GZD <> '') into gzds from d;
    if gzds is not null then
        perform pg_advisory_xact_lock(hashtext('Cwgl_TicketFigures'), x.h)
           from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
        tickets := array(select w.GZD from WorkBillMaster w where w.GZD = any(gzds));
        delete from Cwgl_TicketFigures f where f.GZD = any(gzds);
        insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3, fdatFinished, fstrCustomerid, fstrCustomerName)
        select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3,
               case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end, w.fstrCustomerid, w.fstrCustomerName
          from WorkBillMaster w
          join cwgl_ticket_costs_worked(tickets) c on c.GZD = w.GZD
         where w.GZD = any(gzds);
        delete from Cwgl_TicketLines l where l.GZD = any(gzds);
        insert into Cwgl_TicketLines (GZD, fintOrder, fdatFinished, fdblRatio, fintRank, fintLines, fstrProductID,
                                      fstrProductName, fstrProductStyle, fdblProductQuantity, fstrproductUnit,
                                      fdblProductPrice, fstrCustomerName)
        select l.* from cwgl_ticket_lines_worked(tickets) l;
    end if;
    perform cwgl_common_fees_work();
end
$$ language plpgsql;
