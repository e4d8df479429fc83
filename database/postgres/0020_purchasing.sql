-- Purchasing on the server: the order and receipt views, their audit functions and the copy of an
-- order (see ../tables/0020_purchasing.sql and README.md, Purchasing).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per order line with its order's header. FDdbl5, FDstr5, FDstr2 and FDdblWBMoney are
-- the line's count, count unit, remark and amount; fdblNotArriveQuantity the count not arrived.
create view Cggl_SOD_View as
select m.SOD, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstrStockPerson, m.fdatJHDate,
       m.fstrRMBType, m.fdblRMBHL, m.fstrMemo, m.fdblWbMoney as fdblBillWbMoney, m.fdblBillMoney,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit, d.fstrmlbh,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblsl, d.fdblslMoney,
       d.fstrjcdw, d.fdblkcz, d.FstrsrcID, d.fdbl1 as fdblTicketQuantity,
       d.fdbl5 as FDdbl5, d.fstr5 as FDstr5, d.fstr2 as FDstr2, d.fdblWBMoney as FDdblWBMoney,
       coalesce(d.fdblArriveQuantity, 0) as fdblArriveQuantity,
       coalesce(d.fdbl5, 0) - coalesce(d.fdblArriveQuantity, 0) as fdblNotArriveQuantity
  from StockOrderMaster m
  join StockOrderDetail d on d.SOD = m.SOD;

-- One row per receipt line (purchase and outsourcing receipts) with its receipt's header.
create view Cggl_RKD_View as
select m.RKD, m.fstr4, m.fstrFk, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstr3, m.fstrRMBType, m.fdblRMBHL,
       m.fstrMemo, m.fdblBillMoney, m.fdblwqJE1, m.fdblwqJE2, m.fdatJsdate,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblslMoney, d.fdblslRMBMoney,
       d.fdbl4, d.fstrckid, d.fstrckName, d.FstrSrcId, d.FstrSrcOrder, d.fdblKpQuantity, d.fdblWkpQuantity,
       d.fdblxs1, d.fdblxs2,
       d.fdbl5 as fddbl5, d.fstr5 as fdstr5, d.fdblWBMoney as fddblWbmoney, d.fdblsl as fDdblsl
  from IWarehouseMaster m
  join IWarehouseDetail d on d.RKD = m.RKD;

-- What the audited receipts brought to each line of one order (counts).
create function Cggl_OrderArrivals(p_sod varchar)
    returns table (fintOrder integer, arrived numeric) as $$
    select o.fintOrder, coalesce(sum(d.fdbl5), 0)
      from StockOrderDetail o
      left join IWarehouseDetail d on d.FstrSrcId = o.SOD and trim(d.FstrSrcOrder) = o.fintOrder::text
      left join IWarehouseMaster m on m.RKD = d.RKD
     where o.SOD = p_sod and (d.RKD is null or coalesce(m.fbitIsCheck, 0) <> 0)
     group by o.fintOrder;
$$ language sql stable;

-- Audit of a purchase order. Auditing sets each line's arrived count to what audited receipts
-- brought (0 when none), so auditing again never loses arrivals. Un-auditing is refused while an
-- audited receipt names the order (checked with the order locked).
create function SP_CALC_SOD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m StockOrderMaster;
    blocker varchar;
begin
    returnstr := '';
    select * into m from StockOrderMaster where SOD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        returnstr := approval_models('SOD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'StockOrderMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        select d.RKD into blocker
          from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD
         where d.FstrSrcId = djh and coalesce(r.fbitIsCheck, 0) <> 0
         limit 1;
        if blocker is not null then
            returnstr := '单据已被采购入库调用,不能消审,请先消审入库单号：' || blocker;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('StockOrderMaster', 'SOD', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 or flag <> '1' then
        return;
    end if;
    update StockOrderDetail o
       set fdblArriveQuantity = a.arrived,
           fdblNotArriveQuantity = coalesce(o.fdbl5, 0) - a.arrived
      from Cggl_OrderArrivals(djh) a
     where o.SOD = djh and o.fintOrder = a.fintOrder;
end
$$ language plpgsql;

-- Audit of a receipt, in the caller's one transaction. Auditing a purchase receipt books one
-- inbound movement per line with a material (quantity in stock units, count, value without input
-- tax, dated the check date), adds each line's count to the arrived count of the order line it
-- names (a relative update, so two receipts of one line audited at once both count) and opens
-- the payable (fdblwqJE1 = fdblwqJE2 = the bill's base money). Un-auditing re-checks the
-- documents that block it with the receipt locked, then takes all of that back.
create function SP_CALC_RKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m IWarehouseMaster;
    blocker varchar;
    b record;
    purchase boolean;
begin
    returnstr := '';
    select * into m from IWarehouseMaster where RKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    purchase := coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库';
    if flag = '1' then
        returnstr := approval_models('RKD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'IWarehouseMaster', 'fstrFk');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        for b in select * from (values ('cggl_cfd_view', 'cfd', '单据已被发票调用,不能消审,请先消审采购发票单号：', 1),
                                       ('cwgl_fkd_view', 'fkd', '单据已被付款单调用,不能消审,请先消审付款单号：', 2),
                                       ('cggl_riw_view', 'riw', '单据已被退货单调用,不能消审,请先消审退货单号：', 3))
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
    end if;
    return_value := audit_bill('IWarehouseMaster', 'RKD', 'fstrFk', flag, djh, checkperson, checkdate);
    if return_value <> 0 or not purchase then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'RKD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrckid), ''), d.fstrckName,
               coalesce(d.fdbl4, 0), coalesce(d.fdbl5, 0), d.fdblProductPrice,
               coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)
          from IWarehouseDetail d
         where d.RKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
        update IWarehouseDetail
           set fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0
         where RKD = djh;
        update IWarehouseMaster set fdblwqJE1 = coalesce(fdblBillMoney, 0), fdblwqJE2 = coalesce(fdblBillMoney, 0)
         where RKD = djh;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = djh;
        update IWarehouseMaster set fdblwqJE1 = 0, fdblwqJE2 = 0 where RKD = djh;
    end if;
    -- Order lines in key order, so two receipts of the same lines never wait on each other in a circle.
    update StockOrderDetail o
       set fdblArriveQuantity = coalesce(o.fdblArriveQuantity, 0) + s.q,
           fdblNotArriveQuantity = coalesce(o.fdbl5, 0) - (coalesce(o.fdblArriveQuantity, 0) + s.q)
      from (select d.FstrSrcId as sod, trim(d.FstrSrcOrder) as line,
                   sum(coalesce(d.fdbl5, 0)) * case when flag = '1' then 1 else -1 end as q
              from IWarehouseDetail d
             where d.RKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
               and trim(coalesce(d.FstrSrcId, '')) <> '' and trim(coalesce(d.FstrSrcOrder, '')) <> ''
             group by d.FstrSrcId, trim(d.FstrSrcOrder)) s
     where o.SOD = s.sod and o.fintOrder::text = s.line;
end
$$ language plpgsql;

-- The copy of an order ("新采购订单"): a new number, open, unaudited, unprinted, made by person
-- today, nothing arrived. Null when the order does not exist.
create function SP_Cggl_CopySOD(djh varchar, person varchar) returns varchar as $$
declare
    newno varchar;
    rv integer;
begin
    if not exists (select 1 from StockOrderMaster where SOD = djh) then
        return null;
    end if;
    select g.maxdjh, g.return_value into newno, rv from Getmaxdjh('SOD') g;
    perform copy_bill_rows('StockOrderMaster', 'SOD', djh, newno);
    perform copy_bill_rows('StockOrderDetail', 'SOD', djh, newno);
    update StockOrderMaster
       set fstr4 = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, fstrMakePerson = person,
           fdatMakeDate = localtimestamp(0), fstrCheckPerson = person, fdatCheckDate = localtimestamp(0)
     where SOD = newno;
    update StockOrderDetail set fdblArriveQuantity = 0, fdblNotArriveQuantity = fdbl5 where SOD = newno;
    return newno;
end
$$ language plpgsql;
