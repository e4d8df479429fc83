-- Purchase invoices on the server: the audit function and what it keeps in the receipts and the
-- supplier's opening balance (see ../tables/0040_purchase_invoice.sql and README.md, Purchasing).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The invoiced quantity fdblKpQuantity and invoiced count fdblWkpQuantity of every receipt line
-- an invoice names (receipt fstrSrcId, line fstrSrcOrder): each is the sum over the audited
-- invoice lines naming it, recomputed under a lock of the receipt line in key order, so that two
-- invoices audited at once both count and an un-audit leaves what the others invoiced.
create function cfd_recompute_receipts(djh varchar) returns void as $$
declare
    k record;
begin
    for k in select i.RKD, i.fintOrder
               from IWarehouseDetail i
              where (i.RKD, i.fintOrder::text) in
                    (select trim(d.fstrSrcId), trim(d.fstrSrcOrder)
                       from Cggl_CgglFareDetail d
                      where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd'
                        and trim(coalesce(d.fstrSrcOrder, '')) <> '')
              order by i.RKD, i.fintOrder
                for update of i loop
        update IWarehouseDetail i
           set fdblKpQuantity = s.quantity, fdblWkpQuantity = s.count
          from (select coalesce(sum(coalesce(d.fdblproductquantity, 0)), 0) as quantity,
                       coalesce(sum(coalesce(d.fdbl5, 0)), 0) as count
                  from Cggl_CgglFareDetail d
                  join Cggl_CgglFareMaster m on m.CFD = d.CFD
                 where coalesce(m.fbitIsCheck, 0) <> 0 and lower(trim(coalesce(d.fstr1, ''))) = 'rkd'
                   and trim(d.fstrSrcId) = trim(k.RKD) and trim(d.fstrSrcOrder) = k.fintOrder::text) s
         where i.RKD = k.RKD and i.fintOrder = k.fintOrder;
    end loop;
end
$$ language plpgsql;

-- Audit (flag 1) and un-audit (flag 0) of a purchase invoice, in the caller's one transaction,
-- the invoice locked. Auditing refuses an audited invoice, then runs the approval models; it sets
-- the open amount fdblwqje1 to the bill money, lowers the supplier's opening un-invoiced balance
-- SupplyINIT.fdblbalancesys by the money of the opening ("QCCP") lines and recomputes the
-- invoiced figures of the receipt lines. Un-auditing is refused while an audited payment names
-- the invoice (checked here under the invoice's lock as well as by the window) and takes every
-- effect back.
create function SP_CALC_CFD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Cggl_CgglFareMaster;
    blocker varchar;
    opening numeric;
    sup varchar;
begin
    returnstr := '';
    select * into m from Cggl_CgglFareMaster where CFD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Cggl_CgglFareMaster', 'CFD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('CFD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'Cggl_CgglFareMaster', 'fstr5');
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
        select FKD into blocker from CWGL_FKD_VIEW
         where trim(fstrSrcId) = trim(djh) and coalesce(fbitIsCheck, 0) <> 0
         order by FKD limit 1;
        if blocker is not null then
            returnstr := '单据已被付款单调用,不能消审,请先消审付款单号：' || trim(blocker);
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('Cggl_CgglFareMaster', 'CFD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    update Cggl_CgglFareMaster
       set fdblwqje1 = case when flag = '1' then coalesce(fdblBillMoney, 0) else 0 end
     where CFD = djh;
    select coalesce(sum(coalesce(d.fdblProductMoney, 0)), 0) into opening
      from Cggl_CgglFareDetail d
     where d.CFD = djh and upper(trim(coalesce(d.fstr1, ''))) = 'QCCP';
    if opening <> 0 then
        select fstrSupplyID into sup from SupplyINIT where fstrSupplyID = trim(m.fstrSupplyID) for update;
        if found then
            update SupplyINIT
               set fdblbalancesys = coalesce(fdblbalancesys, 0) + case when flag = '1' then -opening else opening end
             where fstrSupplyID = sup;
        end if;
    end if;
    perform cfd_recompute_receipts(djh);
end
$$ language plpgsql;
