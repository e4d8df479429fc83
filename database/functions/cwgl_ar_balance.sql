-- The receivable of a customer on the basis before the moment `before`: the signed audited rows.
create or replace function cwgl_ar_balance(cid varchar, sType varchar, before timestamp) returns numeric as $$
    select coalesce(sum(v.fdblSigned), 0)
      from cwgl_calcysk v
     where v.fstrCustomerid = cid and coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate < before
       and coalesce(v.fstrBasis, '') in ('', case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end);
$$ language sql stable;
