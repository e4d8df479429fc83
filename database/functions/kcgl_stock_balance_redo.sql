-- The balances of some keys worked again from their movements (after movements went or changed:
-- a greatest name or day may have gone with them). The keys are locked first, so the sums read
-- after see every movement committed meanwhile.
create or replace function kcgl_stock_balance_redo(keys kcgl_stock_key[]) returns void as $$
begin
    perform kcgl_stock_keys_lock(1, keys);
    delete from Kcgl_StockBalance b using unnest(keys) k
     where b.fstrProductID = k.k1 and b.fstrProductStyle = k.k2 and b.fstrDefine = k.k3 and b.fstrOhID = k.k4;
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select k.k1, k.k2, k.k3, k.k4, max(m.fstrOhName), sum(coalesce(m.fdblSl, 0)), sum(coalesce(m.fdblJs, 0)),
           sum(coalesce(m.fdblMoney, 0)), count(*),
           count(*) filter (where coalesce(m.fdblSl, 0) <> 0 or coalesce(m.fdblJs, 0) <> 0),
           max(m.fdatDate) filter (where m.fdblSl > 0), max(m.fdatDate) filter (where m.fdblSl < 0)
      from (select distinct * from unnest(keys)) k
      join Kcgl_CalcKc m on m.fstrProductID = k.k1 and coalesce(m.fstrProductStyle, '') = k.k2
                        and coalesce(m.fstrDefine, '') = k.k3 and coalesce(m.fstrOhID, '') = k.k4
     group by k.k1, k.k2, k.k3, k.k4;
end
$$ language plpgsql;
