-- Sales returns on the server: the line price's width, the audit function and the receivables
-- with the returns' term (see ../tables/0051_sales_returns.sql and README.md, Sales returns and
-- Receivables).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A return line's price holds what a delivery line's does. The line view reads the column, so it
-- is put back from its own definition around the change.
do $$
declare
    def text := pg_get_viewdef('sale_row_view'::regclass);
begin
    drop view Sale_ROW_View;
    alter table ReOWarehouseDetail alter column fdblProductPrice type numeric(18,4);
    execute 'create view Sale_ROW_View as ' || def;
end
$$;

-- The delivery lines a return names, each line once, in key order: note number and line order.
-- A line names its delivery line by fstrSrcId and fstrSrcIdOrder; a line without them names none.
create function row_delivery_lines(djh varchar) returns table (ckd varchar, line integer) as $$
    select distinct trim(d.fstrSrcId)::varchar, d.fstrSrcIdOrder
      from ReOWarehouseDetail d
     where d.ROW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
       and trim(coalesce(d.fstrSrcId, '')) <> '' and d.fstrSrcIdOrder is not null
     order by 1, 2;
$$ language sql stable;

-- The returned quantity Fdblwidth of each delivery line the return names: the sum of the
-- audited return lines naming it (own sign, not capped), recomputed under a lock of the delivery
-- line, the lines taken in key order. The window writes the source number trimmed, so the
-- lines naming a note are found through the index on fstrSrcId.
create function row_recompute_delivery_lines(djh varchar) returns void as $$
declare
    k record;
begin
    for k in select * from row_delivery_lines(djh) loop
        perform 1 from OWarehouseDetail w where w.CKD = k.ckd and w.fintOrder = k.line for update;
        update OWarehouseDetail w
           set Fdblwidth = (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0)
                              from ReOWarehouseDetail d
                              join ReOWarehouseMaster m on m.ROW = d.ROW
                             where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcId = k.ckd
                               and d.fstrSrcIdOrder = k.line and trim(coalesce(d.fstrProductID, '')) <> '')
         where w.CKD = k.ckd and w.fintOrder = k.line;
    end loop;
end
$$ language plpgsql;

-- Whether an audited return names the delivery note (on a line or in its header): the note's
-- un-audit is refused while one does. SP_CALC_CKD checks the same through Sale_ROW_View; this is
-- the one place to ask it for anyone else.
create function row_blocks_note(bill varchar) returns varchar as $$
    select v.ROW from Sale_ROW_View v
     where (trim(v.fstrSrcId) = trim(bill) or trim(v.fstrNoteId) = trim(bill)) and coalesce(v.fbitIsCheck, 0) <> 0
     order by v.ROW
     limit 1;
$$ language sql stable;

-- Audit (flag 1) and un-audit (flag 0) of a sales return, in the caller's one transaction. The
-- return is locked first, then the delivery notes it names (header and lines, in key order), so
-- two returns of one note are booked one after the other. Auditing refuses an audited return,
-- then asks the approval models; it books one inbound finished-goods movement per line with an
-- item (the line's warehouse, else its delivery line's; the custom item fstr5; the customer; the
-- check date; valued at the line's base money without tax), recomputes the delivery lines'
-- returned quantities and lowers the note's open receivable fdblwq2 by the return's base money
-- (below 0 allowed); a return naming no note keeps its own open receivable fdblwq2 =
-- -fdblBillMoney. Un-auditing takes all of that back.
create function SP_CALC_ROW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m ReOWarehouseMaster;
    note varchar;
    sign integer := case when flag = '1' then 1 else -1 end;
begin
    returnstr := '';
    select * into m from ReOWarehouseMaster where ROW = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('ReOWarehouseMaster', 'ROW', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('ROW', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                                                        '单据折扣(%)', coalesce(m.fdbl3, 0)),
                                     'ReOWarehouseMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    note := nullif(trim(coalesce(m.fstrSrcId, '')), '');
    perform 1 from OWarehouseMaster o
     where o.CKD in (select l.ckd from row_delivery_lines(djh) l) or o.CKD = note
     order by o.CKD
       for update;
    return_value := audit_bill('ReOWarehouseMaster', 'ROW', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'ROW', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), m.fstrCustomerID,
               coalesce(nullif(trim(coalesce(d.fstrWarehouseID, '')), ''), nullif(trim(coalesce(d.fstrckid, '')), ''),
                        trim(coalesce(w.fstrWarehouseID, '')), ''),
               coalesce(d.fdblProductQuantity, 0),
               coalesce(d.fdblWBMoney, 0) - coalesce(d.fdblslRMBMoney, 0)
          from ReOWarehouseDetail d
          left join OWarehouseDetail w on w.CKD = trim(d.fstrSrcId) and w.fintOrder = d.fstrSrcIdOrder
         where d.ROW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'ROW' and fstrBillNo = djh;
    end if;
    perform row_recompute_delivery_lines(djh);
    if note is not null and exists (select 1 from OWarehouseMaster o where o.CKD = note) then
        update OWarehouseMaster
           set fdblwq2 = coalesce(fdblwq2, 0) - sign * coalesce(m.fdblBillMoney, 0)
         where CKD = note;
        update ReOWarehouseMaster set fdblwq2 = 0 where ROW = djh;
    else
        update ReOWarehouseMaster
           set fdblwq2 = case when flag = '1' then -coalesce(m.fdblBillMoney, 0) else 0 end
         where ROW = djh;
    end if;
end
$$ language plpgsql;

-- A customer's receivable as of a date (README.md, Receivables): the terms of migration 0029 and
-- the returns' term. On the "送货单" basis a return of a note is already in that note's fdblwq2;
-- a return naming no note counts through its own fdblwq2 (-fdblBillMoney), due by its settlement
-- date. On the "销售发票" basis returns add nothing (red-letter invoices do).
create or replace function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
declare
    opening numeric := 0;
    bills numeric := 0;
    due numeric := 0;
    ret_bills numeric := 0;
    ret_due numeric := 0;
    advance numeric := 0;
    asof date := coalesce(nullif(trim(JzDATE), '')::date, current_date);
begin
    select coalesce(sum(case when sType = '送货单' then coalesce(c.fdblbalancewai, 0) else coalesce(c.Fdbl1, 0) end), 0)
      into opening
      from CustomerINIT c where c.fstrCustomerID = CID;
    if sType = '送货单' then
        select coalesce(sum(coalesce(o.fdblwq2, 0)), 0),
               coalesce(sum(case when o.fdatJsdate < asof + 1 then coalesce(o.fdblwq2, 0) else 0 end), 0)
          into bills, due
          from OWarehouseMaster o where o.fstrCustomerID = CID and coalesce(o.fbitIsCheck, 0) <> 0
           and o.fdatMakeDate < asof + 1;
        select coalesce(sum(coalesce(r.fdblwq2, 0)), 0),
               coalesce(sum(case when r.fdatJsdate < asof + 1 then coalesce(r.fdblwq2, 0) else 0 end), 0)
          into ret_bills, ret_due
          from ReOWarehouseMaster r where r.fstrCustomerID = CID and coalesce(r.fbitIsCheck, 0) <> 0
           and r.fdatMakeDate < asof + 1;
    else
        select coalesce(sum(coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)), 0),
               coalesce(sum(case when s.fdatjsDate < asof + 1 then coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)
                                 else 0 end), 0)
          into bills, due
          from SaleBillMaster s
         where s.fstrCustomerID = CID and coalesce(s.fbitIsCheck, 0) <> 0 and s.fdatMakeDate < asof + 1;
    end if;
    select coalesce(sum(coalesce(r.fdbl4, 0)), 0) into advance
      from SaleSettleMaster r
     where r.fstrCustomerID = CID and coalesce(r.fbitIsCheck, 0) <> 0 and coalesce(r.fbitFk, 0) <> 0
       and r.fdatMakeDate < asof + 1;
    FstrCustomerId := CID;
    QMYS := round(opening + bills + ret_bills - advance, 2);
    DQYS := round(opening + due + ret_due - advance, 2);
    return next;
end
$$ language plpgsql stable;
