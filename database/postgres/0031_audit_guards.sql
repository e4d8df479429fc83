-- Guards of the audit functions: no audit into a closed account period, no un-audit of a bill
-- booked in one, follow-up documents and lowered open amounts re-checked under row locks, and the
-- locks that keep recomputed figures true when two workstations change the same rows at once
-- (see README.md, Audit functions, Output reports and Dispatch notes).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Whether the account period holding a day is closed (fstrIsUsed); false when no period holds it.
-- Periods run from midnight to midnight, so only the day counts.
create or replace function account_period_closed(p_day timestamp) returns boolean as $$
    select coalesce((select coalesce(a.fstrIsUsed, 0) <> 0 from AccountPeriod a
                      where p_day::date between a.fdatStart::date and a.fdatEnd::date
                      order by a.fstrPeriodID limit 1), false)
$$ language sql stable;

-- Refuses, by raising [PERIOD_CLOSED], an audit (flag "1") whose check date lies in a closed
-- period, and an un-audit (flag "0") of a bill whose stored check date does: what a closed
-- period booked stays as it was. Raising rolls back whatever the calling audit function wrote,
-- and the approval completion (approval_run_audit) keeps the request approved. The names of
-- table and columns come from the calling function, never from a user.
create or replace function audit_period_guard(p_master varchar, p_key varchar, p_flag varchar, p_djh varchar,
                                              p_date timestamp) returns void as $$
declare
    stored timestamp;
begin
    if p_flag = '1' then
        if account_period_closed(coalesce(p_date, localtimestamp(0))) then
            raise exception '[PERIOD_CLOSED] 本月已经结帐,请重新选择登录日期';
        end if;
    elsif p_flag = '0' then
        execute format('select fdatCheckDate from %I where %I = $1 and coalesce(fbitIsCheck, 0) <> 0',
                       lower(p_master), lower(p_key))
            into stored using p_djh;
        if stored is not null and account_period_closed(stored) then
            raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
        end if;
    end if;
end
$$ language plpgsql;

-- The frame of every audit function, now with the period guard first (the rest as in 0005).
create or replace function audit_bill(p_master varchar, p_key varchar, p_state varchar, p_flag varchar, p_djh varchar,
                                      p_person varchar, p_date timestamp, p_closed_state varchar default '已审核')
    returns integer as $$
declare
    n integer;
    m varchar := lower(p_master);
    k varchar := lower(p_key);
    st varchar := lower(p_state);
begin
    perform audit_period_guard(p_master, p_key, p_flag, p_djh, p_date);
    if p_flag = '1' then
        execute format('update %I set fbitIsCheck = 1, fstrCheckPerson = $1, fdatCheckDate = $2, %I = $3 '
                       || 'where %I = $4 and coalesce(fbitIsCheck, 0) = 0', m, st, k)
            using p_person, p_date, p_closed_state, p_djh;
    elsif p_flag = '0' then
        execute format('update %I set fbitIsCheck = 0, %I = $1 where %I = $2 and coalesce(fbitIsCheck, 0) <> 0',
                       m, st, k)
            using '未定', p_djh;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(p_flag, '');
    end if;
    get diagnostics n = row_count;
    return case when n = 1 then 0 else 1 end;
end
$$ language plpgsql;

-- The first audited follow-up document of a sales order that blocks its un-audit, as the message
-- the window shows, or ''. The job tickets and delivery notes that name the order are locked
-- first (in key order), so an audit of one of them running now is waited for and then seen.
create or replace function ywd_uncheck_blocker(p_ywd varchar) returns varchar as $$
declare
    no varchar := trim(p_ywd);
    hit varchar;
begin
    perform 1 from WorkBillMaster w
     where w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = no)
     order by w.GZD for update;
    select w.GZD into hit from WorkBillMaster w
     where coalesce(w.fbitIsCheck, 0) <> 0
       and w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = no)
     order by w.GZD limit 1;
    if hit is not null then
        return '单据已被工艺单调用,不能消审,请先消审工艺单号：' || hit;
    end if;
    perform 1 from OWarehouseMaster o where trim(o.fstr2) = no order by o.CKD for update;
    select o.CKD into hit from OWarehouseMaster o
     where trim(o.fstr2) = no and coalesce(o.fbitIsCheck, 0) <> 0 order by o.CKD limit 1;
    if hit is not null then
        return '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
    end if;
    return '';
end
$$ language plpgsql;

-- Audit ("1") and un-audit ("0") of a sales order (as in 0017), with the period guard and, on
-- un-audit, the follow-up documents re-checked under their row locks.
create or replace function SP_CALC_YWD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m OperationMaster;
    limitmoney numeric;
    receivable numeric;
begin
    returnstr := '';
    select * into m from OperationMaster where YWD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('OperationMaster', 'YWD', flag, djh, checkdate);
    if flag = '1' then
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

-- Audit and un-audit of a job ticket (as in 0018), now with its master read for update, the
-- period guard and, on un-audit, the delivery notes that name it re-checked under their locks.
create or replace function SP_CALC_GZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar, out return_value integer) as $$
declare
    m WorkBillMaster;
    n integer;
    hit varchar;
begin
    returnstr := '';
    select * into m from WorkBillMaster where GZD = trim(djh) for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('WorkBillMaster', 'GZD', flag, m.GZD, checkdate);
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        if to_regclass('kcgl_lld_view') is not null
           and exists (select 1 from CodeRuls where ProjName = 'YbszCbm13' and trim(CodeRuls) = '-1') then
            execute 'select count(*) from kcgl_lld_view where trim(fdstr1) = $1 and coalesce(fbitRedOrBlue, 0) = 0'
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
        returnstr := approval_models('GZD', m.GZD, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'WorkBillMaster', 'fstrStatus');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        perform 1 from OWarehouseMaster o
         where o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = m.GZD)
         order by o.CKD for update;
        select o.CKD into hit from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = m.GZD)
         order by o.CKD limit 1;
        if hit is not null then
            returnstr := '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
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

-- Audit and un-audit of a quotation (as in 0022), with the period guard and, on un-audit, the
-- sales orders that name it re-checked under their locks.
create or replace function SP_CALC_BGJ(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m BGJMaster;
    hit varchar;
begin
    returnstr := '';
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
        perform 1 from OperationMaster o
         where o.YWD in (select d.YWD from OperationDetail d where trim(d.fstr3) = m.BGJ)
         order by o.YWD for update;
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

-- Audit and un-audit of a purchase receipt (as in 0020), with the period guard and one more
-- blocker of the un-audit: a purchase receipt whose open amounts (fdblwqJE1, fdblwqJE2) no longer
-- equal the bill, because a payment or an open-item adjustment lowered them, stays audited, as a
-- delivery note does. The receipt is locked first, and payments lower the amounts under the same
-- row lock, so the amounts read are final.
create or replace function SP_CALC_RKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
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
    perform audit_period_guard('IWarehouseMaster', 'RKD', flag, djh, checkdate);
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
        if purchase and coalesce(m.fbitIsCheck, 0) <> 0
           and (coalesce(m.fdblwqJE1, 0) <> coalesce(m.fdblBillMoney, 0)
                or coalesce(m.fdblwqJE2, 0) <> coalesce(m.fdblBillMoney, 0)) then
            returnstr := '单据已付款,不能消审';
            return_value := 1;
            return;
        end if;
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

-- Locks the process row a line key (table:row id) names, so that the mark written after the
-- test of who still names the row is decided with every audit of that row before it finished.
-- A key of another form locks nothing.
create or replace function scgl_process_row_lock(p_key varchar) returns void as $$
declare
    t varchar := lower(split_part(coalesce(p_key, ''), ':', 1));
    idtext varchar := split_part(coalesce(p_key, ''), ':', 2);
begin
    if t not in ('workbilldmgx', 'workbillpgx', 'workbillgx') or idtext !~ '^[0-9]+$' then
        return;
    end if;
    execute format('select 1 from %I where fintID = $1 for update', t) using idtext::integer;
end
$$ language plpgsql;

-- Sets fbitPg of the process row a line key names (as in 0025), now with the row locked before
-- the documents that name it are read: an audit that marks the row at the same time is waited
-- for and then seen, so its mark is never cleared.
create or replace function scgl_process_row_mark(p_key varchar) returns void as $$
declare
    t varchar := lower(split_part(coalesce(p_key, ''), ':', 1));
    idtext varchar := split_part(coalesce(p_key, ''), ':', 2);
    named boolean;
    outsourced boolean := false;
begin
    if t not in ('workbilldmgx', 'workbillpgx', 'workbillgx') or idtext !~ '^[0-9]+$' then
        return;
    end if;
    perform scgl_process_row_lock(p_key);
    select exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster m on m.SWK = d.SWK
                    where d.fstrSrcKey = p_key and coalesce(m.fbitIsCheck, 0) <> 0)
      into named;
    if not named then
        select exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD
                        where d.fstrSrcKey = p_key and coalesce(m.fbitIsCheck, 0) <> 0)
          into outsourced;
    end if;
    execute format('update %I set fbitPg = $1 where fintID = $2', t)
        using case when named or outsourced then 1 else 0 end, idtext::integer;
end
$$ language plpgsql;

-- Audit and un-audit of an outsourcing order (as in 0024), with the period guard; on un-audit
-- each named process row is locked before the test of who still names it (see above).
create or replace function SP_CALC_WXD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m Scgl_WaixieMaster;
    k varchar;
    still boolean;
begin
    returnstr := '';
    select * into m from Scgl_WaixieMaster where WXD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Scgl_WaixieMaster', 'WXD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('WXD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'Scgl_WaixieMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            return_value := 1;
            return;
        end if;
        if exists (select 1 from Scgl_WaixieDetail where WXD = djh and coalesce(fdbl3, 0) <> 0) then
            returnstr := '单据已被调用,不能消审';
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('Scgl_WaixieMaster', 'WXD', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    -- Rows in key order, so two orders naming the same rows never wait on each other in a circle.
    for k in select distinct d.fstrSrcKey from Scgl_WaixieDetail d
              where d.WXD = djh and coalesce(d.fstrSrcKey, '') <> '' order by d.fstrSrcKey loop
        if flag = '1' then
            perform wxd_mark_process_row(k, 1::smallint);
        else
            perform scgl_process_row_lock(k);
            still := exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD
                              where d.fstrSrcKey = k and d.WXD <> djh and coalesce(o.fbitIsCheck, 0) <> 0)
                  or exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
                              where d.fstrSrcKey = k and coalesce(s.fbitIsCheck, 0) <> 0);
            if not still then
                perform wxd_mark_process_row(k, 0::smallint);
            end if;
        end if;
    end loop;
end
$$ language plpgsql;

-- The reported quantity of one ticket, part and process (as in 0026), now recomputed under a
-- transaction lock of that key, taken before the sum is read: two workstations that add or
-- delete output rows of the same key at once are put one after the other, and the second
-- reads the sum with the first one's rows, so the figure written last is the true sum.
create or replace function SP_SCGL_Opr_ClsbUpdateGzd(GZD varchar, BJ varchar, GXNAME varchar) returns integer as $$
declare
    ticket varchar := trim(coalesce(GZD, ''));
    part varchar := trim(coalesce(BJ, ''));
    process varchar := coalesce(GXNAME, '');
    total numeric;
    n integer := 0;
    k integer;
begin
    if ticket = '' then
        raise exception '[CLSB_NO_TICKET] 工艺单号不能为空';
    end if;
    perform pg_advisory_xact_lock(hashtextextended('WorkerQty' || chr(31) || ticket || chr(31) || part || chr(31) || process, 0));
    select coalesce(sum(w.Fdblqty), 0) into total
      from WorkerQty w
     where w.FstrTeamID = ticket and w.Fstrgx = process and trim(coalesce(w.Fstr1, '')) = part;
    update WorkBillDMGx d set fdblSbQty = total
     where d.GZD = ticket and d.FstrGx = process and gzd_base_part(d.fstrBj) = part;
    get diagnostics k = row_count;
    n := n + k;
    if process = '印刷' then
        update WorkBillPGx p set fdblSbQty = total
         where p.GZD = ticket and gzd_base_part(p.fstrBj) = part;
        get diagnostics k = row_count;
        n := n + k;
    end if;
    update WorkbillGx g set fdblSbQty = total
     where g.GZD = ticket and g.fstrGx = process and gzd_base_part(g.fstrBj) = part;
    get diagnostics k = row_count;
    n := n + k;
    return n;
end
$$ language plpgsql;
-- Audit and un-audit of a purchase order (as in 0020), with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over, and the receipts that
-- name the order locked before they are read on un-audit.
create or replace function SP_CALC_SOD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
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
    perform audit_period_guard('StockOrderMaster', 'SOD', flag, djh, checkdate);
    if flag = '1' then
        returnstr := approval_models('SOD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'StockOrderMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        -- The receipts naming the order locked first (key order): one being audited now is
        -- waited for and then seen.
        perform 1 from IWarehouseMaster r
         where r.RKD in (select d.RKD from IWarehouseDetail d where d.FstrSrcId = djh)
         order by r.RKD for update;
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

-- Audit and un-audit of a delivery note (as in 0021), with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over.
create or replace function SP_CALC_CKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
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

-- Audit and un-audit of a dispatch note (as in 0025), with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over.
create or replace function SP_CALC_SWK(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    k varchar;
begin
    returnstr := '';
    perform 1 from Scgl_SendWorkerMaster where SWK = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Scgl_SendWorkerMaster', 'SWK', flag, djh, checkdate);
    if flag = '1' then
        returnstr := approval_models('SWK', djh, checkperson, kjqj, '{}'::jsonb, 'Scgl_SendWorkerMaster', 'fstr1');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    end if;
    return_value := audit_bill('Scgl_SendWorkerMaster', 'SWK', 'fstr1', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    for k in select distinct d.fstrSrcKey from Scgl_SendWorkerDetail d
              where d.SWK = djh and d.fstrSrcKey is not null order by 1 loop
        perform scgl_process_row_mark(k);
    end loop;
end
$$ language plpgsql;

-- Audit and un-audit of a requisition (as in 0027), with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over.
create or replace function SP_CALC_LLD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m DrawMatMaster;
    sign integer;
    short record;
    pid varchar;
begin
    returnstr := '';
    select * into m from DrawMatMaster where LLD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('DrawMatMaster', 'LLD', flag, djh, checkdate);
    sign := case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else -1 end;
    if flag = '1' then
        returnstr := approval_models('LLD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)',
                                         coalesce((select sum(abs(coalesce(fdblProductMoney, 0))) from DrawMatDetail
                                                    where LLD = djh), 0)),
                                     'DrawMatMaster', 'fstrWorkPeriod');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
        if sign < 0 and coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm4'), '') = '-1' then
            for pid in select distinct trim(fstrProductID) from DrawMatDetail
                        where LLD = djh and trim(coalesce(fstrProductID, '')) <> '' order by 1 loop
                perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
            end loop;
            select b.fstrProductID, b.fstrProductName into short
              from (select trim(d.fstrProductID) as fstrProductID, max(d.fstrProductName) as fstrProductName,
                           coalesce(trim(d.fstrProductStyle), '') as style, coalesce(trim(d.fstrmlbh), '') as define,
                           coalesce(trim(d.fstrWarehouseID), '') as ohid,
                           sum(coalesce(d.fdblProductQuantity, 0)) as q
                      from DrawMatDetail d
                     where d.LLD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                     group by 1, 3, 4, 5) b
             where b.q > 0
               and coalesce((select sum(s.fdblQcsl) from StockInit s
                              where s.FSTRPRODUCTID = b.fstrProductID and coalesce(s.fstrproductstyle, '') = b.style
                                and coalesce(s.fstr1, '') = b.define and coalesce(s.fstrOhID, '') = b.ohid), 0)
                 + coalesce((select sum(k.fdblSl) from Kcgl_CalcKc k
                              where k.fstrProductID = b.fstrProductID and k.fstrProductStyle = b.style
                                and coalesce(k.fstrDefine, '') = b.define and coalesce(k.fstrOhID, '') = b.ohid), 0)
                 - b.q < -0.000001
             limit 1;
            if found then
                returnstr := '库存不足,不能审核:' || coalesce(short.fstrProductName, short.fstrProductID);
                return_value := 1;
                return;
            end if;
        end if;
    end if;
    return_value := audit_bill('DrawMatMaster', 'LLD', 'fstrWorkPeriod', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'LLD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrWarehouseID), ''), d.fstrWarehouseName,
               sign * coalesce(d.fdblProductQuantity, 0), sign * coalesce(d.fdbl5, 0), d.fdblProductPrice,
               sign * abs(coalesce(d.fdblProductMoney, 0))
          from DrawMatDetail d
         where d.LLD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;

-- Audit and un-audit of a sales invoice (as in 0028), with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over.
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

-- A receipt's or payment's whole audit (as in 0029), with the bill locked and the period guard
-- run before the tests of cwgl_settle_begin, so a closed period refuses before the approval
-- evaluation can hand the bill over.
create or replace function cwgl_settle_audit(side varchar, flag varchar, kjqj varchar, djh varchar, checkperson varchar,
                                             checkdate timestamp, out returnstr varchar, out return_value integer) as $$
declare
    basis varchar;
begin
    if side = 'SKD' then
        perform 1 from SaleSettleMaster where SKD = djh for update;
        perform audit_period_guard('SaleSettleMaster', 'SKD', flag, djh, checkdate);
    else
        perform 1 from StockSettleMaster where FKD = djh for update;
        perform audit_period_guard('StockSettleMaster', 'FKD', flag, djh, checkdate);
    end if;
    select b.returnstr, b.return_value, b.basis into returnstr, return_value, basis
      from cwgl_settle_begin(side, flag, kjqj, djh, checkperson) b;
    if return_value is not null then
        return;
    end if;
    if side = 'SKD' then
        return_value := audit_bill('SaleSettleMaster', 'SKD', 'fstr1', flag, djh, checkperson, checkdate);
    else
        return_value := audit_bill('StockSettleMaster', 'FKD', 'fstrManualID', flag, djh, checkperson, checkdate);
    end if;
    if return_value = 0 then
        perform cwgl_settle_finish(side, flag, djh, basis);
    end if;
end
$$ language plpgsql;
