-- Every material with its purchase figures: the quantity received in the last calendar month
-- before the server's day (null when none), the cost price (SP_Final_Opr_GetMatCostPrice, the
-- costing method of the stock ledger), the price of its newest receipt movement (fdblzjcgj) and
-- of the one before it (Fdbl1), each its value divided by its quantity, and the change between
-- them in percent (null without a previous price or when it is 0).
create or replace function SP_Cggl_Rpt_CgpriceList()
returns table (fstrProductID varchar, fstrProductName text, fstrproductunit text, fdblqty numeric,
               fdblcbj numeric, Fdbl1 numeric, fdblzjcgj numeric, fdblbhl numeric) as $$
    with bounds as (
        select cast(date_trunc('month', localtimestamp(0)) - interval '1 month' as timestamp) as s,
               cast(date_trunc('month', localtimestamp(0)) as timestamp) as e
    )
    select p.fstrProductID, p.fstrProductName, p.fstrProductUnit, m.qty,
           round(SP_Final_Opr_GetMatCostPrice(p.fstrProductID, 0), 6),
           l.prev, l.last,
           case when coalesce(l.prev, 0) <> 0 and l.last is not null
                then round((l.last - l.prev) / l.prev * 100, 2) end
      from Product p
      cross join bounds b
      left join lateral (
          select sum(k.fdblSl) as qty
            from Kcgl_CalcKc k
           where k.fstrProductID = p.fstrProductID and k.fstrBillType = 'RKD' and k.fdblSl > 0
             and k.fdatDate >= b.s and k.fdatDate < b.e
      ) m on true
      left join lateral (
          select max(case when r.n = 1 then r.price end) as last,
                 max(case when r.n = 2 then r.price end) as prev
            from (select round(k.fdblMoney / k.fdblSl, 6) as price,
                         row_number() over (order by k.fdatDate desc, k.fintID desc) as n
                    from Kcgl_CalcKc k
                   where k.fstrProductID = p.fstrProductID and k.fstrBillType = 'RKD' and k.fdblSl > 0
                   order by k.fdatDate desc, k.fintID desc
                   limit 2) r
      ) l on true
     order by p.fstrProductID;
$$ language sql stable;
