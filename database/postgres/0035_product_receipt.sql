-- Finished-goods receipts on the server: the receipt line view and the audit function (see
-- ../tables/0035_product_receipt.sql and README.md, Stock ledger).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per receipt line with its bill's header, under the names the receipt lists read:
-- fddstr2/fdstr3 the customer, fdstr1 the job ticket, fddblProductQuantity the quantity received,
-- fddbl1 the ticket's production quantity, fdbl5 what has been delivered of the ticket line.
create view Kcgl_pkd_View as
select m.PKD, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrWorkRatio, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstr1, m.Fstr2, m.fstrmemo as fstrBillMemo,
       coalesce(d.fstr2, d.fddstr2) as fddstr2, coalesce(d.fstr3, d.fdstr3) as fdstr3, d.fstr1 as fdstr1,
       d.fstr5 as fdstr5, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit,
       coalesce(d.fdblProductQuantity, d.fddblProductQuantity) as fddblProductQuantity, d.fdblxs1,
       d.Fdbl1 as fddbl1,
       (select p.Fdbl3 from WorkbillProduct p
         where p.GZD = d.fstr1 and trim(p.fstrProductID) = trim(d.fstrProductID)
           and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
         order by p.fintOrder limit 1) as fdbl5,
       d.fdblProductPrice, d.fdblProductMoney, d.fdblslMoney, d.fstrgrrz, d.Fdbllength, d.fstrMemo,
       d.fstrMemo as fdstrMemo, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrorderNo, d.fstrpjh
  from ProductIWMaster m
  join ProductIWDetail d on d.PKD = m.PKD;

-- The received quantity of the ticket lines a receipt names: each ticket line (ticket, product,
-- size; the lowest line order when the ticket has the product twice) gets the sum of the audited
-- receipt lines naming it. Recomputed under a lock of the ticket line, so two receipts audited at
-- once both count.
create function pkd_recompute_tickets(djh varchar) returns void as $$
declare
    k record;
    line integer;
begin
    for k in select distinct trim(d.fstr1) as gzd, trim(d.fstrProductID) as item,
                    coalesce(trim(d.fstrProductStyle), '') as style
               from ProductIWDetail d
              where d.PKD = djh and trim(coalesce(d.fstr1, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
              order by 1, 2, 3 loop
        select p.fintOrder into line
          from WorkbillProduct p
         where p.GZD = k.gzd and trim(p.fstrProductID) = k.item and coalesce(trim(p.fstrProductStyle), '') = k.style
         order by p.fintOrder limit 1
           for update;
        if line is null then
            continue;
        end if;
        update WorkbillProduct p
           set Fdbl1 = (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0)
                          from ProductIWDetail d
                          join ProductIWMaster m on m.PKD = d.PKD
                         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstr1) = k.gzd
                           and trim(d.fstrProductID) = k.item and coalesce(trim(d.fstrProductStyle), '') = k.style)
         where p.GZD = k.gzd and p.fintOrder = line;
    end loop;
end
$$ language plpgsql;

-- Audit (flag 1) and un-audit (flag 0) of a finished-goods receipt, in the caller's one
-- transaction, the receipt locked. Auditing refuses an audited receipt; then the approval models;
-- then one inbound product movement per line with a product (customer, product, size, custom
-- item, warehouse; quantity received, value the line's money, dated the check date) and the
-- received quantity of the ticket lines recomputed. Un-auditing takes both back.
create function SP_CALC_PKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m ProductIWMaster;
begin
    returnstr := '';
    select * into m from ProductIWMaster where PKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('ProductIWMaster', 'PKD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('PKD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)',
                                         coalesce((select sum(coalesce(fdblProductMoney, 0)) from ProductIWDetail
                                                    where PKD = djh), 0)),
                                     'ProductIWMaster', 'fstrWorkRatio');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    return_value := audit_bill('ProductIWMaster', 'PKD', 'fstrWorkRatio', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'PKD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), trim(d.fstr2), coalesce(trim(d.fstrWarehouseID), ''),
               coalesce(d.fdblProductQuantity, 0), coalesce(d.fdblProductMoney, 0)
          from ProductIWDetail d
         where d.PKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'PKD' and fstrBillNo = djh;
    end if;
    perform pkd_recompute_tickets(djh);
end
$$ language plpgsql;
