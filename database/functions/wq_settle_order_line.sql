-- At commit, for each deleted sales order line (OperationDetail): its open-task closes (kinds
-- YWD, YWD1) are kept, moved to the one line now holding the item, or dropped (wq_settle_line).
create or replace function wq_settle_order_line() returns trigger as $$
begin
    perform wq_settle_line(array['YWD', 'YWD1']::varchar[], trim(old.YWD), old.fintOrder, trim(old.FstrproductId),
        'select array_agg(fintOrder) from OperationDetail where YWD = $1 and coalesce(trim(FstrproductId), '''') = $2');
    return null;
end
$$ language plpgsql;
