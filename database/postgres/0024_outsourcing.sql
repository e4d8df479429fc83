-- Outsourcing on the server: the list of job-ticket processes still waiting, the audit of an
-- outsourcing order and the machine list (see ../tables/0024_outsourcing.sql).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The prepress, printing and post-press rows of audited job tickets that are not closed, marked
-- outsourced (isfw 1) or made in house (isfw 0), not yet on an audited order or dispatch note
-- (fbitPg 0), of one process unless gxname is empty. Printing rows are the process 印刷.
-- fstrSrcTable and fintSrcID name the row, fstrSrcKey is the two as the lines store them.
-- fdbl1, the planned quantity already on unaudited dispatch lines of the row, is 0 here: the
-- dispatch tables come with the dispatch note, whose migration replaces this function with the
-- sum over those lines.
create function SP_SCGL_Rpt_GetPgInfo(gxname varchar default '', isfw varchar default '0')
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar,
                   fdatStart timestamp, fdatEnd timestamp, fstrProductNames text, Fstr1 varchar, fdbl1 numeric,
                   fdatFinishDate timestamp, Fstr2 varchar, fdbl2 numeric, fstrMakePerson varchar,
                   fdatMakeDate timestamp, fstrCustomerName varchar, fdblQty numeric, fstrUnit varchar,
                   fstr3 varchar, fstrMat varchar, fstrWlinfo varchar, fstrProductGG varchar,
                   fstrSrcTable varchar, fintSrcID integer, fstrSrcKey varchar) as $$
    with t as (
        select m.GZD as gzd, m.fstrCustomerName as customer, m.fstrManualID as manual,
               m.fstrMakePerson as maker, m.fdatMakeDate as made,
               (select string_agg(p.fstrProductName, ',' order by p.fintOrder) from WorkbillProduct p
                 where p.GZD = m.GZD) as names,
               (select min(p.fdatJhdate) from WorkbillProduct p where p.GZD = m.GZD) as due,
               (select p.fstrProductStyle from WorkbillProduct p where p.GZD = m.GZD
                 order by p.fintOrder limit 1) as gg
          from WorkBillMaster m
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
    ), r as (
        select 'WorkBillDMGx'::varchar as tbl, 1 as stage, x.fintID as id, x.GZD as gzd, x.FstrGx as gx,
               x.fstrBj as bj, ''::varchar as machine, null::timestamp as st, null::timestamp as en,
               x.fstr1::varchar as remark, x.fdblCostQty as qty, x.fstrCostUnit as unit, x.fdblCostMoney as money,
               x.fintOrder as ord, x.fbitFw as fw, x.fbitPg as pg
          from WorkBillDMGx x
        union all
        select 'WorkBillPGx', 2, x.fintID, x.GZD, '印刷', x.fstrBj, x.Fstrjt, x.Fdatkgsj, null,
               x.fstr4::varchar, x.fdblCostQty, x.fstrCostUnit, x.fdblCostMoney, x.fintOrder, x.fbitFw, x.fbitPg
          from WorkBillPGx x
        union all
        select 'WorkbillGx', 3, x.fintID, x.GZD, x.fstrGx, x.fstrBj, '', x.fdat1, null,
               x.fstrGxMemo1::varchar, x.fdblCostQty, x.fstrCostUnit, x.fdblCostMoney, x.fintOrder, x.fbitFw, x.fbitPg
          from WorkbillGx x
    )
    select r.gzd::varchar, r.gx::varchar, r.bj::varchar, r.machine::varchar, r.st, r.en, t.names,
           (select c.Fstr2 from WorkBillControlGx c where c.GZD = r.gzd and c.fstrBj = r.bj
             order by c.fintOrder limit 1)::varchar,
           0::numeric, t.due, r.remark, coalesce(r.money, 0)::numeric, t.maker::varchar, t.made,
           t.customer::varchar, coalesce(r.qty, 0)::numeric, r.unit::varchar, t.manual::varchar,
           (select c.fstrMatNAME from WorkBillControlGx c where c.GZD = r.gzd and c.fstrBj = r.bj
             order by c.fintOrder limit 1)::varchar,
           ''::varchar, t.gg::varchar, r.tbl, r.id, (r.tbl || ':' || r.id)::varchar
      from r
      join t on t.gzd = r.gzd
     where case when isfw = '1' then coalesce(r.fw, 0) <> 0 else coalesce(r.fw, 0) = 0 end
       and coalesce(r.pg, 0) = 0
       and (trim(coalesce(gxname, '')) = '' or trim(r.gx) = trim(gxname))
     order by r.gzd, r.stage, r.bj, r.ord, r.id;
$$ language sql stable;

-- Sets or clears the ordered mark of one process row named by a line key (table:row id). Only
-- the three process tables are known; any other key changes nothing.
create function wxd_mark_process_row(srckey varchar, mark smallint) returns void as $$
declare
    tbl varchar := split_part(srckey, ':', 1);
    id integer;
begin
    if split_part(srckey, ':', 2) !~ '^[0-9]+$' then
        return;
    end if;
    id := split_part(srckey, ':', 2)::integer;
    if tbl = 'WorkBillDMGx' then
        update WorkBillDMGx set fbitPg = mark where fintID = id;
    elsif tbl = 'WorkBillPGx' then
        update WorkBillPGx set fbitPg = mark where fintID = id;
    elsif tbl = 'WorkbillGx' then
        update WorkbillGx set fbitPg = mark where fintID = id;
    end if;
end
$$ language plpgsql;

-- Audit of an outsourcing order, in the caller one transaction, with the order locked. Auditing
-- marks every process row a line names as ordered. Un-auditing is refused while a line has a
-- received quantity (fdbl3) and clears the mark of each named row unless another audited order
-- line, or an audited dispatch line once dispatch notes exist, still names it. An order audited
-- twice or un-audited twice changes nothing (return value 1). No payable: the receipt opens it.
create function SP_CALC_WXD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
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
    for k in select distinct d.fstrSrcKey from Scgl_WaixieDetail d
              where d.WXD = djh and coalesce(d.fstrSrcKey, '') <> '' order by d.fstrSrcKey loop
        if flag = '1' then
            perform wxd_mark_process_row(k, 1::smallint);
        else
            still := exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD
                              where d.fstrSrcKey = k and d.WXD <> djh and coalesce(o.fbitIsCheck, 0) <> 0);
            if not still and to_regclass('scgl_sendworkerdetail') is not null then
                execute 'select exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s '
                        || 'on s.SWK = d.SWK where d.fstrSrcKey = $1 and coalesce(s.fbitIsCheck, 0) <> 0)'
                    into still using k;
            end if;
            if not still then
                perform wxd_mark_process_row(k, 0::smallint);
            end if;
        end if;
    end loop;
end
$$ language plpgsql;

-- The machines the machine pickers list: every machine of SaleType for the post-press type JY
-- (or none given), else the machines of that category. The three schedule columns stay empty
-- until machine scheduling is kept.
create function SP_GZD_GetMachine(machinetype varchar default 'JY')
    returns table (fstrMachinNo text, fstrMachinName text, fstrMachineSortDH text, MACHINEDATE varchar,
                   MACHINENextDATE varchar, MACHINEkxsj varchar) as $$
    select s.fstrMachinNo, s.fstrMachinName, s.fstrMachineSortDH, null::varchar, null::varchar, null::varchar
      from SaleType s
     where coalesce(machinetype, '') in ('', 'JY') or s.fstrMachineSortDH = machinetype
     order by s.fstrMachinNo;
$$ language sql stable;
