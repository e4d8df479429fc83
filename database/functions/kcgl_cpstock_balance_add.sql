-- The same for the finished goods.
create or replace function kcgl_cpstock_balance_add() returns trigger as $$
begin
    perform kcgl_stock_keys_lock(2, array(
        select distinct row(trim(coalesce(n.fstrCustomerID, '')), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
                            coalesce(trim(n.fstrDefine), ''))::kcgl_stock_key
          from new_rows n where trim(coalesce(n.fstrProductID, '')) <> ''));
    insert into Kcgl_CPStockBalance as b (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select trim(coalesce(n.fstrCustomerID, '')), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
           coalesce(trim(n.fstrDefine), ''), sum(coalesce(n.fdblSl, 0)), count(*), max(n.fdatDate) filter (where n.fdblSl > 0)
      from new_rows n
     where trim(coalesce(n.fstrProductID, '')) <> ''
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4
    on conflict (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine) do update
       set fdblSl = b.fdblSl + excluded.fdblSl, fintRows = b.fintRows + excluded.fintRows,
           fdatLastIn = greatest(b.fdatLastIn, excluded.fdatLastIn);
    return null;
end
$$ language plpgsql;
