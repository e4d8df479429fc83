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
