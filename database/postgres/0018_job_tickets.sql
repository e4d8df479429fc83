-- Job tickets on the server (tables and the list view in ../tables/0018_job_tickets.sql): the audit
-- function, the delete, the copy to a new ticket and the copy of another ticket's parts and
-- process rows (see README.md, Job tickets).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Copies the rows of one ticket in one of its sets under another ticket, after the rows that
-- ticket already has: every column but the key, the generated id and the row order (which
-- continues after the target's highest), with the part-label columns renamed by p_map
-- (old name -> new name; names not in it stay). Table and label names come from the calling
-- function, never from a user. Answers the number of rows copied.
create function gzd_copy_set(p_table varchar, p_old varchar, p_new varchar, p_map jsonb, p_labels text[])
    returns integer as $$
declare
    cols text;
    vals text;
    base integer;
    n integer;
begin
    select string_agg(quote_ident(c.column_name), ', ' order by c.ordinal_position),
           string_agg(case when c.column_name = any (p_labels)
                           then format('coalesce($3 ->> trim(%1$I), %1$I)', c.column_name)
                           else quote_ident(c.column_name) end, ', ' order by c.ordinal_position)
      into cols, vals
      from information_schema.columns c
     where c.table_schema = current_schema() and c.table_name = lower(p_table)
       and c.column_name not in ('gzd', 'fintid', 'fintorder');
    execute format('select coalesce(max(fintOrder), 0) from %I where GZD = $1', lower(p_table)) into base using p_new;
    execute format('insert into %I (GZD, fintOrder, %s) '
                   || 'select $2, $4 + row_number() over (order by fintOrder, fintID), %s from %I where GZD = $1',
                   lower(p_table), cols, vals, lower(p_table))
        using p_old, p_new, p_map, base;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;

-- The parts and process rows of ticket OldDJH appended to ticket DJH (copy-from "工艺单"). A
-- part whose name the ticket already has takes the name with the next free number ("封面2"),
-- and its process rows follow it. The lines and the header are not copied.
create function SP_Scgl_Opr_CopyGZD(OldDJH varchar, DJH varchar) returns integer as $$
declare
    src varchar := trim(OldDJH);
    dst varchar := trim(DJH);
    part record;
    map jsonb := '{}'::jsonb;
    name varchar;
    i integer;
begin
    if src is null or src = '' or dst is null or dst = '' then
        raise exception '[GZD_COPY] 工单号不能为空';
    end if;
    if src = dst then
        raise exception '[GZD_COPY] 不能复制本单';
    end if;
    for part in select distinct trim(fstrBj) as bj from WorkBillControlGx
                 where GZD = src and trim(coalesce(fstrBj, '')) <> '' loop
        name := part.bj;
        i := 1;
        while exists (select 1 from WorkBillControlGx where GZD = dst and trim(fstrBj) = name) loop
            i := i + 1;
            name := part.bj || i::text;
        end loop;
        map := map || jsonb_build_object(part.bj, name);
    end loop;
    perform gzd_copy_set('WorkBillControlGx', src, dst, map, array['fstrbj']);
    perform gzd_copy_set('WorkBillDMGx', src, dst, map, array['fstrbj', 'fstr2']);
    perform gzd_copy_set('WorkBillPGx', src, dst, map, array['fstrbj']);
    perform gzd_copy_set('WorkbillGx', src, dst, map, array['fstrbj', 'fstr3']);
    return 0;
end
$$ language plpgsql;

-- Deletes every row of a ticket number in every ticket table; a number without rows is fine (the
-- new-ticket clean-up runs it). An audited ticket, or one a delivery line names, is refused, so
-- the check made by the window holds inside the deleting transaction too. Answers the number of
-- header rows deleted.
create function SP_Scgl_Opr_DelGZD(GZD varchar) returns integer as $$
declare
    no varchar := trim(GZD);
    n integer;
    chk integer;
begin
    select coalesce(m.fbitIsCheck, 0) into chk from WorkBillMaster m where m.GZD = no for update;
    if coalesce(chk, 0) <> 0 then
        raise exception '[GZD_AUDITED] 单据已审核,不能删除';
    end if;
    if to_regclass('sale_ckd_view') is not null then
        execute 'select count(*) from sale_ckd_view where trim(FstrSrcId) = $1' into n using no;
        if n > 0 then
            raise exception '[GZD_DELIVERED] 已经送货,不好删除';
        end if;
    end if;
    delete from WorkBillControlGx w where w.GZD = no;
    delete from WorkBillDetail w where w.GZD = no;
    delete from WorkBillDMGx w where w.GZD = no;
    delete from WorkBillPGx w where w.GZD = no;
    delete from WorkbillGx w where w.GZD = no;
    delete from WorkbillProduct w where w.GZD = no;
    delete from WorkBillMaster w where w.GZD = no;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;

-- The copy function of GZD for SP_SYSTEM_CopyBill: header, lines and the five sets under a new
-- number. The copy is open, unaudited, unprinted, cost-approved, without manager audit, made by
-- person now, and its lines have nothing received, delivered or given away yet.
create function copy_bill_gzd(p_djh varchar, p_person varchar) returns varchar as $$
declare
    newno varchar;
    t varchar;
begin
    if not exists (select 1 from WorkBillMaster where GZD = p_djh) then
        return null;
    end if;
    newno := (Getmaxdjh('GZD')).maxdjh;
    perform copy_bill_rows('WorkBillMaster', 'GZD', p_djh, newno);
    foreach t in array array['WorkbillProduct', 'WorkBillControlGx', 'WorkBillDetail', 'WorkBillDMGx',
                             'WorkBillPGx', 'WorkbillGx'] loop
        perform copy_bill_rows(t, 'GZD', p_djh, newno);
    end loop;
    update WorkBillMaster
       set fstrStatus = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, FBIT5 = 1, fbit4 = 0,
           fstrPrintID = null, fdatFinishDate = null, fstrMakePerson = p_person, fstrCheckPerson = p_person,
           fdatMakeDate = localtimestamp(0), fdatCheckDate = localtimestamp(0)
     where GZD = newno;
    update WorkbillProduct set Fdbl1 = 0, Fdbl3 = 0, Fdbl7 = 0 where GZD = newno;
    return newno;
end
$$ language plpgsql;

-- The audit function of GZD: "单据完工" (flag 1) and its undoing (flag 0). Completion is refused
-- with a short answer the window turns into its message: "没有领料" when option YbszCbm13 is on
-- and no requisition issue names the ticket, "边角料没退" when option YbszCbm30 is on, the ticket
-- has offcuts ("有边料") and no return names it. Then the approval models are asked. After a
-- change the produced quantity of the sales order lines the ticket names (OperationDetail.fdblxs2)
-- is recomputed: the sum of the production quantities of the finished ticket lines naming each.
-- The requisition and sales order tables belong to other documents: each rule applies once its
-- relation exists.
create function SP_CALC_GZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar, out return_value integer) as $$
declare
    m WorkBillMaster;
    n integer;
begin
    returnstr := '';
    select * into m from WorkBillMaster where GZD = trim(djh);
    if not found then
        return_value := 1;
        return;
    end if;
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
