-- The dispatch list as one set-based statement (see README.md, Dispatch notes): the same rows and
-- columns as migration 0025's definition, with the product lines, the parts and the planned
-- quantities each grouped once for the tickets in the list and joined by key, instead of looked
-- up row by row. The flags' filters are poorly estimated (a handful where there are thousands), so
-- the function plans without nested loops: each group is read once, whatever the estimate.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The rows still waiting are a small part of years of process rows: these indexes reach them
-- without reading the dispatched ones.
create index if not exists WorkBillDMGx_Waiting on WorkBillDMGx (GZD) where coalesce(fbitPg, 0) = 0;
create index if not exists WorkBillPGx_Waiting on WorkBillPGx (GZD) where coalesce(fbitPg, 0) = 0;
create index if not exists WorkbillGx_Waiting on WorkbillGx (GZD) where coalesce(fbitPg, 0) = 0;
-- The lines of notes not yet audited, by the row they plan.
create index if not exists Scgl_SendWorkerMaster_Open on Scgl_SendWorkerMaster (SWK) where coalesce(fbitIsCheck, 0) = 0;

create or replace function SP_SCGL_Rpt_GetPgInfo(gxname varchar default '', isfw varchar default '0')
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar,
                   fdatStart timestamp, fdatEnd timestamp, fstrProductNames text, Fstr1 varchar,
                   fdbl1 numeric, fdatFinishDate timestamp, Fstr2 varchar, fdbl2 numeric,
                   fstrMakePerson varchar, fdatMakeDate timestamp, fstrCustomerName varchar, fdblQty numeric,
                   fstrUnit varchar, fstr3 varchar, fstrMat varchar, fstrWlinfo varchar, fstrProductGG varchar,
                   fstrSrcTable varchar, fintSrcID integer, fstrSrcKey varchar) as $$
    with open_rows as materialized (
        select r.*, scgl_process_row_key(r.tab, r.fintID) as srckey
          from (
            select 1 as kind, r.GZD, r.fintOrder, r.fintID, 'WorkBillDMGx'::varchar as tab, r.FstrGx::varchar as gx,
                   r.fstrBj::varchar as bj, ''::varchar as machine, null::timestamp as starts, r.fstr1::varchar as memo,
                   r.fdblCostQty::numeric as qty, r.fstrCostUnit::varchar as unit, r.fdblCostMoney::numeric as money
              from WorkBillDMGx r
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or trim(r.FstrGx) = trim(gxname))
            union all
            select 2, r.GZD, r.fintOrder, r.fintID, 'WorkBillPGx', '印刷', r.fstrBj, r.Fstrjt, r.Fdatkgsj,
                   r.fstr4, r.fdblCostQty, r.fstrCostUnit, r.fdblCostMoney
              from WorkBillPGx r
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or '印刷' = trim(gxname))
            union all
            select 3, r.GZD, r.fintOrder, r.fintID, 'WorkbillGx', r.fstrGx, r.fstrBj, '', r.fdat1,
                   r.fstrGxMemo1, coalesce(r.fdblCostQty, r.fdblProductQuantity),
                   coalesce(r.fstrCostUnit, r.fstrproductUnit), r.fdblCostMoney
              from WorkbillGx r
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or trim(r.fstrGx) = trim(gxname))
          ) r
          join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
    ), products as (
        select w.GZD, string_agg(w.fstrProductName, ',' order by w.fintOrder) as names,
               (array_agg(w.fstrProductStyle order by w.fintOrder))[1] as style, min(w.fdatJhdate) as due
          from WorkbillProduct w
         where w.GZD in (select o.GZD from open_rows o)
         group by w.GZD
    ), parts as (
        select c.GZD, trim(c.fstrBj) as part, (array_agg(c.Fstr2 order by c.fintOrder, c.fintID))[1] as spec,
               string_agg(nullif(trim(c.fstrMatNAME), ''), ',' order by c.fintOrder, c.fintID) as mat
          from WorkBillControlGx c
         where c.GZD in (select o.GZD from open_rows o)
         group by c.GZD, trim(c.fstrBj)
    ), planned as (
        select d.fstrSrcKey as srckey, sum(coalesce(d.fdblPlanQuantity, 0)) as qty
          from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
         where coalesce(s.fbitIsCheck, 0) = 0 and d.fstrSrcKey is not null
         group by d.fstrSrcKey
    )
    select o.GZD::varchar, o.gx::varchar, o.bj::varchar, o.machine::varchar, o.starts, null::timestamp,
           p.names::text, pt.spec::varchar, coalesce(pl.qty, 0)::numeric, p.due, o.memo::varchar,
           coalesce(o.money, 0)::numeric, t.fstrMakePerson::varchar, t.fdatMakeDate, t.fstrCustomerName::varchar,
           coalesce(o.qty, 0)::numeric, o.unit::varchar, t.fstrManualID::varchar, pt.mat::varchar, ''::varchar,
           p.style::varchar, o.tab, o.fintID, o.srckey
      from open_rows o
      join WorkBillMaster t on t.GZD = o.GZD
      left join products p on p.GZD = o.GZD
      left join parts pt on pt.GZD = o.GZD and pt.part = split_part(trim(coalesce(o.bj, '')), '-', 1)
      left join planned pl on pl.srckey = o.srckey
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID
$$ language sql stable set jit = off set work_mem = '32MB' set enable_nestloop = off;
