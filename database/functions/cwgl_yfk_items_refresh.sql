-- Works the stored open items of the source rows named again, on both bases: those of source
-- src with the keys given (bill numbers; trimmed supplier codes for "INIT"), every row of the
-- source when keys is null. What cwgl_yfk_open_items gives for them now replaces what was stored.
create or replace function cwgl_yfk_items_refresh(src varchar, keys varchar[]) returns void as $$
declare
    deps varchar[];
begin
    delete from Cwgl_YfkOpenItem s
     where s.fstrSource = src and (keys is null or s.fstrKey = any(keys));
    -- Bills by number (each kind's bill found through its number's index), openings by supplier
    -- (they carry no number, which passes the bills by their index). Run as a one-off statement,
    -- planned for the source and keys given.
    execute format('insert into Cwgl_YfkOpenItem (fstrBasis, fstrSource, fstrKey, DJH, fstrsType, fdatMakeDate, '
                   'fstrSupplyID, fstrSupplyName, fdblBillMoney, fdblwq, fstrFkModeID, fdatjsDate, fstrMakePerson, '
                   'fstrCheckPerson, fdatCheckDate) '
                   'select b.basis, $1, %1$s, o.DJH, o.fstrsType, o.fdatMakeDate, o.fstrSupplyID, o.fstrSupplyName, '
                   'o.fdblBillMoney, o.fdblwq, o.fstrFkModeID, o.fdatjsDate, o.fstrMakePerson, o.fstrCheckPerson, '
                   'o.fdatCheckDate '
                   'from (values (''采购入库''::varchar), (''采购发票''::varchar)) b(basis) '
                   'cross join lateral cwgl_yfk_open_items(b.basis, '''') o '
                   'where o.fstrsType = any($2) and %2$s and ($3 is null or %1$s = any($3))',
                   case when src = 'INIT' then 'o.fstrSupplyID' else 'o.DJH' end,
                   case when src = 'INIT' then 'o.DJH = ''''' else 'true' end)
        using src, cwgl_yfk_item_kinds(src), keys;
    -- A payment's item reads which kind of bill its advance lines are matched to.
    if src in ('CFD', 'RKD') then
        select array_agg(distinct d.FKD) into deps from StockSettleDetail d
         where trim(coalesce(d.fstr4, '')) = '预付款'
           and (keys is null or trim(coalesce(d.fstr1, '')) = any(keys));
        if deps is not null then
            perform cwgl_yfk_items_refresh('FKD', deps);
        end if;
    end if;
end
$$ language plpgsql;
