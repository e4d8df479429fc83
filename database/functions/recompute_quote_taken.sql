-- Quantity taken into sales orders of each quotation line the order names: the audited order
-- lines' quantities, plus what a manual close of the quotation line keeps apart in its own
-- column fdblWqClose (when the quotation table has it). Does nothing while the quotation table
-- is not installed.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function recompute_quote_taken(p_ywd varchar) returns void as $$
declare
    road text;
    closecol boolean;
begin
    if to_regclass('bgjdetail') is null then
        return;
    end if;
    road := audit_road_open();
    select exists (select 1 from information_schema.columns
                    where table_schema = current_schema() and table_name = 'bgjdetail' and column_name = 'fdblwqclose')
      into closecol;
    execute format(
        'update bgjdetail b set fdbl1 = coalesce((select sum(d.fstrPrintQuantity) from OperationDetail d '
        || 'join OperationMaster m on m.YWD = d.YWD where coalesce(m.fbitIsCheck, 0) <> 0 '
        || 'and d.fstr3 = b.bgj and d.fdbl4 = b.fintorder), 0)%s '
        || 'where exists (select 1 from OperationDetail o where o.YWD = $1 and o.fstr3 = b.bgj and o.fdbl4 = b.fintorder)',
        case when closecol then ' + coalesce(b.fdblwqclose, 0)' else '' end)
        using p_ywd;
    perform audit_road_close(road);
end
$$ language plpgsql;
