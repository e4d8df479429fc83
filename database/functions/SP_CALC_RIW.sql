-- Audit and un-audit of a purchase return, its receipts locked before the return. While option
-- YbszCbm4 ("库存不足限制领料") keeps issues within the stock, the return's audit keeps to it too:
-- goods the store no longer holds are not given back (the key of material, size, custom item and
-- warehouse, measured and locked as the requisition's check does).
create or replace function SP_CALC_RIW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m REIWarehouseMaster;
    receipt varchar;
    applied numeric;
    pid varchar;
    rl record;
    held numeric;
    worth numeric;
    at_price numeric;
    taken numeric;
    short record;
begin
    returnstr := '';
    -- The receipts first, as their un-audit locks them before the returns naming them; locked
    -- again below once the return is, for lines saved in between.
    perform 1 from IWarehouseMaster w
     where w.RKD in (select l.rkd from riw_receipt_lines(djh) l
                     union select nullif(trim(coalesce(r.fstrSrcId, '')), '') from REIWarehouseMaster r where r.RIW = djh)
     order by w.RKD
       for update;
    select * into m from REIWarehouseMaster where RIW = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('RIW', djh);
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('RIW', djh);
    end if;
    perform audit_period_guard('REIWarehouseMaster', 'RIW', flag, djh, checkdate);
    if flag <> '1' then
        perform stock_count_guard('RIW', djh);
        perform stock_lift_guard('RIW', djh);
    end if;
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('RIW', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'REIWarehouseMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    receipt := nullif(trim(coalesce(m.fstrSrcId, '')), '');
    perform 1 from IWarehouseMaster w
     where w.RKD in (select l.rkd from riw_receipt_lines(djh) l) or w.RKD = receipt
     order by w.RKD
       for update;
    if flag = '1' then
        -- A receipt not audited, or a receipt line that this return with the audited ones takes
        -- back more of than it received, refuses the audit naming the bill, the line and the
        -- figures (the receipts are locked above, so two returns audited at once count each other).
        select '入库单' || r.rkd || '未审核'
          into returnstr
          from (select distinct l.rkd from riw_receipt_lines(djh) l
                union select receipt where receipt is not null) r
          left join IWarehouseMaster w on w.RKD = r.rkd
         where coalesce(w.fbitIsCheck, 0) = 0
         order by r.rkd limit 1;
        if coalesce(returnstr, '') = '' then
            select '第' || min(d.fintOrder) || '行的退货数量'
                       || rtrim(to_char(sum(coalesce(d.fdblProductQuantity, 0)), 'FM999999999990.999999'), '.')
                       || case when round(sum(coalesce(d.fdblProductQuantity, 0)), 6) <> round(q.returned, 6)
                               then '(连同已审核的退货共' || rtrim(to_char(q.returned, 'FM999999999990.999999'), '.') || ')'
                               else '' end
                       || '超出入库单' || l.rkd || '第' || l.line || '行的入库数量'
                       || rtrim(to_char(coalesce(w.fdblProductQuantity, 0), 'FM999999999990.999999'), '.')
              into returnstr
              from riw_receipt_lines(djh) l
              join REIWarehouseDetail d on d.RIW = djh and trim(d.fstrSrcId) = l.rkd
                                       and trim(coalesce(d.fstrSrcIdOrder, '')) = l.line::text
                                       and trim(coalesce(d.fstrProductID, '')) <> ''
              left join IWarehouseDetail w on w.RKD = l.rkd and w.fintOrder = l.line
              cross join lateral (select coalesce(sum(coalesce(x.fdblProductQuantity, 0)), 0) as returned
                                    from REIWarehouseDetail x
                                    join REIWarehouseMaster o on o.RIW = x.RIW
                                   where (coalesce(o.fbitIsCheck, 0) <> 0 or o.RIW = djh)
                                     and trim(x.fstrSrcId) = l.rkd and trim(coalesce(x.fstrSrcIdOrder, '')) = l.line::text
                                     and trim(coalesce(x.fstrProductID, '')) <> '') q
             where round(q.returned, 6) > round(coalesce(w.fdblProductQuantity, 0), 6)
             group by l.rkd, l.line, q.returned, w.fdblProductQuantity
             order by min(d.fintOrder) limit 1;
        end if;
        if coalesce(returnstr, '') <> '' then
            returnstr := '=====操作失败,请检查数据输入是否正确===== ' || returnstr;
            return_value := 1;
            return;
        end if;
        returnstr := '';
        if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm4'), '') = '-1' then
            for pid in select distinct trim(fstrProductID) from REIWarehouseDetail
                        where RIW = djh and trim(coalesce(fstrProductID, '')) <> '' order by 1 loop
                perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
            end loop;
            select b.line, b.pid, b.name, b.q, h.held into short
              from (select min(d.fintOrder) as line, trim(d.fstrProductID) as pid, max(d.fstrProductName) as name,
                           coalesce(trim(d.fstrProductStyle), '') as style, coalesce(trim(d.fstrmlbh), '') as define,
                           coalesce(trim(d.fstrckid), '') as ohid, sum(coalesce(d.fdbl4, 0)) as q
                      from REIWarehouseDetail d
                      left join IWarehouseMaster w on w.RKD = coalesce(nullif(trim(coalesce(d.fstrSrcId, '')), ''), receipt)
                     where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                       and coalesce(trim(w.fstr4), '') <> '发外入库'
                     group by 2, 4, 5, 6) b
             cross join lateral (
                   select coalesce((select sum(s.fdblQcsl) from StockInit s
                                     where s.FSTRPRODUCTID = b.pid and coalesce(s.fstrproductstyle, '') = b.style
                                       and coalesce(s.fstr1, '') = b.define and coalesce(s.fstrOhID, '') = b.ohid), 0)
                          + coalesce((select sum(k.fdblSl) from Kcgl_CalcKc k
                                       where k.fstrProductID = b.pid and k.fstrProductStyle = b.style
                                         and coalesce(k.fstrDefine, '') = b.define and coalesce(k.fstrOhID, '') = b.ohid), 0)
                          as held) h
             where b.q > 0 and h.held - b.q < -0.000001
             order by b.line
             limit 1;
            if found then
                returnstr := format('库存不足,不能审核:退货单 单号%s 第%s行 物料%s(%s) 退货数量%s,库存数量%s', trim(djh), short.line,
                                    short.pid, coalesce(trim(short.name), ''), trim_scale(round(short.q, 6)),
                                    trim_scale(round(short.held, 6)));
                return_value := 1;
                return;
            end if;
        end if;
    end if;
    return_value := audit_bill('REIWarehouseMaster', 'RIW', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        -- Each line takes out its money less its tax, at the receipt's price, unless that would
        -- leave its material's stock (over all sizes and warehouses, the moving average the cost
        -- price is worked from) worth less than nothing while some or none of it is left: issues
        -- and counts since took it out at a lower cost price. The goods still go back; the line
        -- takes out the stock's cost of its quantity then (all the stock is worth when it takes
        -- all there is), as an issue would. The materials are locked in order first, as a
        -- requisition's stock check locks them, so that two bills judge the stock one after the
        -- other.
        for pid in select distinct trim(d.fstrProductID) from REIWarehouseDetail d
                    where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> '' order by 1 loop
            perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
        end loop;
        for rl in select d.fintOrder, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                           coalesce(trim(d.fstrmlbh), '') as define, coalesce(trim(d.fstrckid), '') as ohid, d.fstrckName as ohname,
                           coalesce(d.fdbl4, 0) as q, coalesce(d.fdbl5, 0) as js, d.fdblProductPrice as price,
                           coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as money
                      from REIWarehouseDetail d
                      left join IWarehouseMaster w on w.RKD = coalesce(nullif(trim(coalesce(d.fstrSrcId, '')), ''), receipt)
                     where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                       and coalesce(trim(w.fstr4), '') <> '发外入库'
                     order by d.fintOrder loop
            select coalesce(sum(v.fdblSl), 0), coalesce(sum(v.fdblMoney), 0) into held, worth
              from Kcgl_StockLedger_View v where v.fstrProductID = rl.pid;
            at_price := rl.price;
            taken := rl.money;
            if taken > 0 and held - rl.q >= -0.005 and worth - taken < -0.005 then
                taken := greatest(case when held > rl.q then round(worth * rl.q / held, 4) else worth end, 0);
                at_price := case when held > 0 then round(greatest(worth, 0) / held, 6) else 0 end;
            end if;
            insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                     fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
            values ('RIW', djh, rl.fintOrder, checkdate, rl.pid, rl.style, rl.define, rl.ohid, rl.ohname,
                    -rl.q, -rl.js, at_price, -taken);
        end loop;
    else
        -- The goods a return gives back may fill a shortfall a later issue valued at its own
        -- price: what is left is valued again (stock_unissue_revalue) before the movements go.
        perform stock_unissue_revalue('RIW', djh);
        delete from Kcgl_CalcKc where fstrBillType = 'RIW' and fstrBillNo = djh;
    end if;
    perform riw_recompute_receipt_lines(djh);
    if receipt is not null then
        -- The return lowers its receipt's open payable as far as 0; what was paid beyond that stays
        -- open on the return (fdblwq2, 0 or below). The un-audit gives the receipt back only what
        -- the return took off it.
        if flag = '1' then
            select case when coalesce(m.fdblBillMoney, 0) > 0
                        then least(coalesce(m.fdblBillMoney, 0),
                                   greatest(least(coalesce(w.fdblwqJE1, 0), coalesce(w.fdblwqJE2, 0)), 0))
                        else coalesce(m.fdblBillMoney, 0) end
              into applied
              from IWarehouseMaster w where w.RKD = receipt;
            applied := coalesce(applied, coalesce(m.fdblBillMoney, 0));
        else
            applied := coalesce(m.fdblBillMoney, 0) + coalesce(m.fdblwq2, 0);
        end if;
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) + applied * case when flag = '1' then -1 else 1 end,
               fdblwqJE2 = coalesce(fdblwqJE2, 0) + applied * case when flag = '1' then -1 else 1 end
         where RKD = receipt;
        update REIWarehouseMaster
           set fdblwq2 = case when flag = '1' then applied - coalesce(m.fdblBillMoney, 0) else 0 end
         where RIW = djh;
    end if;
end
$$ language plpgsql;
