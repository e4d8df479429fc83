-- Closing an open line by hand (tables in ../tables/0052_line_closes.sql; see README.md, Closed lines).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Closes line xh of bill djh for the open-task list of kind stype: a row in Base_WqClose. A line
-- closed before stays as it was (first user and time). The kind is the program's (its list of
-- kinds); an empty kind, bill or a line that is not a number is refused.
create function SP_SYSTEM_ALTERWQ(djh varchar, xh varchar, stype varchar, person varchar default null)
    returns integer as $$
declare
    line integer;
begin
    if trim(coalesce(stype, '')) = '' or trim(coalesce(djh, '')) = '' then
        raise exception '调整的单据不能为空';
    end if;
    if trim(coalesce(xh, '')) !~ '^[0-9]+$' then
        raise exception '调整的序号无效: %', xh;
    end if;
    line := trim(xh)::integer;
    insert into Base_WqClose (fstrKind, fstrBill, fintLine, fstrUser, fdatTime)
    values (trim(stype), trim(djh), line, person, localtimestamp(0))
    on conflict do nothing;
    return 1;
end
$$ language plpgsql;

-- What audited notes delivered against each ticket line named by note djh (as in 0021), counting
-- the lines made from a finished-goods receipt ("PKD", FstrSrcId the ticket) with those made from
-- the ticket ("GZD"); then the delivered quantity fdbl5 of each receipt line such a note names:
-- the audited notes' quantities of the lines naming it (fstrSrcKey, FstrSrcOrder). Called by the
-- note's audit and un-audit, so both follow either.
create or replace function ckd_recompute_tickets(djh varchar) returns void as $$
begin
    update WorkbillProduct w
       set Fdbl3 = s.qty, Fdbl7 = s.gift
      from (select k.gzd, k.item, k.style,
                   coalesce(sum(coalesce(d.fdblProductQuantity, 0)) filter (where m.CKD is not null), 0) as qty,
                   coalesce(sum(coalesce(d.fstrobligate2, 0)) filter (where m.CKD is not null), 0) as gift
              from (select distinct trim(x.FstrSrcId) as gzd, trim(x.fstrProductID) as item,
                           coalesce(trim(x.fstrProductStyle), '') as style
                      from OWarehouseDetail x
                     where x.CKD = djh and x.fstrSrcType in ('GZD', 'PKD') and trim(coalesce(x.FstrSrcId, '')) <> '') k
              left join OWarehouseDetail d
                     on d.fstrSrcType in ('GZD', 'PKD') and trim(d.FstrSrcId) = k.gzd and trim(d.fstrProductID) = k.item
                    and coalesce(trim(d.fstrProductStyle), '') = k.style
              left join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
             group by k.gzd, k.item, k.style) s
     where w.GZD = s.gzd
       and w.fintOrder = (select min(p.fintOrder) from WorkbillProduct p
                           where p.GZD = s.gzd and trim(p.fstrProductID) = s.item
                             and coalesce(trim(p.fstrProductStyle), '') = s.style);
    update ProductIWDetail r
       set fdbl5 = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                               from OWarehouseDetail d
                               join OWarehouseMaster m on m.CKD = d.CKD
                              where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcType = 'PKD'
                                and trim(d.fstrSrcKey) = r.PKD and trim(d.FstrSrcOrder) = r.fintOrder::text), 0)
     where exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType = 'PKD' and trim(x.fstrSrcKey) = r.PKD
                      and trim(x.FstrSrcOrder) = r.fintOrder::text);
end
$$ language plpgsql;

-- The receipt line view (as in 0035) with fdbl5 the receipt line's own delivered quantity, which
-- the notes' audits keep: a receipt line is delivered by the notes made from it, not by what
-- the ticket delivered from other receipts.
create or replace view Kcgl_pkd_View as
select m.PKD, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrWorkRatio, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstr1, m.Fstr2, m.fstrmemo as fstrBillMemo,
       coalesce(d.fstr2, d.fddstr2) as fddstr2, coalesce(d.fstr3, d.fdstr3) as fdstr3, d.fstr1 as fdstr1,
       d.fstr5 as fdstr5, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit,
       coalesce(d.fdblProductQuantity, d.fddblProductQuantity) as fddblProductQuantity, d.fdblxs1,
       d.Fdbl1 as fddbl1,
       cast(d.fdbl5 as numeric(18,6)) as fdbl5,
       d.fdblProductPrice, d.fdblProductMoney, d.fdblslMoney, d.fstrgrrz, d.Fdbllength, d.fstrMemo,
       d.fstrMemo as fdstrMemo, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrorderNo, d.fstrpjh
  from ProductIWMaster m
  join ProductIWDetail d on d.PKD = m.PKD;

-- The delivery lines not yet invoiced: taxed lines of audited notes made before enddate whose
-- quantity (2 decimals) times tol exceeds the invoiced quantity (2 decimals), not closed by hand
-- (kind "CKD"); viewstype '1' keeps the customers user uid may see (CustomerPower). By note and line.
create function SP_Sale_Rpt_WkpBill(uid varchar, viewstype varchar, enddate timestamp, tol numeric default 1)
    returns table (CKD varchar, fintOrder integer, fdatMakeDate timestamp, fstrMakePerson varchar,
                   fstrCustomerID varchar, fstrCustomerName varchar, fstrSalePerson varchar, fstrProductID varchar,
                   fstrProductName varchar, fstrProductStyle varchar, fstrProductBatch varchar,
                   fdblProductQuantity numeric, fstrproductUnit varchar, fstrobligate1 numeric,
                   fdblProductPrice numeric, fdblProductMoney numeric, fstrMemo varchar) as $$
select m.CKD::varchar, d.fintOrder::integer, m.fdatMakeDate::timestamp, m.fstrMakePerson::varchar,
       m.fstrCustomerID::varchar, m.fstrCustomerName::varchar, m.fstrSalePerson::varchar, d.fstrProductID::varchar,
       d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fstrProductBatch::varchar,
       d.fdblProductQuantity::numeric, d.fstrproductUnit::varchar, coalesce(d.fstrobligate1, 0)::numeric,
       d.fdblProductPrice::numeric, d.fdblProductMoney::numeric, d.fstrMemo::varchar
  from OWarehouseMaster m
  join OWarehouseDetail d on d.CKD = m.CKD
 where coalesce(m.fbitIsCheck, 0) <> 0 and m.fdatMakeDate < enddate
   and coalesce(d.fdblsl, 0) > 0
   and round(coalesce(d.fdblProductQuantity, 0), 2) * tol > round(coalesce(d.fstrobligate1, 0), 2)
   and not exists (select 1 from Base_WqClose w where w.fstrKind = 'CKD' and w.fstrBill = d.CKD and w.fintLine = d.fintOrder)
   and (coalesce(viewstype, '0') <> '1'
        or m.fstrCustomerID in (select p.fstrCPID from CustomerPower p where p.fstrUserid = uid))
 order by m.CKD, d.fintOrder
$$ language sql stable;
