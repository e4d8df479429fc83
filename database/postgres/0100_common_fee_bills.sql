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
drop function if exists cwgl_common_fee_bills(timestamp,timestamp);
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_common_fee_bills_worked(s timestamp, e timestamp)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    with req as materialized (
        select l.LLD, l.fstrManualID, l.fstrMemo, l.fstrMakePerson, l.fdatMakedate
          from DrawMatMaster l where l.fdatMakedate >= s and l.fdatMakedate < e),
    req_lines as materialized (
        select d.LLD, d.fintOrder, trim(coalesce(d.fstr1, '')) as GZD
          from DrawMatDetail d where d.LLD = any(array(select r.LLD from req r))),
    req_named as (
        select w.GZD from WorkBillMaster w where w.GZD = any(array(select distinct x.GZD from req_lines x))),
    req_common as materialized (
        select x.LLD, x.fintOrder from req_lines x where not exists (select 1 from req_named n where n.GZD = x.GZD)),
    req_value as (
        select c.LLD, sum(k.fdblMoney) as v
          from req_common c
          join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = c.LLD and k.fintOrder = c.fintOrder
         where k.fstrBillNo = any(array(select distinct c.LLD from req_common c))
         group by c.LLD),
    outs as materialized (
        select i.RKD, i.fstrMemo, i.fstrMakePerson, i.fdatMakeDate
          from IWarehouseMaster i
         where coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
           and i.fdatMakeDate >= s and i.fdatMakeDate < e),
    out_lines as materialized (
        select d.RKD, trim(coalesce(d.fstrProductID, '')) as GZD,
               coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as v
          from IWarehouseDetail d where d.RKD = any(array(select o.RKD from outs o))),
    out_named as (
        select w.GZD from WorkBillMaster w where w.GZD = any(array(select distinct x.GZD from out_lines x))),
    out_value as (
        select x.RKD, sum(x.v) as v
          from out_lines x where not exists (select 1 from out_named n where n.GZD = x.GZD)
         group by x.RKD)
    select m.CFD::varchar, coalesce(nullif(trim(m.fstrfyname), ''), '费用')::varchar, round(coalesce(m.fdbl9, 0), 2),
           m.fstrMemo::varchar, m.fstrMakePerson::varchar, m.fdatMakeDate::timestamp
      from Cggl_CgglFareMaster m
     where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr1, '')) <> ''
       and m.fdatMakeDate >= s and m.fdatMakeDate < e
    union all
    select r.LLD::varchar, coalesce(nullif(trim(r.fstrManualID), ''), '生产领料')::varchar, round(-v.v, 2),
           r.fstrMemo::varchar, r.fstrMakePerson::varchar, r.fdatMakedate::timestamp
      from req r join req_value v on v.LLD = r.LLD
    union all
    select o.RKD::varchar, '发外加工'::varchar, round(v.v, 2), o.fstrMemo::varchar, o.fstrMakePerson::varchar,
           o.fdatMakeDate::timestamp
      from outs o join out_value v on v.RKD = o.RKD;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;
-- (end of what the statement after needs)
-- The bills of every date so far.
insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
  from cwgl_common_fee_bills_worked('-infinity', 'infinity') f;
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_common_fees_mark(ds timestamp[]) returns void as $$
    with marked as (
        insert into Cwgl_CommonFeeStale (fintTx, fdatDate)
        select pg_current_xact_id()::text::bigint, d.d from unnest(ds) d(d) where d.d is not null
        on conflict do nothing
        returning 1)
    insert into Cwgl_TicketFiguresStale (fintTx, GZD)
    select pg_current_xact_id()::text::bigint, '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;
create or replace function cwgl_common_fees_touched() returns trigger as $$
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
-- (end of what the statement after needs)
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
