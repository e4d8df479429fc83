-- Audit (flag 1, the count confirmed) and un-audit (flag 0) of a material count, in the
-- caller's one transaction, the count locked. Auditing refuses an audited count; then the
-- approval models; then one movement per line with a material whose count differs from the
-- book: the counted less the book quantity (fdblCheckQuantity - fdblStockQuantity) and count
-- (fdblCheckJs - fdbljs), an empty figure read as 0, in the line's warehouse or else the
-- count's, valued at the material's cost price, dated the check date; a line that leaves its
-- stock (material, size, custom item and warehouse) at nothing takes the stock's whole value
-- with it, so no value stays behind without goods, and one that lifts a stock from below nothing
-- takes the shortfall's value away and books what is left at the cost price. Un-auditing deletes the count's movements,
-- so audit, un-audit and audit again book what one audit books; a later confirmed count of the
-- same stock, and a later issue of what the count found more, are un-audited first.
create or replace function SP_CALC_PDD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m CheckBillMaster;
begin
    returnstr := '';
    select * into m from CheckBillMaster where PDD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('CheckBillMaster', 'PDD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('PDD', djh, checkperson, kjqj, '{}'::jsonb, 'CheckBillMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    -- A later confirmed count booked its difference against the stock this count left: it is
    -- un-audited first, or that count's figures would stand on a stock that no longer was. What a
    -- count found more may have been issued since, at the price it made: as a receipt's, its
    -- un-audit waits for that issue's.
    if flag = '0' then
        perform stock_count_guard('PDD', djh);
        perform stock_lift_guard('PDD', djh);
        perform stock_issue_guard('PDD', djh);
        perform stock_left_worth_guard('PDD', djh);
    end if;
    return_value := audit_bill('CheckBillMaster', 'PDD', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        -- The cost price of each material once (materialised: the price is read twice per line).
        with prices as materialized (
            select p.pid, (select x.Price from SP_Final_Opr_GetMatCostPrice(p.pid) x) as price
              from (select distinct trim(fstrProductID) as pid from CheckBillDetail
                     where PDD = djh and trim(coalesce(fstrProductID, '')) <> '') p)
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'PDD', djh, l.fintorder, checkdate, l.pid, l.style, l.define, l.ohid, l.ohname, l.sl, l.js, c.price,
               case when b.sl + l.sl = 0 and b.js + l.js = 0 then -b.money
                    when b.sl < 0 and b.sl + l.sl > 0 then round(-b.money + (b.sl + l.sl) * coalesce(c.price, 0), 4)
                    else round(l.sl * coalesce(c.price, 0), 4) end
          from (select d.fintorder, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                       coalesce(trim(d.fstrReason), '') as define,
                       coalesce(nullif(trim(d.fstrWarehouseID), ''), trim(m.fstrWarehouseID), '') as ohid,
                       case when coalesce(trim(d.fstrWarehouseID), '') <> '' then d.fstrWarehouseName
                            else m.fstrWarehouseName end as ohname,
                       coalesce(d.fdblCheckQuantity, 0) - coalesce(d.fdblStockQuantity, 0) as sl,
                       coalesce(d.fdblCheckJs, 0) - coalesce(d.fdbljs, 0) as js
                  from CheckBillDetail d
                 where d.PDD = djh and trim(coalesce(d.fstrProductID, '')) <> '') l
          join prices c on c.pid = l.pid
          -- The line's stock at the check date, its opening included.
          cross join lateral (
                select coalesce(sum(k.fdblSl), 0) as sl, coalesce(sum(k.fdblJs), 0) as js, coalesce(sum(k.fdblMoney), 0) as money
                  from Kcgl_StockAt(checkdate, l.pid) k
                 where coalesce(k.fstrProductStyle, '') = l.style and coalesce(k.fstrDefine, '') = l.define
                   and coalesce(k.fstrOhID, '') = l.ohid) b
         where l.sl <> 0 or l.js <> 0
         order by l.fintorder;
    else
        -- What a count found short comes back; it may fill a shortfall a later issue valued at its
        -- own price: what is left is valued again (stock_unissue_revalue) before the movements go.
        perform stock_unissue_revalue('PDD', djh);
        delete from Kcgl_CalcKc where fstrBillType = 'PDD' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;
