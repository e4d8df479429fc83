-- Three readings made one (see README.md, Stock ledger, Balances; Production registers; Dispatch
-- notes; Job ticket cost):
-- - the material stock lists show every key whose balance is not 0, a negative one included (an
--   issue beyond the stock leaves the key below 0, and the list is where it has to be seen);
-- - a job ticket is in production while it is open: its audit is the finishing ("单据完工"),
--   so the unreported output list and the dispatch and outsourcing pulls list the processes of
--   open, not closed tickets only, as the progress report shows an audited ticket as finished;
-- - a job ticket starts cost approved (FBIT5): the default is 1, and the tickets that never went
--   through cost approval (no approval request, no hand-off row) are approved.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create or replace view Stor_Mat_View as
select s.fstrProductID as fstrProductID, p.fstrProductName as fstrProductName,
       s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,
       s.fstrOhName as fstrOhName, s.fstrBatch as fstrBatch, p.fstrProductUnit as fstrProductUnit,
       p.fstrparentproductname as fstrPPname, p.fstrParentProduct as fstrPPid, s.qmjs as qmjs, s.qmsl as qmsl,
       current_date - cast(s.lastin as date) as fdbl1
  from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,
               coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.fdblJs) as qmjs, sum(v.fdblSl) as qmsl,
               max(case when v.fdblSl > 0 or v.fstrBillType = 'QC' then v.fdatDate end) as lastin
          from Kcgl_StockLedger_View v
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s
  join Product p on p.fstrProductID = s.fstrProductID
 where s.qmsl <> 0 or s.qmjs <> 0;

-- The material stock list (as 0103): every key whose balance is not 0.
create or replace function SP_Stor_Rpt_MatStorList(ipid varchar default '', ipsortid varchar default '',
                                                   ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrdefine varchar,
               fstrOhid varchar, fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric,
               fstrProductUnit text, fstrPPname text, FDBL1 integer) as $$
    select s.fstrProductID, p.fstrProductName::text, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit)::text, s.fdblJs, s.fdblSl, p.fstrProductUnit::text,
           p.fstrparentproductname::text, cast(coalesce(ENDDATE, localtimestamp) as date) - cast(s.fdatLastOut as date)
      from kcgl_stock_rows(ENDDATE, nullif(ipid, '')) s
      join Product p on p.fstrProductID = s.fstrProductID
     where (coalesce(ipsortid, '') = '' or p.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or s.fstrOhID = ickid)
       and (s.fdblSl <> 0 or s.fdblJs <> 0)
     order by s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID
$$ language sql stable set jit = off;

-- The open, not closed tickets: few beside years of finished ones, so the lists start from them.
create index WorkBillMaster_InProduction on WorkBillMaster (GZD)
    where coalesce(fbitIsCheck, 0) = 0 and coalesce(fbitbillzf, 0) = 0;

-- The unreported output list (as 0053): the in-house process rows of the tickets in production
-- whose cost quantity, rounded to two decimals and multiplied by the open-item tolerance, still
-- exceeds the quantity reported rounded the same way.
create or replace function SP_SCGL_Rpt_GetSBInfo(tol numeric default 1)
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar, Fstr1 varchar,
                   Fstr2 varchar, fdblQty numeric, fdbl1 numeric, fstrUnit varchar, fdblMoney numeric, fstr3 varchar,
                   fdatFinishDate date, fstrCustomerName varchar, fstrProductNames text, fdatMakeDate timestamp,
                   fstrMakePerson varchar) as $$
    with rows as (
        select 1 as kind, r.GZD, r.fintOrder, r.fintID, r.FstrGx as gx, r.fstrBj as bj, ''::varchar as machine,
               r.fstr3::varchar as detail, left(r.Fstrbz, 1000)::varchar as params, r.fdblCostQty as qty,
               r.fdblSbQty as done, r.fstrCostUnit as unit, r.fdblCostMoney as money
          from WorkBillDMGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
           and coalesce(r.fbitFw, 0) = 0 and coalesce(r.FstrGx, '') <> ''
        union all
        select 2, r.GZD, r.fintOrder, r.fintID, '印刷', r.fstrBj, r.Fstrjt, r.Fstrgy::varchar,
               left(r.Fstrbz, 1000)::varchar, r.fdblCostQty, r.fdblSbQty, r.fstrCostUnit, r.fdblCostMoney
          from WorkBillPGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0 and coalesce(r.fbitFw, 0) = 0
        union all
        select 3, r.GZD, r.fintOrder, r.fintID, r.fstrGx, r.fstrBj, '', r.fstrStyle::varchar,
               left(r.FstrMemo, 1000)::varchar, r.fdblCostQty, r.fdblSbQty, r.fstrCostUnit, r.fdblCostMoney
          from WorkbillGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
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

-- The dispatch and outsourcing pull (as 0117, the same columns, order and stored ticket columns):
-- the waiting process rows of the tickets in production.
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
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
    ), planned as (
        select d.fstrSrcKey as srckey, sum(coalesce(d.fdblPlanQuantity, 0)) as qty
          from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
         where coalesce(s.fbitIsCheck, 0) = 0 and d.fstrSrcKey is not null
         group by d.fstrSrcKey
    )
    select o.GZD::varchar, o.gx::varchar, o.bj::varchar, o.machine::varchar, o.starts, null::timestamp,
           p.fstrProductNames::text, pt.Fstr2::varchar, coalesce(pl.qty, 0)::numeric, p.fdatJhdate, o.memo::varchar,
           coalesce(o.money, 0)::numeric, t.fstrMakePerson::varchar, t.fdatMakeDate, t.fstrCustomerName::varchar,
           coalesce(o.qty, 0)::numeric, o.unit::varchar, t.fstrManualID::varchar, pt.fstrMatNames::varchar, ''::varchar,
           p.fstrProductStyle::varchar, o.tab, o.fintID, o.srckey
      from open_rows o
      join WorkBillMaster t on t.GZD = o.GZD
      left join Scgl_DispatchTicketProducts p on p.GZD = o.GZD
      left join Scgl_DispatchTicketParts pt on pt.GZD = o.GZD and pt.fstrBj = split_part(trim(coalesce(o.bj, '')), '-', 1)
      left join planned pl on pl.srckey = o.srckey
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID
$$ language sql stable;

-- A new ticket is cost approved until a save finds its cost over the allowed excess.
alter table WorkBillMaster alter column FBIT5 set default 1;

update WorkBillMaster t set FBIT5 = 1
 where coalesce(t.FBIT5, 0) = 0
   and not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = t.GZD)
   and not exists (select 1 from Base_CheckTemp h where h.fstrBillNumber = t.GZD);
