-- Refuses, by raising [STOCK_COUNTED], the un-audit of a finished-goods stock bill (a receipt, a
-- delivery note, a sales return, a scrap, a count) whose movements a later confirmed product count
-- has already taken in: the count booked the difference it found against the stock these
-- movements made, so taking them away now would leave the stock off what was counted. A count
-- takes in the movements booked before its own of the customer, product, size and custom item of
-- a line it counted, over all warehouses, as finished goods are kept and counted. The count must
-- be un-audited first.
create or replace function product_count_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    counted varchar;
begin
    select trim(c.CCP) into counted
      from Kcgl_CalcCPKc k
      join Kcgl_CpPDDetail d on trim(d.fstrProductID) = trim(k.fstrProductID)
                            and coalesce(trim(d.fstrProductStyle), '') = coalesce(trim(k.fstrProductStyle), '')
                            and coalesce(trim(d.fstr5), '') = coalesce(trim(k.fstrDefine), '')
                            and trim(coalesce(d.fstr1, '')) = trim(coalesce(k.fstrCustomerID, ''))
      join Kcgl_CpPDMaster c on c.CCP = d.CCP
     where k.fstrBillType = p_type and k.fstrBillNo = p_djh
       and coalesce(c.fbitIsCheck, 0) <> 0 and d.fdblProductQuantity is not null
       and not (p_type = 'CCP' and c.CCP = p_djh)
       and k.fintID < (select min(x.fintID) from Kcgl_CalcCPKc x where x.fstrBillType = 'CCP' and x.fstrBillNo = c.CCP)
     order by c.CCP
     limit 1;
    if counted is not null then
        raise exception '[STOCK_COUNTED] 成品已盘点,不能消审,请先消审盘点单：%', counted;
    end if;
end
$$ language plpgsql;
