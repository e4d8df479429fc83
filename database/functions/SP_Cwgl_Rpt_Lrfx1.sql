-- The theoretical cost: the tickets made in the range in number order, each with its product lines
-- and their stored parts of the ticket's money (Cwgl_TicketLines, worked from those lines by one
-- rule), WorkBillMaster.fdbl1 shared by them with the rest on the first line.
-- Settings-free and in the order of the keys it reads, so its rows are sent as they are worked.
create or replace function SP_Cwgl_Rpt_Lrfx1(STARTDATE varchar, ENDDATE varchar, sCus varchar default '')
returns table (GZD varchar, fdatMakeDate timestamp, fstrCustomerName varchar, FstrProductName varchar,
               fstrProductStyle varchar, fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric,
               fdblproductMoney numeric, fstrCustomerID varchar) as $$
    select w.GZD::varchar, w.fdatMakeDate::timestamp, coalesce(d.fstrCustomerName, w.fstrCustomerName)::varchar,
           d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fdblProductQuantity, d.fstrproductUnit::varchar,
           round(x.money / nullif(d.fdblProductQuantity, 0), 4), x.money, w.fstrCustomerid::varchar
      from WorkBillMaster w
      join Cwgl_TicketLines l on l.GZD = w.GZD
      join WorkbillProduct d on d.GZD = l.GZD and d.fintOrder = l.fintOrder
      cross join lateral (
          select round(coalesce(w.fdbl1, 0) * l.fdblRatio, 2)
                 + case when l.fintRank = 1
                        then coalesce(w.fdbl1, 0)
                             - case when l.fintLines = 1 then round(coalesce(w.fdbl1, 0) * l.fdblRatio, 2)
                                    else (select sum(round(coalesce(w.fdbl1, 0) * o.fdblRatio, 2))
                                            from Cwgl_TicketLines o where o.GZD = l.GZD) end
                        else 0 end as money
          offset 0) x
     where w.fdatMakeDate >= (cwgl_day_range(STARTDATE, ENDDATE)).s
       and w.fdatMakeDate < (cwgl_day_range(STARTDATE, ENDDATE)).e
       and (coalesce(trim(sCus), '') = '' or position(trim(sCus) in coalesce(w.fstrCustomerName, '')) > 0)
     order by w.GZD, l.fintOrder;
$$ language sql stable;
