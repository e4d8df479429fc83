-- Movements added: their sums added to their keys' balances in one statement.
create or replace function kcgl_stock_balance_add() returns trigger as $$
begin
    perform kcgl_stock_keys_lock(1, array(
        select distinct row(n.fstrProductID, coalesce(n.fstrProductStyle, ''), coalesce(n.fstrDefine, ''),
                            coalesce(n.fstrOhID, ''))::kcgl_stock_key
          from new_rows n where n.fstrProductID is not null));
    insert into Kcgl_StockBalance as b (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs,
                                        fdblMoney, fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select n.fstrProductID, coalesce(n.fstrProductStyle, ''), coalesce(n.fstrDefine, ''), coalesce(n.fstrOhID, ''),
           max(n.fstrOhName), sum(coalesce(n.fdblSl, 0)), sum(coalesce(n.fdblJs, 0)), sum(coalesce(n.fdblMoney, 0)), count(*),
           count(*) filter (where coalesce(n.fdblSl, 0) <> 0 or coalesce(n.fdblJs, 0) <> 0),
           max(n.fdatDate) filter (where n.fdblSl > 0), max(n.fdatDate) filter (where n.fdblSl < 0)
      from new_rows n
     where n.fstrProductID is not null
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4
    on conflict (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID) do update
       set fstrOhName = greatest(b.fstrOhName, excluded.fstrOhName), fdblSl = b.fdblSl + excluded.fdblSl,
           fdblJs = b.fdblJs + excluded.fdblJs, fdblMoney = b.fdblMoney + excluded.fdblMoney,
           fintRows = b.fintRows + excluded.fintRows, fintNonZero = b.fintNonZero + excluded.fintNonZero,
           fdatLastIn = greatest(b.fdatLastIn, excluded.fdatLastIn), fdatLastOut = greatest(b.fdatLastOut, excluded.fdatLastOut);
    return null;
end
$$ language plpgsql;
