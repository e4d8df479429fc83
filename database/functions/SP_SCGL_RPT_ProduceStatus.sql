-- One row per job ticket: the first product line's item, unit and delivery date, the lines'
-- quantities summed; the production state "已完工" for an audited (finished) ticket, "未开工"
-- while no output row names it, else "生产中:" with each process's percent; the requisition
-- state from the audited requisitions naming the ticket. An empty parameter does not limit;
-- the dates limit the make date by day (both ends included).
create or replace function SP_SCGL_RPT_ProduceStatus(cid varchar default '', gzdno varchar default '',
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
