-- Per note number of the set (as receipt and invoice lines name it, trimmed): the write-offs of
-- audited receipts (a "送货单" line naming it, an advance line "预收款"/"期初预付" matched to it) and
-- the audited invoices' fdblSkMoney shared over the notes their lines name by those lines' money
-- (README.md, Paid on a note); numbers longer than a note number name no note.
create or replace function sale_note_paid_figures_worked(ckds varchar[])
returns table (CKD varchar, fdblReceipts numeric, fdblInvoices numeric) as $$
    with keys as (select distinct k.k from unnest(ckds) k(k) where k.k <> '' and length(k.k) <= 50),
    x as (
        select 'R' as src, trim(d.fstrSrcId) as ckd, coalesce(d.fdblSkMoney, 0)::numeric as amount
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) = '送货单'
           and trim(d.fstrSrcId) in (select k.k from keys k)
        union all
        select 'R', trim(d.fstrMemo), coalesce(d.fdblSkMoney, 0)::numeric
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
           and trim(d.fstrMemo) in (select k.k from keys k)
        union all
        select 'I', s.CKD, (case when s.total = 0 then 0 else s.skmoney * s.part / s.total end)::numeric
          from (select trim(d.fstrSrcId) as CKD, b.SSD, coalesce(b.fdblSkMoney, 0) as skmoney,
                       sum(coalesce(d.fdblProductMoney, 0)) as part,
                       (select sum(coalesce(a.fdblProductMoney, 0)) from SaleBillDetail a where a.ssd = b.SSD) as total
                  from SaleBillMaster b
                  join SaleBillDetail d on d.ssd = b.SSD
                 where coalesce(b.fbitIsCheck, 0) <> 0 and coalesce(b.fdblSkMoney, 0) <> 0
                   and trim(d.fstrSrcId) in (select k.k from keys k)
                 group by trim(d.fstrSrcId), b.SSD, b.fdblSkMoney) s)
    select x.ckd::varchar, sum(x.amount) filter (where x.src = 'R'), sum(x.amount) filter (where x.src = 'I')
      from x
     group by x.ckd;
$$ language sql stable;
