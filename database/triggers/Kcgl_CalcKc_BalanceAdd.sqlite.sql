-- A material movement added: its figures added to its key's row of Kcgl_StockBalance.
create trigger Kcgl_CalcKc_BalanceAdd after insert on Kcgl_CalcKc
when new.fstrProductID is not null
begin
    -- A movement added: its figures added to its key's balance (sums kept to 6 decimals, so that
    -- movements that cancel leave 0, not a binary remainder).
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    values (new.fstrProductID, coalesce(new.fstrProductStyle, ''), coalesce(new.fstrDefine, ''), coalesce(new.fstrOhID, ''),
            new.fstrOhName, round(coalesce(new.fdblSl, 0), 6), round(coalesce(new.fdblJs, 0), 6),
            round(coalesce(new.fdblMoney, 0), 6), 1,
            case when coalesce(new.fdblSl, 0) <> 0 or coalesce(new.fdblJs, 0) <> 0 then 1 else 0 end,
            case when new.fdblSl > 0 then new.fdatDate end, case when new.fdblSl < 0 then new.fdatDate end)
    on conflict (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID) do update
       set fstrOhName = max(coalesce(fstrOhName, excluded.fstrOhName), coalesce(excluded.fstrOhName, fstrOhName)),
           fdblSl = round(fdblSl + excluded.fdblSl, 6), fdblJs = round(fdblJs + excluded.fdblJs, 6),
           fdblMoney = round(fdblMoney + excluded.fdblMoney, 6), fintRows = fintRows + 1,
           fintNonZero = fintNonZero + excluded.fintNonZero,
           fdatLastIn = max(coalesce(fdatLastIn, excluded.fdatLastIn), coalesce(excluded.fdatLastIn, fdatLastIn)),
           fdatLastOut = max(coalesce(fdatLastOut, excluded.fdatLastOut), coalesce(excluded.fdatLastOut, fdatLastOut));
end;
