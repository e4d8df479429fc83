-- Refuses, by raising [STOCK_COUNTED], the un-audit of a stock bill whose movements a later
-- confirmed material count has already taken in: the count booked the difference it found
-- against the stock these movements made, so taking them away now would leave the stock off
-- what was counted. A count takes in the movements booked before its own (of the same material,
-- size, custom item and warehouse). The count must be un-audited first.
create or replace function stock_count_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    counted varchar;
begin
    select trim(c.PDD) into counted
      from Kcgl_CalcKc k
      join CheckBillDetail d on trim(d.fstrProductID) = k.fstrProductID
                            and coalesce(trim(d.fstrProductStyle), '') = coalesce(k.fstrProductStyle, '')
                            and coalesce(trim(d.fstrReason), '') = coalesce(k.fstrDefine, '')
      join CheckBillMaster c on c.PDD = d.PDD
     where k.fstrBillType = p_type and k.fstrBillNo = p_djh
       and coalesce(c.fbitIsCheck, 0) <> 0
       and coalesce(nullif(trim(d.fstrWarehouseID), ''), trim(c.fstrWarehouseID), '') = coalesce(k.fstrOhID, '')
       and k.fintID < (select min(x.fintID) from Kcgl_CalcKc x where x.fstrBillType = 'PDD' and x.fstrBillNo = c.PDD)
     order by c.PDD
     limit 1;
    if counted is not null then
        raise exception '[STOCK_COUNTED] 物料已盘点,不能消审,请先消审盘点单：%', counted;
    end if;
end
$$ language plpgsql;
