-- The lines of the customer's audited delivery notes and returns made in [startdate, enddate + 1
-- day), returns with negative quantity and money, by date, bill and line. An empty customer has no
-- statement; Pname, when given, keeps the items whose name contains it; with viewstype "1" a
-- customer the user may not see has none either.
create or replace function SP_Sale_Rpt_SaleCheckDetail(Cid varchar, startdate date, enddate date, Pname varchar default '',
                                                       uid varchar default '', viewstype varchar default '0')
returns table (fdatMakeDate timestamp(0), BillType varchar, BillNo varchar, fstrProductID varchar, fstrProductName varchar,
               fstrProductStyle varchar, fdblProductPrice numeric, fdblProductMoney numeric, fdblProductQuantity numeric,
               fstrproductUnit varchar, FstrMemo varchar, FstrCustomername varchar, FINTORDER integer) as $$
    with p as (
        select trim(coalesce(Cid, '')) as cid,
               coalesce(startdate, date '1900-01-01')::timestamp as s,
               (coalesce(enddate, current_date) + 1)::timestamp as e,
               nullif(trim(coalesce(Pname, '')), '') as pname
    ), lines as (
        select m.fdatMakeDate as made, '送货单'::varchar as kind, m.CKD::varchar as no, d.fstrProductID::varchar as pid,
               d.fstrProductName::varchar as pname, d.fstrProductStyle::varchar as style, d.fdblProductPrice::numeric as price,
               coalesce(d.fdblProductMoney, 0)::numeric as money, coalesce(d.fdblProductQuantity, 0)::numeric as qty,
               d.fstrproductUnit::varchar as unit, d.fstrMemo::varchar as memo, m.fstrCustomerName::varchar as cname,
               d.fintOrder as ln
          from OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD, p
         where m.fstrCustomerID = p.cid and coalesce(m.fbitIsCheck, 0) <> 0 and m.fdatMakeDate >= p.s and m.fdatMakeDate < p.e
        union all
        select m.fdatMakeDate, '退货单'::varchar, m.ROW::varchar, d.fstrProductID::varchar, d.fstrProductName::varchar,
               d.fstrProductStyle::varchar, d.fdblProductPrice::numeric, -coalesce(d.fdblProductMoney, 0)::numeric,
               -coalesce(d.fdblProductQuantity, 0)::numeric, d.fstrproductUnit::varchar, d.fstrMemo::varchar,
               m.fstrCustomerName::varchar, d.fintOrder
          from ReOWarehouseMaster m join ReOWarehouseDetail d on d.ROW = m.ROW, p
         where m.fstrCustomerID = p.cid and coalesce(m.fbitIsCheck, 0) <> 0 and m.fdatMakeDate >= p.s and m.fdatMakeDate < p.e
    )
    select l.made, l.kind, l.no, l.pid, l.pname, l.style, l.price, l.money, l.qty, l.unit, l.memo, l.cname, l.ln
      from lines l, p
     where p.cid <> '' and sale_customer_visible(p.cid, uid, viewstype)
       and (p.pname is null or position(p.pname in coalesce(l.pname, '')) > 0)
     order by l.made, l.no, l.ln;
$$ language sql stable;
