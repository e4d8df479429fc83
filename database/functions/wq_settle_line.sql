-- A close names a line by its number. A save rewrites a bill's lines (delete, then insert) in one
-- transaction; at its end each close of a deleted line is settled: kept when the line number
-- still holds the same item, moved when the item now stands on exactly one other line of the
-- bill, dropped otherwise (the line is gone, or the number now holds another line).
create or replace function wq_settle_line(p_kinds varchar[], p_bill varchar, p_line integer, p_item varchar,
                               p_lines_sql varchar) returns void as $$
declare
    lines integer[];
    k varchar;
    moved varchar;
begin
    if not exists (select 1 from Base_WqClose where fstrKind = any (p_kinds) and fstrBill = p_bill and fintLine = p_line) then
        return;
    end if;
    execute p_lines_sql into lines using p_bill, coalesce(p_item, '');
    if p_line = any (coalesce(lines, '{}')) then
        return;
    end if;
    -- The closes moved in this transaction already belong to their new line.
    moved := coalesce(current_setting('tavrel.wq_moved', true), '');
    foreach k in array p_kinds loop
        continue when position('|' || k || ':' || p_bill || ':' || p_line || '|' in moved) > 0;
        continue when not exists (select 1 from Base_WqClose where fstrKind = k and fstrBill = p_bill and fintLine = p_line);
        if coalesce(array_length(lines, 1), 0) = 1 then
            insert into Base_WqClose (fstrKind, fstrBill, fintLine, fstrUser, fdatTime)
            select fstrKind, fstrBill, lines[1], fstrUser, fdatTime
              from Base_WqClose where fstrKind = k and fstrBill = p_bill and fintLine = p_line
            on conflict do nothing;
            moved := moved || '|' || k || ':' || p_bill || ':' || lines[1] || '|';
            perform set_config('tavrel.wq_moved', moved, true);
        end if;
        delete from Base_WqClose where fstrKind = k and fstrBill = p_bill and fintLine = p_line;
    end loop;
end
$$ language plpgsql;
