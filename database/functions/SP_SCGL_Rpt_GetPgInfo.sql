-- The dispatch and outsourcing pull: the waiting process rows of the tickets in production, with
-- the ticket's stored columns. It starts from those tickets (the partial index of open tickets)
-- and joins each kind's waiting rows to them, which the planner reads by ticket number while the
-- open tickets are few: its time follows the open work, not the years of finished tickets whose
-- rows mostly stay waiting beside it.
create or replace function SP_SCGL_Rpt_GetPgInfo(gxname varchar default '', isfw varchar default '0')
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar,
                   fdatStart timestamp, fdatEnd timestamp, fstrProductNames text, Fstr1 varchar,
                   fdbl1 numeric, fdatFinishDate timestamp, Fstr2 varchar, fdbl2 numeric,
                   fstrMakePerson varchar, fdatMakeDate timestamp, fstrCustomerName varchar, fdblQty numeric,
                   fstrUnit varchar, fstr3 varchar, fstrMat varchar, fstrWlinfo varchar, fstrProductGG varchar,
                   fstrSrcTable varchar, fintSrcID integer, fstrSrcKey varchar) as $$
    with tickets as materialized (
        select m.GZD, m.fstrMakePerson, m.fdatMakeDate, m.fstrCustomerName, m.fstrManualID
          from WorkBillMaster m
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
    ), open_rows as materialized (
        select r.*, scgl_process_row_key(r.tab, r.fintID) as srckey
          from (
            select 1 as kind, r.GZD, r.fintOrder, r.fintID, 'WorkBillDMGx'::varchar as tab, r.FstrGx::varchar as gx,
                   r.fstrBj::varchar as bj, ''::varchar as machine, null::timestamp as starts, r.fstr1::varchar as memo,
                   r.fdblCostQty::numeric as qty, r.fstrCostUnit::varchar as unit, r.fdblCostMoney::numeric as money,
                   m.fstrMakePerson, m.fdatMakeDate, m.fstrCustomerName, m.fstrManualID
              from WorkBillDMGx r join tickets m on m.GZD = r.GZD
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or trim(r.FstrGx) = trim(gxname))
            union all
            select 2, r.GZD, r.fintOrder, r.fintID, 'WorkBillPGx', '印刷', r.fstrBj, r.Fstrjt, r.Fdatkgsj,
                   r.fstr4, r.fdblCostQty, r.fstrCostUnit, r.fdblCostMoney, m.fstrMakePerson, m.fdatMakeDate,
                   m.fstrCustomerName, m.fstrManualID
              from WorkBillPGx r join tickets m on m.GZD = r.GZD
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or '印刷' = trim(gxname))
            union all
            select 3, r.GZD, r.fintOrder, r.fintID, 'WorkbillGx', r.fstrGx, r.fstrBj, '', r.fdat1,
                   r.fstrGxMemo1, coalesce(r.fdblCostQty, r.fdblProductQuantity),
                   coalesce(r.fstrCostUnit, r.fstrproductUnit), r.fdblCostMoney, m.fstrMakePerson, m.fdatMakeDate,
                   m.fstrCustomerName, m.fstrManualID
              from WorkbillGx r join tickets m on m.GZD = r.GZD
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or trim(r.fstrGx) = trim(gxname))
          ) r
    ), planned as (
        select d.fstrSrcKey as srckey, sum(coalesce(d.fdblPlanQuantity, 0)) as qty
          from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
         where coalesce(s.fbitIsCheck, 0) = 0 and d.fstrSrcKey is not null
         group by d.fstrSrcKey
    )
    select o.GZD::varchar, o.gx::varchar, o.bj::varchar, o.machine::varchar, o.starts, null::timestamp,
           p.fstrProductNames::text, pt.Fstr2::varchar, coalesce(pl.qty, 0)::numeric, p.fdatJhdate, o.memo::varchar,
           coalesce(o.money, 0)::numeric, o.fstrMakePerson::varchar, o.fdatMakeDate, o.fstrCustomerName::varchar,
           coalesce(o.qty, 0)::numeric, o.unit::varchar, o.fstrManualID::varchar, pt.fstrMatNames::varchar, ''::varchar,
           p.fstrProductStyle::varchar, o.tab, o.fintID, o.srckey
      from open_rows o
      -- By key for each waiting row (offset 0 keeps the lookups as written): the planner would
      -- otherwise hash every ticket's product and part row to keep the few the open rows name,
      -- most of a first opening's time in a new server session.
      left join lateral (select p.* from Scgl_DispatchTicketProducts p where p.GZD = o.GZD offset 0) p on true
      left join lateral (select pt.* from Scgl_DispatchTicketParts pt
                          where pt.GZD = o.GZD and pt.fstrBj = split_part(trim(coalesce(o.bj, '')), '-', 1) offset 0) pt on true
      left join planned pl on pl.srckey = o.srckey
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID
$$ language sql stable;
