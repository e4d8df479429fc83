-- Audit ("单据完工") and un-audit of a job ticket: finishing locks the orders its
-- product lines name and refuses one that is not audited; reopening locks the delivery notes and
-- finished-goods receipts that name the ticket before the ticket, and is refused while an
-- audited one does.
create or replace function SP_CALC_GZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar, out return_value integer) as $$
declare
    road text;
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
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('GZD', m.GZD);
    end if;
    perform audit_period_guard('WorkBillMaster', 'GZD', flag, m.GZD, checkdate);
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform follow_up_sources_unaudited('GZD', m.GZD);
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
    -- The finish names who finished the ticket and when (the list's and the printout's 审核人 and
    -- 审核日期), unless a manager's audit before it named them; un-finishing keeps them for the record.
    if return_value = 0 and flag = '1' then
        update WorkBillMaster set fstrPrintID = checkperson, fdatFinishDate = checkdate
         where GZD = m.GZD and coalesce(fbit4, 0) = 0;
    end if;
    if return_value = 0 and to_regclass('operationdetail') is not null then
        road := audit_road_open();
        execute 'update OperationDetail d set fdblxs2 = coalesce((select sum(p.fdblProductQuantity) '
                || 'from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD '
                || 'where coalesce(w.fbitIsCheck, 0) <> 0 and trim(p.fstrYWD) = trim(d.YWD) '
                || 'and trim(p.fstrYwdXh) = trim(cast(d.fintorder as varchar))), 0) '
                || 'where exists (select 1 from WorkbillProduct q where q.GZD = $1 and trim(q.fstrYWD) = trim(d.YWD) '
                || 'and trim(q.fstrYwdXh) = trim(cast(d.fintorder as varchar)))'
            using m.GZD;
        perform audit_road_close(road);
    end if;
end
$$ language plpgsql;
