-- A finished-goods movement changed: the Kcgl_CPStockBalance rows of its old and its new key worked
-- again from the movements.
create trigger Kcgl_CalcCPKc_BalanceChange after update on Kcgl_CalcCPKc
begin
    delete from Kcgl_CPStockBalance
     where (fstrCustomerID = trim(coalesce(old.fstrCustomerID, '')) and fstrProductID = trim(old.fstrProductID)
            and fstrProductStyle = coalesce(trim(old.fstrProductStyle), '') and fstrDefine = coalesce(trim(old.fstrDefine), ''))
        or (fstrCustomerID = trim(coalesce(new.fstrCustomerID, '')) and fstrProductID = trim(new.fstrProductID)
            and fstrProductStyle = coalesce(trim(new.fstrProductStyle), '') and fstrDefine = coalesce(trim(new.fstrDefine), ''));
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
           coalesce(trim(fstrDefine), ''), round(sum(coalesce(fdblSl, 0)), 6), count(*), max(case when fdblSl > 0 then fdatDate end)
      from Kcgl_CalcCPKc
     where trim(coalesce(fstrProductID, '')) <> ''
       and ((trim(fstrProductID) = trim(old.fstrProductID) and trim(coalesce(fstrCustomerID, '')) = trim(coalesce(old.fstrCustomerID, ''))
             and coalesce(trim(fstrProductStyle), '') = coalesce(trim(old.fstrProductStyle), '')
             and coalesce(trim(fstrDefine), '') = coalesce(trim(old.fstrDefine), ''))
         or (trim(fstrProductID) = trim(new.fstrProductID) and trim(coalesce(fstrCustomerID, '')) = trim(coalesce(new.fstrCustomerID, ''))
             and coalesce(trim(fstrProductStyle), '') = coalesce(trim(new.fstrProductStyle), '')
             and coalesce(trim(fstrDefine), '') = coalesce(trim(new.fstrDefine), '')))
     group by trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
              coalesce(trim(fstrDefine), '');
end;
