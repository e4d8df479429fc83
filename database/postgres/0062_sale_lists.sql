-- The sales lists and their open tasks, no tables: the produced quantity of an order line, and
-- what a hand close of a quotation or order line keeps (see README.md, Closed lines).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The quantity produced for sales order line p_line of order p_ywd: what the finished job
-- tickets naming the line made (OperationDetail.fdblxs2, kept by the tickets' completion and
-- its undoing); 0 for a line that does not exist.
create function GetScQty(p_ywd varchar, p_line integer) returns numeric as $$
    select coalesce((select d.fdblxs2 from OperationDetail d where d.YWD = p_ywd and d.fintOrder = p_line), 0)::numeric;
$$ language sql stable;

-- A quotation line closed by hand ("BGJ") counts as fully taken into orders: its Fdbl1 is at least
-- its quantity. The close raises it once; every later write of the line (the orders' audit and
-- un-audit recompute it, a save rewrites it) keeps it raised while the close stands.
create function wq_bgj_close_figure() returns trigger as $$
begin
    update BGJDetail set Fdbl1 = greatest(coalesce(Fdbl1, 0), coalesce(fdblProductQuantity, 0))
     where BGJ = new.fstrBill and fintOrder = new.fintLine;
    return null;
end
$$ language plpgsql;

create trigger Base_WqClose_bgj after insert on Base_WqClose
    for each row when (new.fstrKind = 'BGJ') execute function wq_bgj_close_figure();

create function wq_bgj_keep_closed() returns trigger as $$
begin
    if exists (select 1 from Base_WqClose w
                where w.fstrKind = 'BGJ' and w.fstrBill = trim(new.BGJ) and w.fintLine = new.fintOrder) then
        new.Fdbl1 := greatest(coalesce(new.Fdbl1, 0), coalesce(new.fdblProductQuantity, 0));
    end if;
    return new;
end
$$ language plpgsql;

create trigger BGJDetail_wq_keep before insert or update on BGJDetail
    for each row execute function wq_bgj_keep_closed();

-- A close names a line by its number. A save rewrites a bill's lines (delete, then insert) in one
-- transaction; at its end each close of a deleted line is settled: kept when the line number
-- still holds the same item, moved when the item now stands on exactly one other line of the
-- bill, dropped otherwise (the line is gone, or the number now holds another line).
create function wq_settle_line(p_kinds varchar[], p_bill varchar, p_line integer, p_item varchar,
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

create function wq_settle_order_line() returns trigger as $$
begin
    perform wq_settle_line(array['YWD', 'YWD1']::varchar[], trim(old.YWD), old.fintOrder, trim(old.FstrproductId),
        'select array_agg(fintOrder) from OperationDetail where YWD = $1 and coalesce(trim(FstrproductId), '''') = $2');
    return null;
end
$$ language plpgsql;

create function wq_settle_quote_line() returns trigger as $$
begin
    perform wq_settle_line(array['BGJ']::varchar[], trim(old.BGJ), old.fintOrder, trim(old.fstrProductID),
        'select array_agg(fintOrder) from BGJDetail where BGJ = $1 and coalesce(trim(fstrProductID), '''') = $2');
    return null;
end
$$ language plpgsql;

create constraint trigger OperationDetail_wq_settle after delete on OperationDetail
    deferrable initially deferred for each row execute function wq_settle_order_line();

create constraint trigger BGJDetail_wq_settle after delete on BGJDetail
    deferrable initially deferred for each row execute function wq_settle_quote_line();
