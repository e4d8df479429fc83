-- Production registers on the server: the processes still open for output reporting, the
-- progress of job tickets and the progress per process of one ticket (see README.md,
-- Production registers).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The in-house process rows of audited, not closed job tickets whose cost quantity, rounded to
-- two decimals and multiplied by the open-item tolerance, still exceeds the quantity reported
-- (fdblSbQty, kept by SP_SCGL_Opr_ClsbUpdateGzd) rounded the same way. The part is the row's
-- label up to its first "-", as the output report and the recompute name it.
create function SP_SCGL_Rpt_GetSBInfo(tol numeric default 1)
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar, Fstr1 varchar,
                   Fstr2 varchar, fdblQty numeric, fdbl1 numeric, fstrUnit varchar, fdblMoney numeric, fstr3 varchar,
                   fdatFinishDate date, fstrCustomerName varchar, fstrProductNames text, fdatMakeDate timestamp,
                   fstrMakePerson varchar) as $$
    with rows as (
        select 1 as kind, r.GZD, r.fintOrder, r.fintID, r.FstrGx as gx, r.fstrBj as bj, ''::varchar as machine,
               r.fstr3::varchar as detail, left(r.Fstrbz, 1000)::varchar as params, r.fdblCostQty as qty,
               r.fdblSbQty as done, r.fstrCostUnit as unit, r.fdblCostMoney as money
          from WorkBillDMGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
           and coalesce(r.fbitFw, 0) = 0 and coalesce(r.FstrGx, '') <> ''
        union all
        select 2, r.GZD, r.fintOrder, r.fintID, '印刷', r.fstrBj, r.Fstrjt, r.Fstrgy::varchar,
               left(r.Fstrbz, 1000)::varchar, r.fdblCostQty, r.fdblSbQty, r.fstrCostUnit, r.fdblCostMoney
          from WorkBillPGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0 and coalesce(r.fbitFw, 0) = 0
        union all
        select 3, r.GZD, r.fintOrder, r.fintID, r.fstrGx, r.fstrBj, '', r.fstrStyle::varchar,
               left(r.FstrMemo, 1000)::varchar, r.fdblCostQty, r.fdblSbQty, r.fstrCostUnit, r.fdblCostMoney
          from WorkbillGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
           and coalesce(r.fbitFw, 0) = 0 and coalesce(r.fstrGx, '') <> ''
    )
    select o.GZD::varchar, o.gx::varchar, gzd_base_part(o.bj)::varchar, o.machine::varchar, o.detail, o.params,
           coalesce(o.qty, 0)::numeric, coalesce(o.done, 0)::numeric, o.unit::varchar, coalesce(o.money, 0)::numeric,
           t.fstrManualID::varchar, p.due::date, t.fstrCustomerName::varchar, p.names::text, t.fdatMakeDate,
           t.fstrMakePerson::varchar
      from rows o
      join WorkBillMaster t on t.GZD = o.GZD
      left join lateral (
            select string_agg(w.fstrProductName, ',' order by w.fintOrder) as names, min(w.fdatJhdate) as due
              from WorkbillProduct w
             where w.GZD = o.GZD) p on true
     where round(coalesce(o.qty, 0), 2) * coalesce(tol, 1) > round(coalesce(o.done, 0), 2)
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID
$$ language sql stable;

-- The progress of each process name of one ticket: the reported quantity of its rows over their
-- cost quantity as a whole percent (rounded down, so a process shows 100 only when it is
-- reported in full); empty when the cost quantity is 0. Prepress, printing ("印刷") and
-- post-press, in that order.
create function SP_SCGL_RPT_GzScheduleGx(gzdno varchar)
    returns table (FstrGx varchar, FSTRSTATUS varchar, fdblQty numeric, fdbl1 numeric) as $$
    with rows as (
        select 1 as kind, r.fintOrder as ord, r.FstrGx as gx, r.fdblCostQty as qty, r.fdblSbQty as done
          from WorkBillDMGx r where r.GZD = trim($1) and coalesce(r.FstrGx, '') <> ''
        union all
        select 2, r.fintOrder, '印刷', r.fdblCostQty, r.fdblSbQty
          from WorkBillPGx r where r.GZD = trim($1)
        union all
        select 3, r.fintOrder, r.fstrGx, r.fdblCostQty, r.fdblSbQty
          from WorkbillGx r where r.GZD = trim($1) and coalesce(r.fstrGx, '') <> ''
    ), per as (
        select gx, min(kind) as kind, min(ord) as ord, coalesce(sum(qty), 0) as qty, coalesce(sum(done), 0) as done
          from rows group by gx
    )
    select gx::varchar,
           case when qty = 0 then ''::varchar else floor(done * 100 / qty)::bigint::varchar end,
           qty::numeric, done::numeric
      from per
     order by kind, ord, gx
$$ language sql stable;

-- One row per job ticket: the first product line's item, unit and delivery date, the lines'
-- quantities summed; the production state "已完工" for an audited (finished) ticket, "未开工"
-- while no output row names it, else "生产中:" with each process's percent; the requisition
-- state from the audited requisitions naming the ticket. An empty parameter does not limit;
-- the dates limit the make date by day (both ends included).
create function SP_SCGL_RPT_ProduceStatus(cid varchar default '', gzdno varchar default '',
                                          startdate varchar default '', enddate varchar default '')
    returns table (GZD varchar, fstrManualID varchar, FSTRCUSTOMERID varchar, FSTRCUSTOMERNAME varchar,
                   FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, FSTRPRODUCTSTYLE varchar, fdblYwdQty numeric,
                   FDBLPRODUCTQUANTITY numeric, FSTRPRODUCTUNIT varchar, fdatjhdate timestamp, FSTRSC varchar,
                   FDBLCPRK numeric, FDBLSH numeric, fstrLl varchar, fstrCl varchar, fstrCldh varchar,
                   FBIT1 smallint, FBITPRINT smallint, fbitIsCheck smallint) as $$
    select m.GZD::varchar, m.fstrManualID::varchar, m.fstrCustomerid::varchar, m.fstrCustomerName::varchar,
           f.fstrProductID::varchar, f.fstrProductName::varchar, f.fstrProductStyle::varchar,
           coalesce(s.ywd, 0)::numeric, coalesce(s.qty, 0)::numeric, f.fstrproductUnit::varchar, f.fdatJhdate,
           (case when coalesce(m.fbitIsCheck, 0) <> 0 then '已完工'
                 when not exists (select 1 from WorkerQty w where w.FstrTeamID = m.GZD) then '未开工'
                 else left('生产中:' || coalesce((select string_agg(g.FstrGx || ' ' || coalesce(nullif(g.FSTRSTATUS, '') || '%', '-'), ', ')
                                                     from SP_SCGL_RPT_GzScheduleGx(m.GZD) g), ''), 200) end)::varchar,
           coalesce(s.received, 0)::numeric, coalesce(s.delivered, 0)::numeric,
           (case when exists (select 1 from DrawMatDetail d join DrawMatMaster h on h.LLD = d.LLD
                               where d.fstr1 = m.GZD and coalesce(h.fbitIsCheck, 0) <> 0
                                 and coalesce(h.fbitRedOrBlue, 0) = 0)
                 then '已领料' else '未领料' end)::varchar,
           ''::varchar, ''::varchar, m.fbit1, m.fbitPrint, m.fbitIsCheck
      from WorkBillMaster m
      left join lateral (
            select p.fstrProductID, p.fstrProductName, p.fstrProductStyle, p.fstrproductUnit, p.fdatJhdate
              from WorkbillProduct p where p.GZD = m.GZD order by p.fintOrder limit 1) f on true
      left join lateral (
            select sum(p.fdblYwdQty) as ywd, sum(p.fdblProductQuantity) as qty, sum(p.Fdbl1) as received,
                   sum(p.Fdbl3) as delivered
              from WorkbillProduct p where p.GZD = m.GZD) s on true
     where (trim(coalesce($1, '')) = '' or m.fstrCustomerid = trim($1))
       and (trim(coalesce($2, '')) = '' or m.GZD = trim($2))
       and (trim(coalesce($3, '')) = '' or m.fdatMakeDate >= trim($3)::date)
       and (trim(coalesce($4, '')) = '' or m.fdatMakeDate < trim($4)::date + 1)
     order by m.GZD desc
$$ language sql stable;
