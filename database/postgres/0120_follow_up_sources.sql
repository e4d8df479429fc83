-- A follow-up document is audited only over audited sources, under their locks, on the sales and
-- production road: quotation -> order -> job ticket -> finished-goods receipt -> delivery note ->
-- invoice and return. Every function takes its locks in one order, the later document first:
-- the follow-up's audit locks itself and then its sources; the source's un-audit locks the
-- follow-ups that name it and then itself, and reads them only after. So when the two run at the
-- same moment one of them waits for the other and then sees what it wrote: the follow-up refuses
-- an un-audited source, the source refuses an audited follow-up (see README.md, Audit functions).
-- The sales return also gives the approval evaluation the figures a delivery note gives.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Locks the stored source documents of one kind (key order) and answers the first of them that
-- is not audited, or null. A number that names no stored document is no source (a typed line),
-- except a delivery note's: invoices and returns name only notes.
create function follow_up_unaudited_source(p_kind varchar, p_nos varchar[]) returns varchar as $$
declare
    hit varchar;
begin
    if coalesce(cardinality(p_nos), 0) = 0 then
        return null;
    end if;
    if p_kind = 'BGJ' then
        perform 1 from BGJMaster where BGJ = any(p_nos) order by BGJ for update;
        select BGJ into hit from BGJMaster where BGJ = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by BGJ limit 1;
    elsif p_kind = 'YWD' then
        perform 1 from OperationMaster where YWD = any(p_nos) order by YWD for update;
        select YWD into hit from OperationMaster where YWD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by YWD limit 1;
    elsif p_kind = 'GZD' then
        perform 1 from WorkBillMaster where GZD = any(p_nos) order by GZD for update;
        select GZD into hit from WorkBillMaster where GZD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by GZD limit 1;
    elsif p_kind = 'PKD' then
        perform 1 from ProductIWMaster where PKD = any(p_nos) order by PKD for update;
        select PKD into hit from ProductIWMaster where PKD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by PKD limit 1;
    elsif p_kind = 'CKD' then
        perform 1 from OWarehouseMaster where CKD = any(p_nos) order by CKD for update;
        select CKD into hit from OWarehouseMaster where CKD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by CKD limit 1;
        -- An invoice or return line naming a note that is gone (deleted while the follow-up was
        -- open) bills or takes back goods no note delivered: refused as well. The opening lines
        -- of an invoice name "QCQP", no note.
        if hit is null then
            select n.no into hit from unnest(p_nos) as n(no)
             where n.no <> 'QCQP' and not exists (select 1 from OWarehouseMaster o where o.CKD = n.no)
             order by n.no limit 1;
        end if;
    else
        raise exception '[FOLLOW_UP_KIND] %', p_kind;
    end if;
    return hit;
end
$$ language plpgsql;

-- The refusal of a follow-up's audit over a source that is not audited: the window's text for a
-- refused audit.
create function follow_up_refusal() returns varchar as $$
    select '=====操作失败,请检查数据输入是否正确====='::varchar;
$$ language sql immutable;

-- The sources a bill names, per kind, trimmed, each once. Lines naming a source of another kind
-- are left out.
create function follow_up_sources(p_code varchar, p_djh varchar, p_kind varchar) returns varchar[] as $$
    select coalesce(array_agg(distinct s.no order by s.no), '{}'::varchar[])
      from (
        -- an order's lines name their quotation
        select trim(d.fstr3)::varchar as no from OperationDetail d
         where p_code = 'YWD' and p_kind = 'BGJ' and d.YWD = p_djh
        -- a ticket's product lines name their order
        union all
        select trim(p.fstrYWD) from WorkbillProduct p
         where p_code = 'GZD' and p_kind = 'YWD' and p.GZD = p_djh
        -- a finished-goods receipt's lines name their ticket
        union all
        select trim(d.fstr1) from ProductIWDetail d
         where p_code = 'PKD' and p_kind = 'GZD' and d.PKD = p_djh
        -- a delivery note names its order in the header and on order lines, its ticket on ticket
        -- and receipt lines, its finished-goods receipt on receipt lines
        union all
        select trim(o.fstr2) from OWarehouseMaster o
         where p_code = 'CKD' and p_kind = 'YWD' and o.CKD = p_djh
        union all
        select trim(d.fstrDdId) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'YWD' and d.CKD = p_djh
        union all
        select trim(d.FstrSrcId) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'YWD' and d.CKD = p_djh and d.fstrSrcType = 'YWD'
        union all
        select trim(d.FstrSrcId) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'GZD' and d.CKD = p_djh and d.fstrSrcType in ('GZD', 'PKD')
        union all
        select trim(d.fstrSrcKey) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'PKD' and d.CKD = p_djh and d.fstrSrcType = 'PKD'
        -- an invoice's lines name their delivery note
        union all
        select trim(d.fstrSrcId) from SaleBillDetail d
         where p_code = 'SSD' and p_kind = 'CKD' and d.SSD = p_djh
        -- a return names its delivery note in the header and on its lines
        union all
        select trim(r.fstrSrcId) from ReOWarehouseMaster r
         where p_code = 'ROW' and p_kind = 'CKD' and r.ROW = p_djh
        union all
        select trim(d.fstrSrcId) from ReOWarehouseDetail d
         where p_code = 'ROW' and p_kind = 'CKD' and d.ROW = p_djh
      ) s
     where coalesce(s.no, '') <> '';
$$ language sql stable;

-- Locks the sources of a follow-up bill in the one order (later kinds first: finished-goods
-- receipts, tickets, orders, quotations; delivery notes for invoices and returns) and answers
-- whether one of them is not audited.
create function follow_up_sources_unaudited(p_code varchar, p_djh varchar) returns boolean as $$
declare
    kind varchar;
begin
    foreach kind in array case p_code when 'YWD' then array['BGJ'] when 'GZD' then array['YWD']
                                      when 'PKD' then array['GZD'] when 'CKD' then array['PKD', 'GZD', 'YWD']
                                      when 'SSD' then array['CKD'] when 'ROW' then array['CKD']
                                      else array[]::varchar[] end loop
        if follow_up_unaudited_source(kind, follow_up_sources(p_code, p_djh, kind)) is not null then
            return true;
        end if;
    end loop;
    return false;
end
$$ language plpgsql;

-- The follow-up masters that name a bill, locked in the one order before the bill itself, so an
-- audit of one of them running now is waited for and then seen.
create function follow_up_lock_users(p_code varchar, p_djh varchar) returns void as $$
declare
    no varchar := trim(p_djh);
begin
    if p_code = 'CKD' then
        perform 1 from SaleBillMaster s
         where s.SSD in (select d.SSD from SaleBillDetail d where d.fstrSrcId = no)
         order by s.SSD for update;
        perform 1 from ReOWarehouseMaster r
         where r.ROW in (select d.ROW from ReOWarehouseDetail d where d.fstrSrcId = no) or trim(r.fstrSrcId) = no
         order by r.ROW for update;
    elsif p_code = 'PKD' then
        perform 1 from OWarehouseMaster o
         where o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = no)
         order by o.CKD for update;
    elsif p_code = 'GZD' then
        perform 1 from OWarehouseMaster o
         where o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = no)
         order by o.CKD for update;
        perform 1 from ProductIWMaster r
         where r.PKD in (select d.PKD from ProductIWDetail d where d.fstr1 = no)
         order by r.PKD for update;
    elsif p_code = 'YWD' then
        perform 1 from OWarehouseMaster o
         where trim(o.fstr2) = no or o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrDdId = no)
         order by o.CKD for update;
        perform 1 from WorkBillMaster w
         where w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = no)
         order by w.GZD for update;
    elsif p_code = 'BGJ' then
        perform 1 from OperationMaster o
         where o.YWD in (select d.YWD from OperationDetail d where trim(d.fstr3) = no)
         order by o.YWD for update;
    end if;
end
$$ language plpgsql;

-- The first audited follow-up document of a sales order that blocks its un-audit, as the message
-- the window shows, or ''. Its callers lock the follow-ups first (follow_up_lock_users). A note
-- naming the order on a line counts as one naming it in the header.
create or replace function ywd_uncheck_blocker(p_ywd varchar) returns varchar as $$
declare
    no varchar := trim(p_ywd);
    hit varchar;
begin
    select w.GZD into hit from WorkBillMaster w
     where coalesce(w.fbitIsCheck, 0) <> 0
       and w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = no)
     order by w.GZD limit 1;
    if hit is not null then
        return '单据已被工艺单调用,不能消审,请先消审工艺单号：' || hit;
    end if;
    select o.CKD into hit from OWarehouseMaster o
     where (trim(o.fstr2) = no or o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrDdId = no))
       and coalesce(o.fbitIsCheck, 0) <> 0 order by o.CKD limit 1;
    if hit is not null then
        return '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
    end if;
    return '';
end
$$ language plpgsql;

-- Audit and un-audit of a quotation (as in 0031), with the orders that name it locked before the
-- quotation on un-audit.
create or replace function SP_CALC_BGJ(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m BGJMaster;
    hit varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('BGJ', djh);
    end if;
    select * into m from BGJMaster where BGJ = trim(djh) for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('BGJMaster', 'BGJ', flag, m.BGJ, checkdate);
    if flag = '1' then
        returnstr := approval_models('BGJ', m.BGJ, checkperson, kjqj,
            jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)), 'BGJMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        select o.YWD into hit from OperationMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.YWD in (select d.YWD from OperationDetail d where trim(d.fstr3) = m.BGJ)
         order by o.YWD limit 1;
        if hit is not null then
            returnstr := '单据已被销售订单调用,不能消审,请先消审订单号：' || hit;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('BGJMaster', 'BGJ', 'fstr4', flag, m.BGJ, checkperson, checkdate);
    if return_value = 0 then
        update BGJMaster set fintVersion = coalesce(fintVersion, 0) + 1 where BGJ = m.BGJ;
    end if;
end
$$ language plpgsql;

-- Audit ("1") and un-audit ("0") of a sales order (as in 0031): the audit locks the quotations
-- its lines name and refuses one that is not audited; the un-audit locks the notes and tickets
-- that name the order before the order.
create or replace function SP_CALC_YWD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m OperationMaster;
    limitmoney numeric;
    receivable numeric;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('YWD', djh);
    end if;
    select * into m from OperationMaster where YWD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('OperationMaster', 'YWD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) = 0 and follow_up_sources_unaudited('YWD', djh) then
            returnstr := follow_up_refusal();
            return_value := 1;
            return;
        end if;
        select coalesce(fdblwarningMoney, 0) into limitmoney from Customer where fstrCustomerID = m.fstrCustomerID;
        select coalesce(QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(m.fstrCustomerID, to_char(coalesce(checkdate, now()), 'YYYY-MM-DD'), '销售发票');
        returnstr := approval_models('YWD', djh, checkperson, kjqj,
            jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                               '单据折扣(%)', coalesce(m.fdbl3, 0),
                               '偏离信用限额(元)', coalesce(receivable, 0) + coalesce(m.fdblBillMoney, 0) - coalesce(limitmoney, 0)),
            'OperationMaster', 'fstr5');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        returnstr := ywd_uncheck_blocker(djh);
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('OperationMaster', 'YWD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value = 0 then
        update OperationMaster set fintVersion = coalesce(fintVersion, 0) + 1 where YWD = djh;
        perform recompute_quote_taken(djh);
    end if;
end
$$ language plpgsql;

-- Audit ("单据完工") and un-audit of a job ticket (as in 0081): finishing locks the orders its
-- product lines name and refuses one that is not audited; reopening locks the delivery notes and
-- finished-goods receipts that name the ticket before the ticket, and is refused while an
-- audited one does.
create or replace function SP_CALC_GZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar, out return_value integer) as $$
declare
    m WorkBillMaster;
    n integer;
    hit varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('GZD', djh);
    end if;
    select * into m from WorkBillMaster where GZD = trim(djh) for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('WorkBillMaster', 'GZD', flag, m.GZD, checkdate);
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        if follow_up_sources_unaudited('GZD', m.GZD) then
            returnstr := follow_up_refusal();
            return_value := 1;
            return;
        end if;
        if to_regclass('kcgl_lld_view') is not null
           and exists (select 1 from CodeRuls where ProjName = 'YbszCbm13' and trim(CodeRuls) = '-1') then
            execute 'select count(*) from kcgl_lld_view where trim(fdstr1) = $1 and coalesce(fbitRedOrBlue, 0) = 0 '
                    'and coalesce(fbitIsCheck, 0) <> 0'
                into n using m.GZD;
            if n = 0 then
                returnstr := '没有领料';
                return_value := 0;
                return;
            end if;
        end if;
        if to_regclass('kcgl_lld_view') is not null and trim(coalesce(m.fstr3, '')) = '有边料'
           and exists (select 1 from CodeRuls where ProjName = 'YbszCbm30' and trim(CodeRuls) = '-1') then
            execute 'select count(*) from kcgl_lld_view where trim(fdstr1) = $1 and coalesce(fbitRedOrBlue, 0) <> 0'
                into n using m.GZD;
            if n = 0 then
                returnstr := '边角料没退';
                return_value := 0;
                return;
            end if;
        end if;
        if exists (select 1 from CodeRuls where ProjName = 'YbszCbm13' and trim(CodeRuls) = '-1')
           and exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD
                        where coalesce(o.fbitIsCheck, 0) <> 0 and coalesce(o.fbitbillzf, 0) = 0
                          and trim(d.fstrSrcId) = m.GZD
                          and round(coalesce(d.fdblProductQuantity, 0), 2) > round(coalesce(d.fdbl3, 0), 2)) then
            returnstr := '发外没有入库';
            return_value := 0;
            return;
        end if;
        if trim(coalesce(m.fstrbilltype, '')) = '补单'
           and not exists (select 1 from Scgl_FaultReport r where trim(r.fstrTechnicBillNo) = m.GZD) then
            returnstr := '没有事故报告';
            return_value := 0;
            return;
        end if;
        returnstr := approval_models('GZD', m.GZD, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'WorkBillMaster', 'fstrStatus');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        select o.CKD into hit from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = m.GZD)
         order by o.CKD limit 1;
        if hit is not null then
            returnstr := '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
            return_value := 1;
            return;
        end if;
        select r.PKD into hit from ProductIWMaster r
         where coalesce(r.fbitIsCheck, 0) <> 0
           and r.PKD in (select d.PKD from ProductIWDetail d where d.fstr1 = m.GZD)
         order by r.PKD limit 1;
        if hit is not null then
            returnstr := '单据已被成品入库单调用,不能消审,请先消审成品入库单号：' || hit;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('WorkBillMaster', 'GZD', 'fstrStatus', flag, m.GZD, checkperson, checkdate);
    if return_value = 0 and to_regclass('operationdetail') is not null then
        execute 'update OperationDetail d set fdblxs2 = coalesce((select sum(p.fdblProductQuantity) '
                || 'from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD '
                || 'where coalesce(w.fbitIsCheck, 0) <> 0 and trim(p.fstrYWD) = trim(d.YWD) '
                || 'and trim(p.fstrYwdXh) = trim(cast(d.fintorder as varchar))), 0) '
                || 'where exists (select 1 from WorkbillProduct q where q.GZD = $1 and trim(q.fstrYWD) = trim(d.YWD) '
                || 'and trim(q.fstrYwdXh) = trim(cast(d.fintorder as varchar)))'
            using m.GZD;
    end if;
end
$$ language plpgsql;

-- Audit and un-audit of a finished-goods receipt (as in 0035): the audit locks the tickets its
-- lines name and refuses one that is not finished (audited); the un-audit locks the delivery
-- notes made from the receipt before the receipt and is refused while an audited one names it.
create or replace function SP_CALC_PKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m ProductIWMaster;
    hit varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('PKD', djh);
    end if;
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
        if follow_up_sources_unaudited('PKD', djh) then
            returnstr := follow_up_refusal();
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
    elsif flag = '0' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            returnstr := '单据未审核';
            return_value := 1;
            return;
        end if;
        select o.CKD into hit from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = djh)
         order by o.CKD limit 1;
        if hit is not null then
            returnstr := '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
            return_value := 1;
            return;
        end if;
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

-- Audit and un-audit of a delivery note (as in 0031). The audit locks the finished-goods
-- receipts, tickets and orders the note names (before the stock re-check locks ticket lines)
-- and refuses one that is not audited; the un-audit locks the invoices and returns that name
-- the note before the note, so an invoice or return audited at the same moment is seen.
create or replace function SP_CALC_CKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m OWarehouseMaster;
    blocker varchar;
    b record;
    short varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('CKD', djh);
    end if;
    select * into m from OWarehouseMaster where CKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('OWarehouseMaster', 'CKD', flag, djh, checkdate);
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
        if follow_up_sources_unaudited('CKD', djh) then
            returnstr := follow_up_refusal();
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

-- Audit and un-audit of a sales invoice (as in 0031): the audit locks the delivery notes its
-- lines name and refuses one that is not audited, before the approval evaluation.
create or replace function SP_CALC_SSD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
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
    perform audit_period_guard('SaleBillMaster', 'SSD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            return_value := 1;
            return;
        end if;
        if follow_up_sources_unaudited('SSD', djh) then
            returnstr := follow_up_refusal();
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

-- The approval figures of a sales return, as a delivery note has them: its total and discount,
-- the credit limit deviation (the customer's receivable on the company's basis less the return,
-- less the credit limit), the special customer mark, the largest deviation of a line's price
-- from the newest audited delivery price of the same item to the customer ("偏离最近销售价(%)")
-- and from the delivery line it returns ("偏离送货单价格(%)"), a line without one counting 0.
create function approval_return_figures(p_djh varchar) returns jsonb as $$
declare
    m ReOWarehouseMaster;
    f jsonb;
    lim numeric;
    special smallint;
    receivable numeric;
begin
    select * into m from ReOWarehouseMaster where ROW = p_djh;
    if not found then
        return '{}'::jsonb;
    end if;
    f := jsonb_build_object(
        '单据总额(元)', coalesce(m.fdblBillMoney, 0),
        '单据折扣(%)', coalesce(m.fdbl3, 0),
        '偏离最近销售价(%)', approval_recent_deviation('ReOWarehouseDetail', 'ReOWarehouseMaster', 'ROW', 'fstrProductID',
                                                       'fdblProductPrice', 'OWarehouseDetail', 'OWarehouseMaster', 'CKD',
                                                       'fstrProductID', 'fdblProductPrice', true, p_djh),
        '偏离送货单价格(%)', round(coalesce((
            select max(approval_pct(d.fdblProductPrice,
                       (select n.fdblProductPrice from OWarehouseDetail n
                         where n.CKD = trim(d.fstrSrcId) and n.fintOrder = d.fstrSrcIdOrder)))
              from ReOWarehouseDetail d
             where d.ROW = p_djh and trim(coalesce(d.fstrSrcId, '')) <> ''), 0), 4));
    select coalesce(u.fdblwarningMoney, 0), coalesce(u.fbitProperty1, 0) into lim, special
      from Customer u where u.fstrCustomerID = m.fstrCustomerID;
    if found then
        select coalesce(r.QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(m.fstrCustomerID, to_char(current_date, 'YYYY-MM-DD'), cwgl_receipt_basis()) r;
        f := f || jsonb_build_object('偏离信用限额(元)', coalesce(receivable, 0) - coalesce(m.fdblBillMoney, 0) - lim,
                                     '特种客户,需要审核', case when special <> 0 then 1 else 0 end);
    end if;
    return f;
end
$$ language plpgsql stable;

-- Audit and un-audit of a sales return (as in 0051): the delivery notes it names are locked
-- right after the return and one that is not audited refuses the audit, before the approval
-- evaluation, which is given the return's figures (approval_return_figures) once an active model
-- names returns.
create or replace function SP_CALC_ROW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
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
    note := nullif(trim(coalesce(m.fstrSrcId, '')), '');
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        if follow_up_sources_unaudited('ROW', djh) then
            returnstr := follow_up_refusal();
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('ROW', djh, checkperson, kjqj,
                                     case when exists (select 1 from CheckMBMaster k
                                                        where coalesce(k.FbitJiHuo, 0) <> 0 and coalesce(k.FbitSellTuiHuo, 0) <> 0)
                                          then approval_return_figures(djh)
                                          else jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                                                                  '单据折扣(%)', coalesce(m.fdbl3, 0)) end,
                                     'ReOWarehouseMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    else
        perform 1 from OWarehouseMaster o
         where o.CKD in (select l.ckd from row_delivery_lines(djh) l) or o.CKD = note
         order by o.CKD
           for update;
    end if;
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
