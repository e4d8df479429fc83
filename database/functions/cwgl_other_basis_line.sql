-- The first line of receipt (side "SKD") or payment ("FKD") djh that writes off a bill of the
-- other basis than basis (a delivery note or sales invoice, a purchase receipt or invoice, named
-- by the line or matched by an advance line), as the refusal text; null when there is none.
create or replace function cwgl_other_basis_line(side varchar, djh varchar, basis varchar) returns varchar as $$
    select '第' || e.line || '行的'
           || case e.kind when 'CKD' then '送货单' when 'SSD' then '销售发票' when 'CFD' then '采购发票' else '入库单' end
           || e.ref || '不能核销:' || case when side = 'SKD' then '收款源单类型为' else '付款源单类型为' end || basis
      from cwgl_bill_effects(side, djh) e
     where (side = 'SKD' and ((e.kind = 'CKD' and basis <> '送货单') or (e.kind = 'SSD' and basis = '送货单')))
        or (side <> 'SKD' and ((e.kind = 'RKD' and basis = '采购发票') or (e.kind = 'CFD' and basis <> '采购发票')))
     order by e.line, e.kind
     limit 1;
$$ language sql stable;
