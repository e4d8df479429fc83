-- Delivery notes on the server (tables in ../tables/0021_delivery_notes.sql): the line view,
-- the audit function and the copy of a note (see README.md, Delivery notes).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per delivery line with its note's header. Line columns whose name the header also has
-- carry the prefix "fd" (fdstr4 the line's custom item, fddbl1 its base-currency amount).
create view Sale_Ckd_VIEW as
select m.CKD, m.fstr5, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fbitwq1, m.fbitwq2, m.fbitwq3,
       m.fbitReply, m.fstrHZSignMan, m.fstrhzcontent, m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson,
       m.fdatCheckDate, m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, m.fstr6,
       m.fstrCustomerContactName, m.fstrRevPersonTel, m.FstrCustometel, m.fstrRevPerson,
       m.fstrCustomerAddressName, m.fstrKpAdd, m.fstrJhstyle, m.fstrJHType, m.fstr9, m.fstrIsSel, m.fstr10,
       m.fstrFkModeid, m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatJsdate, m.fstrManualID, m.fdblRMBHL,
       m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fstrxsfs, m.fstrPaymentmode, m.fstr8, m.fstr1, m.fstr2, m.fstr3,
       m.fstr4, m.fstr7, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney,
       m.fdblBillMoney, m.fdblwq2, m.fdblwq3, d.fintOrder, d.fstrProductID, d.fstrProductStyle,
       d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney, d.fdblProductQuantity, d.fstrMemo,
       d.fstrproductUnit, d.fstrobligate1, d.fstrobligate2, d.fstrWarehouseID, d.fstrWarehouseName,
       d.fstrProductBatch, d.Fdbllength, d.Fdblwidth, d.Fdbljs, d.Fdbl1 as fddbl1, d.FSTR1 as fdstr1,
       d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl2 as fddbl2,
       d.fdbl3 as fddbl3, d.FstrSrcId, d.fstrHtId, d.fstrDdId, d.FstrSrcOrder, d.FstrHtOrder, d.FstrDdOrder,
       d.fdbl4 as fddbl4, d.fdblsl, d.fdblProductPrice2, d.fstrmlbh, d.fstrtxm, d.fstrXh, d.fdblxs1,
       d.fdblxs2, d.fdblxs3, d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq, d.fstrsedm,
       d.fstrse, d.fdblyjmony, d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd,
       d.fstrcogm, d.fstrslx, d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd,
       d.fdblgd, d.fdbltj, d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy,
       d.fdblfjfy1, d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3,
       d.fStrYJ2ssz, d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz,
       d.fdblYJ3ss, d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl,
       d.fstrzywb, d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fstrbzbh,
       d.fdblBl, d.fstrSrcType
  from OWarehouseMaster m
  join OWarehouseDetail d on d.CKD = m.CKD;

-- The finished-goods movements carry the warehouse of the delivered line.
alter table Kcgl_CalcCPKc add column fstrOhID varchar(50);

-- What audited notes delivered against each ticket line named by note djh: quantity and gift
-- per (ticket, item, size), booked on the ticket's lowest line of that item and size.
create function ckd_recompute_tickets(djh varchar) returns void as $$
begin
    update WorkbillProduct w
       set Fdbl3 = s.qty, Fdbl7 = s.gift
      from (select k.gzd, k.item, k.style,
                   coalesce(sum(coalesce(d.fdblProductQuantity, 0)) filter (where m.CKD is not null), 0) as qty,
                   coalesce(sum(coalesce(d.fstrobligate2, 0)) filter (where m.CKD is not null), 0) as gift
              from (select distinct trim(x.FstrSrcId) as gzd, trim(x.fstrProductID) as item,
                           coalesce(trim(x.fstrProductStyle), '') as style
                      from OWarehouseDetail x
                     where x.CKD = djh and x.fstrSrcType = 'GZD' and trim(coalesce(x.FstrSrcId, '')) <> '') k
              left join OWarehouseDetail d
                     on d.fstrSrcType = 'GZD' and trim(d.FstrSrcId) = k.gzd and trim(d.fstrProductID) = k.item
                    and coalesce(trim(d.fstrProductStyle), '') = k.style
              left join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
             group by k.gzd, k.item, k.style) s
     where w.GZD = s.gzd
       and w.fintOrder = (select min(p.fintOrder) from WorkbillProduct p
                           where p.GZD = s.gzd and trim(p.fstrProductID) = s.item
                             and coalesce(trim(p.fstrProductStyle), '') = s.style);
end
$$ language plpgsql;

-- The delivered quantity of each order line named by note djh: the audited notes' quantities.
create function ckd_recompute_orders(djh varchar) returns void as $$
begin
    update OperationDetail o
       set fdblsendSl = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                                    from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD
                                   where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstrDdId) = o.YWD
                                     and trim(d.FstrDdOrder) = o.fintOrder::text), 0)
     where exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and trim(x.fstrDdId) = o.YWD and trim(x.FstrDdOrder) = o.fintOrder::text);
end
$$ language plpgsql;

-- The stock check of note djh, with the stock it reads locked: each job-ticket line ("GZD") is
-- measured against what the ticket line received less what audited notes delivered of it
-- (quantity and gift), every other line against the finished-goods stock of its item, size and
-- custom item at day d. Lines of one key count together. The ticket rows are locked in key
-- order and the stock keys by a transaction lock taken in key order, so two notes checked at
-- once are checked one after the other. Answers the first short key, null when all pass.
create function ckd_stock_short(djh varchar, d timestamp) returns varchar as $$
declare
    k record;
    avail numeric;
begin
    for k in select trim(x.FstrSrcId) as gzd, trim(x.fstrProductID) as item,
                    coalesce(trim(x.fstrProductStyle), '') as style,
                    round(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 4) as q
               from OWarehouseDetail x
              where x.CKD = djh and x.fstrSrcType = 'GZD' and trim(coalesce(x.fstrProductID, '')) <> ''
              group by 1, 2, 3 order by 1, 2, 3 loop
        select coalesce(p.Fdbl1, 0) - coalesce(p.Fdbl3, 0) - coalesce(p.Fdbl7, 0) into avail
          from WorkbillProduct p
         where p.GZD = k.gzd and trim(p.fstrProductID) = k.item and coalesce(trim(p.fstrProductStyle), '') = k.style
         order by p.fintOrder limit 1
           for update;
        if coalesce(avail, 0) < k.q then
            return k.gzd || '/' || k.item;
        end if;
    end loop;
    for k in select trim(x.fstrProductID) as item, coalesce(trim(x.fstrProductStyle), '') as style,
                    coalesce(trim(x.fstr4), '') as define,
                    round(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 4) as q
               from OWarehouseDetail x
              where x.CKD = djh and coalesce(x.fstrSrcType, '') <> 'GZD' and trim(coalesce(x.fstrProductID, '')) <> ''
              group by 1, 2, 3 order by 1, 2, 3 loop
        perform pg_advisory_xact_lock(hashtext('CKD-stock'), hashtext(k.item || chr(1) || k.style || chr(1) || k.define));
        avail := coalesce((SP_KC_GetCurCPSlByDefineID(d, k.item, k.style, k.define)).sl, 0);
        if avail < k.q then
            return k.item;
        end if;
    end loop;
    return null;
end
$$ language plpgsql;

-- Audit (flag 1) and un-audit (flag 0) of a delivery note, in the caller's one transaction, the
-- note locked. Auditing refuses a voided note, an audited one and stock short of the lines (see
-- ckd_stock_short); then the approval models; then one stock-out movement per line (quantity
-- plus gift, dated the check date), the delivered figures of the ticket and order lines the
-- note names recomputed, and the receivable opened: fdblwq2 (open) = fdblwq3 (booked) = the
-- base-currency total. Un-auditing refuses an unaudited note, an audited follow-up document,
-- any invoiced or returned quantity and a receivable already lowered; then takes all of it back.
create function SP_CALC_CKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m OWarehouseMaster;
    blocker varchar;
    b record;
    short varchar;
begin
    returnstr := '';
    select * into m from OWarehouseMaster where CKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        if coalesce(m.fbitwq3, 0) <> 0 then
            returnstr := '单据已作废,不能审核';
            return_value := 1;
            return;
        end if;
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        short := ckd_stock_short(djh, coalesce(checkdate, localtimestamp(0)));
        if short is not null then
            returnstr := '数量不能大于库存数量';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('CKD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                                                        '单据折扣(%)', coalesce(m.fdbl3, 0)),
                                     'OWarehouseMaster', 'fstr5');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            returnstr := '单据未审核';
            return_value := 1;
            return;
        end if;
        for b in select * from (values ('cwgl_ssd_view', 'ssd', '单据已被发票调用,不能消审,请先消审销售发票单号：', 1),
                                       ('cwgl_skd_view', 'skd', '单据已被收款单调用,不能消审,请先消审收款单号：', 2),
                                       ('sale_row_view', 'row', '单据已被退货单调用,不能消审,请先消审退货单号：', 3))
                                as t(rel, col, msg, pos) order by pos loop
            if to_regclass(b.rel) is not null then
                execute format('select %I from %I where fstrsrcid = $1 and coalesce(fbitischeck, 0) <> 0 limit 1',
                               b.col, b.rel)
                    into blocker using djh;
                if blocker is not null then
                    returnstr := b.msg || blocker;
                    return_value := 1;
                    return;
                end if;
            end if;
        end loop;
        if exists (select 1 from OWarehouseDetail d where d.CKD = djh and coalesce(d.fstrobligate1, 0) <> 0) then
            returnstr := '单据已开发票,不能消审';
            return_value := 1;
            return;
        end if;
        if exists (select 1 from OWarehouseDetail d where d.CKD = djh and coalesce(d.Fdblwidth, 0) <> 0) then
            returnstr := '单据已退货,不能消审';
            return_value := 1;
            return;
        end if;
        if coalesce(m.fdblwq2, 0) <> coalesce(m.fdblwq3, 0) then
            returnstr := '单据已收款,不能消审';
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('OWarehouseMaster', 'CKD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'CKD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr4), ''), m.fstrCustomerID, coalesce(trim(d.fstrWarehouseID), ''),
               -(coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0)),
               -(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0))
          from OWarehouseDetail d
         where d.CKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
        update OWarehouseMaster set fdblwq2 = coalesce(fdblBillMoney, 0), fdblwq3 = coalesce(fdblBillMoney, 0)
         where CKD = djh;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'CKD' and fstrBillNo = djh;
        update OWarehouseMaster set fdblwq2 = 0, fdblwq3 = 0 where CKD = djh;
    end if;
    perform ckd_recompute_tickets(djh);
    perform ckd_recompute_orders(djh);
end
$$ language plpgsql;

-- The copy of a note ("复制"): a new number, open, unaudited, unprinted, not voided, made by
-- person now, without running numbers (the next save draws them), nothing invoiced or returned.
create function SP_Sale_CopyCKD(djh varchar, person varchar) returns varchar as $$
declare
    newno varchar;
begin
    if not exists (select 1 from OWarehouseMaster where CKD = djh) then
        return null;
    end if;
    newno := (Getmaxdjh('CKD')).maxdjh;
    perform copy_bill_rows('OWarehouseMaster', 'CKD', djh, newno);
    perform copy_bill_rows('OWarehouseDetail', 'CKD', djh, newno);
    update OWarehouseMaster
       set fstr5 = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, fbitwq1 = 0, fbitwq2 = 0, fbitwq3 = 0,
           fbitReply = 0, fstrHZSignMan = null, fstrhzcontent = null, fstr8 = null, fstrPaymentmode = null,
           fdblwq2 = 0, fdblwq3 = 0, fstrMakePerson = person, fstrCheckPerson = person,
           fdatMakeDate = localtimestamp(0), fdatCheckDate = localtimestamp(0)
     where CKD = newno;
    update OWarehouseDetail set fstrobligate1 = 0, Fdblwidth = 0 where CKD = newno;
    return newno;
end
$$ language plpgsql;
