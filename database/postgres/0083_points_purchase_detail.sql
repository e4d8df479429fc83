-- Customer points on delivery notes and one material's purchase lines: what was paid on a note is
-- now read from its payments, one row each with the day it was made, so the points query can show
-- the last payment day beside the same paid figure the sales statistics sum.

-- One row per payment counted on an audited delivery note: a write-off of an audited receipt naming
-- the note (a note line, or an advance line matched to the note), dated by the receipt; while the
-- receivables basis is "销售发票", each audited invoice's fdblSkMoney shared over the notes its lines
-- name in proportion to those lines' money, dated by the last audited receipt writing off the
-- invoice (the invoice's own day when none names it).
create or replace view sale_note_payments as
select trim(d.fstrSrcId) as CKD, coalesce(d.fdblSkMoney, 0)::numeric as fdblAmount, m.fdatMakeDate as fdatPaid
  from SaleSettleDetail d
  join SaleSettleMaster m on m.SKD = d.SKD
 where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) = '送货单'
union all
select trim(d.fstrMemo), coalesce(d.fdblSkMoney, 0)::numeric, m.fdatMakeDate
  from SaleSettleDetail d
  join SaleSettleMaster m on m.SKD = d.SKD
 where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
   and exists (select 1 from OWarehouseMaster o where o.CKD = trim(d.fstrMemo))
union all
select s.CKD, (case when s.total = 0 then 0 else s.skmoney * s.part / s.total end)::numeric,
       coalesce((select max(m.fdatMakeDate)
                   from SaleSettleDetail d
                   join SaleSettleMaster m on m.SKD = d.SKD
                  where coalesce(m.fbitIsCheck, 0) <> 0
                    and ((trim(coalesce(d.fstr4, '')) = '销售发票' and trim(d.fstrSrcId) = s.SSD)
                         or (trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付') and trim(d.fstrMemo) = s.SSD))),
                s.made)
  from (select trim(d.fstrSrcId) as CKD, b.SSD, b.fdatMakeDate as made, coalesce(b.fdblSkMoney, 0) as skmoney,
               sum(coalesce(d.fdblProductMoney, 0)) as part,
               (select sum(coalesce(a.fdblProductMoney, 0)) from SaleBillDetail a where a.ssd = b.SSD) as total
          from SaleBillMaster b
          join SaleBillDetail d on d.ssd = b.SSD
         where coalesce(b.fbitIsCheck, 0) <> 0 and coalesce(b.fdblSkMoney, 0) <> 0
           and cwgl_receipt_basis() = '销售发票'
           and exists (select 1 from OWarehouseMaster o where o.CKD = trim(d.fstrSrcId))
         group by trim(d.fstrSrcId), b.SSD, b.fdatMakeDate, b.fdblSkMoney) s;

-- What was paid on each audited delivery note: the sum of its payments (columns as before).
create or replace view sale_note_paid as
select p.CKD, sum(p.fdblAmount)::numeric as fdblPaid
  from sale_note_payments p
 where p.CKD is not null and p.CKD <> ''
 group by p.CKD;

-- The points of the audited delivery notes made in [StartDate, EndDate) of the customers the user
-- may see (ViewsType "1": CustomerPower; else all): paid (sale_note_paid), the last payment day,
-- points = paid × the "积分(%)" (fdbl2) of the payment terms the note names by name, 0 without,
-- and the customer's class (Customer.Fstr1). By make date and number.
create or replace function SP_Sale_Rpt_IntegralList(UID varchar, ViewsType varchar, StartDate date, EndDate date)
returns table (ckd varchar, fdatMakeDate timestamp(0), fstrMakePerson varchar, fstrCustomerID varchar,
               fstrCustomerName varchar, fdblBillMoney numeric, fdblfkMoney numeric, fdatfkdate timestamp(0),
               fdblIntergal numeric, fstrFkModeID varchar, fdatjsDate timestamp(0), fstrSalePerson varchar,
               fstr1 varchar) as $$
    select o.CKD::varchar, o.fdatMakeDate, o.fstrMakePerson::varchar, o.fstrCustomerID::varchar,
           o.fstrCustomerName::varchar, o.fdblBillMoney::numeric, round(coalesce(p.fdblPaid, 0), 2)::numeric,
           (select max(x.fdatPaid) from sale_note_payments x where x.CKD = o.CKD)::timestamp(0),
           round(coalesce(p.fdblPaid, 0) * coalesce((select c.fdbl2 from PaymentCondition c
                                                      where trim(c.PCName) = trim(o.fstrFkModeid)
                                                      order by c.PCCode limit 1), 0) / 100, 2)::numeric,
           o.fstrFkModeid::varchar, o.fdatJsdate, o.fstrSalePerson::varchar, coalesce(k.Fstr1, '')::varchar
      from OWarehouseMaster o
      left join sale_note_paid p on p.CKD = o.CKD
      left join Customer k on k.fstrCustomerID = o.fstrCustomerID
     where coalesce(o.fbitIsCheck, 0) <> 0
       and o.fdatMakeDate >= StartDate and o.fdatMakeDate < EndDate
       and sale_customer_visible(o.fstrCustomerID, UID, ViewsType)
     order by o.fdatMakeDate, o.CKD;
$$ language sql stable;

-- One material's audited purchase lines: receipts of kind "采购入库" and purchase returns (their
-- quantity, count and money negative), the supplier in fstrProductName; by date, bill and line.
create or replace function SP_Cggl_Rpt_CgMatDetail(pid varchar)
returns table (fdatMakeDate timestamp(0), BillType varchar, BillNo varchar(15), fstrProductID varchar,
               fstrProductName varchar, fdblProductPrice numeric, fdblProductMoney numeric,
               fdblProductQuantity numeric, fstrproductUnit varchar, fstrproductstyle varchar, Fdbljs numeric,
               fstrShowunit varchar, fintOrder integer) as $$
    select x.* from (
        select m.fdatMakeDate, '采购入库'::varchar as BillType, m.RKD::varchar(15) as BillNo, d.fstrProductID::varchar,
               m.fstrSupplyName::varchar, d.fdblProductPrice::numeric, d.fdblProductMoney::numeric,
               d.fdblProductQuantity::numeric, d.fstrProductUnit::varchar, d.fstrProductStyle::varchar,
               d.fdbl5::numeric, d.fstr5::varchar, d.fintOrder
          from IWarehouseMaster m
          join IWarehouseDetail d on d.RKD = m.RKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr4, '')) = '采购入库'
           and d.fstrProductID = pid
        union all
        select m.fdatMakeDate, '采购退货'::varchar, m.RIW::varchar(15), d.fstrProductID::varchar,
               m.fstrSupplyName::varchar, d.fdblProductPrice::numeric, -coalesce(d.fdblProductMoney, 0)::numeric,
               -coalesce(d.fdblProductQuantity, 0)::numeric, d.fstrProductUnit::varchar, d.fstrProductStyle::varchar,
               -d.fdbl5::numeric, d.fstr5::varchar, d.fintOrder
          from REIWarehouseMaster m
          join REIWarehouseDetail d on d.RIW = m.RIW
         where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrProductID = pid) x
     order by x.fdatMakeDate, x.BillNo, x.fintOrder;
$$ language sql stable;

create index if not exists IWarehouseDetail_Product on IWarehouseDetail (fstrProductID);
create index if not exists REIWarehouseDetail_Product on REIWarehouseDetail (fstrProductID);
create index if not exists Cggl_CgglFareDetail_Product on Cggl_CgglFareDetail (fstrProductID);
