-- Quality accident reports, the output statistics and the finish of a make-up ticket (tables in
-- ../tables/0073_accident_reports.sql). Statements end with a semicolon at the end of a line (see
-- ../README.md).

-- The next accident report number, drawn under the counter row's lock (held to the caller's
-- commit): one more than the counter and than any numeric number already stored, six digits with
-- leading zeros, more digits past 999999. A drawn number is never handed out again.
create function SP_Scgl_NextFRN() returns varchar as $$
declare
    n bigint;
begin
    update Scgl_FaultReportCounter c
       set fintLast = greatest(c.fintLast,
                               coalesce((select max(cast(trim(r.FRN) as bigint)) from Scgl_FaultReport r
                                          where trim(r.FRN) ~ '^[0-9]{1,18}$'), -1)) + 1
     where c.fintID = 1
    returning c.fintLast into n;
    return case when n < 1000000 then lpad(n::text, 6, '0') else n::text end;
end
$$ language plpgsql;

-- The number a new report would get now, shown on the card until the save draws its own.
create function SP_Scgl_PeekFRN() returns varchar as $$
    select case when n < 1000000 then lpad(n::text, 6, '0') else n::text end
      from (select greatest(c.fintLast,
                            coalesce((select max(cast(trim(r.FRN) as bigint)) from Scgl_FaultReport r
                                       where trim(r.FRN) ~ '^[0-9]{1,18}$'), -1)) + 1 as n
              from Scgl_FaultReportCounter c where c.fintID = 1) x
$$ language sql stable;

-- Output statistics: the sums of the output rows reported in [startdate, enddate + 1 day), one
-- line per value of the grouping column, which is the first condition given of employee, machine
-- and process (the employee when none is given); every condition given filters. The other two
-- columns carry their condition text.
create function SP_SCGL_RPT_OutputStatistics(workername varchar, machine varchar, process varchar,
                                             startdate date, enddate date)
returns table (fstrWorkerName varchar, fstr4 varchar, Fstrgx varchar,
               Fdblproductqty numeric, Fdblqty numeric, Fdblwage numeric) as $$
    select case when g.kind = 0 then coalesce(trim(w.fstrWorkerName), '') else g.worker end,
           case when g.kind = 1 then coalesce(trim(w.Fstr4), '') else g.machine end,
           case when g.kind = 2 then coalesce(trim(w.Fstrgx), '') else g.process end,
           coalesce(sum(w.Fdblproductqty), 0), coalesce(sum(w.Fdblqty), 0), coalesce(sum(w.Fdblwage), 0)
      from (select trim(coalesce(workername, '')) as worker, trim(coalesce(machine, '')) as machine,
                   trim(coalesce(process, '')) as process,
                   case when trim(coalesce(workername, '')) <> '' then 0
                        when trim(coalesce(machine, '')) <> '' then 1
                        when trim(coalesce(process, '')) <> '' then 2
                        else 0 end as kind) g
      join WorkerQty w
        on (startdate is null or w.fdatWorkdate >= startdate)
       and (enddate is null or w.fdatWorkdate < enddate + 1)
       and (g.worker = '' or trim(w.fstrWorkerName) = g.worker)
       and (g.machine = '' or trim(w.Fstr4) = g.machine)
       and (g.process = '' or trim(w.Fstrgx) = g.process)
     group by 1, 2, 3
     order by 1, 2, 3
$$ language sql stable;

-- Audit (finish) and un-audit of a job ticket (as in 0050). A make-up ticket ("补单") is
-- finished only once a quality accident report names it: the answer "没有事故报告" becomes the
-- window's message.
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
