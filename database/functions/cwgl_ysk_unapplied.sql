-- What receipt p_no (audited with basis p_stored) wrote off items that are not items of basis
-- p_basis ("送货单"; anything else the invoices), as money not applied on that basis: + x for x
-- written off a delivery note (invoice basis), an invoice (delivery basis) or, when the receipt
-- was audited on another basis, the opening receivable; - x for x of the opening prepayment used
-- on another basis (that prepayment is still whole on p_basis). An advance line's matched document
-- counts as a line on that document. The postings (cwgl_calcysk) take every receipt's money on
-- both bases and the opening as written off on its own basis only, so with this item the open
-- items add up to the balance on either basis.
create or replace function cwgl_ysk_unapplied(p_no varchar, p_stored varchar, p_basis varchar) returns numeric as $$
    select coalesce(sum(case when l.st = '送货单' and b.nb <> '送货单' then l.amt
                             when l.st = '销售发票' and b.nb = '送货单' then l.amt
                             when l.st = '期初应收' and coalesce(p_stored, '') <> b.nb then l.amt
                             when l.st = '期初预付' and coalesce(p_stored, '') <> b.nb then -l.amt
                             else 0 end
                        + case when l.st not in ('预收款', '期初预付') then 0
                               else case cwgl_matched_kind('SKD', l.memo)
                                        when 'CKD' then case when b.nb <> '送货单' then l.amt else 0 end
                                        when 'SSD' then case when b.nb = '送货单' then l.amt else 0 end
                                        else 0 end end), 0)
      from (select case when trim(coalesce(p_basis, '')) = '送货单' then '送货单' else '销售发票' end as nb) b
     cross join (select trim(coalesce(d.fstr4, '')) as st, trim(coalesce(d.fstrMemo, '')) as memo,
                        round(coalesce(d.fdblSkMoney, 0), 4) as amt
                   from SaleSettleDetail d
                  where d.SKD = p_no and round(coalesce(d.fdblSkMoney, 0), 4) <> 0) l;
$$ language sql stable;
