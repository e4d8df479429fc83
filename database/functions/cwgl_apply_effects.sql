-- What bill djh writes off, item by item in key order, every item's row locked, so that two
-- bills audited at once lock their items in the same order and the second one sees what the
-- first wrote. sign 0 only checks: each item's total against its current open figure (it takes
-- the figure towards 0 and never past it: between 0 and the figure, for a red item below 0 as
-- for any other), and a line that cannot be placed; answers the failure text, or null when all
-- passes. sign 1 then lowers the items, -1 raises them again (un-audit, no checks).
create or replace function cwgl_apply_effects(side varchar, djh varchar, basis varchar, sign integer) returns varchar as $$
declare
    e record;
    avail numeric;
    kinds constant varchar[] := array['QCYS', 'QCYF', 'SKD', 'CKD', 'SSD', 'QCYFK', 'FKD', 'CFD', 'RKD'];
begin
    for e in select x.kind, x.ref, sum(x.amount) as amount, min(x.line) as line
               from cwgl_bill_effects(side, djh) x group by x.kind, x.ref order by x.kind, x.ref loop
        if e.kind = '?' then
            if sign = 0 then
                return '第' || e.line || '行没有对应单据';
            end if;
            continue;
        end if;
        avail := cwgl_lock_open(e.kind, e.ref, basis);
        if sign = 0 and (avail is null or e.amount > greatest(round(avail, 4), 0) or e.amount < least(round(avail, 4), 0)) then
            return '核销金额超出未清金额:' || e.ref;
        end if;
    end loop;
    if sign = 0 then
        return null;
    end if;
    for e in select x.kind, x.ref, sum(x.amount) as amount
               from cwgl_bill_effects(side, djh) x group by x.kind, x.ref order by x.kind, x.ref loop
        if e.kind = any (kinds) then
            perform cwgl_lower_open(e.kind, e.ref, basis, sign * e.amount);
        end if;
    end loop;
    return null;
end
$$ language plpgsql;
