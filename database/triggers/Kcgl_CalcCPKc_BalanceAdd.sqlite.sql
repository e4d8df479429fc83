-- A finished-goods movement added: its quantity added to its key's row of Kcgl_CPStockBalance (kept
-- to 6 decimals), its date the newest inbound one when it brings stock in.
create trigger Kcgl_CalcCPKc_BalanceAdd after insert on Kcgl_CalcCPKc
when trim(coalesce(new.fstrProductID, '')) <> ''
begin
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    values (trim(coalesce(new.fstrCustomerID, '')), trim(new.fstrProductID), coalesce(trim(new.fstrProductStyle), ''),
            coalesce(trim(new.fstrDefine), ''), round(coalesce(new.fdblSl, 0), 6), 1, case when new.fdblSl > 0 then new.fdatDate end)
    on conflict (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine) do update
       set fdblSl = round(fdblSl + excluded.fdblSl, 6), fintRows = fintRows + 1,
           fdatLastIn = max(coalesce(fdatLastIn, excluded.fdatLastIn), coalesce(excluded.fdatLastIn, fdatLastIn));
end;
