-- A finished-goods movement deleted: its key's row of Kcgl_CPStockBalance worked again from the
-- movements left.
create trigger Kcgl_CalcCPKc_BalanceDrop after delete on Kcgl_CalcCPKc
when trim(coalesce(old.fstrProductID, '')) <> ''
begin
    delete from Kcgl_CPStockBalance
     where fstrCustomerID = trim(coalesce(old.fstrCustomerID, '')) and fstrProductID = trim(old.fstrProductID)
       and fstrProductStyle = coalesce(trim(old.fstrProductStyle), '') and fstrDefine = coalesce(trim(old.fstrDefine), '');
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
           coalesce(trim(fstrDefine), ''), round(sum(coalesce(fdblSl, 0)), 6), count(*), max(case when fdblSl > 0 then fdatDate end)
      from Kcgl_CalcCPKc
     where trim(fstrProductID) = trim(old.fstrProductID) and trim(coalesce(fstrCustomerID, '')) = trim(coalesce(old.fstrCustomerID, ''))
       and coalesce(trim(fstrProductStyle), '') = coalesce(trim(old.fstrProductStyle), '')
       and coalesce(trim(fstrDefine), '') = coalesce(trim(old.fstrDefine), '')
     group by trim(fstrProductID);
end;
