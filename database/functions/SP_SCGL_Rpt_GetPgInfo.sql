-- The dispatch and outsourcing pull: the waiting process rows of the tickets in production, with
-- the ticket's stored columns.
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
