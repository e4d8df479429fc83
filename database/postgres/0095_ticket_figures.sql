-- Each job ticket's cost figures stored (Cwgl_TicketFigures, README.md, Ticket profit, Stored
-- figures) and kept exact by the transactions that touch them: every change of a source of
-- cwgl_ticket_costs_worked (delivery lines and notes, return lines and returns, requisition lines and
-- their ledger movements, outsourcing receipt lines and receipts, payments, parts, tickets) marks
-- the tickets it names as stale for its transaction, and when the transaction commits their figures
-- are worked again in one call of cwgl_ticket_costs_worked. So an audit, an un-audit, a save or a delete,
-- through the audit functions or any other statement, leaves the stored figures equal to the
-- computed ones, and the profit functions read them (through cwgl_ticket_costs) instead of the
-- sources.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The costs worked from the sources keep 0091's definition under the name cwgl_ticket_costs_worked;
-- cwgl_ticket_costs (below), which the profit functions call, reads the stored figures.
drop function if exists cwgl_ticket_costs(varchar[]);
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_ticket_costs_worked.sql
-- The figures of every existing ticket.
insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
  from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w)) c;
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_ticket_figures_mark.sql
-- needs: functions/cwgl_ticket_figures_touched.sql
-- The sources and the tickets their rows name. A bill's header counts only while it is or was
-- audited (only audited bills count in the figures); its lines name the tickets. A ticket's audit
-- changes none of its figures (whether it is finished in a range is read with the report).
do $$
declare
    t record;
begin
    for t in select * from (values
        ('OWarehouseDetail', 'select r.FstrSrcId from %1$s r'),
        ('OWarehouseMaster', 'select d.FstrSrcId from OWarehouseDetail d '
                             'where d.CKD in (select r.CKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('ReOWarehouseDetail', 'select d.FstrSrcId from %1$s r join OWarehouseDetail d '
                               'on d.CKD = r.fstrSrcId and d.fintOrder = r.fstrSrcIdOrder'),
        ('ReOWarehouseMaster', 'select d.FstrSrcId from ReOWarehouseDetail rd join OWarehouseDetail d '
                               'on d.CKD = rd.fstrSrcId and d.fintOrder = rd.fstrSrcIdOrder '
                               'where rd.ROW in (select r.ROW from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('DrawMatDetail', 'select r.fstr1 from %1$s r'),
        ('Kcgl_CalcKc', 'select d.fstr1 from %1$s r join DrawMatDetail d '
                        'on r.fstrBillType = ''LLD'' and d.LLD = r.fstrBillNo and d.fintOrder = r.fintOrder'),
        ('IWarehouseDetail', 'select r.fstrProductID from %1$s r'),
        ('IWarehouseMaster', 'select d.fstrProductID from IWarehouseDetail d '
                             'where d.RKD in (select r.RKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('StockSettleMaster', 'select r.fstrFKD from %1$s r'),
        ('WorkBillControlGx', 'select r.GZD from %1$s r')) as v(tab, keys)
    loop
        execute format('create trigger %s after insert on %s referencing new table as new_rows '
                       'for each statement execute function cwgl_ticket_figures_touched(%L)',
                       t.tab || '_TicketFiguresIns', t.tab, t.keys);
        execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                       'for each statement execute function cwgl_ticket_figures_touched(%L)',
                       t.tab || '_TicketFiguresUpd', t.tab, t.keys);
        execute format('create trigger %s after delete on %s referencing old table as old_rows '
                       'for each statement execute function cwgl_ticket_figures_touched(%L)',
                       t.tab || '_TicketFiguresDel', t.tab, t.keys);
    end loop;
end
$$;
