-- At commit, for each deleted quotation line (BGJDetail): its open-task close (kind BGJ) is kept,
-- moved to the one line now holding the item, or dropped (wq_settle_line).
create or replace function wq_settle_quote_line() returns trigger as $$
begin
    perform wq_settle_line(array['BGJ']::varchar[], trim(old.BGJ), old.fintOrder, trim(old.fstrProductID),
        'select array_agg(fintOrder) from BGJDetail where BGJ = $1 and coalesce(trim(fstrProductID), '''') = $2');
    return null;
end
$$ language plpgsql;
