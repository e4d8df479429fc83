-- Confirm (flag 1) and un-confirm (flag 0) of a product count, in the caller's one transaction,
-- the count locked. Confirming refuses a confirmed count and a count whose book stock moved since
-- it was loaded, then books one movement per counted line with a product: the difference shown,
-- counted less the book stock loaded (a line typed without book stock counts from 0), for the
-- line's customer, product, size and custom item, without a warehouse and without a value. A line
-- never counted (NULL) books nothing; a counted 0 writes its book stock down. Un-confirming
-- removes the count's movements, unless a later confirmed count took them in.
create or replace function SP_CALC_CCP(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Kcgl_CpPDMaster;
    moved integer;
begin
    returnstr := '';
    select * into m from Kcgl_CpPDMaster where CCP = djh for update;
    if not found then
        return_value := 1;
        return;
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
    -- The difference a line books is worked from the book stock it was loaded with: when a bill
    -- audited or un-audited since moved the stock of a counted line (its customer, product, size
    -- and custom item, over all warehouses, up to the check date, as the count loads it), that
    -- difference would not bring the stock to what was counted, and the book is loaded again first.
    if flag = '1' then
        select min(d.fintOrder) into moved
          from Kcgl_CpPDDetail d
         where d.CCP = djh and trim(coalesce(d.fstrProductID, '')) <> '' and d.fdblProductQuantity is not null
           and round(coalesce(d.FDBL1, 0), 4) <> round(
                   coalesce((select sum(coalesce(i.Fdblqcsl, 0)) from CpStockInit i
                              where trim(i.fstrProductID) = trim(d.fstrProductID)
                                and coalesce(trim(i.fstrproductstyle), '') = coalesce(trim(d.fstrProductStyle), '')
                                and coalesce(trim(i.fstrdefine), '') = coalesce(trim(d.fstr5), '')
                                and trim(coalesce(i.fstrCustomerid, '')) = trim(coalesce(d.fstr1, ''))), 0)
                   + coalesce((select sum(coalesce(k.fdblSl, 0)) from Kcgl_CalcCPKc k
                                where trim(k.fstrProductID) = trim(d.fstrProductID)
                                  and coalesce(trim(k.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
                                  and coalesce(trim(k.fstrDefine), '') = coalesce(trim(d.fstr5), '')
                                  and trim(coalesce(k.fstrCustomerID, '')) = trim(coalesce(d.fstr1, ''))
                                  and k.fdatDate < cast(coalesce(checkdate, localtimestamp) as date) + 1), 0), 4);
        if moved is not null then
            returnstr := '第' || moved || '行的账面库存已变动,请重新导入库存';
            return_value := 1;
            return;
        end if;
    end if;
    -- A later confirmed product count took in this bill's movements: it is un-audited first.
    if flag = '0' then
        perform product_count_guard('CCP', djh);
        -- Goods it brought in that a later bill took out again keep it audited (cpstock_unaudit_guard).
        perform cpstock_unaudit_guard('CCP', djh);
    end if;
    return_value := audit_bill('Kcgl_CpPDMaster', 'CCP', 'fstrstatus', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'CCP', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), trim(coalesce(d.fstr1, '')), '',
               d.fdblProductQuantity - coalesce(d.FDBL1, 0), 0
          from Kcgl_CpPDDetail d
         where d.CCP = djh and trim(coalesce(d.fstrProductID, '')) <> '' and d.fdblProductQuantity is not null
           and d.fdblProductQuantity - coalesce(d.FDBL1, 0) <> 0
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'CCP' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;
