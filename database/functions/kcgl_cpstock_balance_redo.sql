-- The finished-goods balances (Kcgl_CPStockBalance) of some keys (customer, item, size, custom
-- item) worked again from their Kcgl_CalcCPKc movements; the keys are locked first, so the
-- sums read after see every movement committed meanwhile.
create or replace function kcgl_cpstock_balance_redo(keys kcgl_stock_key[]) returns void as $$
begin
    perform kcgl_stock_keys_lock(2, keys);
    delete from Kcgl_CPStockBalance b using unnest(keys) k
     where b.fstrCustomerID = k.k1 and b.fstrProductID = k.k2 and b.fstrProductStyle = k.k3 and b.fstrDefine = k.k4;
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select k.k1, k.k2, k.k3, k.k4, sum(coalesce(m.fdblSl, 0)), count(*), max(m.fdatDate) filter (where m.fdblSl > 0)
      from (select distinct * from unnest(keys)) k
      join Kcgl_CalcCPKc m on trim(m.fstrProductID) = k.k2 and trim(coalesce(m.fstrCustomerID, '')) = k.k1
                          and coalesce(trim(m.fstrProductStyle), '') = k.k3 and coalesce(trim(m.fstrDefine), '') = k.k4
     group by k.k1, k.k2, k.k3, k.k4;
end
$$ language plpgsql;
