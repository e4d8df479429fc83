-- The unreported output list: the in-house process rows of the tickets in production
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
