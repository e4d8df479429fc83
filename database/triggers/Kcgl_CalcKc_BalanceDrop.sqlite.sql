-- A material movement deleted: its key's row of Kcgl_StockBalance worked again from the movements
-- left.
create trigger Kcgl_CalcKc_BalanceDrop after delete on Kcgl_CalcKc
when old.fstrProductID is not null
begin
    -- A movement gone: its key's balance worked again from the movements left.
    delete from Kcgl_StockBalance
     where fstrProductID = old.fstrProductID and fstrProductStyle = coalesce(old.fstrProductStyle, '')
       and fstrDefine = coalesce(old.fstrDefine, '') and fstrOhID = coalesce(old.fstrOhID, '');
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), max(fstrOhName),
           round(sum(coalesce(fdblSl, 0)), 6), round(sum(coalesce(fdblJs, 0)), 6), round(sum(coalesce(fdblMoney, 0)), 6), count(*),
           sum(case when coalesce(fdblSl, 0) <> 0 or coalesce(fdblJs, 0) <> 0 then 1 else 0 end),
           max(case when fdblSl > 0 then fdatDate end), max(case when fdblSl < 0 then fdatDate end)
      from Kcgl_CalcKc
     where fstrProductID = old.fstrProductID and coalesce(fstrProductStyle, '') = coalesce(old.fstrProductStyle, '')
       and coalesce(fstrDefine, '') = coalesce(old.fstrDefine, '') and coalesce(fstrOhID, '') = coalesce(old.fstrOhID, '')
     group by fstrProductID;
end;
