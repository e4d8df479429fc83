-- Sales invoices on the server: the invoice-line view, the audit function, the billing units
-- that go with a deleted invoice, and the invoice and delivery-note terms of the customer's
-- receivable (see README.md, Sales invoices and Receivables).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per invoice line with its header. Line columns whose names the header also uses (or
-- uses in the other documents' views) carry the prefix "fd": fdstr1..fdstr5, fddbl1..fddbl5,
-- fddblWBMoney.
create view CWGL_SSD_VIEW as
select m.SSD, m.fstrManualID, m.fdatMakeDate, m.fstrMakePerson, m.fstrCheckPerson, m.fdatCheckDate,
       m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstr3, m.fstrCustomerID, m.fstrCustomerName,
       m.fstrCustomerContactName, m.fstrOfficePhotoNo, m.fstrStockPersonID, m.fstr1, m.fstr2,
       m.fstrStockPerson, m.fstrCustomerAddressName, m.fstrFkMode, m.fstrFkModeid, m.fdblFkMonth, m.fdblFkTs,
       m.fdatjsDate, m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fbithc, m.fbitzf,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fdblSkMoney,
       m.fdblyzf, m.fdblye, d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName,
       d.fdblProductPrice, d.fdblProductMoney, d.fdblProductQuantity, d.fstrMemo, d.fstrproductUnit, d.ckd,
       d.fstrobligate2, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrProductBatch, d.fdatShDate,
       d.fstrSrcId, d.fstrHtid, d.fstrDdId, d.fstrSrcOrder, d.fstrHtOrder, d.fstrDdOrder, d.fdblKpJe,
       d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1,
       d.fdbl2 as fddbl2, d.fdbl3 as fddbl3, d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fdblbhsPrice,
       d.fdblhsPrice, d.fdblProductPrice2, d.fdblsl, d.fdblslMoney, d.fdblslRMBMoney,
       d.fdblWBMoney as fddblWBMoney, d.fdblZkl, d.fstrmlbh, d.fstrtxm, d.fstrxh, d.fdblxs1, d.fdblxs2,
       d.fdblxs3, d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.fdatescrq, d.fstrsedm, d.fstrse,
       d.fdblyjmony, d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd, d.fstrcogm,
       d.fstrslx, d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd, d.fdblgd,
       d.fdbltj, d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy, d.fdblfjfy1,
       d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3, d.fstrYJ2ssz,
       d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss,
       d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl, d.fstrzywb,
       d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fdblBl, d.fstrbzbh
  from SaleBillMaster m
  join SaleBillDetail d on d.SSD = m.SSD;

-- The billing units go with their invoice, in the delete's transaction.
create function salebill_delete_units() returns trigger as $$
begin
    delete from SaleBillKp where SSD = old.SSD;
    return old;
end
$$ language plpgsql;

create trigger SaleBillMaster_DeleteUnits after delete on SaleBillMaster
    for each row execute function salebill_delete_units();

-- Invoiced quantity of the delivery lines an invoice names: each becomes the sum of the audited
-- invoice lines naming it, quantities with their own sign (a red-letter line lowers it). The
-- delivery lines are locked in key order first, so two audits never wait on each other in a
-- circle. Not capped: an invoice may bill more than is open. Does nothing while the delivery
-- note is not installed.
create function recompute_delivery_invoiced(p_ssd varchar) returns void as $$
declare
    -- The delivery lines the invoice names, by key.
    named constant varchar := '(select distinct trim(fstrSrcId) as ckd, trim(fstrSrcOrder)::integer as ord '
                              || 'from SaleBillDetail where SSD = $1 and trim(coalesce(fstrSrcId, '''')) <> '''' '
                              || 'and trim(coalesce(fstrSrcOrder, '''')) ~ ''^[0-9]+$'')';
begin
    if to_regclass('owarehousedetail') is null then
        return;
    end if;
    execute 'select 1 from OWarehouseDetail o join ' || named || ' s on o.CKD = s.ckd and o.fintOrder = s.ord '
         || 'order by o.CKD, o.fintOrder for update of o'
        using p_ssd;
    execute 'update OWarehouseDetail o set fstrobligate1 = coalesce((select sum(coalesce(l.fdblProductQuantity, 0)) '
         || '  from SaleBillDetail l join SaleBillMaster m on m.SSD = l.SSD '
         || ' where coalesce(m.fbitIsCheck, 0) <> 0 and l.fstrSrcId = o.CKD and l.fstrSrcOrder = o.fintOrder::text), 0) '
         || 'from ' || named || ' s where o.CKD = s.ckd and o.fintOrder = s.ord'
        using p_ssd;
end
$$ language plpgsql;

-- Audit ("1") and un-audit ("0") of a sales invoice, in the caller's one transaction, with the
-- invoice locked. Auditing asks the approval evaluation first (an answer hands the invoice to
-- approval), sets the state, makes the invoice the customer's receivable item (fdblSkMoney 0,
-- open amount fdblBillMoney - fdblSkMoney), lowers the customer's opening balance still to be
-- invoiced by the opening-balance lines ("QCQP") and recomputes the invoiced quantity of the
-- delivery lines it names. Un-auditing is refused while an audited receipt names the invoice or
-- a receipt has taken money off it; otherwise it takes all of that back.
create function SP_CALC_SSD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m SaleBillMaster;
    blocker varchar;
    opening numeric;
begin
    returnstr := '';
    select * into m from SaleBillMaster where SSD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('SSD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'SaleBillMaster', 'fstr3');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if to_regclass('cwgl_skd_view') is not null then
            execute 'select SKD from Cwgl_SKD_View where fstrSrcId = $1 and coalesce(fbitIsCheck, 0) <> 0 limit 1'
                into blocker using djh;
        end if;
        if blocker is null and coalesce(m.fdblSkMoney, 0) <> 0 then
            blocker := '';
        end if;
        if blocker is not null then
            returnstr := '单据已被收款单调用,不能消审,请先消审收款单号：' || blocker;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('SaleBillMaster', 'SSD', 'fstr3', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    select coalesce(sum(coalesce(fdblProductMoney, 0)), 0) into opening
      from SaleBillDetail where SSD = djh and trim(coalesce(fstrSrcId, '')) = 'QCQP';
    if opening <> 0 then
        update CustomerINIT
           set fdblbalancesys = coalesce(fdblbalancesys, 0) - case when flag = '1' then opening else -opening end
         where fstrCustomerID = m.fstrCustomerID;
    end if;
    if flag = '1' then
        update SaleBillMaster set fdblSkMoney = 0 where SSD = djh;
    end if;
    perform recompute_delivery_invoiced(djh);
end
$$ language plpgsql;

-- A customer's receivable as of a date (README.md, Receivables): QMYS the closing receivable,
-- DQYS the part of it due by then. sType ("销售发票" or "送货单") chooses which documents make
-- up the receivable. Each document kind adds its term here when it is installed.
create or replace function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
declare
    opening numeric := 0;
    bills numeric := 0;
    due numeric := 0;
    asof date := coalesce(nullif(trim(JzDATE), '')::date, current_date);
begin
    -- Opening term: the open part of the customer's opening balance on the basis chosen. It is
    -- older than any period, so all of it is due.
    select coalesce(sum(case when sType = '送货单' then coalesce(c.fdblbalancewai, 0) else coalesce(c.Fdbl1, 0) end), 0)
      into opening
      from CustomerINIT c where c.fstrCustomerID = CID;
    if sType = '送货单' then
        -- Delivery-note term: open amounts of the audited notes made up to the day, due by their
        -- settlement date.
        if to_regclass('owarehousemaster') is not null then
            execute 'select coalesce(sum(coalesce(fdblwq2, 0)), 0), '
                 || '       coalesce(sum(case when fdatJsdate < $2 + 1 then coalesce(fdblwq2, 0) else 0 end), 0) '
                 || '  from OWarehouseMaster where fstrCustomerID = $1 and coalesce(fbitIsCheck, 0) <> 0 '
                 || '   and fdatMakeDate < $2 + 1'
                into bills, due using CID, asof;
        end if;
    else
        -- Invoice term: open amounts of the audited invoices made up to the day (negative for a
        -- red-letter invoice), due by their settlement date.
        select coalesce(sum(coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)), 0),
               coalesce(sum(case when s.fdatjsDate < asof + 1 then coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)
                                 else 0 end), 0)
          into bills, due
          from SaleBillMaster s
         where s.fstrCustomerID = CID and coalesce(s.fbitIsCheck, 0) <> 0 and s.fdatMakeDate < asof + 1;
    end if;
    FstrCustomerId := CID;
    QMYS := round(opening + bills, 2);
    DQYS := round(opening + due, 2);
    return next;
end
$$ language plpgsql stable;
