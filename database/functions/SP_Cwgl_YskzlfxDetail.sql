-- QMYS and DQYS of customer CID at the end of JzDATE on basis sType: the sum of the customer's
-- open items (cwgl_ar_open_items), and of those due by then (settled on or before JzDATE; the
-- opening all of it), so the figures the windows show are those the reports add up.
create or replace function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
    select CID,
           round(coalesce(sum(o.fdblwq), 0), 2),
           round(coalesce(sum(o.fdblwq) filter (where o.fstrsType = '期初应收'
                                                   or coalesce(o.fdatjsDate, o.fdatMakeDate) < x.d + 1), 0), 2)
      from (select coalesce(nullif(trim(JzDATE), '')::date, current_date) as d) x
      left join lateral (select i.* from cwgl_ar_open_items(sType, CID, x.d) i
                          where nullif(trim(coalesce(CID, '')), '') is not null) o on true
     group by x.d;
$$ language sql stable;
