-- Works the stored receivable open items of source src again (its keys, or all for null), and
-- the items of the receipts (payments) whose advance lines are matched to the bills worked again.
create or replace function cwgl_ysk_items_refresh(src varchar, keys varchar[]) returns void as $$
declare
    deps varchar[];
begin
    delete from Cwgl_YskOpenItem s
     where s.fstrSource = src and (keys is null or s.fstrKey = any(keys));
    execute format('insert into Cwgl_YskOpenItem (fstrBasis, fstrSource, fstrKey, DJH, fstrsType, fdatMakeDate, '
                   'fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblwq, fstrSalePerson, fstrFkModeID, fdatjsDate, '
                   'fstrMakePerson, fstrCheckPerson, fdatCheckDate, fstr1, fstr2, fdbl1, fdbl2) '
                   'select b.basis, $1, %1$s, o.DJH, o.fstrsType, o.fdatMakeDate, o.fstrCustomerID, o.fstrCustomerName, '
                   'o.fdblBillMoney, o.fdblwq, o.fstrSalePerson, o.fstrFkModeID, o.fdatjsDate, o.fstrMakePerson, '
                   'o.fstrCheckPerson, o.fdatCheckDate, o.fstr1, o.fstr2, o.fdbl1, o.fdbl2 '
                   'from (values (''送货单''::varchar), (''销售发票''::varchar)) b(basis) '
                   'cross join lateral cwgl_ar_open_items_of_bills(b.basis, null, ''infinity''::date) o '
                   'where o.fstrsType = any($2) and ($3 is null or %1$s = any($3))',
                   case when src = 'INIT' then 'o.fstrCustomerID' else 'o.DJH' end)
        using src, cwgl_ysk_item_kinds(src), keys;
    -- A receipt's item reads which kind of bill its advance lines are matched to.
    if src in ('CKD', 'SSD') then
        select array_agg(distinct d.SKD) into deps from SaleSettleDetail d
         where trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
           and (keys is null or trim(coalesce(d.fstrMemo, '')) = any(keys));
        if deps is not null then
            perform cwgl_ysk_items_refresh('SKD', deps);
        end if;
    end if;
end
$$ language plpgsql;
