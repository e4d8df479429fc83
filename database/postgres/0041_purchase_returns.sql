-- Purchase returns on the server: the audit function (see ../tables/0032_shipped_relations.sql
-- for the tables and the line view CGGL_RIW_View, README.md, Purchasing).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The receipt lines a return names, each line once: receipt number and line order. A line names
-- its receipt line by fstrSrcId and fstrSrcIdOrder; a line without them names none.
create function riw_receipt_lines(djh varchar) returns table (rkd varchar, line integer) as $$
    select distinct trim(d.fstrSrcId)::varchar, trim(d.fstrSrcIdOrder)::integer
      from REIWarehouseDetail d
     where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
       and trim(coalesce(d.fstrSrcId, '')) <> '' and trim(coalesce(d.fstrSrcIdOrder, '')) ~ '^[0-9]+$'
     order by 1, 2;
$$ language sql stable;

-- The returned quantity and count of the receipt lines a return names: each receipt line gets
-- the sums of the audited return lines naming it (fdblxs2 the quantity, fdblxs1 the count),
-- recomputed under a lock of the receipt line.
create function riw_recompute_receipt_lines(djh varchar) returns void as $$
declare
    k record;
begin
    for k in select * from riw_receipt_lines(djh) loop
        perform 1 from IWarehouseDetail w where w.RKD = k.rkd and w.fintOrder = k.line for update;
        update IWarehouseDetail w
           set fdblxs2 = s.qty, fdblxs1 = s.cnt
          from (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) as qty,
                       coalesce(sum(coalesce(d.fdbl5, 0)), 0) as cnt
                  from REIWarehouseDetail d
                  join REIWarehouseMaster m on m.RIW = d.RIW
                 where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstrSrcId) = k.rkd
                   and trim(coalesce(d.fstrSrcIdOrder, '')) = k.line::text
                   and trim(coalesce(d.fstrProductID, '')) <> '') s
         where w.RKD = k.rkd and w.fintOrder = k.line;
    end loop;
end
$$ language plpgsql;

-- Audit (flag 1) and un-audit (flag 0) of a purchase return, in the caller's one transaction.
-- The return is locked, then the receipts its lines name (in key order), so two returns of one
-- receipt are audited one after the other. Auditing refuses an audited return; then the approval
-- models; then refuses (return value 1) a return whose receipt is not audited or which would take
-- back more of a receipt line than was received, counting the audited returns before it. It
-- books one outbound movement per line with a material (keyed and valued like the receipt's:
-- warehouse fstrckid, quantity fdbl4, count fdbl5, value fdblProductMoney - fdblslRMBMoney; none
-- for a line out of an outsourcing receipt, which booked none), recomputes the receipt lines'
-- returned quantities and lowers the receipt's open amounts by the return's base money (they may
-- go below 0). Un-auditing takes all of that back.
create function SP_CALC_RIW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m REIWarehouseMaster;
    receipt varchar;
    bad integer;
begin
    returnstr := '';
    select * into m from REIWarehouseMaster where RIW = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('REIWarehouseMaster', 'RIW', flag, djh, checkdate);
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
        select count(*) into bad
          from (select distinct l.rkd from riw_receipt_lines(djh) l
                union select receipt where receipt is not null) r
          left join IWarehouseMaster w on w.RKD = r.rkd
         where coalesce(w.fbitIsCheck, 0) = 0;
        if bad = 0 then
            select count(*) into bad
              from riw_receipt_lines(djh) l
              left join IWarehouseDetail w on w.RKD = l.rkd and w.fintOrder = l.line
             where round(coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                                     from REIWarehouseDetail d
                                     join REIWarehouseMaster o on o.RIW = d.RIW
                                    where (coalesce(o.fbitIsCheck, 0) <> 0 or o.RIW = djh)
                                      and trim(d.fstrSrcId) = l.rkd and trim(coalesce(d.fstrSrcIdOrder, '')) = l.line::text
                                      and trim(coalesce(d.fstrProductID, '')) <> ''), 0), 6)
                   > round(coalesce(w.fdblProductQuantity, 0), 6);
        end if;
        if bad > 0 then
            returnstr := '=====操作失败,请检查数据输入是否正确=====';
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('REIWarehouseMaster', 'RIW', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'RIW', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrckid), ''), d.fstrckName,
               -coalesce(d.fdbl4, 0), -coalesce(d.fdbl5, 0), d.fdblProductPrice,
               -(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0))
          from REIWarehouseDetail d
          left join IWarehouseMaster w on w.RKD = coalesce(nullif(trim(coalesce(d.fstrSrcId, '')), ''), receipt)
         where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
           and coalesce(trim(w.fstr4), '') <> '发外入库'
         order by d.fintOrder;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'RIW' and fstrBillNo = djh;
    end if;
    perform riw_recompute_receipt_lines(djh);
    if receipt is not null then
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) + coalesce(m.fdblBillMoney, 0) * case when flag = '1' then -1 else 1 end,
               fdblwqJE2 = coalesce(fdblwqJE2, 0) + coalesce(m.fdblBillMoney, 0) * case when flag = '1' then -1 else 1 end
         where RKD = receipt;
    end if;
end
$$ language plpgsql;
