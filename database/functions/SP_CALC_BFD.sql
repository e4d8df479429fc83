-- Audit (flag 1) and un-audit (flag 0) of a product scrap, in the caller's one transaction, the
-- bill locked. Auditing refuses an audited bill, then books one outbound movement per line with
-- a product and a quantity (customer fstr1, product, size, custom item fstr5, warehouse; value
-- the line's money, negative). Un-auditing removes them.
create or replace function SP_CALC_BFD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Kcgl_CpbfMaster;
begin
    returnstr := '';
    select * into m from Kcgl_CpbfMaster where BFD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('BFD', djh);
    end if;
    if flag = '1' and coalesce(m.fbitIsCheck, 0) <> 0 then
        returnstr := '单据已审核';
        return_value := 1;
        return;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    -- A later confirmed product count took in this bill's movements: it is un-audited first.
    if flag = '0' then
        perform product_count_guard('BFD', djh);
    end if;
    return_value := audit_bill('Kcgl_CpbfMaster', 'BFD', 'fstrstatus', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'BFD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), trim(coalesce(d.fstr1, '')), coalesce(trim(d.fstrckid), ''),
               -d.fdblProductQuantity, -coalesce(d.fdblProductMoney, 0)
          from Kcgl_CpbfDetail d
         where d.BFD = djh and trim(coalesce(d.fstrProductID, '')) <> '' and coalesce(d.fdblProductQuantity, 0) <> 0
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'BFD' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;
