-- Audit (flag 1) and un-audit (flag 0) of a product scrap, in the caller's one transaction, the
-- bill locked. Auditing refuses an audited bill and a scrap of more than is in stock (measured as
-- the delivery note measures it: item, size and custom item over all warehouses at the check day,
-- a line naming no custom item over all of them; the lines of one key together, under the note's
-- lock of the key, so a note and a scrap taking the same goods judge the stock one after the
-- other), then books one outbound movement per line
-- with a product and a quantity (customer fstr1, product, size, custom item fstr5, warehouse;
-- value the line's money, negative). Un-auditing removes them.
create or replace function SP_CALC_BFD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Kcgl_CpbfMaster;
    k record;
    avail numeric;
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
    -- Goods not in stock are not scrapped: as a delivery note's, the scrap's lines of one key
    -- together take no more than the key holds at the check day.
    if flag = '1' then
        for k in select trim(x.fstrProductID) as item, coalesce(trim(x.fstrProductStyle), '') as style,
                        coalesce(trim(x.fstr5), '') as define, min(x.fintOrder) as line,
                        sum(coalesce(x.fdblProductQuantity, 0)) as q
                   from Kcgl_CpbfDetail x
                  where x.BFD = djh and trim(coalesce(x.fstrProductID, '')) <> ''
                  group by 1, 2, 3 order by 1, 2, 3 loop
            perform pg_advisory_xact_lock(hashtext('CKD-stock'), hashtext(k.item || chr(1) || k.style || chr(1) || k.define));
            -- A line naming no custom item (the scrap window offers none) takes from the item and
            -- size over all its custom items.
            if k.define = '' then
                avail := coalesce((select sum(coalesce(i.Fdblqcsl, 0)) from CpStockInit i
                                    where i.fstrProductID = k.item and coalesce(i.fstrproductstyle, '') = k.style), 0)
                       + coalesce((select sum(coalesce(x.fdblSl, 0)) from Kcgl_CalcCPKc x
                                    where x.fstrProductID = k.item and coalesce(x.fstrProductStyle, '') = k.style
                                      and x.fdatDate < cast(coalesce(checkdate, localtimestamp) as date) + 1), 0);
            else
                avail := coalesce(SP_KC_GetCurCPSlByDefineID(coalesce(checkdate, localtimestamp(0)), k.item, k.style, k.define), 0);
            end if;
            if round(avail, 6) < round(k.q, 6) then
                returnstr := format('数量不能大于库存数量,详情:成品报废单 单号%s 第%s行 产品%s 数量%s,库存数量%s', trim(djh), k.line,
                                    k.item, trim_scale(round(k.q, 6)), trim_scale(round(avail, 6)));
                return_value := 1;
                return;
            end if;
        end loop;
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
