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
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_common_fee_bills_worked.sql
-- The bills of every date so far.
insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
  from cwgl_common_fee_bills_worked('-infinity', 'infinity') f;
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_common_fees_mark.sql
-- needs: functions/cwgl_common_fees_touched.sql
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
