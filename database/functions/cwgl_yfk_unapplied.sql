-- The same for payment p_no on the payables basis p_basis ("采购发票"; anything else the receipts):
-- + x for x written off a purchase receipt (invoice basis), a purchase invoice (receipt basis) or,
-- when the payment was audited on another basis, the opening payable (the payables' opening
-- posting is what was typed, whatever the payments wrote off). A line of any other kind is a
-- purchase receipt's (its kind is the receipt's; the audit refuses a line naming no receipt).
create or replace function cwgl_yfk_unapplied(p_no varchar, p_stored varchar, p_basis varchar) returns numeric as $$
    select coalesce(sum(case when l.st = '期初应付' then
                                 case when (case when trim(coalesce(p_stored, '')) = '采购发票' then '采购发票' else '采购入库' end) <> b.nb
                                      then l.amt else 0 end
                             when l.st = '预付款' then
                                 case cwgl_matched_kind('FKD', l.memo)
                                     when 'CFD' then case when b.nb <> '采购发票' then l.amt else 0 end
                                     when 'RKD' then case when b.nb = '采购发票' then l.amt else 0 end
                                     else 0 end
                             when l.st = '预收款' then 0
                             when l.st = '采购发票' then case when b.nb <> '采购发票' then l.amt else 0 end
                             when b.nb = '采购发票' then l.amt
                             else 0 end), 0)
      from (select case when trim(coalesce(p_basis, '')) = '采购发票' then '采购发票' else '采购入库' end as nb) b
     cross join (select trim(coalesce(d.fstr4, '')) as st,
                        trim(coalesce(d.fstr1, '')) as memo, round(coalesce(d.fdblFKMoney, 0), 4) as amt
                   from StockSettleDetail d
                  where d.FKD = p_no and round(coalesce(d.fdblFKMoney, 0), 4) <> 0) l;
$$ language sql stable;
