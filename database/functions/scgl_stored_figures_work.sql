-- At commit: the touched day-and-ticket keys, tickets, notes' paid figures and bills worked again.
-- The bills are those marked, the notes whose paid figures are worked again
-- and the bills reading the theoretical costs of the tickets worked again; all their keys are
-- locked at once in one order, and the bills are worked last, from the costs and paid figures just
-- written.
create or replace function scgl_stored_figures_work() returns void as $$
declare
    dts varchar[];
    gzds varchar[];
    ckds varchar[];
    shs varchar[];
    fps varchar[];
begin
    with d as (
        delete from Scgl_StoredFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint
        returning s.fstrKind, s.fstrKey)
    select array_agg(d.fstrKey) filter (where d.fstrKind = 'dt'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'gzd'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'ckd'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'sh'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'fp')
      into dts, gzds, ckds, shs, fps
      from d;
    if gzds is not null then
        select coalesce(shs, '{}') || coalesce(array_agg(b.fstrBillNo) filter (where b.fstrKind = 'SH'), '{}'),
               coalesce(fps, '{}') || coalesce(array_agg(b.fstrBillNo) filter (where b.fstrKind = 'FP'), '{}')
          into shs, fps
          from sale_bills_of_tickets(gzds) b;
    end if;
    if ckds is not null then
        shs := coalesce(shs, '{}') || array(select k from unnest(ckds) k where length(k) <= 15);
    end if;
    shs := array(select distinct k from unnest(shs) k);
    fps := array(select distinct k from unnest(fps) k);
    perform pg_advisory_xact_lock(hashtext('Scgl_StoredFigures'), x.h)
       from (select distinct abs(hashtext(k.k) % 1024) as h
               from (select 'month' || substr(u, 1, 7) from unnest(dts) u
                     union all select 'gzd' || u from unnest(gzds) u
                     union all select 'ckd' || u from unnest(ckds) u
                     union all select 'sh' || u from unnest(shs) u
                     union all select 'fp' || u from unnest(fps) u) k(k)
              order by 1) x;
    if dts is not null then
        perform scgl_output_keys_work(dts);
    end if;
    if gzds is not null then
        delete from Scgl_TicketTheoryCost t where t.GZD = any(gzds);
        insert into Scgl_TicketTheoryCost (GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice)
        select t.GZD, t.fstrProductID, t.fstrProductStyle, t.fdblPrice, t.fdblItemPrice
          from scgl_ticket_theory_costs_worked(gzds) t;
    end if;
    if ckds is not null then
        delete from Sale_NotePaidFigures p where p.CKD = any(ckds);
        insert into Sale_NotePaidFigures (CKD, fdblReceipts, fdblInvoices)
        select p.CKD, p.fdblReceipts, p.fdblInvoices from sale_note_paid_figures_worked(ckds) p;
    end if;
    if cardinality(shs) > 0 then
        perform sale_bill_sales_figures_work('SH', shs);
    end if;
    if cardinality(fps) > 0 then
        perform sale_bill_sales_figures_work('FP', fps);
    end if;
end
$$ language plpgsql;
