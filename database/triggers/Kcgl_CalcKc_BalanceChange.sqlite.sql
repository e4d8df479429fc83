-- A material movement changed: the Kcgl_StockBalance rows of its old and its new key worked again
-- from the movements.
create trigger Kcgl_CalcKc_BalanceChange after update on Kcgl_CalcKc
begin
    -- A movement changed: its old and its new key worked again.
    delete from Kcgl_StockBalance
     where (fstrProductID = old.fstrProductID and fstrProductStyle = coalesce(old.fstrProductStyle, '')
            and fstrDefine = coalesce(old.fstrDefine, '') and fstrOhID = coalesce(old.fstrOhID, ''))
        or (fstrProductID = new.fstrProductID and fstrProductStyle = coalesce(new.fstrProductStyle, '')
            and fstrDefine = coalesce(new.fstrDefine, '') and fstrOhID = coalesce(new.fstrOhID, ''));
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), max(fstrOhName),
           round(sum(coalesce(fdblSl, 0)), 6), round(sum(coalesce(fdblJs, 0)), 6), round(sum(coalesce(fdblMoney, 0)), 6), count(*),
           sum(case when coalesce(fdblSl, 0) <> 0 or coalesce(fdblJs, 0) <> 0 then 1 else 0 end),
           max(case when fdblSl > 0 then fdatDate end), max(case when fdblSl < 0 then fdatDate end)
      from Kcgl_CalcKc
     where (fstrProductID = old.fstrProductID and coalesce(fstrProductStyle, '') = coalesce(old.fstrProductStyle, '')
            and coalesce(fstrDefine, '') = coalesce(old.fstrDefine, '') and coalesce(fstrOhID, '') = coalesce(old.fstrOhID, ''))
        or (fstrProductID = new.fstrProductID and coalesce(fstrProductStyle, '') = coalesce(new.fstrProductStyle, '')
            and coalesce(fstrDefine, '') = coalesce(new.fstrDefine, '') and coalesce(fstrOhID, '') = coalesce(new.fstrOhID, ''))
     group by fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, '');
end;
