-- Before a quotation line (BGJDetail) is written: while the line is closed in the open-task list
-- (Base_WqClose, kind BGJ), Fdbl1 (the quantity taken into orders) is kept at least at the
-- line's quantity, so the line stays closed.
create or replace function wq_bgj_keep_closed() returns trigger as $$
begin
    if exists (select 1 from Base_WqClose w
                where w.fstrKind = 'BGJ' and w.fstrBill = trim(new.BGJ) and w.fintLine = new.fintOrder) then
        new.Fdbl1 := greatest(coalesce(new.Fdbl1, 0), coalesce(new.fdblProductQuantity, 0));
    end if;
    return new;
end
$$ language plpgsql;
