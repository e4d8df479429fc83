-- The function wq_settle_order_line.
create or replace function wq_settle_order_line() returns trigger as $$
begin
    perform wq_settle_line(array['YWD', 'YWD1']::varchar[], trim(old.YWD), old.fintOrder, trim(old.FstrproductId),
        'select array_agg(fintOrder) from OperationDetail where YWD = $1 and coalesce(trim(FstrproductId), '''') = $2');
    return null;
end
$$ language plpgsql;
