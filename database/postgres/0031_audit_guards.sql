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
