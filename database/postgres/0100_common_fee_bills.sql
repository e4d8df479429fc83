-- The common fee bills stored (Cwgl_CommonFeeBills, README.md, Ticket profit, Common fees) and kept
-- exact by the transactions that touch them, as the tickets' figures are (0095): a change of a
-- source of cwgl_common_fee_bills_worked (fee invoices, requisitions, their lines and ledger
-- movements, outsourcing receipts and their lines, and the job tickets whose numbers decide which
-- lines name no ticket) marks the make dates of the bills it touches, and when the transaction
-- commits the bills of those dates are worked again. A range's common fees are then an index
-- range scan over the stored bills. The alterations are worked for every altered ticket at once and
-- joined to the range's tickets by hash, instead of comparing every line of the altered bills with
-- an array of a year's tickets.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The bills worked from the sources keep 0091's definition under the name
-- cwgl_common_fee_bills_worked; cwgl_common_fee_bills (below), which cwgl_common_fees and so every
-- profit function calls, reads the stored bills.
alter function cwgl_common_fee_bills(timestamp, timestamp) rename to cwgl_common_fee_bills_worked;

-- The bills of every date so far.
insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
  from cwgl_common_fee_bills_worked('-infinity', 'infinity') f;

create function cwgl_common_fee_bills(s timestamp, e timestamp)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    select b.DJH::varchar, b.FstrFeeName::varchar, b.FDBLMONEY, b.fstrMemo::varchar, b.fstrMakePerson::varchar,
           b.fdatMakeDate::timestamp
      from Cwgl_CommonFeeBills b
     where b.fdatMakeDate >= s and b.fdatMakeDate < e;
$$ language sql stable set jit = off;

-- Marks the make dates as touched by this transaction, and the transaction's marker row of the
-- tickets' figures (GZD ''), whose work at commit works these dates again too (one deferred work,
-- so its locks are always taken in one order).
create function cwgl_common_fees_mark(ds timestamp[]) returns void as $$
    with marked as (
        insert into Cwgl_CommonFeeStale (fintTx, fdatDate)
        select pg_current_xact_id()::text::bigint, d.d from unnest(ds) d(d) where d.d is not null
        on conflict do nothing
        returning 1)
    insert into Cwgl_TicketFiguresStale (fintTx, GZD)
    select pg_current_xact_id()::text::bigint, '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;

-- The bills of the touched dates worked again; each date locked first (one of 1024 buckets, in one
-- order) and read after the lock, as the tickets' figures.
create function cwgl_common_fees_work() returns void as $$
declare
    ds timestamp[];
begin
    with d as (
        delete from Cwgl_CommonFeeStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.fdatDate)
    select array_agg(d.fdatDate) into ds from d;
    if ds is null then
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('Cwgl_CommonFeeBills'), x.h)
       from (select distinct abs(hashtext(d::text) % 1024) as h from unnest(ds) d order by 1) x;
    delete from Cwgl_CommonFeeBills b where b.fdatMakeDate = any(ds);
    -- A few dates (an audit, a save) are worked one by one; many (bills written in bulk) in one
    -- pass over their span.
    if cardinality(ds) <= 16 then
        insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
        select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
          from unnest(ds) d(d) cross join lateral cwgl_common_fee_bills_worked(d.d, d.d + interval '1 microsecond') f;
    else
        insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
        select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
          from cwgl_common_fee_bills_worked((select min(d) from unnest(ds) d),
                                            (select max(d) from unnest(ds) d) + interval '1 microsecond') f
         where f.fdatmakedate in (select d from unnest(ds) d);
    end if;
end
$$ language plpgsql;

-- At commit: the touched tickets' figures (0095), then the touched dates' fee bills.
create function cwgl_ticket_figures_work() returns void as $$
declare
    gzds varchar[];
begin
    with d as (
        delete from Cwgl_TicketFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.GZD)
    select array_agg(d.GZD) filter (where d.GZD <> '') into gzds from d;
    if gzds is not null then
        perform pg_advisory_xact_lock(hashtext('Cwgl_TicketFigures'), x.h)
           from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
        delete from Cwgl_TicketFigures f where f.GZD = any(gzds);
        insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
        select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
          from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w where w.GZD = any(gzds))) c;
    end if;
    perform cwgl_common_fees_work();
end
$$ language plpgsql;

create or replace function cwgl_ticket_figures_flush() returns trigger as $$
begin
    perform cwgl_ticket_figures_work();
    return null;
end
$$ language plpgsql;

-- After a statement on a source: the make dates of the bills its rows touch, by the query of the
-- trigger's argument over the rows before (old_rows) and after (new_rows) it (%1$s the one side,
-- %2$s the other), marked as touched.
create function cwgl_common_fees_touched() returns trigger as $$
declare
    side varchar;
    ds timestamp[];
begin
    foreach side in array case TG_OP when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                     else array['old_rows', 'new_rows'] end loop
        execute format('select array(select distinct x.d::timestamp from (' || TG_ARGV[0] || ') x(d))',
                       side, case side when 'old_rows' then 'new_rows' else 'old_rows' end)
           into ds;
        if cardinality(ds) > 0 then
            perform cwgl_common_fees_mark(ds);
        end if;
    end loop;
    return null;
end
$$ language plpgsql;

-- The sources and the make dates their rows touch. A fee invoice or an outsourcing receipt counts
-- only while audited, so only rows audited before or after the change mark; a requisition counts
-- by its ledger movements, so any change of it marks.
do $$
declare
    t record;
    named constant varchar := 'select m.fdatMakedate from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD '
                              'where trim(coalesce(d.fstr1, '''')) in (%s) '
                              'union all select m.fdatMakeDate from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD '
                              'where trim(coalesce(d.fstrProductID, '''')) in (%s) and coalesce(m.fbitIsCheck, 0) <> 0';
begin
    for t in select * from (values
        ('Cggl_CgglFareMaster', 'select r.fdatMakeDate from %1$s r '
                                'where coalesce(r.fbitIsCheck, 0) <> 0 and trim(coalesce(r.fstr1, '''')) <> ''''', 'IUD'),
        ('DrawMatMaster', 'select r.fdatMakedate from %1$s r', 'IUD'),
        ('DrawMatDetail', 'select m.fdatMakedate from DrawMatMaster m where m.LLD in (select r.LLD from %1$s r)', 'IUD'),
        ('Kcgl_CalcKc', 'select m.fdatMakedate from DrawMatMaster m '
                        'where m.LLD in (select r.fstrBillNo from %1$s r where r.fstrBillType = ''LLD'')', 'IUD'),
        ('IWarehouseMaster', 'select r.fdatMakeDate from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0', 'IUD'),
        ('IWarehouseDetail', 'select m.fdatMakeDate from IWarehouseMaster m '
                             'where m.RKD in (select r.RKD from %1$s r) and coalesce(m.fbitIsCheck, 0) <> 0', 'IUD'),
        -- A job ticket made or deleted, or renumbered (the numbers only one side has): the bills
        -- with a line naming its number.
        ('WorkBillMaster', format(named, 'select r.GZD from %1$s r', 'select r.GZD from %1$s r'), 'ID'),
        ('WorkBillMaster', format(named, 'select r.GZD from %1$s r except select o.GZD from %2$s o',
                                  'select r.GZD from %1$s r except select o.GZD from %2$s o'), 'U')) as v(tab, keys, ops)
    loop
        if position('I' in t.ops) > 0 then
            execute format('create trigger %s after insert on %s referencing new table as new_rows '
                           'for each statement execute function cwgl_common_fees_touched(%L)',
                           t.tab || '_CommonFeesIns', t.tab, t.keys);
        end if;
        if position('U' in t.ops) > 0 then
            execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                           'for each statement execute function cwgl_common_fees_touched(%L)',
                           t.tab || '_CommonFeesUpd', t.tab, t.keys);
        end if;
        if position('D' in t.ops) > 0 then
            execute format('create trigger %s after delete on %s referencing old table as old_rows '
                           'for each statement execute function cwgl_common_fees_touched(%L)',
                           t.tab || '_CommonFeesDel', t.tab, t.keys);
        end if;
    end loop;
end
$$;

-- The open-item alterations (README.md, Ticket profit, Alterations) of every number the altered
-- bills' lines name (job tickets and any other), the same rows as 0091's function gives for a set
-- holding them: the lines of
-- the altered bills read first (few, by index) and joined by hash. A ticket's part depends on its
-- bill alone, so the alterations of a set are these rows of its tickets: the profit joins them to
-- its tickets by hash instead of comparing every line of every altered note with an array of a
-- year's twenty thousand tickets. The planner guesses ten rows for each read set, so the function
-- runs without nested loops.
create function cwgl_ticket_alterations_all(basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    with g as materialized (select a.* from Cwgl_AlterWqLog a where a.fstrSide = '应收' and a.fstrSourceType = basis),
    note_lines as materialized (
        select d.CKD, d.FstrSrcId, d.Fdbl1, d.fstrSrcType
          from OWarehouseDetail d
         where basis = '送货单' and d.CKD = any(array(select g.fstrBillNo from g))),
    note_total as (select l.CKD, sum(coalesce(l.Fdbl1, 0)) as total from note_lines l group by l.CKD),
    inv_lines as materialized (
        select s.ssd, s.fstrSrcId, s.fstrSrcOrder, s.fdblProductMoney
          from SaleBillDetail s
         where basis = '销售发票' and s.ssd = any(array(select g.fstrBillNo from g))),
    inv_total as (select i.ssd, sum(coalesce(i.fdblProductMoney, 0)) as total from inv_lines i group by i.ssd),
    inv_sources as materialized (
        select d.CKD, d.fintOrder, d.FstrSrcId
          from OWarehouseDetail d
         where d.CKD = any(array(select distinct i.fstrSrcId from inv_lines i))
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'),
    part as (
        select l.FstrSrcId::varchar as GZD, l.CKD::varchar as bill, '送货单'::varchar as kind,
               sum(coalesce(l.Fdbl1, 0)) / nullif(max(n.total), 0) as ratio
          from note_lines l join note_total n on n.CKD = l.CKD
         where upper(trim(coalesce(l.fstrSrcType, ''))) = 'GZD'
         group by l.FstrSrcId, l.CKD
        union all
        select d.FstrSrcId::varchar, i.ssd::varchar, '销售发票'::varchar,
               sum(coalesce(i.fdblProductMoney, 0)) / nullif(max(v.total), 0)
          from inv_lines i
          join inv_sources d on d.CKD = i.fstrSrcId and trim(i.fstrSrcOrder) = d.fintOrder::text
          join inv_total v on v.ssd = i.ssd
         group by d.FstrSrcId, i.ssd)
    select p.GZD, g.fintID, round((coalesce(g.fdblNew, 0) - coalesce(g.fdblOld, 0)) * coalesce(p.ratio, 0), 2)
      from part p
      join g on g.fstrBillNo = p.bill and g.fstrSourceType = p.kind;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off;

-- The ticket figures of several ranges (0091's, README.md, Ticket profit), the alterations those of
-- every altered ticket, joined to the ranges' tickets by hash (the same sums).
create or replace function cwgl_ticket_profit_ranges(startdates varchar[], enddates varchar[])
returns table (period integer, GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar,
               FSTRSX varchar, fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLSTAFF numeric, FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric,
               fdbl2 numeric, fdbl3 numeric) as $$
    with opt as (
        select coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm27'), '按工单金额') as share_mode,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm17'), '商务印刷') as business,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1' as with_tz),
    p as (select u.k::integer as period, u.sd, u.ed from unnest(startdates, enddates) with ordinality as u(sd, ed, k)),
    t as materialized (
        select p.period, f.* from p cross join lateral cwgl_finished_tickets(p.sd, p.ed) f),
    costs as materialized (select c.* from cwgl_ticket_costs(array(select t.GZD from t)) c),
    raw as (
        select t.period, t.GZD, t.fstrCustomerid, t.fstrCustomerName, t.fdatCheckDate,
               c.money, c.cl, c.fw, c.staff, c.a2, c.a3
          from t left join costs c on c.GZD = t.GZD),
    base as (
        select r.period, r.GZD,
               greatest(case when o.share_mode = '按印张面积'
                             then coalesce(r.a2, 0) + case when o.business = '包装印刷' then coalesce(r.a3, 0) else 0 end
                             else round(coalesce(r.money, 0), 2) end, 0) as w
          from raw r cross join opt o),
    weight as (
        select b.period, b.GZD, case when sum(b.w) over (partition by b.period) > 0 then b.w else 1 end as w from base b),
    fee as materialized (
        select p.period, coalesce(sum(f.FDBLMONEY), 0) as total
          from p left join lateral cwgl_common_fees(p.sd, p.ed) f on true
         where p.period in (select t.period from t)
         group by p.period),
    share as (
        select w.period, w.GZD, fee.total, round(fee.total * w.w / sum(w.w) over (partition by w.period), 2) as s,
               row_number() over (partition by w.period order by w.w desc, w.GZD) as rk
          from weight w join fee on fee.period = w.period),
    shared as (
        select s.period, s.GZD,
               s.s + case when s.rk = 1 then s.total - sum(s.s) over (partition by s.period) else 0 end as v
          from share s),
    tz as (
        select a.GZD, sum(a.Tz) as v
          from cwgl_ticket_alterations_all(cwgl_receipt_basis()) a
         group by a.GZD),
    figures as (
        select r.period, r.GZD, r.fstrCustomerid, r.fstrCustomerName, r.fdatCheckDate,
               round(coalesce(r.money, 0), 2) as money, round(coalesce(r.cl, 0), 2) as cl, round(coalesce(r.fw, 0), 2) as fw,
               round(coalesce(r.staff, 0), 2) as staff, coalesce(sh.v, 0) as fee, coalesce(z.v, 0) as tz,
               coalesce(r.a2, 0) as a2, coalesce(r.a3, 0) as a3
          from raw r
          left join shared sh on sh.period = r.period and sh.GZD = r.GZD
          left join tz z on z.GZD = r.GZD)
    select f.period, f.GZD::varchar, coalesce(c.fstrCustomerID, f.fstrCustomerid)::varchar,
           coalesce(c.fstrCustomerName, f.fstrCustomerName)::varchar,
           coalesce(k.CustomerSortName, c.fstrCustomerParentID, '')::varchar, coalesce(c.Fstrobligate2, '')::varchar,
           coalesce(c.fstrProperty1, '')::varchar, f.fdatCheckDate,
           f.money, f.cl, f.fw, f.staff, f.fee, f.staff + f.fee, f.tz,
           f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end,
           round((f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end) / nullif(f.money, 0) * 100, 2),
           f.a2, case when o.business = '包装印刷' then f.a3 else 0 end
      from figures f cross join opt o
      left join Customer c on c.fstrCustomerID = f.fstrCustomerid
      left join customersort k on k.CustomerSortID = c.fstrCustomerParentID;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;

-- Those of a set of tickets (the set matched by hash).
create or replace function cwgl_ticket_alterations_of(gzds varchar[], basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    select a.GZD, a.fintID, a.Tz from cwgl_ticket_alterations_all(basis) a where a.GZD in (select u.g from unnest(gzds) u(g));
$$ language sql stable set jit = off set enable_nestloop = off;
