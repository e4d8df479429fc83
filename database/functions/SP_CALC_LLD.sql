-- Audit and un-audit of a requisition, with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over.
create or replace function SP_CALC_LLD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m DrawMatMaster;
    sign integer;
    short record;
    pid varchar;
    rl record;
    held numeric;
    worth numeric;
    at_price numeric;
    taken numeric;
    card_priced boolean;
begin
    returnstr := '';
    select * into m from DrawMatMaster where LLD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('LLD', djh);
    end if;
    perform audit_period_guard('DrawMatMaster', 'LLD', flag, djh, checkdate);
    if flag <> '1' then
        perform stock_count_guard('LLD', djh);
        perform stock_lift_guard('LLD', djh);
        -- A return's material may have been issued again since, at the price the return made.
        if coalesce(m.fbitRedOrBlue, 0) <> 0 then
            perform stock_issue_guard('LLD', djh);
            perform stock_left_worth_guard('LLD', djh);
        else
            perform stock_unissue_guard(djh);
        end if;
    end if;
    sign := case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else -1 end;
    -- No ticket gets back more of a material than it was issued.
    returnstr := coalesce(lld_ticket_return_refusal(djh, flag), '');
    if returnstr <> '' then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        returnstr := approval_models('LLD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)',
                                         coalesce((select sum(abs(coalesce(fdblProductMoney, 0))) from DrawMatDetail
                                                    where LLD = djh), 0)),
                                     'DrawMatMaster', 'fstrWorkPeriod');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
        if sign < 0 and coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm4'), '') = '-1' then
            for pid in select distinct trim(fstrProductID) from DrawMatDetail
                        where LLD = djh and trim(coalesce(fstrProductID, '')) <> '' order by 1 loop
                perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
            end loop;
            -- The first key short, by its first line: the refusal names the bill, the line, the
            -- material, what the key's lines take and what it holds.
            select b.line, b.fstrProductID, b.fstrProductName, b.q, h.held into short
              from (select min(d.fintOrder) as line, trim(d.fstrProductID) as fstrProductID,
                           max(d.fstrProductName) as fstrProductName,
                           coalesce(trim(d.fstrProductStyle), '') as style, coalesce(trim(d.fstrmlbh), '') as define,
                           coalesce(trim(d.fstrWarehouseID), '') as ohid,
                           sum(coalesce(d.fdblProductQuantity, 0)) as q
                      from DrawMatDetail d
                     where d.LLD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                     group by 2, 4, 5, 6) b
             cross join lateral (
                   select coalesce((select sum(s.fdblQcsl) from StockInit s
                                     where s.FSTRPRODUCTID = b.fstrProductID and coalesce(s.fstrproductstyle, '') = b.style
                                       and coalesce(s.fstr1, '') = b.define and coalesce(s.fstrOhID, '') = b.ohid), 0)
                          + coalesce((select sum(k.fdblSl) from Kcgl_CalcKc k
                                       where k.fstrProductID = b.fstrProductID and k.fstrProductStyle = b.style
                                         and coalesce(k.fstrDefine, '') = b.define and coalesce(k.fstrOhID, '') = b.ohid), 0)
                          as held) h
             where b.q > 0 and h.held - b.q < -0.000001
             order by b.line
             limit 1;
            if found then
                returnstr := format('库存不足,不能审核:领料单 单号%s 第%s行 物料%s(%s) 数量%s,库存数量%s', trim(djh), short.line,
                                    short.fstrProductID, coalesce(trim(short.fstrProductName), ''),
                                    trim_scale(round(short.q, 6)), trim_scale(round(short.held, 6)));
                return_value := 1;
                return;
            end if;
        end if;
    end if;
    return_value := audit_bill('DrawMatMaster', 'LLD', 'fstrWorkPeriod', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        -- An issue's line was priced when it was saved; the stock may have been valued otherwise
        -- since (other issues audited, receipts at other prices). A line takes out its money
        -- unless that would leave its material's stock (over all sizes and warehouses, the moving
        -- average the cost price is worked from) worth less than nothing: it then takes the
        -- stock's cost of its quantity, all the stock is worth when it takes all there is (and
        -- the pieces it issues past the stock at the line's price: a balance below nothing keeps
        -- its value). The materials are locked in order, as the stock check locks them, so that
        -- two issues judge the stock one after the other.
        -- A line priced at its material's purchase price (the cost price of a material not yet
        -- received: a price with tax) whose material has come in by a receipt since, at no
        -- movement of that price, takes the stock's cost of its quantity in the same way where
        -- that cost is lower: the stock holds what came in without tax, and the purchase price
        -- would take out more than came in.
        -- A return brings its money in, or, where it lifts its material from below nothing, what
        -- leaves the pieces held at its price (kcgl_inbound_money); it locks its materials too.
        for pid in select distinct trim(fstrProductID) from DrawMatDetail
                    where LLD = djh and trim(coalesce(fstrProductID, '')) <> '' order by 1 loop
            perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
        end loop;
        for rl in select d.fintOrder, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                         coalesce(trim(d.fstrmlbh), '') as define, coalesce(trim(d.fstrWarehouseID), '') as ohid,
                         d.fstrWarehouseName as ohname, coalesce(d.fdblProductQuantity, 0) as q, coalesce(d.fdbl5, 0) as js,
                         d.fdblProductPrice as price, abs(coalesce(d.fdblProductMoney, 0)) as money
                    from DrawMatDetail d
                   where d.LLD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                   order by d.fintOrder loop
            at_price := rl.price;
            taken := rl.money;
            if sign < 0 then
                select coalesce(sum(v.fdblSl), 0), coalesce(sum(v.fdblMoney), 0) into held, worth
                  from Kcgl_StockLedger_View v where v.fstrProductID = rl.pid;
                -- priced at the purchase price of a material since received at a lower basis
                card_priced := taken > 0 and held > 0.00005 and rl.q > 0 and rl.price is not null
                    and abs(rl.price - (select p.fstrProductInPrice from Product p where trim(p.fstrProductID) = rl.pid limit 1))
                        < 0.0000005;
                if coalesce(card_priced, false) then
                    card_priced := round(worth / held, 6) < rl.price
                        and exists (select 1 from Kcgl_CalcKc r where r.fstrProductID = rl.pid and r.fstrBillType = 'RKD'
                                       and r.fdblSl > 0)
                        and not exists (select 1 from Kcgl_CalcKc x where x.fstrProductID = rl.pid and x.fdblSl > 0
                                           and abs(x.fdblMoney / x.fdblSl - rl.price) < 0.000001);
                end if;
                if taken > 0 and (worth - taken < -0.005 or coalesce(card_priced, false)) then
                    taken := case when held - rl.q >= -0.005
                                  then greatest(case when held - rl.q > 0.005 then round(worth * rl.q / held, 4) else worth end, 0)
                                  else least(greatest(worth, 0) + case when rl.q > 0 then round(rl.money * (rl.q - greatest(held, 0)) / rl.q, 4) else 0 end, rl.money) end;
                    at_price := case when held > 0 then round(greatest(worth, 0) / held, 6) else 0 end;
                end if;
            else
                taken := kcgl_inbound_money(rl.pid, rl.q, rl.money);
            end if;
            insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                     fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
            values ('LLD', djh, rl.fintOrder, checkdate, rl.pid, rl.style, rl.define, rl.ohid, rl.ohname,
                    sign * rl.q, sign * rl.js, at_price, sign * taken);
        end loop;
    else
        -- The pieces an issue gives back may fill a shortfall another issue valued at its own
        -- price: what is left is valued again (stock_unissue_revalue) before the movements go.
        perform stock_unissue_revalue('LLD', djh);
        delete from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;
